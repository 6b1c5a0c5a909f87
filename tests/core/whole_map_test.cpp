// Whole maps through the core: every real file, made fixture and golden file
// read into a map and written in every format, then read back, keeps every
// note 0-127 with what the target holds; F -> G -> F keeps what both hold;
// and what a format cannot hold is said, once per kind, with a count.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/musescore_heads.h"
#include "file_bytes.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "model/drum_map_order.h"
#include "model/name_text.h"
#include "model/note_name.h"
#include "writers/instrument_definitions.h"
#include "writers/note_list.h"
#include "writers/sfz_key_labels.h"

namespace {

namespace fs = std::filesystem;

struct Input {
  std::string path;  // below the source folder
  ReadResult read;
};

// Every file the tests keep of the formats that are read and written: the
// real files of tests/data, the made fixtures and the golden files.
std::vector<Input> EveryInput() {
  std::vector<Input> inputs;
  std::vector<std::string> paths;
  for (const char* folder :
       {"tests/data/xml", "tests/data/midnam", "tests/data/reaper", "tests/data/pitchlist", "tests/data/ins",
        "tests/data/sfz", "tests/data/musescore", "tests/fixtures", "tests/golden"}) {
    const fs::path dir = test::SourcePath(folder);
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().filename() != "README.md")
        paths.push_back(std::string(folder) + "/" + entry.path().filename().string());
  }
  std::sort(paths.begin(), paths.end());
  // Instrument definitions without a drum kit, refused (InstrumentDefinitions.Refusals).
  const std::vector<std::string> refused = {"tests/data/ins/empty-note-names-section.ins",
                                            "tests/data/ins/soundfont-gs-annotations-no-drum-flag.ins"};
  for (const std::string& path : paths) {
    if (std::find(refused.begin(), refused.end(), path) != refused.end()) continue;
    Input input{path, {}};
    std::string reason;
    EXPECT_TRUE(ReadMapBytes(test::ReadBytes(test::SourcePath(path)), InputSettings(), input.read, reason))
        << path << ": " << reason;
    inputs.push_back(std::move(input));
  }
  return inputs;
}

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = EveryInput();
  return inputs;
}

ReadResult WriteAndRead(const DrumMap& map, const FormatRow& format) {
  const WriteResult written = WriteMap(map, format, WriteOptions());
  InputSettings settings;
  settings.format = &format;
  ReadResult read;
  std::string reason;
  EXPECT_TRUE(ReadMapBytes(written.bytes, settings, read, reason))
      << format.commandLineName << ": " << reason;
  return read;
}

bool IsNoteNameFormat(const FormatRow& format) {
  return format.format != DrumMapFormat::kXml && format.format != DrumMapFormat::kBinary;
}

// A note's name as it is expected after `path`, in UTF-8: each note-name
// format writes it in UTF-8 as NoteNameText gives it; the binary map cuts
// it to what its field leaves after the note name, and its filling goes.
std::string ExpectedName(const DrumMap& map, int note, const std::vector<const FormatRow*>& path) {
  std::string name = map.notes[static_cast<std::size_t>(note)].name;
  Utf8Conversion toUtf8 = map.namesToUtf8;
  for (const FormatRow* format : path) {
    if (format->format == DrumMapFormat::kInstrumentDefinitions) {
      name = Windows1252ToUtf8(InstrumentDefinitionsText(NoteNameText(toUtf8(name))));
      toUtf8 = &Utf8AsIs;
    } else if (format->format == DrumMapFormat::kSfzKeyLabels) {
      name = SfzLabelValue(NoteNameText(toUtf8(name)));
      toUtf8 = &Utf8AsIs;
    } else if (IsNoteNameFormat(*format)) {
      name = NoteNameText(toUtf8(name));
      toUtf8 = &Utf8AsIs;
    }
    if (format->format != DrumMapFormat::kBinary) continue;
    char prefix[kNoteNameSize];
    FormatNoteName(prefix, note, 3);
    const std::size_t room = format->holds.nameBytes - std::string(prefix).size();
    std::size_t end = std::min(room, name.size());
    if (end < name.size() && IsValidUtf8(name))
      while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
    while (!name.empty() && (name.back() == '-' || static_cast<unsigned char>(name.back()) <= ' '))
      name.pop_back();
  }
  return toUtf8(name);
}

std::string NameAfter(const DrumMap& map, int note, const std::vector<const FormatRow*>& path) {
  std::string utf8 = map.namesToUtf8(map.notes[static_cast<std::size_t>(note)].name);
  for (const FormatRow* format : path)
    if (IsNoteNameFormat(*format)) utf8 = NoteNameText(utf8);
  return utf8;
}

// The notes named in `names`, in the order of `map`.
std::vector<int> NamedInOrder(const DrumMap& map, const DrumMap& names) {
  std::vector<int> notes;
  for (const std::uint8_t note : XmlNoteOrder(map, true))
    if (IsNamed(names.notes[note])) notes.push_back(note);
  return notes;
}

