#include "writers/note_list.h"

#include <algorithm>

#include "codec/lines.h"
#include "model/name_text.h"
#include "model/note_name.h"

namespace {

constexpr char kDefaultTitle[] = "Untitled";

}  // namespace

// Makes a NoteNames, its room made once for the map's names.
class NoteNamesMaker {
 public:
  NoteNamesMaker(const DrumMap& map, const WriteOptions& options) : map_(map), options_(options) {
    std::size_t bytes = 0, named = 0;
    for (const MapNote& note : map.notes) {
      if (!IsNamed(note)) continue;
      bytes += note.name.size() + kNoteNameSize + 2;  // the name, "[" note name "]"
      ++named;
    }
    names_.text_.reserve(bytes);
    names_.entries_.reserve(named);
  }

  // Appends `note` with its name as written; a note whose name is empty
  // then only when `orColoured` and it has a colour.
  void Add(int note, bool orColoured) {
    const MapNote& mapNote = map_.notes[static_cast<std::size_t>(note)];
    std::string& text = names_.text_;
    const std::size_t at = text.size();
    if (IsNamed(mapNote)) {
      if (options_.addNoteNames) {
        text += '[';
        char name[kNoteNameSize];
        FormatNoteName(name, note, options_.octaveOfNote60);
        text += name;
        text += ']';
      }
      const std::size_t labelEnd = text.size();
      AppendNoteNameText(text, InUtf8(mapNote.name, map_.namesToUtf8, converted_));
      if (text.size() == labelEnd) text.resize(at);  // no name is written: no label either
    }
    if (text.size() > at || (orColoured && mapNote.colour))
      names_.entries_.push_back({note, at, text.size() - at});
  }

  NoteNames Made() { return std::move(names_); }

 private:
  const DrumMap& map_;
  const WriteOptions& options_;
  NoteNames names_;
  std::string converted_;  // a name that its conversion changed
};

std::string_view InUtf8(std::string_view bytes, Utf8Conversion toUtf8, std::string& converted) {
  const bool ascii =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if ((ascii && (toUtf8 == &Windows1252ToUtf8 || toUtf8 == &Utf8AsIs)) ||
      (toUtf8 == &Utf8AsIs && IsValidUtf8(bytes)))
    return bytes;
  converted = toUtf8(bytes);
  return converted;
}

NoteNames NamedNotes(const DrumMap& map, const WriteOptions& options) {
  NoteNamesMaker maker(map, options);
  for (int note = 0; note < kNoteCount; ++note) maker.Add(note, false);
  return maker.Made();
}

NoteNames ListedNotes(const DrumMap& map, const WriteOptions& options) {
  NoteNamesMaker maker(map, options);
  if (map.order && options.moveEmptyPadsToEnd) {
    for (const std::uint8_t note : *map.order) maker.Add(note, true);
  } else {
    for (int note = 0; note < kNoteCount; ++note) maker.Add(note, true);
  }
  return maker.Made();
}

bool TitleIsLost(const DrumMap& map, const std::string& title, bool readAsNone) {
  return readAsNone && !map.name.empty() && map.source.nameFrom != MapNameFrom::kFileName &&
         title == NoteNameText(map.nameToUtf8(map.name));
}

std::string TitleNotReadBackLoss(const std::string& title, const char* why) {
  const std::string shown = title.size() > 40 ? CutText(title, 40) + "..." : title;
  return "the title \"" + shown + "\" is not read back: " + why + " names no map";
}

std::size_t NamesWithReplacedCharacters(const DrumMap& map, const WriteOptions& options,
                                        bool (*replaces)(std::string_view text), bool title) {
  // Blanks at the ends go by design; any other change is a replacement.
  const auto changes = [replaces](std::string_view utf8, std::string_view written) {
    return written != TrimBlanks(utf8) || replaces(written);
  };
  std::size_t names = 0;
  std::string converted, written;  // each name's, their room made once
  for (const MapNote& note : map.notes) {
    if (!IsNamed(note)) continue;
    const std::string_view utf8 = InUtf8(note.name, map.namesToUtf8, converted);
    written.clear();
    AppendNoteNameText(written, utf8);
    names += !written.empty() && changes(utf8, written) ? 1 : 0;
  }
  if (title && !map.name.empty()) {
    const std::string utf8 = map.nameToUtf8(map.name);
    const std::string written = NoteNameText(utf8);
    names += written == NoteNamesTitle(map, options) && changes(utf8, written) ? 1 : 0;
  }
  return names;
}

std::string NoteNamesTitle(const DrumMap& map, const WriteOptions& options) {
  const std::string mapName = NoteNameText(map.nameToUtf8(map.name));
  if (!mapName.empty() && mapName != kDefaultTitle) return mapName;
  const std::string stem = NoteNameText(options.outputStem);
  if (!stem.empty()) return stem;
  return mapName.empty() ? kDefaultTitle : mapName;
}
