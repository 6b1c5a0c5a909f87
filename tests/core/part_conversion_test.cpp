// Moving MIDI parts from one kit's map to another's: every real groove
// between every pair of real maps changes only the moved note numbers (and
// the note-offs quieted where merged notes overlap); the moved file's name;
// and on the command line, a shifted map and back gives the groove's bytes,
// every bad part is refused and writes nothing, -o, --channel, --show and a
// run of maps and parts.
#include "formats/part_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "codec/input_limit.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "midi_bytes.h"
#include "model/general_midi_percussion.h"
#include "part_checks.h"
#include "real_maps.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

using test::Bytes;
using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

std::string GroovePath(const std::string& name) { return test::SourcePath("tests/data/midi/" + name); }

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

MidiFile Read(const std::string& bytes) {
  MidiFile file;
  std::string reason;
  EXPECT_TRUE(ReadMidiFile(bytes, file, reason)) << reason;
  return file;
}

// General MIDI's names on notes `by` higher, as a REAPER note-name file
// named `name`.
std::string ShiftedGeneralMidi(int by, const std::string& name) {
  const DrumMap gm = GeneralMidiMap(GeneralMidiLevel::k1);
  DrumMap shifted;
  shifted.name = name;
  for (int note = 0; note + by < kNoteCount; ++note)
    if (note + by >= 0) shifted.notes[static_cast<std::size_t>(note + by)].name = gm.notes[note].name;
  WriteOptions write;
  write.addNoteNames = false;
  return WriteMap(shifted, FormatOf(DrumMapFormat::kReaperNoteNames), write).bytes;
}

// Each changed byte of a moved part is the note its event's note moves to,
// or for a note-off that the report lists as quieted, the quiet note: a
// note nothing on the channel plays once moved, and that the kit does not
// name.
void ExpectMovedAsTheTableSays(const std::string& input, const MovedPart& part, const PartMoves& moves) {
  const MidiFile file = Read(input);
  std::vector<int> quiet(input.size(), -1);
  for (const QuietedNoteOff& off : part.remap.quieted) quiet[off.position] = off.quietNote;
  std::bitset<128> played;
  for (const NoteEvent& event : file.notes)
    if (event.channel == kDrumChannel) played.set(static_cast<unsigned char>(part.bytes[event.position]));
  for (const NoteEvent& event : file.notes) {
    if (event.channel != kDrumChannel) continue;
    const int written = static_cast<unsigned char>(part.bytes[event.position]);
    const int target = moves.table[event.note] >= 0 ? moves.table[event.note] : event.note;
    if (quiet[event.position] < 0) {
      EXPECT_EQ(written, target) << "the event at byte " << event.position;
      continue;
    }
    EXPECT_TRUE(EndsTheNote(event.kind)) << "the event at byte " << event.position;
    EXPECT_EQ(written, quiet[event.position]);
    EXPECT_FALSE(moves.notQuiet[written]) << "the kit names the quiet note " << written;
  }
  for (const QuietedNoteOff& off : part.remap.quieted) {
    // Only note-offs name the quiet note: no note-on or key pressure does.
    for (const NoteEvent& event : file.notes)
      if (event.channel == off.channel && !EndsTheNote(event.kind))
        EXPECT_NE(static_cast<unsigned char>(part.bytes[event.position]), off.quietNote);
  }
}

