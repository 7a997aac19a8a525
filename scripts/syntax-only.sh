#!/bin/sh
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) that checks a file
# instead of compiling it: the compiler runs with the same flags and
# -fsyntax-only (it still writes the dependency file), and the object file
# is one of no code, so that ninja builds again only what changed and the
# steps after it still find an object. As the linker launcher
# (CMAKE_CXX_LINKER_LAUNCHER, with --link first) it makes no program and
# leaves an empty file in its place. A precompiled header (-x c++-header) is
# made for real: the checks of the files that start with it read it.
#
#   syntax-only.sh COMPILER ARGUMENTS...
#   syntax-only.sh --link LINKER ARGUMENTS...
case " $* " in
  *" -x c++-header "*) exec "$@" ;;
esac
link=0
if [ "${1-}" = "--link" ]; then
  link=1
  shift
fi
compiler=$1
out=""
take=0
for argument do
  shift
  if [ "$take" -eq 1 ]; then
    out=$argument
    take=0
    continue
  fi
  if [ "$argument" = "-o" ]; then
    take=1
    continue
  fi
  set -- "$@" "$argument"
done
if [ "$link" -eq 1 ]; then
  [ -z "$out" ] || : >"$out"
  exit 0
fi
"$@" -fsyntax-only || exit
[ -z "$out" ] || "$compiler" -x c++ -c /dev/null -o "$out"
