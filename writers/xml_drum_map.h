// The XML drum map of the newer sequencer editions: 1814 lines ended by
// CR LF, every note with its settings, the order list and the output device.
#pragma once

#include <string>

#include "model/drum_map.h"

std::string WriteXmlDrumMap(const DrumMap& map, const WriteOptions& options);
