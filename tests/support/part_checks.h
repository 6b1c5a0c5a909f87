// What every moved MIDI part must keep: its bytes but for note numbers, its
// events, and how its notes sound when played.
#pragma once

#include <string>

#include "parts/part_remap.h"

namespace test {

// The output has the input's length and bytes except at the note numbers of
// the chosen channels (0-15 or kAllChannels), and reads as the same events
// with only their notes changed.
void ExpectOnlyNoteNumbersChanged(const std::string& input, const std::string& output, int channel);

// Plays input and output side by side, as a synthesizer plays a key: a
// note-on starts it, any note-off ends it. After every event, each note of
// the output sounds exactly while one of the input notes moved onto it by
// `table` sounds: no note is cut early and none hangs. The quiet note never
// sounds.
void ExpectPlaysAsTheSources(const std::string& input, const std::string& output, const NoteTable& table,
                             int channel);

}  // namespace test
