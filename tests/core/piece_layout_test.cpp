// Layouts, orders and colours by piece: the layout table against what a
// drummer expects (MuseScore's General MIDI drumset and our two rules: a
// line for each tom, voices by limb), the kit order, the palette's contrast
// on light and dark themes, and when a front asks for a layout.
#include "pieces/piece_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/drummap_export.h"
#include "codec/musescore_heads.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/piece_arrangement.h"
#include "pieces/piece_colours.h"
#include "pieces/piece_order.h"
#include "run_main.h"

namespace {

NotePiece Piece(KitPiece piece, Articulation articulation = Articulation::kPlain, int number = 0,
                int count = 0) {
  NotePiece p;
  p.piece = piece;
  p.articulation = articulation;
  p.number = number;
  p.count = count;
  return p;
}

NotePiece Pitched(KitPiece piece, Pitch pitch, Articulation articulation = Articulation::kPlain) {
  NotePiece p = Piece(piece, articulation);
  p.pitch = pitch;
  return p;
}

test::MainResult Export(std::vector<std::string> args) {
  return test::RunMain(RunDrumMapExport, "drummap-export", std::move(args));
}

// What drummap-export writes to standard output, read back.
DrumMap Converted(std::vector<std::string> args, std::string* err = nullptr) {
  args.insert(args.end() - 1, {"-o", "-"});
  const test::MainResult r = Export(args);
  EXPECT_EQ(r.status, 0) << r.err;
  if (err != nullptr) *err = r.err;
  ReadResult read;
  std::string reason;
  EXPECT_TRUE(ReadMapBytes(r.out, InputSettings(), read, reason)) << reason;
  return read.map;
}

// Every piece and articulation there is.
std::vector<KitPiece> AllPieces() {
  std::vector<KitPiece> pieces;
  for (int i = 0; i <= static_cast<int>(KitPiece::kSilence); ++i) pieces.push_back(static_cast<KitPiece>(i));
  return pieces;
}
std::vector<Articulation> AllArticulations() {
  std::vector<Articulation> articulations;
  for (int i = 0; i <= static_cast<int>(Articulation::kPull); ++i)
    articulations.push_back(static_cast<Articulation>(i));
  return articulations;
}

// The usual drum notation, as MuseScore 3.2's General MIDI drumset writes
// it (tests/data/musescore/gm-drumset-ms3.2.drm), and the strokes beyond it.
TEST(PieceLayout, EachPieceOnItsUsualLineWithItsUsualHead) {
  const struct {
    NotePiece piece;
    int line;
    const char* head;
    int voice;
  } cases[] = {
      {Piece(KitPiece::kKick), 7, "normal", 1},
      {Piece(KitPiece::kKick, Articulation::kPlain, 2), 7, "normal", 1},
      {Piece(KitPiece::kSnare), 3, "normal", 0},
      {Piece(KitPiece::kSnare, Articulation::kSideStick), 3, "cross", 0},
      {Piece(KitPiece::kSnare, Articulation::kRimshot), 3, "xcircle", 0},
      {Piece(KitPiece::kSnare, Articulation::kGhost), 3, "normal", 0},
      {Piece(KitPiece::kHiHat, Articulation::kClosed), -1, "cross", 0},
      {Piece(KitPiece::kHiHat), -1, "cross", 0},
      {Piece(KitPiece::kHiHat, Articulation::kOpen), 1, "cross", 0},
      {Piece(KitPiece::kHiHat, Articulation::kHalfOpen), 1, "cross", 0},
      {Piece(KitPiece::kHiHat, Articulation::kPedal), 9, "cross", 1},
      {Piece(KitPiece::kHiHat, Articulation::kFootSplash), 9, "xcircle", 1},
      {Piece(KitPiece::kHiHat, Articulation::kBell), -1, "diamond", 0},
      {Piece(KitPiece::kCrash, Articulation::kPlain, 1), -2, "cross", 0},
      {Piece(KitPiece::kCrash), -2, "cross", 0},
      {Piece(KitPiece::kCrash, Articulation::kPlain, 2), -3, "cross", 0},
      {Piece(KitPiece::kCymbal, Articulation::kPlain, 3), -3, "cross", 0},
      {Piece(KitPiece::kRide), 0, "cross", 0},
      {Piece(KitPiece::kRide, Articulation::kBow, 1), 0, "cross", 0},
      {Piece(KitPiece::kRide, Articulation::kBell), 0, "diamond", 0},
      {Piece(KitPiece::kRide, Articulation::kPlain, 2), 2, "cross", 0},
      {Piece(KitPiece::kChina), -3, "cross", 0},
      {Piece(KitPiece::kSplash), -3, "cross", 0},
      {Piece(KitPiece::kCowbell), 1, "triangle-down", 0},
      {Piece(KitPiece::kTambourine), 2, "diamond", 0},
      {Pitched(KitPiece::kConga, Pitch::kHigh, Articulation::kOpenTone), 4, "cross", 0},
      {Pitched(KitPiece::kConga, Pitch::kHigh, Articulation::kMute), 2, "cross", 0},
      {Pitched(KitPiece::kConga, Pitch::kLow), 6, "cross", 0},
      {Piece(KitPiece::kTriangle), 0, "diamond", 0},
      {Pitched(KitPiece::kBongo, Pitch::kHigh), 1, "triangle-up", 0},
      {Pitched(KitPiece::kBongo, Pitch::kLow), 2, "triangle-up", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DescribePiece(c.piece));
    const std::optional<PieceLayout> layout = LayoutOfPiece(c.piece);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->line, c.line);
    EXPECT_STREQ(MuseScoreHeadOfSymbol(layout->headSymbol), c.head);
    EXPECT_EQ(layout->voice, c.voice);
  }
  EXPECT_FALSE(LayoutOfPiece(Piece(KitPiece::kUnknown)));
  EXPECT_FALSE(LayoutOfPiece(Piece(KitPiece::kSilence)));
}

