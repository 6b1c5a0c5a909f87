// Time for each XML reader to read the largest real file of its format in
// the tests, in bytes per second, and for the content detection to name an
// XML file it does not read (that path parses the whole document). A
// generated drum map of some MiB shows the reader's speed without the cost
// of the files' small size.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "formats/detection.h"
#include "model/drum_map_input.h"
#include "readers/midnam_document.h"
#include "readers/musescore_drumset.h"
#include "readers/pitch_list.h"
#include "readers/xml_drum_map.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(std::string(DRUMMAP_SOURCE_DIR) + "/" + path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using Reader = bool (*)(std::string_view, const ReadOptions&, DrumMapInput&, std::string&);

void Read(benchmark::State& state, Reader reader, const std::string& bytes) {
  if (bytes.empty()) state.SkipWithError("the file is missing");
  const ReadOptions options;
  for (auto _ : state) {
    DrumMapInput map;
    std::string reason;
    if (!reader(bytes, options, map, reason)) state.SkipWithError(reason.c_str());
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A drum map of 128 items with every setting, repeated in lists of its own
// until it holds `bytes`.
std::string LargeXmlDrumMap(std::size_t bytes) {
  const std::string every = ReadAll("tests/fixtures/xml-every-setting.drm");
  const std::size_t start = every.find("<list name=\"Map\"");
  const std::size_t end = every.find("</list>", start) + 7;
  std::string text = every.substr(0, start);
  while (text.size() < bytes) text += every.substr(start, end - start) + "\n";
  return text + every.substr(end);
}

void BM_XmlDrumMap(benchmark::State& state) {
  static const std::string bytes = ReadAll("tests/fixtures/xml-every-setting.drm");
  Read(state, ReadXmlDrumMap, bytes);
}

void BM_XmlDrumMap8MiB(benchmark::State& state) {
  static const std::string bytes = LargeXmlDrumMap(8u << 20);
  Read(state, ReadXmlDrumMap, bytes);
}

void BM_MidiNameDocument(benchmark::State& state) {
  static const std::string bytes = ReadAll("tests/data/midnam/duplicate-and-missing-note-lists.midnam");
  Read(state, ReadMidiNameDocument, bytes);
}

void BM_PitchList(benchmark::State& state) {
  static const std::string bytes = ReadAll("tests/data/pitchlist/colours-only-notes-16-122.pitchlist");
  Read(state, ReadPitchList, bytes);
}

void BM_MuseScoreDrumset(benchmark::State& state) {
  static const std::string bytes = ReadAll("tests/golden/acoustic-musescore.drm");
  Read(state, ReadMuseScoreDrumset, bytes);
}

// An XML file of a root no format has: detection parses it for its reason.
void BM_DetectOtherXml(benchmark::State& state) {
  static const std::string bytes = [] {
    std::string text = ReadAll("tests/fixtures/xml-every-setting.drm");
    const std::size_t root = text.find("<DrumMap>");
    text.replace(root, 9, "<DrumMops>");
    text.replace(text.rfind("</DrumMap>"), 10, "</DrumMops>");
    return text;
  }();
  for (auto _ : state) {
    const FormatRow* format = nullptr;
    std::string reason;
    if (DetectInputFormat(bytes, 3, format, reason)) state.SkipWithError("taken for a format");
    benchmark::DoNotOptimize(reason);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

BENCHMARK(BM_XmlDrumMap);
BENCHMARK(BM_XmlDrumMap8MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MidiNameDocument);
BENCHMARK(BM_PitchList);
BENCHMARK(BM_MuseScoreDrumset);
BENCHMARK(BM_DetectOtherXml);

BENCHMARK_MAIN();
