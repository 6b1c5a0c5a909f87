#!/usr/bin/env bash
# Each reader alone, for every format drummap-export reads: on its largest
# real file (tests/data; the made XML drum map, the golden binary map and
# the example kit for the formats without one) and on the inputs of
# bench/worst_case_bench.sh for its format, each at the size limit.
# bench/reader_bench.cpp calls the format table's reader on the file's
# bytes in memory, again and again; drummap-export --from FORMAT converts
# the file into REAPER note names once under /usr/bin/time.
#
# Prints one line an input, columns separated by blanks:
#   reader input KiB MB/s heap-KiB rss-KiB export-KiB result
# MB/s: megabytes (10^6 bytes) read a second, the best of five rounds;
# heap-KiB: the most the reader had allocated at once (operator new);
# rss-KiB: how far one read raised the peak resident memory; export-KiB:
# drummap-export's peak resident memory (time's %M) on the file minus that
# on a one-line input, so the run's own start-up drops out; result: read or
# refused (by the reader). SECONDS (default 1) is each input's time in the
# loop. Uses the Release build of the bench preset.
# usage: bench/reader_bench.sh [SECONDS] [FOLDER]   (FOLDER: where the
# worst-case inputs go, default a folder in /dev/shm)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1}
work=${2:-/dev/shm/drummap-reader-bench}
[ -d /dev/shm ] || work=${2:-build/bench/reader}

cmake --preset bench >/dev/null
cmake --build --preset bench --target reader_bench drummap-export >/dev/null
bench=$PWD/build/bench/bench/reader_bench
program=$PWD/build/bench/drummap-export

rm -rf "$work"
mkdir -p "$work/out"
bench/worst_case_bench.sh --inputs "$work/worst"

# The largest file of a list.
largest() { stat -c '%s %n' "$@" | sort -n | tail -1 | cut -d' ' -f2-; }

# The peak resident memory (KiB) of drummap-export reading FILE as FORMAT.
export_peak() {
  /usr/bin/time -f %M -o "$work/time" "$program" --from "$1" --format reaper -o "$work/out/" "$2" \
    >/dev/null 2>&1 || true
  rm -f "$work"/out/*
  tail -1 "$work/time"
}
printf '# tiny\n36 Kick\n' >"$work/tiny.txt"
baseline=$(export_peak reaper "$work/tiny.txt")

# reader, then its inputs: the largest real file, then the worst cases.
declare -A real=(
  [xml]=$(largest tests/fixtures/xml-*.drm)
  [binary]=tests/golden/acoustic.drm
  [midnam]=$(largest tests/data/midnam/*)
  [reaper]=$(largest tests/data/reaper/*)
  [pitchlist]=$(largest tests/data/pitchlist/*)
  [kit]=$(largest examples/kits/*)
  [csv]=$(largest tests/data/csv/*)
  [ins]=$(largest tests/data/ins/*)
  [sfz]=$(largest tests/data/sfz/*)
  [musescore]=$(largest tests/data/musescore/*)
)
printf '%-10s %-40s %8s %8s %9s %8s %10s  %s\n' reader input KiB MB/s heap-KiB rss-KiB export-KiB result
for reader in xml binary midnam reaper pitchlist kit csv ins sfz musescore; do
  for file in "${real[$reader]}" "$work/worst/$reader"-*; do
    [ -f "$file" ] || continue
    read -r size rate heap rss _ result < <("$bench" "$reader" "$file" "$seconds")
    peak=$(export_peak "$reader" "$file")
    printf '%-10s %-40s %8d %8.1f %9d %8d %10d  %s\n' "$reader" "${file##*/}" $((size / 1024)) "$rate" \
      $((heap / 1024)) "$rss" $((peak - baseline)) "$result"
  done
done