// Each tom a line of its own, the highest highest; up to six on the
// staff, clear of the snare's and the kick's spaces; more above it.
TEST(PieceLayout, EveryTomItsOwnLineTheHighestHighest) {
  EXPECT_EQ(LayoutOfPiece(Piece(KitPiece::kTom, Articulation::kPlain, 1, 6))->line, 0);
  EXPECT_EQ(LayoutOfPiece(Piece(KitPiece::kTom, Articulation::kPlain, 6, 6))->line, 6);
  for (int count = 1; count <= 10; ++count) {
    SCOPED_TRACE(count);
    std::vector<int> lines;
    for (int number = 1; number <= count; ++number) {
      for (const Articulation a : {Articulation::kPlain, Articulation::kRimshot, Articulation::kFlam}) {
        const std::optional<PieceLayout> layout = LayoutOfPiece(Piece(KitPiece::kTom, a, number, count));
        ASSERT_TRUE(layout);
        if (a == Articulation::kPlain) lines.push_back(layout->line);
        EXPECT_EQ(layout->line, lines.back()) << "the strokes of one tom share its line";
        EXPECT_EQ(layout->voice, 0);
      }
      if (count <= 6)
        EXPECT_TRUE(lines.back() >= 0 && lines.back() <= 6 && lines.back() != 3) << lines.back();
    }
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1], lines[i]) << "tom " << i + 1;
  }
  // A tom the map has not placed still gets a line.
  EXPECT_TRUE(LayoutOfPiece(Piece(KitPiece::kTom)));
}

// Hands in voice 0, feet in voice 1; every head is one MuseScore 3 draws,
// every line a line or space that holds a note.
TEST(PieceLayout, VoicesFollowTheLimbsAndHeadsAreMuseScore3s) {
  for (const KitPiece piece : AllPieces())
    for (const Articulation a : AllArticulations())
      for (const Pitch pitch : {Pitch::kAny, Pitch::kHigh, Pitch::kLow})
        for (const int number : {0, 1, 2, 5}) {
          NotePiece p = Pitched(piece, pitch, a);
          p.number = number;
          p.count = 5;
          const std::optional<PieceLayout> layout = LayoutOfPiece(p);
          if (piece == KitPiece::kUnknown || piece == KitPiece::kSilence) {
            EXPECT_FALSE(layout);
            continue;
          }
          SCOPED_TRACE(DescribePiece(p));
          ASSERT_TRUE(layout);
          const bool foot =
              piece == KitPiece::kKick ||
              (piece == KitPiece::kHiHat && (a == Articulation::kPedal || a == Articulation::kFootSplash));
          EXPECT_EQ(layout->voice, foot ? 1 : 0);
          EXPECT_GE(layout->headSymbol, 0);
          EXPECT_LT(layout->headSymbol, kFirstHeadSymbolOnlyInMuseScore4);
          EXPECT_TRUE(NoteOnMuseScoreLine(layout->line));
        }
}

