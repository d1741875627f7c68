#!/bin/sh
# Compiler launcher of the VSK_CHECK_ALONE targets: runs the compile command
# for its diagnostics only and then marks its object file as made, so that
# Ninja redoes the check only when the source or one of its headers changes.
# The sanitizers' options go: they instrument the code a syntax check never
# makes, and only slow it down.
out=
prev=
first=1
for arg in "$@"; do
  if [ $first = 1 ]; then
    set --
    first=0
  fi
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
  case $arg in
    -fsanitize=*|-fno-sanitize-recover=*) ;;
    *) set -- "$@" "$arg" ;;
  esac
done
"$@" -fsyntax-only || exit
[ -n "$out" ] && touch "$out"
