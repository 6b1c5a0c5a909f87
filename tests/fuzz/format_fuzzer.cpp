// Fuzz target for one reader, the format that DRUMMAP_FUZZ_FORMAT names
// (built once a format: ins_fuzzer, sfz_fuzzer, musescore_fuzzer): the
// bytes are the file, read as that format (--from), so that the seeds are
// real files as they are. A violated property aborts, so libFuzzer keeps the
// input as a crash.
//
// Properties (round_trip.h): a refusal has a one-line reason; the names read
// are at most 254 bytes and one line, each warning one line; the map written
// again in its own format and read back gives the same names (with what the
// format replaces replaced) and the settings the format holds, and the same
// after a second trip; written into the other written formats and read
// back, the same. Instrument definitions: each list the file holds is read
// by --list with its name in capitals, and a --list that names no list is
// refused naming the first.
//
// Given files (ctest's replay of the seeds and saved inputs), each goes
// through every written format. While fuzzing, each input goes through its
// own format and one other, picked by a checksum of the input: a trip
// through the XML drum map writes and parses 54 KB twice and would cost
// every input more than all the rest.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "formats/conversion.h"
#include "formats/format_table.h"
#include "round_trip.h"

#ifndef DRUMMAP_FUZZ_FORMAT
#error "DRUMMAP_FUZZ_FORMAT names the format read, e.g. DrumMapFormat::kSfzKeyLabels"
#endif

namespace {

bool everyFormat = false;

// So many of a file's lists are read again by --list: enough for a choice
// other than the drum instrument's, few enough to keep the target fast.
constexpr std::size_t kListsTried = 3;

std::string Capitals(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool SameText(const std::string& a, const std::string& b) { return Capitals(a) == Capitals(b); }

void CheckListChoice(const std::string& bytes, const FormatRow& format, const ReadResult& first) {
  const std::vector<std::string>& lists = first.map.source.lists;
  for (std::size_t i = 0; i < lists.size() && i < kListsTried; ++i) {
    InputSettings settings;
    settings.format = &format;
    settings.read.list = Capitals(lists[i]);
    ReadResult read;
    std::string reason;
    if (lists[i].empty()) continue;  // --list "" reads the drum instrument's
    if (!ReadMapBytes(bytes, settings, read, reason))
      Fail("--list with a list of the file is refused:", lists[i] + ": " + reason);
    if (!SameText(read.map.source.list, lists[i]))
      Fail("--list read another list:", read.map.source.list + ", not " + lists[i]);
    CheckRead(read);
  }
  const std::string none = "\x01no such list";
  for (const std::string& list : lists)
    if (SameText(list, none)) return;
  InputSettings settings;
  settings.format = &format;
  settings.read.list = none;
  ReadResult read;
  std::string reason;
  if (ReadMapBytes(bytes, settings, read, reason)) Fail("--list naming no list is read");
  CheckRefusal(reason);
  // A long name is shown cut, after 57 bytes at the least.
  if (!lists.empty() && reason.find(lists[0].substr(0, 40)) == std::string::npos)
    Fail("a refused --list does not name the lists:", reason);
}

// FNV-1a.
std::uint32_t Checksum(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i) {
    std::error_code error;
    if ((*argv)[i][0] != '-' && std::filesystem::is_regular_file((*argv)[i], error)) everyFormat = true;
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const FormatRow& format = FormatOf(DRUMMAP_FUZZ_FORMAT);
  InputSettings settings;
  settings.format = &format;
  ReadResult read;
  std::string reason;
  if (!ReadMapBytes(bytes, settings, read, reason)) {
    CheckRefusal(reason);
    return 0;
  }
  CheckRead(read);
  if (format.format == DrumMapFormat::kInstrumentDefinitions) CheckListChoice(bytes, format, read);
  // Its own format first: a fault there is the reader's or its writer's.
  CheckTrip(read.map, false, format);
  std::vector<const FormatRow*> others;
  for (const FormatRow* written : WrittenFormats())
    if (written != &format) others.push_back(written);
  if (everyFormat) {
    for (const FormatRow* other : others) CheckTrip(read.map, false, *other);
  } else {
    CheckTrip(read.map, false, *others[Checksum(bytes) % others.size()]);
  }
  return 0;
}
