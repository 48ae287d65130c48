#!/bin/bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each one for a
# bounded time on a working copy of its seed corpus. Fails on any crash, leak
# or sanitizer report.
# Usage: tools/run-fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]   (default 60, all)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
if [ $# -gt 0 ]; then shift; fi
build=build-fuzz
jobs=$(nproc 2>/dev/null || echo 2)

sh tools/setup-debian.sh >/dev/null
# The fuzz presets: clang, ASan + UBSan, the target "fuzzers" into build-fuzz.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

if [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(cd "$build/bin" && ls fuzz_* | sed 's/^fuzz_//')
fi

mkdir -p "$build/fuzz-runs"
pids=""
for t in $targets; do
    work="$build/fuzz-runs/$t"
    rm -rf "$work" && mkdir -p "$work/corpus"
    [ -d "fuzz/corpus/$t" ] && cp -r "fuzz/corpus/$t/." "$work/corpus/"
    # Seeds made at build time (pages of the bundled site, say) go here.
    [ -d "$build/seeds/$t" ] && cp -r "$build/seeds/$t/." "$work/corpus/"
    dict=""
    [ -f "fuzz/dict/$t.dict" ] && dict="-dict=fuzz/dict/$t.dict"
    # A page scrape is linear: a slow input (the quadratic seed scraped the
    # old way took seconds) fails.
    timeout=10
    [ "$t" = page_scrape ] && timeout=3
    # Guides may grow past the 1 MiB run cap, whose seeds are just beyond
    # it (else libFuzzer stops at the largest seed).
    max_len=""
    [ "$t" = xmltv_guide ] && max_len="-max_len=1100000"
    # shellcheck disable=SC2086
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" $dict $max_len "$work/corpus" \
        >"$work/log" 2>&1 &
    pids="$pids $!:$t"
done

failed=0
for entry in $pids; do
    pid=${entry%%:*}; t=${entry#*:}
    if wait "$pid"; then status=ok; else status=FAILED; failed=1; fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-runs/$t/log" | grep -o '[0-9]*$' || echo 0)
    corpus=$(ls "$build/fuzz-runs/$t/corpus" | wc -l)
    echo "fuzz $t: $status, $runs executions, corpus $corpus files"
    [ "$status" = ok ] || tail -40 "$build/fuzz-runs/$t/log"
done
exit $failed
