// Which format an output's file name asks for: its extension, and where two
// formats share one, the suffix drummap-export puts before it.
#pragma once

#include <string_view>

#include "formats/format_table.h"

// The written format that the file name `path` (a path: only its last part
// counts) names: the one written format whose extension it ends in, case
// aside (".sfz", ".txt" for REAPER's note names, ".xml" for the XML drum
// map); for ".drm", which three
// formats share, the one whose default-name suffix comes before it ("Kit
// (5.x).drm", "Kit (MuseScore).drm"). Null when none or several fit.
const FormatRow* FormatOfFileName(std::string_view path);

// Whether the file name `path` ends in `format`'s extension (or ".xml" for
// the XML drum map), case aside.
bool FitsFormat(std::string_view path, const FormatRow& format);

// Whether the file name `path` ends as a moved MIDI part's may: ".mid",
// ".midi" or ".smf" for a Standard MIDI File, ".rmi" for a RIFF MIDI file
// (`riff`), case aside.
bool FitsMovedPart(std::string_view path, bool riff);
