// Studio One's pitch list (.pitchlist): XML naming the pitches of a drum
// instrument, with their colours, in the map's order (note order by
// default); UTF-8.
#pragma once

#include <string>

#include "model/drum_map.h"

std::string WritePitchList(const DrumMap& map, const WriteOptions& options);