// The map's own settings win, each on its own; unnamed notes and unknown
// pieces get nothing.
TEST(PieceLayout, TheMapsOwnSettingsWin) {
  DrumMap map;
  std::array<NotePiece, kNoteCount> pieces{};
  for (const int note : {36, 37, 38, 40}) pieces[note] = Piece(KitPiece::kKick);
  map.notes[36].name = "Kick";
  map.notes[37].name = "Kick";
  map.notes[37].settings.headSymbol = 2;
  map.notes[37].settings.voice = 0;
  map.notes[38].name = "Kick";
  map.notes[38].settings.displayNote = 38;  // set, though equal to the note
  map.notes[39].name = "Mystery";           // unknown
  pieces[40] = Piece(KitPiece::kKick);      // not named

  LayOutByPiece(map, pieces);
  const int f4 = *NoteOnMuseScoreLine(7);
  EXPECT_EQ(map.notes[36].settings.displayNote, f4);
  EXPECT_EQ(map.notes[36].settings.headSymbol, 0);
  EXPECT_EQ(map.notes[36].settings.voice, 1);
  EXPECT_EQ(map.notes[37].settings.displayNote, f4);
  EXPECT_EQ(map.notes[37].settings.headSymbol, 2);
  EXPECT_EQ(map.notes[37].settings.voice, 0);
  EXPECT_EQ(map.notes[38].settings.displayNote, 38);
  EXPECT_EQ(map.notes[38].settings.voice, 1);
  for (const int note : {39, 40}) {
    EXPECT_FALSE(map.notes[note].settings.displayNote) << note;
    EXPECT_FALSE(map.notes[note].settings.headSymbol) << note;
    EXPECT_FALSE(map.notes[note].settings.voice) << note;
  }
}

TEST(PieceOrder, KickSnareHiHatTomsCymbalsPercussionThenTheRest) {
  DrumMap map;
  std::array<NotePiece, kNoteCount> pieces{};
  auto name = [&](int note, const NotePiece& piece) {
    map.notes[static_cast<std::size_t>(note)].name = "n" + std::to_string(note);
    pieces[static_cast<std::size_t>(note)] = piece;
  };
  name(30, Piece(KitPiece::kCowbell));
  name(31, Piece(KitPiece::kCrash, Articulation::kPlain, 2));
  name(32, Piece(KitPiece::kTom, Articulation::kPlain, 3, 3));
  name(33, Piece(KitPiece::kHiHat, Articulation::kPedal));
  name(34, Piece(KitPiece::kHiHat, Articulation::kClosed));
  name(35, Piece(KitPiece::kUnknown));
  name(36, Piece(KitPiece::kTom, Articulation::kPlain, 1, 3));
  name(37, Piece(KitPiece::kSnare, Articulation::kSideStick));
  name(38, Piece(KitPiece::kSnare));
  name(39, Piece(KitPiece::kKick));
  name(40, Piece(KitPiece::kCrash, Articulation::kPlain, 1));
  name(41, Piece(KitPiece::kSilence));
  name(42, Piece(KitPiece::kRide, Articulation::kBell));
  name(43, Piece(KitPiece::kRide));
  name(44, Piece(KitPiece::kTom, Articulation::kPlain, 2, 3));
  NotePiece open1 = Piece(KitPiece::kHiHat, Articulation::kOpen);
  open1.degree = 1;
  NotePiece open3 = open1;
  open3.degree = 3;
  name(45, open3);
  name(46, open1);
  NotePiece alias = Piece(KitPiece::kKick);
  alias.alternative = true;
  name(20, alias);
  name(21, Piece(KitPiece::kKick));
  pieces[50] = Piece(KitPiece::kKick);  // not named: among the unnamed notes

  std::vector<int> expected = {21, 39, 20, 38, 37, 34, 46, 45, 33, 36, 44, 32, 40, 31, 43, 42, 30, 35, 41};
  // Then the unnamed notes where the XML map puts them: 24-119, 0-23, 120-127.
  for (const auto& [first, last] : {std::pair{24, 119}, std::pair{0, 23}, std::pair{120, 127}})
    for (int note = first; note <= last; ++note)
      if (!IsNamed(map.notes[static_cast<std::size_t>(note)])) expected.push_back(note);
  const NoteOrder order = KitOrder(map, pieces);
  EXPECT_EQ(std::vector<int>(order.begin(), order.end()), expected);
}

