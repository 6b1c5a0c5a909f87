#include "midi_bytes.h"

#include <algorithm>
#include <filesystem>

#include "file_bytes.h"

namespace test {

namespace {

std::string BigEndian(std::uint32_t value, int size) {
  std::string bytes;
  for (int i = size - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (const int byte : bytes) text += static_cast<char>(byte);
  return text;
}

std::string Vlq(std::uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  return bytes;
}

std::string Chunk(const std::string& type, const std::string& body) {
  return type + BigEndian(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string MidiHeader(int format, int tracks, int division) {
  return Chunk("MThd", BigEndian(format, 2) + BigEndian(tracks, 2) + BigEndian(division, 2));
}

std::string Track(const std::string& events) { return Chunk("MTrk", events + Bytes({0, 0xFF, 0x2F, 0})); }

std::string MidiFileBytes(int format, const std::vector<std::string>& tracks, int division) {
  std::string bytes = MidiHeader(format, static_cast<int>(tracks.size()), division);
  for (const std::string& track : tracks) bytes += Track(track);
  return bytes;
}

std::string RiffChunk(const std::string& type, const std::string& body) {
  const auto size = static_cast<std::uint32_t>(body.size());
  std::string bytes = type;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((size >> (8 * i)) & 0xFF);
  bytes += body;
  if (size & 1) bytes += '\0';
  return bytes;
}

std::string RiffMidi(const std::string& smf, const std::string& before) {
  const std::string form = "RMID" + before + RiffChunk("data", smf);
  return RiffChunk("RIFF", form);
}

std::vector<std::string> RealGrooves() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/data/midi")))
    if (entry.path().extension() == ".mid") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test
