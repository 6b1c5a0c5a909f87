// What drummap-export tells the user: --show's text on a terminal, which
// list of a file was read and how to pick another, refusals bounded and
// with hints only where they help, options that a run does not use.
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

// --show prints what the input holds; its control characters are escaped
// as the warnings escape them, so that a name cannot clear the screen or
// change the terminal's colours.
TEST(Messages, ShowEscapesControlCharacters) {
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> shown;
  } cases[] = {
      {"a kit name",
       "Kick\x1b[2J\x1b[31m\nSnare\xC2\x9B"
       "1m\n",
       {"Kick\\x1b[2J\\x1b[31m", "Snare\\xc2\\x9b1m"}},
      {"an .ins list name",
       ".Note Names\n[Drums\x1b[31mRed]\n36=Kick\n[Other]\n38=Snare\n",
       {"note-name lists: Drums\\x1b[31mRed (read), Other"}},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.input);
    const Result r = Export({"--show", input});
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& text : c.shown) EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos) << r.out;
  }
}

}  // namespace

namespace {

// An .ins file that offers several lists says which it read and how to
// read another, as a MIDI name document does; one list with its bases
// offers no other.
TEST(Messages, InstrumentDefinitionsSayWhichListWasRead) {
  const std::string twoKits =
      ".Note Names\n[Rock]\n36=Kick\n[Jazz]\n36=Brush Kick\n"
      ".Instrument Definitions\n[Kit A]\nDrum[*,*]=1\nKey[0,0]=Rock\nKey[0,1]=Jazz\n[Kit B]\nDrum[*,*]=1\n"
      "Key[*,*]=Jazz\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> args;
    std::string warning;  // "" for none
  } cases[] = {
      {"two drum lists",
       twoKits,
       {},
       "the drum instruments use 2 note-name lists; 'Rock', the first drum instrument's ('Kit A'), is read "
       "(--show lists them, --list NAME reads another)"},
      {"two drum lists, --list", twoKits, {"--list", "jazz"}, ""},
      {"two lists and no instrument",
       ".Note Names\n[A]\n36=Kick\n[B]\n38=Snare\n",
       {},
       "2 note-name lists; 'A', the first, is read (--show lists them, --list NAME reads another)"},
      {"a list and its base",
       ".Note Names\n[Base]\n36=Kick\n[Mine]\nBasedOn=Base\n38=Snare\n"
       ".Instrument Definitions\n[Kit]\nDrum[*,*]=1\nKey[*,*]=Mine\n",
       {},
       ""},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.ins");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "-", input});
    const Result r = Export(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.warning.empty() ? "" : "drummap-export: warning: " + input + ": " + c.warning + "\n");
  }
}

// --list finds a list case aside in every script, not only in ASCII.
TEST(Messages, ListNamesCompareCaseAsideInEveryScript) {
  const struct {
    const char* what;
    std::string list;  // as the file holds it
    const char* asked;
    bool bom;  // a UTF-8 file (else Windows-1252)
  } cases[] = {
      {"Latin-1 in Windows-1252", "Caf\xE9 Kit", "CAF\xC3\x89 KIT", false},
      {"Latin Extended-A",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x82\xC3\x93"
       "D\xC5\xB9",
       true},
      {"Greek", "\xCE\xA4\xCF\x8D\xCE\xBC\xCF\x80\xCE\xB1\xCE\xBD\xCE\xB1",
       "\xCF\x84\xCE\x8E\xCE\x9C\xCE\xA0\xCE\x91\xCE\x9D\xCE\x91", true},
      {"Cyrillic", "\xD0\x91\xD0\xB0\xD1\x80\xD0\xB0\xD0\xB1\xD0\xB0\xD0\xBD",
       "\xD0\xB1\xD0\x90\xD0\xA0\xD0\x90\xD0\x91\xD0\x90\xD0\x9D", true},
      {"Armenian", "\xD4\xB9\xD5\xB4\xD5\xA2\xD5\xAF", "\xD5\xA9\xD5\xB4\xD5\xA2\xD5\xAF", true},
      {"Georgian", "\xE1\x82\xA0\xE1\x82\xA1", "\xE2\xB4\x80\xE2\xB4\x81", true},
      {"fullwidth", "\xEF\xBC\xAB\xEF\xBC\xA9\xEF\xBC\xB4", "\xEF\xBD\x8B\xEF\xBD\x89\xEF\xBD\x94", true},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.ins");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, std::string(c.bom ? "\xEF\xBB\xBF" : "") + ".Note Names\n[Other]\n38=Snare\n[" +
                                c.list + "]\n36=Kick\n");
    const Result r = Export({"--list", c.asked, "--format", "reaper", "-o", "-", input});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("36\t[C1]Kick\n"), std::string::npos) << r.out;
  }
}

// A refusal names ten lists at most, and counts the rest: twenty thousand
// lists gave a line of 149 KB.
TEST(Messages, RefusalsNameListsWithinABound) {
  std::string text = ".Note Names\n";
  for (int i = 0; i < 20000; ++i) text += "[List " + std::to_string(i) + "]\n36=Kick\n";
  test::TempDir dir;
  test::WriteBytes(dir.File("many.ins"), text);
  const Result r = Export({"--list", "Nope", "-o", "-", dir.File("many.ins")});
  EXPECT_EQ(r.status, 1);
  EXPECT_LT(r.err.size(), 400u) << r.err;
  EXPECT_NE(
      r.err.find("(lists: List 0, List 1, List 2, List 3, List 4, List 5, List 6, List 7, List 8, List 9 "
                 "and 19990 more)\n"),
      std::string::npos)
      << r.err;
}

