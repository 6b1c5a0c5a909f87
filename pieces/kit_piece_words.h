// The words of the kit pieces: every word or phrase that real maps use to
// name a piece, a stroke, a place in the kit or a repeat, one row each.
// pieces/kit_pieces.cpp reads names with it; a new word is one row.
#pragma once

#include <cstddef>

#include "pieces/kit_pieces.h"

// How a piece is struck, before it is known which piece: "open" is an open
// hi-hat, an open conga or a snare's open head, by the piece named.
enum class Stroke {
  kNone,
  kClosed,
  kOpen,
  kHalfOpen,
  kPedal,
  kFootSplash,
  kRimshot,
  kSideStick,
  kRim,
  kFlam,
  kRoll,
  kGhost,
  kSnaresOff,
  kEdge,
  kBow,
  kBell,
  kChoke,
  kMute,
  kSlap,
  kShort,
  kLong,
  kPush,
  kPull,
};

// Where a piece sits: a tom's or a conga's height, a tom's stand, a
// cymbal's side.
enum class Place { kNone, kHigh, kHighMid, kMid, kLowMid, kLow, kRack, kFloor, kLeft, kRight, kCentre };

enum class WordRole {
  kPiece,        // names the piece
  kWeakPiece,    // names the piece only when no other word does ("brush", "stick", "slap")
  kStroke,       // names the stroke
  kPlace,        // names the place
  kAlternative,  // the same note again: "alias", "(GM)", "(double)"
  kSecond,       // a second piece of its kind: "X-Hat", "Mini Hats"
  kKnown,        // a word of no weight: "hit", "head", "left hand"
  kNoPiece,      // the name is no kit piece though it holds a piece's word: "Car-Crash", "Hats CC"
};

struct KitWord {
  const char* words;  // lower case, words separated by one space
  WordRole role;
  KitPiece piece;
  Stroke stroke;
  Place place;
};

extern const KitWord kKitWords[];
extern const std::size_t kKitWordCount;
