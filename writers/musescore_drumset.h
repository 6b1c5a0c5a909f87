// MuseScore's drumset (.drm), for its Edit Drumset dialog's Load button:
// <museScore version="3.02">, which MuseScore 3.6 loads as its own and
// MuseScore 3.0-3.5 and 4 load after a warning, then one <Drum> per named
// note in note order with its head, staff line, voice, name and stem. UTF-8
// without a byte-order mark, LF, indented as MuseScore writes it.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WriteMuseScoreDrumset(const DrumMap& map, const WriteOptions& options);

// What the drumset loses besides the settings it does not hold at all, one
// line each: display notes with no staff line of their own (black keys, or
// the default line's note), head symbols without a MuseScore head, heads
// that only MuseScore 4 draws, voices other than 0-3, and the settings of
// notes without a name. Empty when nothing is lost.
std::vector<std::string> MuseScoreDrumsetLosses(const DrumMap& map, const WriteOptions& options);
