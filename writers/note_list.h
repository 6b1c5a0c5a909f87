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
  int note;               // 0-based MIDI note number
  std::string_view name;  // UTF-8; "[C3]Kick" with `addNoteNames`
};

// Notes and their names as written, the names one after the other in one
// buffer: a list costs two allocations, not one for each name.
class NoteNames {
 public:
  class Iterator {
   public:
    Iterator(const NoteNames* names, std::size_t at) : names_(names), at_(at) {}
    NamedNote operator*() const { return names_->At(at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    const NoteNames* names_;
    std::size_t at_;
  };

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, entries_.size()); }
  NamedNote At(std::size_t i) const {
    return {entries_[i].note, std::string_view(text_).substr(entries_[i].at, entries_[i].size)};
  }
  // The bytes of every name together.
  std::size_t TextSize() const { return text_.size(); }

 private:
  friend class NoteNamesMaker;
  struct Entry {
    int note;
    std::size_t at, size;
  };
  std::string text_;
  std::vector<Entry> entries_;
};

// Every note whose name is not empty after NoteNameText, from note 0 up.
NoteNames NamedNotes(const DrumMap& map, const WriteOptions& options);
// The notes that are named or have a colour, in the map's order when it has
// one and `moveEmptyPadsToEnd`, else from note 0 up; `name` is empty for a
// note with a colour only.
NoteNames ListedNotes(const DrumMap& map, const WriteOptions& options);

// A map's name bytes in UTF-8 without a copy where `toUtf8` gives them back
// as they are (ASCII; UTF-8 read as UTF-8): a view into `bytes`, else into
// `converted`.
std::string_view InUtf8(std::string_view bytes, Utf8Conversion toUtf8, std::string& converted);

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
