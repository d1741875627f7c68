#!/usr/bin/env bash
# The whole program's start, as a player meets it: the process from exec to
# its exit after the first frame of Europe 1939 (the developer start, no intro
# videos, software renderer, offscreen). Prints every run and the median.
#   tools/start-time.sh [GAME_DIR] [RUNS]      (defaults: build/release/game, 10)
# VSK_START_SCENARIO, VSK_START_SAVE and the other developer-start variables
# pass through, so the same script times a saved game's start.
set -euo pipefail
game_dir=${1:-build/release/game}
runs=${2:-10}
[ -x "$game_dir/voskara" ] || { echo "no program in $game_dir (make build-release)" >&2; exit 1; }
# The intro videos stay off for the measurement; a switch made here goes again.
made_switch=0
if [ ! -e "$game_dir/disable_intro" ]; then
  : > "$game_dir/disable_intro"
  made_switch=1
fi
trap '[ $made_switch = 1 ] && rm -f "$game_dir/disable_intro"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export VSK_RENDERER=software VSK_EXIT_AFTER_FRAMES=${VSK_EXIT_AFTER_FRAMES:-1}
export VSK_START_SCENARIO=${VSK_START_SCENARIO:-Europe1939}
times=()
for i in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  (cd "$game_dir" && ./voskara >/dev/null 2>&1)
  end=$(date +%s.%N)
  t=$(echo "$end - $start" | bc -l)
  times+=("$t")
  printf 'run %2d: %.3f s\n' "$i" "$t"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2] + a[NR/2+1]) / 2}')
printf 'median of %d: %.3f s (load %s)\n' "$runs" "$median" "$(cut -d' ' -f1-3 /proc/loadavg)"