// WCAG's relative luminance of 0xAARRGGBB.
double Luminance(std::uint32_t argb) {
  double channels[3];
  for (int i = 0; i < 3; ++i) {
    const double c = ((argb >> (16 - 8 * i)) & 0xFF) / 255.0;
    channels[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * channels[0] + 0.7152 * channels[1] + 0.0722 * channels[2];
}

double Contrast(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(PieceColours, EveryColourReadsOnLightAndDarkThemes) {
  std::set<std::uint32_t> distinct;
  for (const std::uint32_t colour : kPiecePalette) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(colour >> 24, 0xFFu) << "opaque";
    EXPECT_GE(Contrast(colour, 0xFFFFFFFF), 3.5);
    EXPECT_GE(Contrast(colour, 0xFF202020), 3.5);
    distinct.insert(colour);
  }
  EXPECT_EQ(distinct.size(), kPiecePalette.size());
  // The kit's own pieces each have a colour of their own.
  std::set<std::uint32_t> kit;
  for (const KitPiece piece : {KitPiece::kKick, KitPiece::kSnare, KitPiece::kHiHat, KitPiece::kTom,
                               KitPiece::kCrash, KitPiece::kRide, KitPiece::kChina, KitPiece::kSplash})
    kit.insert(*ColourOfPiece(piece));
  EXPECT_EQ(kit.size(), 8u);
  for (const KitPiece piece : AllPieces())
    EXPECT_EQ(ColourOfPiece(piece).has_value(), piece != KitPiece::kUnknown && piece != KitPiece::kSilence)
        << PieceWord(piece);
}

// All strokes of a piece share its colour, which replaces the map's own;
// a note whose piece is unknown keeps its colour, an unnamed note gets none.
TEST(PieceColours, AllStrokesOfAPieceShareItsColour) {
  DrumMap map;
  std::array<NotePiece, kNoteCount> pieces{};
  const Articulation strokes[] = {Articulation::kPlain, Articulation::kRimshot, Articulation::kSideStick,
                                  Articulation::kGhost};
  for (int i = 0; i < 4; ++i) {
    map.notes[38 + i].name = "Snare";
    map.notes[38 + i].colour = 0xFF000000u + static_cast<std::uint32_t>(i);
    pieces[38 + i] = Piece(KitPiece::kSnare, strokes[i]);
  }
  map.notes[50].name = "Mystery";
  map.notes[50].colour = 0xFF123456;
  pieces[60] = Piece(KitPiece::kKick);
  ColourByPiece(map, pieces);
  for (int note = 38; note < 42; ++note) EXPECT_EQ(map.notes[note].colour, ColourOfPiece(KitPiece::kSnare));
  EXPECT_EQ(map.notes[50].colour, 0xFF123456u);
  EXPECT_FALSE(map.notes[60].colour);
}

// A layout is made only where the input holds none: by default into the
// MuseScore drumset, on request into the XML drum map too.
TEST(PieceArrangement, LayoutWhereTheInputHoldsNone) {
  const FormatRow& kit = FormatOf(DrumMapFormat::kKit);
  const FormatRow& pitchList = FormatOf(DrumMapFormat::kPitchList);
  const FormatRow& xml = FormatOf(DrumMapFormat::kXml);
  const FormatRow& musescore = FormatOf(DrumMapFormat::kMuseScoreDrumset);
  const struct {
    LayoutChoice asked;
    const FormatRow& input;
    const FormatRow& output;
    bool laidOut;
  } cases[] = {
      {LayoutChoice::kFormatDefault, kit, musescore, true},
      {LayoutChoice::kFormatDefault, pitchList, musescore, true},
      {LayoutChoice::kFormatDefault, kit, xml, false},
      {LayoutChoice::kOn, kit, xml, true},
      {LayoutChoice::kOff, kit, musescore, false},
      // What the input holds wins, its defaults too.
      {LayoutChoice::kFormatDefault, xml, musescore, false},
      {LayoutChoice::kOn, musescore, musescore, false},
      {LayoutChoice::kOn, xml, xml, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input.commandLineName) + " -> " + c.output.commandLineName + " " +
                 std::to_string(static_cast<int>(c.asked)));
    EXPECT_EQ(LaysOutByPiece(c.asked, c.input, c.output), c.laidOut);
  }
}

// Kits and real maps converted into a MuseScore drumset, and into an XML
// drum map when asked: kick, snare, hi-hat, toms and cymbals on their usual
// lines with their usual heads, the feet in voice 1; nothing is told lost.
TEST(LayoutByPiece, KitsAndRealMapsGetTheUsualNotation) {
  struct Drum {
    int note;
    int line;
    const char* head;
    int voice;
  };
  const struct {
    const char* input;
    std::vector<Drum> drums;
  } cases[] = {
      {"examples/kits/acoustic.txt",
       {{24, 7, "normal", 1},    // Kick Deep
        {25, 7, "normal", 1},    // Kick Tight
        {26, 3, "cross", 0},     // Side Stick
        {27, 3, "normal", 0},    // Snare Centre
        {31, -1, "cross", 0},    // Hi-Hat Closed
        {33, 9, "cross", 1},     // Hi-Hat Pedal
        {35, 1, "cross", 0},     // Hi-Hat Open
        {39, 0, "normal", 0},    // Tom Highest
        {37, 1, "normal", 0},    // Tom High
        {36, 2, "normal", 0},    // Tom Mid
        {34, 4, "normal", 0},    // Tom Low
        {32, 5, "normal", 0},    // Floor Tom High
        {30, 6, "normal", 0},    // Floor Tom Low
        {38, -2, "cross", 0},    // Crash Cymbal 1
        {46, -3, "cross", 0},    // Crash Cymbal 2
        {40, 0, "cross", 0},     // Ride Cymbal
        {42, 0, "diamond", 0},   // Ride Bell
        {41, -3, "cross", 0},    // China
        {44, -3, "cross", 0}}},  // Splash
      {"tests/data/reaper/kit-underscores-left-right-descending.txt",
       {{35, 7, "normal", 1},   // Kick_R
        {38, 3, "normal", 0},   // Snare
        {40, 3, "xcircle", 0},  // Snare_RimShot
        {42, -1, "cross", 0},   // Hihat_Closed
        {44, 9, "cross", 1},    // Hihat_Pedal
        {46, 1, "cross", 0},    // Hihat_Open
        {48, 0, "normal", 0},   // Tom_1
        {47, 1, "normal", 0},   // Tom_2
        {45, 2, "normal", 0},   // Tom 3
        {43, 5, "normal", 0},   // Tom 4
        {49, -2, "cross", 0},   // Crash_L
        {57, -3, "cross", 0},   // Crash_R
        {51, 0, "cross", 0},    // Ride_L
        {53, 0, "diamond", 0},  // Ride_L_Bell
        {59, 2, "cross", 0}}},  // Ride_R
      {"tests/data/midnam/two-letter-abbreviations.midnam",
       {{36, 7, "normal", 1},    // BD1
        {37, 3, "normal", 0},    // SD
        {38, 3, "xcircle", 0},   // RS
        {41, -1, "cross", 0},    // HH
        {40, 1, "cross", 0},     // OH
        {46, 1, "normal", 0},    // HT
        {44, 2, "normal", 0},    // MT
        {42, 5, "normal", 0},    // LT
        {39, -2, "cross", 0}}},  // CY
      {"tests/data/sfz/labels-in-blocks-same-name-twice.sfz",
       {{35, 7, "normal", 1},    // Kick
        {37, 3, "cross", 0},     // Sidestick
        {40, 3, "normal", 0},    // Snare
        {42, -1, "cross", 0},    // Hihat Closed
        {44, 9, "cross", 1},     // Hihat Pedal
        {47, 0, "normal", 0},    // Tom 1
        {45, 1, "normal", 0},    // Tom 2
        {43, 2, "normal", 0},    // Tom 3
        {41, 5, "normal", 0}}},  // Tom 4
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{"--format", "musescore"},
          std::vector<std::string>{"--format", "xml", "--layout-by-piece"}}) {
      SCOPED_TRACE(std::string(c.input) + " " + format.back());
      std::vector<std::string> args = format;
      args.push_back(test::SourcePath(c.input));
      std::string err;
      const DrumMap map = Converted(args, &err);
      // No loss of the layout (the drumset holds no title, which may be told).
      std::istringstream lines(err);
      for (std::string line; std::getline(lines, line);)
        if (line.find(" -> ") != std::string::npos)
          EXPECT_NE(line.find("the map's name is not carried over"), std::string::npos) << "a loss told: " << line;
      for (const Drum& drum : c.drums) {
        SCOPED_TRACE(drum.note);
        const NoteSettings& s = map.notes[static_cast<std::size_t>(drum.note)].settings;
        // A drumset's line 0 reads back as no display note.
        const int display = s.displayNote.value_or(
            format.back() == "musescore" ? *NoteOnMuseScoreLine(kMuseScoreDefaultLine) : drum.note);
        EXPECT_EQ(MuseScoreLineOfNote(display), drum.line);
        EXPECT_STREQ(MuseScoreHeadOfSymbol(s.headSymbol.value_or(0)), drum.head);
        EXPECT_EQ(s.voice.value_or(0), drum.voice);
      }
    }
  }
}

