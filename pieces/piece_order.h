// A map listed in kit order: kick, snare, hi-hat, toms high to low,
// cymbals, percussion, then the rest (notes whose piece is unknown, and
// silence) in note order.
#pragma once

#include <array>

#include "model/drum_map_order.h"
#include "pieces/kit_pieces.h"

// The 128 notes in kit order: the named notes by piece (each piece's
// notes by number, pitch high to low, articulation as pieces/kit_pieces.h
// lists them, degree, choke, the alternatives after, then note), the rest
// of the named notes, then the unnamed ones where the XML drum map puts
// them by default.
NoteOrder KitOrder(const DrumMap& map, const std::array<NotePiece, kNoteCount>& pieces);
