#include "real_maps.h"

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "formats/conversion.h"
#include "model/general_midi_percussion.h"

namespace test {

namespace {

DrumMap ReadData(const std::string& path, const std::string& list = "") {
  InputSettings settings;
  settings.read.list = list;
  ReadResult read;
  std::string reason;
  EXPECT_TRUE(ReadMapBytes(ReadBytes(SourcePath("tests/data/" + path)), settings, read, reason))
      << path << ": " << reason;
  return read.map;
}

}  // namespace

std::vector<RealMap> RealMaps() {
  return {
      {"General MIDI", GeneralMidiMap(GeneralMidiLevel::k1)},
      {"General MIDI 2", GeneralMidiMap(GeneralMidiLevel::k2)},
      {"a sampled kit (REAPER)", ReadData("reaper/kit-underscores-left-right-descending.txt")},
      {"a game chart (REAPER)", ReadData("reaper/game-chart-drums-notes-up-to-127.txt")},
      {"French drumset (MuseScore)", ReadData("musescore/french-names-ms1-format.drm")},
      {"SFZ kit", ReadData("sfz/labels-in-blocks-same-name-twice.sfz")},
      {"drum module (midnam)", ReadData("midnam/duplicate-and-missing-note-lists.midnam")},
      {"drum machine, toms numbered up (midnam)", ReadData("midnam/numbered-toms-rising-50-lists.midnam")},
      {"drum machine, abbreviations (midnam)",
       ReadData("midnam/two-letter-abbreviations.midnam", "Custom Drums Notes")},
      {"XG Rock Kit (.ins)", ReadData("ins/gm-gs-xg-based-on-and-wildcards.ins", "XG Rock Kit")},
      {"GS Room Set (.ins)", ReadData("ins/gm-gs-xg-based-on-and-wildcards.ins", "Roland GS Room Set")},
  };
}

}  // namespace test
