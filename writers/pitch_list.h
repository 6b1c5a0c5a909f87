// Studio One's pitch list (.pitchlist): XML naming the pitches of a drum
// instrument, with their colours, in the map's order (note order by
// default); UTF-8.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WritePitchList(const DrumMap& map, const WriteOptions& options);

// What the file cannot hold: the C1 controls (written as U+FFFD) and, as
// XML escapes them, the other control characters but TAB, LF and CR
// (spaces) and U+FFFE and U+FFFF (U+FFFD); the names and the title are
// counted.
std::vector<std::string> PitchListLosses(const DrumMap& map, const WriteOptions& options);
