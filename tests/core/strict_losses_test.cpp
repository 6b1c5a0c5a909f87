// What a conversion changes in a name, a title or the text of the names is
// a loss: one warning line with a count, and with --strict a refusal that
// writes nothing. Each case here was let through without a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "file_bytes.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

std::string XmlMap(const std::string& mapName, const std::string& noteName) {
  return "<DrumMap><string name=\"Name\" value=\"" + mapName +
         "\"/><list name=\"Map\" type=\"list\"><item><int name=\"INote\" value=\"36\"/><string name=\"Name\" "
         "value=\"" +
         noteName + "\"/></item></list></DrumMap>";
}

TEST(StrictLosses, EachChangeIsALossLineAndStrictRefusesIt) {
  const std::string longName(300, 'k');
  const std::string longTitle(60, 't');
  const struct {
    const char* what;
    std::string input;
    const char* format;
    std::string loss;
  } cases[] = {
      // Names over 254 bytes, cut on reading.
      {"a kit's long name", longName + "\nSnare\n", "xml", "1 name is cut to 254 bytes"},
      {"a REAPER file's long name", "# Kit\n36 " + longName + "\n", "reaper", "1 name is cut to 254 bytes"},
      {"a long title", "# " + longTitle + "\n36 Kick\n", "reaper", "the map's name is cut to 55 bytes"},
      // Control characters made blanks on reading.
      {"a TAB inside an XML map's name", XmlMap("Rock", "Kick&#9;Deep"), "xml",
       "control characters (or U+FFFE, U+FFFF) are replaced in 1 name"},
      // Control characters that five formats write as blanks (or U+FFFD).
      {"ESC in a kit, XML drum map", "Ki\x1b[2Jck\nSnare\n", "xml",
       "characters that the format cannot hold are replaced in 1 name"},
      {"ESC in a kit, MIDI name document", "Ki\x1b[2Jck\nSnare\n", "midnam",
       "characters that the format cannot hold are replaced in 1 name"},
      {"ESC in a kit, REAPER", "Ki\x1b[2Jck\nSnare\n", "reaper",
       "characters that the format cannot hold are replaced in 1 name"},
      {"TAB in a kit, REAPER", "Kick\tDeep\nSnare\n", "reaper",
       "characters that the format cannot hold are replaced in 1 name"},
      {"ESC in a kit, pitch list", "Ki\x1b[2Jck\nSnare\n", "pitchlist",
       "characters that the format cannot hold are replaced in 1 name"},
      {"ESC in a kit, MuseScore", "Ki\x1b[2Jck\nSnare\n", "musescore",
       "characters that the format cannot hold are replaced in 1 name"},
      {"a C1 control in a kit, SFZ", "Hat\xC2\x85open\nSnare\n", "sfz",
       "characters that the format cannot hold are replaced in 1 name"},
      // One 8-bit byte makes every name Windows-1252.
      {"one Windows-1252 name beside UTF-8 ones", "Caf\xC3\xA9\nSnare \xE9\n", "reaper",
       "the name of note 25 is not UTF-8, so every name is read as Windows-1252: 1 name written in UTF-8 "
       "reads otherwise (\"Caf\xC3\xA9\" as \"Caf\xC3\x83\xC2\xA9\")"},
      // A title that the output holds nowhere, or that its reader takes for none.
      {"a title into the binary map", XmlMap("Rock", "Kick"), "binary", "the map's name is not carried over"},
      {"a title into a MuseScore drumset", XmlMap("Rock", "Kick"), "musescore",
       "the map's name is not carried over"},
      {"a title without a letter into REAPER", XmlMap("***", "Kick"), "reaper",
       "the title \"***\" is not read back: a comment without a letter or digit, or a program's header line, "
       "names no map"},
      {"REAPER's own header as a title into SFZ", XmlMap("MIDI note name map", "Kick"), "sfz",
       "the title \"MIDI note name map\" is not read back: a first comment without a letter or digit, a "
       "program's header line or a web address alone names no map"},
      {"a web address as a title into SFZ", XmlMap("https://example.org/kits", "Kick"), "sfz",
       "the title \"https://example.org/kits\" is not read back: a first comment without a letter or digit, "
       "a "
       "program's header line or a web address alone names no map"},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.input);
    const Result lenient = Export({"--format", c.format, "-o", "-", input});
    EXPECT_EQ(lenient.status, 0) << lenient.err;
    EXPECT_NE(lenient.err.find(": " + c.loss + "\n"), std::string::npos) << lenient.err;
    EXPECT_FALSE(lenient.out.empty());

    const Result strict = Export({"--strict", "--format", c.format, "-o", "-", input});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(": --strict: " + c.loss + "; nothing is written\n"), std::string::npos)
        << strict.err;
    EXPECT_TRUE(strict.out.empty());
  }
}

// What changes no name is no loss: names of ASCII only beside an 8-bit
// one, the drum maps' own bytes, a title the output holds, a TAB that the
// XML formats keep, the default name "Untitled".
TEST(StrictLosses, WhatChangesNothingIsNoLoss) {
  const struct {
    const char* what;
    std::string input;
    const char* format;
  } cases[] = {
      {"ASCII beside Windows-1252", "Kick\nSnare \xE9\n", "reaper"},
      {"the XML drum map keeps the bytes", "Caf\xC3\xA9\nSnare \xE9\n", "xml"},
      {"a TAB in the XML drum map", "Kick\tDeep\nSnare\n", "xml"},
      {"a TAB in a MIDI name document", "Kick\tDeep\nSnare\n", "midnam"},
      {"a title into a pitch list", XmlMap("Rock", "Kick"), "pitchlist"},
      {"a kit's default name into the binary map", "Kick\n", "binary"},
      {"an XML map named Untitled into the binary map", XmlMap("Untitled", "Kick"), "binary"},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.input);
    const Result r = Export({"--strict", "--no-note-names", "--format", c.format, "-o", "-", input});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// --show prints the names as the note-name formats write them: when one
// name makes them all Windows-1252, it says so.
TEST(StrictLosses, ShowSaysWhenTheNamesAreReadAsWindows1252) {
  test::TempDir dir;
  test::WriteBytes(dir.File("kit.txt"), "Caf\xC3\xA9\nSnare \xE9\n");
  const Result r = Export({"--show", dir.File("kit.txt")});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("the name of note 25 is not UTF-8, so every name is read as Windows-1252"),
            std::string::npos)
      << r.err;
}

}  // namespace
