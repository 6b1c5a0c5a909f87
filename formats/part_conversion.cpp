#include "formats/part_conversion.h"

#include "codec/lines.h"
#include "codec/utf8_conversion.h"
#include "model/name_text.h"

namespace {

// "1", "1 and 3", "1, 2 and 3".
std::string ChannelNumbers(const std::bitset<16>& channels) {
  std::vector<std::string> numbers;
  for (int channel = 0; channel < 16; ++channel)
    if (channels[static_cast<std::size_t>(channel)]) numbers.push_back(std::to_string(channel + 1));
  std::vector<const char*> words;
  for (const std::string& number : numbers) words.push_back(number.c_str());
  return JoinedWithAnd(words);
}

}  // namespace

std::string PartMapName(const DrumMap& map, const std::string& stem) {
  return OneLineName(CutText(map.name.empty() ? Utf8AsIs(stem) : map.nameToUtf8(map.name), kMapNameMaxBytes));
}

PartMoves MovesBetween(const DrumMap& from, const DrumMap& to, const std::string& toName) {
  PartMoves moves;
  moves.remap = RemapMap(from, to);
  for (int note = 0; note < kNoteCount; ++note) {
    const NoteRemap& remap = moves.remap.notes[static_cast<std::size_t>(note)];
    moves.table[static_cast<std::size_t>(note)] = remap.named ? remap.toNote : -1;
    const MapNote& named = to.notes[static_cast<std::size_t>(note)];
    moves.notQuiet[static_cast<std::size_t>(note)] = IsNamed(named);
    if (IsNamed(named)) moves.toNames[static_cast<std::size_t>(note)] = to.namesToUtf8(named.name);
  }
  moves.toName = toName;
  return moves;
}

std::string NoNoteOnChannel(const MidiFile& file, int channel) {
  std::bitset<16> channels;
  for (const NoteEvent& event : file.notes) {
    if (channel == kAllChannels || event.channel == channel) return std::string();
    channels.set(event.channel);
  }
  if (channels.none()) return "the part plays no note";
  return "the part plays no note on " + ChannelWords(channel) + ", only on channel" +
         (channels.count() == 1 ? " " : "s ") + ChannelNumbers(channels);
}

std::string ChannelWords(int channel) {
  return channel == kAllChannels ? std::string("every channel") : "channel " + std::to_string(channel + 1);
}

bool MovePart(std::string_view bytes, const std::string& partStem, const PartMoves& moves, int channel,
              MovedPart& part, std::string& reason) {
  part = MovedPart();
  MidiFile file;
  if (!ReadMidiFile(bytes, file, reason)) return false;
  for (const NoteEvent& event : file.notes)
    if (channel == kAllChannels || event.channel == channel) ++part.events;
  if (part.events == 0) {
    reason = NoNoteOnChannel(file, channel);
    return false;
  }
  PartRemapOptions options;
  options.channel = channel;
  options.notQuiet = moves.notQuiet;
  part.remap = RemapPart(bytes, file, moves.table, options);
  part.bytes = std::move(part.remap.bytes);
  part.remap.bytes.clear();
  part.moved = part.remap.bytesChanged;
  part.stem = MovedPartStem(partStem, moves.toName);
  part.type = MovedPartFileType(file.headerPosition != 0);
  part.fileName = OutputFileName(part.stem, part.type);
  part.report.push_back(std::to_string(part.moved) + " of " + std::to_string(part.events) +
                        (part.events == 1 ? " note event on " : " note events on ") + ChannelWords(channel) +
                        " moved to " + moves.toName);
  for (std::string& line : DescribePartRemap(part.remap)) part.report.push_back(std::move(line));
  return true;
}

bool MovePart(std::string_view bytes, const std::string& partStem, const DrumMap& from, const DrumMap& to,
              const std::string& toName, int channel, MovedPart& part, std::string& reason) {
  return MovePart(bytes, partStem, MovesBetween(from, to, toName), channel, part, reason);
}
