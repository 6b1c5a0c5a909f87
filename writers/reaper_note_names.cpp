#include "writers/reaper_note_names.h"

#include "writers/note_list.h"

std::string WriteReaperNoteNames(const DrumMap& map, const WriteOptions& options) {
  std::string out = "# ";
  AppendOnOneLine(out, NoteNamesTitle(map, options));
  out += '\n';
  for (const NamedNote& note : NamedNotes(map, options)) {
    out += std::to_string(note.note);
    out += '\t';
    AppendOnOneLine(out, note.name);
    out += '\n';
  }
  return out;
}
