#!/bin/sh
# wine-run.sh BUILD_DIR PROGRAM [ARG...]: runs a Windows program of this build
# under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
here=$(dirname "$0")
wine_build_dir=$1
. "$here/wine-env.sh"
shift
[ -f "$WINEPREFIX/system.reg" ] || "$here/wine-server.sh" init "$build_dir" >/dev/null
exec wine "$@"
