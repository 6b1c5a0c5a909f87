// The real maps of different makers, and General MIDI's, that the remap and
// the moved MIDI parts are tried between.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

namespace test {

struct RealMap {
  const char* what;
  DrumMap map;
};

// General MIDI and General MIDI 2, and real files of tests/data read as
// drummap-export reads them (the named list of a file of several).
std::vector<RealMap> RealMaps();

}  // namespace test
