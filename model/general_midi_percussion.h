// The General MIDI percussion names: General MIDI's notes 35 to 81 and
// General MIDI 2's, which add notes 27-34 and 82-87. Kits that leave pads
// on those notes empty take them, and both sets are maps of their own
// ("gm", "gm2") to remap a map to.
#pragma once

#include "model/drum_map.h"

constexpr int kFirstGeneralMidiPercussionNote = 35;
constexpr int kLastGeneralMidiPercussionNote = 81;
constexpr int kFirstGeneralMidi2PercussionNote = 27;
constexpr int kLastGeneralMidi2PercussionNote = 87;

enum class GeneralMidiLevel { k1, k2 };

// The standard name of a General MIDI percussion note ("Acoustic Bass Drum"
// for 35 ... "Open Triangle" for 81; with level 2 also "High Q" for 27 ...
// "Open Surdo" for 87); null for any other note.
const char* GeneralMidiPercussionName(int note, GeneralMidiLevel level = GeneralMidiLevel::k1);

// Gives every unnamed percussion note of the level that note's name; named
// notes keep theirs. Nothing is filled unless this is called.
void FillEmptyNotesWithGeneralMidiNames(DrumMap& map, GeneralMidiLevel level = GeneralMidiLevel::k1);

// The level's percussion notes as a map of their own, named "General MIDI"
// or "General MIDI Level 2".
DrumMap GeneralMidiMap(GeneralMidiLevel level);
