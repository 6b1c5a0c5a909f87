#include "formats/remap_summary.h"

#include "model/note_name.h"

TextTable RemapNoteTable(const ReadResult& read, const DrumMap& target, const MapRemap& remap,
                         std::int32_t octaveOfNote60) {
  TextTable table;
  table.headings = {"Note", "Key", "Name", "Piece", "To", "To name", "How"};
  const DrumMap& map = read.map;
  for (int number = 0; number < kNoteCount; ++number) {
    const NoteRemap& to = remap.notes[static_cast<std::size_t>(number)];
    if (!to.named) continue;
    char key[kNoteNameSize];
    FormatNoteName(key, number, octaveOfNote60);
    std::vector<std::string> row = {std::to_string(number), key,
                                    map.namesToUtf8(map.notes[static_cast<std::size_t>(number)].name),
                                    DescribePiece(remap.fromPieces[static_cast<std::size_t>(number)])};
    if (to.toNote >= 0) {
      row.push_back(std::to_string(to.toNote));
      row.push_back(target.namesToUtf8(target.notes[static_cast<std::size_t>(to.toNote)].name));
    } else {
      row.insert(row.end(), {"", ""});
    }
    row.push_back(RemapHowWords(to.how));
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string RemapSummary(const ReadResult& read, const DrumMap& target, const std::string& targetName,
                         std::int32_t octaveOfNote60) {
  const DrumMap& map = read.map;
  std::string text =
      "format: " + std::string(read.format->commandLineName) + " (" + read.format->description + ")\n";
  text += "title: " + (map.name.empty() ? std::string("(none)") : map.nameToUtf8(map.name)) + "\n";
  text += "remap to: " + targetName + "\n";
  const TextTable table = RemapNoteTable(read, target, RemapMap(map, target), octaveOfNote60);
  text +=
      std::to_string(table.rows.size()) + (table.rows.size() == 1 ? " named note" : " named notes") + "\n";
  return text + TableText(table);
}

std::string RemapCountsLine(const DrumMap& from, const MapRemap& remap, const std::string& targetName) {
  const RemapCounts counts = CountRemap(remap);
  const int matched = counts.same + counts.nearest;
  std::string text = "remap to " + targetName + ": " + std::to_string(matched) +
                     (matched == 1 ? " note" : " notes") + " matched (" + std::to_string(counts.same) +
                     " the same, " + std::to_string(counts.nearest) + " the nearest articulation), " +
                     std::to_string(counts.fallback) + " fell back, " + std::to_string(counts.none) +
                     " had none";
  for (std::size_t i = 0; i < counts.notesWithNone.size(); ++i) {
    if (i == 10) {
      text += ", ...";
      break;
    }
    const int note = counts.notesWithNone[i];
    text += (i == 0 ? ": " : ", ") + std::to_string(note) + " " +
            from.namesToUtf8(from.notes[static_cast<std::size_t>(note)].name);
  }
  return text;
}
