#!/bin/bash
# Shows what a desktop user sees: builds the native plug-ins and the stand-in
# host, starts the bundled listings site on loopback (the plug-in's built-in
# default, 127.0.0.1:18080), and runs both plug-ins through plughost --show.
# Everything runs in Helsinki time, as on the Finnish desktops the plug-ins
# are for, unless TZ is set (TZ=UTC bash tools/run-demo.sh shows UTC).
#   bash tools/run-demo.sh                     generated programmes, no set-up
#   bash tools/run-demo.sh --xmltv FILE        the listing from an XMLTV file
set -euo pipefail
export TZ=${TZ:-Europe/Helsinki}
echo "(shown in the time of $TZ, now $(date '+%F %H:%M %Z'); set TZ to choose another zone)"

xmltv=
if [ "${1:-}" = "--xmltv" ]; then
    xmltv=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
fi
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

sh tools/setup-debian.sh >/dev/null
cmake -S . -B build-native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-native -j "$jobs" >/dev/null

bin=build-native/bin
demo=build-native/demo
mkdir -p "$demo/plugins"
rm -f "$demo/plugins/Ruutix.tmp"

if [ -n "$xmltv" ]; then
    exec bash tools/run-xmltv-demo.sh "$xmltv"
fi

# The site stops by itself after five minutes, and at the end of this script.
/usr/bin/python3 site/listings_site.py --port 18080 --lifetime 300 --log "$demo/site.log" &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    if /usr/bin/python3 -c 'import socket; socket.create_connection(("127.0.0.1", 18080), 1)' 2>/dev/null; then
        break
    fi
    sleep 0.1
done

# The host's install folder, where file output goes (plugins/Ruutix.tmp).
export PLUGIN_REGISTRY="$top/$demo/demo.reg"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Serious Samurize\\General]\n"DirPath"="%s"\n' \
    "$top/$demo" >"$PLUGIN_REGISTRY"

show() { echo; echo "\$ plughost --show $*"; "$bin/plughost" --show "$@"; }

echo "== Ruutix: the default layout and rows, three programmes per channel,"
echo "   then how far each channel's programme on air has run (%)"
show "$bin/libruutix.so" RunMeInBackground 3 e e "" "" \
    --then ProgressBar "[yle1]" --then ProgressBar "[yle2]" --then ProgressBar "[mtv3]" \
    --then ProgressBar "[nelonen]" --then ProgressBar "[subtv]"

echo
echo "== Ruutix: links on, file output, a row template of its own"
show "$bin/libruutix.so" RunMeInBackground 2 k k "[aika]  [ohjelma]" \
    "Yle TV1:%b[yle1]%bMTV3:%b[mtv3]%bJim:%b[jim]"
echo
echo "\$ cat plugins/Ruutix.tmp   (Windows-1252, shown as UTF-8)"
iconv -f WINDOWS-1252 -t UTF-8 "$demo/plugins/Ruutix.tmp"

# Kalendo's three answers, each empty one followed by what its emptiness
# means, so that an ordinary day does not look like a failure.
kalendo() {
    local answers
    mapfile -t answers < <("$@" "$bin/plughost" --show "$bin/libkalendo.so" \
        GetNameDay K K " / " --then GetHoliday K --then GetFlag "D:\\Desk\\plugins\\flag.gif")
    local empty=("(empty: no names on this day)" "(empty: this day is no holiday)"
                 "(empty: this day is no flag day)")
    for i in 0 1 2; do
        if [ -n "${answers[$i]:-}" ]; then echo "${answers[$i]}"; else echo "${empty[$i]}"; fi
    done
}
kalendo_call='plughost --show libkalendo.so GetNameDay K K " / " --then GetHoliday K --then GetFlag "D:\Desk\plugins\flag.gif"'

echo
echo "== Kalendo, for today: name days (Finnish / Swedish), holiday, flag"
echo
echo "\$ $kalendo_call"
kalendo

echo
echo "== Kalendo on Independence Day, through libfaketime"
echo
echo "\$ faketime '$(date +%Y)-12-06 12:00:00' $kalendo_call"
kalendo env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$(date +%Y)-12-06 12:00:00"
