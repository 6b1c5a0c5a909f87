// The rows of the format table, written once: formats/format_table.cpp
// makes the whole table of them, formats/dialog_formats.cpp the wizard's
// view without the readers.
#pragma once

#include "formats/format_table.h"
#include "model/notes_to_map.h"
#include "readers/binary_drum_map.h"
#include "readers/instrument_definitions.h"
#include "readers/kit_text.h"
#include "readers/midnam_document.h"
#include "readers/musescore_drumset.h"
#include "readers/note_table.h"
#include "readers/pitch_list.h"
#include "readers/reaper_note_names.h"
#include "readers/sfz_key_labels.h"
#include "readers/xml_drum_map.h"
#include "writers/binary_drum_map.h"
#include "writers/instrument_definitions.h"
#include "writers/midnam_document.h"
#include "writers/musescore_drumset.h"
#include "writers/note_table.h"
#include "writers/pitch_list.h"
#include "writers/reaper_note_names.h"
#include "writers/sfz_key_labels.h"
#include "writers/xml_drum_map.h"

namespace format_rows {

using ParseFormat = bool (*)(std::string_view, const ReadOptions&, DrumMapInput&, std::string&);

// A reader that lists the file's notes, made into one map.
template <ParseFormat parse>
bool ReadNotes(std::string_view bytes, const ReadOptions& options, DrumMap& map,
               std::vector<std::string>& warnings, std::string& reason) {
  DrumMapInput input;
  if (!parse(bytes, options, input, reason)) {
    map.source.wellFormed = input.source.wellFormed;
    return false;
  }
  // The names of the file's lists (a million, for some) moved, not copied.
  std::vector<std::string> lists = std::move(input.source.lists);
  input.source.lists.clear();
  map = NotesToMap(input, options, warnings);
  map.source.lists = std::move(lists);
  return true;
}

inline bool LooksBinary(std::string_view bytes, std::int32_t) { return LooksLikeBinaryDrumMap(bytes); }
// REAPER's note names; a file of mostly note lines with some odd ones too,
// unless another text format fits it: a TSV table whose header row is the
// odd line, instrument definitions written "36 = Kick".
inline bool LooksReaper(std::string_view bytes, std::int32_t octaveOfNote60) {
  const ReaperShape shape = LooksLikeReaperNoteNames(bytes);
  return shape == ReaperShape::kReaper ||
         (shape == ReaperShape::kMostly && !LooksLikeNoteTable(bytes, octaveOfNote60) &&
          !LooksLikeInstrumentDefinitions(bytes, octaveOfNote60));
}

constexpr FormatHolds kXmlHolds{true, true, true, true, true, true, false, true, 0, &XmlDrumMapLosses,
                                true, true};
constexpr FormatHolds kBinaryHolds{
    false, false, false, false, false, false, false, true, kBinaryNameFieldWidth, nullptr, false, true};
constexpr FormatHolds kMidiNameDocumentHolds{false, false, false, false, false,
                                             false, false, false, 0,     &MidiNameDocumentLosses};
constexpr FormatHolds kReaperNoteNamesHolds{false, false, false, false, false,
                                            false, false, false, 0,     &ReaperNoteNamesLosses};
constexpr FormatHolds kNamesOnly{};
// The CSV table: a note and a name a row, no title.
constexpr FormatHolds kTableHolds{false, false, false, false, false, false, false, false, 0, &NoteTableLosses,
                                  false};
constexpr FormatHolds kPitchListHolds{false, false, false, false, false,
                                      false, true,  true,  0,     &PitchListLosses};
constexpr FormatHolds kInstrumentDefinitionsHolds{false, false, false, false, false,
                                                  false, false, false, 0,     &InstrumentDefinitionsLosses};
constexpr FormatHolds kSfzKeyLabelsHolds{false, false, false, false, false,
                                         false, false, false, 0,     &SfzKeyLabelLosses};
constexpr FormatHolds kMuseScoreDrumsetHolds{
    false, false, false, true, true, true, false, false, 0, &MuseScoreDrumsetLosses, false};

// Both sequencer editions open their drum maps through the same file type,
// so the two formats share the filter, the extension and the save dialog's
// title; each of the other sequencers' files is saved under its own.
template <bool kReading, auto function>
constexpr auto Reading() {
  if constexpr (kReading)
    return function;
  else
    return decltype(function){nullptr};
}

// A writer the wizard never offers (a row without a dialog entry): left out
// of the wizard's view with the readers, so that its module links none of
// it.
template <bool kReading, auto function>
constexpr auto ConverterOnly() {
  return Reading<kReading, function>();
}

// What a row holds; without `kReading` without its own losses, which only
// the conversions ask for.
template <bool kReading>
constexpr FormatHolds Holding(FormatHolds holds) {
  if constexpr (!kReading) holds.ownLosses = nullptr;
  return holds;
}

}  // namespace format_rows

