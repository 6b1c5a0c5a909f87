#!/usr/bin/env bash
# Times drummap-export reading hostile inputs at the size limit, one of each
# kind that once cost more than linear time or memory: for every format, an
# input of 8 MiB (a kit: 1 MiB) that makes its reader work hardest. Each is
# converted once into REAPER note names; prints seconds and peak memory.
# Reading must stay linear: the goal is under a second each. Uses the
# Release build of the bench preset.
# usage: bench/worst_case_bench.sh [FOLDER]   (default a folder in /dev/shm)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-/dev/shm/drummap-worst-case}
[ -d /dev/shm ] || work=${1:-build/bench/worst-case}

cmake --preset bench >/dev/null
cmake --build --preset bench --target drummap-export >/dev/null
program=$PWD/build/bench/drummap-export

rm -rf "$work"
mkdir -p "$work/out"
mib=$((8 * 1024 * 1024 - 4096))
python3 - "$work" "$mib" <<'PY'
import sys
work, size = sys.argv[1], int(sys.argv[2])
def fill(name, head, unit, tail, limit=size):
    count = (limit - len(head) - len(tail)) // len(unit)
    with open(f"{work}/{name}", "wb") as f:
        f.write(head + unit * count + tail)
def numbered(name, head, pattern, tail, limit=size):
    parts, used, i = [head], len(head) + len(tail), 0
    while True:
        piece = pattern % i
        if used + len(piece) > limit: break
        parts.append(piece); used += len(piece); i += 1
    parts.append(tail)
    with open(f"{work}/{name}", "wb") as f: f.write(b"".join(parts))
# One element with as many attributes as fit: every name compared once.
numbered("xml-attributes.drm", b"<DrumMap", b" a%d=\"1\"", b"/>")
# Items by the hundred thousand, each naming note 36.
fill("xml-items.drm", b"<DrumMap><list name=\"Map\" type=\"list\">",
     b"<item><int name=\"INote\" value=\"36\"/><string name=\"Name\" value=\"Kick\"/></item>", b"</list></DrumMap>")
# Elements nested as deep as allowed, then many siblings.
fill("xml-deep.drm", b"<DrumMap>" + b"<a>" * 60, b"<b/>", b"</a>" * 60 + b"</DrumMap>")
# Note-name lists by the thousand, and models.
numbered("midnam-lists.midnam", b"<MIDINameDocument><MasterDeviceNames><Model>M</Model>",
         b"<NoteNameList Name=\"L%d\"><Note Number=\"36\" Name=\"K\"/></NoteNameList>", b"</MasterDeviceNames></MIDINameDocument>")
numbered("midnam-models.midnam", b"<MIDINameDocument><MasterDeviceNames>", b"<Model>M%d</Model>",
         b"</MasterDeviceNames></MIDINameDocument>")
# One note named again and again.
fill("pitchlist-same-note.pitchlist", b"<Music.PitchNameList title=\"t\">",
     b"<Music.PitchName pitch=\"36\" name=\"Kick\" color=\"FF00FF00\"/>", b"</Music.PitchNameList>")
fill("reaper-same-note.txt", b"# Same\n", b"36 Kick\n", b"")
fill("reaper-cr-lines.txt", b"# Mac\r", b"36 Kick\r", b"")
# A table of one row as wide as fits, and one of many narrow rows.
fill("csv-wide-row.csv", b"Name,Note", b",x", b"\nKick,36\n")
fill("csv-many-rows.csv", b"note,name\n", b"36,Kick\n", b"")
# A kit at its own limit.
fill("kit-limit.kit", b"", b"Kick with a long name " * 4 + b"\n", b"", 1024 * 1024 - 4096)
PY

printf '%-32s %10s %8s %10s\n' input bytes seconds "peak KiB"
for input in "$work"/*.*; do
  [ -f "$input" ] || continue
  name=${input##*/}
  # Refused or converted, what counts is how long it took.
  /usr/bin/time -o "$work/time" -f '%e %M' "$program" --format reaper -o "$work/out/" "$input" \
    >/dev/null 2>&1 || true
  read -r seconds peak < <(tail -n 1 "$work/time")
  printf '%-32s %10d %8s %10s\n' "$name" "$(stat -c %s "$input")" "$seconds" "$peak"
done
