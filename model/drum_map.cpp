#include "model/drum_map.h"

DrumMap MapFromPads(const std::vector<std::string>& pads) {
  DrumMap map;
  for (std::size_t pad = 0; pad < pads.size() && pad < static_cast<std::size_t>(kPadCount); ++pad)
    map.notes[pad + kFirstPadNote].name = pads[pad];
  return map;
}

bool IsNamed(const MapNote& note) { return !note.name.empty(); }

bool HoldsNothing(const DrumMap& map) {
  for (int number = 0; number < kNoteCount; ++number) {
    const MapNote& note = map.notes[static_cast<std::size_t>(number)];
    if (IsNamed(note) || note.colour || HasOwnOutputNote(note, number) || HasOwnChannel(note) ||
        HasOwnMute(note) || HasOwnDisplayNote(note, number) || HasOwnHeadSymbol(note) || HasOwnVoice(note))
      return false;
  }
  return true;
}

bool IsPlaceholder(std::string_view name) {
  for (const char c : name)
    if (c != '-' && c != ' ' && c != '\t') return false;
  return true;
}

bool HasOwnOutputNote(const MapNote& note, int number) {
  return note.settings.outputNote && *note.settings.outputNote != number;
}
bool HasOwnChannel(const MapNote& note) {
  return note.settings.channel && *note.settings.channel != kDefaultChannel;
}
bool HasOwnMute(const MapNote& note) { return note.settings.mute && *note.settings.mute; }
bool HasOwnDisplayNote(const MapNote& note, int number) {
  return note.settings.displayNote && *note.settings.displayNote != number;
}
bool HasOwnHeadSymbol(const MapNote& note) {
  return note.settings.headSymbol && *note.settings.headSymbol != 0;
}
bool HasOwnVoice(const MapNote& note) { return note.settings.voice && *note.settings.voice != 0; }
