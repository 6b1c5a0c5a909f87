// -o's file name and the format written: without --format, a name whose
// extension is one written format's writes that format; a name that does
// not fit the format written is warned about.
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

TEST(OutputFormat, TheFileNameChoosesTheFormatAndAMismatchIsWarned) {
  const struct {
    std::vector<std::string> format;  // --format and its value, or nothing
    const char* file;
    const char* begins;   // the file's first bytes
    const char* warning;  // after "IN -> OUT: ", or "" for none
  } cases[] = {
      {{}, "kit.sfz", "// kit\n", ""},
      {{}, "kit.ins", "; kit: drum note names for Cakewalk", ""},
      {{}, "kit.midnam", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE MIDINameDocument", ""},
      {{}, "kit.pitchlist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Music.PitchNameList", ""},
      {{}, "notes.txt", "# notes\n", ""},
      {{}, "NOTES.TXT", "# NOTES\n", ""},
      // .drm is three formats': the default stays, unless our own suffix
      // names one.
      {{}, "kit.drm", "<DrumMap>", ""},
      {{}, "kit.xml", "<DrumMap>", ""},
      {{}, "kit (5.x).drm", "D103", ""},
      {{}, "kit (MuseScore).drm", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<museScore", ""},
      {{}, "kit.csv", "note,name\r\n", ""},
      {{},
       "kit",
       "<DrumMap>",
       "the file is the XML drum map, whose files end in .drm; --format chooses another"},
      // --format is what the user asked for: a name that does not fit is
      // warned about, never changed.
      {{"--format", "xml"}, "kit.sfz", "<DrumMap>", "the file is the XML drum map, whose files end in .drm"},
      {{"--format", "reaper"},
       "kit.ins",
       "# kit\n",
       "the file is REAPER note names, whose files end in .txt"},
      {{"--format", "musescore"}, "kit.drm", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<museScore", ""},
      {{"--format", "binary"}, "kit.DRM", "D103", ""},
  };
  test::TempDir dir;
  const std::string kit = dir.File("in.txt");
  test::WriteBytes(kit, "Kick\nSnare\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string output = dir.File(c.file);
    std::vector<std::string> args = c.format;
    args.insert(args.end(), {"-o", output, kit});
    const Result r = Export(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(output).substr(0, std::string(c.begins).size()), c.begins);
    const std::string warning =
        *c.warning == '\0' ? ""
                           : "drummap-export: warning: " + kit + " -> " + output + ": " + c.warning + "\n";
    EXPECT_EQ(r.err, warning);
  }
}

// A folder's files are named after their format already; standard output
// has no name to fit.
TEST(OutputFormat, FoldersAndStandardOutputKeepTheirRules) {
  test::TempDir dir;
  const std::string kit = dir.File("in.txt");
  test::WriteBytes(kit, "Kick\n");
  Result r = Export({"-o", dir.path().string() + "/", kit});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(test::Exists(dir.File("in.drm")));
  r = Export({"--format", "sfz", "-o", "-", kit});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, 3), "// ");
}

}  // namespace
