#!/bin/bash
# Installs what is missing, then builds and tests: the native shared
# libraries, the 32-bit Windows DLLs (their tests run under Wine), the native
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer and the
# concurrency tests under ThreadSanitizer, a bounded run of every fuzz
# target, and the native tests again under three shifted clocks.
# Usage: tools/run-tests.sh [native|windows|asan|tsan|fuzz|clock|all]   (default: all)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-60}

sh tools/setup-debian.sh

# Every ctest and fuzz result line goes here too, for the closing count.
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# run_build NAME: configures, builds and tests build-NAME through the presets
# of that name (CMakePresets.json holds each build's settings and the
# sanitizers' run-time options).
run_build() {
    name=$1
    echo "== $name build"
    cmake --preset "$name"
    cmake --build --preset "$name" -j "$jobs"
    if [ "$name" = windows ]; then
        # The zip a Windows user downloads; its own test unpacks it.
        cmake --build --preset windows-package
    fi
    ctest --preset "$name" -j "$jobs" | tee -a "$results"
}

want() { [ "$which" = all ] || [ "$which" = "$1" ]; }

for name in native windows asan tsan; do
    if want "$name"; then
        run_build "$name"
    fi
done
if want fuzz; then
    echo "== fuzz targets, ${fuzz_seconds}s each"
    bash tools/run-fuzzers.sh "$fuzz_seconds" | tee -a "$results"
fi

# The native tests with every process on one shifted clock (libfaketime, the
# same offset from the real clock for the tests, the site and the library),
# in Helsinki time: a week after the site's dates at night, the last half
# minute of a year, and the repeated hour of the next October change (its
# second pass). The monotonic clock stays real; the shim ahead of
# libfaketime keeps the tests' sleeps on it working.
next_october_change() {
    now=$(date +%s)
    for year in $(date +%Y) $(($(date +%Y) + 1)); do
        last=$(date -d "$year-10-31" +%w)
        day=$(date -d "$year-10-31 -$last days" +%F)
        # 03:30 EET, the hour's second pass, is 01:30 UTC.
        when=$(date -d "$day 01:30 UTC" +%s)
        if [ "$when" -gt "$now" ]; then echo "$when"; return; fi
    done
}
run_clock_runs() {
    if [ ! -d build-native ] || ! want native; then
        cmake --preset native
        cmake --build --preset native -j "$jobs"
    fi
    faketime=$(sed -n 's/^FAKETIME_LIBRARY:FILEPATH=//p' build-native/CMakeCache.txt)
    shim=$PWD/build-native/bin/libmonotonic_sleep.so
    for when in "$(TZ=Europe/Helsinki date -d '2026-12-30 03:10:00' +%s)" \
                "$(TZ=Europe/Helsinki date -d "$(date +%Y)-12-31 23:59:30" +%s)" \
                "$(next_october_change)"; do
        offset=$((when - $(date +%s)))
        echo "== native tests on the clock $(TZ=Europe/Helsinki date -d "@$when" '+%F %T %Z')"
        LD_PRELOAD="$shim $faketime" FAKETIME=$(printf '%+d' "$offset") \
            FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=Europe/Helsinki \
            ctest --preset native -j "$jobs" | tee -a "$results"
    done
}
if want clock; then
    run_clock_runs
fi

# One closing line for every build and fuzz target run above.
awk '/tests passed, .* tests failed out of/ { total += $NF; failed += $4 }
     /^fuzz .*: ok,/ { total++ }
     /^fuzz .*: FAILED,/ { total++; failed++ }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$results"
