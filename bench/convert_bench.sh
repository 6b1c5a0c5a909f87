#!/usr/bin/env bash
# Times drummap-export converting many inputs in one process against cp of
# what it wrote: 1,000 of the test suite's real files (bench/real_inputs.sh:
# every real file of tests/data that converts, in every format read, over
# and over, with the made XML drum map and the golden binary map) into
# three formats (3,000 files), then cp of those 3,000 files into another
# folder. Prints the median of RUNS runs of each (default 5) per written
# file and their ratio. Uses the Release build of the bench preset.
# usage: bench/convert_bench.sh [RUNS] [FOLDER]   (FOLDER: where the files go,
# default a folder in /dev/shm, a memory file system, else
# build/bench/convert; the writers sync each file, so a folder on a disk
# measures the disk's syncs as well)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
default_work=build/bench/convert
if [ -d /dev/shm ] && [ -w /dev/shm ]; then default_work=/dev/shm/drummap-convert-bench; fi
work=${2:-$default_work}
inputs=1000
formats=midnam,reaper,pitchlist

cmake --preset bench >/dev/null
cmake --build --preset bench --target drummap-export >/dev/null
program=$PWD/build/bench/drummap-export

# shellcheck source=bench/real_inputs.sh
source bench/real_inputs.sh
rm -rf "$work"
copy_real_inputs "$inputs" "$work/in"

# shellcheck source=bench/timing.sh
source bench/timing.sh

convert_times=()
copy_times=()
for ((run = 0; run < runs; run++)); do
  rm -rf "$work/out" "$work/copy"
  mkdir -p "$work/out" "$work/copy"
  convert_times+=("$(seconds "$program" --format "$formats" -o "$work/out/" "$work"/in/* 2>/dev/null)")
  copy_times+=("$(seconds cp "$work"/out/* "$work/copy/")")
done
files=$(find "$work/out" -type f | wc -l)
bytes=$(du -sb "$work/out" | cut -f1)
convert=$(printf '%s\n' "${convert_times[@]}" | median)
copy=$(printf '%s\n' "${copy_times[@]}" | median)
printf 'inputs %d (%d bytes), files written %d (%d bytes) in %s, median of %d runs\n' "$inputs" \
  "$(du -sb "$work/in" | cut -f1)" "$files" "$bytes" "$work" "$runs"
awk -v c="$convert" -v p="$copy" -v n="$files" 'BEGIN {
  printf "drummap-export: %.3f s, %.1f us a file\n", c, c * 1e6 / n
  printf "cp:             %.3f s, %.1f us a file\n", p, p * 1e6 / n
  printf "ratio: %.2f\n", c / p
}'
