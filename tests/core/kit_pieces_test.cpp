// The kit pieces: every name of real maps read as its piece (the table in
// tests/data/pieces/names.tsv), the ways names are written, and what only
// the whole map tells: the toms' places and the cymbals' numbers.
#include "pieces/kit_pieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_maps.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "model/general_midi_percussion.h"

namespace {

struct NameRow {
  std::string name, piece, source;
};

std::vector<NameRow> NameTable() {
  const std::string text = test::ReadBytes(test::SourcePath("tests/data/pieces/names.tsv"));
  std::vector<NameRow> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    EXPECT_NE(tab2, std::string::npos) << line;
    if (tab2 == std::string::npos) continue;
    rows.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return rows;
}

// What --show says of each named note, "36 kick".
std::vector<std::string> Described(const DrumMap& map, const std::vector<int>& notes) {
  const auto pieces = PiecesOfMap(map);
  std::vector<std::string> out;
  for (const int note : notes)
    out.push_back(std::to_string(note) + " " + DescribePiece(pieces[static_cast<std::size_t>(note)]));
  return out;
}

TEST(KitPieces, NamesOfRealMapsReadAsTheirPieces) {
  const std::vector<NameRow> rows = NameTable();
  ASSERT_GE(rows.size(), 300u);
  int unknown = 0;
  for (const NameRow& row : rows) {
    SCOPED_TRACE(row.name + " (" + row.source + ")");
    EXPECT_EQ(DescribePiece(PieceOfName(row.name)), row.piece);
    unknown += row.piece == "unknown" ? 1 : 0;
  }
  // Both kinds are there: names that give a piece, and names that give none.
  EXPECT_GE(unknown, 50);
  EXPECT_GE(static_cast<int>(rows.size()) - unknown, 300);
}

// The ways maps write one piece: any separator and case, note names in
// front, abbreviations, words run together, repeats.
TEST(KitPieces, NamesAreReadAsMapsWriteThem) {
  const struct {
    const char* name;
    const char* piece;
    bool alternative;
  } cases[] = {
      {"Kick", "kick", false},
      {"KICK", "kick", false},
      {"[C1]Kick", "kick", false},
      {"C1 Kick", "kick", false},
      {"C#1-Kick", "kick", false},
      {"[D#-1]Snare", "snare", false},
      {"BD 2", "kick 2", false},
      {"Bass Drum 1", "kick", false},
      {"Kick Alternative", "kick", true},
      {"Kick alias", "kick", true},
      {"Snare (GM)", "snare", true},
      {"Snare Rimshot (dbl)", "snare, rimshot", true},
      {"HH Closed (double)", "hi-hat, closed", true},
      {"CrashAalias", "crash 1", true},
      {"HH Tip Tight", "hi-hat, closed", false},
      {"Hi Hat Closed Edge", "hi-hat, closed", false},
      {"Closed HiHat", "hi-hat, closed", false},
      {"hi_hat-open.2", "hi-hat, open 2", false},
      {"HHOpen3", "hi-hat, open 3", false},
      {"HH Open C", "hi-hat, open 3", false},
      {"HHFootSplash", "hi-hat, foot splash", false},
      {"Hat Pedal Open", "hi-hat, foot splash", false},
      {"Hi-Hat Half Open", "hi-hat, half-open", false},
      {"SnrRimshot", "snare, rimshot", false},
      {"SN Ghost", "snare, ghost", false},
      {"SD Flam", "snare, flam", false},
      {"Snare Roll", "snare, roll", false},
      {"Snare Off", "snare, snares off", false},
      {"Wires Off", "snare, snares off", false},
      {"Cross Stick", "snare, side stick", false},
      {"RackT1Head", "tom 1", false},
      {"FT", "tom", false},
      {"Tom 2 Rimshot", "tom 2, rimshot", false},
      {"Cr 2", "crash 2", false},
      {"Crash 1 Choke", "crash 1, choke", false},
      {"Crash_R_Stop", "crash, choke", false},
      {"Rd Bell", "ride, bell", false},
      {"Ride Crash", "ride, edge", false},
      {"Ch", "china", false},
      {"Spl", "splash", false},
      {"Stack Hit", "stack", false},
      {"Cymbal 3", "cymbal 3", false},
      {"Silence", "silence", false},
      // Names that give no piece, however close they come.
      {"Tip Tight", "unknown", false},
      {"Open 1", "unknown", false},
      {"Left", "unknown", false},
      {"Hats CC", "unknown", false},
      {"Car-Crash", "unknown", false},
      {"808", "unknown", false},
      {"", "unknown", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NotePiece piece = PieceOfName(c.name);
    EXPECT_EQ(DescribePiece(piece), c.piece);
    EXPECT_EQ(piece.alternative, c.alternative);
  }
}

TEST(KitPieces, PlainWords) {
  NotePiece kick;
  kick.piece = KitPiece::kKick;
  NotePiece rimshot;
  rimshot.piece = KitPiece::kSnare;
  rimshot.articulation = Articulation::kRimshot;
  NotePiece open;
  open.piece = KitPiece::kHiHat;
  open.articulation = Articulation::kOpen;
  open.degree = 2;
  NotePiece tom;
  tom.piece = KitPiece::kTom;
  tom.number = 2;
  tom.count = 4;
  NotePiece crash;
  crash.piece = KitPiece::kCrash;
  crash.number = 1;
  crash.choke = true;
  NotePiece conga;
  conga.piece = KitPiece::kConga;
  conga.pitch = Pitch::kHigh;
  conga.articulation = Articulation::kMute;
  EXPECT_EQ(DescribePiece(kick), "kick");
  EXPECT_EQ(DescribePiece(rimshot), "snare, rimshot");
  EXPECT_EQ(DescribePiece(open), "hi-hat, open 2");
  EXPECT_EQ(DescribePiece(tom), "tom 2 of 4");
  EXPECT_EQ(DescribePiece(crash), "crash 1, choke");
  EXPECT_EQ(DescribePiece(conga), "conga, high, mute");
  EXPECT_EQ(DescribePiece(NotePiece{}), "unknown");
}

// Toms take their place in the kit from the highest: by their words where
// the names give height or stand, by the notes where they only number the
// toms, and the numbers run either way.
TEST(KitPieces, TomsArePlacedHighToFloor) {
  const struct {
    const char* what;
    DrumMap map;
    std::vector<std::string> expected;
  } cases[] = {
      {"General MIDI: names by height, notes rising",
       GeneralMidiMap(GeneralMidiLevel::k1),
       {"50 tom 1 of 6", "48 tom 2 of 6", "47 tom 3 of 6", "45 tom 4 of 6", "43 tom 5 of 6",
        "41 tom 6 of 6"}},
      {"a game chart: high, low and floor toms on notes that fall as the toms do",
       test::ReadDataMap("reaper/game-chart-drums-notes-up-to-127.txt"),
       {"46 tom 1 of 3", "47 tom 1 of 3", "48 tom 2 of 3", "50 tom 3 of 3", "51 tom 3 of 3"}},
      {"a sampled kit: Tom 1 the highest note",
       test::ReadDataMap("reaper/kit-underscores-left-right-descending.txt"),
       {"48 tom 1 of 4", "47 tom 2 of 4", "45 tom 3 of 4", "43 tom 4 of 4"}},
      {"a drum machine: Tom 1 the lowest note",
       test::ReadDataMap("midnam/numbered-toms-rising-50-lists.midnam"),
       {"45 tom 1 of 3", "43 tom 2 of 3", "41 tom 3 of 3"}},
      {"French names, a tom named only \"Tom\" and one \"Tom 5\"",
       test::ReadDataMap("musescore/french-names-ms1-format.drm"),
       {"50 tom 1 of 6", "48 tom 2 of 6", "47 tom 3 of 6", "45 tom 4 of 6", "43 tom 5 of 6",
        "41 tom 6 of 6"}},
      {"rack and floor toms numbered on notes that fall as the toms do",
       test::MapOfNames({{33, "Rack Tom 1"},
                         {34, "Rack Tom 2"},
                         {35, "Rack Tom 3"},
                         {36, "Floor Tom 1"},
                         {37, "Floor Tom 2"},
                         {38, "Floor Tom 3"}}),
       {"33 tom 1 of 6", "35 tom 3 of 6", "36 tom 4 of 6", "38 tom 6 of 6"}},
      {"articulations spread over the range share their tom's place; a repeat does not move it",
       test::MapOfNames({{72, "Tom 1 Rimshot"},
                         {71, "Tom 1 Open Hit"},
                         {70, "Tom 2 Rimshot"},
                         {69, "Tom 2 Open Hit"},
                         {65, "Tom 3 Open Hit"},
                         {40, "Tom 3 alias"},
                         {50, "Tom 1 alias"}}),
       {"72 tom 1 of 3, rimshot", "71 tom 1 of 3", "50 tom 1 of 3", "69 tom 2 of 3", "40 tom 3 of 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> notes;
    for (const std::string& e : c.expected) notes.push_back(std::stoi(e));
    EXPECT_EQ(Described(c.map, notes), c.expected);
  }
}

// Cymbals are numbered across the map: by the number the names give, else
// by side in note order; a cymbal named without either is the first one. A
// map whose cymbals are only numbered and that names no crash has them as
// its crashes.
TEST(KitPieces, CymbalsAreNumberedAcrossTheMap) {
  EXPECT_EQ(Described(GeneralMidiMap(GeneralMidiLevel::k1), {49, 57, 51, 53, 59, 52, 55}),
            (std::vector<std::string>{"49 crash 1", "57 crash 2", "51 ride 1, bow", "53 ride 1, bell",
                                      "59 ride 2, bow", "52 china 1", "55 splash 1"}));
  EXPECT_EQ(
      Described(test::ReadDataMap("reaper/kit-underscores-left-right-descending.txt"), {49, 50, 57, 53, 55}),
      (std::vector<std::string>{"49 crash 1", "50 crash 1, choke", "57 crash 2", "53 ride 1, bell",
                                "55 ride 2, bell"}));
  const DrumMap numbered = test::MapOfNames({{77, "Cymbal 1"},
                                             {78, "Cymbal 1 Choke"},
                                             {79, "Cymbal 2"},
                                             {93, "Cymbal 6"},
                                             {60, "Ride 1 Tip"},
                                             {45, "Ride"},
                                             {84, "Ride 2 Tip"}});
  EXPECT_EQ(Described(numbered, {77, 78, 79, 93, 60, 45, 84}),
            (std::vector<std::string>{"77 crash 1", "78 crash 1, choke", "79 crash 2", "93 crash 6",
                                      "60 ride 1, bow", "45 ride 1, bow", "84 ride 2, bow"}));
  // Beside a crash, a cymbal stays a cymbal.
  EXPECT_EQ(Described(test::MapOfNames({{49, "Crash"}, {52, "Cymbal 2"}}), {49, 52}),
            (std::vector<std::string>{"49 crash 1", "52 cymbal 2"}));
  // Two-letter abbreviations of a drum machine: its only cymbal is its crash.
  EXPECT_EQ(Described(test::ReadDataMap("midnam/two-letter-abbreviations.midnam", "Custom Drums Notes"),
                      {35, 36, 37, 38, 39, 40, 41, 42, 44, 46, 45}),
            (std::vector<std::string>{"35 kick 2", "36 kick", "37 snare", "38 snare, rimshot", "39 crash 1",
                                      "40 hi-hat, open", "41 hi-hat, closed", "42 tom 3 of 3",
                                      "44 tom 2 of 3", "46 tom 1 of 3", "45 conga, mid"}));
}

}  // namespace