// What every format of `path` holds.
FormatHolds HeldAlong(const std::vector<const FormatRow*>& path) {
  FormatHolds held{true, true, true, true, true, true, true, true, 0};
  for (const FormatRow* format : path) {
    const FormatHolds& h = format->holds;
    held.outputNote = held.outputNote && h.outputNote;
    held.channel = held.channel && h.channel;
    held.mute = held.mute && h.mute;
    held.displayNote = held.displayNote && h.displayNote;
    held.headSymbol = held.headSymbol && h.headSymbol;
    held.voice = held.voice && h.voice;
    held.colour = held.colour && h.colour;
    held.order = held.order && h.order;
  }
  return held;
}

// The settings of `note` that a format holding them in part carries: the
// MuseScore drumset writes named drums only, display notes that have a
// staff line of their own (a white key off the default line), the heads it
// has and voices 0-3.
MapNote Carried(MapNote note, int number, const std::vector<const FormatRow*>& path) {
  for (const FormatRow* format : path) {
    if (format->format != DrumMapFormat::kMuseScoreDrumset) continue;
    NoteSettings& s = note.settings;
    if (!IsNamed(note)) s = NoteSettings();
    if (HasOwnDisplayNote(note, number)) {
      const std::optional<int> line = MuseScoreLineOfNote(*s.displayNote);
      if (!line || *line == kMuseScoreDefaultLine) s.displayNote.reset();
    }
    if (s.headSymbol && MuseScoreHeadOfSymbol(*s.headSymbol) == nullptr) s.headSymbol.reset();
    if (s.voice && (*s.voice < 0 || *s.voice > 3)) s.voice.reset();
  }
  return note;
}

// `after` holds what `before` held, as far as every format of `path` holds it.
void ExpectKept(const DrumMap& before, const DrumMap& after, const std::vector<const FormatRow*>& path) {
  const FormatHolds held = HeldAlong(path);
  int named = 0;
  for (int note = 0; note < kNoteCount; ++note) {
    SCOPED_TRACE("note " + std::to_string(note));
    const MapNote b = Carried(before.notes[static_cast<std::size_t>(note)], note, path);
    const MapNote& a = after.notes[static_cast<std::size_t>(note)];
    EXPECT_EQ(NameAfter(after, note, path), ExpectedName(before, note, path));
    named += IsNamed(a) ? 1 : 0;
    if (held.outputNote)
      EXPECT_EQ(a.settings.outputNote.value_or(note), b.settings.outputNote.value_or(note));
    if (held.channel)
      EXPECT_EQ(a.settings.channel.value_or(kDefaultChannel), b.settings.channel.value_or(kDefaultChannel));
    if (held.mute) EXPECT_EQ(a.settings.mute.value_or(false), b.settings.mute.value_or(false));
    if (held.displayNote)
      EXPECT_EQ(a.settings.displayNote.value_or(note), b.settings.displayNote.value_or(note));
    if (held.headSymbol) EXPECT_EQ(a.settings.headSymbol.value_or(0), b.settings.headSymbol.value_or(0));
    if (held.voice) EXPECT_EQ(a.settings.voice.value_or(0), b.settings.voice.value_or(0));
    if (held.colour) EXPECT_EQ(a.colour, b.colour);
  }
  // A name the binary map's filling swallows leaves its note unnamed.
  if (held.order) EXPECT_EQ(NamedInOrder(after, after), NamedInOrder(before, after));
  if (held.order && held.outputNote) EXPECT_EQ(XmlNoteOrder(after, true), XmlNoteOrder(before, true));
}

// Every input into every format and back keeps every note with what the
// format holds.
TEST(WholeMap, EveryFileIntoEveryFormatKeepsWhatTheFormatHolds) {
  ASSERT_GE(Inputs().size(), 15u);
  for (const Input& input : Inputs()) {
    for (const FormatRow* format : WrittenFormats()) {
      SCOPED_TRACE(input.path + " -> " + format->commandLineName);
      const ReadResult back = WriteAndRead(input.read.map, *format);
      ExpectKept(input.read.map, back.map, {format});
      EXPECT_TRUE(back.warnings.empty()) << back.warnings.front();
    }
  }
}

// F -> G -> F gives back what both hold.
TEST(WholeMap, ThereAndBackKeepsWhatBothFormatsHold) {
  for (const Input& input : Inputs()) {
    const FormatRow* source = input.read.format;
    if (source->write == nullptr) continue;
    for (const FormatRow* format : WrittenFormats()) {
      SCOPED_TRACE(input.path + " -> " + format->commandLineName + " -> " + source->commandLineName);
      const ReadResult there = WriteAndRead(input.read.map, *format);
      const ReadResult back = WriteAndRead(there.map, *source);
      ExpectKept(input.read.map, back.map, {format, source});
    }
  }
}

