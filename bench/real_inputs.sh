#!/usr/bin/env bash
# The inputs that the conversion benchmarks cycle through, sourced by them:
# every real file of tests/data that drummap-export converts (see
# tests/data/README.md), and for the two formats no real file is kept of,
# the made XML drum map and the binary map of the golden files.
#
# Left out: the MIDI grooves (parts, not maps: bench/midi_remap_bench.sh),
# pieces/names.tsv (a table of the tests, not an input), and the real files
# that are refused because they name no note, so write nothing to compare
# with cp: ins/empty-note-names-section.ins,
# ins/soundfont-gs-annotations-no-drum-flag.ins, reaper/cc-only-effects-unit.txt,
# and the SFZ files without label_key (body-*.sfz, define-*.sfz,
# sw-label-one-line-headers.sfz).
real_inputs=(
  tests/data/csv/gm-drums-semicolon-name-then-note.csv
  tests/data/ins/gm-gs-xg-based-on-and-wildcards.ins
  tests/data/ins/gm1-gm2-sparse-based-on-numeric-drum-keys.ins
  tests/data/ins/gs-xg-drums-only-undefined-patch-list.ins
  tests/data/ins/kits-by-bank-and-patch.ins
  tests/data/midnam/controls-16-channels.midnam
  tests/data/midnam/duplicate-and-missing-note-lists.midnam
  tests/data/midnam/numbered-toms-rising-50-lists.midnam
  tests/data/midnam/two-letter-abbreviations.midnam
  tests/data/midnam/utf8-name-ten-notes.midnam
  tests/data/musescore/french-names-ms1-format.drm
  tests/data/musescore/gm-drumset-ms3.2.drm
  tests/data/musescore/marching-cymbals-ms4-noteheads.drm
  tests/data/musescore/marching-tenors-ms4-negative-lines.drm
  tests/data/musescore/orchestral-ms3-numeric-heads.drm
  tests/data/pitchlist/colours-only-notes-16-122.pitchlist
  tests/data/reaper/game-chart-drums-notes-up-to-127.txt
  tests/data/reaper/gm-drums-descending-no-final-newline.txt
  tests/data/reaper/kit-underscores-left-right-descending.txt
  tests/data/reaper/notes-0-126-lighting-scenes.txt
  tests/data/sfz/labels-for-some-keys-only.sfz
  tests/data/sfz/labels-in-blocks-same-name-twice.sfz
  tests/data/sfz/labels-key-above-127.sfz
  tests/fixtures/xml-every-setting.drm
  tests/golden/acoustic.drm
)

# Copies `count` inputs into `folder`, cycling through real_inputs, each a
# file of its own named after its source ("7-acoustic.drm"), so that every
# output has a name of its own.
copy_real_inputs() {
  local count=$1 folder=$2 i source
  mkdir -p "$folder"
  for ((i = 0; i < count; i++)); do
    source=${real_inputs[$((i % ${#real_inputs[@]}))]}
    cp "$source" "$folder/$i-${source##*/}"
  done
}
