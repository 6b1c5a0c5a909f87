#include "formats/format_table.h"

#include "model/notes_to_map.h"
#include "readers/binary_drum_map.h"
#include "readers/kit_text.h"
#include "readers/midnam_document.h"
#include "readers/note_table.h"
#include "readers/pitch_list.h"
#include "readers/reaper_note_names.h"
#include "readers/xml_drum_map.h"
#include "writers/binary_drum_map.h"
#include "writers/midnam_document.h"
#include "writers/pitch_list.h"
#include "writers/reaper_note_names.h"
#include "writers/xml_drum_map.h"

namespace {

using ParseFormat = bool (*)(std::string_view, const ReadOptions&, DrumMapInput&, std::string&);

// A reader that lists the file's notes, made into one map.
template <ParseFormat parse>
bool ReadNotes(std::string_view bytes, const ReadOptions& options, DrumMap& map,
               std::vector<std::string>& warnings, std::string& reason) {
  DrumMapInput input;
  if (!parse(bytes, options, input, reason)) return false;
  map = NotesToMap(input, options, warnings);
  return true;
}

bool LooksBinary(std::string_view bytes, std::int32_t) { return LooksLikeBinaryDrumMap(bytes); }
bool LooksReaper(std::string_view bytes, std::int32_t) {
  bool firstIsComment;
  return LooksLikeReaperNoteNames(bytes, firstIsComment);
}

constexpr FormatHolds kXmlHolds{true, true, true, true, true, true, false, true, 0};
constexpr FormatHolds kBinaryHolds{
    false, false, false, false, false, false, false, true, kBinaryNameFieldWidth};
constexpr FormatHolds kNamesOnly{};
constexpr FormatHolds kPitchListHolds{false, false, false, false, false, false, true, true, 0};

}  // namespace

// Both sequencer editions open their drum maps through the same file type,
// so the two formats share the filter, the extension and the save dialog's
// title; each of the other sequencers' files is saved under its own.
constexpr std::array<FormatRow, kFormatCount> kFormats = {{
    {DrumMapFormat::kXml, "xml", "the XML drum map", "drm", "the XML drum map", Detection::kXmlRoot,
     "DrumMap", nullptr, &ReadNotes<&ReadXmlDrumMap>, &WriteXmlDrumMap, kXmlHolds, "KorvatVQ/VL (XML Style)",
     "Korvat drum map(*.drm)", "*.drm", "Save a Korvat drum map file..."},
    {DrumMapFormat::kBinary, "binary", "the binary drum map", "drm", "the binary drum map", Detection::kMagic,
     nullptr, &LooksBinary, &ReadNotes<&ReadBinaryDrumMap>, &WriteBinaryDrumMap, kBinaryHolds, "Korvat 5.x",
     "Korvat drum map(*.drm)", "*.drm", "Save a Korvat drum map file..."},
    {DrumMapFormat::kMidiNameDocument, "midnam", "a MIDI name document", "midnam", "MIDI name document",
     Detection::kXmlRoot, "MIDINameDocument", nullptr, &ReadNotes<&ReadMidiNameDocument>,
     &WriteMidiNameDocument, kNamesOnly, "MIDI name document (.midnam)", "MIDI name document (*.midnam)",
     "*.midnam", "Save a MIDI name document..."},
    {DrumMapFormat::kReaperNoteNames, "reaper", "REAPER note names", "txt", "REAPER note names",
     Detection::kText, nullptr, &LooksReaper, &ReadNotes<&ReadReaperNoteNames>, &WriteReaperNoteNames,
     kNamesOnly, "REAPER note names (.txt)", "REAPER note names (*.txt)", "*.txt",
     "Save REAPER note names..."},
    {DrumMapFormat::kPitchList, "pitchlist", "a Studio One pitch list", "pitchlist", "pitch list",
     Detection::kXmlRoot, "Music.PitchNameList", nullptr, &ReadNotes<&ReadPitchList>, &WritePitchList,
     kPitchListHolds, "Studio One pitch list (.pitchlist)", "Studio One pitch list (*.pitchlist)",
     "*.pitchlist", "Save a Studio One pitch list..."},
    {DrumMapFormat::kKit, "kit", "kit text, one pad name a line", "txt", "kit text", Detection::kFallback,
     nullptr, nullptr, &ReadKitText, nullptr, kNamesOnly, nullptr, nullptr, nullptr, nullptr},
    {DrumMapFormat::kTable, "csv", "a CSV or TSV table of note and name", "csv", "CSV/TSV table",
     Detection::kText, nullptr, &LooksLikeNoteTable, &ReadNotes<&ReadNoteTable>, nullptr, kNamesOnly, nullptr,
     nullptr, nullptr, nullptr},
}};

// FormatOf finds a row by its enum value.
constexpr bool RowsFollowTheEnum() {
  for (std::size_t row = 0; row < kFormats.size(); ++row)
    if (static_cast<std::size_t>(kFormats[row].format) != row) return false;
  return true;
}
static_assert(RowsFollowTheEnum(), "kFormats must list the formats in the order of DrumMapFormat");

const FormatRow* FindDrumMapFormat(std::int32_t formatIndex) {
  std::int32_t index = 0;
  for (const FormatRow& row : kFormats)
    if (row.listText != nullptr && index++ == formatIndex) return &row;
  return nullptr;
}

const FormatRow* FindDrumMapFormat(std::string_view commandLineName) {
  for (const FormatRow& row : kFormats)
    if (commandLineName == row.commandLineName) return &row;
  return nullptr;
}

const FormatRow& FormatOf(DrumMapFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

std::int32_t FormatIndexFromStoredMode(std::uint32_t mode) {
  // The settings store the list index; a value that names no format is XML.
  if (mode < static_cast<std::uint32_t>(kDialogFormatCount)) return static_cast<std::int32_t>(mode);
  return static_cast<std::int32_t>(DrumMapFormat::kXml);
}

std::vector<const FormatRow*> WrittenFormats() {
  std::vector<const FormatRow*> rows;
  for (const FormatRow& row : kFormats)
    if (row.write != nullptr) rows.push_back(&row);
  return rows;
}

std::vector<const FormatRow*> ReadFormats() {
  std::vector<const FormatRow*> rows;
  for (const FormatRow& row : kFormats)
    if (row.read != nullptr) rows.push_back(&row);
  return rows;
}