// The layout agrees with the drumset MuseScore 3.2 writes for its General
// MIDI drums, but for the two rules beyond it: each tom its own line, the
// highest highest, and voices by limb (MuseScore puts the high floor tom
// in voice 1).
TEST(LayoutByPiece, AgreesWithMuseScoresOwnDrumset) {
  ReadResult read;
  std::string reason;
  ASSERT_TRUE(ReadMapBytes(test::ReadBytes(test::SourcePath("tests/data/musescore/gm-drumset-ms3.2.drm")),
                           InputSettings(), read, reason))
      << reason;
  const std::array<NotePiece, kNoteCount> pieces = PiecesOfMap(read.map);
  int drums = 0;
  std::vector<int> tomLines(7, 99);
  for (int note = 0; note < kNoteCount; ++note) {
    const MapNote& drum = read.map.notes[static_cast<std::size_t>(note)];
    if (!IsNamed(drum)) continue;
    ++drums;
    SCOPED_TRACE(drum.name);
    const std::optional<PieceLayout> layout = LayoutOfPiece(pieces[static_cast<std::size_t>(note)]);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->headSymbol, drum.settings.headSymbol.value_or(0));
    const int line =
        drum.settings.displayNote ? *MuseScoreLineOfNote(*drum.settings.displayNote) : kMuseScoreDefaultLine;
    if (pieces[static_cast<std::size_t>(note)].piece == KitPiece::kTom) {
      tomLines[static_cast<std::size_t>(pieces[static_cast<std::size_t>(note)].number)] = layout->line;
      EXPECT_EQ(layout->voice, 0);
      continue;
    }
    EXPECT_EQ(layout->line, line);
    EXPECT_EQ(layout->voice, drum.settings.voice.value_or(0));
  }
  EXPECT_EQ(drums, 25);
  EXPECT_EQ(tomLines, (std::vector<int>{99, 0, 1, 2, 4, 5, 6}));
}

