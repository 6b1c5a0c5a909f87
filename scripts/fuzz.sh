#!/usr/bin/env bash
# Fuzzes for SECONDS each (default 60) the kit parser and the writers with
# hostile kits (drum_map_fuzzer), then the readers with hostile inputs of
# every format (readers_fuzzer), then for a third of SECONDS each the
# readers of the instrument definitions, SFZ key labels and MuseScore
# drumsets on their own (ins_fuzzer, sfz_fuzzer, musescore_fuzzer, seeded
# with the real files; readers_fuzzer reaches them too) and the MIDI part
# reader with the note mover (midi_fuzzer, seeded with the real grooves):
# builds the fuzz preset, runs the seeds and the saved crash inputs once,
# then mutates a working copy of each corpus kept in build/fuzz/TARGET-corpus
# (it grows from run to run). Prints executions per second and coverage. A crash
# leaves its input in build/fuzz/artifacts/ (named after the target); copy
# it into the target's regressions folder (tests/fuzz/regressions/ for
# drum_map_fuzzer, tests/fuzz/readers-regressions/,
# tests/fuzz/ins-regressions/, tests/fuzz/midi-regressions/ ...) so that it
# is run from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

build=build/fuzz
# The writers sync every file they write; on a RAM disk that costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

# fuzz TARGET SEEDS REGRESSIONS [TIME [DICT [MAX_LEN]]]: TIME seconds
# (default SECONDS) of mutation of a working copy of the corpus kept in
# build/fuzz/TARGET-corpus, seeded from SEEDS and REGRESSIONS.
fuzz() {
  local target=$1 seeds=$2 regressions=$3 time=${4:-$seconds} dict=${5:-tests/fuzz/drum_map.dict}
  local max_len=${6:-30000}
  local corpus="$build/$target-corpus" log="$build/$target.log"
  mkdir -p "$corpus" "$build/artifacts"
  # Seeds and saved crash inputs join the working corpus once; inputs already
  # there are kept as they are. (Not `cp -n`: from coreutils 9.2 on it fails
  # when it skips a file.)
  find "$seeds" "$regressions" -maxdepth 1 -type f ! -name '.*' -print0 |
    while IFS= read -r -d '' input; do
      [ -e "$corpus/${input##*/}" ] || cp "$input" "$corpus/"
    done

  local status=0
  "$build/tests/fuzz/$target" -max_total_time="$time" -max_len="$max_len" -timeout=10 \
    -dict="$dict" -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1 || status=$?

  local done_line rate runs cov
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  rate=$(sed -n 's/^stat::average_exec_per_sec:[[:space:]]*//p' "$log")
  runs=$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$log")
  if [ "$status" -ne 0 ] || [ -z "$done_line" ]; then
    tail -n 40 "$log"
    echo "fuzz: $target FAILED after ${time}s (log: $log); the input is in $build/artifacts/:" >&2
    find "$build/artifacts" -maxdepth 1 -type f -printf '%T@ %f\n' | sort -rn | head -n 3 | cut -d' ' -f2- >&2
    return 1
  fi
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' <<<"$done_line")
  echo "fuzz: $target: ${runs} inputs in ${time}s, ${rate} exec/s, ${cov} (log: $log)"
}

# The kit parser and the writers, then the readers.
fuzz drum_map_fuzzer tests/fuzz/corpus tests/fuzz/regressions
fuzz readers_fuzzer tests/fuzz/readers-corpus tests/fuzz/readers-regressions
# One reader each, a third of the time each, so that `fuzz.sh 60` in
# test-all.sh stays within three and a third minutes of fuzzing. The
# largest real .ins file is 70 KB: its lists and instruments lie far apart.
share=$(((seconds + 2) / 3))
fuzz ins_fuzzer tests/fuzz/ins-corpus tests/fuzz/ins-regressions "$share" tests/fuzz/ins.dict 80000
fuzz sfz_fuzzer tests/fuzz/sfz-corpus tests/fuzz/sfz-regressions "$share" tests/fuzz/sfz.dict
fuzz musescore_fuzzer tests/fuzz/musescore-corpus tests/fuzz/musescore-regressions "$share" \
  tests/fuzz/musescore.dict
fuzz midi_fuzzer tests/fuzz/midi-corpus tests/fuzz/midi-regressions "$share" tests/fuzz/midi.dict
