#!/usr/bin/env bash
# Takes the AppStream page's screenshots with the game's own screen tool
# (vsk-screens, which draws each screen as the game does, at 1024 x 768) and
# keeps the three the page names in packaging/screenshots, for the homepage
# to publish under VSK_SCREENSHOT_URL (packaging/CMakeLists.txt).
#   packaging/take-screenshots.sh [build dir]     (default: build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
tool=$build/tools/vsk-screens/vsk-screens
[ -x "$tool" ] || { echo "no $tool: build the release build first (make build-release)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$build/game" && SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} XDG_DATA_HOME=$tmp/home \
  "$tool" "$tmp/screens" >"$tmp/log.txt" 2>&1) || { cat "$tmp/log.txt" >&2; exit 1; }
mkdir -p "$here/screenshots"
for shot in game_panels main_menu scenario_settings; do
  cp "$tmp/screens/$shot.png" "$here/screenshots/$shot.png"
done
ls -l "$here/screenshots"
