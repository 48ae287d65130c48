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
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from site_client import ListingSite  # noqa: E402
from stepped_host import clock_env, library_with_clock, write_clock  # noqa: E402

NO_LISTING = b"VIRHE: Ohjelmatietoja ei kyetty hakemaan"
SITE_DATE, SITE_TIME = "2026-12-23", "20:15"
LAYOUT = "[canal+hd]"  # page 8, one channel
# fault mode: {day it hits (None for both): whether it fails the page}
NETWORK_FAULTS = {
    "refuse": {None: True},
    "close_in_header": {None: True},
    "close_after_header": {None: True},
    "reset_body": {None: True},
    "error_404": {None: True},
    "bare_lf": {None: False},
    "oversize": {None: True},
    "no_cells": {"current": True, "next": False},
    "empty_next_day": {"current": True},
    "no_current_day": {"current": True},
    "no_hide_link": {"current": False},
    "close_in_body": {"current": True},
    "cut_without_length": {"current": True, "next": True},
    "chunked": {None: False},
    "error_500": {"current": True, "next": False},
    "no_programmes": {"current": True},
    "nul_byte": {"current": False},
    "bad_hide_date": {"current": False},
    "quadratic": {"current": False},
}
# Faults after which the page reads as it would without them.
WHOLE_PAGE_FAULTS = {"bare_lf", "nul_byte", "chunked"}
# Faults that never end a reply by themselves, with the library's exchange
# budget cut to SHORT_BUDGET_MS: mode: seconds between slow bytes.
ENDLESS_FAULTS = {"stall": None, "stall_body": None, "endless_header": None,
                  "slow_header": 0.05, "slow_body": 0.05}


def network_cases(table):
    """(mode, day, fails) for every day of every mode in `table`."""
    return [(mode, day, fails) for mode, days in table.items() for day, fails in days.items()]
SHORT_BUDGET_MS = 600


def is_listing(text):
    """Rows as the default template lays them out: "HH:MM title%b"..."""
    return re.match(rb"^(\d\d:\d\d .*%b)+$", text) is not None


