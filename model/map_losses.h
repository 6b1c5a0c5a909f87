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
  bool title = true;  // the map's name (the binary map and the MuseScore drumset hold none)
  // The names' bytes go into the file as they are (the two drum maps); the
  // other formats write the text that map.namesToUtf8 makes of them.
  bool namesAsBytes = false;
};

// Each kind of loss, one line: "channel and mute of 80 notes are not
// carried over", "the colours of 12 notes are not carried over", "the
// order of the list is not carried over", "3 names are cut to 11 bytes".
// Settings equal to the writers' defaults are no loss; nor is the order
// when `options` asks for note order. A format without a title loses a
// map's name that the input gave ("the map's name is not carried over"); a
// format that writes the names' text loses what EightBitNamesLoss says.
// Empty when nothing is lost.
std::vector<std::string> LossesWriting(const DrumMap& map, const FormatHolds& holds,
                                       const WriteOptions& options);

// The loss line of a format that replaces characters it cannot hold:
// "characters that the format cannot hold are replaced in 3 names".
std::string ReplacedCharactersLoss(std::size_t names);

// "3 names are cut to 254 bytes", "1 name is cut to 11 bytes".
std::string CutNamesLoss(std::size_t names, std::size_t bytes);

// Reading's line for names in which control characters became blanks (and
// U+FFFE, U+FFFF U+FFFD): "control characters (or U+FFFE, U+FFFF) are
// replaced in 2 names".
std::string ReplacedOnReadingLoss(std::size_t names);

// Names are taken as UTF-8 only when every one is valid UTF-8: one that is
// not makes them all Windows-1252, and each name that was UTF-8 beyond
// ASCII then reads otherwise. The line that says so, with the first name
// that is not UTF-8 and one that changes; empty when the rule changes no
// name (every name UTF-8, or none of them UTF-8 beyond ASCII).
std::string EightBitNamesLoss(const DrumMap& map);
