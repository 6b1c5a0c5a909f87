#include "codec/case_folding.h"

#include <algorithm>
#include <iterator>

namespace {

// The characters first, first + step, ... (count of them) fold to
// themselves plus delta.
struct FoldRun {
  std::uint32_t first;
  std::uint16_t count;
  std::uint8_t step;
  std::int32_t delta;
};

// clang-format off
constexpr FoldRun kFoldRuns[] = {
#include "codec/case_folding_table.inc"
};
// clang-format on

}  // namespace

std::uint32_t SimpleCaseFold(std::uint32_t c) {
  // The last run that begins at or before c.
  const FoldRun* run =
      std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                       [](std::uint32_t point, const FoldRun& r) { return point < r.first; });
  if (run == std::begin(kFoldRuns)) return c;
  --run;
  const std::uint32_t offset = c - run->first;
  if (offset % run->step != 0 || offset / run->step >= run->count) return c;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(c) + run->delta);
}
