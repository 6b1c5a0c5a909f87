// A CSV table of the named notes, as the table reader reads it: a header
// "note,name", then one row a note from note 0 up, the name quoted ("" for
// a quote), CR LF line ends, a UTF-8 byte-order mark when a name is not
// ASCII (so that spreadsheets read UTF-8). With --remap-to three more
// columns say where each note goes: "to note", "to name" and "how".
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WriteNoteTable(const DrumMap& map, const WriteOptions& options);

// What the table loses besides the settings: names whose control
// characters become blanks.
std::vector<std::string> NoteTableLosses(const DrumMap& map, const WriteOptions& options);
