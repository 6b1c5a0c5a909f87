// The fixed-size binary .drm drum map of the older sequencer edition: three
// blocks, 3230 bytes, 11-byte names.
#pragma once

#include <string>

#include "model/drum_map.h"

constexpr int kBinaryDrumMapSize = 3230;
constexpr int kBinaryNameFieldWidth = 11;

std::string WriteBinaryDrumMap(const DrumMap& map, const WriteOptions& options);
