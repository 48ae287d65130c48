"""The guide mode's listing and progress bar against the rules
(guide_rules.py) on generated guides (instant_guides.py): natively the
library in one process (guide_instants_probe), refreshed at each instant
and refreshed once then held; under Wine the DLL in one running host per
guide, on a stepped clock. Then a host kept running from 04:10 to 05:20 on
a guide that begins at midnight shows the right rows at every minute.
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from clocks import HELSINKI_TZ  # noqa: E402
from guide_rules import HELSINKI, programmes_of, shown  # noqa: E402
from instant_guides import CHANNELS, TAGS, guides, local  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

ROWS = 3
LAYOUT = "%b#%b".join(TAGS)


def expected(guide, now):
    """(listing, [progress per tag]) that the rules give at `now`."""
    per_tag = [shown(programmes_of(guide, ident), now, ROWS) for _, ident in CHANNELS]
    return b"%b#%b".join(rows for rows, _ in per_tag), [bar for _, bar in per_tag]


def clock_text(now, with_offset):
    """The clock file's line for `now`; with the UTC offset under Wine, so
    that the two passes of a repeated hour differ."""
    moment = datetime.datetime.fromtimestamp(now, HELSINKI)
    return moment.strftime("%Y-%m-%d %H:%M:%S" + (" %z" if with_offset else ""))


def describe(name, now):
    return "%s at %s" % (name, clock_text(now, True))


class GuideModeByInstants(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def write_guide(self, text):
        path = os.path.join(self.folder, "guide.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def probe(self, path, lines):
        """[(listing, [progress per tag])] of the native probe, a line each."""
        command = [os.path.join(self.build.bin, "guide_instants_probe"), path, str(ROWS),
                   LAYOUT] + TAGS
        done = subprocess.run(command, input="".join(l + "\n" for l in lines).encode(),
                              stdout=subprocess.PIPE, check=True, timeout=120,
                              env=dict(os.environ, TZ=HELSINKI_TZ))
        out = done.stdout.decode().splitlines()
        answers = []
        step = 1 + len(TAGS)
        for i in range(0, len(out), step):
            listing = bytes.fromhex(out[i].split(" ", 1)[1])
            bars = [line.split(" ", 2)[2].encode("latin-1") for line in out[i + 1:i + step]]
            answers.append((listing, bars))
        return answers

    def host(self, path, instants):
        """The same from the DLL (or the native library) in one running host,
        its clock stepped to each instant."""
        self.build.set_registry({harness.SITE_KEY: {"XmltvSource": self.build.host_path(path)}})
        self.addCleanup(lambda: os.path.exists(self.build.registry_file)
                        and os.remove(self.build.registry_file))
        calls = []
        for _ in instants:
            calls.append(["RunMeInBackground", str(ROWS), "e", "e", "", LAYOUT])
            calls += [["ProgressBar", tag] for tag in TAGS]
        with_offset = self.build.windows
        host = SteppedHost(self.build, "Ruutix", clock_text(instants[0], with_offset), calls)
        answers = []
        for i, now in enumerate(instants):
            if i:
                host.step(clock_text(now, with_offset))
            listing = host.answer()
            bars = []
            for _ in TAGS:
                host.step()
                bars.append(host.answer())
            answers.append((listing, bars))
        host.finish()
        return answers

    def compare(self, name, guide, instants, answers):
        differ = 0
        for now, got in zip(instants, answers):
            want = expected(guide, now)
            if got != want:
                differ += 1
                if differ <= 5:
                    print("%s:\n  rules   %r\n  library %r" % (describe(name, now), want, got))
        self.assertEqual(len(instants), len(answers), name)
        return differ

    def test_the_library_follows_the_rules_at_every_instant(self):
        if self.build.windows:
            self.skipTest("natively only: the DLL's run is the next test")
        checked = differ = 0
        for name, guide, instants in guides():
            path = self.write_guide(guide)
            fresh = self.probe(path, ["fresh %d" % t for t in instants])
            held = self.probe(path, ["fresh %d" % instants[0]] +
                              ["held %d" % t for t in instants[1:]])
            differ += self.compare(name + " (refreshed at each)", guide, instants, fresh)
            differ += self.compare(name + " (held)", guide, instants, held)
            checked += 2 * len(instants) * len(TAGS)
        print("%d channel-instants, %d instants differ" % (checked, differ))
        self.assertEqual(0, differ)

    def test_the_dll_follows_the_rules_on_a_dozen_guides(self):
        if not self.build.windows:
            self.skipTest("under Wine only")
        differ = 0
        for name, guide, instants in guides():
            path = self.write_guide(guide)
            differ += self.compare(name, guide, instants, self.host(path, instants))
        self.assertEqual(0, differ)

    def test_a_host_running_from_0410_to_0520_shows_the_right_rows_every_minute(self):
        name, guide, _ = guides()[0]  # a guide from midnight today
        path = self.write_guide(guide)
        instants = list(range(local(2026, 12, 31, 4, 10), local(2026, 12, 31, 5, 20) + 1, 60))
        self.assertEqual(0, self.compare(name, guide, instants, self.host(path, instants)))


if __name__ == "__main__":
    harness.main()
