// Fuzz target for the readers: arbitrary bytes are read as drummap-export
// reads an input (found by content, or as the format a byte picks), and
// whatever is read is written again in one format and read back. A violated
// property aborts, so libFuzzer keeps the input as a crash.
//
// Input layout (missing bytes count as 0):
//   byte 0   bits 0-2 and bit 7 (as bit 3 of the number) --from: 0 found
//            by content, else the rows of the format table that are read,
//            from 1 on, modulo their count; bit 3 --keep-prefixes, bits 4-5
//            the octave of note 60 (0 and 3: 3, 1: 4, 2: 5)
//   byte 1   the format written again: the written rows, modulo their count
//   byte 2   the length of --model, modulo 16
//   then     --model, then the file
//
// Properties (round_trip.h): reading never crashes, hangs or fails without a
// reason; the names read are at most 254 bytes and, from any input but a
// kit, one line without blanks at the ends; written in a format and read
// back they are found as that format and are the same text, with what the
// format replaces replaced (the binary map: the same after a second trip,
// within its 11 bytes), with the settings, colours and order the format
// holds; what it drops or replaces is said in a loss line; the map's name
// comes back where the format holds one.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/conversion.h"
#include "formats/format_table.h"
#include "round_trip.h"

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
  // Bit 7 above bits 0-2: the inputs saved before there were more than 7
  // rows (bit 7 clear) keep their meaning.
  const unsigned from = (flags & 7) | ((flags >> 4) & 8);
  if (from != 0) settings.format = read[(from - 1) % read.size()];
  settings.read.keepPrefixes = (flags & 8) != 0;
  const unsigned octave = (flags >> 4) & 3;
  settings.read.octaveOfNote60 = octave == 1 ? 4 : octave == 2 ? 5 : 3;
  settings.read.model = model;

  ReadResult first;
  std::string reason;
  if (!ReadMapBytes(file, settings, first, reason)) {
    CheckRefusal(reason);
    return 0;
  }
  CheckRead(first);
  CheckTrip(first.map, first.format->format == DrumMapFormat::kKit, format);
  return 0;
}
