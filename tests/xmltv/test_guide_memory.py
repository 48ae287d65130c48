"""Peak memory of a refresh in guide mode, whatever the guide: plughost with
the real library reads guides built to make a reader keep too much (one
channel with millions of display names, tens of thousands of long ids, the
most programmes a read keeps with the longest titles and links), and its
peak resident memory may exceed that of a small guide's refresh by at most
LIMIT_MB (docs/robustness.md states the figure), also when the worst of
them is named twice, as two sources. Natively and under Wine.
"""
import gzip
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402

LIMIT_MB = 128


def channel(cid, names=()):
    return ('<channel id="%s">' % cid + "".join("<display-name>%s</display-name>" % n
                                                for n in names) + "</channel>\n")


def programme(cid, start, title, url=""):
    return ('<programme start="%s" channel="%s"><title>%s</title>%s</programme>\n'
            % (start, cid, title, "<url>%s</url>" % url if url else ""))


# The listing runs on the system's clock: programmes start from an hour ago.
BEGIN = int(time.time()) // 3600 * 3600 - 3600


def start(seconds):
    """The guide's form of BEGIN + seconds."""
    return time.strftime("%Y%m%d%H%M%S", time.gmtime(BEGIN + seconds))


def today_start(i):
    return start(60 * i)


def small():
    yield '<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
    yield channel("YleTV1.fi", ["Yle TV1"])
    for i in range(0, 24 * 60, 60):
        yield programme("YleTV1.fi", today_start(i), "Ohjelma %d" % i)
    yield "</tv>\n"


def many_display_names():
    yield '<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n<channel id="YleTV1.fi">'
    piece = "<display-name/>" * 10000
    for _ in range(400):  # 4 million
        yield piece
    yield "<display-name>Yle TV1</display-name></channel>\n"
    yield programme("YleTV1.fi", today_start(30), "Uutiset")
    yield "</tv>\n"


def many_long_ids():
    yield '<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
    for i in range(20000):  # 20,000 ids of 4 KB, then as many programmes
        yield channel("%05d%s" % (i, "x" * 4000), ["Yle TV1"])
    for i in range(20000):
        yield programme("%05d%s" % (i, "y" * 4000), today_start(i % 1000), "Ohjelma")
    yield programme("YleTV1.fi", today_start(30), "Uutiset")
    yield "</tv>\n"


def most_programmes_kept():
    # Just under the cap of kept programmes, each with a title and a link
    # longer than a row keeps.
    yield '<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
    title, url = "T" * 2000, "http://example.com/" + "u" * 2000
    for i in range(49000):
        yield programme("YleTV1.fi", start(i), title, url)
    yield "</tv>\n"


CASES = [
    ("4 million empty display names", many_display_names),
    ("20,000 channel ids of 4 KB, declared and undeclared", many_long_ids),
    ("49,000 programmes with long titles and links", most_programmes_kept),
]


class GuideMemory(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))

    def peak_mb(self, pieces, sources=1):
        """plughost's peak resident memory through one listing call, the
        guide named `sources` times in XmltvSource."""
        path = os.path.join(self.folder, "guide.xml.gz")
        with gzip.open(path, "wt", encoding="utf-8", compresslevel=1) as f:
            for piece in pieces:
                f.write(piece)
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: {"XmltvSource": "|".join([self.build.host_path(path)] * sources)},
        })
        env = dict(os.environ)
        if not self.build.windows:
            env["PLUGIN_REGISTRY"] = self.build.registry_file
        child = subprocess.Popen(
            self.build.plughost_command([self.build.library("Ruutix"), "RunMeInBackground",
                                         "3", "e", "e", "", "[yle1]"]),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        out = child.stdout.read()
        _, status, usage = os.wait4(child.pid, 0)
        self.assertEqual(0, status, out)
        return usage.ru_maxrss / 1024.0, out

    def test_peak_memory_stays_within_the_limit(self):
        if "ASAN_OPTIONS" in os.environ:
            self.skipTest("the address sanitizer's own memory would be measured")
        base, out = self.peak_mb(small())
        self.assertIn(b"Ohjelma", out)
        print("small guide: %.1f MB" % base)
        peaks = {}
        for name, guide in CASES:
            with self.subTest(case=name):
                peak, _ = self.peak_mb(guide())
                peaks[guide] = peak
                print("%s: %.1f MB, %.1f MB over the small guide's" % (name, peak, peak - base))
                self.assertLess(peak - base, LIMIT_MB)
        # Sources are read one after another, each dropped before the next:
        # a second one held beside the first would add about as much again.
        with self.subTest(case="the last, as two sources"):
            once = peaks[most_programmes_kept]
            peak, _ = self.peak_mb(most_programmes_kept(), sources=2)
            print("the last, as two sources: %.1f MB, %.1f MB over the small guide's"
                  % (peak, peak - base))
            self.assertLess(peak - base, LIMIT_MB)
            self.assertLess(peak - once, (once - base) / 2)


if __name__ == "__main__":
    harness.main()
