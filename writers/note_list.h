// What the note-name formats (the MIDI name document, the REAPER note names,
// the pitch list) take from a map: the named notes, their names in UTF-8,
// and the one title the formats share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/drum_map.h"
#include "model/name_text.h"

struct NamedNote {
  int note;          // 0-based MIDI note number
  std::string name;  // UTF-8; "[C3]Kick" with `addNoteNames`
};

// Every note whose name is not empty after NoteNameText, from note 0 up.
std::vector<NamedNote> NamedNotes(const DrumMap& map, const WriteOptions& options);
// The notes that are named or have a colour, in the map's order when it has
// one and `moveEmptyPadsToEnd`, else from note 0 up; `name` is empty for a
// note with a colour only.
std::vector<NamedNote> ListedNotes(const DrumMap& map, const WriteOptions& options);

// The title of the file: the MIDI name document's Model and list names, the
// REAPER comment line, the pitch list's title. The map name through
// NoteNameText; when that is empty or the default "Untitled", the output's
// stem, so that two kits exported under the default name into two files are
// two models in Ardour. "Untitled" when neither gives a name.
std::string NoteNamesTitle(const DrumMap& map, const WriteOptions& options);
