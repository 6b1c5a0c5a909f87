// Reads a table of notes and names saved as CSV or TSV: one row a line, an
// optional header row first. The separator is the first of TAB, semicolon
// and comma that every line holds. The notes are in the column where every
// row holds a note (a number 0-127 or a note name such as C1, D#2, Eb0 in
// the convention of the octave of note 60; a header naming "note", "pitch"
// or "key" decides between several), the names in the column the header
// calls "name", "instrument", "sound", "voice", ... or else the first other
// column of text. A field may be quoted ("Kick, dry"; "" for a quote); in a
// table of note and name alone, an unquoted name is the rest of the line.
// A name that begins with its own note's name in brackets ("[C1]Kick" on
// note 36, as the CSV table writes it) loses that prefix.
// A table without a column of notes is refused with its shape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/drum_map_input.h"

// True when every line holds the separator and a column holds notes, or
// when the rows are of one width (a table, to be refused as one).
bool LooksLikeNoteTable(std::string_view text, std::int32_t octaveOfNote60);

bool ReadNoteTable(std::string_view text, const ReadOptions& options, DrumMapInput& map, std::string& reason);
