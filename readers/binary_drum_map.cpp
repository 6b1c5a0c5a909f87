#include "readers/binary_drum_map.h"

#include <cstring>
#include <vector>

#include "codec/binary_drum_map_layout.h"
#include "codec/utf8_conversion.h"
#include "model/drum_map_order.h"

namespace {

constexpr std::size_t kHeaderSize = kBinaryBlockHeaderSize;
constexpr std::size_t kRecordSize = kBinaryRecordSize;
constexpr std::size_t kRecords = 128;
constexpr std::size_t kNameOffset = kBinaryNameOffset;
constexpr std::size_t kNameWidth = 11;
constexpr std::size_t kFileSize = 3230;
constexpr std::size_t kOrderOffset = kHeaderSize + kRecords * kRecordSize + kHeaderSize;

// The length of `name` without the '-' filling and blanks among it: "Hat -"
// is written "Hat -------" and read "Hat", so reading again what was
// written gives the same.
std::size_t WithoutFilling(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && (name[end - 1] == '-' || static_cast<unsigned char>(name[end - 1]) <= ' ')) --end;
  return end;
}

// The length of `name` without an incomplete UTF-8 character at its end;
// its whole length when it has none.
std::size_t WithoutCutCharacter(std::string_view name) {
  std::size_t start = name.size();
  while (start > 0 && (static_cast<unsigned char>(name[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return name.size();
  const unsigned char lead = static_cast<unsigned char>(name[--start]);
  const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return needed <= name.size() - start ? name.size() : start;
}

// The names were UTF-8 when each is valid UTF-8 once a character cut at the
// end of a full field is dropped, and one holds a character beyond ASCII
// after that: then the cut characters go. 8-bit text (Windows-1252) stays
// as it is.
void DropCutCharacters(std::vector<InputNote>& notes) {
  bool beyondAscii = false;
  for (const InputNote& note : notes) {
    const std::string_view name = note.name;
    const std::string_view kept =
        name.substr(0, name.size() == kNameWidth ? WithoutCutCharacter(name) : name.size());
    if (!IsValidUtf8(kept)) return;
    for (const char c : kept) beyondAscii = beyondAscii || static_cast<unsigned char>(c) >= 0x80;
  }
  if (!beyondAscii) return;
  for (InputNote& note : notes)
    if (note.name.size() == kNameWidth) note.name = note.name.substr(0, WithoutCutCharacter(note.name));
  for (InputNote& note : notes) note.name = note.name.substr(0, WithoutFilling(note.name));
}

}  // namespace

bool LooksLikeBinaryDrumMap(std::string_view bytes) {
  return bytes.substr(0, 4) == std::string_view("D103", 4);
}

bool ReadBinaryDrumMap(std::string_view bytes, const ReadOptions&, DrumMapInput& map, std::string& reason) {
  map = DrumMapInput();
  map.prefix = NotePrefix::kBare;
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kBinaryNotesHeader, kHeaderSize) != 0) {
    reason = "not a binary drum map (its first block is not 128 note records)";
    return false;
  }
  if (bytes.size() != kFileSize) {
    reason = "a binary drum map of " + std::to_string(bytes.size()) + " bytes, not " +
             std::to_string(kFileSize) + (bytes.size() < 3230u ? " (cut short?)" : "");
    return false;
  }
  for (std::size_t i = 0; i < kRecords; ++i) {
    const std::string_view record = bytes.substr(kHeaderSize + i * kRecordSize, kRecordSize);
    const int note = static_cast<unsigned char>(record[2]);
    if (note > 127) {
      reason =
          "note record " + std::to_string(i + 1) + " gives the note " + std::to_string(note) + ", not 0-127";
      return false;
    }
    std::string_view name = record.substr(kNameOffset, kNameWidth);
    name = name.substr(0, name.find('\0'));
    name = name.substr(0, WithoutFilling(name));
    if (!name.empty()) map.Add({note, name, {}, std::nullopt});
  }
  DropCutCharacters(map.notes);
  // The order table gives each note's position; a table that is no
  // permutation is no order.
  NoteOrder positions{};
  for (std::size_t note = 0; note < kRecords; ++note)
    positions[note] = static_cast<std::uint8_t>(bytes[kOrderOffset + note]);
  if (IsPermutation(positions)) {
    for (const std::uint8_t note : OrderFromPositions(positions)) map.order.push_back(note);
    map.orderStyle = OrderStyle::kBinary;
  } else {
    map.warnings.push_back("the order table is not one position for each note; the order is not kept");
  }
  return true;
}