def faketime_library():
    for path in ("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                 "/usr/lib/faketime/libfaketime.so.1"):
        if os.path.exists(path):
            return path
    return None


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
        if not build.windows:
            env["PLUGIN_REGISTRY"] = build.registry_file
        self.time_file = None
        if fake_time:
            handle, self.time_file = tempfile.mkstemp(suffix=".time", dir=build.tmp_dir())
            os.close(handle)
            self.set_time(fake_time)
            env.update(clock_env(build, self.time_file))
            env.pop("FAKETIME", None)

        def limits():
            if limit_file_size is not None:
                # A full disk: writes past the limit fail instead of killing the host.
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, hard))

        self.process = subprocess.Popen(build.plughost_command(args), stdout=subprocess.PIPE,
                                        stdin=subprocess.DEVNULL, env=env, preexec_fn=limits)

    def set_time(self, text):
        write_clock(self.time_file, text)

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
            self.site.set_fault("refuse", seconds=2)
            time.sleep(0.5)  # until the site has stopped listening
        else:
            self.site.set_fault(mode, pg=8, day=day)

    def clear_fault(self, mode):
        if mode == "refuse":
            self.site.wait_answering()
        self.site.clear_faults()

    def requests(self):
        return len(self.site.log(clear=True))

    def test_first_refresh_under_each_fault(self):
        # No record held yet: a failed page shows the error text; the others
        # show the listing. The library's clock is the site's: its pages are
        # those of its fixed date and time, and on the live clock a late hour
        # would find none of their programmes still to come.
        site_time = "%s %s:00" % (SITE_DATE, SITE_TIME)
        clean = self.host(1, fake_time=site_time).next_text()
        self.assertTrue(is_listing(clean), clean)
        for mode, day, fails in network_cases(NETWORK_FAULTS):
            with self.subTest(mode=mode, day=day):
                self.set_fault(mode, day)
                shown = self.host(1, fake_time=site_time).next_text()
                self.clear_fault(mode)
                if fails:
                    self.assertEqual(NO_LISTING, shown)
                else:
                    self.assertNotEqual(NO_LISTING, shown)
                    self.assertTrue(is_listing(shown), shown)
                if mode in WHOLE_PAGE_FAULTS:
                    self.assertEqual(clean, shown)

    def test_held_records_and_the_next_refresh(self):
        if self.build.windows or not faketime_library():
            self.skipTest("moves the clock with libfaketime: native build only")
        for mode, day, fails in network_cases({"none": {None: False}, **NETWORK_FAULTS}):
            with self.subTest(mode=mode, day=day):
                host = self.host(4, fake_time="2026-12-23 20:15:00")
                self.requests()
                held = host.next_text()  # a clean first refresh
                self.assertTrue(is_listing(held), held)
                self.requests()
                if mode != "none":
                    self.set_fault(mode, day)
                host.set_time("2026-12-24 02:16:00")  # six hours on
                shown = host.next_text()
                if mode != "none":
                    self.clear_fault(mode)
                # Refused connections never reach the site's log.
                self.assertEqual(mode != "refuse", self.requests() > 0)
                self.assertNotEqual(NO_LISTING, shown)
                self.assertNotEqual(b"", shown)
                if mode == "none":
                    after_clean = shown
                elif fails or mode in WHOLE_PAGE_FAULTS:
                    # The held record, placed in time by its day key, or
                    # the same record made anew.
                    self.assertEqual(after_clean, shown)
                host.set_time("2026-12-24 02:25:00")  # within fifteen minutes
                host.next_text()
                self.assertEqual(0, self.requests(), "no refresh within 15 minutes")
                host.set_time("2026-12-24 02:32:00")  # sixteen minutes on
                self.assertNotEqual(NO_LISTING, host.next_text())
                if fails:
                    self.assertEqual(2, self.requests(), "the failed page is fetched again")
                else:
                    self.assertEqual(0, self.requests(), "next refresh six hours later")

    def test_endless_replies_with_a_short_budget(self):
        # The shipped client with each exchange's budget cut to 600 ms (the
        # library allows 30 s): bytes every 50 ms, far inside any single
        # wait, still end the exchange at the budget. Three tries, then the
        # page fails and the held record stays.
        name = "stall_probe" + (".exe" if self.build.windows else "")
        # The listing's clock is the site's, as in the other rows.
        args = [os.path.join(self.build.bin, name), str(SHORT_BUDGET_MS), LAYOUT,
                "%s %s:00" % (SITE_DATE, SITE_TIME)]
        command = self.build.wine_command(*args) if self.build.windows else args
        env = dict(os.environ)
        if not self.build.windows:
            env["PLUGIN_REGISTRY"] = self.build.registry_file
        probe = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        self.addCleanup(probe.stdout.close)
        self.addCleanup(probe.wait, 60)
        self.addCleanup(probe.stdin.close)

        def call():
            minutes = int(probe.stdout.readline().split()[1])
            ms = int(probe.stdout.readline().split()[1])
            return minutes, ms, probe.stdout.readline().rstrip(b"\r\n")

        minutes, _, held = call()
        self.assertEqual(360, minutes)
        self.assertTrue(is_listing(held), held)
        for mode, seconds in ENDLESS_FAULTS.items():
            with self.subTest(mode=mode):
                self.site.set_fault(mode, pg=8, seconds=seconds)
                probe.stdin.write(b"again\n")
                probe.stdin.flush()
                minutes, ms, shown = call()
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

    def check_written_later(self, host, file_name, path):
        """After the fault is gone: the next minute writes, the one after has nothing new."""
        host.set_time("2026-12-23 20:16:00")
        self.assertEqual(b"Tiedosto " + path + b" kirjoitettu klo. 20:16", host.next_text())
        with open(file_name, "rb") as f:
            self.assertTrue(re.match(rb"^\d\d:\d\d ", f.read()))
        host.set_time("2026-12-23 20:17:00")
        self.assertEqual(b"", host.next_text())

    def test_read_only_folder(self):
        plugins, file_name, path = self.output_folder()
        if os.geteuid() == 0:
            # Root writes into any folder whatever its mode: a read-only
            # file system stands in, where mounting is allowed.
            done = subprocess.run(["mount", "-t", "tmpfs", "-o", "ro,size=64k", "tmpfs", plugins],
                                  stderr=subprocess.DEVNULL)
            if done.returncode != 0:
                self.skipTest("a read-only folder needs a mount here")
            self.addCleanup(subprocess.run, ["umount", "-l", plugins])
        else:
            os.chmod(plugins, 0o555)
            self.addCleanup(os.chmod, plugins, 0o755)
        native = not self.build.windows and faketime_library()
        host = self.host(3 if native else 1, file_output="k",
                         fake_time="2026-12-23 20:15:00")
        self.assertEqual(b"Tiedostovirhe: " + path, host.next_text())
        if not native:
            return
        if os.geteuid() == 0:
            subprocess.run(["mount", "-o", "remount,rw", plugins], check=True)
        else:
            os.chmod(plugins, 0o755)
        self.check_written_later(host, file_name, path)

    def test_full_disk(self):
        # On the site's clock in both builds: on another day the listing
        # would be a few short rows, within the 16 bytes.
        plugins, file_name, path = self.output_folder()
        native = not self.build.windows and faketime_library()
        host = self.host(3 if native else 1, file_output="k",
                         fake_time="2026-12-23 20:15:00",
                         limit_file_size=16)
        self.assertEqual(b"Tiedostovirhe: " + path, host.next_text())
        self.assertEqual(16, os.path.getsize(file_name), "the write stopped at the limit")
        if not native:
            return
        host.lift_file_size_limit()
        self.check_written_later(host, file_name, path)


if __name__ == "__main__":
    harness.main()
