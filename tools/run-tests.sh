#!/bin/sh
# Installs what is missing, then builds and tests both builds: the native
# shared libraries and the 32-bit Windows DLLs (their tests run under Wine).
# Usage: tools/run-tests.sh [native|windows|all]   (default: all)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
which=${1:-all}
jobs=$(nproc 2>/dev/null || echo 2)

sh tools/setup-debian.sh

run_build() {
    name=$1; shift
    echo "== $name build"
    cmake -S . -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "build-$name" -j "$jobs"
    (cd "build-$name" && ctest --output-on-failure -j "$jobs")
}

case "$which" in
    native|all) run_build native ;;
esac
case "$which" in
    windows|all) run_build windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake ;;
esac
