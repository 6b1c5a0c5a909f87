// A map arranged by its pieces before it is written: laid out (display
// notes, heads, voices), listed in kit order, coloured, as WriteOptions
// asks and as far as the format holds each. Here, not in the writers, so
// that the wizard's module links no piece table.
#pragma once

#include "formats/format_table.h"

// --layout-by-piece, --no-layout-by-piece, or neither.
enum class LayoutChoice { kFormatDefault, kOn, kOff };

// Whether a map read as `input` is laid out by piece when written as
// `output`: never when the input's format holds display notes, heads or
// voices (what it read wins, its defaults too); else as asked, and by
// default only into the MuseScore drumset.
bool LaysOutByPiece(LayoutChoice asked, const FormatRow& input, const FormatRow& output);

// `map` with the arrangements that `options` asks for and `format` holds.
DrumMap ArrangedByPiece(const DrumMap& map, const FormatRow& format, const WriteOptions& options);
