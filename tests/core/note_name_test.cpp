#include "model/note_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string Name(int note, int octaveOfNote60 = kDefaultOctaveOfNote60) {
  char buffer[8];
  std::memset(buffer, 0xbd, sizeof buffer);
  FormatNoteName(buffer, note, octaveOfNote60);
  return buffer;
}

TEST(FormatNoteName, WorkedValues) {
  const struct {
    int note;
    const char* name;
  } cases[] = {{0, "C-2"},  {1, "C#-2"},  {11, "B-2"}, {12, "C-1"}, {23, "B-1"}, {24, "C0"},
               {25, "C#0"}, {35, "B0"},   {36, "C1"},  {48, "C2"},  {59, "B2"},  {60, "C3"},
               {61, "C#3"}, {118, "A#7"}, {119, "B7"}, {120, "C8"}, {127, "G8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(Name(c.note), c.name);
  }
}

TEST(FormatNoteName, EveryPadNoteIsPitchThenOneOctaveDigit) {
  const char* pitches[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  for (int note = 24; note <= 119; ++note) {
    SCOPED_TRACE(note);
    const std::string name = Name(note);
    ASSERT_GE(name.size(), 2u);
    ASSERT_LE(name.size(), 3u);
    EXPECT_EQ(name.substr(0, name.size() - 1), pitches[(note - 24) % 12]);
    EXPECT_EQ(name.back(), '0' + (note - 24) / 12);
  }
}

TEST(FormatNoteName, NumbersThatAreNoNoteGiveAnEmptyName) {
  for (int note : {INT_MIN, -1000, -1, 128, 1000, INT_MAX}) {
    SCOPED_TRACE(note);
    char buffer[8];
    std::memset(buffer, 0xbd, sizeof buffer);
    FormatNoteName(buffer, note, kDefaultOctaveOfNote60);
    EXPECT_EQ(buffer[0], '\0');
    for (int i = 1; i < 8; ++i) EXPECT_EQ(static_cast<unsigned char>(buffer[i]), 0xbd) << "byte " << i;
  }
}

TEST(FormatNoteName, LongestNamesStayWithinTheBuffer) {
  const struct {
    int octave;
    int note;
    const char* name;
  } cases[] = {{3, 1, "C#-2"},  {4, 1, "C#-1"},   {5, 1, "C#0"},
               {5, 118, "A#9"}, {5, 121, "C#10"}, {5, 127, "G10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char buffer[8];
    std::memset(buffer, 0xbd, sizeof buffer);
    FormatNoteName(buffer, c.note, c.octave);
    EXPECT_STREQ(buffer, c.name);
    for (int i = kNoteNameSize; i < 8; ++i)
      EXPECT_EQ(static_cast<unsigned char>(buffer[i]), 0xbd) << "byte " << i;
  }
}

// The octave of note 60 moves only the octave number; values other than 3,
// 4 and 5 count as 3.
TEST(FormatNoteName, OctaveOfNote60) {
  const struct {
    int octave;
    int note;
    const char* name;
  } cases[] = {
      {3, 60, "C3"},  {4, 60, "C4"},  {5, 60, "C5"},  {4, 24, "C1"}, {5, 24, "C2"},
      {4, 119, "B8"}, {5, 119, "B9"}, {4, 61, "C#4"}, {5, 35, "B2"}, {2, 60, "C3"},
      {6, 119, "B7"}, {-1, 24, "C0"}, {0, 60, "C3"},  {4, 23, "B0"}, {5, 120, "C10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.octave) + ", note " + std::to_string(c.note));
    EXPECT_EQ(Name(c.note, c.octave), c.name);
  }
}

}  // namespace
