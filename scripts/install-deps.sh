#!/bin/sh
# Installs, by Debian package name, whatever the build and the tests need and
# the machine lacks. Runs as root (or through sudo when it is there).
set -e
packages="cmake ninja-build ncurses-bin vim less g++ clang libclang-rt-dev llvm lld git git-doc python3 openssl libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libmagic-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core libgtk-4-dev libx11-dev libxtst-dev libxfixes-dev xvfb openbox xdotool imagemagick xterm xdg-utils gdb"
missing=""
for p in $packages; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q $missing