// Every row; without `kReading` the readers, the detection and the losses
// are left out, so that a program that only writes (the wizard's module)
// links none of them.
template <bool kReading>
constexpr std::array<FormatRow, kFormatCount> FormatRows() {
  using namespace format_rows;
  constexpr FormatHolds kXmlHolds = Holding<kReading>(format_rows::kXmlHolds);
  constexpr FormatHolds kMidiNameDocumentHolds = Holding<kReading>(format_rows::kMidiNameDocumentHolds);
  constexpr FormatHolds kReaperNoteNamesHolds = Holding<kReading>(format_rows::kReaperNoteNamesHolds);
  constexpr FormatHolds kPitchListHolds = Holding<kReading>(format_rows::kPitchListHolds);
  constexpr FormatHolds kInstrumentDefinitionsHolds =
      Holding<kReading>(format_rows::kInstrumentDefinitionsHolds);
  constexpr FormatHolds kSfzKeyLabelsHolds = Holding<kReading>(format_rows::kSfzKeyLabelsHolds);
  constexpr FormatHolds kMuseScoreDrumsetHolds = Holding<kReading>(format_rows::kMuseScoreDrumsetHolds);
  constexpr FormatHolds kTableHolds = Holding<kReading>(format_rows::kTableHolds);
  return {{
      {DrumMapFormat::kXml, "xml", "the XML drum map", "drm", "the XML drum map", Detection::kXmlRoot,
       "DrumMap", nullptr, nullptr, "the XML map's name", Reading<kReading, &ReadNotes<&ReadXmlDrumMap>>(),
       &WriteXmlDrumMap, kXmlHolds, "KorvatVQ/VL (XML Style)", "Korvat drum map(*.drm)", "*.drm",
       "Save a Korvat drum map file..."},
      {DrumMapFormat::kBinary, "binary", "the binary drum map", "drm", "the binary drum map",
       Detection::kMagic, nullptr, Reading<kReading, &LooksBinary>(), "a file beginning with D103", nullptr,
       Reading<kReading, &ReadNotes<&ReadBinaryDrumMap>>(), &WriteBinaryDrumMap, kBinaryHolds, "Korvat 5.x",
       "Korvat drum map(*.drm)", "*.drm", "Save a Korvat drum map file...", " (5.x)"},
      {DrumMapFormat::kMidiNameDocument, "midnam", "a MIDI name document", "midnam", "MIDI name document",
       Detection::kXmlRoot, "MIDINameDocument", nullptr, nullptr, "the document's model",
       Reading<kReading, &ReadNotes<&ReadMidiNameDocument>>(), &WriteMidiNameDocument, kMidiNameDocumentHolds,
       "MIDI name document (.midnam)", "MIDI name document (*.midnam)", "*.midnam",
       "Save a MIDI name document..."},
      {DrumMapFormat::kReaperNoteNames, "reaper", "REAPER note names", "txt", "REAPER note names",
       Detection::kText, nullptr, Reading<kReading, &LooksReaper>(),
       "a text file whose first line that is not empty is a comment (# or //), or whose every line that is "
       "not empty is a note number 0-127, blanks and a name (or a comment or a CC line), or most of them",
       "REAPER's first comment line", Reading<kReading, &ReadNotes<&ReadReaperNoteNames>>(),
       &WriteReaperNoteNames, kReaperNoteNamesHolds, "REAPER note names (.txt)", "REAPER note names (*.txt)",
       "*.txt", "Save REAPER note names..."},
      {DrumMapFormat::kPitchList, "pitchlist", "a Studio One pitch list", "pitchlist", "pitch list",
       Detection::kXmlRoot, "Music.PitchNameList", nullptr, nullptr, "the pitch list's title",
       Reading<kReading, &ReadNotes<&ReadPitchList>>(), &WritePitchList, kPitchListHolds,
       "Studio One pitch list (.pitchlist)", "Studio One pitch list (*.pitchlist)", "*.pitchlist",
       "Save a Studio One pitch list..."},
      {DrumMapFormat::kKit, "kit", "kit text, one pad name a line", "txt", "kit text", Detection::kFallback,
       nullptr, nullptr, "any other text", nullptr, Reading<kReading, &ReadKitText>(), nullptr, kNamesOnly,
       nullptr, nullptr, nullptr, nullptr},
      {DrumMapFormat::kTable, "csv", "a CSV or TSV table of note and name", "csv", "CSV/TSV table",
       Detection::kText, nullptr, Reading<kReading, &LooksLikeNoteTable>(),
       "text whose every line holds a TAB, semicolon or comma and where a column holds notes, or whose "
       "rows are of one width",
       nullptr, Reading<kReading, &ReadNotes<&ReadNoteTable>>(), ConverterOnly<kReading, &WriteNoteTable>(),
       kTableHolds, nullptr, nullptr, nullptr, nullptr},
      {DrumMapFormat::kInstrumentDefinitions, "ins", "Cakewalk instrument definitions", "ins",
       "Cakewalk instrument definitions", Detection::kText, nullptr,
       Reading<kReading, &LooksLikeInstrumentDefinitions>(),
       "INI-shaped text: its first line that is neither empty nor a ; comment is a .Section or a [list] line",
       "the note-name list's name", Reading<kReading, &ReadNotes<&ReadInstrumentDefinitions>>(),
       &WriteInstrumentDefinitions, kInstrumentDefinitionsHolds, "Cakewalk instruments (.ins)",
       "Cakewalk instrument definitions (*.ins)", "*.ins", "Save Cakewalk instrument definitions..."},
      {DrumMapFormat::kSfzKeyLabels, "sfz", "SFZ key labels", "sfz", "SFZ file", Detection::kMagic, nullptr,
       Reading<kReading, &LooksLikeSfz>(),
       "an SFZ file: its first text that is no comment, #define or #include is a <header> of SFZ or an "
       "opcode=value",
       "the // comment on its first line", Reading<kReading, &ReadNotes<&ReadSfzKeyLabels>>(),
       &WriteSfzKeyLabels, kSfzKeyLabelsHolds, "SFZ key labels (.sfz)", "SFZ key labels (*.sfz)", "*.sfz",
       "Save SFZ key labels..."},
      {DrumMapFormat::kMuseScoreDrumset, "musescore", "a MuseScore drumset", "drm", "MuseScore drumset",
       Detection::kXmlRoot, "museScore", nullptr, nullptr, nullptr,
       Reading<kReading, &ReadNotes<&ReadMuseScoreDrumset>>(), &WriteMuseScoreDrumset, kMuseScoreDrumsetHolds,
       "MuseScore drumset (.drm)", "MuseScore drumset (*.drm)", "*.drm", "Save a MuseScore drumset...",
       " (MuseScore)"},
  }};
}
