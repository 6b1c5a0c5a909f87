// Reads a MIDI name document (.midnam). A document holds one or more
// devices (<MasterDeviceNames>, and <ExtendingDeviceNames> that extend
// them), each with its <Model> names. The device read is the one with the
// model given (ReadOptions::model), else the first. Its notes come from the
// <NoteNameList> named by ReadOptions::list, else from the list that its
// channel name set uses (the set assigned to channel 10 in the first device
// mode, else the first set; the first list the set or its patches use),
// else from its first note name list, else the document's first. The map is
// named after the device's first model, or after the list given. The
// models and lists are kept in the map's source; with several lists and
// none given, a warning names the one read.
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

bool ReadMidiNameDocument(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                          std::string& reason);
