#!/bin/bash
# The listing from an XMLTV file (run by tools/run-demo.sh --xmltv FILE once
# the build is done): the bundled site serves the file's programmes on
# 127.0.0.1:18080, and Ruutix shows them through plughost --show; then the
# same listing with Ruutix reading the file itself (XmltvSource). When the
# file holds no programmes for today, the clock of both is set (libfaketime)
# to 20:15 on the file's first day.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
file=$1
bin=build-native/bin
demo=build-native/demo
mkdir -p "$demo/plugins"
export TZ=${TZ:-Europe/Helsinki}

# The file's first and last programme dates (local), from its start times.
read -r first last < <(/usr/bin/python3 - "$file" <<'PY'
import sys
sys.path.insert(0, "site")
import xmltv_read, xmltv_time
doc = xmltv_read.read(sys.argv[1], lambda channels: {c for c, _ in channels})
days = sorted(xmltv_time.local_time(p.start).date() for p in doc.programmes)
print(days[0].isoformat(), days[-1].isoformat())
PY
)
today=$(date +%F)
clock=()
fake=()
if [[ "$today" < "$first" || "$today" > "$last" ]]; then
    clock=(--date "$first" --time 20:15)
    fake=(env FAKETIME="@$first 20:15:00" FAKETIME_DONT_FAKE_MONOTONIC=1
          LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1)
    echo "(the file has no programmes for today: the clock is set to $first 20:15)"
fi

echo "\$ python3 site/listings_site.py --xmltv $file --list-channels"
/usr/bin/python3 site/listings_site.py --xmltv "$file" --list-channels | head -20

/usr/bin/python3 site/listings_site.py --port 18080 --lifetime 300 --log "$demo/site.log" \
    --xmltv "$file" "${clock[@]}" &
site=$!
trap 'kill "$site" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    if /usr/bin/python3 -c 'import socket; socket.create_connection(("127.0.0.1", 18080), 1)' 2>/dev/null; then
        break
    fi
    sleep 0.1
done

export PLUGIN_REGISTRY="$top/$demo/demo.reg"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Serious Samurize\\General]\n"DirPath"="%s"\n' \
    "$top/$demo" >"$PLUGIN_REGISTRY"
show() { echo; echo "\$ plughost --show $*"; "${fake[@]}" "$bin/plughost" --show "$@"; }

listing=(RunMeInBackground 3 e e "[aika]  [ohjelma]"
         "Yle TV1:%b[yle1]%bYle TV2:%b[yle2]%bMTV3:%b[mtv3]%bNelonen (not in the file):%b[nelonen]"
         --then ProgressBar "[yle1]")
echo
echo "== Ruutix through the site: four channels from the XMLTV file, three programmes each"
show "$bin/libruutix.so" "${listing[@]}"
through_site=$("${fake[@]}" "$bin/plughost" "$bin/libruutix.so" "${listing[@]}")

# The same listing with Ruutix reading the file itself (XmltvSource): no site.
direct_reg="$top/$demo/direct.reg"
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Serious Samurize\\General]\n"DirPath"="%s"\n\n[HKEY_CURRENT_USER\\Software\\Ruutix]\n"XmltvSource"="%s"\n' \
    "$top/$demo" "$file" >"$direct_reg"
echo
echo "== Ruutix reading the file itself (XmltvSource=$file), the same call"
PLUGIN_REGISTRY="$direct_reg" show "$bin/libruutix.so" "${listing[@]}"
direct=$(PLUGIN_REGISTRY="$direct_reg" "${fake[@]}" "$bin/plughost" "$bin/libruutix.so" "${listing[@]}")
if [ "$direct" = "$through_site" ]; then
    echo "(the two listings are the same, byte for byte)"
else
    echo "(the two listings differ)"
fi
echo
echo "\$ plughost libruutix.so   (describe: the source, the map, the tags the file feeds)"
PLUGIN_REGISTRY="$direct_reg" "${fake[@]}" "$bin/plughost" "$bin/libruutix.so" \
    | sed -n '/^source:/,$p' | cut -c1-150

echo
echo "== Ruutix: with links; each row links to the programme's detail page"
show "$bin/libruutix.so" RunMeInBackground 2 e k "[aika] [ohjelma]" "[yle1]"
link=$("${fake[@]}" "$bin/plughost" "$bin/libruutix.so" RunMeInBackground 1 e k "[linkki]" "[yle1]" \
       | sed -n 's/^%l\([^%]*\)%.*/\1/p' | head -1)
if [ -n "$link" ]; then
    echo
    echo "\$ curl http://$link   (the detail page, tags left out)"
    curl -s "http://$link" | /usr/bin/python3 -c 'import html, re, sys
text = re.sub(r"<[^>]*>", "", sys.stdin.read().split("<body>", 1)[-1])
print("\n".join(html.unescape(line) for line in text.splitlines() if line.strip()))'
fi
