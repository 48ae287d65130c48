#!/bin/sh
# Shows what a desktop user sees: builds the native plug-ins and the stand-in
# host, then runs them through plughost --show.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

sh tools/setup-debian.sh >/dev/null
cmake -S . -B build-native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-native -j "$jobs" >/dev/null

bin=build-native/bin
echo "== Ruutix, as the host describes it"
"$bin/plughost" "$bin/libruutix.so"

echo
echo "== Kalendo, today as the desktop shows it"
echo "-- name days (GetNameDay K K 0):"
"$bin/plughost" --show "$bin/libkalendo.so" GetNameDay K K 0
echo "-- holiday (GetHoliday K; a final \".\" marks a red day):"
"$bin/plughost" --show "$bin/libkalendo.so" GetHoliday K
echo "-- flag picture (GetFlag; empty text on a day without flags):"
"$bin/plughost" --show "$bin/libkalendo.so" GetFlag 'C:\Desk\plugins\flag.gif'
