#!/bin/sh
# wine-server.sh init|start|stop BUILD_DIR
#   init:  creates the build's Wine prefix once
#   start: creates it when missing and starts a persistent wineserver, so
#          each test program does not pay for a new one
#   stop:  stops that wineserver (this build's prefix only)
set -e
here=$(dirname "$0")
wine_build_dir=$2
. "$here/wine-env.sh"
case "$1" in
  init)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
    fi
    ;;
  start)
    "$0" init "$2"
    # Exit status 2: a server of this prefix runs already, which serves as well.
    wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
