// Maps for the tests: a file of tests/data read as drummap-export reads it,
// and a map made of a few named notes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/drum_map.h"

namespace test {

// tests/data/PATH read by content (a failure is the test's), with --list
// LIST where it is given.
DrumMap ReadDataMap(const std::string& path, const std::string& list = "");

// A map that names these notes, in UTF-8.
DrumMap MapOfNames(const std::vector<std::pair<int, std::string>>& notes);

}  // namespace test
