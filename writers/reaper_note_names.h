// REAPER's note names (.txt), loaded in its MIDI editor with File > Note/CC
// Names > Load: "# " and the title, then the note number, a TAB and the name
// of each named note, in note order; UTF-8 without a byte-order mark, LF.
#pragma once

#include <string>

#include "model/drum_map.h"

std::string WriteReaperNoteNames(const DrumMap& map, const WriteOptions& options);
