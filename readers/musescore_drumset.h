// MuseScore's drumset (.drm), saved and loaded by its Edit Drumset dialog:
// XML, root <museScore version="...">, one <Drum pitch="N"> per drum with
// its <head>, <line>, <voice>, <name>, <stem> and more. Any version is
// read (1.x to 4.x). A drum's name, head, line and voice become the note's
// name, head symbol, display note and voice; a drum without a name is no
// drum. The stem, the shortcut and custom noteheads (<noteheads>) are
// ignored.
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

bool ReadMuseScoreDrumset(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                          std::string& reason);
