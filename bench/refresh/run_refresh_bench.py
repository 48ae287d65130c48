#!/usr/bin/python3
"""Starts the bundled listings site on a free loopback port, saves the
current-day and next-day pages of all 27 pages into a folder, and runs the
refresh benchmarks on them (the whole-refresh benchmark fetches from the
running site).

    run_refresh_bench.py --bench PATH/refresh_bench --pages FOLDER [benchmark flags]
"""
import argparse
import os
import subprocess
import sys
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "site"))
from site_client import ListingSite  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--pages", required=True)
    args, rest = parser.parse_known_args()
    os.makedirs(args.pages, exist_ok=True)
    with ListingSite(date="2026-12-23", time="20:15", lifetime=600) as site:
        for page in range(1, 28):
            current = urllib.request.urlopen(
                site.url("/tvopas/?pg=%d&vw=channels&sh=all" % page), timeout=10).read()
            day_value = site.schedule(page, "current")["next_day_value"]
            following = urllib.request.urlopen(
                site.url("/tvopas/?pg=%d&vw=channels&dy=%s" % (page, day_value)),
                timeout=10).read()
            for name, data in (("current", current), ("next", following)):
                with open(os.path.join(args.pages, "pg%d_%s.html" % (page, name)), "wb") as f:
                    f.write(data)
        command = [args.bench, "--pages", args.pages, "--site", site.host] + rest
        return subprocess.call(command)


if __name__ == "__main__":
    sys.exit(main())
