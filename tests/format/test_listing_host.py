"""The listing and the progress bar through the built library, as a host
calls them: natively the real library under libfaketime, under Wine the
DLL's file-clock build (stepped_host.py). The site is frozen at 20:30 on
2 March 2027 and gives [yle1] a schedule of its own.

- a listing longer than the shown text's capacity is written to the file
  once, and the next minute answers the empty text without writing;
- a text cut at its capacity ends before a whole "%b", never in a lone "%";
- a title that holds another channel's tag stays a title;
- the progress bar answers "  0" to "100" whatever the clock;
- two threads calling the progress bar at once each get a whole answer.
"""
import datetime
import os
import re
import shutil
import subprocess
import sys

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import unittest  # noqa: E402
from fixed_site import FixedSite  # noqa: E402
from clocks import at_instant_env  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

DAY = "2027-03-02"
NEXT_DAY = "2027-03-03"
NOW = datetime.datetime(2027, 3, 2, 20, 30)
YLE1 = [("05:00", "20:30", "Aamusta iltaan"), ("20:30", "21:00", "[mtv3] #24"),
        ("21:00", "23:30", "Elokuva"), ("23:30", "00:30", "Y&#246;elokuva"),
        ("00:30", "05:00", "Y&#246;")]
SHOWN_CAPACITY = 204799  # characters of the text the host is given


def listing(row_count, file_output, layout):
    return ["RunMeInBackground", row_count, file_output, "e", "", layout]


