#include "pieces/piece_colours.h"

// Each about 4:1 against #FFFFFF and #202020 (docs/formats.md has the
// table); their hues are at least 20 degrees apart.
const std::array<std::uint32_t, 12> kPiecePalette = {
    0xFFF42929,  // red: kick
    0xFFCF5C0B,  // orange: snare
    0xFF9E7908,  // ochre: hi-hat
    0xFF408F08,  // green: toms
    0xFF247AF3,  // blue: crash and numbered cymbals
    0xFF7F67F7,  // violet: ride
    0xFFBA42F5,  // purple: china and stack
    0xFF0988B3,  // cyan: splash
    0xFF078E78,  // teal: hand drums
    0xFF828207,  // olive: cowbell and other metal
    0xFF089236,  // emerald: tambourine and rattles
    0xFFEA0CB2,  // magenta: claps, wood and the rest of the percussion
};

namespace {

enum Colour {
  kKick,
  kSnare,
  kHiHat,
  kToms,
  kCrash,
  kRide,
  kChina,
  kSplash,
  kHandDrums,
  kMetal,
  kRattles,
  kOther
};

}  // namespace

std::optional<std::uint32_t> ColourOfPiece(KitPiece piece) {
  switch (piece) {
    case KitPiece::kUnknown:
    case KitPiece::kSilence:
      return std::nullopt;
    case KitPiece::kKick:
      return kPiecePalette[kKick];
    case KitPiece::kSnare:
      return kPiecePalette[kSnare];
    case KitPiece::kHiHat:
      return kPiecePalette[kHiHat];
    case KitPiece::kTom:
      return kPiecePalette[kToms];
    case KitPiece::kCrash:
    case KitPiece::kCymbal:
      return kPiecePalette[kCrash];
    case KitPiece::kRide:
      return kPiecePalette[kRide];
    case KitPiece::kChina:
    case KitPiece::kStack:
      return kPiecePalette[kChina];
    case KitPiece::kSplash:
      return kPiecePalette[kSplash];
    case KitPiece::kBongo:
    case KitPiece::kConga:
    case KitPiece::kTimbale:
    case KitPiece::kSurdo:
    case KitPiece::kCuica:
      return kPiecePalette[kHandDrums];
    case KitPiece::kCowbell:
    case KitPiece::kAgogo:
    case KitPiece::kTriangle:
    case KitPiece::kJingleBell:
    case KitPiece::kBellTree:
    case KitPiece::kMetronomeBell:
      return kPiecePalette[kMetal];
    case KitPiece::kTambourine:
    case KitPiece::kShaker:
    case KitPiece::kCabasa:
    case KitPiece::kMaracas:
      return kPiecePalette[kRattles];
    case KitPiece::kClap:
    case KitPiece::kWhistle:
    case KitPiece::kGuiro:
    case KitPiece::kClaves:
    case KitPiece::kWoodBlock:
    case KitPiece::kVibraslap:
    case KitPiece::kCastanets:
    case KitPiece::kSticks:
    case KitPiece::kClick:
    case KitPiece::kSlap:
    case KitPiece::kScratch:
    case KitPiece::kPercussion:
      return kPiecePalette[kOther];
  }
  return std::nullopt;
}

void ColourByPiece(DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces) {
  for (std::size_t note = 0; note < map.notes.size(); ++note) {
    if (!IsNamed(map.notes[note])) continue;
    if (const std::optional<std::uint32_t> colour = ColourOfPiece(pieces[note].piece))
      map.notes[note].colour = colour;
  }
}
