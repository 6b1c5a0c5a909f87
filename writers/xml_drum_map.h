// The XML drum map of the newer sequencer editions: 1814 lines ended by
// CR LF, every note with its settings, the order list and the output device.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WriteXmlDrumMap(const DrumMap& map, const WriteOptions& options);

// What the file cannot hold: control characters other than TAB, LF and CR,
// written as spaces, and in a UTF-8 kit's names U+FFFE and U+FFFF (spaces
// too); the names and the map's name are counted.
std::vector<std::string> XmlDrumMapLosses(const DrumMap& map, const WriteOptions& options);
