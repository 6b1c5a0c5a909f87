// A remap from one map to another: each named note of the first map goes
// to the note of the second that plays the same piece, struck the same way;
// else to the nearest stroke of that piece, else to a piece that stands in
// for it (pieces/remap.cpp holds the rules, one table), else nowhere. Knows
// nothing of files, MIDI or the command line.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/drum_map.h"
#include "pieces/kit_pieces.h"

enum class RemapHow {
  kNone,      // the other map has nothing for it
  kSame,      // the same piece, stroke and number
  kNearest,   // the same piece, another stroke or another one of it (tom 3 for tom 2)
  kFallback,  // another piece that stands in for it (a crash for a splash)
};

struct NoteRemap {
  bool named = false;  // only named notes are remapped
  int toNote = -1;     // the other map's note; -1 with kNone
  RemapHow how = RemapHow::kNone;
};

struct MapRemap {
  std::array<NoteRemap, kNoteCount> notes;
  std::array<NotePiece, kNoteCount> fromPieces;  // PiecesOfMap of each map
  std::array<NotePiece, kNoteCount> toPieces;
};

MapRemap RemapMap(const DrumMap& from, const DrumMap& to);

// "same", "nearest articulation", "fallback", "none".
const char* RemapHowWords(RemapHow how);

struct RemapCounts {
  int same = 0, nearest = 0, fallback = 0, none = 0;
  std::vector<int> notesWithNone;  // ascending
};
RemapCounts CountRemap(const MapRemap& remap);

// The remap written into the map's settings: each remapped note's output
// note becomes its note in the other map; a note the other map has nothing
// for keeps its output note and is muted. Names and numbers stay.
void ApplyRemapToOutputNotes(DrumMap& map, const MapRemap& remap);
