"""Kalendo in a host that keeps running past New Year, through the built
library: started on 31 December, it answers in the new year (and in the
leap year after it) exactly what a fresh start on that date answers.

The clock moves between the calls of one running host: natively the real
library under libfaketime, under Wine the DLL's file-clock build
(tests/integration/stepped_host.py).
"""
import os
import sys

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import unittest  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

FLAG = "C:\\Desk\\plugins\\flag.gif"
CALLS = [["GetNameDay", "K", "K", " / "], ["GetHoliday", "K"], ["GetFlag", FLAG]]

# (local date and time, the holiday it must show, note). The host starts on
# the first; 2026's table has Candlemas on 8 February and Easter Day on
# 5 April, and 2027 is a common year before the leap year 2028.
DATES = [
    ("2026-12-31 23:59:50", "", "started on New Year's Eve"),
    ("2027-01-01 00:00:05", "Uudenvuodenpäivä.", "seconds into the new year"),
    ("2027-02-07 12:00:00", "Kynttilänpäivä / Laskiaissunnuntai.",
     "Candlemas on its right Sunday, with Shrove Sunday seven weeks before Easter"),
    ("2027-03-28 12:00:00", "Pääsiäispäivä.", "its Easter Day"),
    ("2028-02-29 12:00:00", "Karkauspäivä", "the next year's leap day"),
    ("2028-03-01 12:00:00", "Tuhkakeskiviikko",
     "1 March after a leap year's February: Ash Wednesday of 2028"),
]


def answers_of(host, count):
    return [host.answer() for _ in range(count)]


class YearChange(unittest.TestCase):
    def fresh_start(self, when):
        """The three answers of a host started on `when`."""
        build = harness.build()
        host = SteppedHost(build, "Kalendo", when, CALLS)
        self.assertEqual(b"dllstartup: 1", host.answer())
        got = [host.answer()]
        for _ in CALLS[1:]:
            host.step()
            got.append(host.answer())
        host.finish()
        return got

    def test_a_running_host_follows_the_new_year(self):
        build = harness.build()
        calls = CALLS * len(DATES)
        host = SteppedHost(build, "Kalendo", DATES[0][0], calls)
        self.assertEqual(b"dllstartup: 1", host.answer())
        running = []
        for i, (when, _, _) in enumerate(DATES):
            got = []
            for c in range(len(CALLS)):
                if i or c:
                    host.step(when if c == 0 else None)
                got.append(host.answer())
            running.append(got)
        host.finish()

        for (when, holiday, note), got in zip(DATES, running):
            with self.subTest(note=note, when=when):
                self.assertEqual(holiday.encode("cp1252"), got[1])
                self.assertEqual(self.fresh_start(when), got)


if __name__ == "__main__":
    harness.main()
