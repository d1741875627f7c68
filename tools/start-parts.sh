#!/usr/bin/env bash
# Where the start's time goes: the parts of tools/start-time.sh's start of
# Europe 1939 (developer start, no intro videos, software renderer,
# offscreen, one frame), told by the files the program opens and by its
# first frame and its audio's close (tools/start-parts/trace.c, preloaded,
# so any build is measured as it is). Prints each run and the median of
# each part in milliseconds. With two game folders the runs alternate
# between them (old and new builds under the same load).
#   tools/start-parts.sh GAME_DIR [OTHER_GAME_DIR] [RUNS]    (RUNS: 10)
# Run it pinned to one core for figures that compare: taskset -c 3 tools/start-parts.sh ...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dirs=("$1")
shift
if [ $# -gt 0 ] && [ -d "$1" ]; then dirs+=("$1"); shift; fi
runs=${1:-10}
for d in "${dirs[@]}"; do
  [ -x "$d/voskara" ] || { echo "no program in $d" >&2; exit 1; }
done
work=$(mktemp -d /tmp/start-parts.XXXXXX)
made_switches=()
trap 'for d in "${made_switches[@]}"; do rm -f "$d/disable_intro"; done; rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/trace.so" "$here/start-parts/trace.c" -ldl
for d in "${dirs[@]}"; do
  if [ ! -e "$d/disable_intro" ]; then : > "$d/disable_intro"; made_switches+=("$d"); fi
done
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export VSK_RENDERER=software VSK_EXIT_AFTER_FRAMES=${VSK_EXIT_AFTER_FRAMES:-1}
export VSK_START_SCENARIO=${VSK_START_SCENARIO:-Europe1939}
for i in $(seq 1 "$runs"); do
  for k in "${!dirs[@]}"; do
    t0=$(date +%s%N)
    (cd "${dirs[$k]}" && START_PARTS_T0=$t0 LD_PRELOAD="$work/trace.so" ./voskara 2>"$work/trace-$k-$i.txt" >/dev/null) || true
    t1=$(date +%s%N)
    printf 'T %d.%03d <process end>\n' $(( (t1 - t0) / 1000000 )) $(( (t1 - t0) / 1000 % 1000 )) >> "$work/trace-$k-$i.txt"
  done
done
/usr/bin/python3 - "$work" "$runs" "${dirs[@]}" <<'PY'
import re, statistics, sys
work, runs, dirs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
# Each part ends where the first of its marks shows (after the part before).
PARTS = [
    ("process start, libraries", "<libraries>"),
    ("log, settings, window, layout, fonts", "lang_ENG.db"),
    ("string base", "data/sound/"),
    ("sounds, music lists", "data/scenarios/"),
    ("scenario: map, countries, units", "data/gfx/GUI.png"),
    ("picture GUI.png (panels)", "[MapSkin]"),
    ("map skin pictures", "[UnitsSkin]"),
    ("unit counter pictures", "explosions.png"),
    ("picture explosions.png", "cities_diagram.csv"),
    ("scenario: sea, events, computer data", "minimap.png"),
    ("minimap, game start, first frame drawn", ">SDL_RenderPresent"),
    ("first frame shown", "<SDL_RenderPresent"),
    ("after the frame: game freed, settings saved", ">Mix_CloseAudio"),
    ("audio device closed", "<Mix_CloseAudio"),
    ("rest of the exit", "<process end>"),
]
def parts(path):
    events = []
    for line in open(path, errors="replace"):
        m = re.match(r"T ([\d.]+) (.*)", line.rstrip("\n"))
        if m:
            events.append((float(m.group(1)), m.group(2)))
    out, prev = [], 0.0
    for _, mark in PARTS:
        t = next((t for t, what in events if t >= prev and mark in what), None)
        out.append(None if t is None else t - prev)
        if t is not None:
            prev = t
    first = next((t for t, what in events if what == "<SDL_RenderPresent"), None)
    return out, first, events[-1][0] if events else None
results = {k: [parts(f"{work}/trace-{k}-{i}.txt") for i in range(1, runs + 1)] for k in range(len(dirs))}
def med(values):
    values = [v for v in values if v is not None]
    return f"{statistics.median(values):7.1f}" if values else "      -"
names = [p[0] for p in PARTS] + ["first frame (from the start)", "whole process"]
print(f"median of {runs} runs, ms" + "".join(f" | {d}" for d in dirs))
for j, name in enumerate(names):
    row = []
    for k in range(len(dirs)):
        if j < len(PARTS):
            row.append(med([r[0][j] for r in results[k]]))
        elif j == len(PARTS):
            row.append(med([r[1] for r in results[k]]))
        else:
            row.append(med([r[2] for r in results[k]]))
    print(f"{name:45s}" + "".join(f" {v}" for v in row))
PY
printf 'load %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
