"""Kalendo through the stand-in host, as the desktop shows it.

The dated answers run on a clock set to each date (tests/integration/
clocks.py): natively the real library under libfaketime with
TZ=Europe/Helsinki, so a mix-up of local time and UTC shows (each time below
is less than three hours after local midnight); under Wine the DLL's
file-clock build. One smoke case runs the shipped library on the real clock:
today's names against the name lists.
"""
import datetime
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

import harness
from clocks import clock_env, library_with_clock, write_clock

SEPARATOR = " / "
FLAG = "C:\\Desk\\plugins\\flag.gif"

# (local date and time, names with " / ", holiday with red "K", flag shown)
DATED = [
    ("2024-01-02 00:10:00", "Aapeli, Gert / Gerhard", "", False),
    ("2024-12-06 00:30:00", "Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila / Nils",
     "Itsenäisyyspäivä.", True),
    ("2024-12-24 01:00:00", "Aatami, Eeva, Eevi, Eveliina / Adam", "Jouluaatto", False),
    ("2024-12-25 00:05:00", " / ", "Joulupäivä.", False),
    ("2020-10-31 00:20:00", None, "Pyhäinpäivä.", False),
    ("2024-11-06 02:00:00", "Kustaa, Aadolf / Gustav, Adolf", "Svenska dagen", True),
    ("2024-03-31 00:15:00", None, "Pääsiäispäivä.", False),
    ("2023-02-05 00:15:00", None, "J. L. Runebergin päivä / Kynttilänpäivä.", True),
    ("2024-06-22 00:15:00", None, "Juhannuspäivä.", True),
    ("2024-02-29 00:15:00", " / ", "Karkauspäivä", False),
]


def cp1252(text):
    return text.encode("cp1252")


def name_lists(source):
    """{(month, day): (finnish, swedish)} from the almanac office's lists."""
    folder = os.path.join(source, "data", "namedays")
    lists = []
    for name in ("fi.tsv", "sv.tsv"):
        entries = {}
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                day, _, names = line.rstrip("\n").partition("\t")
                entries[(int(day[:2]), int(day[3:]))] = names
        lists.append(entries)
    return {key: (lists[0][key], lists[1][key]) for key in lists[0]}


