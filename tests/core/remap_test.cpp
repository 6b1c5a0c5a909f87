// The remap from one map to another: its rules case by case, real maps of
// different makers remapped into each other and into and out of General
// MIDI, and where the remap goes (the XML drum map's output notes, the CSV
// table, --show, the line on standard error).
#include "pieces/remap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "data_maps.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "model/general_midi_percussion.h"
#include "real_maps.h"
#include "run_main.h"
#include "temp_dir.h"

namespace {

using Result = test::MainResult;

Result Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", args);
}

std::string Data(const std::string& path) { return test::SourcePath("tests/data/" + path); }

// Where `note` goes and how: "42 same", "- none".
std::string Went(const MapRemap& remap, int note) {
  const NoteRemap& n = remap.notes[static_cast<std::size_t>(note)];
  return (n.toNote < 0 ? std::string("-") : std::to_string(n.toNote)) + " " + RemapHowWords(n.how);
}

// The rules one by one: the same stroke first, then the nearest stroke of
// the piece, then a piece that stands in, else none; a choke only to a
// choke; a name that gives no piece only to the same name.
TEST(Remap, RulesCaseByCase) {
  const DrumMap to = test::MapOfNames({{36, "Kick"},
                                       {38, "Snare"},
                                       {37, "Side Stick"},
                                       {42, "HH Closed"},
                                       {44, "HH Pedal"},
                                       {46, "HH Open 1"},
                                       {47, "HH Open 3"},
                                       {49, "Crash 1"},
                                       {57, "Crash 2"},
                                       {51, "Ride Bow"},
                                       {53, "Ride Bell"},
                                       {50, "High Tom"},
                                       {45, "Mid Tom"},
                                       {41, "Floor Tom"},
                                       {60, "Perc 1"},
                                       {62, "Conga High Open"}});
  const struct {
    const char* name;
    const char* went;
  } cases[] = {
      {"Kick", "36 same"},
      {"Snare", "38 same"},
      {"Snare Rimshot", "38 nearest articulation"},  // a rimshot plays the snare
      {"Snare Rim Only", "37 nearest articulation"},
      {"Hi-Hat Closed", "42 same"},
      {"Hi-Hat Half Open", "46 nearest articulation"},  // the least open
      {"Hi-Hat Open", "47 same"},                       // an open hat without degree: the widest
      {"HH Open 4", "47 nearest articulation"},
      {"HH Foot Splash", "44 nearest articulation"},
      {"Crash 2", "57 same"},
      {"Crash 3", "57 nearest articulation"},
      {"Crash 1 Choke", "- none"},  // no choke there
      {"Ride Edge", "51 nearest articulation"},
      {"Splash", "49 fallback"},
      {"China 2", "57 fallback"},  // the second crash for the second china
      {"Stack", "49 fallback"},
      {"Conga Low Open", "62 nearest articulation"},
      {"Cowbell", "- none"},
      {"Perc 1", "60 same"},
      {"Hollow 3", "- none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Went(RemapMap(test::MapOfNames({{70, c.name}}), to), 70), c.went);
  }
  // Toms by their place: the highest to the highest, the floor to the floor.
  const MapRemap toms = RemapMap(
      test::MapOfNames({{48, "Tom 1"}, {47, "Tom 2"}, {46, "Tom 3"}, {45, "Tom 4"}, {44, "Tom 5"}}), to);
  EXPECT_EQ(Went(toms, 48), "50 same");
  EXPECT_EQ(Went(toms, 47), "45 same");  // place 2 of 3
  EXPECT_EQ(Went(toms, 46), "45 nearest articulation");
  EXPECT_EQ(Went(toms, 44), "41 nearest articulation");
  // Of equal notes the plainest: General MIDI's "Bass Drum 1", not its
  // "Acoustic Bass Drum".
  EXPECT_EQ(Went(RemapMap(test::MapOfNames({{24, "Kick"}}), GeneralMidiMap(GeneralMidiLevel::k1)), 24),
            "36 same");
  // Unnamed notes are not remapped.
  EXPECT_FALSE(RemapMap(test::MapOfNames({}), to).notes[36].named);
}

bool Has(const std::array<NotePiece, kNoteCount>& pieces, KitPiece piece, Articulation articulation,
         bool anyArticulation) {
  for (const NotePiece& p : pieces)
    if (p.piece == piece && !p.choke && (anyArticulation || p.articulation == articulation)) return true;
  return false;
}

// Every kick, snare, side stick, closed, open and pedal hi-hat, ride bow and
// bell and first crash goes to the same piece where the other map has it,
// struck the same way where it has that; toms keep their order, the highest
// to the highest and the floor to the floor.
void ExpectTheKitKept(const MapRemap& remap) {
  const auto& from = remap.fromPieces;
  const auto& to = remap.toPieces;
  int highestFrom = -1, lowestFrom = -1;
  for (int note = 0; note < kNoteCount; ++note) {
    const NotePiece& in = from[static_cast<std::size_t>(note)];
    const NoteRemap& went = remap.notes[static_cast<std::size_t>(note)];
    if (in.piece == KitPiece::kTom) {
      if (in.number == 1) highestFrom = note;
      if (in.number == in.count) lowestFrom = note;
    }
    bool checked = !in.choke && !in.alternative;
    switch (in.piece) {
      case KitPiece::kKick:
        break;
      case KitPiece::kSnare:
        checked = checked &&
                  (in.articulation == Articulation::kPlain || in.articulation == Articulation::kSideStick);
        break;
      case KitPiece::kHiHat:
        checked = checked && in.number == 0 &&
                  (in.articulation == Articulation::kClosed || in.articulation == Articulation::kOpen ||
                   in.articulation == Articulation::kPedal);
        break;
      case KitPiece::kRide:
        checked =
            checked && (in.articulation == Articulation::kBow || in.articulation == Articulation::kBell);
        break;
      case KitPiece::kCrash:
        checked = checked && in.number == 1 && in.articulation == Articulation::kPlain;
        break;
      default:
        checked = false;
    }
    if (!checked || !Has(to, in.piece, in.articulation, true)) continue;
    SCOPED_TRACE("note " + std::to_string(note) + " " + DescribePiece(in));
    ASSERT_GE(went.toNote, 0);
    const NotePiece& out = to[static_cast<std::size_t>(went.toNote)];
    EXPECT_EQ(out.piece, in.piece) << DescribePiece(out);
    if (Has(to, in.piece, in.articulation, false))
      EXPECT_EQ(out.articulation, in.articulation) << DescribePiece(out);
    if (in.piece == KitPiece::kCrash && Has(to, KitPiece::kCrash, Articulation::kPlain, false))
      EXPECT_EQ(out.number, 1) << DescribePiece(out);
  }
  // Toms: place by place, never out of order.
  int toToms = 0;
  for (const NotePiece& p : to)
    if (p.piece == KitPiece::kTom) toToms = p.count;
  if (toToms == 0 || highestFrom < 0) return;
  for (int a = 0; a < kNoteCount; ++a)
    for (int b = 0; b < kNoteCount; ++b) {
      const NotePiece& pa = from[static_cast<std::size_t>(a)];
      const NotePiece& pb = from[static_cast<std::size_t>(b)];
      if (pa.piece != KitPiece::kTom || pb.piece != KitPiece::kTom || pa.number >= pb.number) continue;
      const int ta = remap.notes[static_cast<std::size_t>(a)].toNote;
      const int tb = remap.notes[static_cast<std::size_t>(b)].toNote;
      ASSERT_GE(ta, 0);
      ASSERT_GE(tb, 0);
      EXPECT_LE(to[static_cast<std::size_t>(ta)].number, to[static_cast<std::size_t>(tb)].number)
          << "tom " << pa.number << " and tom " << pb.number;
    }
  EXPECT_EQ(to[static_cast<std::size_t>(remap.notes[static_cast<std::size_t>(highestFrom)].toNote)].number,
            1);
  EXPECT_EQ(to[static_cast<std::size_t>(remap.notes[static_cast<std::size_t>(lowestFrom)].toNote)].number,
            toToms);
}

// Real maps of different makers, each into each other, General MIDI
// included, both ways. The counts of each pair are printed:
// core_tests --gtest_filter=Remap.RealMapsIntoEachOther
TEST(Remap, RealMapsIntoEachOther) {
  const std::vector<test::RealMap> maps = test::RealMaps();
  for (const test::RealMap& from : maps)
    for (const test::RealMap& to : maps) {
      if (&from == &to) continue;
      SCOPED_TRACE(std::string(from.what) + " -> " + to.what);
      const MapRemap remap = RemapMap(from.map, to.map);
      ExpectTheKitKept(remap);
      const RemapCounts counts = CountRemap(remap);
      std::printf("[  remap   ] %s -> %s: same %d, nearest %d, fallback %d, none %d\n", from.what, to.what,
                  counts.same, counts.nearest, counts.fallback, counts.none);
    }
}

// A map remapped into one of the same names on other notes keeps every
// note apart, and back: of equal notes the one of the same name wins over
// the nearest (General MIDI's two snares, two kicks, two crashes).
TEST(Remap, SameNamesOnOtherNotes) {
  for (const GeneralMidiLevel level : {GeneralMidiLevel::k1, GeneralMidiLevel::k2})
    for (const int by : {1, 12, 40, -20}) {
      SCOPED_TRACE("shifted by " + std::to_string(by));
      const DrumMap gm = GeneralMidiMap(level);
      DrumMap shifted;
      for (int note = 0; note < kNoteCount; ++note)
        if (note + by >= 0 && note + by < kNoteCount)
          shifted.notes[static_cast<std::size_t>(note + by)] = gm.notes[static_cast<std::size_t>(note)];
      const MapRemap there = RemapMap(gm, shifted);
      const MapRemap back = RemapMap(shifted, gm);
      for (int note = 0; note < kNoteCount; ++note) {
        if (!IsNamed(gm.notes[static_cast<std::size_t>(note)])) continue;
        EXPECT_EQ(Went(there, note), std::to_string(note + by) + " same") << note;
        EXPECT_EQ(Went(back, note + by), std::to_string(note) + " same") << note + by;
      }
    }
}

// The XML drum map plays each note on its note of the other map and mutes
// the notes that map has nothing for; names, numbers and the rest stay.
TEST(Remap, IntoTheXmlDrumMapsOutputNotes) {
  DrumMap map = test::ReadDataMap("reaper/kit-underscores-left-right-descending.txt");
  map.notes[38].settings.channel = 3;
  const MapRemap remap = RemapMap(map, GeneralMidiMap(GeneralMidiLevel::k1));
  DrumMap remapped = map;
  ApplyRemapToOutputNotes(remapped, remap);
  EXPECT_EQ(remapped.notes[35].settings.outputNote, 36);  // Kick_R -> Bass Drum 1
  EXPECT_EQ(remapped.notes[48].settings.outputNote, 50);  // Tom_1 -> High Tom
  EXPECT_EQ(remapped.notes[43].settings.outputNote, 41);  // Tom 4 -> Low Floor Tom
  EXPECT_EQ(remapped.notes[50].settings.mute, true);      // Crash_L_Stop: no choke in General MIDI
  EXPECT_FALSE(remapped.notes[50].settings.outputNote.has_value());
  EXPECT_EQ(remapped.notes[38].settings.channel, 3);
  EXPECT_EQ(remapped.notes[38].name, map.notes[38].name);
  EXPECT_FALSE(remapped.notes[60].settings.outputNote.has_value());  // unnamed
}

// On the command line: --remap-to gm or a file, into the XML drum map and
// the CSV table, --show's table, the line on standard error, and refusals.
TEST(Remap, OnTheCommandLine) {
  test::TempDir dir;
  const std::string kit = Data("reaper/kit-underscores-left-right-descending.txt");
  Result r = Export({"--remap-to", "gm", "-o", dir.File("kit.drm"), kit});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "drummap-export: " + kit +
                ": remap to gm: 21 notes matched (14 the same, 7 the nearest articulation), 0 fell back, 3 "
                "had none: 41 Hihat_Stop, 50 Crash_L_Stop, 58 Crash_R_Stop\n");
  const std::string xml = test::ReadBytes(dir.File("kit.drm"));
  EXPECT_NE(xml.find("<int name=\"INote\" value=\"48\"/>\r\n<int name=\"ONote\" value=\"50\"/>"),
            std::string::npos);
  // The CSV table with the remap's columns reads back as the map.
  r = Export({"--format", "csv", "--remap-to", Data("midnam/utf8-name-ten-notes.midnam"), "-o",
              dir.File("kit.csv"), kit});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string csv = test::ReadBytes(dir.File("kit.csv"));
  EXPECT_EQ(csv.substr(0, 4), "note") << "no byte-order mark while every name is ASCII";
  EXPECT_NE(csv.find("note,name,to note,to name,how\r\n35,\"[B0]Kick_R\",36,\"Kick\",same\r\n"),
            std::string::npos)
      << csv;
  EXPECT_NE(csv.find("\r\n48,\"[C2]Tom_1\",50,\"High Tom\",same\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n50,\"[D2]Crash_L_Stop\",,,none\r\n"), std::string::npos) << csv;
  ReadResult back;
  std::string reason;
  ASSERT_TRUE(ReadMapBytes(csv, InputSettings(), back, reason)) << reason;
  EXPECT_EQ(back.format->format, DrumMapFormat::kTable);
  const DrumMap original = test::ReadDataMap("reaper/kit-underscores-left-right-descending.txt");
  for (int note = 0; note < kNoteCount; ++note)
    EXPECT_EQ(back.map.notes[note].name, original.notes[note].name);
  // A name that is not ASCII: a byte-order mark, so that spreadsheets read UTF-8.
  r = Export({"--format", "csv", "-o", dir.File("fr.csv"), Data("musescore/french-names-ms1-format.drm")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir.File("fr.csv")).substr(0, 14), "\xEF\xBB\xBFnote,name\r\n");
  // --show prints the remap and writes nothing.
  r = Export({"--show", "--remap-to", "gm2", kit});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.out.find("\nremap to: gm2\n24 named notes\nNote  Key  Name           Piece                  To  "
                 "To name         How\n35    B0   Kick_R         kick                   36  Bass Drum 1     "
                 "same\n"),
      std::string::npos)
      << r.out;
  // Formats without output notes say so; a map that cannot be read stops the run.
  r = Export({"--format", "reaper", "--remap-to", "gm", "-o", dir.File("kit.txt"), kit});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("--remap-to: REAPER note names holds no output notes; the remap is not written"),
            std::string::npos)
      << r.err;
  r = Export({"--remap-to", dir.File("missing.txt"), "-o", dir.File("never.drm"), kit});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--remap-to " + dir.File("missing.txt") + ": "), std::string::npos) << r.err;
  EXPECT_FALSE(test::Exists(dir.File("never.drm")));
}

}  // namespace
