// drummap-export tried as an attacker and as a careless user would: bounded
// work on hostile inputs, pipes and standard streams, encodings, detection
// that says what it took a file for, and messages that name the input.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "codec/utf8_conversion.h"
#include "codec/xml_reader.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "run_main.h"
#include "temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

bool Read(const std::string& bytes, ReadResult& read, std::string& reason, const char* from = nullptr) {
  InputSettings settings;
  if (from != nullptr) settings.format = FindDrumMapFormat(from);
  return ReadMapBytes(bytes, settings, read, reason);
}

// One element with very many attributes: each is checked against the
// others without comparing every pair, and a twin is still found.
TEST(Trust, ManyAttributesAreReadAndTwinsFound) {
  std::string many = "<DrumMap";
  for (int i = 0; i < 100000; ++i) many += " a" + std::to_string(i) + "=\"x\"";
  std::string twin = many + " a5=\"y\"/>";
  many += "/>";
  XmlElement root;
  std::string reason;
  EXPECT_TRUE(ParseXml(many, XmlText::kBytes, root, reason)) << reason;
  EXPECT_EQ(root.attributes.size(), 100000u);
  EXPECT_FALSE(ParseXml(twin, XmlText::kBytes, root, reason));
  EXPECT_NE(reason.find("the attribute 'a5' appears twice"), std::string::npos) << reason;
}

// A note named a million times: ten warnings and one line for the rest.
TEST(Trust, WarningsOfAKindAreCapped) {
  std::string text = "# Same\n";
  for (int i = 0; i < 200000; ++i) text += "36 Kick " + std::to_string(i) + "\n";
  ReadResult read;
  std::string reason;
  ASSERT_TRUE(Read(text, read, reason)) << reason;
  ASSERT_EQ(read.warnings.size(), 11u);
  EXPECT_EQ(read.warnings.back(), "... and 199989 more names of notes named before");
  EXPECT_EQ(read.map.notes[36].name, "Kick 0");
}

#ifndef _WIN32
// A named pipe among the inputs is refused at once; standard input, given
// as "-", is read within the size limit and named stdin.
TEST(Trust, PipesAndStandardInput) {
  test::TempDir dir;
  const std::string fifo = dir.File("pipe.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  test::WriteBytes(dir.File("kit.txt"), "Kick\n");
  std::filesystem::create_directory(dir.File("out"));
  const auto start = std::chrono::steady_clock::now();
  Result r = Export({"-o", dir.File("out/"), fifo, dir.File("kit.txt")});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the pipe was waited for";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(fifo + ": not a regular file but a named pipe; give - to read standard input\n"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(test::Exists(dir.File("out/kit.drm")));
}
#endif

// Lines that end in CR alone (old Mac files) are lines in every text
// format, as they are in a kit.
TEST(Trust, BareCarriageReturnsEndLines) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"REAPER", "# Mac kit\r36 Kick\r38 Snare\r"},
      {"table", "note,name\r36,Kick\r38,Snare\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(Read(c.text, read, reason)) << reason;
    EXPECT_EQ(read.map.notes[36].name, "Kick");
    EXPECT_EQ(read.map.notes[38].name, "Snare");
  }
}

// An 8-bit XML map's character references are characters of its code page,
// as its bytes are; one the code page cannot hold is refused with its line.
TEST(Trust, CharacterReferencesInAnEightBitMap) {
  const auto map = [](const std::string& name) {
    return "<DrumMap><string name=\"Name\" value=\"x\"/><list name=\"Map\" type=\"list\">\n<item><int "
           "name=\"INote\" "
           "value=\"36\"/><string name=\"Name\" value=\"" +
           name + "\"/></item></list></DrumMap>";
  };
  ReadResult read;
  std::string reason;
  ASSERT_TRUE(Read(map("Caf&#233; &#x20AC;"), read, reason)) << reason;
  EXPECT_EQ(read.map.notes[36].name, "Caf\xE9 \x80");  // Windows-1252, as the file's bytes would be
  EXPECT_EQ(read.map.namesToUtf8(read.map.notes[36].name), "Caf\xC3\xA9 \xE2\x82\xAC");
  // Beside a name written in the same code page, one text.
  ASSERT_TRUE(Read(map("Caf\xE9 &#233;"), read, reason)) << reason;
  EXPECT_EQ(read.map.notes[36].name, "Caf\xE9 \xE9");
  // A UTF-8 map keeps UTF-8.
  ASSERT_TRUE(Read(map("Caf\xC3\xA9 &#233;"), read, reason)) << reason;
  EXPECT_EQ(read.map.notes[36].name, "Caf\xC3\xA9 \xC3\xA9");
  EXPECT_FALSE(Read(map("&#x65E5;"), read, reason));
  EXPECT_EQ(reason,
            "read as the XML drum map: XML line 2: the character reference &#x65E5; names a character that "
            "the 8-bit file's code "
            "page (Windows-1252) does not hold");
}

