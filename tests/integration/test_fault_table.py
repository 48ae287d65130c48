"""The fault table, through the real Ruutix library in the stand-in host
(natively, and the DLL under Wine): the bundled site's fault modes and
output files that cannot be written. For each: what the user sees, that
the records already held are kept, and when the next refresh or write
comes.

The first refresh after load under each fault runs in both builds. The
later calls need the clock moved on by hours: natively the library runs
under libfaketime, whose time this test sets from a file between calls
(Wine's clock cannot be moved so).
"""
import datetime
import os
import re
import resource
import signal
import subprocess
import tempfile
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from site_client import ListingSite  # noqa: E402
from clocks import ClockFile, clock_env, faketime_library, library_with_clock  # noqa: E402
from listing_probe import ListingProbe  # noqa: E402
from listing_rows import Channel, decode_entities  # noqa: E402
import site_fault_facts as facts  # noqa: E402

NO_LISTING = b"VIRHE: Ohjelmatietoja ei kyetty hakemaan"
SITE_DATE, SITE_TIME = "2026-12-23", "20:15"
CLOCK_FORMAT = "%Y-%m-%d %H:%M:%S"
TAG = "[canal+hd]"
LAYOUT = TAG  # page 8, one channel
ROW_TEMPLATE = b"[aika] [ohjelma]%b"  # the default
# Faults that never end a reply by themselves, with the library's exchange
# budget cut to SHORT_BUDGET_MS: mode: seconds between slow bytes.
ENDLESS_FAULTS = {"stall": None, "stall_body": None, "endless_header": None,
                  "slow_header": 0.05, "slow_body": 0.05}
SHORT_BUDGET_MS = 600


def is_listing(text):
    """Rows as the default template lays them out: "HH:MM title%b"..."""
    return re.match(rb"^(\d\d:\d\d .*%b)+$", text) is not None


def rows(channel, when, count=3):
    """The listing of `channel` at `when` (a naive local datetime), as the site made it."""
    return decode_entities(channel.rows(when, count, ROW_TEMPLATE, b""))


def fault_listings(site, when):
    """outcome: the listing shown at `when` after a refresh there."""
    channel = Channel(site, TAG)
    site_day = datetime.datetime.strptime(SITE_DATE, "%Y-%m-%d")
    return {
        facts.FAILED: rows(channel, when),  # the clean listing held
        facts.WHOLE: rows(channel, when),
        facts.NO_NEXT_DAY: rows(channel.without_next_day(), when),
        # The site's day taken for the local date: the listing of this
        # time of day on the site's own date.
        facts.LOCAL_DAY_KEY: rows(channel, datetime.datetime.combine(site_day, when.time())),
        # Its blocks, of one title under one time mark, on air until the
        # next day's programmes.
        facts.OWN_PROGRAMMES: b"20:00 x%b" + rows(
            channel, site_day + datetime.timedelta(days=1, hours=5), 2),
    }


class Host:
    """plughost with Ruutix, making `calls` listing calls two seconds apart.
    With `fake_time` the library's clock reads the time from a file at each
    call (natively under libfaketime, under Wine the file-clock build)."""

    def __init__(self, build, calls, file_output="e", fake_time=None, limit_file_size=None):
        self.build = build
        library = library_with_clock(build, "Ruutix") if fake_time else build.library("Ruutix")
        args = ["--every", "2", "--times", str(calls), library,
                "RunMeInBackground", "3", file_output, "e", "", LAYOUT]
        env = dict(os.environ)
        self.clock = None
        if fake_time:
            self.clock = ClockFile(build, fake_time)
            env = clock_env(build, self.clock.path)
        if not build.windows:
            env["PLUGIN_REGISTRY"] = build.registry_file

        def limits():
            if limit_file_size is not None:
                # A full disk: writes past the limit fail instead of killing the host.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, hard))

        self.process = subprocess.Popen(build.plughost_command(args), stdout=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, env=env, preexec_fn=limits)

    def set_time(self, text):
        self.clock.set(text)

    def lift_file_size_limit(self):
        hard = resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE)[1]
        resource.prlimit(self.process.pid, resource.RLIMIT_FSIZE, (hard, hard))

    def next_text(self):
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("plughost ended early (%s)" % self.process.wait(timeout=60))
        return line.rstrip(b"\r\n")

    def close(self):
        try:
            self.process.wait(timeout=120)
        finally:
            self.process.stdout.close()
            if self.clock:
                self.clock.remove()


