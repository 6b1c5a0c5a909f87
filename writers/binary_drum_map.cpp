#include "writers/binary_drum_map.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "codec/binary_drum_map_layout.h"
#include "model/drum_map_order.h"
#include "model/name_text.h"
#include "model/note_name.h"

namespace {

// The fixed bytes of a note record; n goes to offsets 2, 9 and 10, the name
// field to 12..22, and offset 23 stays 0.
constexpr char kRecordTemplate[kBinaryRecordSize] = {0x00, 0x09, 0,    0x07, 0x0A, 0x78,
                                                     0x46, 0x5A, 0x6E, 0,    0,    0x00};

// The 11-character name field: note name (if wanted) and as much of the
// name as fits, left-aligned and filled with '-'. Unnamed notes outside the
// pads' notes 24-119 get eleven hyphens.
void FillNameField(char* field, const DrumMap& map, const WriteOptions& options, int note) {
  std::memset(field, '-', kBinaryNameFieldWidth);
  const std::string& name = map.notes[static_cast<std::size_t>(note)].name;
  const bool padNote = note >= kFirstPadNote && note < kFirstPadNote + kPadCount;
  if (!padNote && name.empty()) return;
  char text[kBinaryNameFieldWidth + kNoteNameSize] = {};
  std::size_t length = 0;
  if (options.addNoteNames) {
    FormatNoteName(text, note, options.octaveOfNote60);
    length = std::strlen(text);
  }
  // UTF-8 names (a kit read as UTF-8) are cut before a character, never
  // inside one; 8-bit names byte for byte.
  const std::string_view fits = map.namesToUtf8 == &Utf8AsIs
                                    ? CutTextView(name, kBinaryNameFieldWidth - length)
                                    : std::string_view(name);
  for (std::size_t i = 0; length < kBinaryNameFieldWidth && i < fits.size() && fits[i] != '\0'; ++i)
    text[length++] = fits[i];
  std::memcpy(field, text, std::min<std::size_t>(length, kBinaryNameFieldWidth));
}

void WriteRecord(char* record, const DrumMap& map, const WriteOptions& options, int note) {
  std::memcpy(record, kRecordTemplate, kBinaryRecordSize);
  record[2] = record[9] = record[10] = static_cast<char>(note);
  FillNameField(record + kBinaryNameOffset, map, options, note);
}

}  // namespace

std::string WriteBinaryDrumMap(const DrumMap& map, const WriteOptions& options) {
  std::string bytes(kBinaryDrumMapSize, '\0');
  char* out = bytes.data();
  std::memcpy(out, kBinaryNotesHeader, kBinaryBlockHeaderSize);
  out += kBinaryBlockHeaderSize;
  for (int note = 0; note < kNoteCount; ++note, out += kBinaryRecordSize)
    WriteRecord(out, map, options, note);
  std::memcpy(out, kBinaryOrderHeader, kBinaryBlockHeaderSize);
  out += kBinaryBlockHeaderSize;
  for (const std::uint8_t position : BinaryNotePositions(map, options.moveEmptyPadsToEnd))
    *out++ = static_cast<char>(position);
  std::memcpy(out, kBinaryEndHeader, kBinaryBlockHeaderSize);
  return bytes;
}
