#!/bin/bash
# Installs what is missing, then builds and tests: the native shared
# libraries, the 32-bit Windows DLLs (their tests run under Wine), the native
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer and the
# concurrency tests under ThreadSanitizer, a bounded run of every fuzz
# target, and the native tests again under three shifted clocks. A stage
# that fails does not stop the others; the closing line names what failed,
# and the script then exits 1.
# Usage: tools/run-tests.sh [native|windows|asan|tsan|fuzz|clock|all]   (default: all)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${FUZZ_SECONDS:-60}

sh tools/setup-debian.sh || exit 1

# Every ctest and fuzz result line goes here too, for the closing count,
# each stage's lines after a line "== stage NAME".
results=$(mktemp)
trap 'rm -f "$results"' EXIT
failed_stages=""
stage_times=""

# stage NAME COMMAND...: runs one stage and notes its time; a failure is
# noted, not fatal.
stage() {
    local stage_name=$1 began=$SECONDS
    shift
    echo "== stage $stage_name" >>"$results"
    if ! "$@"; then
        failed_stages="$failed_stages $stage_name"
    fi
    local took=$((SECONDS - began))
    stage_times="$stage_times $stage_name $((took / 60))m$((took % 60))s"
}

# run_build NAME: configures, builds and tests build-NAME through the presets
# of that name (CMakePresets.json holds each build's settings and the
# sanitizers' run-time options).
run_build() {
    local name=$1
    echo "== $name build"
    cmake --preset "$name" || return 1
    cmake --build --preset "$name" -j "$jobs" || return 1
    if [ "$name" = windows ]; then
        # The zip a Windows user downloads; its own test unpacks it.
        cmake --build --preset windows-package || return 1
    fi
    ctest --preset "$name" -j "$jobs" | tee -a "$results"
}

want() { [ "$which" = all ] || [ "$which" = "$1" ]; }

for name in native windows asan tsan; do
    if want "$name"; then
        stage "$name" run_build "$name"
    fi
done
run_fuzz() {
    echo "== fuzz targets, ${fuzz_seconds}s each"
    bash tools/run-fuzzers.sh "$fuzz_seconds" | tee -a "$results"
}
if want fuzz; then
    stage fuzz run_fuzz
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
        cmake --preset native || return 1
        cmake --build --preset native -j "$jobs" || return 1
    fi
    faketime=$(sed -n 's/^FAKETIME_LIBRARY:FILEPATH=//p' build-native/CMakeCache.txt)
    shim=$PWD/build-native/bin/libmonotonic_sleep.so
    status=0
    for when in "$(TZ=Europe/Helsinki date -d '2026-12-30 03:10:00' +%s)" \
                "$(TZ=Europe/Helsinki date -d "$(date +%Y)-12-31 23:59:30" +%s)" \
                "$(next_october_change)"; do
        offset=$((when - $(date +%s)))
        clock=$(TZ=Europe/Helsinki date -d "@$when" '+%F %T %Z')
        echo "== native tests on the clock $clock"
        echo "== stage clock $clock" >>"$results"
        LD_PRELOAD="$shim $faketime" FAKETIME=$(printf '%+d' "$offset") \
            FAKETIME_DONT_FAKE_MONOTONIC=1 TZ=Europe/Helsinki \
            ctest --preset native -j "$jobs" | tee -a "$results" || status=1
    done
    return $status
}
if want clock; then
    stage clock run_clock_runs
fi

echo "stage times:$stage_times"
# One closing line for every build and fuzz target run above, then what
# failed: the stages, and in each the tests or fuzz targets.
awk -v stages="$failed_stages" '
     /^== stage / { stage = substr($0, 10) }
     /tests passed, .* tests failed out of/ { total += $NF; failed += $4 }
     /^fuzz .*: ok,/ { total++ }
     /^fuzz .*: FAILED,/ { total++; failed++; sub(/:$/, "", $2); names = names "\n  " stage ": " $2 }
     /^The following tests FAILED:/ { listing = 1; next }
     listing && /^[ \t]+[0-9]+ - / { sub(/^[ \t]+[0-9]+ - /, ""); names = names "\n  " stage ": " $0; next }
     { listing = 0 }
     END {
         printf "%d passed, %d failed\n", total - failed, failed
         if (stages != "") printf "failed stages:%s%s\n", stages, names
     }' "$results"
[ -z "$failed_stages" ]