// Notes outside the pads' 24-119 arrive in every format.
TEST(WholeMap, NotesOutsideThePadsArriveEverywhere) {
  int outside = 0;
  for (const Input& input : Inputs()) {
    for (int note = 0; note < kNoteCount; ++note) {
      if (note >= kFirstPadNote && note < kFirstPadNote + kPadCount) continue;
      if (!IsNamed(input.read.map.notes[note])) continue;
      ++outside;
      for (const FormatRow* format : WrittenFormats()) {
        const std::string expected = ExpectedName(input.read.map, note, {format});
        if (expected.empty()) continue;  // a placeholder the binary map's filling swallows
        SCOPED_TRACE(input.path + " note " + std::to_string(note) + " -> " + format->commandLineName);
        EXPECT_TRUE(IsNamed(WriteAndRead(input.read.map, *format).map.notes[note]));
      }
    }
  }
  EXPECT_GE(outside, 40) << "the files name too few notes outside 24-119 to show it";
}

// One row per format, as docs/formats.md's table gives what each holds:
// a map with one of each thing is written; what the format holds comes
// back, and each thing it does not hold is one loss line.
struct HoldsRow {
  DrumMapFormat format;
  std::vector<std::string> losses;
};

void PrintTo(const HoldsRow& row, std::ostream* os) { *os << FormatOf(row.format).commandLineName; }

class FormatHoldsRow : public ::testing::TestWithParam<HoldsRow> {};

DrumMap OneOfEach() {
  DrumMap map;
  map.name = "One of each";
  map.namesToUtf8 = &Utf8AsIs;
  map.nameToUtf8 = &Utf8AsIs;
  map.notes[0].name = "Lowest";
  map.notes[36].name = "Kick with a long name";
  map.notes[38].name = "Snare";
  map.notes[127].name = "Highest";
  MapNote& snare = map.notes[38];
  snare.settings = {40, kTrackChannel, true, 45, 3, 2};
  snare.colour = 0xFF51D361;
  NoteOrder order{};
  std::vector<int> notes = {127, 38, 36, 0};
  for (int note = 0; note < kNoteCount; ++note)
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(note);
  for (int i = 0; i < kNoteCount; ++i) order[i] = static_cast<std::uint8_t>(notes[i]);
  map.order = order;
  return map;
}

TEST_P(FormatHoldsRow, KeepsWhatItHoldsAndSaysWhatItLoses) {
  const FormatRow& format = FormatOf(GetParam().format);
  const DrumMap map = OneOfEach();
  const WriteResult written = WriteMap(map, format, WriteOptions());
  EXPECT_EQ(written.losses, GetParam().losses);
  ExpectKept(map, WriteAndRead(map, format).map, {&format});
}

const char* const kSettingsLost =
    "output note, channel, mute, display note, head symbol and voice of 1 note is not carried over";
const char* const kColourLost = "the colour of 1 note is not carried over";
const char* const kOrderLost = "the order of the list is not carried over";

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, FormatHoldsRow,
    ::testing::Values(
        HoldsRow{DrumMapFormat::kXml, {kColourLost}},
        HoldsRow{DrumMapFormat::kBinary, {kSettingsLost, kColourLost, "1 name is cut to 11 bytes"}},
        HoldsRow{DrumMapFormat::kMidiNameDocument, {kSettingsLost, kColourLost, kOrderLost}},
        HoldsRow{DrumMapFormat::kReaperNoteNames, {kSettingsLost, kColourLost, kOrderLost}},
        HoldsRow{DrumMapFormat::kPitchList, {kSettingsLost}},
        HoldsRow{DrumMapFormat::kInstrumentDefinitions, {kSettingsLost, kColourLost, kOrderLost}},
        HoldsRow{DrumMapFormat::kSfzKeyLabels, {kSettingsLost, kColourLost, kOrderLost}},
        HoldsRow{DrumMapFormat::kMuseScoreDrumset,
                 {"output note, channel and mute of 1 note is not carried over", kColourLost, kOrderLost}}),
    [](const ::testing::TestParamInfo<HoldsRow>& info) {
      return std::string(FormatOf(info.param.format).commandLineName);
    });

// A kit holds names only: no format has a loss to tell but the binary map's
// cut names.
TEST(WholeMap, AKitLosesNothingButCutNames) {
  const std::string kit = test::ReadBytes(test::SourcePath("examples/kits/acoustic.txt"));
  InputSettings settings;
  settings.format = &FormatOf(DrumMapFormat::kKit);
  ReadResult read;
  std::string reason;
  ASSERT_TRUE(ReadMapBytes(kit, settings, read, reason)) << reason;
  for (const FormatRow* format : WrittenFormats()) {
    SCOPED_TRACE(format->commandLineName);
    const WriteResult written = WriteMap(read.map, *format, WriteOptions());
    if (format->format == DrumMapFormat::kBinary)
      EXPECT_EQ(written.losses, std::vector<std::string>{"25 names are cut to 11 bytes"});
    else
      EXPECT_TRUE(written.losses.empty()) << written.losses.front();
  }
}

}  // namespace
