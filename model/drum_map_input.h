// What a reader takes out of a file: the map's name and the notes as the
// file lists them, with the settings, colours and order it holds. Making
// that one drum map (names on one line, note-name prefixes, notes named
// twice) is NotesToMap's job (model/notes_to_map.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/drum_map.h"

struct InputNote {
  int note;          // 0-127
  std::string name;  // as the file holds it, entities resolved; may be empty
  NoteSettings settings;
  std::optional<std::uint32_t> colour;
};

// How the file gives the order of its list.
enum class OrderStyle {
  kNone,    // it has none
  kXml,     // the XML drum map's Order: every note, in display order
  kBinary,  // the binary drum map's positions, turned into display order
  kListed,  // the order the named notes are listed in (pitch lists)
};

struct DrumMapInput {
  std::string mapName;           // empty when the file names no map
  std::vector<InputNote> notes;  // in the file's order
  NotePrefix prefix = NotePrefix::kNone;
  std::vector<int> order;  // notes in display order, as the file gives them
  OrderStyle orderStyle = OrderStyle::kNone;
  std::vector<std::string> warnings;  // one line each, for standard error
  MapSource source;
};

struct ReadOptions {
  std::int32_t octaveOfNote60 = 3;  // for note names in tables and prefixes
  std::string model;                // MIDI name documents: the model to read; empty for the first
  std::string list;                 // MIDI name documents: the note-name list to read; empty: the device's
  bool keepPrefixes = false;
};
