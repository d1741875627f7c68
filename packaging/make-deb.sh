#!/usr/bin/env bash
# Builds the Debian package voskara_<version>_<arch>.deb from a build tree:
# installs it (prefix /usr, stripped) into a staging folder, finds the
# packages it depends on from the program's own links (dpkg-shlibdeps), writes
# the control file and the checksums, and packs it with dpkg-deb. Run by the
# build's `deb` target (`make deb`), which passes VSK_VERSION, VSK_MAINTAINER
# and VSK_HOMEPAGE.
#   packaging/make-deb.sh <build dir> <output dir>
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
: "${VSK_VERSION:?}" "${VSK_MAINTAINER:?}" "${VSK_HOMEPAGE:?}"
umask 022
arch=$(dpkg --print-architecture)
# dpkg-shlibdeps wants the package's tree at debian/<package> of a folder
# that holds debian/control.
work=$out/staging
root=$work/debian/voskara
rm -rf "$work"
mkdir -p "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >/dev/null

# The packages of the shared libraries the program and its module link,
# read by dpkg-shlibdeps from the objects themselves (it finds the package's
# root by its DEBIAN folder).
mkdir -p "$root/DEBIAN"
printf 'Source: voskara\n\nPackage: voskara\nArchitecture: any\n' > "$work/debian/control"
mapfile -t objects < <(cd "$work" && find debian/voskara -type f \( -name '*.so' -o -perm -u+x \) -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
args=()
for o in "${objects[@]}"; do args+=("-e$o"); done
depends=$(cd "$work" && dpkg-shlibdeps -O "${args[@]}" | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }
rm "$work/debian/control"

size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat > "$root/DEBIAN/control" <<CONTROL
Package: voskara
Version: $VSK_VERSION
Architecture: $arch
Maintainer: $VSK_MAINTAINER
Installed-Size: $size
Depends: $depends, fonts-liberation2 | fonts-liberation
Section: games
Priority: optional
Homepage: $VSK_HOMEPAGE
Description: turn-based grand strategy of the Second World War in Europe
 Voskara is a turn-based grand-strategy wargame of the Second World War on
 a hex map of Europe. Play the Axis, the Allies, the Comintern or a neutral
 country, one or several, against the computer's players or friends by
 e-mail: land and air units, fleets in the sea zones, supply, weather,
 production and research.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/voskara_${VSK_VERSION}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
