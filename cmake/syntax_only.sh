#!/bin/sh
# Compiler launcher of the VSK_CHECK_ALONE targets: runs the compile command
# for its diagnostics only and then marks its object file as made, so that
# Ninja redoes the check only when the source or one of its headers changes.
#
# A source that opens one of its target's unity batches is not compiled
# again: the batch compiles it first, before any other file of the batch, so
# the batch has already shown that it compiles on its own. The check then
# writes a depfile naming that batch, so that Ninja checks the source by
# itself again once a new file shifts the batches.
#
# The sanitizers' options go (they instrument the code a syntax check never
# makes, and only slow it down), except beside a precompiled header: the
# header was made with them, and GCC passes over a header made with other
# options and reads the whole of it again.
out=
src=
depfile=
deptarget=
pch=0
prev=
for arg in "$@"; do
  case $prev in
    -o) out=$arg ;;
    -c) src=$arg ;;
    -MF) depfile=$arg ;;
    -MT) deptarget=$arg ;;
    -include) case $arg in *cmake_pch.hxx) pch=1 ;; esac ;;
  esac
  prev=$arg
done
if [ $pch = 0 ]; then
  first=1
  for arg in "$@"; do
    if [ $first = 1 ]; then
      set --
      first=0
    fi
    case $arg in
      -fsanitize=*|-fno-sanitize-recover=*) ;;
      *) set -- "$@" "$arg" ;;
    esac
  done
fi

# The check of <dir>/<name>_alone.dir/<file>.o stands beside the target's
# own <dir>/<name>.dir, whose Unity folder holds the batches CMake wrote.
case $out in
  *_alone.dir/*)
    unity=${out%%_alone.dir/*}.dir/Unity
    for batch in "$unity"/unity_*_cxx.cxx; do
      [ -f "$batch" ] || continue
      opener=$(sed -n 's/^#include "\(.*\)"$/\1/p' "$batch" | head -n 1)
      if [ -n "$src" ] && [ "$opener" = "$src" ]; then
        if [ -n "$depfile" ]; then
          printf '%s: %s %s\n' "${deptarget:-$out}" "$src" "$batch" >"$depfile" || exit
        fi
        touch "$out" || exit
        exit 0
      fi
    done
    ;;
esac

"$@" -fsyntax-only || exit
[ -n "$out" ] && touch "$out"