// Every real groove moved between every two real maps (General MIDI among
// them, both ways): only the note numbers of channel 10 change, each to its
// note in the kit, or to the quiet note for a note-off that would cut a
// merged note short; the merged notes sound exactly while one of their
// sources would. The counts of each pair are printed:
// core_tests --gtest_filter=PartConversion.RealGroovesBetweenRealMaps
TEST(PartConversion, RealGroovesBetweenRealMaps) {
  std::vector<std::pair<std::string, std::string>> grooves;
  for (const std::string& name : test::RealGrooves())
    grooves.emplace_back(Stem(name), test::ReadBytes(GroovePath(name)));
  ASSERT_EQ(grooves.size(), 8u);
  const std::vector<test::RealMap> maps = test::RealMaps();
  for (const test::RealMap& from : maps)
    for (const test::RealMap& to : maps) {
      if (&from == &to) continue;
      SCOPED_TRACE(std::string(from.what) + " -> " + to.what);
      const PartMoves moves = MovesBetween(from.map, to.map, to.what);
      int events = 0, moved = 0, quieted = 0, merged = 0;
      for (const auto& [stem, input] : grooves) {
        SCOPED_TRACE(stem);
        MovedPart part;
        std::string reason;
        ASSERT_TRUE(MovePart(input, stem, moves, kDrumChannel, part, reason)) << reason;
        test::ExpectOnlyNoteNumbersChanged(input, part.bytes, kDrumChannel);
        test::ExpectPlaysAsTheSources(input, part.bytes, moves.table, kDrumChannel);
        ExpectMovedAsTheTableSays(input, part, moves);
        EXPECT_EQ(part.remap.overlapsLeft, 0);
        EXPECT_EQ(part.fileName, stem + " (" + to.what + ").mid");
        events += part.events;
        moved += part.moved;
        quieted += static_cast<int>(part.remap.quieted.size());
        merged += static_cast<int>(part.remap.merged.size());
      }
      std::printf(
          "[  parts   ] %s -> %s: %d of %d events moved, %d stay; %d merged notes, %d note-offs "
          "quieted\n",
          from.what, to.what, moved, events, events - moved, merged, quieted);
    }
}

