#!/usr/bin/env bash
# Counts the system calls drummap-export makes for each file it writes:
# `strace -f -c` of one run converting 100 real inputs (bench/real_inputs.sh)
# into three formats and of one converting 200, the difference divided by
# the 300 more files written, so that what a run pays once (starting,
# loading, the output folder's walk) drops out and what each input costs
# (reading it) is shared among its three files. Next to it, cp of the
# written files, counted the same way. Prints one line a system call:
# its name, drummap-export's calls per file, cp's per file; then the totals.
# usage: bench/syscall_bench.sh [PROGRAM] [FOLDER]   (PROGRAM: default the
# Release build of the bench preset; FOLDER: default a folder in /dev/shm)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-}
work=${2:-/dev/shm/drummap-syscall-bench}
[ -d /dev/shm ] || work=${2:-build/bench/syscalls}
formats=midnam,reaper,pitchlist
if [ -z "$program" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target drummap-export >/dev/null
  program=$PWD/build/bench/drummap-export
fi

# shellcheck source=bench/real_inputs.sh
source bench/real_inputs.sh
rm -rf "$work"
copy_real_inputs 200 "$work/in"
inputs=()
for ((i = 0; i < 200; i++)); do inputs+=("$(echo "$work/in/$i-"*)"); done

# The calls of one traced command, "name count" a line.
count() {
  strace -f -c -o "$work/trace" "$@" >/dev/null 2>&1 || true
  awk '$NF != "syscall" && $NF != "total" && $1 !~ /^-/ && NF >= 5 { print $NF, $4 }' "$work/trace"
}
# One run of drummap-export on the first N inputs and cp of what it wrote:
# leaves "name count" lines in $work/export-N and $work/cp-N.
measure() {
  local n=$1
  rm -rf "$work/out" "$work/copy"
  mkdir -p "$work/out" "$work/copy"
  count "$program" --format "$formats" -o "$work/out/" "${inputs[@]:0:$n}" >"$work/export-$n"
  written=$(find "$work/out" -type f | wc -l)
  echo "$written" >"$work/files-$n"
  count cp "$work"/out/* "$work/copy/" >"$work/cp-$n"
}
measure 100
measure 200
files=$(($(cat "$work/files-200") - $(cat "$work/files-100")))
printf '%-18s %10s %10s\n' "system call" "export" "cp"
awk -v files="$files" '
  FNR == 1 { file++ }
  { calls[file, $1] = $2; names[$1] = 1 }
  END {
    for (name in names) {
      e = (calls[2, name] - calls[1, name]) / files
      c = (calls[4, name] - calls[3, name]) / files
      if (e >= 0.005 || c >= 0.005) printf "%-18s %10.2f %10.2f\n", name, e, c
      te += e; tc += c
    }
    printf "%-18s %10.2f %10.2f\n", "total per file", te, tc > "/dev/stderr"
  }' "$work/export-100" "$work/export-200" "$work/cp-100" "$work/cp-200" 2>"$work/total" | sort -k2,2gr -k3,3gr
cat "$work/total"
echo "($files more files written, $(cat "$work/files-200") in the run of 200 inputs)"
