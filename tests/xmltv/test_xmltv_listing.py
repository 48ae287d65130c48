"""Ruutix through plughost (the .so natively, the DLL under Wine) against
the listings site in XMLTV mode: the rows shown for several channels and
times are those an independent reading of the XMLTV file gives
(tv_grep --on-after for the programmes not yet ended, zoneinfo for the
local times).

Natively the sample file is shown at fixed times under libfaketime (the
site gets the same time with --date/--time): an evening, just after
midnight, just before and just after the TV day's boundary, on the night
the clocks go back. A file written around 02:50 on the night the clocks go
forward is shown then. In both builds a file written around the real clock
is shown as it is now, inside one minute of the live clock.
"""
import datetime
import os
import shutil
import sys
import tempfile
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import xmltv_reference as ref  # noqa: E402
from clocks import at_instant_env, faketime_library, in_one_minute  # noqa: E402
from site_client import ListingSite  # noqa: E402

SAMPLE = ref.fixture("sample.xml")
LAYOUT = "[yle1]%b#%b[yle2]%b#%b[mtv3]%b#%b[nelonen]"
CHANNELS = [("[yle1]", "YleTV1.fi"), ("[yle2]", "YleTV2.fi"), ("[mtv3]", "mtv3.fi"),
            ("[nelonen]", None)]  # Nelonen is not in the file: "-" rows only
ROWS = 3

# How the sample's titles that Windows-1252 cannot hold as they are, or that
# hold the page's special characters, appear on the desktop.
SHOWN = {
    "Rock'n'roll <3 > kaikki": b"Rock'n'roll \x8b3 \x9b kaikki",
    "Hinta 5 € – tarjous": b"Hinta 5 \x80 \x96 tarjous",
    "Новости (uutiset venäjäksi)": b"??????? (uutiset ven\xe4j\xe4ksi)",
    "Crème brûlée: Ōsaka ja Łódź": b"Cr\xe8me br\xfbl\xe9e: Osaka ja ?\xf3dz",
}


def expected_rows(path, channel, now):
    """The rows Ruutix shows at `now` (aware): the programmes of the current
    and the next TV day that have not ended (with the one begun the day
    before and still on air), "-" first when none is on air yet today, then
    "-" at the stop of the file's last programme, and "-" after the last
    known row."""
    day = ref.tv_day(now)
    served = [day + datetime.timedelta(days=n) for n in (-1, 0, 1)]
    programmes = [] if channel is None else [
        (start, title) for start, title in ref.on_after(path, channel, now)
        if ref.tv_day(start) in served]
    end = None if channel is None else ref.guide_end(path, channel)
    if end is not None and ref.tv_day(end) in served[1:]:
        programmes.append((end, "-"))
    # Compared as instants: aware times of one zone compare by their wall
    # clock, which the repeated autumn hour makes ambiguous.
    rows = [] if programmes and programmes[0][0].timestamp() <= now.timestamp() else [b" -%b"]
    for start, title in programmes:
        shown = SHOWN[title] if title in SHOWN else title.encode("cp1252")
        rows.append(start.strftime("%H:%M").encode("ascii") + b" " + shown + b"%b")
    rows += [b" -%b"] * ROWS
    return b"".join(rows[:ROWS])


def expected_listing(path, now, channels):
    text = LAYOUT.encode("ascii")
    for tag, channel in channels:
        text = text.replace(tag.encode("ascii"), expected_rows(path, channel, now))
    return text


