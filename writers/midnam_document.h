// The MIDI name document (.midnam, the MIDI Manufacturers Association's XML),
// read by Ardour, Mixbus, Digital Performer and others: the map's names as
// the note names of one device on every channel, UTF-8, named notes only.
#pragma once

#include <string>
#include <vector>

#include "model/drum_map.h"

std::string WriteMidiNameDocument(const DrumMap& map, const WriteOptions& options);

// What the file cannot hold: the C1 controls (written as U+FFFD) and, as
// XML escapes them, the other control characters but TAB, LF and CR
// (spaces) and U+FFFE and U+FFFF (U+FFFD); the names and the title are
// counted.
std::vector<std::string> MidiNameDocumentLosses(const DrumMap& map, const WriteOptions& options);
