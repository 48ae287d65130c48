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

# run_build NAME CTEST_ARGS CMAKE_ARGS...
run_build() {
    name=$1; ctest_args=$2; shift 2
    echo "== $name build"
    cmake -S . -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "build-$name" -j "$jobs"
    if [ "$name" = windows ]; then
        # The zip a Windows user downloads; its own test unpacks it.
        cmake --build "build-$name" --target package
    fi
    # shellcheck disable=SC2086
    (cd "build-$name" && ctest --output-on-failure -j "$jobs" $ctest_args) | tee -a "$results"
}

want() { [ "$which" = all ] || [ "$which" = "$1" ]; }

if want native; then
    run_build native ""
fi
if want windows; then
    run_build windows "" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
fi
if want asan; then
    # libfaketime is preloaded by some tests, ahead of the sanitizer runtime.
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1 \
        run_build asan "" -DSANITIZE=address,undefined -DBUILD_BENCHMARKS=OFF
fi
if want tsan; then
    TSAN_OPTIONS=halt_on_error=1 \
        run_build tsan "-L concurrency --no-tests=ignore" -DSANITIZE=thread -DBUILD_BENCHMARKS=OFF
fi
if want fuzz; then
    echo "== fuzz targets, ${fuzz_seconds}s each"
    bash tools/run-fuzzers.sh "$fuzz_seconds" | tee -a "$results"
fi

# One closing line for every build and fuzz target run above.
awk '/tests passed, .* tests failed out of/ { total += $NF; failed += $4 }
     /^fuzz .*: ok,/ { total++ }
     /^fuzz .*: FAILED,/ { total++; failed++ }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$results"