class XmltvListing(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))

    def site(self, source, date=None, clock=None):
        site = ListingSite(date=date, time=clock, lifetime=240,
                           env=dict(os.environ, TZ="Europe/Helsinki"),
                           extra_args=["--xmltv", source])
        site.start()
        self.addCleanup(site.stop)
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: {"SiteHost": site.host},
        })
        return site

    def listing(self, env):
        _, out, _ = self.build.run_plughost(
            [self.build.library("Ruutix"), "RunMeInBackground", str(ROWS), "e", "e", "", LAYOUT],
            env_extra=dict(env, TZ="Europe/Helsinki"))
        return out.replace(b"\r\n", b"\n").split(b"\n")[0]

    def test_sample_at_fixed_times(self):
        if self.build.windows or not faketime_library():
            self.skipTest("sets the clock with libfaketime: native build only")
        # 03:30 on the 25th: the second pass of the repeated hour (the
        # listing keeps wall-clock start times, so in the first pass a
        # programme of the second counts as begun).
        times = ["2026-10-24 20:15", "2026-10-25 00:10", "2026-10-25 03:30",
                 "2026-10-25 04:55", "2026-10-25 05:05", "2026-10-26 13:40"]
        for when in times:
            with self.subTest(now=when):
                date, clock = when.split()
                self.site(SAMPLE, date, clock)
                now = datetime.datetime.fromisoformat(when).replace(tzinfo=ref.HELSINKI, fold=1)
                got = self.listing(at_instant_env(now, base={}))
                self.assertEqual(expected_listing(SAMPLE, now, CHANNELS), got)

    def test_a_file_across_the_spring_change(self):
        """02:50 on the night the clocks go forward: the next rows start
        before and after the hour that does not exist."""
        if self.build.windows or not faketime_library():
            self.skipTest("sets the clock with libfaketime: native build only")
        now = datetime.datetime(2027, 3, 28, 2, 50, tzinfo=ref.HELSINKI)
        path = os.path.join(self.folder, "spring.xml")
        write_around(path, now)
        self.site(path, "2027-03-28", "02:50")
        got = self.listing(at_instant_env(now, base={}))
        self.assertEqual(expected_listing(path, now, FILE_CHANNELS), got)

    def test_a_file_around_the_real_clock(self):
        """The site on the live clock, the file's times in several zones."""
        path = os.path.join(self.folder, "now.xml")
        write_around(path, datetime.datetime.now(datetime.timezone.utc))
        code, out = ref.validate(path)
        self.assertEqual(code, 0, out)
        self.site(path)

        def shown_and_expected(now):
            local = now.astimezone(ref.HELSINKI)
            if in_autumn_change_night(local):
                # Wall-clock start times repeat on the TV day's pages until
                # 05:00: the fixed cases hold what the listing shows then.
                return None, None
            return self.listing({}), expected_listing(path, local, FILE_CHANNELS)
        got, expected = in_one_minute(shown_and_expected)
        if got is None:
            self.skipTest("the live clock is in the night the clocks go back")
        self.assertEqual(expected, got)


def in_autumn_change_night(local):
    """Whether `local` (Helsinki) lies between midnight and 05:00 of a night
    whose TV day holds the repeated autumn hour."""
    day = ref.tv_day(local)
    start = datetime.datetime.combine(day, datetime.time(5), ref.HELSINKI)
    end = datetime.datetime.combine(day + datetime.timedelta(days=1), datetime.time(5),
                                    ref.HELSINKI)
    return start.utcoffset() > end.utcoffset() and local.hour < 5


FILE_CHANNELS = [("[yle1]", "YleTV1.fi"), ("[yle2]", "YleTV2.fi"), ("[mtv3]", None),
                 ("[nelonen]", None)]


def write_around(path, moment):
    """Two channels' programmes from 30 hours before to 54 hours after
    `moment` (aware), 17 to 45 minutes long, their times written in UTC,
    without a zone and in +0530 in turn."""
    now = moment.astimezone(datetime.timezone.utc).replace(second=0, microsecond=0)
    zones = [datetime.timezone.utc, None, datetime.timezone(datetime.timedelta(hours=5, minutes=30))]
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<!DOCTYPE tv SYSTEM "xmltv.dtd">', "<tv>"]
    for ident, name in (("YleTV1.fi", "Yle TV1"), ("YleTV2.fi", "Yle TV2")):
        out.append('<channel id="%s"><display-name>%s</display-name></channel>' % (ident, name))

    def stamp(moment, zone):
        if zone is None:
            return moment.strftime("%Y%m%d%H%M%S")
        return moment.astimezone(zone).strftime("%Y%m%d%H%M%S %z")

    for c, ident in enumerate(("YleTV1.fi", "YleTV2.fi")):
        start = now - datetime.timedelta(hours=30, minutes=c * 7)
        n = 0
        while start < now + datetime.timedelta(hours=54):
            stop = start + datetime.timedelta(minutes=17 + (n * 11 + c * 5) % 29)
            zone = zones[n % 3]
            out.append('<programme start="%s" stop="%s" channel="%s"><title lang="fi">'
                       'Ohjelma %d &amp; jakso</title></programme>'
                       % (stamp(start, zone), stamp(stop, zones[(n + 1) % 3]), ident, n))
            start, n = stop, n + 1
    out.append("</tv>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    harness.main()
