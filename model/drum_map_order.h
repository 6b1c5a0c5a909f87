// The order in which the sequencer lists the 128 notes. A map that carries
// an order of its own keeps it; otherwise each drum map forms its default,
// and the two formats put the unnamed notes 0 to 23 in different places.
#pragma once

#include <array>
#include <cstdint>

#include "model/drum_map.h"

using NoteOrder = std::array<std::uint8_t, kNoteCount>;

// XML: the notes in display order. Without `moveEmptyPadsToEnd`, note
// order. Else the map's own order, or by default the named notes, then the
// unnamed notes 24-119, then 0-23, then 120-127, each group ascending.
NoteOrder XmlNoteOrder(const DrumMap& map, bool moveEmptyPadsToEnd);

// Binary: for each note, its position in the list. Without
// `moveEmptyPadsToEnd` every note keeps its own position. Else the map's
// own order, or by default the named notes first, then the unnamed ones,
// each group in note order (for a kit: the named pads, notes 0-23, the
// empty pads, notes 120-127).
NoteOrder BinaryNotePositions(const DrumMap& map, bool moveEmptyPadsToEnd);

// The map's order as each format would write it by default: readers keep
// an order only when it is not that default.
bool IsDefaultXmlOrder(const DrumMap& map, const NoteOrder& order);
bool IsDefaultBinaryPositions(const DrumMap& map, const NoteOrder& positions);

// Whether `values` holds each of 0-127 once.
bool IsPermutation(const NoteOrder& values);
// The order list of a positions table and back; both are permutations.
NoteOrder OrderFromPositions(const NoteOrder& positions);
NoteOrder PositionsFromOrder(const NoteOrder& order);
