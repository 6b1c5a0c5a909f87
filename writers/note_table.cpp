#include "writers/note_table.h"

#include <algorithm>

#include "model/map_losses.h"
#include "model/name_text.h"
#include "pieces/remap.h"
#include "writers/note_list.h"

namespace {

// A field in quotes, on one line.
void AppendQuoted(std::string& out, std::string_view text) {
  std::string line;
  AppendOnOneLine(line, text);
  out += '"';
  for (const char c : line) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::string WriteNoteTable(const DrumMap& map, const WriteOptions& options) {
  MapRemap remap;
  if (options.remapTo != nullptr) remap = RemapMap(map, *options.remapTo);
  std::string out = options.remapTo != nullptr ? "note,name,to note,to name,how\r\n" : "note,name\r\n";
  bool ascii = true;
  for (const NamedNote& note : NamedNotes(map, options)) {
    out += std::to_string(note.note);
    out += ',';
    AppendQuoted(out, note.name);
    if (options.remapTo != nullptr) {
      const NoteRemap& to = remap.notes[static_cast<std::size_t>(note.note)];
      out += ',';
      if (to.toNote >= 0) {
        out += std::to_string(to.toNote);
        out += ',';
        const MapNote& target = options.remapTo->notes[static_cast<std::size_t>(to.toNote)];
        AppendQuoted(out, NoteNameText(options.remapTo->namesToUtf8(target.name)));
      } else {
        out += ",";
      }
      out += ',';
      out += RemapHowWords(to.how);
    }
    out += "\r\n";
  }
  for (const char c : out) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  return ascii ? out : "\xEF\xBB\xBF" + out;
}

std::vector<std::string> NoteTableLosses(const DrumMap& map, const WriteOptions& options) {
  // A name's control characters become blanks, as on every one-line format.
  const std::size_t replaced = NamesWithReplacedCharacters(
      map, options,
      [](std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; });
      },
      false);
  if (replaced == 0) return {};
  return {ReplacedCharactersLoss(replaced)};
}
