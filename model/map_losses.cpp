#include "model/map_losses.h"

#include <algorithm>
#include <cstring>

#include "codec/lines.h"
#include "model/name_text.h"
#include "model/note_name.h"

namespace {

std::string Notes(int count) { return std::to_string(count) + (count == 1 ? " note" : " notes"); }

}  // namespace

std::vector<std::string> LossesWriting(const DrumMap& map, const FormatHolds& holds,
                                       const WriteOptions& options) {
  struct Kind {
    const char* name;
    bool held;
    bool (*own)(const MapNote&, int);
  };
  const Kind kinds[] = {
      {"output note", holds.outputNote,
       [](const MapNote& n, int number) { return HasOwnOutputNote(n, number); }},
      {"channel", holds.channel, [](const MapNote& n, int) { return HasOwnChannel(n); }},
      {"mute", holds.mute, [](const MapNote& n, int) { return HasOwnMute(n); }},
      {"display note", holds.displayNote,
       [](const MapNote& n, int number) { return HasOwnDisplayNote(n, number); }},
      {"head symbol", holds.headSymbol, [](const MapNote& n, int) { return HasOwnHeadSymbol(n); }},
      {"voice", holds.voice, [](const MapNote& n, int) { return HasOwnVoice(n); }},
  };
  std::vector<const char*> lostKinds;
  int notesWithLostSettings = 0;
  int colours = 0;
  int cut = 0;
  bool kindLost[std::size(kinds)] = {};
  for (int number = 0; number < kNoteCount; ++number) {
    const MapNote& note = map.notes[static_cast<std::size_t>(number)];
    bool lost = false;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
      if (kinds[k].held || !kinds[k].own(note, number)) continue;
      lost = true;
      kindLost[k] = true;
    }
    notesWithLostSettings += lost ? 1 : 0;
    colours += note.colour && !holds.colour ? 1 : 0;
    if (holds.nameBytes > 0 && IsNamed(note)) {
      char prefix[kNoteNameSize] = {};
      if (options.addNoteNames) FormatNoteName(prefix, number, options.octaveOfNote60);
      cut += std::strlen(prefix) + note.name.size() > holds.nameBytes ? 1 : 0;
    }
  }
  for (std::size_t k = 0; k < std::size(kinds); ++k)
    if (kindLost[k]) lostKinds.push_back(kinds[k].name);

  std::vector<std::string> losses;
  if (notesWithLostSettings > 0)
    losses.push_back(JoinedWithAnd(lostKinds) + " of " + Notes(notesWithLostSettings) +
                     (notesWithLostSettings == 1 ? " is" : " are") + " not carried over");
  if (colours > 0)
    losses.push_back((colours == 1 ? "the colour of " : "the colours of ") + Notes(colours) +
                     (colours == 1 ? " is" : " are") + " not carried over");
  if (map.order && options.moveEmptyPadsToEnd && !holds.order)
    losses.push_back("the order of the list is not carried over");
  if (cut > 0) losses.push_back(CutNamesLoss(static_cast<std::size_t>(cut), holds.nameBytes));
  // "Untitled" is the default name, no name of the map's own.
  if (!holds.title && map.source.nameFrom == MapNameFrom::kInput && !map.name.empty() && map.name != "Untitled")
    losses.push_back("the map's name is not carried over");
  if (!holds.namesAsBytes)
    if (std::string loss = EightBitNamesLoss(map); !loss.empty()) losses.push_back(std::move(loss));
  if (holds.ownLosses != nullptr)
    for (std::string& loss : holds.ownLosses(map, options)) losses.push_back(std::move(loss));
  return losses;
}

std::string CutNamesLoss(std::size_t names, std::size_t bytes) {
  return std::to_string(names) + (names == 1 ? " name is" : " names are") + " cut to " +
         std::to_string(bytes) + " bytes";
}

std::string ReplacedOnReadingLoss(std::size_t names) {
  return "control characters (or U+FFFE, U+FFFF) are replaced in " + std::to_string(names) +
         (names == 1 ? " name" : " names");
}

std::string EightBitNamesLoss(const DrumMap& map) {
  if (map.namesToUtf8 != &Windows1252ToUtf8) return std::string();
  int notUtf8 = -1;
  std::size_t changed = 0;
  const std::string* example = nullptr;
  for (int number = 0; number < kNoteCount; ++number) {
    const std::string& name = map.notes[static_cast<std::size_t>(number)].name;
    if (!IsValidUtf8(name)) {
      if (notUtf8 < 0) notUtf8 = number;
    } else if (std::any_of(name.begin(), name.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      if (changed++ == 0) example = &name;
    }
  }
  if (notUtf8 < 0 || changed == 0) return std::string();
  const auto quoted = [](const std::string& text) {
    return "\"" + (text.size() > 40 ? CutText(text, 40) + "..." : text) + "\"";
  };
  return "the name of note " + std::to_string(notUtf8) +
         " is not UTF-8, so every name is read as Windows-1252: " + std::to_string(changed) +
         (changed == 1 ? " name written in UTF-8 reads " : " names written in UTF-8 read ") + "otherwise (" +
         quoted(*example) + " as " + quoted(Windows1252ToUtf8(*example)) + ")";
}

std::string ReplacedCharactersLoss(std::size_t names) {
  return "characters that the format cannot hold are replaced in " + std::to_string(names) +
         (names == 1 ? " name" : " names");
}
