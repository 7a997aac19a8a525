#!/bin/sh
# Runs a command in the demo's own git world (the demo made by
# scripts/make-demo.sh in DIR): git takes its global configuration from
# DIR/gitconfig instead of the user's ~/.gitconfig (with its hooksPath,
# identity, aliases and helpers), reads no system file and gets no
# configuration handed down in the environment. Everything else, HOME
# included, stays the user's.
#
#   scripts/in-demo.sh DIR COMMAND [ARGUMENT...]
set -e
dir=$(cd "$1" && pwd)
shift
if [ ! -f "$dir/gitconfig" ]; then
  echo "in-demo: $dir/gitconfig is missing; make the demo with scripts/make-demo.sh" >&2
  exit 1
fi
unset GIT_CONFIG_PARAMETERS GIT_CONFIG_COUNT GIT_CONFIG_SYSTEM
export GIT_CONFIG_GLOBAL="$dir/gitconfig" GIT_CONFIG_NOSYSTEM=1
exec "$@"
