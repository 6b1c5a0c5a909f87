#!/usr/bin/env bash
# Times moving drum parts to another kit, in memory and on the command line.
#
# In memory (bench/midi_remap_bench.cpp): reading and moving 1,000 parts
# (the real grooves of tests/data/midi over and over, onto a smaller kit, and
# through the core the command line and the page call, between General MIDI
# and a real kit's map) against copying their bytes, and the largest part
# allowed at its worst (8 MiB of overlapping merged notes). Arguments go to
# the benchmark program (e.g. --benchmark_filter=Thousand).
#
# On the command line: 1,000 grooves (copies of the real ones, each a file of
# its own) moved from General MIDI to a real sampled kit's map in one
# drummap-export run, then cp of the 1,000 moved files into another folder.
# Prints the median of RUNS runs of each (default 5), the time per file and
# their ratio. FOLDER is where the files go: default a folder in /dev/shm, a
# memory file system, else build/bench/midi-remap; the writer syncs each
# file, so a folder on a disk measures the disk's syncs as well.
# usage: [RUNS=5] [FOLDER=...] bench/midi_remap_bench.sh [BENCHMARK ARGS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
default_work=build/bench/midi-remap
if [ -d /dev/shm ] && [ -w /dev/shm ]; then default_work=/dev/shm/drummap-midi-remap-bench; fi
work=${FOLDER:-$default_work}
parts=1000
kit=tests/data/reaper/kit-underscores-left-right-descending.txt

cmake --preset bench >/dev/null
cmake --build --preset bench --target midi_remap_bench drummap-export >/dev/null
build/bench/bench/midi_remap_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

program=$PWD/build/bench/drummap-export
rm -rf "$work"
mkdir -p "$work/in"
grooves=(tests/data/midi/*.mid)
for ((i = 0; i < parts; i++)); do
  source=${grooves[$((i % ${#grooves[@]}))]}
  cp "$source" "$work/in/$i-${source##*/}"
done

# shellcheck source=bench/timing.sh
source bench/timing.sh

move_times=()
copy_times=()
for ((run = 0; run < runs; run++)); do
  rm -rf "$work/out" "$work/copy"
  mkdir -p "$work/out" "$work/copy"
  move_times+=("$(seconds "$program" --remap-to "$kit" -o "$work/out/" "$work"/in/* 2>/dev/null)")
  copy_times+=("$(seconds cp "$work"/out/* "$work/copy/")")
done
files=$(find "$work/out" -type f | wc -l)
[ "$files" -eq "$parts" ] || { echo "drummap-export wrote $files files, not $parts" >&2; exit 1; }
move=$(printf '%s\n' "${move_times[@]}" | median)
copy=$(printf '%s\n' "${copy_times[@]}" | median)
printf 'parts %d (%d bytes) moved from gm to %s in %s, median of %d runs\n' "$parts" \
  "$(du -sb "$work/in" | cut -f1)" "${kit##*/}" "$work" "$runs"
awk -v m="$move" -v p="$copy" -v n="$files" 'BEGIN {
  printf "drummap-export: %.3f s, %.1f us a part\n", m, m * 1e6 / n
  printf "cp:             %.3f s, %.1f us a part\n", p, p * 1e6 / n
  printf "ratio: %.2f\n", m / p
}'
