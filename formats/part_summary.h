// What a MIDI part plays, as drummap-export --show prints it and the web
// page shows it: each note of its drum channel, how often it is struck, its
// name and piece in the part's map, and where a kit's map takes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/map_summary.h"
#include "formats/part_conversion.h"

// One row a note the part uses on `channel` (0-15, or kAllChannels),
// ascending: "Note", "Key", "Hits" (note-ons), "Events" (every note event),
// "Name" and "Piece" in the part's map `from` (empty where it names none);
// with `moves`, where the note goes: "To" (its note in the kit, its own
// where it stays), "To name" (the kit's name of that note), "How" ("same",
// "nearest articulation", "fallback", "none" where the kit has nothing for
// it, "unnamed" where `from` does not name it). Key names follow
// `octaveOfNote60`.
TextTable PartNoteTable(const MidiFile& file, int channel, const DrumMap& from, const PartMoves* moves,
                        std::int32_t octaveOfNote60);

// Names of the two maps as the user gave them ("gm", a path).
struct PartMapNames {
  std::string from;
  std::string to;  // empty without a kit's map
};

// The lines --show prints for one part: what the file is, the maps, the
// notes of the channel, the table, and with `moves` what moving it does
// (MovedPart's report). False with the reason for bytes that are no MIDI
// file.
bool PartSummary(std::string_view bytes, int channel, const DrumMap& from, const PartMoves* moves,
                 const PartMapNames& names, std::int32_t octaveOfNote60, std::string& text,
                 std::string& reason);
