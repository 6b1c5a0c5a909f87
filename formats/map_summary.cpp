#include "formats/map_summary.h"

#include <algorithm>

#include "codec/printable_text.h"
#include "model/note_name.h"
#include "pieces/kit_pieces.h"

namespace {

std::string Hex(std::uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

std::string Colour(std::uint32_t argb) {
  return "#" + ((argb >> 24) == 0xFF ? Hex(argb & 0xFFFFFF, 6) : Hex(argb, 8));
}

std::string Channel(int channel) { return channel == kTrackChannel ? "track" : std::to_string(channel + 1); }

// Text of the input, for a terminal: its control characters as \xNN, as
// drummap-export's messages show them.
std::string Shown(const std::string& text) { return EscapedControls(text, false); }

std::string Joined(const std::vector<std::string>& names, const std::string& read) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + Shown(name) + (name == read ? " (read)" : "");
  return text;
}

}  // namespace

TextTable NamedNoteTable(const ReadResult& read, std::int32_t octaveOfNote60) {
  const FormatHolds& holds = read.format->holds;
  TextTable table;
  table.headings = {"Note", "Key", "Name"};
  if (holds.outputNote) table.headings.push_back("Out");
  if (holds.channel) table.headings.push_back("Channel");
  if (holds.mute) table.headings.push_back("Mute");
  if (holds.displayNote) table.headings.push_back("Shown as");
  if (holds.headSymbol) table.headings.push_back("Head");
  if (holds.voice) table.headings.push_back("Voice");
  if (holds.colour) table.headings.push_back("Colour");
  table.headings.push_back("Piece");
  const DrumMap& map = read.map;
  const std::array<NotePiece, kNoteCount> pieces = PiecesOfMap(map);
  for (int number = 0; number < kNoteCount; ++number) {
    const MapNote& note = map.notes[static_cast<std::size_t>(number)];
    if (!IsNamed(note)) continue;
    char key[kNoteNameSize];
    FormatNoteName(key, number, octaveOfNote60);
    std::vector<std::string> row = {std::to_string(number), key, map.namesToUtf8(note.name)};
    const NoteSettings& s = note.settings;
    if (holds.outputNote) row.push_back(std::to_string(s.outputNote.value_or(number)));
    if (holds.channel) row.push_back(Channel(s.channel.value_or(kDefaultChannel)));
    if (holds.mute) row.push_back(s.mute.value_or(false) ? "yes" : "");
    if (holds.displayNote) {
      FormatNoteName(key, s.displayNote.value_or(number), octaveOfNote60);
      row.push_back(key);
    }
    if (holds.headSymbol) row.push_back(std::to_string(s.headSymbol.value_or(0)));
    if (holds.voice) row.push_back(std::to_string(s.voice.value_or(0)));
    if (holds.colour) row.push_back(note.colour ? Colour(*note.colour) : "");
    row.push_back(DescribePiece(pieces[static_cast<std::size_t>(number)]));
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string MapSummary(const ReadResult& read, std::int32_t octaveOfNote60) {
  const DrumMap& map = read.map;
  std::string text =
      "format: " + std::string(read.format->commandLineName) + " (" + read.format->description + ")\n";
  text += "title: " + (map.name.empty() ? std::string("(none)") : Shown(map.nameToUtf8(map.name))) + "\n";
  if (!map.source.models.empty()) text += "models: " + Joined(map.source.models, "") + "\n";
  if (!map.source.lists.empty())
    text += "note-name lists: " + Joined(map.source.lists, map.source.list) + "\n";
  const TextTable table = NamedNoteTable(read, octaveOfNote60);
  text +=
      std::to_string(table.rows.size()) + (table.rows.size() == 1 ? " named note" : " named notes") + "\n";
  return text + TableText(table);
}

std::string TableText(const TextTable& shownTable) {
  if (shownTable.rows.empty()) return std::string();
  // A name's control characters are never sent to the terminal.
  TextTable table = shownTable;
  for (std::vector<std::string>& row : table.rows)
    for (std::string& cell : row) cell = Shown(cell);
  // Columns as wide as their widest cell, in characters.
  auto width = [](const std::string& cell) {
    return static_cast<std::size_t>(std::count_if(
        cell.begin(), cell.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths;
  for (const std::string& heading : table.headings) widths.push_back(width(heading));
  for (const auto& row : table.rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], width(row[i]));
  auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out += cells[i];
      if (i + 1 < cells.size()) out += std::string(widths[i] - width(cells[i]) + 2, ' ');
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  std::string text = line(table.headings);
  for (const auto& row : table.rows) text += line(row);
  return text;
}

std::string NoNoteNames(const ReadResult& read) {
  for (const MapNote& note : read.map.notes)
    if (IsNamed(note)) return std::string();
  std::string reason = std::string("no note names: read as ") + read.format->description;
  if (!read.map.source.found.empty()) reason += ", found " + read.map.source.found;
  if (read.mayBeAKit) reason += "; if it is a kit, give --from kit";
  return reason;
}