// What a moved part reports, and what it is named: the kit map's name as
// the map gives it, else its file's; .rmi for a RIFF MIDI file.
TEST(PartConversion, ReportAndName) {
  const std::string input = test::ReadBytes(GroovePath("hiphop-beat.mid"));
  const DrumMap gm = GeneralMidiMap(GeneralMidiLevel::k1);
  DrumMap kit = gm;
  kit.name = "Studio/Kit: \"one\"";
  DrumMap unnamed = gm;
  unnamed.name.clear();
  const struct {
    const char* what;
    DrumMap to;
    std::string toName;
    std::string bytes;
    const char* fileName;
  } cases[] = {
      {"General MIDI", gm, PartMapName(gm, "gm"), input, "hiphop-beat (General MIDI).mid"},
      {"General MIDI 2", GeneralMidiMap(GeneralMidiLevel::k2),
       PartMapName(GeneralMidiMap(GeneralMidiLevel::k2), "gm2"), input,
       "hiphop-beat (General MIDI Level 2).mid"},
      {"a name a file cannot hold", kit, PartMapName(kit, "kit"), input,
       "hiphop-beat (Studio_Kit_ _one_).mid"},
      {"a map without a name: its file's", unnamed, PartMapName(unnamed, "my kit"), input,
       "hiphop-beat (my kit).mid"},
      {"a RIFF MIDI file", gm, "General MIDI", test::RiffMidi(input), "hiphop-beat (General MIDI).rmi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MovedPart part;
    std::string reason;
    ASSERT_TRUE(MovePart(c.bytes, "hiphop-beat", gm, c.to, c.toName, kDrumChannel, part, reason)) << reason;
    EXPECT_EQ(part.fileName, c.fileName);
  }
  // Into the sampled kit: Electric Snare onto the snare, the toms in fewer
  // places; the edge notes the kit has nothing for stay.
  const PartMoves moves = MovesBetween(gm, test::RealMaps()[2].map, "kit");
  MovedPart part;
  std::string reason;
  ASSERT_TRUE(MovePart(input, "hiphop-beat", moves, kDrumChannel, part, reason)) << reason;
  EXPECT_EQ(
      part.report,
      (std::vector<std::string>{
          "36 of 222 note events on channel 10 moved to kit",
          "note 22 has no counterpart and stays (50 events)",
          "notes 38 and 40 both become note 38",
          "notes 43 and 45 both become note 45",
          "note 38 on channel 10: 2 note-offs that would end it while another of its notes sounds end note "
          "0 instead, which nothing on the channel plays",
      }));
}

// Parts that are not moved: the reason, and nothing to write.
TEST(PartConversion, Refusals) {
  const DrumMap gm = GeneralMidiMap(GeneralMidiLevel::k1);
  const struct {
    const char* what;
    std::string bytes;
    int channel;
    const char* reason;
  } cases[] = {
      {"no MIDI file", "kick\nsnare\n", kDrumChannel, "not a MIDI file: it does not begin with MThd"},
      {"no note on channel 10",
       test::MidiFileBytes(1, {Bytes({0, 0x90, 36, 1}), Bytes({0, 0x92, 36, 1, 0, 0x9F, 36, 1})}),
       kDrumChannel, "the part plays no note on channel 10, only on channels 1, 3 and 16"},
      {"no note on channel 2", test::MidiFileBytes(0, {Bytes({0, 0x99, 36, 1})}), 1,
       "the part plays no note on channel 2, only on channel 10"},
      {"no note at all", test::MidiFileBytes(0, {Bytes({0, 0xC9, 1})}), kAllChannels,
       "the part plays no note"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MovedPart part;
    std::string reason;
    EXPECT_FALSE(MovePart(c.bytes, "part", gm, gm, "General MIDI", c.channel, part, reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(part.bytes.empty());
  }
}

// A kit whose map is General MIDI's names on notes some higher: every real
// groove moved there and back through drummap-export is its input again,
// byte for byte; there, every named note's events have moved.
TEST(PartConversion, ShiftedMapAndBackOnTheCommandLine) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "there");
  std::filesystem::create_directories(dir.path() / "back");
  for (const int by : {1, 12, 46}) {
    SCOPED_TRACE("shifted by " + std::to_string(by));
    const std::string name = "GM up " + std::to_string(by);
    const std::string shifted = dir.File("shifted" + std::to_string(by) + ".txt");
    test::WriteBytes(shifted, ShiftedGeneralMidi(by, name));
    std::vector<std::string> args = {"--remap-to", shifted, "-o", dir.File("there/")};
    for (const std::string& groove : test::RealGrooves()) args.push_back(GroovePath(groove));
    Result r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    args = {"--remap-from", shifted, "--remap-to", "gm", "-o", dir.File("back/")};
    for (const std::string& groove : test::RealGrooves())
      args.push_back(dir.File("there/" + Stem(groove) + " (" + name + ").mid"));
    r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& groove : test::RealGrooves()) {
      SCOPED_TRACE(groove);
      const std::string input = test::ReadBytes(GroovePath(groove));
      const std::string there = test::ReadBytes(dir.File("there/" + Stem(groove) + " (" + name + ").mid"));
      EXPECT_NE(there, input);
      const MidiFile file = Read(input);
      for (const NoteEvent& event : file.notes) {
        const bool named = GeneralMidiPercussionName(event.note) != nullptr;
        EXPECT_EQ(static_cast<unsigned char>(there[event.position]), named ? event.note + by : event.note);
      }
      EXPECT_EQ(test::ReadBytes(dir.File("back/" + Stem(groove) + " (" + name + ") (General MIDI).mid")),
                input);
    }
  }
}

// Every bad part is refused with its reason, and nothing is written: no
// file in the output folder, and a file that -o names keeps its bytes.
TEST(PartConversion, BadPartsWriteNothing) {
  const std::string header = test::MidiHeader(0, 1);  // 14 bytes; a track's events start at 22
  const std::string track = test::Track(Bytes({0x00, 0x99, 36, 100}));
  const std::string smf = header + track;
  const struct {
    const char* what;
    std::string bytes;
    std::string reason;
  } cases[] = {
      {"empty", "", "not a MIDI file: it does not begin with MThd"},
      {"a kit", "Kick\nSnare\n", "not a MIDI file: it does not begin with MThd"},
      {"a header of four bytes", Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}) + track,
       "the header chunk gives 4 bytes, fewer than the 6 of format, tracks and division"},
      {"format 3", test::MidiHeader(3, 1) + track, "format 3, not 0, 1 or 2"},
      {"a chunk length past the end", header + Bytes({'M', 'T', 'r', 'k', 0, 0, 0, 100, 0x00, 0x99, 36, 100}),
       "the chunk at byte 14 (MTrk) gives 100 bytes, past the end of the file at byte 26"},
      {"a track that runs past its length",
       header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36})) + test::Chunk("XTRA", "ab"),
       "track 1: the event at byte 22 runs past the track's end at byte 25"},
      {"running status with no status before it", header + test::Track(Bytes({0x00, 36, 100})),
       "track 1: running status at byte 23 with no status before it"},
      {"an event cut off at the end", header + test::Chunk("MTrk", Bytes({0x00, 0x99, 36})),
       "track 1: the event at byte 22 is cut off at the end of the file"},
      {"a RIFF file of another type", test::RiffChunk("RIFF", "WAVE" + test::RiffChunk("data", smf)),
       "a RIFF file of type WAVE, not a MIDI file (RMID)"},
      {"a RIFF MIDI file without data", test::RiffChunk("RIFF", "RMID" + test::RiffChunk("LIST", "INFO")),
       "a RIFF MIDI file (RMID) without its data chunk"},
      {"no note on channel 10", test::MidiFileBytes(0, {Bytes({0, 0x90, 36, 100})}),
       "the part plays no note on channel 10, only on channel 1"},
      {"larger than the limit", smf + std::string(kInputFileMaxBytes, '\0'), "larger than 8 MiB"},
  };
  test::TempDir dir;
  const std::string out = dir.File("out/");
  std::filesystem::create_directories(out);
  const std::string kept = dir.File("kept.mid");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string part = dir.File("part.mid");
    test::WriteBytes(part, c.bytes);
    // Into a folder, by content and with --remap-from (which reads every
    // input as a part, so also those that do not begin as one).
    for (const bool remapFrom : {false, true}) {
      if (!remapFrom && !LooksLikeMidiFile(c.bytes)) continue;
      std::vector<std::string> args = {"--remap-to", "gm2", "-o", out, part};
      if (remapFrom) args.insert(args.begin(), {"--remap-from", "gm"});
      const Result r = Export(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("drummap-export: " + part + ": " + c.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(std::filesystem::is_empty(out));
    }
    // Into a file that is there: it keeps its bytes.
    test::WriteBytes(kept, "kept");
    const Result r = Export({"--remap-from", "gm", "--remap-to", "gm2", "-o", kept, part});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(test::ReadBytes(kept), "kept");
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"kept.mid", "out", "part.mid"}));
}

}  // namespace

