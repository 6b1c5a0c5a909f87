#include "real_maps.h"

#include "data_maps.h"
#include "model/general_midi_percussion.h"

namespace test {

std::vector<RealMap> RealMaps() {
  return {
      {"General MIDI", GeneralMidiMap(GeneralMidiLevel::k1)},
      {"General MIDI 2", GeneralMidiMap(GeneralMidiLevel::k2)},
      {"a sampled kit (REAPER)", ReadDataMap("reaper/kit-underscores-left-right-descending.txt")},
      {"a game chart (REAPER)", ReadDataMap("reaper/game-chart-drums-notes-up-to-127.txt")},
      {"French drumset (MuseScore)", ReadDataMap("musescore/french-names-ms1-format.drm")},
      {"SFZ kit", ReadDataMap("sfz/labels-in-blocks-same-name-twice.sfz")},
      {"drum module (midnam)", ReadDataMap("midnam/duplicate-and-missing-note-lists.midnam")},
      {"drum machine, toms numbered up (midnam)", ReadDataMap("midnam/numbered-toms-rising-50-lists.midnam")},
      {"drum machine, abbreviations (midnam)",
       ReadDataMap("midnam/two-letter-abbreviations.midnam", "Custom Drums Notes")},
      {"XG Rock Kit (.ins)", ReadDataMap("ins/gm-gs-xg-based-on-and-wildcards.ins", "XG Rock Kit")},
      {"GS Room Set (.ins)", ReadDataMap("ins/gm-gs-xg-based-on-and-wildcards.ins", "Roland GS Room Set")},
  };
}

}  // namespace test