class FaultTable(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.site = ListingSite(date=SITE_DATE, time=SITE_TIME).start()
        self.addCleanup(self.site.stop)
        self.build.set_registry({harness.SITE_KEY: {"SiteHost": self.site.host}})

    def host(self, calls, **options):
        host = Host(self.build, calls, **options)
        self.addCleanup(host.close)
        return host

    def set_fault(self, mode, day):
        if mode == "refuse":
            self.site.start_refusing()  # until clear_fault
        else:
            self.site.set_fault(mode, pg=8, day=day)

    def clear_fault(self, mode):
        self.site.clear_faults()

    def requests(self):
        return len(self.site.log(clear=True))

    def test_first_refresh_under_each_fault(self):
        # No record held yet: a failed page shows the error text; the others
        # show the listing. The library's clock is the site's: its pages are
        # those of its fixed date and time, and on the live clock a late hour
        # would find none of their programmes still to come.
        site_time = "%s %s:00" % (SITE_DATE, SITE_TIME)
        listings = fault_listings(self.site, datetime.datetime.strptime(site_time, CLOCK_FORMAT))
        clean = self.host(1, fake_time=site_time).next_text()
        self.assertTrue(is_listing(clean), clean)
        self.assertEqual(listings[facts.WHOLE], clean)
        for mode, day, outcome, _ in facts.fault_cases():
            with self.subTest(mode=mode, day=day):
                self.set_fault(mode, day)
                shown = self.host(1, fake_time=site_time).next_text()
                self.clear_fault(mode)
                self.assertEqual(NO_LISTING if outcome == facts.FAILED else listings[outcome],
                                 shown)

    def test_held_records_and_the_next_refresh(self):
        if self.build.windows or not faketime_library():
            self.skipTest("moves the clock with libfaketime: native build only")
        later = "2026-12-24 02:16:00"  # six hours on
        listings = fault_listings(self.site, datetime.datetime.strptime(later, CLOCK_FORMAT))
        cases = [("none", None, facts.WHOLE, 2)] + facts.fault_cases()
        for mode, day, outcome, _ in cases:
            with self.subTest(mode=mode, day=day):
                host = self.host(4, fake_time="2026-12-23 20:15:00")
                self.requests()
                held = host.next_text()  # a clean first refresh
                self.assertTrue(is_listing(held), held)
                self.requests()
                if mode != "none":
                    self.set_fault(mode, day)
                host.set_time(later)
                shown = host.next_text()
                if mode != "none":
                    self.clear_fault(mode)
                # Refused connections never reach the site's log.
                self.assertEqual(mode != "refuse", self.requests() > 0)
                # A failed page: the held record, placed in time by its day key.
                self.assertEqual(listings[outcome], shown)
                host.set_time("2026-12-24 02:25:00")  # within fifteen minutes
                host.next_text()
                self.assertEqual(0, self.requests(), "no refresh within 15 minutes")
                host.set_time("2026-12-24 02:32:00")  # sixteen minutes on
                self.assertNotEqual(NO_LISTING, host.next_text())
                if outcome == facts.FAILED:
                    self.assertEqual(2, self.requests(), "the failed page is fetched again")
                else:
                    self.assertEqual(0, self.requests(), "next refresh six hours later")

    def test_endless_replies_with_a_short_budget(self):
        # The shipped client with each exchange's budget cut to 600 ms (the
        # library allows 30 s): bytes every 50 ms, far inside any single
        # wait, still end the exchange at the budget. Three tries, then the
        # page fails and the held record stays. The listing runs on the
        # site's clock.
        probe = ListingProbe(self.build, "shown", ["3", "e", "e", "", LAYOUT],
                             "%s %s:00" % (SITE_DATE, SITE_TIME), timeout_ms=SHORT_BUDGET_MS)
        self.addCleanup(probe.close)
        minutes, _, held = probe.first()
        self.assertEqual(360, minutes)
        self.assertTrue(is_listing(held), held)
        for mode, seconds in ENDLESS_FAULTS.items():
            with self.subTest(mode=mode):
                self.site.set_fault(mode, pg=8, seconds=seconds)
                minutes, ms, shown = probe.again()
                self.site.clear_faults()
                self.assertEqual(15, minutes)
                self.assertEqual(held, shown)
                if mode != "endless_header":  # that ends at the header limit
                    self.assertGreaterEqual(ms, 3 * SHORT_BUDGET_MS - 100)
                self.assertLess(ms, 3 * SHORT_BUDGET_MS + 5000)

    def output_folder(self):
        folder = tempfile.mkdtemp(prefix="fault_table_", dir=self.build.tmp_dir())
        plugins = os.path.join(folder, "plugins")
        os.mkdir(plugins)
        self.build.set_registry({harness.SITE_KEY: {"SiteHost": self.site.host},
                                 harness.HOST_KEY: {"DirPath": self.build.host_path(folder)}})
        path = self.build.host_path(folder) + "\\plugins\\Ruutix.tmp"
        return plugins, os.path.join(plugins, "Ruutix.tmp"), path.encode("cp1252")

    def read_only(self, plugins):
        """Makes `plugins` unwritable; returns what makes it writable again."""
        if os.geteuid() != 0:
            os.chmod(plugins, 0o555)
            self.addCleanup(os.chmod, plugins, 0o755)
            return lambda host: os.chmod(plugins, 0o755)
        # Root writes into any folder whatever its mode: a read-only file
        # system stands in, where mounting is allowed.
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", plugins],
                              stderr=subprocess.DEVNULL)
        if done.returncode != 0:
            self.skipTest("a read-only folder needs a mount here")
        self.addCleanup(subprocess.run, ["umount", "-l", plugins])
        return lambda host: subprocess.run(["mount", "-o", "remount,rw", plugins], check=True)

    def test_unwritable_output_file(self):
        # case: (file size limit, bytes the file holds after the failed write)
        cases = {"read-only folder": (None, None), "full disk": (16, 16)}
        for case, (limit, size) in cases.items():
            with self.subTest(case=case):
                plugins, file_name, path = self.output_folder()
                mend = (self.read_only(plugins) if limit is None
                        else lambda host: host.lift_file_size_limit())
                # The site's clock, so that the listing is longer than the limit.
                host = self.host(3, file_output="k", fake_time="2026-12-23 20:15:00",
                                 limit_file_size=limit)
                self.assertEqual(b"Tiedostovirhe: " + path, host.next_text())
                if size is not None:
                    self.assertEqual(size, os.path.getsize(file_name),
                                     "the write stopped at the limit")
                mend(host)
                # The fault gone: the next minute writes, the one after has nothing new.
                host.set_time("2026-12-23 20:16:00")
                self.assertEqual(b"Tiedosto " + path + b" kirjoitettu klo. 20:16",
                                 host.next_text())
                with open(file_name, "rb") as f:
                    self.assertTrue(re.match(rb"^\d\d:\d\d ", f.read()))
                host.set_time("2026-12-23 20:17:00")
                self.assertEqual(b"", host.next_text())


if __name__ == "__main__":
    harness.main()