// A map named like a range of numbers is written as a list the instrument
// uses, and said; an empty entry that hides its base list's name is said.
TEST(Messages, NumberedNamesAndHiddenBaseNames) {
  test::TempDir dir;
  test::WriteBytes(dir.File("in.txt"), "# 0..127\n36 Kick\n");
  const Result written = Export({"--format", "ins", "-o", dir.File("out.ins"), dir.File("in.txt")});
  EXPECT_EQ(written.status, 0);
  EXPECT_EQ(written.err,
            "drummap-export: warning: " + dir.File("in.txt") + " -> " + dir.File("out.ins") +
                ": the title \"0..127\" is written \"Drums 0..127\": Cakewalk takes a name that begins "
                "with a range of numbers for the range\n");
  // Read back, the instrument uses the list: no word of a missing drum list.
  const Result back = Export({"--format", "reaper", "-o", "-", dir.File("out.ins")});
  EXPECT_EQ(back.status, 0);
  EXPECT_EQ(back.err, "");
  EXPECT_EQ(back.out, "# Drums 0..127\n36\t[C1]Kick\n");

  test::WriteBytes(dir.File("hidden.ins"),
                   ".Note Names\n[Base]\n36=Kick\n38=Snare\n[Mine]\nBasedOn=Base\n36=\n"
                   ".Instrument Definitions\n[Kit]\nDrum[*,*]=1\nKey[*,*]=Mine\n");
  const Result hidden = Export({"--format", "reaper", "-o", "-", dir.File("hidden.ins")});
  EXPECT_EQ(hidden.status, 0);
  EXPECT_EQ(hidden.err,
            "drummap-export: warning: " + dir.File("hidden.ins") +
                ": line 7: note 36 is empty in 'Mine', which hides the name \"Kick\" of its base list "
                "'Base'\n");
  EXPECT_EQ(hidden.out, "# Mine\n38\t[D1]Snare\n");
}

}  // namespace

namespace {

// "If it is a kit, give --from kit" where a kit was taken for another
// format by its content, and nowhere else: not for a file its reader found
// well-formed, nor for one that would not read as a kit either.
TEST(Messages, TheKitHintOnlyWhereItHelps) {
  std::string tallTable;
  for (int i = 0; i < 120; ++i) tallTable += "a" + std::to_string(i) + ",b,c\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> args;
    bool hint;
  } cases[] = {
      {"a kit whose first pad begins D103", "D103 Kick\nSnare\n", {}, true},
      {"a kit whose first pad is word=word", "kick=big\nSnare\n", {}, true},
      {"a kit taken for REAPER", "# Kit\n36 Kick\n200 BPM Loop\n", {}, true},
      {"an .ins without the list asked for", ".Note Names\n[Rock]\n36=Kick\n", {"--list", "Jazz"}, false},
      {"an .ins whose drum list is missing",
       ".Instrument Definitions\n[Kit]\nDrum[*,*]=1\nKey[*,*]=Gone\n",
       {},
       false},
      {"an .ins whose list names no note", ".Note Names\n[Rock]\n36=---\n", {}, false},
      {"an SFZ file without labels", "<control>\ndefault_path=x/\n<region>\nsample=a.wav\n", {}, false},
      {"a table too tall for a kit", tallTable, {}, false},
  };
  test::TempDir dir;
  const std::string input = dir.File("in.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(input, c.text);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "-", input});
    const Result r = Export(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.find("; if it is a kit, give --from kit\n") != std::string::npos, c.hint) << r.err;
  }
}

}  // namespace

namespace {

// Options that a run has no use for are said, not ignored: those of
// writing with --show, --model where no input has models, --list where it
// has no lists. Standard input is read once.
TEST(Messages, OptionsThatAreNotUsedAreSaid) {
  test::TempDir dir;
  const std::string kit = dir.File("kit.txt");
  const std::string ins = dir.File("kit.ins");
  test::WriteBytes(kit, "Kick\n");
  test::WriteBytes(ins, ".Note Names\n[Rock]\n36=Kick\n");
  const struct {
    std::vector<std::string> args;
    std::string warning;
  } cases[] = {
      {{"--show", "-o", dir.File("out.drm"), "--format", "sfz", "--strict", kit},
       "drummap-export: warning: --show writes nothing: -o, --format and --strict are not used\n"},
      {{"--show", "--name", "Mine", "--no-note-names", "--keep-order", "--fill-empty", "gm", kit},
       "drummap-export: warning: --show writes nothing: --name, --no-note-names, --keep-order and "
       "--fill-empty "
       "are not used\n"},
      {{"--list", "Rock", "-o", "-", kit},
       "drummap-export: warning: " + kit +
           ": --list is not used: only MIDI name documents and Cakewalk instrument definitions have "
           "note-name "
           "lists (read as kit text, one pad name a line)\n"},
      {{"--model", "Rock", "-o", "-", ins},
       "drummap-export: warning: " + ins +
           ": --model is not used: only MIDI name documents have models (read as Cakewalk instrument "
           "definitions)\n"},
      {{"--show", "--octave-of-note-60", "4", "--keep-prefixes", kit}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1]);
    const Result r = Export(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.warning);
    EXPECT_FALSE(test::Exists(dir.File("out.drm")));
  }

  const Result twice = Export({"--show", "-", "-"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err.substr(0, twice.err.find('\n')),
            "drummap-export: - (standard input) is given twice: it can be read once");
}

}  // namespace

namespace {

// -o's help (and the manual page made from it) names the suffix of each
// format that shares an extension.
TEST(Messages, HelpNamesEveryFileNameSuffix) {
  const Result r = Export({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* suffix : {"\" (5.x)\"", "\" (MuseScore)\""})
    EXPECT_NE(r.out.find(suffix), std::string::npos) << suffix;
}

}  // namespace
