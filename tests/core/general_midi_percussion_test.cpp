#include "model/general_midi_percussion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "export/export_state.h"
#include "export_state_setup.h"

namespace {

TEST(GeneralMidiPercussion, NamesOfNotes35To81) {
  const struct {
    int note;
    const char* name;
  } cases[] = {
      {35, "Acoustic Bass Drum"}, {36, "Bass Drum 1"},   {38, "Acoustic Snare"},
      {42, "Closed Hi-Hat"},      {44, "Pedal Hi-Hat"},  {46, "Open Hi-Hat"},
      {49, "Crash Cymbal 1"},     {51, "Ride Cymbal 1"}, {56, "Cowbell"},
      {60, "Hi Bongo"},           {69, "Cabasa"},        {75, "Claves"},
      {79, "Open Cuica"},         {80, "Mute Triangle"}, {81, "Open Triangle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_STREQ(GeneralMidiPercussionName(c.note), c.name);
  }
  std::set<std::string> distinct;
  for (int note = 35; note <= 81; ++note) {
    SCOPED_TRACE(note);
    const char* name = GeneralMidiPercussionName(note);
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(std::string(name).empty());
    distinct.insert(name);
  }
  EXPECT_EQ(distinct.size(), 47u) << "a name given twice";
  for (int note : {-1, 0, 34, 82, 127, 1000}) EXPECT_EQ(GeneralMidiPercussionName(note), nullptr) << note;
}

TEST(GeneralMidiPercussion, FillsUnnamedPercussionNotesOnly) {
  DrumMap map;
  map.notes[34].name = "Below";
  map.notes[35].name = "Mine";  // named, kept
  map.notes[82].name = "Above";
  map.notes[36].settings.channel = 3;  // settings stay with the note
  FillEmptyNotesWithGeneralMidiNames(map);
  for (int note = 0; note < kNoteCount; ++note) {
    SCOPED_TRACE(note);
    std::string expected;
    if (note == 34)
      expected = "Below";
    else if (note == 35)
      expected = "Mine";
    else if (note == 82)
      expected = "Above";
    else if (note >= 35 && note <= 81)
      expected = GeneralMidiPercussionName(note);
    EXPECT_EQ(map.notes[note].name, expected);
  }
  EXPECT_EQ(map.notes[36].settings.channel, 3);
}

}  // namespace
