// Reads a Studio One pitch list: <Music.PitchNameList title="..."> with one
// <Music.PitchName pitch="36" name="Kick" color="FF51D361"/> per named
// pitch, in the order the list shows them. The colour is ARGB in hexadecimal
// (a leading '#' and six digits, taken as opaque, are read too); a pitch
// may have a colour and no name. UTF-8, with
// or without a byte-order mark, any line ends.
#pragma once

#include <string>
#include <string_view>

#include "model/drum_map_input.h"

bool ReadPitchList(std::string_view bytes, const ReadOptions& options, DrumMapInput& map,
                   std::string& reason);
