#!/usr/bin/env bash
# The game's digests of seeds 1, 5 and 7 at 229 impulses (to 1 Sep 1945), the
# figures a change that keeps the game must keep (developer use).
#
#   tools/digests.sh [<vsk-sim>] [--reload]
#
# <vsk-sim> defaults to the release build's. The runs play in a scratch folder
# that holds only the data (no text base), so the figures do not hang on the
# texts' wording; the three seeds run side by side. --reload also plays seed 1
# with a save and a load every 10 impulses, which must print the same digest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim="$root/build/release/tools/vsk-sim/vsk-sim"
reload=0
for arg in "$@"; do
  case "$arg" in
    --reload) reload=1 ;;
    *) sim=$(realpath "$arg") ;;
  esac
done
[ -x "$sim" ] || { echo "digests.sh: no vsk-sim at $sim (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/data" "$work/data"
cd "$work"
run() {  # seed, extra switches...
  local seed=$1; shift
  "$sim" --seed "$seed" --impulses 229 "$@" 2>/dev/null | awk '$1 == "digest" { d = $2 } END { print d }'
}
for seed in 1 5 7; do
  run "$seed" > "$work/seed$seed" &
done
if [ "$reload" = 1 ]; then
  run 1 --reload-every 10 --save "$work/saves" > "$work/reload1" &
fi
wait
for seed in 1 5 7; do
  echo "seed $seed: $(cat "$work/seed$seed")"
done
[ "$reload" = 1 ] && echo "seed 1 reloaded every 10: $(cat "$work/reload1")"
exit 0
