// The web page's conversions compiled natively: the inputs of
// bench/convert_bench.sh (run it first) converted in memory into three
// formats by web/web_convert.cpp's dm_convert, the call that the
// WebAssembly module makes for the page. bench/web_bench.js runs it beside
// the module, so that both sides do the same work with no file written.
// usage: web_convert_bench [FOLDER] [RUNS]   (default
// /dev/shm/drummap-convert-bench, 5 runs); prints the median run in seconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
char* dm_convert(const std::uint8_t* bytes, int size, const char* optionsText, const char* formatName,
                 const char* stem, std::uint8_t** output, int* outputSize);
void dm_free(void* pointer);
}

namespace {

struct Input {
  std::string stem;
  std::string bytes;
};

std::vector<Input> ReadInputs(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  std::vector<Input> inputs;
  for (const auto& name : names) {
    std::ifstream in(name, std::ios::binary);
    inputs.push_back({name.stem().string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path work = argc > 1 ? argv[1] : "/dev/shm/drummap-convert-bench";
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::vector<Input> inputs = ReadInputs(work / "in");
  const char* const formats[] = {"midnam", "reaper", "pitchlist"};
  std::vector<double> times;
  int files = 0;
  for (int run = 0; run < runs; ++run) {
    files = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Input& input : inputs) {
      for (const char* format : formats) {
        std::uint8_t* output = nullptr;
        int size = 0;
        char* json =
            dm_convert(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                       static_cast<int>(input.bytes.size()), "", format, input.stem.c_str(), &output, &size);
        if (output != nullptr) ++files;
        dm_free(output);
        dm_free(json);
      }
    }
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%zu inputs, %d files\n%.4f\n", inputs.size(), files, times[times.size() / 2]);
  return 0;
}
