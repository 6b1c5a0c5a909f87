// Fuzz target for the readers: arbitrary bytes are read as drummap-export
// reads an input (found by content, or as the format a byte picks), and
// whatever is read is written again in one format and read back. A violated
// property aborts, so libFuzzer keeps the input as a crash.
//
// Input layout (missing bytes count as 0):
//   byte 0   bits 0-2 --from (0 found by content, 1-7 the rows of the
//            format table that are read), bit 3 --keep-prefixes,
//            bits 4-5 the octave of note 60 (0 and 3: 3, 1: 4, 2: 5)
//   byte 1   the format written again, modulo 5
//   byte 2   the length of --model, modulo 16
//   then     --model, then the file
//
// Properties: reading never crashes, hangs or fails without a reason; the
// names read are at most 254 bytes and, from any input but a kit, one line
// without blanks at the ends; written in a format and read back they are
// found as that format and are the same text (the binary map: the same
// after a second trip, within its 11 bytes), with the settings, colours and
// order the format holds; the map's name comes back too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/utf8_conversion.h"
#include "formats/conversion.h"
#include "formats/format_table.h"
#include "model/drum_map_order.h"
#include "model/name_text.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "readers_fuzzer: %s %s\n", what, detail.c_str());
  std::abort();
}

DrumMap ReadBack(const std::string& bytes, const FormatRow& format) {
  ReadResult read;
  std::string reason;
  if (!ReadMapBytes(bytes, InputSettings(), read, reason))
    Fail("what was written does not read back:", reason);
  if (read.format != &format) Fail("what was written is found as", read.format->commandLineName);
  if (!read.warnings.empty()) Fail("what was written reads with a warning:", read.warnings[0]);
  return read.map;
}

std::string NameText(const DrumMap& map, int note) { return map.namesToUtf8(map.notes[note].name); }

// UTF-8 text cut to at most `limit` bytes before a character, without a
// blank the cut leaves at the end: 8-bit names grow in UTF-8, and a name
// holds 254 bytes, a map name 55.
std::string Fit(const std::string& text, std::size_t limit) { return OneLineName(CutText(text, limit)); }

// The first note whose names differ, for the report.
std::string Difference(int note, const std::string& a, const std::string& b) {
  return "note " + std::to_string(note) + ": '" + a + "' (" + std::to_string(a.size()) + " bytes) and '" + b +
         "' (" + std::to_string(b.size()) + " bytes)";
}

// `after` holds the settings, colours and order of `before` as far as
// `format` holds them.
void CheckKept(const DrumMap& before, const DrumMap& after, const FormatRow& format) {
  const FormatHolds& h = format.holds;
  for (int note = 0; note < kNoteCount; ++note) {
    const NoteSettings& b = before.notes[note].settings;
    const NoteSettings& a = after.notes[note].settings;
    if ((h.outputNote && a.outputNote.value_or(note) != b.outputNote.value_or(note)) ||
        (h.channel && a.channel.value_or(kDefaultChannel) != b.channel.value_or(kDefaultChannel)) ||
        (h.mute && a.mute.value_or(false) != b.mute.value_or(false)) ||
        (h.displayNote && a.displayNote.value_or(note) != b.displayNote.value_or(note)) ||
        (h.headSymbol && a.headSymbol.value_or(0) != b.headSymbol.value_or(0)) ||
        (h.voice && a.voice.value_or(0) != b.voice.value_or(0)))
      Fail("a trip changed the settings of note", std::to_string(note));
    if (h.colour && before.notes[note].colour != after.notes[note].colour)
      Fail("a trip changed the colour of note", std::to_string(note));
  }
  if (h.order && h.outputNote && XmlNoteOrder(before, true) != XmlNoteOrder(after, true))
    Fail("a trip changed the order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const unsigned flags = size > 0 ? data[0] : 0;
  const std::vector<const FormatRow*> written = WrittenFormats();
  const std::vector<const FormatRow*> read = ReadFormats();
  const FormatRow& format = *written[(size > 1 ? data[1] : 0) % written.size()];
  const std::size_t modelLength = (size > 2 ? data[2] : 0) % 16;
  const std::size_t modelStart = std::min<std::size_t>(3, size);
  const std::string model = input.substr(modelStart, modelLength);
  const std::string file = input.substr(std::min(size, modelStart + modelLength));

  InputSettings settings;
  if ((flags & 7) != 0) settings.format = read[((flags & 7) - 1) % read.size()];
  settings.read.keepPrefixes = (flags & 8) != 0;
  const unsigned octave = (flags >> 4) & 3;
  settings.read.octaveOfNote60 = octave == 1 ? 4 : octave == 2 ? 5 : 3;
  settings.read.model = model;

  ReadResult first;
  std::string reason;
  if (!ReadMapBytes(file, settings, first, reason)) {
    if (reason.empty() || reason.find('\n') != std::string::npos) Fail("a refusal without a one-line reason");
    return 0;
  }
  const bool kit = first.format->format == DrumMapFormat::kKit;
  for (const MapNote& note : first.map.notes) {
    if (kit) continue;
    if (note.name.size() > kNameMaxBytes) Fail("a name longer than 254 bytes");
    if (note.name != OneLineName(note.name))
      Fail("a name not on one line or with blanks at its ends:", note.name);
  }
  if (!kit && first.map.name.size() > kMapNameMaxBytes) Fail("a map name too long");

  // A kit's names as the wizard holds them: at most 254 bytes.
  DrumMap map = first.map;
  for (MapNote& note : map.notes) note.name = note.name.substr(0, kNameMaxBytes);
  const DrumMap once = ReadBack(WriteMap(map, format, WriteOptions()).bytes, format);
  const DrumMap twice = ReadBack(WriteMap(once, format, WriteOptions()).bytes, format);
  for (int note = 0; note < kNoteCount; ++note)
    if (NameText(once, note) != NameText(twice, note))
      Fail("a second trip changed the names:", Difference(note, NameText(once, note), NameText(twice, note)));
  CheckKept(once, twice, format);
  if (format.format == DrumMapFormat::kBinary) return 0;
  CheckKept(map, once, format);
  // The XML drum map holds the bytes read; the note-name formats hold UTF-8,
  // in which 8-bit names grow.
  const bool utf8 = format.format != DrumMapFormat::kXml;
  for (int note = 0; note < kNoteCount && !kit; ++note) {
    const std::string expected =
        utf8 ? Fit(NoteNameText(NameText(map, note)), kNameMaxBytes) : NameText(map, note);
    if (NameText(once, note) != expected)
      Fail("a trip changed the names:", Difference(note, expected, NameText(once, note)));
  }
  const std::string name = once.nameToUtf8(once.name);
  const std::string nameRead = OneLineName(map.nameToUtf8(map.name));
  const bool untitled = utf8 && nameRead.empty();
  const std::string expected = untitled ? "Untitled"
                               : utf8   ? Fit(NoteNameText(nameRead), kMapNameMaxBytes)
                                        : nameRead;
  if (name != expected && !kit) Fail("the map's name changed:", name);
  return 0;
}
