#include "model/general_midi_percussion.h"

namespace {

constexpr const char* kNames[] = {
    "Acoustic Bass Drum",  // 35
    "Bass Drum 1",
    "Side Stick",
    "Acoustic Snare",
    "Hand Clap",
    "Electric Snare",
    "Low Floor Tom",
    "Closed Hi-Hat",
    "High Floor Tom",
    "Pedal Hi-Hat",
    "Low Tom",
    "Open Hi-Hat",
    "Low-Mid Tom",
    "Hi-Mid Tom",
    "Crash Cymbal 1",
    "High Tom",
    "Ride Cymbal 1",
    "Chinese Cymbal",
    "Ride Bell",
    "Tambourine",
    "Splash Cymbal",
    "Cowbell",
    "Crash Cymbal 2",
    "Vibraslap",
    "Ride Cymbal 2",
    "Hi Bongo",
    "Low Bongo",
    "Mute Hi Conga",
    "Open Hi Conga",
    "Low Conga",
    "High Timbale",
    "Low Timbale",
    "High Agogo",
    "Low Agogo",
    "Cabasa",
    "Maracas",
    "Short Whistle",
    "Long Whistle",
    "Short Guiro",
    "Long Guiro",
    "Claves",
    "Hi Wood Block",
    "Low Wood Block",
    "Mute Cuica",
    "Open Cuica",
    "Mute Triangle",
    "Open Triangle",  // 81
};
static_assert(sizeof kNames / sizeof kNames[0] ==
                  kLastGeneralMidiPercussionNote - kFirstGeneralMidiPercussionNote + 1,
              "one name for each note from 35 to 81");

// General MIDI 2's notes below and above General MIDI's.
constexpr const char* kLevel2Below[] = {
    "High Q", "Slap",         "Scratch Push",    "Scratch Pull",
    "Sticks", "Square Click", "Metronome Click", "Metronome Bell",  // 27-34
};
constexpr const char* kLevel2Above[] = {
    "Shaker", "Jingle Bell", "Belltree", "Castanets", "Mute Surdo", "Open Surdo",  // 82-87
};
static_assert(sizeof kLevel2Below / sizeof kLevel2Below[0] ==
                  kFirstGeneralMidiPercussionNote - kFirstGeneralMidi2PercussionNote,
              "one name for each note from 27 to 34");
static_assert(sizeof kLevel2Above / sizeof kLevel2Above[0] ==
                  kLastGeneralMidi2PercussionNote - kLastGeneralMidiPercussionNote,
              "one name for each note from 82 to 87");

}  // namespace

const char* GeneralMidiPercussionName(int note, GeneralMidiLevel level) {
  if (note >= kFirstGeneralMidiPercussionNote && note <= kLastGeneralMidiPercussionNote)
    return kNames[note - kFirstGeneralMidiPercussionNote];
  if (level != GeneralMidiLevel::k2) return nullptr;
  if (note >= kFirstGeneralMidi2PercussionNote && note < kFirstGeneralMidiPercussionNote)
    return kLevel2Below[note - kFirstGeneralMidi2PercussionNote];
  if (note > kLastGeneralMidiPercussionNote && note <= kLastGeneralMidi2PercussionNote)
    return kLevel2Above[note - kLastGeneralMidiPercussionNote - 1];
  return nullptr;
}

void FillEmptyNotesWithGeneralMidiNames(DrumMap& map, GeneralMidiLevel level) {
  for (int note = 0; note < kNoteCount; ++note) {
    const char* name = GeneralMidiPercussionName(note, level);
    if (name != nullptr && !IsNamed(map.notes[static_cast<std::size_t>(note)]))
      map.notes[static_cast<std::size_t>(note)].name = name;
  }
}

DrumMap GeneralMidiMap(GeneralMidiLevel level) {
  DrumMap map;
  map.name = level == GeneralMidiLevel::k2 ? "General MIDI Level 2" : "General MIDI";
  FillEmptyNotesWithGeneralMidiNames(map, level);
  return map;
}
