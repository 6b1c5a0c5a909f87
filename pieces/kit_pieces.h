// The kit pieces: which drum a note's name plays, and how. A name is read
// as real maps write them (abbreviations, any separator and case, note-name
// prefixes, suffixes that repeat a piece); a whole map is read at once, so
// that toms get their place in the kit and numbered cymbals their number.
// A name that gives no piece is unknown; nothing is guessed.
#pragma once

#include <array>
#include <string>

#include "model/drum_map.h"

// The pieces, in kit order: kick, snare, hi-hat, toms, cymbals, percussion,
// the rest.
enum class KitPiece {
  kUnknown,
  kKick,
  kSnare,
  kHiHat,
  kTom,
  kCrash,
  kRide,
  kChina,
  kSplash,
  kStack,
  kCymbal,  // a cymbal named only by its number ("Cymbal 3")
  kCowbell,
  kTambourine,
  kClap,
  kShaker,
  kBongo,
  kConga,
  kTimbale,
  kAgogo,
  kCabasa,
  kMaracas,
  kWhistle,
  kGuiro,
  kClaves,
  kWoodBlock,
  kCuica,
  kTriangle,
  kVibraslap,
  kCastanets,
  kSurdo,
  kJingleBell,
  kBellTree,
  kSticks,  // sticks clicked together
  kClick,   // metronome click, square click, high Q
  kMetronomeBell,
  kSlap,  // GM2's "Slap"
  kScratch,
  kPercussion,  // other percussion
  kSilence,     // a note that plays nothing on purpose ("Silence", "Empty")
};

// How a piece is played. kPlain: the piece's usual stroke (a snare's
// centre, a ride's bow where the name says no more, a closed hi-hat's
// "HH" alone is not plain: it is kClosed).
enum class Articulation {
  kPlain,
  // drums
  kRimshot,
  kSideStick,
  kRimOnly,
  kFlam,
  kRoll,
  kGhost,
  kSnaresOff,
  kEdgeHit,  // a drum hit off centre
  // hi-hat
  kClosed,
  kHalfOpen,
  kOpen,  // NotePiece::degree says how far, where the name does
  kPedal,
  kFootSplash,
  // cymbals
  kBow,
  kBell,
  kEdge,
  // percussion
  kMute,
  kOpenTone,  // an open conga, cuica or triangle
  kSlapTone,
  kShort,
  kLong,
  kPush,  // scratch push
  kPull,  // scratch pull
};

// For percussion that comes high and low (bongos, congas, timbales, agogos,
// wood blocks, surdos).
enum class Pitch { kAny, kHigh, kMid, kLow };

// One note's piece.
struct NotePiece {
  KitPiece piece = KitPiece::kUnknown;
  Articulation articulation = Articulation::kPlain;
  Pitch pitch = Pitch::kAny;
  // How far a hi-hat is open (1 the least), 0 where the name does not say.
  int degree = 0;
  // Which one of the piece: a tom's place in the kit (1 the highest), a
  // crash's number, the second kick; 0 for a piece the map does not number.
  int number = 0;
  // How many of the piece the map holds (the 4 of "tom 2 of 4").
  int count = 0;
  bool choke = false;
  // The name repeats another one ("Kick alias", "Snare (GM)",
  // "HH Closed (double)").
  bool alternative = false;
};

bool operator==(const NotePiece& a, const NotePiece& b);
inline bool operator!=(const NotePiece& a, const NotePiece& b) { return !(a == b); }

// The piece of one name read alone: no place among toms (number and count
// stay 0 unless the name numbers them), no cymbal told by its neighbours.
NotePiece PieceOfName(const std::string& utf8Name);

// The piece of every note of the map (unnamed notes: unknown), with toms
// placed high to floor and cymbals numbered across the whole map. The names
// are read as UTF-8 through the map's conversion.
std::array<NotePiece, kNoteCount> PiecesOfMap(const DrumMap& map);

// How many words of the name name no piece, stroke, place or number: a
// library's own words ("Acoustic", "Jazz", "808"). Of equal notes the
// remap takes the plainest.
int OwnWords(const std::string& utf8Name);

// The piece in plain words: "kick", "snare, rimshot", "hi-hat, open 2",
// "tom 2 of 4", "crash 1, choke", "conga, high, mute", "unknown".
std::string DescribePiece(const NotePiece& piece);

// The word of a piece alone ("hi-hat"), and of an articulation ("side
// stick"; "" for kPlain).
const char* PieceWord(KitPiece piece);
const char* ArticulationWord(Articulation articulation);
