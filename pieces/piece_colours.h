// One colour for each piece, from a fixed palette of 12 that reads on light
// and dark themes alike: each colour has a relative luminance of about 0.21,
// so its contrast is about 4:1 against white (#FFFFFF) and against a dark
// background (#202020). Pieces of one kind share a colour where the palette
// runs out (china and stack; the hand drums; the metal, the rattles, and
// the rest of the percussion).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "model/drum_map.h"
#include "pieces/kit_pieces.h"

// The palette, 0xAARRGGBB, in the order of the pieces it colours first:
// kick, snare, hi-hat, toms, crash, ride, china, splash, hand drums, metal,
// rattles, the rest of the percussion.
extern const std::array<std::uint32_t, 12> kPiecePalette;

// The colour of a piece; none for an unknown piece or silence.
std::optional<std::uint32_t> ColourOfPiece(KitPiece piece);

// Gives every named note whose piece has a colour that colour, in place of
// its own.
void ColourByPiece(DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces);
