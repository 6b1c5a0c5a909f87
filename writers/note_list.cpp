#include "writers/note_list.h"

#include "model/note_name.h"

namespace {

constexpr char kDefaultTitle[] = "Untitled";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

NamedNote Named(const DrumMap& map, const WriteOptions& options, int note) {
  if (!IsNamed(map.notes[static_cast<std::size_t>(note)])) return {note, std::string()};
  const std::string name = NoteNameText(map.namesToUtf8(map.notes[static_cast<std::size_t>(note)].name));
  if (name.empty()) return {note, std::string()};
  std::string label;
  if (options.addNoteNames) label = BracketedNoteName(note, options.octaveOfNote60);
  return {note, label + name};
}

}  // namespace

std::string_view FileStem(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return path;
}

std::string NoteNameText(std::string_view utf8) {
  std::size_t first = 0, last = utf8.size();
  while (first < last && IsBlank(utf8[first])) ++first;
  while (last > first && IsBlank(utf8[last - 1])) --last;
  std::string out;
  out.reserve(last - first);
  for (std::size_t i = first; i < last; ++i) {
    // U+0080-U+009F are C2 80 to C2 9F.
    if (utf8[i] == '\xC2' && i + 1 < last && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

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
    if (!named.name.empty() || map.notes[static_cast<std::size_t>(note)].colour) notes.push_back(std::move(named));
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

void AppendOnOneLine(std::string& out, std::string_view text) {
  for (const char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}
