#!/usr/bin/env bash
# Times reading and moving 1,000 drum parts in memory (the real grooves of
# tests/data/midi over and over, onto a smaller kit) against copying their
# bytes, and the largest part allowed at its worst (8 MiB of overlapping
# merged notes). Uses the Release build of the bench preset; arguments go to
# the benchmark program (e.g. --benchmark_filter=Thousand).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench --target midi_remap_bench >/dev/null
build/bench/bench/midi_remap_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
