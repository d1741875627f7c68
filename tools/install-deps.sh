#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Only packages that are missing are installed; uses sudo when not root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t pkgs < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt")
# --e2e: also the X server, window manager, input, window-property and
# screenshot tools of the scripted window runs (tools/e2e; `make e2e` and CI,
# CTest label e2e); python3-pil, which compares their screenshots, is in the
# list above.
# --fresh-check: debootstrap, which `make fresh-check` builds its system with.
# --generators: what the generators of the committed data need beyond the
# list (developer use; building and testing never does): GMT and its
# coastlines and borders, numpy and matplotlib for the scenario's world
# (tools/scenario), the ffmpeg tool for the videos (make media-check).
for opt in "$@"; do
  case "$opt" in
    --e2e) pkgs+=(xvfb xdotool imagemagick openbox x11-utils) ;;
    --fresh-check) pkgs+=(debootstrap) ;;
    --generators) pkgs+=(gmt gmt-dcw gmt-gshhg-low python3-numpy python3-matplotlib ffmpeg) ;;
    *) echo "install-deps.sh: unknown option $opt (--e2e, --fresh-check, --generators)" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A comma-decimal locale, so the tests can prove numbers ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $sudo locale-gen >/dev/null || echo "warning: could not generate de_DE.UTF-8"
fi