class ListingHost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = harness.build()
        cls.site = FixedSite(cls.build.source, NOW, {"[yle1]": YLE1}).start()
        cls.folder = os.path.join(cls.build.tmp_dir(), "listing-host")
        shutil.rmtree(cls.folder, ignore_errors=True)
        os.makedirs(os.path.join(cls.folder, "plugins"))
        cls.build.set_registry({
            harness.HOST_KEY: {"DirPath": cls.build.host_path(cls.folder)},
            harness.SITE_KEY: {"SiteHost": cls.site.host},
        })
        cls.output_file = os.path.join(cls.folder, "plugins", "Ruutix.tmp")

    @classmethod
    def tearDownClass(cls):
        cls.site.stop()

    def run_steps(self, steps):
        """steps: [(local time, call)]; the answers, each call at its time."""
        host = SteppedHost(self.build, "Ruutix", steps[0][0], [call for _, call in steps])
        answers = [host.answer()]
        for when, _ in steps[1:]:
            host.step(when)
            answers.append(host.answer())
        host.finish()
        return answers

    def listing_at(self, layout, when=DAY + " 20:30:10"):
        return self.run_steps([(when, listing("3", "e", layout))])[0]

    def test_a_title_with_a_tag_stays_a_title(self):
        alone = {tag: self.listing_at(tag) for tag in ("[yle1]", "[mtv3]")}
        self.assertIn(b"20:30 [mtv3] #24%b", alone["[yle1]"])
        self.assertNotIn(b"[mtv3]", alone["[mtv3]"])
        cases = [
            # (layout, expected from the channels' listings alone, note)
            ("[yle1]%b[mtv3]", alone["[yle1]"] + b"%b" + alone["[mtv3]"],
             "the title's tag is a later channel of the layout"),
            ("[mtv3]%b[yle1]", alone["[mtv3]"] + b"%b" + alone["[yle1]"],
             "the same channels in the other order"),
            ("[yle1] ja [yle1]", alone["[yle1]"] + b" ja " + alone["[yle1]"],
             "a tag twice in the layout"),
        ]
        for layout, expected, note in cases:
            with self.subTest(note=note):
                self.assertEqual(expected, self.listing_at(layout))

    def test_a_long_listing_cut_before_a_whole_line_break(self):
        # A row count so large that the after-sentinel's " -%b" fills the
        # text: each of four layout prefixes puts the cut at another of its
        # four characters, one of them between "%" and "b".
        lengths = []
        for prefix in ("", "x", "xx", "xxx"):
            with self.subTest(prefix=prefix):
                shown = self.run_steps([(DAY + " 20:30:10",
                                         listing("9999999", "e", prefix + "[yle1]"))])[0]
                self.assertTrue(shown.startswith(prefix.encode() + b"20:30 [mtv3] #24%b"))
                self.assertFalse(shown.endswith(b"%"), shown[-8:])
                self.assertIn(len(shown), (SHOWN_CAPACITY, SHOWN_CAPACITY - 1))
                lengths.append(len(shown))
        self.assertEqual(1, lengths.count(SHOWN_CAPACITY - 1), lengths)

    def test_a_long_listing_is_written_once(self):
        for prefix in ("", "x", "xx", "xxx"):
            with self.subTest(prefix=prefix):
                if os.path.exists(self.output_file):
                    os.remove(self.output_file)
                call = listing("9999999", "k", prefix + "[yle1]")
                host = SteppedHost(self.build, "Ruutix", DAY + " 20:30:10", [call, call, call])
                first = host.answer()
                self.assertTrue(first.startswith(b"Tiedosto "), first)
                self.assertTrue(first.endswith(b" kirjoitettu klo. 20:30"), first)
                with open(self.output_file, "rb") as f:
                    written = f.read()
                self.assertGreater(len(written), SHOWN_CAPACITY)
                self.assertTrue(written.startswith(prefix.encode() + b"20:30 [mtv3] #24"))
                self.assertFalse(written.endswith(b"%"), written[-8:])
                # Marked, so a rewrite would show: the next minutes, with the
                # same listing, answer the empty text and leave it alone.
                with open(self.output_file, "wb") as f:
                    f.write(b"kept")
                host.step(DAY + " 20:31:10")
                self.assertEqual(b"", host.answer())
                host.step(DAY + " 20:32:10")
                self.assertEqual(b"", host.answer())
                host.finish()
                with open(self.output_file, "rb") as f:
                    self.assertEqual(b"kept", f.read())

    def test_progress_is_a_percent_whatever_the_clock(self):
        bar = ["ProgressBar", "[yle1]"]
        cases = [
            # (local time, call, answer, note)
            (DAY + " 20:30:10", listing("3", "e", "[yle1]"), None, "pass: 20:30-21:00 on air"),
            (DAY + " 20:45:30", bar, b" 52", "half way and a bit"),
            (DAY + " 20:29:00", bar, b"  0", "a minute before the start (was 4797)"),
            (DAY + " 20:29:59", bar, b"  0", "a second before the start"),
            (DAY + " 21:10:00", bar, b"100", "after the end, before the next pass"),
            (NEXT_DAY + " 02:00:00", bar, b"100", "past midnight with no pass since"),
            (DAY + " 23:30:10", listing("3", "e", "[yle1]"), None,
             "pass: 23:30-00:30 on air"),
            (DAY + " 23:00:00", bar, b"  0", "across midnight, before the start"),
            (NEXT_DAY + " 00:10:00", bar, b" 67", "across midnight, on air"),
            (NEXT_DAY + " 01:00:00", bar, b"100", "across midnight, after the end"),
        ]
        answers = self.run_steps([(when, call) for when, call, _, _ in cases])
        for (when, _, expected, note), got in zip(cases, answers):
            if expected is not None:
                with self.subTest(note=note, when=when):
                    self.assertEqual(expected, got)

    def test_two_progress_threads_each_get_a_whole_answer(self):
        if self.build.windows:
            self.skipTest("run natively")
        probe = os.path.join(self.build.bin, "progress_threads_probe")
        env = at_instant_env(datetime.datetime.fromisoformat(DAY + " 20:40:00"))
        env["PLUGIN_REGISTRY"] = self.build.registry_file
        done = subprocess.run([probe, self.build.library("Ruutix"), "[yle1]", "200000"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env,
                              timeout=240)
        self.assertEqual(0, done.returncode, done.stderr.decode("utf-8", "replace"))
        print(done.stdout.decode().strip())
        calls, not_whole, first = re.match(r"calls (\d+), not whole (\d+), first '(.*)'",
                                           done.stdout.decode()).groups()
        self.assertEqual(("400000", "0"), (calls, not_whole))
        self.assertEqual(" 33", first)  # 20:40 in 20:30-21:00


if __name__ == "__main__":
    harness.main()
