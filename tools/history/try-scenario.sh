#!/bin/bash
# Plays the history report on a changed copy of the bundled scenario, so that
# several variants of the campaign's data can be measured side by side without
# touching data/ or rebuilding the game.
#
#   tools/history/try-scenario.sh NAME SEEDS [JOBS] [VARIABLE=VALUE ...]
#
# The first run of NAME copies tools/scenario, tools/art and data/ into
# $VSK_TRY_DIR/NAME (default: $TMPDIR or /tmp, then vsk-try) and plays the
# copy as it is. Edit the copy's tools/scenario/sources/*.py (events, the
# computer's parameters, the order of battle) or its
# data/scenarios/Europe1939/consts.ini, and run again: the units, events and
# computer parameters are regenerated from the copy's sources, and the report
# goes to NAME/history-SEEDS/report.md. VARIABLE=VALUE pairs are passed to the
# games' environment. The games use the release build's binaries
# ($VSK_BUILD, default build/release); the milestones are the tree's.
#
# Each copy takes about 15 MB; remove $VSK_TRY_DIR when done.
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 2
fi
name=$1
seeds=$2
shift 2
jobs=2
if [ $# -gt 0 ] && [[ $1 != *=* ]]; then
  jobs=$1
  shift
fi
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "try-scenario: JOBS is a count, not '$jobs'" >&2; exit 2; }
case $name in
  */* | .* | '') echo "try-scenario: NAME is one plain folder name, not '$name'" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VSK_BUILD:-$root/build/release}
try=${VSK_TRY_DIR:-${TMPDIR:-/tmp}/vsk-try}
copy=$try/$name
for f in game/voskara game/libvsk_video.so game/lang_ENG.db tools/vsk-history/vsk-history; do
  [ -e "$build/$f" ] || { echo "try-scenario: no $build/$f: build the release first (make build-release)" >&2; exit 1; }
done

if [ ! -d "$copy" ]; then
  mkdir -p "$copy/tools" "$copy/game"
  cp -r "$root/tools/scenario" "$root/tools/art" "$copy/tools/"
  cp -r "$root/data" "$copy/data"
  for f in voskara libvsk_video.so lang_ENG.db; do ln -s "$build/game/$f" "$copy/game/$f"; done
  ln -s "$copy/data" "$copy/game/data"
  echo "try-scenario: new copy $copy"
fi

# The tutorial is cut from the scenario as well; it does not play here, so a
# failure there (the art pipeline) does not stop the run.
(cd "$copy/tools/scenario" && /usr/bin/python3 generate.py --units-only) > "$copy/generate.log" 2>&1 ||
  grep -q '^events ' "$copy/generate.log" ||
  { cat "$copy/generate.log" >&2; echo "try-scenario: generate.py failed" >&2; exit 1; }

out=$copy/history-$seeds
cd "$copy/game"
env "$@" "$build/tools/vsk-history/vsk-history" --seeds "$seeds" --jobs "$jobs" \
  --milestones "$root/tools/history/milestones.csv" --out "$out" > "$out.log" 2>&1 ||
  { tail -n 20 "$out.log" >&2; exit 1; }
sed -n '/^## Milestones/,/^## The game-over/p' "$out/report.md" | sed '$d'
echo "try-scenario: $out/report.md"
