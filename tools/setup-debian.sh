#!/bin/sh
# Installs every Debian package the build, the tests, the benchmarks and the
# demo need. Safe to run again: it only installs what is missing.
set -eu

packages="cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 python3 nginx
faketime libfaketime python3-dateutil python3-holidays ncal clang xmltv-util
libclang-rt-14-dev binutils file python3-pil
libexpat1-dev libcurl4-openssl-dev zlib1g-dev libz-mingw-w64-dev openssl"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
