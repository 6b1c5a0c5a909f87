#include "writers/note_list.h"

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

std::string NoteNamesTitle(const DrumMap& map, const WriteOptions& options) {
  const std::string mapName = NoteNameText(map.nameToUtf8(map.name));
  if (!mapName.empty() && mapName != kDefaultTitle) return mapName;
  const std::string stem = NoteNameText(options.outputStem);
  if (!stem.empty()) return stem;
  return mapName.empty() ? kDefaultTitle : mapName;
}
