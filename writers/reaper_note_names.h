// REAPER's note names (.txt), loaded in its MIDI editor with File > Note/CC
// Names > Load: "# " and the title, then the note number, a TAB and the name
// of each named note, in note order; UTF-8 without a byte-order mark, LF.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WriteReaperNoteNames(const DrumMap& map, const WriteOptions& options);

// What the file cannot hold: the C1 controls (written as U+FFFD) and the
// other control characters, TAB, CR and LF among them (spaces, that a name
// keeps its line), in the names and the title; and a title that REAPER's
// reader takes for none (one without a letter or digit, or a program's own
// header line such as "MIDI note name map").
std::vector<std::string> ReaperNoteNamesLosses(const DrumMap& map, const WriteOptions& options);
