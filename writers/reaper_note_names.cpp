#include "writers/reaper_note_names.h"

#include <algorithm>

#include "model/map_losses.h"
#include "writers/note_list.h"

std::string WriteReaperNoteNames(const DrumMap& map, const WriteOptions& options) {
  const std::string title = NoteNamesTitle(map, options);
  const NoteNames notes = NamedNotes(map, options);
  std::string out;
  out.reserve(3 + title.size() + notes.TextSize() + 5 * notes.size());  // "NNN\t" and '\n' a note
  out += "# ";
  AppendOnOneLine(out, title);
  out += '\n';
  for (const NamedNote& note : notes) {
    out += std::to_string(note.note);
    out += '\t';
    AppendOnOneLine(out, note.name);
    out += '\n';
  }
  return out;
}

std::vector<std::string> ReaperNoteNamesLosses(const DrumMap& map, const WriteOptions& options) {
  std::vector<std::string> losses;
  const std::size_t replaced = NamesWithReplacedCharacters(
      map, options,
      [](std::string_view text) {
        return std::any_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; });
      },
      true);
  if (replaced > 0) losses.push_back(ReplacedCharactersLoss(replaced));
  if (const std::string title = NoteNamesTitle(map, options); TitleIsLost(map, title, IsGenericTitle(title)))
    losses.push_back(
        TitleNotReadBackLoss(title, "a comment without a letter or digit, or a program's header line,"));
  return losses;
}
