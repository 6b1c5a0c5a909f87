#include "pieces/piece_layout.h"

#include <algorithm>

#include "codec/musescore_heads.h"

namespace {

// Head symbols (codec/musescore_heads.cpp names them); MuseScore 3 has each.
constexpr int kNormal = 0;
constexpr int kCross = 1;
constexpr int kDiamond = 2;
constexpr int kTriangleUp = 3;
constexpr int kTriangleDown = 4;
constexpr int kSlash = 5;
constexpr int kCrossCircled = 6;  // "xcircle"

constexpr int kHands = 0;
constexpr int kFeet = 1;

// Staff lines: the spaces and lines from the space above the staff (-1) to
// the space below it (9).
constexpr int kAboveStaff = -1;  // G5: the closed hi-hat
constexpr int kTopLine = 0;      // F5: the ride, the highest tom
constexpr int kSnareSpace = 3;   // C5
constexpr int kKickSpace = 7;    // F4
constexpr int kBelowStaff = 9;   // D4: the pedal hi-hat

// The toms' lines by how many the kit holds, the highest first: MuseScore's
// six General MIDI toms sit on lines 0, 0, 1, 2, 5 and 5; here each gets
// its own, the floor toms below the snare.
constexpr int kTomLines[6][6] = {
    {1}, {1, 5}, {1, 2, 5}, {0, 1, 2, 5}, {0, 1, 2, 5, 6}, {0, 1, 2, 4, 5, 6},
};

// Tom `number` (1 the highest) of `count`: more toms than six go on lines
// above the staff, one each.
int TomLine(int number, int count) {
  count = std::max({count, number, 1});
  number = std::max(number, 1);
  if (count <= 6) return kTomLines[count - 1][number - 1];
  const int above = count - 6;
  return number <= above ? number - above - 1 : kTomLines[5][number - above - 1];
}

// A drum hit in the usual way, on its rim, or on both.
int DrumHead(Articulation articulation) {
  switch (articulation) {
    case Articulation::kRimshot:
      return kCrossCircled;
    case Articulation::kSideStick:
    case Articulation::kRimOnly:
      return kCross;
    default:
      return kNormal;
  }
}

// A cymbal's bell is a diamond, as MuseScore's ride bell; the rest a cross.
int CymbalHead(Articulation articulation) { return articulation == Articulation::kBell ? kDiamond : kCross; }

PieceLayout HiHat(Articulation articulation) {
  switch (articulation) {
    case Articulation::kPedal:
      return {kBelowStaff, kCross, kFeet};
    case Articulation::kFootSplash:
      return {kBelowStaff, kCrossCircled, kFeet};
    case Articulation::kOpen:
    case Articulation::kHalfOpen:
      return {1, kCross, kHands};
    default:
      return {kAboveStaff, CymbalHead(articulation), kHands};
  }
}

}  // namespace

std::optional<PieceLayout> LayoutOfPiece(const NotePiece& piece) {
  const Articulation a = piece.articulation;
  const bool high = piece.pitch == Pitch::kHigh;
  const bool low = piece.pitch == Pitch::kLow;
  switch (piece.piece) {
    case KitPiece::kUnknown:
    case KitPiece::kSilence:
      return std::nullopt;
    // MuseScore's General MIDI drumset.
    case KitPiece::kKick:
      return PieceLayout{kKickSpace, kNormal, kFeet};
    case KitPiece::kSnare:
      return PieceLayout{kSnareSpace, DrumHead(a), kHands};
    case KitPiece::kHiHat:
      return HiHat(a);
    case KitPiece::kTom:
      return PieceLayout{TomLine(piece.number, piece.count), DrumHead(a), kHands};
    case KitPiece::kCrash:
    case KitPiece::kCymbal:
      return PieceLayout{piece.number <= 1 ? -2 : -3, CymbalHead(a), kHands};
    case KitPiece::kRide:
      return PieceLayout{piece.number <= 1 ? kTopLine : 2, CymbalHead(a), kHands};
    case KitPiece::kChina:
    case KitPiece::kSplash:
    case KitPiece::kStack:
      return PieceLayout{-3, CymbalHead(a), kHands};
    case KitPiece::kCowbell:
      return PieceLayout{1, kTriangleDown, kHands};
    case KitPiece::kTambourine:
      return PieceLayout{2, kDiamond, kHands};
    case KitPiece::kConga:
      // MuseScore's Percussion instrument puts the muted high conga on 2.
      return PieceLayout{a == Articulation::kMute ? 2 : low ? 6 : 4, kCross, kHands};
    // MuseScore's Percussion instrument.
    case KitPiece::kCastanets:
      return PieceLayout{1, kNormal, kHands};
    case KitPiece::kVibraslap:
      return PieceLayout{1, kDiamond, kHands};
    case KitPiece::kMaracas:
      return PieceLayout{2, kNormal, kHands};
    case KitPiece::kClaves:
      return PieceLayout{kTopLine, kNormal, kHands};
    case KitPiece::kTriangle:
      return PieceLayout{kTopLine, a == Articulation::kMute ? kCross : kDiamond, kHands};
    case KitPiece::kShaker:
      return PieceLayout{4, kNormal, kHands};
    case KitPiece::kBellTree:
      return PieceLayout{2, kCross, kHands};
    // Ours: hand drums as triangles, high above low; metal as the cowbell;
    // rattles as the tambourine; wood as the claves.
    case KitPiece::kBongo:
      return PieceLayout{low ? 2 : 1, kTriangleUp, kHands};
    case KitPiece::kTimbale:
      return PieceLayout{low ? 5 : 4, kTriangleUp, kHands};
    case KitPiece::kSurdo:
    case KitPiece::kCuica:
      return PieceLayout{6, kTriangleUp, kHands};
    case KitPiece::kAgogo:
      return PieceLayout{low ? 2 : kTopLine, kTriangleDown, kHands};
    case KitPiece::kJingleBell:
    case KitPiece::kCabasa:
      return PieceLayout{high ? 1 : 2, kDiamond, kHands};
    case KitPiece::kWoodBlock:
      return PieceLayout{low ? 1 : kTopLine, kNormal, kHands};
    case KitPiece::kClap:
    case KitPiece::kSlap:
    case KitPiece::kSticks:
      return PieceLayout{1, kSlash, kHands};
    case KitPiece::kWhistle:
    case KitPiece::kGuiro:
    case KitPiece::kClick:
    case KitPiece::kMetronomeBell:
    case KitPiece::kScratch:
    case KitPiece::kPercussion:
      return PieceLayout{4, kTriangleUp, kHands};
  }
  return std::nullopt;
}

void LayOutByPiece(DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces) {
  for (std::size_t number = 0; number < map.notes.size(); ++number) {
    MapNote& note = map.notes[number];
    if (!IsNamed(note)) continue;
    const std::optional<PieceLayout> layout = LayoutOfPiece(pieces[number]);
    if (!layout) continue;
    NoteSettings& settings = note.settings;
    if (!settings.displayNote) settings.displayNote = NoteOnMuseScoreLine(layout->line);
    if (!settings.headSymbol) settings.headSymbol = layout->headSymbol;
    if (!settings.voice) settings.voice = layout->voice;
  }
}