namespace {

// A made part of two tracks: channel 1's kick, and channel 10's kick,
// snare, edge note 22 (no General MIDI name), key pressure and electric
// snare; moved to a small kit whose map names kick, snare and hi-hat.
const char kSmallKit[] = "# Small kit\n24 Kick\n26 Snare\n28 Hi-Hat Closed\n";

std::string MadePart(int kick, int snare, int electric, int channelOneKick) {
  return test::MidiFileBytes(
      1, {Bytes({0, 0x90, channelOneKick, 100, 10, 0x80, channelOneKick, 0}),
          Bytes({0,        0x99, kick, 100,  0,        snare, 90, 0,    22,       80, 10,
                 0x89,     kick, 0,    0,    snare,    0,     0,  22,   0,        0,  0xA9,
                 electric, 5,    0,    0x99, electric, 70,    10, 0x89, electric, 0})});
}

}  // namespace

// What drummap-export writes and says for a part: the moved bytes under
// the part's name and the kit's, the counts line of the maps once, and the
// report of each part; --channel picks the notes that move.
TEST(PartConversion, OnTheCommandLine) {
  test::TempDir dir;
  const std::string kit = dir.File("small.txt");
  test::WriteBytes(kit, kSmallKit);
  const std::string part = dir.File("made.mid");
  test::WriteBytes(part, MadePart(36, 38, 40, 36));
  const std::string out = dir.File("out/");
  std::filesystem::create_directories(out);
  Result r = Export({"--remap-to", kit, "-o", out, part});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string moved = out + "made (Small kit).mid";
  EXPECT_EQ(r.out, moved + "\n");
  EXPECT_EQ(test::ReadBytes(moved), MadePart(24, 26, 26, 36));
  EXPECT_EQ(
      r.err,
      "drummap-export: gm: remap to " + kit +
          ": 8 notes matched (5 the same, 3 the nearest articulation), 0 fell back, 39 had none: "
          "39 Hand Clap, 41 Low Floor Tom, 43 High Floor Tom, 45 Low Tom, 47 Low-Mid Tom, 48 Hi-Mid Tom, "
          "49 Crash Cymbal 1, 50 High Tom, 51 Ride Cymbal 1, 52 Chinese Cymbal, ...\n"
          "drummap-export: " +
          part + ": 7 of 9 note events on channel 10 moved to Small kit\n" + "drummap-export: " + part +
          ": note 22 has no counterpart and stays (2 events)\n" + "drummap-export: " + part +
          ": notes 38 and 40 both become note 26\n");

  const struct {
    const char* channel;
    std::string output;
  } channels[] = {
      {"10", MadePart(24, 26, 26, 36)},
      {"1", MadePart(36, 38, 40, 24)},
      {"all", MadePart(24, 26, 26, 24)},
      {"ALL", MadePart(24, 26, 26, 24)},
  };
  for (const auto& c : channels) {
    SCOPED_TRACE(c.channel);
    const std::string file = dir.File(std::string("channel-") + c.channel + ".mid");
    r = Export({"--channel", c.channel, "--remap-to", kit, "-o", file, part});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(file), c.output);
  }
  for (const char* bad : {"0", "17", "ten", "", "1,2"}) {
    SCOPED_TRACE(bad);
    r = Export({"--channel", bad, "--remap-to", kit, "-o", out, part});
    EXPECT_EQ(r.status, 2);
  }
  EXPECT_NE(Export({"--channel", "17", "--remap-to", kit, part})
                .err.find("--channel: the channel is 1 to 16 or all, not \"17\""),
            std::string::npos);
}

