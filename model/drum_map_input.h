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

// How many entries of one note a reader keeps: enough for every warning
// and for an entry without a name before the named one; the rest is only
// counted, so that a file naming one note a million times costs no memory.
constexpr int kEntriesOfANote = 16;

struct DrumMapInput {
  // Keeps a note's entry, or counts it past kEntriesOfANote of that note.
  void Add(InputNote note) {
    if (note.note < 0 || note.note >= kNoteCount) return;
    if (entries[note.note]++ < kEntriesOfANote)
      notes.push_back(std::move(note));
    else
      ++entriesLeftOut;
  }

  std::string mapName;           // empty when the file names no map
  std::vector<InputNote> notes;  // in the file's order
  NotePrefix prefix = NotePrefix::kNone;
  std::vector<int> order;  // notes in display order, as the file gives them
  OrderStyle orderStyle = OrderStyle::kNone;
  std::vector<std::string> warnings;  // one line each, for standard error
  std::size_t droppedSettings = 0;    // settings out of range, warned of or not
  int entries[kNoteCount] = {};       // entries met of each note
  std::size_t entriesLeftOut = 0;     // past kEntriesOfANote, named twice or more
  MapSource source;
};

struct ReadOptions {
  std::int32_t octaveOfNote60 = 3;  // for note names in tables and prefixes
  std::string model;                // MIDI name documents: the model to read; empty for the first
  std::string list;                 // MIDI name documents: the note-name list to read; empty: the device's
  bool keepPrefixes = false;
};
