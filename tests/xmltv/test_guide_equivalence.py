"""The direct path (Ruutix reading the guide) against the site path (the
listings site in XMLTV mode and the scrape) on random guides: the same
listing, byte for byte, with link support off, both through one map: the
shipped one with names in other scripts added (random_guide.map_text), so
that the two fold names by one rule. Natively the library runs
under libfaketime (300 cases); under Wine the DLL's file-clock build (a
dozen cases, each Wine start costing a second or so).

    test_guide_equivalence.py --build BUILD_DIR [--windows ON|OFF] [--cases N]
                              [--site-folder DIR]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "integration"))
import harness  # noqa: E402
import random_guide  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

PYTHON = "/usr/bin/python3"


def run_host(build, source, when, args):
    """The listing of one RunMeInBackground call at `when`, the registry's
    Ruutix key holding `source` ({"SiteHost": ...} or {"XmltvSource": ...})."""
    build.set_registry({harness.SITE_KEY: source})
    host = SteppedHost(build, "Ruutix", when + ":00", [["RunMeInBackground"] + args])
    listing = host.answer()
    host.finish(timeout=60)
    os.remove(build.registry_file)
    return listing


def start_site(site_folder, guide, when, folder, map_path=None):
    """The listings site in XMLTV mode on `guide`, through `map_path` (the
    site's own map when None); returns the process and its port."""
    port_file = os.path.join(folder, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    date, clock = when.split()
    site = subprocess.Popen([PYTHON, os.path.join(site_folder, "listings_site.py"), "--port", "0",
                             "--port-file", port_file, "--lifetime", "60", "--date", date,
                             "--time", clock, "--xmltv", guide,
                             "--channel-map", map_path or os.path.join(site_folder, "channel-map.tsv")],
                            env=dict(os.environ, TZ="Europe/Helsinki"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # Until its port file, or its end; a site reading a guide took over
    # 10 s to start beside 15 busy processes.
    end = time.monotonic() + 60
    while time.monotonic() < end:
        if os.path.exists(port_file) and open(port_file).read().strip():
            return site, int(open(port_file).read().strip())
        if site.poll() is not None:
            raise RuntimeError(site.stderr.read().decode())
        time.sleep(0.05)
    site.kill()
    raise RuntimeError("the site did not start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--windows", default="OFF")
    parser.add_argument("--source", default=SOURCE)
    parser.add_argument("--cases", type=int)
    parser.add_argument("--site-folder", default=os.path.join(SOURCE, "site"))
    options, _ = parser.parse_known_args()
    build = harness.Build(options.build, options.windows.upper() in ("ON", "1", "TRUE"),
                          options.source)
    cases = options.cases or (12 if build.windows else 300)
    site_folder = options.site_folder
    failures = 0
    with tempfile.TemporaryDirectory(dir=build.tmp_dir()) as folder:
        guide = os.path.join(folder, "guide.xml")
        map_path = os.path.join(folder, "channel-map.tsv")
        with open(os.path.join(site_folder, "channel-map.tsv"), encoding="utf-8") as f:
            shipped = f.read()
        with open(map_path, "w", encoding="utf-8") as f:
            f.write(random_guide.map_text(shipped))
        for seed in range(cases):
            text, layout, now, rows = random_guide.guide(seed)
            with open(guide, "w", encoding="utf-8") as f:
                f.write(text)
            when = now.strftime("%Y-%m-%d %H:%M")
            args = [str(rows), "e", "e", "", layout]
            site, port = start_site(site_folder, guide, when, folder, map_path)
            try:
                through_site = run_host(build, {"SiteHost": "127.0.0.1:%d" % port}, when, args)
            finally:
                site.terminate()
                site.wait()
            direct = run_host(build, {"XmltvSource": build.host_path(guide),
                                      "ChannelMap": build.host_path(map_path)}, when, args)
            if direct != through_site:
                failures += 1
                print("seed %d at %s, layout %s:\n  site   %r\n  direct %r"
                      % (seed, when, layout, through_site, direct))
    print("%d of %d cases differ" % (failures, cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
