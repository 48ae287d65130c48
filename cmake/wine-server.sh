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
    # The first program of a session starts Wine's background services,
    # which keep its output open; start them here, detached from the test
    # runner's pipes, so the runner does not wait for them.
    wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
esac
