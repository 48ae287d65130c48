#!/bin/bash
# Installs what is missing, then builds and tests: the native shared
# libraries, the 32-bit Windows DLLs (their tests run under Wine), the native
# tests again under AddressSanitizer + UndefinedBehaviorSanitizer and the
# concurrency tests under ThreadSanitizer, and a bounded run of every fuzz
# target.
# Usage: tools/run-tests.sh [native|windows|asan|tsan|fuzz|all]   (default: all)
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

# One closing line for every build and fuzz target run above.
awk '/tests passed, .* tests failed out of/ { total += $NF; failed += $4 }
     /^fuzz .*: ok,/ { total++ }
     /^fuzz .*: FAILED,/ { total++; failed++ }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$results"
