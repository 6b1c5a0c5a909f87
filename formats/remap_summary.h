// The remap of an input to another map (--remap-to) as drummap-export
// --show prints it, and the line about it that standard error gets.
#pragma once

#include <cstdint>
#include <string>

#include "formats/conversion.h"
#include "formats/map_summary.h"
#include "pieces/remap.h"

// One row a named note of the input: "Note", "Key", "Name", "Piece", then
// where it goes: "To" (the note), "To name", "How" ("same", "nearest
// articulation", "fallback", "none").
TextTable RemapNoteTable(const ReadResult& read, const DrumMap& target, const MapRemap& remap,
                         std::int32_t octaveOfNote60);

// The lines --show --remap-to prints for one input: "format: ...",
// "title: ...", "remap to: NAME", the table.
std::string RemapSummary(const ReadResult& read, const DrumMap& target, const std::string& targetName,
                         std::int32_t octaveOfNote60);

// "remap to NAME: 30 notes matched (26 the same, 4 the nearest
// articulation), 2 fell back, 3 had none: 12 Sub Drop, 96 FX 1, 119 FX 2".
std::string RemapCountsLine(const DrumMap& from, const MapRemap& remap, const std::string& targetName);
