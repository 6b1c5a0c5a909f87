#!/usr/bin/env bash
# Times drummap-export reading hostile inputs, for every format the inputs
# that make its reader (and the detection before it) work hardest: one of
# each kind that once cost, or could cost, more than linear time or memory.
# Each input is made at a quarter, half and all of the size limit (8 MiB,
# kInputFileMaxBytes), converted into REAPER note names, and timed: the
# processor time (user and system, in steps of 10 ms) at each size and the
# wall time at the full size, the best of RUNS runs (default 3), with the
# peak memory. Reading is linear when the processor time doubles with the
# size (1/(1/4) near 4; "-" where a quarter takes under 20 ms); the goal is
# under a second at the limit. Uses the Release build of the bench preset.
# usage: bench/worst_case_bench.sh [RUNS] [FOLDER]   (default a folder in /dev/shm)
#        bench/worst_case_bench.sh --inputs FOLDER   (only writes each input
#        at the limit into FOLDER, for bench/reader_bench.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --inputs ]; then
  mkdir -p "$2"
  # The Python part below, run on its own ($work is the text it starts at).
  # shellcheck disable=SC2016
  python3 - "$2" "" 0 inputs-only <<<"$(sed -n '/^python3 - "$work"/,/^PY$/p' "$0" | sed '1d;$d')"
  exit
fi
runs=${1:-3}
work=${2:-/dev/shm/drummap-worst-case}
[ -d /dev/shm ] || work=${2:-build/bench/worst-case}

cmake --preset bench >/dev/null
cmake --build --preset bench --target drummap-export >/dev/null
program=$PWD/build/bench/drummap-export

rm -rf "$work"
mkdir -p "$work"
python3 - "$work" "$program" "$runs" <<'PY'
import os, signal, subprocess, sys, threading, time
work, program, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
inputs_only = len(sys.argv) > 4
limit = 8 * 1024 * 1024
timeout = 60  # seconds; a run that takes longer is stopped and shown as such

