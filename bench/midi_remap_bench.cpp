// Time to read and move 1,000 drum parts in memory (the real grooves the
// tests keep, over and over), by a table and through the core between two
// maps, next to the floor of copying their bytes, and
// the largest part allowed at its worst: 8 MiB of note events, every one
// moved and half the note-offs quieted.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/input_limit.h"
#include "formats/conversion.h"
#include "formats/part_conversion.h"
#include "model/general_midi_percussion.h"
#include "parts/midi_file.h"
#include "parts/part_remap.h"

namespace {

constexpr int kParts = 1000;

std::vector<std::string> Grooves() {
  const char* names[] = {
      "blues-shuffle-beat.mid",       "funk-beat-both-note-off-forms.mid",
      "funk-fill-note-on-zero.mid",   "hiphop-beat.mid",
      "jazz-beat-program-change.mid", "merengue-beat-repeated-notes.mid",
      "rock-beat-key-pressure.mid",   "rock-beat-note-off.mid",
  };
  std::vector<std::string> grooves;
  for (const char* name : names) {
    std::ifstream in(std::string(DRUMMAP_SOURCE_DIR) + "/tests/data/midi/" + name, std::ios::binary);
    grooves.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> parts;
  for (int i = 0; i < kParts; ++i) parts.push_back(grooves[i % grooves.size()]);
  return parts;
}

// The grooves' kit onto a smaller one: edge notes onto the hi-hat, rim shot
// onto the snare, crashes and rides onto one each.
NoteTable SmallerKit() {
  NoteTable table = IdentityNoteTable();
  const int moves[][2] = {{22, 42}, {26, 46}, {40, 38}, {52, 49}, {55, 49},
                          {57, 49}, {53, 51}, {59, 51}, {58, -1}};
  for (const auto& move : moves) table[move[0]] = move[1];
  return table;
}

std::size_t TotalBytes(const std::vector<std::string>& parts) {
  std::size_t total = 0;
  for (const std::string& part : parts) total += part.size();
  return total;
}

void BM_CopyThousandParts(benchmark::State& state) {
  const std::vector<std::string> parts = Grooves();
  for (auto _ : state) {
    for (const std::string& part : parts) {
      std::string copy = part;
      benchmark::DoNotOptimize(copy.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
}

void BM_ReadThousandParts(benchmark::State& state) {
  const std::vector<std::string> parts = Grooves();
  MidiFile file;
  std::string reason;
  for (auto _ : state)
    for (const std::string& part : parts)
      if (!ReadMidiFile(part, file, reason)) state.SkipWithError(reason.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
}

void BM_ReadAndMoveThousandParts(benchmark::State& state) {
  const std::vector<std::string> parts = Grooves();
  const NoteTable table = SmallerKit();
  MidiFile file;
  std::string reason;
  for (auto _ : state) {
    for (const std::string& part : parts) {
      if (!ReadMidiFile(part, file, reason)) state.SkipWithError(reason.c_str());
      const PartRemap moved = RemapPart(part, file, table, {});
      benchmark::DoNotOptimize(moved.bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
}

// Through the core the command line and the page call: General MIDI to a
// real sampled kit's map, each part read, moved, named and reported on.
void BM_MoveThousandPartsBetweenMaps(benchmark::State& state) {
  const std::vector<std::string> parts = Grooves();
  std::ifstream in(
      std::string(DRUMMAP_SOURCE_DIR) + "/tests/data/reaper/kit-underscores-left-right-descending.txt",
      std::ios::binary);
  const std::string kitBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ReadResult kit;
  std::string reason;
  if (!ReadMapBytes(kitBytes, InputSettings(), kit, reason)) state.SkipWithError(reason.c_str());
  const PartMoves moves = MovesBetween(GeneralMidiMap(GeneralMidiLevel::k1), kit.map, "kit");
  for (auto _ : state) {
    for (const std::string& part : parts) {
      MovedPart moved;
      if (!MovePart(part, "groove", moves, kDrumChannel, moved, reason)) state.SkipWithError(reason.c_str());
      benchmark::DoNotOptimize(moved.bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(parts)));
}

// One track of kInputFileMaxBytes: two notes merged into one, struck and
// ended in turn so that they always overlap, three bytes an event with
// running status.
std::string LargestPart() {
  std::string events("\x00\x99\x2A\x64", 4);
  const char cycle[] = {0, 0x2C, 0x64, 0, 0x2A, 0, 0, 0x2A, 0x64, 0, 0x2C, 0};
  while (events.size() + sizeof cycle + 30 < kInputFileMaxBytes) events.append(cycle, sizeof cycle);
  events += std::string("\x00\xFF\x2F\x00", 4);
  const std::size_t length = events.size();
  std::string file("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0MTrk", 18);
  for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>((length >> shift) & 0xFF);
  return file + events;
}

void BM_ReadAndMoveTheLargestPart(benchmark::State& state) {
  const std::string part = LargestPart();
  NoteTable table = IdentityNoteTable();
  table[42] = 46;
  table[44] = 46;
  MidiFile file;
  std::string reason;
  std::size_t quieted = 0;
  for (auto _ : state) {
    if (!ReadMidiFile(part, file, reason)) state.SkipWithError(reason.c_str());
    const PartRemap moved = RemapPart(part, file, table, {});
    quieted = moved.quieted.size();
    benchmark::DoNotOptimize(moved.bytes.data());
  }
  state.counters["events"] = static_cast<double>(file.notes.size());
  state.counters["quieted"] = static_cast<double>(quieted);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
}

BENCHMARK(BM_CopyThousandParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThousandParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndMoveThousandParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveThousandPartsBetweenMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndMoveTheLargestPart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
