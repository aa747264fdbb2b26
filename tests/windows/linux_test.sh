#!/bin/sh
# Runs a test program of the Linux build from the Windows build's tests; says
# how to build it when it is missing.
#
#   linux_test.sh <program> <argument>...
if [ ! -x "$1" ]; then
  echo "$1 fehlt: die Tests des Linux-Programms baut cmake --preset test && cmake --build --preset test" >&2
  exit 1
fi
exec "$@"