def fill(head, unit, tail):
    """head, as many units as fit, tail."""
    def make(size):
        return head + unit * ((size - len(head) - len(tail)) // len(unit)) + tail
    return make

def numbered(head, pattern, tail):
    """head, pattern % 0, pattern % 1, ... as many as fit, tail."""
    def make(size):
        parts, used, i = [head], len(head) + len(tail), 0
        while True:
            piece = pattern % i
            if used + len(piece) > size: break
            parts.append(piece); used += len(piece); i += 1
        parts.append(tail)
        return b"".join(parts)
    return make

def halves(first, second):
    """The first half of the size made by `first`, the rest by `second`."""
    def make(size):
        a = first(size // 2)
        return a + second(size - len(a))
    return make

def ins_keys(size):
    # Note-name lists by the ten thousand, then a drum instrument whose keys
    # name a list the file lacks: each key looks for its list.
    lists = numbered(b".Note Names\r\n", b"[List %d]\r\n36=Kick\r\n", b"")(size // 2)
    keys = numbered(b".Instrument Definitions\r\n[Kit]\r\nDrum[*,*]=1\r\n", b"Key[%d,0]=Missing\r\n", b"")
    return lists + keys(size - len(lists))

def ins_based_on(size):
    # One list based on lists the file lacks, again and again, and on the
    # many lists that follow: each BasedOn= looks for its list.
    head = b".Note Names\r\n[Top]\r\n36=Kick\r\n"
    based = numbered(head, b"BasedOn=Gone %d\r\n", b"")(size // 2)
    return based + numbered(b"", b"[List %d]\r\n38=Snare\r\n", b"")(size - len(based))

cases = [
    # XML drum map: one element with as many attributes as fit, every name
    # compared once; items by the hundred thousand, each naming note 36 (the
    # element limit refuses them), and items with long names, as many as the
    # limit allows; elements nested as deep as allowed, then many siblings;
    # settings out of range, each warned of.
    ("xml-attributes.drm", numbered(b"<DrumMap", b" a%d=\"1\"", b"/>")),
    ("xml-items.drm", fill(b"<DrumMap><list name=\"Map\" type=\"list\">",
                           b"<item><int name=\"INote\" value=\"36\"/><string name=\"Name\" value=\"Kick\"/></item>",
                           b"</list></DrumMap>")),
    ("xml-deep.drm", fill(b"<DrumMap>" + b"<a>" * 60, b"<b/>", b"</a>" * 60 + b"</DrumMap>")),
    ("xml-long-names.drm", fill(b"<DrumMap><list name=\"Map\" type=\"list\">",
                                b"<item><int name=\"INote\" value=\"36\"/><string name=\"Name\" value=\"" + b"Kick " * 40
                                + b"\"/></item>", b"</list></DrumMap>")),
    ("xml-settings-out-of-range.drm", fill(b"<DrumMap><list name=\"Map\" type=\"list\">",
                                           b"<item><int name=\"INote\" value=\"36\"/><int name=\"Channel\" value=\"99\"/>"
                                           b"<int name=\"Channel\" value=\"99\"/><int name=\"Channel\" value=\"99\"/></item>",
                                           b"</list></DrumMap>")),
    # Binary drum map: its tag, then far more than a map's 3,230 bytes.
    ("binary-tag-then-more.drm", fill(b"D103", b"\x00" * 64, b"")),
    # MIDI name document: note-name lists by the thousand, models, and a
    # channel name set that names a list the document lacks.
    ("midnam-lists.midnam", numbered(b"<MIDINameDocument><MasterDeviceNames><Model>M</Model>",
                                     b"<NoteNameList Name=\"L%d\"><Note Number=\"36\" Name=\"K\"/></NoteNameList>",
                                     b"</MasterDeviceNames></MIDINameDocument>")),
    ("midnam-models.midnam", numbered(b"<MIDINameDocument><MasterDeviceNames>", b"<Model>M%d</Model>",
                                      b"</MasterDeviceNames></MIDINameDocument>")),
    ("midnam-missing-list.midnam", numbered(
        b"<MIDINameDocument><MasterDeviceNames><Model>M</Model><CustomDeviceMode><ChannelNameSetAssignments>"
        b"<ChannelNameSetAssign Channel=\"10\" NameSet=\"Drums\"/></ChannelNameSetAssignments></CustomDeviceMode>"
        b"<ChannelNameSet Name=\"Drums\"><UsesNoteNameList Name=\"Gone\"/></ChannelNameSet>",
        b"<ChannelNameSet Name=\"S%d\"/>", b"</MasterDeviceNames></MIDINameDocument>")),
    # Pitch list: one note named again and again.
    ("pitchlist-same-note.pitchlist", fill(b"<Music.PitchNameList title=\"t\">",
                                           b"<Music.PitchName pitch=\"36\" name=\"Kick\" color=\"FF00FF00\"/>",
                                           b"</Music.PitchNameList>")),
    # REAPER: one note named again and again; CR lines; lines of every end;
    # a note-name file with a header line among very many other odd lines.
    ("reaper-same-note.txt", fill(b"# Same\n", b"36 Kick\n", b"")),
    ("reaper-cr-lines.txt", fill(b"# Mac\r", b"36 Kick\r", b"")),
    ("reaper-mixed-ends.txt", fill(b"# Mixed\n", b"36 Kick\r38 Snare\r\n42 Hat\n", b"")),
    ("reaper-odd-lines.txt", fill(b"[Drums]\n", b"36 Kick\n36 Kick\n[x]\n", b"")),
    # Tables: one row as wide as fits; many narrow rows; a wide row of
    # numbers over many short rows, where the column of names is looked for.
    ("csv-wide-row.csv", fill(b"Name,Note", b",x", b"\nKick,36\n")),
    ("csv-many-rows.csv", fill(b"note,name\n", b"36,Kick\n", b"")),
    ("csv-wide-over-narrow.csv", halves(fill(b"36", b",1", b"\n"), fill(b"", b"36,\n", b""))),
    # Kit text: at its own limit (1 MiB); and 8 MiB of text that every text
    # format is asked about before it is taken for a kit (and refused).
    ("kit-limit.kit", lambda size: fill(b"", b"Kick with a long name " * 4 + b"\n", b"")(size // 8)),
    ("kit-after-every-text-format.txt", numbered(b"", b"a,b%d" + b",c" * 3 + b"\n", b"")),
    # Cakewalk instrument definitions: keys and BasedOn= lines that look for
    # their list among tens of thousands; lists by the hundred thousand;
    # lines that are skipped, each warned of.
    ("ins-keys.ins", ins_keys),
    ("ins-based-on.ins", ins_based_on),
    ("ins-lists.ins", numbered(b".Note Names\r\n[Kit]\r\n36=Kick\r\n", b"[L%d]\r\n", b"")),
    ("ins-skipped-lines.ins", fill(b".Note Names\r\n[Kit]\r\n36=Kick\r\n", b"x=Kick\r\n", b"")),
    # SFZ: #define lines by the hundred thousand, each label naming one;
    # labels outside <control>, each warned of; CR lines.
    ("sfz-defines.sfz", numbered(b"<control>\n", b"#define $D%d 36\nlabel_key$D1=Kick\n", b"")),
    ("sfz-outside-control.sfz", fill(b"<control>\n<region>\n", b"label_key36=Kick\n", b"")),
    ("sfz-cr-lines.sfz", fill(b"<control>\r", b"label_key36=Kick\r", b"")),
    # MuseScore drumset: drums beyond the element limit, and drums with long
    # names as many as it allows, each with a head MuseScore has and Korvat
    # not and a voice out of range.
    ("musescore-drums.drm", fill(b"<museScore version=\"4.0\">",
                                 b"<Drum pitch=\"36\"><name>Kick</name><head>slashed1</head><voice>9</voice></Drum>",
                                 b"</museScore>")),
    ("musescore-long-names.drm", fill(b"<museScore version=\"4.0\">",
                                      b"<Drum pitch=\"36\"><name>" + b"Kick " * 40 + b"</name><head>slashed1</head>"
                                      b"<voice>9</voice></Drum>", b"</museScore>")),
]

if inputs_only:
    for name, make in cases:
        with open(os.path.join(work, name), "wb") as f: f.write(make(limit))
    sys.exit(0)

def measure(path):
    """The best processor time (user and system) and the best wall time of
    `runs` runs in seconds, the peak memory in KiB and the exit status."""
    best, wall, peak, status = None, None, 0, 0
    out = os.path.join(work, "out")
    for _ in range(runs):
        os.makedirs(out, exist_ok=True)
        start = time.perf_counter()
        child = subprocess.Popen(["/usr/bin/time", "-f", "%U %S %M", "-o", os.path.join(work, "time"), program,
                                  "--format", "reaper", "-o", out + "/", path],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # Far too slow: stopped, with the program under time. (A wait with a
        # timeout would poll, and round the times up to 50 ms.)
        killer = threading.Timer(timeout, os.killpg, (child.pid, signal.SIGKILL))
        killer.start()
        status = child.wait()
        seconds = time.perf_counter() - start
        killer.cancel()
        if status < 0:
            return None, None, None, None
        with open(os.path.join(work, "time")) as f:
            user, system, kib = f.read().split()[-3:]
        cpu = float(user) + float(system)
        best = cpu if best is None else min(best, cpu)
        wall = seconds if wall is None else min(wall, seconds)
        peak = max(peak, int(kib))
        for name in os.listdir(out): os.remove(os.path.join(out, name))
    return best, wall, peak, status

print(f"{'input':34} {'MiB':>5} {'cpu 1/4':>8} {'cpu 1/2':>8} {'cpu 1':>8} {'1/(1/4)':>8} {'wall 1':>7} "
      f"{'peak MiB':>9}  read")
worst = 0.0
for name, make in cases:
    times, wall, peak, status = [], None, None, None
    path = os.path.join(work, name)
    for part in (4, 2, 1):
        data = make(limit // part)
        with open(path, "wb") as f: f.write(data)
        cpu, wall, peak, status = (measure(path) if not times or times[-1] is not None
                                   else (None, None, None, None))
        times.append(cpu)
    os.remove(path)
    shown = [f"{t:8.2f}" if t is not None else f"{'>' + str(timeout):>8}" for t in times]
    if times[2] is None:
        worst = float("inf")
        print(f"{name:34} {len(data) / 1048576:5.2f} {shown[0]} {shown[1]} {shown[2]}", flush=True)
        continue
    worst = max(worst, wall)
    ratio = f"{times[2] / times[0]:8.1f}" if times[0] >= 0.02 else f"{'-':>8}"
    print(f"{name:34} {len(data) / 1048576:5.2f} {shown[0]} {shown[1]} {shown[2]} {ratio} {wall:7.3f} "
          f"{peak / 1024:9.1f}  {'converted' if status == 0 else 'refused'}", flush=True)
print(f"slowest at the limit: {worst:.3f} s wall (goal: under 1 s)")
PY
