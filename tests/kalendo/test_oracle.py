"""The calendar against references that nobody here wrote.

- Serial day numbers and weekdays of every date of years 1 to 9999 against
  Python's datetime (proleptic Gregorian, like the calendar).
- The Easter-based days of every year 1583 to 9999 against dateutil's
  easter() (EASTER_WESTERN), and Easter Day for a sample of years against
  ncal -e (which switches to the Julian calendar before 1752, so the sample
  starts in 1800).
- The public holidays of 1900 to 2100 against the Finland calendar of the
  holidays package (the Debian one, 0.10): every holiday it lists must be on
  the same date with a red mark, and every red weekday with a text must be one
  of its holidays. Both apply today's rules to every year (the historical
  moves, such as Epiphany and Ascension on Saturdays in 1973-1990, are in
  neither). Its known differences, all explained:
    * "Juhannusaatto" (Midsummer Eve) and "Jouluaatto" (Christmas Eve): the
      package lists them as de facto holidays; they are not public holidays,
      so the calendar does not mark them red ("Jouluaatto" is its text, not red).
    * "Helluntaipäivä" (Whit Sunday): a Sunday, red like every Sunday, but the
      calendar has no text for it.
    * Red Sundays with a text that the package does not list (Palm Sunday,
      Annunciation Day, Mother's Day, Father's Day, ...): Sundays are red
      days of their own, not holidays in the package.

The references run in /usr/bin/python3, which sees python3-dateutil and
python3-holidays. The dates come from the calendar's own logic, through a
small program (natively, and the .exe under Wine).
"""
import datetime
import os
import subprocess
import unittest

import harness

from dateutil.easter import easter
import holidays

WEEKDAY_NAMES = ["Sunnuntai", "Maanantai", "Tiistai", "Keskiviikko", "Torstai", "Perjantai",
                 "Lauantai"]
FEAST_OFFSETS = {"easter": 0, "easter_monday": 1, "palm_sunday": -7, "maundy_thursday": -3,
                 "good_friday": -2, "ash_wednesday": -46, "shrove_sunday": -49, "ascension": 39}
NOT_PUBLIC = {"Juhannusaatto", "Jouluaatto"}
NO_TEXT_SUNDAY = {"Helluntaipäivä"}


def dump(*args):
    b = harness.build()
    if b.windows:
        command = b.wine_command(os.path.join(b.bin, "kalendo_oracle_dump.exe"), *args)
    else:
        command = [os.path.join(b.bin, "kalendo_oracle_dump")] + list(args)
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=500)
    if done.returncode != 0:
        raise AssertionError("dump %s failed: %s" % (args, done.stderr.decode("utf-8", "replace")))
    return done.stdout.replace(b"\r\n", b"\n").decode("cp1252").splitlines()


class Oracle(unittest.TestCase):
    def test_serials_and_weekdays_of_every_date(self):
        lines = dump("days")
        self.assertEqual("names: " + " ".join(WEEKDAY_NAMES), lines[0])
        day = datetime.date(1, 1, 1)
        one = datetime.timedelta(days=1)
        count = 0
        for line in lines[1:]:
            expected = "%04d%02d%02d %d %d" % (day.year, day.month, day.day,
                                               day.toordinal() - 693594, day.isoweekday() % 7)
            if line != expected:
                self.fail("got %r, want %r" % (line, expected))
            count += 1
            if day == datetime.date.max:
                break
            day += one
        self.assertEqual(datetime.date(9999, 12, 31), day)
        self.assertEqual(len(lines) - 1, count)
        print("serials and weekdays: %d dates, 0001-01-01 to 9999-12-31, no difference" % count)

    def test_easter_based_days_1583_to_9999(self):
        lines = dump("feasts", "1583", "9999")
        compared = 0
        for line in lines:
            parts = line.split()
            year, key, dates = int(parts[0]), parts[1], parts[2:]
            want = easter(year) + datetime.timedelta(days=FEAST_OFFSETS[key])
            self.assertEqual(["%02d-%02d" % (want.month, want.day)], dates,
                             "%d %s" % (year, key))
            compared += 1
        self.assertEqual((9999 - 1583 + 1) * len(FEAST_OFFSETS), compared)
        print("Easter-based days: %d years x %d days, no difference" %
              (9999 - 1583 + 1, len(FEAST_OFFSETS)))

    def test_easter_day_sample_against_ncal(self):
        years = list(range(1800, 10000, 89)) + [1961, 1984, 2008, 2019, 2024, 2038, 2285, 9999]
        feasts = {}
        for line in dump("feasts", "1800", "9999"):
            parts = line.split()
            if parts[1] == "easter":
                feasts[int(parts[0])] = parts[2]
        for year in years:
            text = subprocess.run(["ncal", "-e", str(year)], stdout=subprocess.PIPE, check=True,
                                  timeout=30).stdout.decode().strip()
            month, day = text.split("/")[:2]
            self.assertEqual("%s-%s" % (month, day), feasts[year], year)
        print("Easter Day against ncal -e: %d years, no difference" % len(years))

    def test_public_holidays_1900_to_2100(self):
        ours = {}
        for line in dump("holidays", "1900", "2100"):
            day, red, flag, text = (line.split(" ", 3) + [""])[:4]
            ours[datetime.date.fromisoformat(day)] = (red == "1", text.split(" / ") if text else [])
        reference = holidays.FI(years=range(1900, 2101))
        explained = {"not public": 0, "Sunday without text": 0}
        compared = 0
        for day, names in sorted(reference.items()):
            red, parts = ours.get(day, (False, []))
            for name in names.split(", "):
                if name in NOT_PUBLIC:
                    # red only as a Sunday
                    self.assertEqual(day.isoweekday() == 7, red, "%s %s" % (day, name))
                    explained["not public"] += 1
                elif name in NO_TEXT_SUNDAY:
                    self.assertTrue(red and day.isoweekday() == 7, "%s %s" % (day, name))
                    explained["Sunday without text"] += 1
                else:
                    self.assertTrue(red, "%s %s is not red" % (day, name))
                    self.assertIn(name, parts, "%s: %s" % (day, parts))
                    compared += 1
        for day, (red, parts) in ours.items():
            if red and parts and day.isoweekday() != 7:
                self.assertIn(day, reference, "%s %s is red, not a public holiday" % (day, parts))
        print("public holidays 1900-2100: %d matched; explained: %s" % (compared, explained))


if __name__ == "__main__":
    harness.main()
