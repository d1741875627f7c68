#!/bin/sh
# Compiler launcher of the VSK_CHECK_ALONE targets: runs the compile command
# for its diagnostics only and then marks its object file as made, so that
# Ninja redoes the check only when the source or one of its headers changes.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit
[ -n "$out" ] && touch "$out"
