// drummap-export converting between formats: any input in any format,
// several of each, the warnings, --strict, --from, --model and the names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/dropped_files.h"
#include "cli/drummap_export.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

std::string Golden(const std::string& name) {
  return test::ReadBytes(test::SourcePath("tests/golden/" + name));
}

// The acoustic kit's files, read back and written in another format, give
// the bytes drummap-export writes from the kit itself: names, note-name
// prefixes and the map's name all survive. (The binary map holds 11 bytes
// of each name, so it is a target only.)
TEST(DrumMapConversion, EveryFormatConvertsIntoEveryOther) {
  const char* const sources[] = {"acoustic.xml", "acoustic.midnam", "acoustic-reaper.txt",
                                 "acoustic.pitchlist"};
  const struct {
    const char* format;
    const char* golden;
  } targets[] = {{"xml", "acoustic.xml"},
                 {"binary", "acoustic.drm"},
                 {"midnam", "acoustic.midnam"},
                 {"reaper", "acoustic-reaper.txt"},
                 {"pitchlist", "acoustic.pitchlist"}};
  test::TempDir dir;
  for (const char* source : sources) {
    for (const auto& target : targets) {
      SCOPED_TRACE(std::string(source) + " -> " + target.format);
      // Under the map's name, as the wizard saves it: the note-name files'
      // titles are then the map's name.
      const std::string golden = target.golden;
      const std::string output = dir.File("Untitled" + golden.substr(golden.rfind('.')));
      const Result r = Export(
          {"--format", target.format, "-o", output, test::SourcePath("tests/golden/" + std::string(source))});
      ASSERT_EQ(r.status, 0) << r.err;
      // Only the binary map loses anything here: the ends of long names.
      const std::string cut =
          "drummap-export: warning: " + test::SourcePath("tests/golden/" + std::string(source)) + " -> " +
          output + ": 25 names are cut to 11 bytes\n";
      EXPECT_EQ(r.err, target.format == std::string("binary") ? cut : "");
      EXPECT_TRUE(test::ReadBytes(output) == Golden(target.golden));
    }
  }
}

