#!/usr/bin/env bash
# The installed game, checked as a player's machine meets it: installs the
# build into a scratch DESTDIR (prefix /usr), validates the menu entry and the
# AppStream page, checks that every file they name exists, then starts the
# installed program from another working folder with an empty user folder
# (offscreen, software renderer): once to the main menu, once into a new game
# of Europe 1939; without its data it must stop with the error naming the
# folders tried. Nothing under the installed tree may change.
#   check_install.sh <build dir> <source dir> <app id> <work dir>
set -euo pipefail
build=$1 src=$2 id=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd -P)
root=$work/root
fail() { echo "FAIL: $*" >&2; exit 1; }
start=$(date +%s%N)

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
program=$usr/games/voskara
for f in "$program" "$usr/lib/voskara/libvsk_video.so" "$usr/share/games/voskara/lang_ENG.db" \
         "$usr/share/games/voskara/data/scenarios/Europe1939/Info.ini" "$usr/share/games/voskara/data/docs/guide.html" \
         "$usr/share/man/man6/voskara.6.gz" "$usr/share/doc/voskara/copyright" "$usr/share/doc/voskara/changelog.gz"; do
  [ -f "$f" ] || fail "not installed: ${f#$root}"
done
[ -e "$usr/share/games/voskara/data/lang" ] && fail "the text source is installed"

# The menu entry and the AppStream page, and what they name.
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$metainfo" >"$work/appstream.txt" 2>&1 || { cat "$work/appstream.txt"; fail "appstreamcli validate"; }
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = voskara ] || fail "Exec is not voskara"
icon=$(entry Icon)
for size in 16 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(/usr/bin/python3 -c 'import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0])' "$png")" = "$size" ] ||
    fail "the ${size}px icon has another size"
done
[ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$usr/share/applications/$launchable" ] || fail "the launchable $launchable is not installed"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[ -x "$usr/games/$binary" ] || fail "the binary $binary is not installed"
for shot in $(sed -n 's:.*<image[^>]*>.*/\([^/<]*\)</image>.*:\1:p' "$metainfo"); do
  [ -f "$src/packaging/screenshots/$shot" ] || fail "the screenshot $shot is not in packaging/screenshots"
done

# What the installed tree holds, to compare after the runs.
manifest() { (cd "$root" && find . -printf '%p %y %m %s %T@\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
manifest > "$work/before.txt"

# The program as a player starts it: another working folder, an empty user
# folder, the sanitizers' settings of the other program runs.
run() {  # run <name> <frames> [NAME=value...]
  local name=$1 frames=$2
  shift 2
  mkdir -p "$work/$name/cwd" "$work/$name/home"
  (cd "$work/$name/cwd" && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VSK_RENDERER=software \
    XDG_DATA_HOME="$work/$name/home" VSK_EXIT_AFTER_FRAMES="$frames" VSK_SCREENSHOT=shot.png \
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="use_tls=0:suppressions=$src/tests/platform/lsan.supp" \
    "$@" "$program" >"$work/$name/stdout.txt" 2>"$work/$name/stderr.txt")
}
log() { iconv -f UTF-16LE -t UTF-8 "$work/$1/home/Voskara/ConsoleOut.txt"; }
expect_log() {  # expect_log <name> <line>...
  local name=$1 text
  shift
  text=$(log "$name")
  for want in "$@"; do
    grep -qF -- "$want" <<<"$text" || { echo "$text" >&2; fail "$name: no log line \"$want\""; }
  done
}
varied() { /usr/bin/python3 -c 'import sys; from PIL import Image; e = Image.open(sys.argv[1]).convert("RGB").getextrema(); sys.exit(0 if any(a != b for a, b in e) else 1)' "$1"; }

data=$(cd "$usr/share/games/voskara" && pwd -P)/data
code=0
run menu 10 VSK_DISABLE_INTRO=1 || code=$?
[ "$code" = 0 ] || { cat "$work/menu/stderr.txt" >&2; fail "menu: exit code $code"; }
expect_log menu "Running Voskara v" "Game data: $data (installed with the program)" "----- Main Menu -----" "Exiting (0)"
[ -f "$work/menu/cwd/shot.png" ] || fail "menu: no screenshot in the working folder"
varied "$work/menu/cwd/shot.png" || fail "menu: the screenshot is one colour"

run europe1939 30 VSK_DISABLE_INTRO=1 VSK_START_SCENARIO=Europe1939 || code=$?
[ "$code" = 0 ] || { cat "$work/europe1939/stderr.txt" >&2; fail "europe1939: exit code $code"; }
expect_log europe1939 "Game data: $data (installed with the program)" "Developer start of scenario Europe1939" \
  "Minimap loaded" "---- Game state = 7" "Exiting (0)"
varied "$work/europe1939/cwd/shot.png" || fail "europe1939: the screenshot is one colour"

manifest > "$work/after.txt"
diff -u "$work/before.txt" "$work/after.txt" || fail "the installed tree changed during the runs"

# The program without its data, beside nothing: the error names both folders.
mkdir -p "$work/alone/games"
cp "$program" "$work/alone/games/voskara"
program=$work/alone/games/voskara
run missing 5 || code=$?
[ "$code" = 1 ] || fail "missing: exit code $code, expected 1"
grep -qF "ERROR: the game's data folder is missing; looked for $work/alone/games/data, $work/alone/share/games/voskara/data" \
  "$work/missing/stderr.txt" || { cat "$work/missing/stderr.txt" >&2; fail "missing: no error naming the folders"; }

echo "installed game checked in $((($(date +%s%N) - start) / 1000000)) ms"
