// drummap-export tried as an attacker and as a careless user would: bounded
// work on hostile inputs, pipes and standard streams, encodings, detection
// that says what it took a file for, and messages that name the input.
#include <gtest/gtest.h>

#include <algorithm>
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
  std::string reason;
  XmlReader manyReader(many, XmlText::kBytes);
  ASSERT_EQ(manyReader.Next(), XmlReader::kStart) << manyReader.Reason();
  EXPECT_EQ(manyReader.AttributeCount(), 100000u);
  EXPECT_TRUE(manyReader.Finish(reason)) << reason;
  XmlReader twinReader(twin, XmlText::kBytes);
  EXPECT_FALSE(twinReader.Finish(reason));
  EXPECT_NE(reason.find("the attribute 'a5' appears twice"), std::string::npos) << reason;
}

// A note named a million times, a line skipped again and again: ten
// warnings of each kind and one line for the rest, in every reader that
// warns line by line.
TEST(Trust, WarningsOfAKindAreCapped) {
  const auto repeated = [](std::string head, const std::string& line, int times) {
    for (int i = 0; i < times; ++i) head += line + "\n";
    return head;
  };
  std::string named = "# Same\n", odd = "# Odd\n";
  for (int i = 0; i < 200000; ++i) named += "36 Kick " + std::to_string(i) + "\n";
  for (int i = 0; i < 42; ++i)
    odd += std::to_string(3 * i) + " Kick\n" + std::to_string(3 * i + 1) + " Snare\n[x]\n";
  const struct {
    const char* what;
    std::string text;
    std::size_t count;              // warnings in all
    std::vector<std::string> more;  // the closing lines among them
  } cases[] = {
      {"REAPER, one note named again and again",
       named,
       11,
       {"... and 199989 more names of notes named before"}},
      // And a last line that says what the file was read as.
      {"REAPER, odd lines among note lines",
       odd,
       12,
       {"... and 32 more lines skipped that are no note, comment or CC line"}},
      {"instrument definitions, keys that are no note",
       repeated(".Note Names\n[Kit]\n0=Kick\n", "x=y", 100000),
       11,
       {"... and 99990 more lines skipped whose key is not a note number 0-127"}},
      {"instrument definitions, bases the file lacks",
       repeated(".Note Names\n[Kit]\n0=Kick\n", "BasedOn=Gone", 1000),
       11,
       {"... and 990 more BasedOn= lines naming no note-name list of the file"}},
      {"instrument definitions, both kinds",
       repeated(repeated(".Note Names\n[Kit]\n0=Kick\n", "BasedOn=Gone", 20), "x=y", 30),
       22,
       {"... and 10 more BasedOn= lines naming no note-name list of the file",
        "... and 20 more lines skipped whose key is not a note number 0-127"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadResult read;
    std::string reason;
    ASSERT_TRUE(Read(c.text, read, reason)) << reason;
    EXPECT_EQ(read.warnings.size(), c.count) << testing::PrintToString(read.warnings);
    for (const std::string& more : c.more)
      EXPECT_NE(std::find(read.warnings.begin(), read.warnings.end(), more), read.warnings.end()) << more;
  }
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

// Every line-based reader ends a line at LF, CR LF or a CR alone, also
// where a file mixes them (a lone CR among LF lines was once part of a
// line, and two names glued together): each reader's lines joined by each
// mix of line ends give the same three names.
TEST(Trust, LineEndsOfEveryKindAndMixEndLines) {
  const struct {
    const char* format;  // found by content
    std::vector<std::string> lines;
    int first;  // the note of Kick; Snare and Hat follow at `step`
    int step;
  } readers[] = {
      {"reaper", {"# Kit", "36 Kick", "38 Snare", "40 Hat"}, 36, 2},
      {"reaper", {"36 Kick", "38 Snare", "40 Hat"}, 36, 2},
      {"csv", {"note,name", "36,Kick", "38,Snare", "40,Hat"}, 36, 2},
      {"csv", {"note\tname", "36\tKick", "38\tSnare", "40\tHat"}, 36, 2},
      {"ins", {".Note Names", "[Kit]", "36=Kick", "38=Snare", "40=Hat"}, 36, 2},
      {"sfz", {"<control>", "label_key36=Kick", "label_key38=Snare", "label_key40=Hat"}, 36, 2},
      {"kit", {"Kick", "Snare", "Hat"}, 24, 1},
  };
  // The line ends after the lines in turn, again and again, and the end
  // after the last line.
  const struct {
    const char* what;
    std::vector<const char*> ends;
    const char* last;
  } mixes[] = {
      {"LF", {"\n"}, "\n"},
      {"CR LF", {"\r\n"}, "\r\n"},
      {"CR", {"\r"}, "\r"},
      {"lone CRs among LF", {"\n", "\r"}, "\n"},
      {"lone CRs among CR LF", {"\r\n", "\r"}, "\r\n"},
      {"LF among CR LF", {"\r\n", "\n"}, "\r\n"},
      {"CR LF among CR", {"\r", "\r\n"}, "\r"},
      {"each kind, no end at the end", {"\r", "\n", "\r\n"}, ""},
  };
  for (const auto& reader : readers) {
    for (const auto& mix : mixes) {
      std::string text;
      for (std::size_t i = 0; i < reader.lines.size(); ++i)
        text += reader.lines[i] + (i + 1 == reader.lines.size() ? mix.last : mix.ends[i % mix.ends.size()]);
      SCOPED_TRACE(std::string(reader.format) + ", " + mix.what + ": " + text);
      ReadResult read;
      std::string reason;
      ASSERT_TRUE(Read(text, read, reason)) << reason;
      EXPECT_STREQ(read.format->commandLineName, reader.format);
      EXPECT_EQ(read.map.notes[reader.first].name, "Kick");
      EXPECT_EQ(read.map.notes[reader.first + reader.step].name, "Snare");
      EXPECT_EQ(read.map.notes[reader.first + 2 * reader.step].name, "Hat");
      EXPECT_EQ(read.warnings, std::vector<std::string>());
    }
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
