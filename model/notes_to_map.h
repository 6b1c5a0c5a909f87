// From the notes a file lists to one drum map: every note 0-127 at its own
// number, with its settings, colour and the file's order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/drum_map.h"
#include "model/drum_map_input.h"
#include "model/warnings_of_a_kind.h"

// Every name is made one line of text: control characters (TAB, line
// breaks) become spaces, blanks at both ends go, and in UTF-8 U+FFFE and
// U+FFFF become U+FFFD, as the XML formats write them. Unless
// `options.keepPrefixes`, a name that begins with its own note's name in the
// input's prefix style ("[C0]" or "C0" for note 24, with `octaveOfNote60`)
// loses it; any other prefix stays. Names are cut to 254 bytes and the
// map's name to 55, UTF-8 on a whole character. Of a note named twice the
// first name counts, with a warning (one line for standard error). Names
// cut, and characters replaced inside a name, are losses
// (map.source.losses, one line a kind). An order
// that is the format's default order for these names is dropped, so the
// writers form theirs.
DrumMap NotesToMap(const DrumMapInput& input, const ReadOptions& options, std::vector<std::string>& warnings);
