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

// General MIDI 2 adds notes 27-34 and 82-87 and keeps General MIDI's.
TEST(GeneralMidiPercussion, Level2AddsNotes27To34And82To87) {
  const struct {
    int note;
    const char* name;  // null: none at either level
  } cases[] = {
      {26, nullptr},
      {27, "High Q"},
      {28, "Slap"},
      {31, "Sticks"},
      {33, "Metronome Click"},
      {34, "Metronome Bell"},
      {35, "Acoustic Bass Drum"},
      {81, "Open Triangle"},
      {82, "Shaker"},
      {84, "Belltree"},
      {87, "Open Surdo"},
      {88, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const char* level2 = GeneralMidiPercussionName(c.note, GeneralMidiLevel::k2);
    if (c.name == nullptr)
      EXPECT_EQ(level2, nullptr);
    else
      EXPECT_STREQ(level2, c.name);
    // Level 1 has only its own notes.
    if (c.note < 35 || c.note > 81) EXPECT_EQ(GeneralMidiPercussionName(c.note), nullptr);
  }
  const DrumMap gm = GeneralMidiMap(GeneralMidiLevel::k1);
  const DrumMap gm2 = GeneralMidiMap(GeneralMidiLevel::k2);
  int named1 = 0, named2 = 0;
  for (int note = 0; note < kNoteCount; ++note) {
    named1 += IsNamed(gm.notes[note]) ? 1 : 0;
    named2 += IsNamed(gm2.notes[note]) ? 1 : 0;
  }
  EXPECT_EQ(named1, 47);
  EXPECT_EQ(named2, 61);
  EXPECT_EQ(gm2.notes[27].name, "High Q");
  EXPECT_EQ(gm2.notes[36].name, gm.notes[36].name);
  DrumMap kit;
  kit.notes[28].name = "Mine";
  FillEmptyNotesWithGeneralMidiNames(kit, GeneralMidiLevel::k2);
  EXPECT_EQ(kit.notes[28].name, "Mine");
  EXPECT_EQ(kit.notes[29].name, "Scratch Push");
  EXPECT_EQ(kit.notes[86].name, "Mute Surdo");
  EXPECT_EQ(kit.notes[88].name, "");
}

}  // namespace