// Several inputs in several formats go into a folder, each file named after
// its input; an input that fails is named, the others are written, and one
// summary line ends the run.
TEST(DrumMapConversion, SeveralInputsIntoAFolder) {
  test::TempDir dir;
  test::WriteBytes(dir.File("a.txt"), "# Alpha\n36 Kick\n");
  test::WriteBytes(dir.File("b.csv"), "note,name\n38,Snare\n");
  test::WriteBytes(dir.File("bad.bin"), std::string("\x89PNG\0\0", 6));
  std::filesystem::create_directory(dir.File("out"));
  const Result r = Export({"--format", "midnam,pitchlist", "-o", dir.File("out"), dir.File("a.txt"),
                           dir.File("bad.bin"), dir.File("b.csv")});
  EXPECT_EQ(r.status, 1);
  const std::string out = dir.File("out") + "/";
  EXPECT_EQ(r.out, out + "a.midnam\n" + out + "a.pitchlist\n" + out + "b.midnam\n" + out + "b.pitchlist\n");
  EXPECT_NE(test::ReadBytes(out + "a.midnam").find("<Model>Alpha</Model>"), std::string::npos);
  EXPECT_EQ(r.err, "drummap-export: " + dir.File("bad.bin") + ": not a file drummap-export reads (tried " +
                       TriedFormats() +
                       "): binary data (line 1 holds a NUL byte)\n"
                       "drummap-export: 1 of 3 inputs failed: " +
                       dir.File("bad.bin") + "\n");
  EXPECT_EQ(test::ReadBytes(out + "b.pitchlist"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Music.PitchNameList title=\"b\">\n"
            "  <Music.PitchName pitch=\"38\" name=\"[D1]Snare\"/>\n</Music.PitchNameList>\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"a.txt", "b.csv", "bad.bin", "out"}));

  // The XML and the binary map share .drm: the binary map's name says so.
  const Result both = Export({"--format", "xml,binary", "-o", dir.File("out") + "/", dir.File("a.txt")});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, out + "a.drm\n" + out + "a (5.x).drm\n");
  // An input is never written over: the output takes " (2)", one line says
  // so, and the other format is written as ever.
  test::WriteBytes(dir.File("out/Alpha.txt"), "# Alpha\n36 Kick\n");
  const Result self =
      Export({"--format", "reaper,pitchlist", "-o", dir.File("out") + "/", dir.File("out") + "/Alpha.txt"});
  EXPECT_EQ(self.status, 0);
  EXPECT_EQ(self.out, out + "Alpha (2).txt\n" + out + "Alpha.pitchlist\n");
  EXPECT_EQ(self.err, "drummap-export: warning: " + out + "Alpha.txt -> " + out + "Alpha (2).txt: " + out +
                          "Alpha.txt is another file of this run; nothing is written over it\n");
  EXPECT_EQ(test::ReadBytes(out + "Alpha.txt"), "# Alpha\n36 Kick\n");
  // A folder that does not exist yet is refused per file.
  const Result missing = Export({"-o", dir.File("nowhere") + "/", dir.File("a.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find(dir.File("nowhere") + "/a.drm: "), std::string::npos) << missing.err;
}

// Notes outside the pads are left out with a warning each, or refuse the
// input with --strict; a note named twice keeps its first name.
TEST(DrumMapConversion, EveryNoteIsKeptLossesAreSaidAndStrictRefuses) {
  test::TempDir dir;
  test::WriteBytes(dir.File("wide.txt"), "# Wide\n12 Low\n36 Kick\n36 Kick again\n127 High\n");
  const std::string output = dir.File("wide-reaper.txt");
  Result r = Export({"--format", "reaper", "-o", output, dir.File("wide.txt")});
  EXPECT_EQ(r.status, 0);
  const std::string input = dir.File("wide.txt");
  EXPECT_EQ(r.err, "drummap-export: warning: " + input +
                       ": note 36 is named twice: \"Kick\" is kept, \"Kick again\" is left out\n");
  EXPECT_EQ(test::ReadBytes(output), "# Wide\n12\t[C-1]Low\n36\t[C1]Kick\n127\t[G8]High\n");

  // Two muted notes on other channels, one coloured note, and an order of
  // its own: REAPER holds none of it.
  const std::string map = dir.File("map.pitchlist");
  test::WriteBytes(map,
                   "<Music.PitchNameList title=\"Mine\">\n"
                   "  <Music.PitchName pitch=\"38\" name=\"Snare\" color=\"FF00FF00\"/>\n"
                   "  <Music.PitchName pitch=\"36\" name=\"Kick\"/>\n"
                   "</Music.PitchNameList>\n");
  const std::string xml = dir.File("map.xml");
  r = Export({"--format", "xml", "-o", xml, map});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "drummap-export: warning: " + map + " -> " + xml +
                       ": the colour of 1 note is not carried over\n");
  test::WriteBytes(output, "before");
  r = Export({"--format", "reaper", "-o", output, map});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "drummap-export: warning: " + map + " -> " + output +
                       ": the colour of 1 note is not carried over\n" + "drummap-export: warning: " + map +
                       " -> " + output + ": the order of the list is not carried over\n");

  test::WriteBytes(output, "before");
  r = Export({"--strict", "--format", "reaper", "-o", output, map});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(map + " -> " + output +
                       ": --strict: the colour of 1 note is not carried over; nothing is written\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(test::ReadBytes(output), "before");
  // --keep-order asks for note order: the order is then no loss.
  r = Export({"--keep-order", "--format", "reaper", "-o", output, map});
  EXPECT_EQ(r.err.find("order"), std::string::npos) << r.err;
}

// --from, --model, --name, --keep-prefixes and the names a map gets.
TEST(DrumMapConversion, OptionsAndNames) {
  test::TempDir dir;
  test::WriteBytes(dir.File("numbered.txt"), "1 Kick\n2 Snare\n");
  test::WriteBytes(dir.File("map.drm"), Golden("acoustic.drm"));
  test::WriteBytes(dir.File("doc.midnam"),
                   "<MIDINameDocument><MasterDeviceNames><Model>One</Model>"
                   "<NoteNameList Name=\"a\"><Note Number=\"24\" Name=\"[C0]First\"/></NoteNameList>"
                   "</MasterDeviceNames><MasterDeviceNames><Model>Two</Model>"
                   "<NoteNameList Name=\"b\"><Note Number=\"24\" Name=\"Second\"/></NoteNameList>"
                   "</MasterDeviceNames></MIDINameDocument>");
  const std::string out = dir.File("out.txt");
  const struct {
    std::vector<std::string> options;
    std::string input;
    std::string written;
  } cases[] = {
      // A kit whose names begin with numbers reads as REAPER note names
      // unless --from says otherwise; a kit is Untitled, which the note-name
      // formats title after the file they are saved in.
      {{}, "numbered.txt", "# numbered\n"},
      {{"--from", "kit"}, "numbered.txt", "# out\n24\t[C0]1 Kick\n25\t[C#0]2 Snare\n"},
      {{"--from", "kit", "--name", "Mine"}, "numbered.txt", "# Mine\n24\t[C0]1 Kick\n25\t[C#0]2 Snare\n"},
      // The binary map names no map: the file's name does.
      {{"--no-note-names"}, "map.drm", "# map\n24\tKick Deep\n"},
      {{"--no-note-names", "--keep-prefixes"}, "map.drm", "# map\n24\tC0Kick Deep\n"},
      {{"--no-note-names"}, "doc.midnam", "# One\n24\tFirst\n"},
      {{"--no-note-names", "--model", "Two"}, "doc.midnam", "# Two\n24\tSecond\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " " + ::testing::PrintToString(c.options));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--format", "reaper", "-o", out, dir.File(c.input)});
    const Result r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string written = test::ReadBytes(out);
    EXPECT_EQ(written.substr(0, c.written.size()), c.written);
  }
  // The help states the rule between a kit and REAPER note names.
  const Result help = Export({"--help"});
  std::string helpText = help.out;
  std::replace(helpText.begin(), helpText.end(), '\n', ' ');
  EXPECT_NE(
      helpText.find("A kit most of whose names begin with a number 0-127 and a blank therefore reads as "
                    "REAPER note names: give --from kit."),
      std::string::npos);
  // A model the document does not hold.
  const Result r = Export({"--model", "Three", "-o", out, dir.File("doc.midnam")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "drummap-export: " + dir.File("doc.midnam") +
                ": read as a MIDI name document: no model 'Three' in the document (models: One, Two)\n");
}

// Files dropped on the program: each into every other format, next to it,
// named after it; the inputs are never written over.
TEST(DrumMapConversion, DroppedFilesGoIntoEveryOtherFormatNextToThemselves) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("maps"));
  test::WriteBytes(dir.File("maps/kit.txt"), "Kick\nSnare\n");
  test::WriteBytes(dir.File("maps/Drums.pitchlist"),
                   "<Music.PitchNameList title=\"Drums\"><Music.PitchName pitch=\"36\" name=\"Kick\"/>"
                   "</Music.PitchNameList>");
  const std::vector<std::string> files = {dir.File("maps/kit.txt"), dir.File("maps/Drums.pitchlist")};
  EXPECT_TRUE(LooksLikeDroppedFiles(files));
  EXPECT_FALSE(LooksLikeDroppedFiles({"--format", "xml", dir.File("maps/kit.txt")}));
  EXPECT_FALSE(LooksLikeDroppedFiles({dir.File("maps/missing.txt")}));
  std::ostringstream out, err;
  EXPECT_EQ(ConvertDroppedFiles(files, out, err), 0) << err.str();
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("maps")))
    written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  // The kit is written as REAPER note names too, beside itself: " (2)".
  EXPECT_EQ(written, (std::vector<std::string>{"Drums (5.x).drm", "Drums (MuseScore).drm", "Drums.csv",
                                               "Drums.drm", "Drums.ins", "Drums.midnam", "Drums.pitchlist",
                                               "Drums.sfz", "Drums.txt", "kit (2).txt", "kit (5.x).drm",
                                               "kit (MuseScore).drm", "kit.csv", "kit.drm", "kit.ins",
                                               "kit.midnam", "kit.pitchlist", "kit.sfz", "kit.txt"}));
  EXPECT_EQ(test::ReadBytes(dir.File("maps/kit.txt")), "Kick\nSnare\n");
}

