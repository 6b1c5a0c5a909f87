#include "writers/note_list.h"

#include "codec/lines.h"
#include "model/name_text.h"
#include "model/note_name.h"

namespace {

constexpr char kDefaultTitle[] = "Untitled";

NamedNote Named(const DrumMap& map, const WriteOptions& options, int note) {
  if (!IsNamed(map.notes[static_cast<std::size_t>(note)])) return {note, std::string()};
  const std::string name = NoteNameText(map.namesToUtf8(map.notes[static_cast<std::size_t>(note)].name));
  if (name.empty()) return {note, std::string()};
  std::string label;
  if (options.addNoteNames) label = BracketedNoteName(note, options.octaveOfNote60);
  return {note, label + name};
}

}  // namespace

std::vector<NamedNote> NamedNotes(const DrumMap& map, const WriteOptions& options) {
  std::vector<NamedNote> notes;
  for (int note = 0; note < kNoteCount; ++note) {
    if (!IsNamed(map.notes[static_cast<std::size_t>(note)])) continue;
    NamedNote named = Named(map, options, note);
    if (!named.name.empty()) notes.push_back(std::move(named));
  }
  return notes;
}

std::vector<NamedNote> ListedNotes(const DrumMap& map, const WriteOptions& options) {
  std::vector<NamedNote> notes;
  auto add = [&](int note) {
    NamedNote named = Named(map, options, note);
    if (!named.name.empty() || map.notes[static_cast<std::size_t>(note)].colour)
      notes.push_back(std::move(named));
  };
  if (map.order && options.moveEmptyPadsToEnd) {
    for (const std::uint8_t note : *map.order) add(note);
  } else {
    for (int note = 0; note < kNoteCount; ++note) add(note);
  }
  return notes;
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
  const auto changes = [replaces](const std::string& utf8, const std::string& written) {
    return written != TrimBlanks(utf8) || replaces(written);
  };
  std::size_t names = 0;
  for (const MapNote& note : map.notes) {
    if (!IsNamed(note)) continue;
    const std::string utf8 = map.namesToUtf8(note.name);
    const std::string written = NoteNameText(utf8);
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
