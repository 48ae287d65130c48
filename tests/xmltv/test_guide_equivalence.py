"""The direct path (Ruutix reading the guide) against the site path (the
listings site in XMLTV mode and the scrape) on random guides: the same
listing, byte for byte, with link support off. Natively, under libfaketime.

    test_guide_equivalence.py --build BUILD_DIR [--cases N] [--site-tools DIR]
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
import random_guide  # noqa: E402

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
PYTHON = "/usr/bin/python3"


def run_host(build, registry, when, args):
    env = dict(os.environ, PLUGIN_REGISTRY=registry, TZ="Europe/Helsinki",
               LD_PRELOAD=FAKETIME, FAKETIME="@" + when + ":00",
               FAKETIME_DONT_FAKE_MONOTONIC="1")
    out = subprocess.run([os.path.join(build, "bin", "plughost"),
                          os.path.join(build, "bin", "libruutix.so"), "RunMeInBackground"] + args,
                         env=env, capture_output=True, timeout=60)
    return out.stdout


def start_site(tools, guide, when, folder):
    port_file = os.path.join(folder, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    date, clock = when.split()
    site = subprocess.Popen([PYTHON, os.path.join(tools, "listings_site.py"), "--port", "0",
                             "--port-file", port_file, "--lifetime", "60", "--date", date,
                             "--time", clock, "--xmltv", guide],
                            env=dict(os.environ, TZ="Europe/Helsinki"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    for _ in range(200):
        if os.path.exists(port_file) and open(port_file).read().strip():
            return site, int(open(port_file).read().strip())
        if site.poll() is not None:
            raise RuntimeError(site.stderr.read().decode())
        time.sleep(0.05)
    raise RuntimeError("the site did not start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--cases", type=int, default=300)
    parser.add_argument("--site-tools", default=os.path.join(SOURCE, "tools"))
    options, _ = parser.parse_known_args()
    build, cases, tools = options.build, options.cases, options.site_tools
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        guide = os.path.join(folder, "guide.xml")
        direct_reg = os.path.join(folder, "direct.reg")
        site_reg = os.path.join(folder, "site.reg")
        with open(direct_reg, "w") as f:
            f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ruutix]\n"XmltvSource"="%s"\n'
                    % guide.replace("\\", "\\\\"))
        for seed in range(cases):
            text, layout, now, rows = random_guide.guide(seed)
            with open(guide, "w", encoding="utf-8") as f:
                f.write(text)
            when = now.strftime("%Y-%m-%d %H:%M")
            args = [str(rows), "e", "e", "", layout]
            site, port = start_site(tools, guide, when, folder)
            try:
                with open(site_reg, "w") as f:
                    f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Ruutix]\n'
                            '"SiteHost"="127.0.0.1:%d"\n' % port)
                through_site = run_host(build, site_reg, when, args)
            finally:
                site.terminate()
                site.wait()
            direct = run_host(build, direct_reg, when, args)
            if direct != through_site:
                failures += 1
                print("seed %d at %s, layout %s:\n  site   %r\n  direct %r"
                      % (seed, when, layout, through_site, direct))
    print("%d of %d cases differ" % (failures, cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