// Files dropped together are one run: whichever comes first, no output
// replaces another dropped file (a kit and the user's own map of the same
// name, Kit.txt and Kit.drm) nor an output of the other.
TEST(DrumMapConversion, DroppedFilesNeverReplaceOneAnother) {
  const std::string kit = "Kick\nSnare\n";
  for (const char* map : {"acoustic.xml", "acoustic.drm", "acoustic-musescore.drm"}) {
    for (const bool kitFirst : {true, false}) {
      SCOPED_TRACE(std::string(map) + (kitFirst ? ", the kit first" : ", the map first"));
      test::TempDir dir;
      const std::string mapBytes = Golden(map);
      test::WriteBytes(dir.File("Kit.txt"), kit);
      test::WriteBytes(dir.File("Kit.drm"), mapBytes);
      const std::vector<std::string> files =
          kitFirst ? std::vector<std::string>{dir.File("Kit.txt"), dir.File("Kit.drm")}
                   : std::vector<std::string>{dir.File("Kit.drm"), dir.File("Kit.txt")};
      std::ostringstream out, err;
      EXPECT_EQ(ConvertDroppedFiles(files, out, err), 0) << err.str();
      EXPECT_EQ(test::ReadBytes(dir.File("Kit.txt")), kit);
      EXPECT_EQ(test::ReadBytes(dir.File("Kit.drm")), mapBytes);
      // Every written format of the kit, and every one but its own of the
      // map, each a file of its own that holds its own input's names.
      std::istringstream printed(out.str());
      std::vector<std::string> written;
      int ofTheKit = 0, ofTheMap = 0;
      for (std::string path; std::getline(printed, path);) {
        if (path.empty()) continue;
        written.push_back(path);
        ReadResult read;
        std::string reason;
        ASSERT_TRUE(ReadMapBytes(test::ReadBytes(path), InputSettings(), read, reason))
            << path << ": " << reason;
        const std::string& first = read.map.notes[24].name;
        if (first == "Kick")
          ++ofTheKit;
        else if (first == "Kick Deep")
          ++ofTheMap;
        else
          ADD_FAILURE() << path << " holds " << first;
      }
      const int formats = static_cast<int>(WrittenFormats().size());
      EXPECT_EQ(ofTheKit, formats) << out.str();
      EXPECT_EQ(ofTheMap, formats - 1) << out.str();
      EXPECT_EQ(dir.List().size(), 2 + written.size());
      std::sort(written.begin(), written.end());
      EXPECT_EQ(std::adjacent_find(written.begin(), written.end()), written.end()) << out.str();
    }
  }
}

}  // namespace
