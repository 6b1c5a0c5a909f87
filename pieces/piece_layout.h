// Where a drummer expects each piece on a five-line drum staff: its staff
// line, notehead and voice. The lines and heads are those of MuseScore's own
// General MIDI drumset (MuseScore 3.2), then of its Percussion instrument,
// and our own for the pieces neither names; two rules go beyond them: every
// tom gets a line of its own, the highest tom highest, and voices follow the
// limbs (hands voice 0, feet voice 1). docs/formats.md has the whole table.
#pragma once

#include <array>
#include <optional>

#include "model/drum_map.h"
#include "pieces/kit_pieces.h"

struct PieceLayout {
  int line;        // MuseScore's staff line: 0 the top line, each step down +1 (codec/musescore_heads.h)
  int headSymbol;  // the XML drum map's head symbol: 0 normal, 1 cross, 2 diamond, ...
  int voice;       // 0 the hands, 1 the feet
};

// The layout of a note's piece; none for an unknown piece or silence.
std::optional<PieceLayout> LayoutOfPiece(const NotePiece& piece);

// Gives every named note whose piece has a layout the display note (the
// white key on its line), head symbol and voice of its piece, each only
// where the note has none of its own.
void LayOutByPiece(DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces);
