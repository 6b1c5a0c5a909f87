// One reader alone on one file held in memory: the format table's reader
// function called again and again on the same bytes, as drummap-export
// calls it after detection. Prints one line:
//   BYTES MB/S HEAP_PEAK_BYTES RSS_PEAK_KIB CALLS RESULT
// MB/S: megabytes (10^6 bytes) read a second, the best of five rounds of
// at least SECONDS/5 each; HEAP_PEAK_BYTES: the most the reader had
// allocated at once during its first call (operator new, counted here);
// RSS_PEAK_KIB: how far that first call raised the process's peak resident
// memory; RESULT: "read", or "refused" when the reader gave a reason.
// usage: reader_bench FORMAT FILE [SECONDS]   (FORMAT: a --from name)
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "formats/format_table.h"

namespace {

// Bytes allocated through operator new now, and the most since the last
// ResetHeapPeak.
std::atomic<long long> heapNow{0};
std::atomic<long long> heapPeak{0};

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
  long long peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Free(void* p) {
  if (p == nullptr) return;
  heapNow -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

long MaxRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: reader_bench FORMAT FILE [SECONDS]\n");
    return 2;
  }
  const FormatRow* format = FindDrumMapFormat(std::string(argv[1]));
  if (format == nullptr || format->read == nullptr) {
    std::fprintf(stderr, "reader_bench: no reader named %s\n", argv[1]);
    return 2;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : 1.0;
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "reader_bench: cannot open %s\n", argv[2]);
    return 2;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ReadOptions options;

  // The first call, measured for memory.
  const long rssBefore = MaxRssKib();
  const long long heapBefore = heapNow.load();
  heapPeak = heapBefore;
  bool read;
  {
    DrumMap map;
    std::vector<std::string> warnings;
    std::string reason;
    read = format->read(bytes, options, map, warnings, reason);
  }
  const long long heapUsed = heapPeak.load() - heapBefore;
  const long rssUsed = MaxRssKib() - rssBefore;

  // Then rounds of calls, for time.
  using Clock = std::chrono::steady_clock;
  double best = 0;
  long long calls = 1;
  for (int round = 0; round < 5; ++round) {
    const Clock::time_point start = Clock::now();
    long long n = 0;
    double elapsed = 0;
    do {
      DrumMap map;
      std::vector<std::string> warnings;
      std::string reason;
      format->read(bytes, options, map, warnings, reason);
      ++n;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds / 5);
    calls += n;
    best = std::max(best, static_cast<double>(bytes.size()) * static_cast<double>(n) / elapsed / 1e6);
  }
  std::printf("%zu %.1f %lld %ld %lld %s\n", bytes.size(), best, heapUsed, rssUsed, calls,
              read ? "read" : "refused");
  return 0;
}
