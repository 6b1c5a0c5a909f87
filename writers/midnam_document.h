// The MIDI name document (.midnam, the MIDI Manufacturers Association's XML),
// read by Ardour, Mixbus, Digital Performer and others: the map's names as
// the note names of one device on every channel, UTF-8, named notes only.
#pragma once

#include <string>

#include "model/drum_map.h"

std::string WriteMidiNameDocument(const DrumMap& map, const WriteOptions& options);
