// The format table: what the dialog's list, the save dialog and the command
// line offer, and what a stored format value selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/format_table.h"

namespace {

TEST(DrumMapFormats, TheTwoDrumMapsFirstThenTheNoteNameFormats) {
  const struct {
    DrumMapFormat format;
    const char *list, *commandLine, *filter, *pattern, *extension;
  } expected[] = {
      {DrumMapFormat::kXml, "KorvatVQ/VL (XML Style)", "xml", "Korvat drum map(*.drm)", "*.drm", "drm"},
      {DrumMapFormat::kBinary, "Korvat 5.x", "binary", "Korvat drum map(*.drm)", "*.drm", "drm"},
      {DrumMapFormat::kMidiNameDocument, "MIDI name document (.midnam)", "midnam",
       "MIDI name document (*.midnam)", "*.midnam", "midnam"},
      {DrumMapFormat::kReaperNoteNames, "REAPER note names (.txt)", "reaper", "REAPER note names (*.txt)",
       "*.txt", "txt"},
      {DrumMapFormat::kPitchList, "Studio One pitch list (.pitchlist)", "pitchlist",
       "Studio One pitch list (*.pitchlist)", "*.pitchlist", "pitchlist"},
      {DrumMapFormat::kInstrumentDefinitions, "Cakewalk instruments (.ins)", "ins",
       "Cakewalk instrument definitions (*.ins)", "*.ins", "ins"},
      {DrumMapFormat::kSfzKeyLabels, "SFZ key labels (.sfz)", "sfz", "SFZ key labels (*.sfz)", "*.sfz",
       "sfz"},
      {DrumMapFormat::kMuseScoreDrumset, "MuseScore drumset (.drm)", "musescore", "MuseScore drumset (*.drm)",
       "*.drm", "drm"},
  };
  ASSERT_EQ(static_cast<std::size_t>(kDialogFormatCount), std::size(expected));
  const std::vector<const FormatRow*> rows = DialogFormats();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].list);
    const FormatRow& info = *rows[i];
    EXPECT_EQ(info.format, expected[i].format);
    EXPECT_STREQ(info.listText, expected[i].list);
    EXPECT_STREQ(info.commandLineName, expected[i].commandLine);
    EXPECT_STREQ(info.filterText, expected[i].filter);
    EXPECT_STREQ(info.filterPattern, expected[i].pattern);
    EXPECT_STREQ(info.defaultExtension, expected[i].extension);
    EXPECT_NE(info.write, nullptr);
    ASSERT_NE(FindDrumMapFormat(static_cast<std::int32_t>(i)), nullptr);
    EXPECT_EQ(FindDrumMapFormat(static_cast<std::int32_t>(i))->format, info.format);
    EXPECT_EQ(FindDrumMapFormat(info.commandLineName)->format, info.format);
  }
  for (const std::int32_t index : {-1, kDialogFormatCount, 1000})
    EXPECT_EQ(FindDrumMapFormat(index), nullptr) << index;
  for (const char* name : {"", "XML", "midi", "reaper "}) EXPECT_EQ(FindDrumMapFormat(name), nullptr) << name;
}

// Every value the module has ever stored keeps its meaning.
TEST(DrumMapFormats, StoredValues) {
  const struct {
    std::uint32_t stored;
    DrumMapFormat format;
  } cases[] = {
      {0, DrumMapFormat::kXml},
      {1, DrumMapFormat::kBinary},
      {2, DrumMapFormat::kMidiNameDocument},
      {3, DrumMapFormat::kReaperNoteNames},
      {4, DrumMapFormat::kPitchList},
      {5, DrumMapFormat::kInstrumentDefinitions},
      {6, DrumMapFormat::kSfzKeyLabels},
      {7, DrumMapFormat::kMuseScoreDrumset},
      {8, DrumMapFormat::kXml},
      {49, DrumMapFormat::kXml},
      {0x101, DrumMapFormat::kXml},
      {0x80000002u, DrumMapFormat::kXml},
      {0xFFFFFFFFu, DrumMapFormat::kXml},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(FindDrumMapFormat(FormatIndexFromStoredMode(c.stored))->format, c.format);
  }
}

}  // namespace
