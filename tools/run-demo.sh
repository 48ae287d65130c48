#!/bin/bash
# Shows what a desktop user sees: builds the native plug-ins and the stand-in
# host, starts the bundled listings site on loopback (the plug-in's built-in
# default, 127.0.0.1:18080), and runs both plug-ins through plughost --show.
#   bash tools/run-demo.sh                     generated programmes, no set-up
#   bash tools/run-demo.sh --xmltv FILE        the listing from an XMLTV file
set -euo pipefail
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

echo
echo "== Kalendo, for today: name days (Finnish / Swedish), holiday, flag"
show "$bin/libkalendo.so" GetNameDay K K " / " --then GetHoliday K --then GetFlag "D:\\Desk\\plugins\\flag.gif"

echo
echo "== Kalendo on Independence Day, through libfaketime"
export TZ=Europe/Helsinki FAKETIME_DONT_FAKE_MONOTONIC=1
echo "\$ faketime '$(date +%Y)-12-06 12:00:00' plughost --show ..."
faketime "$(date +%Y)-12-06 12:00:00" "$bin/plughost" --show "$bin/libkalendo.so" \
    GetNameDay K K " / " --then GetHoliday K --then GetFlag "D:\\Desk\\plugins\\flag.gif"
