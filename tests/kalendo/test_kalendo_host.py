"""Kalendo through the stand-in host, as the desktop shows it.

Natively the dates are set with libfaketime (the clock runs on from the
given local time, TZ=Europe/Helsinki, so a mix-up of local time and UTC
shows: each time below is less than three hours after local midnight).
Under Wine the clock is the host's, so the answers are today's: the names
against the name lists, the holiday and flag against the calendar logic.
"""
import datetime
import os
import shutil
import subprocess
import unittest

import harness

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
    def run_host(self, args, env_extra=None, host=None):
        b = harness.build()
        command = b.plughost_command(args)
        if host:
            command = [host] + list(args) if not b.windows else b.wine_command(host, *args)
        env = dict(os.environ)
        env.update(env_extra or {})
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=120, env=env)
        self.assertEqual(0, done.returncode, done.stderr.decode("utf-8", "replace"))
        return done.stdout.replace(b"\r\n", b"\n")

    def answers(self, env_extra=None, extra_options=()):
        """(names, holiday, flag) bytes of three plughost runs, dllstartup line dropped."""
        b = harness.build()
        lib = b.library("Kalendo")
        calls = [["GetNameDay", "K", "K", SEPARATOR], ["GetHoliday", "K"], ["GetFlag", FLAG]]
        results = []
        for call in calls:
            out = self.run_host(list(extra_options) + [lib] + call, env_extra)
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

    def test_dated_answers_natively_under_faketime(self):
        b = harness.build()
        if b.windows:
            self.skipTest("Wine reads the host's clock; see test_todays_answers")
        for when, names, holiday, flagged in DATED:
            with self.subTest(when=when):
                got = self.answers(faketime_env(when))
                if names is not None:
                    self.assertEqual(cp1252(names), got[0])
                self.assertEqual(cp1252(holiday), got[1])
                self.assertEqual(cp1252(FLAG) if flagged else b"", got[2])

    def test_a_call_after_midnight_answers_for_the_new_day(self):
        b = harness.build()
        if b.windows:
            self.skipTest("Wine reads the host's clock")
        out = self.run_host(["--every", "3", "--times", "2", b.library("Kalendo"),
                             "GetHoliday", "K"], faketime_env("2024-12-05 23:59:58"))
        self.assertEqual(b"dllstartup: 1\n\n" + cp1252("Itsenäisyyspäivä.\n"), out)

    def test_todays_answers(self):
        b = harness.build()
        for attempt in range(2):
            today = datetime.date.today()
            got = self.answers()
            if datetime.date.today() == today:
                break
        finnish, swedish = name_lists(b.source)[(today.month, today.day)]
        self.assertEqual(cp1252(finnish + SEPARATOR + swedish), got[0])
        red, flag, text = todays_record(b, today)
        self.assertEqual(cp1252(text + ("." if red and text else "")), got[1])
        self.assertEqual(cp1252(FLAG) if flag else b"", got[2])
        shown = self.run_host(["--show", b.library("Kalendo"), "GetNameDay", "K", "K", "0"])
        self.assertEqual((finnish + "\n" + swedish + "\n").encode("utf-8"), shown)
        print("today %s: %r %r %r" % (today, got[0].decode("cp1252"), got[1].decode("cp1252"),
                                      got[2].decode("cp1252")))


def faketime_env(when):
    """libfaketime from the local time `when` on, the clock running."""
    # A sanitizer build would refuse a preloaded library before its runtime.
    return {"FAKETIME": "@" + when, "LD_PRELOAD": faketime_library(),
            "FAKETIME_DONT_FAKE_MONOTONIC": "1", "TZ": "Europe/Helsinki",
            "ASAN_OPTIONS": "verify_asan_link_order=0"}


def faketime_library():
    for path in ("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                 "/usr/lib/faketime/libfaketime.so.1"):
        if os.path.exists(path):
            return path
    raise unittest.SkipTest("libfaketime is not installed")


def todays_record(b, today):
    """(red, flag, text) of today in the calendar's own table of this year."""
    name = "kalendo_oracle_dump.exe" if b.windows else "kalendo_oracle_dump"
    year = str(today.year)
    command = [os.path.join(b.bin, name), "holidays", year, year]
    if b.windows:
        command = b.wine_command(*command)
    out = subprocess.run(command, stdout=subprocess.PIPE, check=True, timeout=120).stdout
    for line in out.replace(b"\r\n", b"\n").decode("cp1252").splitlines():
        day, red, flag, text = (line.split(" ", 3) + [""])[:4]
        if day == today.isoformat():
            return red == "1", flag == "1", text
    return False, False, ""


if __name__ == "__main__":
    harness.main()