class KalendoHost(unittest.TestCase):
    def run_host(self, args, env=None, host=None):
        """`env`: the whole environment (the test's own by default)."""
        b = harness.build()
        command = b.plughost_command(args)
        if host:
            command = [host] + list(args) if not b.windows else b.wine_command(host, *args)
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120, env=env or dict(os.environ))
        self.assertEqual(0, done.returncode, done.stderr.decode("utf-8", "replace"))
        return done.stdout.replace(b"\r\n", b"\n")

    def answers(self, env=None, extra_options=(), lib=None):
        """(names, holiday, flag) bytes of three plughost runs, dllstartup line dropped."""
        b = harness.build()
        lib = lib or b.library("Kalendo")
        calls = [["GetNameDay", "K", "K", SEPARATOR], ["GetHoliday", "K"], ["GetFlag", FLAG]]
        results = []
        for call in calls:
            out = self.run_host(list(extra_options) + [lib] + call, env)
            lines = out.split(b"\n")
            if lines[0].startswith(b"dllstartup: "):
                self.assertEqual(b"dllstartup: 1", lines[0])
                lines = lines[1:]
            results.append(lines[0])
        return tuple(results)

    def expected_description(self, folder_host_path):
        sep = "\\" if harness.build().windows else "/"
        return cp1252(
            "init: GetNameDay|GetHoliday|GetFlag\n"
            "function GetNameDay: Näytetäänkö suomalaiset nimet?=K|"
            "Näytetäänkö ruotsalaiset nimet?=K|Miten ne erotetaan toisistaan?=0 |\n"
            "function GetHoliday: Näytetäänkö juhlat punaisella?=K|\n"
            "function GetFlag: Polku jossa lipun kuva sijaitsee=%s%splugins%sflag.gif|\n"
            "getinfo 0:      Kalendo\n"
            "getinfo 1:      Nimipäivät © Helsingin yliopiston almanakkatoimisto / Kalendo-tiimi\n"
            "getinfo 2:      0.8.7\n"
            "getinfo 3:      27.02.2005\n"
            "getinfo 4:      03.04.2005\n"
            "getinfo 5:      https://almanakka.helsinki.fi/\n"
            "getinfo 6:      kalendo-tiimi@example.com\n"
            "dlltype: 1\n" % (folder_host_path, sep, sep))

    def test_describe(self):
        b = harness.build()
        out = self.run_host([b.library("Kalendo")])
        self.assertEqual(self.expected_description(b.host_path(b.bin)), out)

    def test_flag_path_follows_the_running_program(self):
        b = harness.build()
        folder = os.path.join(b.tmp_dir(), "Host")
        os.makedirs(folder, exist_ok=True)
        host = os.path.join(folder, "host.exe" if b.windows else "host")
        shutil.copy(os.path.join(b.bin, "plughost.exe" if b.windows else "plughost"), host)
        out = self.run_host([b.library("Kalendo")], host=host)
        self.assertEqual(self.expected_description(b.host_path(folder)), out)

    def test_nothing_before_dllstartup(self):
        self.assertEqual((b"", b"", b""), self.answers(extra_options=["--no-startup"]))

    def test_dated_answers(self):
        b = harness.build()
        lib = library_with_clock(b, "Kalendo")
        handle, clock_file = tempfile.mkstemp(suffix=".clock", dir=b.tmp_dir())
        os.close(handle)
        env = clock_env(b, clock_file)
        try:
            for when, names, holiday, flagged in DATED:
                with self.subTest(when=when):
                    write_clock(clock_file, when)
                    got = self.answers(env, lib=lib)
                    if names is not None:
                        self.assertEqual(cp1252(names), got[0])
                    self.assertEqual(cp1252(holiday), got[1])
                    self.assertEqual(cp1252(FLAG) if flagged else b"", got[2])
            # As the host shows it: CR LF between the lists, in the display's UTF-8.
            write_clock(clock_file, "2024-12-06 00:30:00")
            shown = self.run_host(["--show", lib, "GetNameDay", "K", "K", "0"], env)
            self.assertEqual("Niilo, Niko, Niki, Nikolas, Niklas, Nikolai, Niila\nNils\n"
                             .encode("utf-8"), shown)
        finally:
            os.remove(clock_file)

    def test_a_call_after_midnight_answers_for_the_new_day(self):
        # One running host whose clock the test moves across midnight once
        # the first call has answered: no race with the host's start.
        b = harness.build()
        handle, clock_file = tempfile.mkstemp(suffix=".clock", dir=b.tmp_dir())
        os.close(handle)
        self.addCleanup(os.remove, clock_file)
        write_clock(clock_file, "2024-12-05 23:59:59")
        host = subprocess.Popen(
            b.plughost_command(["--step", "--times", "2", library_with_clock(b, "Kalendo"),
                                "GetHoliday", "K"]),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=clock_env(b, clock_file))
        first = host.stdout.readline() + host.stdout.readline()
        write_clock(clock_file, "2024-12-06 00:00:00")
        rest, _ = host.communicate(b"\n", timeout=120)
        self.assertEqual(0, host.returncode)
        self.assertEqual(b"dllstartup: 1\n\n" + cp1252("Itsenäisyyspäivä.\n"),
                         (first + rest).replace(b"\r\n", b"\n"))

    def test_todays_names_on_the_real_clock(self):
        """The shipped library on the real clock. The clock is read once
        before the calls (never in the last minute before a local midnight)
        and once after them, each reading a UTC instant turned into the
        local date as the library turns it; a run that a midnight falls
        into is made again."""
        b = harness.build()
        lib = b.library("Kalendo")
        for attempt in range(2):
            start = utc_now_outside_the_last_minute()
            got = self.answers()
            shown = self.run_host(["--show", lib, "GetNameDay", "K", "K", "0"])
            today = local_date(start)
            if local_date(time.time()) == today:
                break
        else:
            self.fail("a midnight fell into both runs")
        finnish, swedish = name_lists(b.source)[(today.month, today.day)]
        self.assertEqual(cp1252(finnish + SEPARATOR + swedish), got[0])
        self.assertEqual((finnish + "\n" + swedish + "\n").encode("utf-8"), shown)
        print("today %s: %r %r %r" % (today, got[0].decode("cp1252"), got[1].decode("cp1252"),
                                      got[2].decode("cp1252")))


def local_date(utc_seconds):
    """The local date of a UTC instant, by this process's time zone (the
    library's: it inherits the environment)."""
    return datetime.datetime.fromtimestamp(utc_seconds).date()


def utc_now_outside_the_last_minute():
    """The UTC time now, after waiting out the last minute of a local day."""
    now = time.time()
    local = datetime.datetime.fromtimestamp(now)
    if local.hour == 23 and local.minute == 59:
        # A timed wait rather than time.sleep, which libfaketime can break.
        threading.Event().wait(61 - local.second)
        now = time.time()
    return now


if __name__ == "__main__":
    harness.main()
