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

// How many names a note-name format writes with a character replaced: the
// C1 controls, which NoteNameText makes U+FFFD in all of them, and what
// `replaces` says the format replaces in a name's text (its escaping, its
// line). With `title` the title counts too, when it is the map's name.
// Whether the title, which the format's reader takes for none
// (`readAsNone`), is the map's own name (not one made from a file's name):
// reading the file back then loses it.
bool TitleIsLost(const DrumMap& map, const std::string& title, bool readAsNone);
// "the title "***" is not read back: WHY names no map".
std::string TitleNotReadBackLoss(const std::string& title, const char* why);

std::size_t NamesWithReplacedCharacters(const DrumMap& map, const WriteOptions& options,
                                        bool (*replaces)(std::string_view text), bool title);