// -o names a file or a folder, as for maps; outputs of one run never
// replace one another nor an input; standard output takes the bytes.
TEST(PartConversion, WhereTheMovedPartsGo) {
  test::TempDir dir;
  const std::string groove = GroovePath("funk-fill-note-on-zero.mid");
  const std::string input = test::ReadBytes(groove);
  std::filesystem::create_directories(dir.path() / "a");
  std::filesystem::create_directories(dir.path() / "b");
  test::WriteBytes(dir.File("a/fill.mid"), input);
  test::WriteBytes(dir.File("b/fill.mid"), input);
  test::WriteBytes(dir.File("a/fill.rmi"), test::RiffMidi(input));
  std::filesystem::create_directories(dir.path() / "out");

  // A folder: each part named after itself and the kit's map; a name this
  // run has written gives way to a numbered one.
  Result r = Export({"--remap-to", "gm2", "-o", dir.File("out/"), dir.File("a/fill.mid"),
                     dir.File("b/fill.mid"), dir.File("a/fill.rmi")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir.File("out/fill (General MIDI Level 2).mid") + "\n" +
                       dir.File("out/fill (General MIDI Level 2) (2).mid") + "\n" +
                       dir.File("out/fill (General MIDI Level 2).rmi") + "\n");
  EXPECT_NE(r.err.find("drummap-export: warning: " + dir.File("b/fill.mid") + " -> " +
                       dir.File("out/fill (General MIDI Level 2) (2).mid") + ": " +
                       dir.File("out/fill (General MIDI Level 2).mid") +
                       " is another file of this run; nothing is written over it\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(test::ReadBytes(dir.File("out/fill (General MIDI Level 2).rmi")), test::RiffMidi(input));
  // A file.
  r = Export({"--remap-to", "gm", "-o", dir.File("one.mid"), dir.File("a/fill.mid")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir.File("one.mid")), input);
  // One file for two parts is a usage error; an input is never the output.
  r = Export({"--remap-to", "gm", "-o", dir.File("one.mid"), dir.File("a/fill.mid"), dir.File("b/fill.mid")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("-o names one file: several inputs or formats need -o with a folder (DIR/)"),
            std::string::npos);
  r = Export({"--remap-to", "gm", "-o", dir.File("a/fill.mid"), dir.File("a/fill.mid")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is the input file " + dir.File("a/fill.mid") + "; an input is never overwritten"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(test::ReadBytes(dir.File("a/fill.mid")), input);
  // Standard output.
  r = Export({"--remap-to", "gm", "-o", "-", dir.File("a/fill.mid")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, input);
}

// --show prints the notes a part plays, their names and pieces in
// --remap-from's map, and with --remap-to where each goes and what moving
// does; it writes nothing.
TEST(PartConversion, Show) {
  test::TempDir dir;
  const std::string kit = dir.File("small.txt");
  test::WriteBytes(kit, kSmallKit);
  const std::string part = dir.File("made.mid");
  test::WriteBytes(part, MadePart(36, 38, 40, 36));
  Result r = Export({"--show", part});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, part +
                       "\n"
                       "MIDI file, format 1, 2 tracks, 480 ticks a quarter note\n"
                       "remap from: gm\n"
                       "channel 10: 4 notes, 9 note events\n"
                       "Note  Key   Hits  Events  Name            Piece\n"
                       "22    A#-1  1     2\n"
                       "36    C1    1     2       Bass Drum 1     kick\n"
                       "38    D1    1     2       Acoustic Snare  snare\n"
                       "40    E1    1     3       Electric Snare  snare\n\n");
  r = Export({"--show", "--remap-to", kit, "--octave-of-note-60", "5", part});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, part +
                       "\n"
                       "MIDI file, format 1, 2 tracks, 480 ticks a quarter note\n"
                       "remap from: gm\n"
                       "remap to: " +
                       kit +
                       "\n"
                       "channel 10: 4 notes, 9 note events\n"
                       "Note  Key  Hits  Events  Name            Piece  To  To name  How\n"
                       "22    A#1  1     2                              22           unnamed\n"
                       "36    C3   1     2       Bass Drum 1     kick   24  Kick     same\n"
                       "38    D3   1     2       Acoustic Snare  snare  26  Snare    same\n"
                       "40    E3   1     3       Electric Snare  snare  26  Snare    same\n"
                       "7 of 9 note events on channel 10 moved to Small kit\n"
                       "note 22 has no counterpart and stays (2 events)\n"
                       "notes 38 and 40 both become note 26\n\n");
  // The part's map from a file; a channel without notes says where they are.
  r = Export({"--show", "--remap-from", kit, "--channel", "2", part});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, part +
                       "\n"
                       "MIDI file, format 1, 2 tracks, 480 ticks a quarter note\n"
                       "remap from: " +
                       kit +
                       "\n"
                       "channel 2: 0 notes, 0 note events\n"
                       "the part plays no note on channel 2, only on channels 1 and 10\n\n");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"made.mid", "small.txt"}));
}

// A run of maps and parts: each input by its content. A part needs
// --remap-to; --remap-from reads every input as a part.
TEST(PartConversion, MapsAndPartsInOneRun) {
  test::TempDir dir;
  const std::string kit = dir.File("small.txt");
  test::WriteBytes(kit, kSmallKit);
  const std::string part = dir.File("made.mid");
  test::WriteBytes(part, MadePart(36, 38, 40, 36));
  const std::string out = dir.File("out/");
  std::filesystem::create_directories(out);
  Result r = Export({"--remap-to", "gm", "-o", out, kit, part});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out + "small.drm\n" + out + "made (General MIDI).mid\n");
  r = Export({"-o", out, part});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "drummap-export: " + part +
                ": a MIDI part: give --remap-to MAP to move its notes to another kit's map, or --show to "
                "see what it plays\n");
  r = Export({"--remap-from", "gm", "--remap-to", "gm", "-o", out, kit});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(kit + ": not a MIDI file: it does not begin with MThd; nothing is written"),
            std::string::npos);
  // The options of maps in a run of parts, and --channel in a run of maps,
  // are said to go unused; a part under a name of another kind is warned of.
  r = Export({"--format", "sfz", "--name", "Kit", "--remap-to", "gm", "-o", out, part});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.err.find("drummap-export: warning: --format and --name are not used: every input is a MIDI part, "
                 "whose notes are moved, not written as a map\n"),
      std::string::npos)
      << r.err;
  r = Export({"--channel", "1", "--remap-to", "gm", "-o", out, kit});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("drummap-export: warning: --channel is not used: no input is a MIDI part\n"),
            std::string::npos)
      << r.err;
  r = Export({"--remap-to", "gm", "-o", dir.File("part.txt"), part});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("drummap-export: warning: " + part + " -> " + dir.File("part.txt") +
                       ": the file is a MIDI file, whose files end in .mid\n"),
            std::string::npos)
      << r.err;
  // Usage: --remap-from moves parts to --remap-to's map; --from reads maps.
  r = Export({"--remap-from", "gm", part});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--remap-from needs --remap-to"), std::string::npos);
  r = Export({"--from", "kit", "--remap-from", "gm", "--remap-to", "gm", part});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--from and --remap-from exclude each other"), std::string::npos);
  // A map for --remap-from that cannot be read stops the run.
  r = Export({"--remap-from", dir.File("none.txt"), "--remap-to", "gm", "-o", out, part});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("drummap-export: --remap-from " + dir.File("none.txt") + ": "), std::string::npos);
}