// What the input holds wins: a drumset and an XML drum map are written as
// they were read, laid out or not; so is the wizard's map of a kit.
TEST(LayoutByPiece, SettingsReadFromTheInputWin) {
  for (const char* input :
       {"tests/data/musescore/gm-drumset-ms3.2.drm", "tests/data/musescore/orchestral-ms3-numeric-heads.drm",
        "tests/fixtures/xml-every-setting.drm", "tests/golden/acoustic.xml"}) {
    for (const char* format : {"musescore", "xml"}) {
      SCOPED_TRACE(std::string(input) + " -> " + format);
      const std::string path = test::SourcePath(input);
      const test::MainResult plain = Export({"--format", format, "--no-layout-by-piece", "-o", "-", path});
      ASSERT_EQ(plain.status, 0) << plain.err;
      // Asked for, and by default.
      for (const bool asked : {true, false}) {
        std::vector<std::string> args = {"--format", format, "-o", "-", path};
        if (asked) args.insert(args.begin(), "--layout-by-piece");
        EXPECT_EQ(Export(args).out, plain.out) << asked;
      }
    }
  }
}

// The order and the colours by piece on a real map: kick, snare, hi-hat,
// toms high to low, crashes, rides, china, splashes, in the XML map's
// Order list and in a pitch list; one colour for all strokes of a piece.
TEST(OrderAndColourByPiece, ARealMapInKitOrderAndColours) {
  const std::string input = test::SourcePath("tests/data/reaper/kit-underscores-left-right-descending.txt");
  const std::vector<int> kitOrder = {35, 36,          // Kick_R, Kick_L
                                     38, 40, 37,      // Snare, Snare_RimShot, Snare_Rim
                                     42, 41, 46, 44,  // closed, closed and stopped, open, pedal
                                     48, 47, 45, 43,  // Tom_1 ... Tom 4
                                     49, 50, 57, 58,  // Crash_L (and stopped), Crash_R (and stopped)
                                     51, 53, 59, 55,  // Ride_L, its bell, Ride_R, its bell
                                     52, 54, 56};     // China_L, Splash_L, Splash_R
  for (const char* format : {"xml", "pitchlist"}) {
    SCOPED_TRACE(format);
    const DrumMap map = Converted({"--format", format, "--order-by-piece", "--colour-by-piece", input});
    ASSERT_TRUE(map.order);
    EXPECT_EQ(std::vector<int>(map.order->begin(), map.order->begin() + kitOrder.size()), kitOrder);
    if (std::string(format) == "xml") continue;  // the XML map holds no colours
    const struct {
      std::vector<int> notes;
      KitPiece piece;
    } colours[] = {{{35, 36}, KitPiece::kKick},
                   {{37, 38, 40}, KitPiece::kSnare},
                   {{41, 42, 44, 46}, KitPiece::kHiHat},
                   {{43, 45, 47, 48}, KitPiece::kTom},
                   {{49, 50, 57, 58}, KitPiece::kCrash},
                   {{51, 53, 55, 59}, KitPiece::kRide},
                   {{52}, KitPiece::kChina},
                   {{54, 56}, KitPiece::kSplash}};
    for (const auto& c : colours)
      for (const int note : c.notes)
        EXPECT_EQ(map.notes[static_cast<std::size_t>(note)].colour, ColourOfPiece(c.piece))
            << note << " " << PieceWord(c.piece);
  }
  // Without the options the pitch list stays in note order, uncoloured.
  const DrumMap plain = Converted({"--format", "pitchlist", input});
  EXPECT_FALSE(plain.order);
  for (const MapNote& note : plain.notes) EXPECT_FALSE(note.colour);
}

// The General MIDI names in kit order: percussion after the cymbals, and a
// name no piece is read from last.
TEST(OrderAndColourByPiece, GeneralMidiInKitOrder) {
  const DrumMap map =
      Converted({"--format", "pitchlist", "--order-by-piece",
                 test::SourcePath("tests/data/reaper/gm-drums-descending-no-final-newline.txt")});
  ASSERT_TRUE(map.order);
  const std::vector<int> kitOrder = {35, 36, 38, 40, 37, 42, 46, 44, 50, 48, 47, 45, 43, 41, 49, 57,
                                     51, 53, 59, 52, 55, 56, 54, 39, 60, 61, 62, 63, 64, 65, 66, 67,
                                     68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 58};
  EXPECT_EQ(std::vector<int>(map.order->begin(), map.order->begin() + kitOrder.size()), kitOrder);
}

}  // namespace
