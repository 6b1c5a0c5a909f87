#include "formats/part_summary.h"

#include "codec/printable_text.h"
#include "model/note_name.h"
#include "pieces/kit_pieces.h"

namespace {

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "format 1, 2 tracks, 480 ticks a quarter note"; a RIFF MIDI file says so.
std::string FileWords(const MidiFile& file) {
  std::string text = file.headerPosition != 0 ? "RIFF MIDI file (RMID), format " : "MIDI file, format ";
  text +=
      std::to_string(file.format) + ", " + Plural(static_cast<std::size_t>(file.tracks), "track", "tracks");
  if (file.division & 0x8000) {
    // SMPTE: the frames a second as a negative byte, then ticks a frame.
    const int frames = 256 - (file.division >> 8);
    text += ", " + std::to_string(frames) + " frames a second of " +
            Plural(file.division & 0xFF, "tick", "ticks");
  } else {
    text += ", " + Plural(file.division, "tick", "ticks") + " a quarter note";
  }
  return text;
}

}  // namespace

TextTable PartNoteTable(const MidiFile& file, int channel, const DrumMap& from, const PartMoves* moves,
                        std::int32_t octaveOfNote60) {
  TextTable table;
  table.headings = {"Note", "Key", "Hits", "Events", "Name", "Piece"};
  if (moves != nullptr) table.headings.insert(table.headings.end(), {"To", "To name", "How"});
  std::array<int, 128> events, hits;
  CountNotes(file, channel, events, hits);
  const std::array<NotePiece, kNoteCount> pieces =
      moves != nullptr ? moves->remap.fromPieces : PiecesOfMap(from);
  for (int note = 0; note < kNoteCount; ++note) {
    const auto n = static_cast<std::size_t>(note);
    if (events[n] == 0) continue;
    char key[kNoteNameSize];
    FormatNoteName(key, note, octaveOfNote60);
    const bool named = IsNamed(from.notes[n]);
    std::vector<std::string> row = {std::to_string(note),
                                    key,
                                    std::to_string(hits[n]),
                                    std::to_string(events[n]),
                                    named ? from.namesToUtf8(from.notes[n].name) : std::string(),
                                    named ? DescribePiece(pieces[n]) : std::string()};
    if (moves != nullptr) {
      const NoteRemap& remap = moves->remap.notes[n];
      const int to = moves->table[n] >= 0 ? moves->table[n] : note;
      row.push_back(std::to_string(to));
      row.push_back(moves->toNames[static_cast<std::size_t>(to)]);
      row.push_back(remap.named ? RemapHowWords(remap.how) : "unnamed");
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

bool PartSummary(std::string_view bytes, int channel, const DrumMap& from, const PartMoves* moves,
                 const PartMapNames& names, std::int32_t octaveOfNote60, std::string& text,
                 std::string& reason) {
  MidiFile file;
  if (!ReadMidiFile(bytes, file, reason)) return false;
  text = FileWords(file) + "\n";
  // The maps' names and the report's lines as the table's cells: no
  // control byte reaches the terminal.
  text += "remap from: " + EscapedControls(names.from, false) + "\n";
  if (moves != nullptr) text += "remap to: " + EscapedControls(names.to, false) + "\n";
  const TextTable table = PartNoteTable(file, channel, from, moves, octaveOfNote60);
  std::size_t events = 0;
  for (const NoteEvent& event : file.notes) events += channel == kAllChannels || event.channel == channel;
  text += ChannelWords(channel) + ": " + Plural(table.rows.size(), "note", "notes") + ", " +
          Plural(events, "note event", "note events") + "\n";
  text += TableText(table);
  if (events == 0) {
    text += NoNoteOnChannel(file, channel) + "\n";
    return true;
  }
  if (moves == nullptr) return true;
  // What moving it does.
  MovedPart part;
  if (!MovePart(bytes, std::string(), *moves, channel, part, reason)) return false;
  for (const std::string& line : part.report) text += EscapedControls(line, false) + "\n";
  return true;
}
