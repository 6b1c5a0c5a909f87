// What a format holds of a drum map, and what writing a map in it loses:
// one line for each kind of loss, with a count.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/drum_map.h"

struct FormatHolds {
  bool outputNote = false;
  bool channel = false;
  bool mute = false;
  bool displayNote = false;
  bool headSymbol = false;
  bool voice = false;
  bool colour = false;
  bool order = false;
  std::size_t nameBytes = 0;  // the bytes of a name field, the note name included; 0: any length
  // What the format loses besides the kinds above, one line each ("the
  // display note of 2 notes ...", "characters that the format cannot hold
  // are replaced in 3 names"); null when nothing.
  std::vector<std::string> (*ownLosses)(const DrumMap& map, const WriteOptions& options) = nullptr;
};

// Each kind of loss, one line: "channel and mute of 80 notes are not
// carried over", "the colours of 12 notes are not carried over", "the
// order of the list is not carried over", "3 names are cut to 11 bytes".
// Settings equal to the writers' defaults are no loss; nor is the order
// when `options` asks for note order. Empty when nothing is lost.
std::vector<std::string> LossesWriting(const DrumMap& map, const FormatHolds& holds,
                                       const WriteOptions& options);

// The loss line of a format that replaces characters it cannot hold:
// "characters that the format cannot hold are replaced in 3 names".
std::string ReplacedCharactersLoss(std::size_t names);
