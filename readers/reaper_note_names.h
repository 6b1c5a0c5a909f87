// Reads REAPER note names: comment lines beginning with # or //, note lines
// "NUMBER NAME" (the number 0-127, then spaces or TABs, then the name), CC
// lines ("CC7 Volume") ignored, empty lines skipped. The map's title is the
// first comment line before the first note line that is no generic line
// (IsGenericTitle: REAPER's fixed "// MIDI note name map" headers, rules
// of dashes); a section comment further down never is.
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

// True when the first line that is not empty is a comment, or when every
// line that is not empty is a comment, a note line or a CC line and at
// least one is a note line (a note named twice included: the reader warns). `firstIsComment`
// tells which of the two it was.
bool LooksLikeReaperNoteNames(std::string_view text, bool& firstIsComment);

bool ReadReaperNoteNames(std::string_view text, const ReadOptions& options, DrumMapInput& map,
                         std::string& reason);