// Standard error is UTF-8 whatever the names hold.
TEST(Trust, MessagesAreUtf8) {
  test::TempDir dir;
  std::string text = "# Cut\n36 ";
  text += std::string(38, 'a') + "\xC3\xA9\xC3\xA9 kick\n36 second\n";
  test::WriteBytes(dir.File("latin.txt"), "# Latin\n36 Caf\xE9\n36 Caf\xE9 again\n");
  test::WriteBytes(dir.File("cut.txt"), text);
  for (const std::string& input : {dir.File("latin.txt"), dir.File("cut.txt")}) {
    const Result r = Export({"--format", "reaper", "-o", "-", input});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(IsValidUtf8(r.err)) << r.err;
    EXPECT_NE(r.err.find("named twice"), std::string::npos);
  }
}

// A title taken from a long UTF-8 file name is cut before a character, never
// inside one, and read back as UTF-8.
TEST(Trust, TitlesFromLongFileNamesAreCutOnACharacter) {
  test::TempDir dir;
  std::string name = "x";
  for (int i = 0; i < 30; ++i) name += "\xC3\xA9";  // 61 bytes: the cut falls inside an é
  // The path joined as bytes and the file made through a UTF-8 path: on
  // Windows a path object takes a plain string for the code page.
  const std::string file = dir.path().string() + "/" + name + ".txt";
  std::ofstream(std::filesystem::u8path(file), std::ios::binary) << "36 Kick\n";
  const Result r = Export({"--format", "reaper", "-o", "-", file});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string title = r.out.substr(2, r.out.find('\n') - 2);
  EXPECT_TRUE(IsValidUtf8(title)) << title;
  EXPECT_EQ(title, name.substr(0, 55));  // x and 27 whole é
}

// Where the content picks a format, a refusal says which it took, and text
// that may be a kit how to read it as one.
TEST(Trust, RefusalsSayWhatTheFileWasTakenFor) {
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"a kit whose first pad is <empty>", "<empty>\nKick\nSnare\n",
       "not a file drummap-export reads (tried " + TriedFormats() +
           "): "
           "taken for XML (it begins with '<'): XML line "
           "4: "
           "the element 'empty' is not closed (the file is cut short?); if it is a kit, give --from kit"},
      {"a kit whose first pad is #1", "#1 Kick\nSnare\n",
       "read as REAPER note names: line 2 is neither a comment (# or //), a note line (number, blanks, name) "
       "nor "
       "a CC line; if it is a kit, give --from kit"},
      {"a kit whose first pad is //", "// intro\nKick\n",
       "read as REAPER note names: line 2 is neither a comment (# or //), a note line (number, blanks, name) "
       "nor "
       "a CC line; if it is a kit, give --from kit"},
      {"a DOCTYPE with declarations", "<!DOCTYPE DrumMap [<!ENTITY x \"y\">]><DrumMap/>",
       "not a file drummap-export reads (tried " + TriedFormats() +
           "): "
           "taken for XML (it begins with '<'): XML line "
           "1: the "
           "DOCTYPE holds declarations, which are not read; if it is a kit, give --from kit"},
      {"UTF-32", std::string("\xFF\xFE\0\0K\0\0\0", 8),
       "not a file drummap-export reads (tried " + TriedFormats() +
           "): "
           "the file is UTF-32 text, which is not read; "
           "save "
           "it as UTF-8"},
      {"UTF-16 after a UTF-8 mark", std::string("\xEF\xBB\xBF\xFF\xFEK\0", 7),
       "not a file drummap-export reads (tried " + TriedFormats() +
           "): "
           "the file is UTF-16 text, which is not read; "
           "save "
           "it as UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult read;
    std::string reason;
    EXPECT_FALSE(Read(c.bytes, read, reason));
    EXPECT_EQ(reason, c.reason);
  }
  // --from kit reads them as kits.
  ReadResult read;
  std::string reason;
  EXPECT_TRUE(Read("<empty>\nKick\n", read, reason, "kit")) << reason;
  EXPECT_EQ(read.map.notes[24].name, "<empty>");
}

// Usage that the parser would word in its own terms.
TEST(Trust, UsageMessagesSayWhatIsMeant) {
  test::TempDir dir;
  test::WriteBytes(dir.File("kit.txt"), "Kick\n");
  const struct {
    std::vector<std::string> args;
    std::string first;  // the first line of standard error
  } cases[] = {
      {{"--keep-order=1"},
       "drummap-export: --keep-order takes no value: give --keep-order alone, or leave it out"},
      {{"--strict=0"}, "drummap-export: --strict takes no value: give --strict alone, or leave it out"},
      {{"-o", "/dev/stdout"}, "drummap-export: -o /dev/stdout is standard output: give -o - for it"},
      {{"-o", "/dev/null"},
       "drummap-export: -o /dev/null is no file: give -o - and send standard output there, or --show to only "
       "read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::vector<std::string> args = c.args;
    args.push_back(dir.File("kit.txt"));
    const Result r = Export(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first);
  }
}

}  // namespace
