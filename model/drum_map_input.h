// What a reader takes out of a file: the map's name and the notes as the
// file lists them, with the settings, colours and order it holds. Making
// that one drum map (names on one line, note-name prefixes, notes named
// twice) is NotesToMap's job (model/notes_to_map.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/drum_map.h"

// A name is a view: into the input's bytes, which outlive the reading, or
// into the text its DrumMapInput keeps (DrumMapInput::Keep).
struct InputNote {
  int note;               // 0-127
  std::string_view name;  // as the file holds it, entities resolved; may be empty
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

// Move-only: its views may point into its own kept text, which a copy
// would not own.
struct DrumMapInput {
  DrumMapInput() = default;
  DrumMapInput(const DrumMapInput&) = delete;
  DrumMapInput& operator=(const DrumMapInput&) = delete;
  DrumMapInput(DrumMapInput&&) = default;
  DrumMapInput& operator=(DrumMapInput&&) = default;
  ~DrumMapInput() = default;

  // Keeps a note's entry, or counts it past kEntriesOfANote of that note.
  // Its name must outlive this input: a view into the input's bytes, or
  // text kept by Keep.
  void Add(InputNote note) {
    if (note.note < 0 || note.note >= kNoteCount) return;
    if (entries[note.note]++ < kEntriesOfANote)
      notes.push_back(note);
    else
      ++entriesLeftOut;
  }

  // The same for a name the reader built: its text is kept only when the
  // entry is.
  void AddBuilt(InputNote note, std::string_view name) {
    if (note.note < 0 || note.note >= kNoteCount) return;
    if (entries[note.note] < kEntriesOfANote) note.name = Keep(name);
    Add(note);
  }

  // A copy of `text` that lives as long as this input (moves included).
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return {};
    if (kept_.empty() || kept_.back().capacity() - kept_.back().size() < text.size()) {
      kept_.emplace_back();
      kept_.back().reserve(std::max(kKeptBlockBytes, text.size()));
    }
    std::string& block = kept_.back();
    const std::size_t at = block.size();
    block.append(text);  // within its capacity: the block's bytes stay where they are
    return std::string_view(block).substr(at);
  }

  std::string_view mapName;      // empty when the file names no map
  std::vector<InputNote> notes;  // in the file's order
  NotePrefix prefix = NotePrefix::kNone;
  std::vector<int> order;  // notes in display order, as the file gives them
  OrderStyle orderStyle = OrderStyle::kNone;
  std::vector<std::string> warnings;  // one line each, for standard error
  std::size_t droppedSettings = 0;    // settings out of range, warned of or not
  int entries[kNoteCount] = {};       // entries met of each note
  std::size_t entriesLeftOut = 0;     // past kEntriesOfANote, named twice or more
  MapSource source;

 private:
  static constexpr std::size_t kKeptBlockBytes = 4096;
  // Blocks of text that Keep copied; a block never grows past the capacity
  // it was given, so the views into it stay valid, and moving the vector
  // moves no block's bytes.
  std::vector<std::string> kept_;
};

struct ReadOptions {
  std::int32_t octaveOfNote60 = 3;  // for note names in tables and prefixes
  std::string model;                // MIDI name documents: the model to read; empty for the first
  std::string list;                 // MIDI name documents: the note-name list to read; empty: the device's
  bool keepPrefixes = false;
};
