"""The site path (the listings site in XMLTV mode, scraped by the library in
its site mode) against a listing worked out here from the rules of the
programme on air, on generated guides with gaps, overlaps, missing stops
and equal starts, beginning at midnight, at 06:00 or the day before, at
instants through the night, at 05:00 and by day. Each case also runs the
library's guide mode on the same file; its differences from the site path
are printed (they are asserted only where GUIDE_MODE_MUST_AGREE says so).

    test_site_by_instants.py --build BUILD_DIR [--windows ON|OFF]
"""
import argparse
import datetime
import os
import random
import sys
import tempfile
import unittest
import urllib.request
import zoneinfo

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "integration"))
import harness  # noqa: E402
from test_guide_equivalence import run_host, start_site  # noqa: E402

HELSINKI = zoneinfo.ZoneInfo("Europe/Helsinki")
UTC = datetime.timezone.utc
PAGE_LIMIT = 614399   # the library's page buffer, less its terminating zero
ROWS = 3
# Whether the guide mode must show what the site path shows (it finds the
# programme on air by instants, as the pages are made to).
GUIDE_MODE_MUST_AGREE = True

PAGE_ONE = [("[yle1]", "YleTV1.fi"), ("[yle2]", "YleTV2.fi"), ("[mtv3]", "MTV3.fi"),
            ("[nelonen]", "Nelonen.fi"), ("[subtv]", "Sub.fi")]
DAYS = [datetime.date(2026, 12, 30), datetime.date(2026, 10, 25), datetime.date(2027, 3, 28),
        datetime.date(2027, 1, 1)]
# Through the night, 05:00 and by day; none in the repeated hour of an autumn night.
CLOCKS = ["00:00", "00:20", "02:15", "04:14", "04:59", "05:00", "05:40", "12:00", "20:15",
          "23:50"]


# ---- the rules, written out ------------------------------------------------

def entries(programmes):
    """[(start, title)] of one channel, "-" where nothing is on air: its
    programmes by start (of equal starts the first), each ending at the
    earlier of its stop and the next start, the last without a stop 30
    minutes after its start; "-" at an end that the next start does not
    meet, and after the last."""
    ordered = []
    for p in sorted(programmes, key=lambda p: p[0]):
        if not ordered or ordered[-1][0] != p[0]:
            ordered.append(p)
    out = []
    for i, (start, stop, title) in enumerate(ordered):
        stop = stop if stop is not None and stop > start else None
        following = ordered[i + 1][0] if i + 1 < len(ordered) else None
        if following is None:
            end = stop if stop is not None else start + datetime.timedelta(minutes=30)
        else:
            end = min(stop, following) if stop is not None else following
        out.append((start, title))
        if following is None or end < following:
            out.append((end, "-"))
    return out


def rows_at(programmes, now, count=ROWS):
    """The channel's rows at `now`: the one on air (start <= now, before the
    next) and the ones after it; " -" before the first and after the last."""
    listed = entries(programmes)
    on_air = [i for i, (start, _) in enumerate(listed) if start <= now]
    rows = [" -"] if not on_air else []
    for start, title in listed[on_air[-1] if on_air else 0:]:
        rows.append("%s %s" % (start.astimezone(HELSINKI).strftime("%H:%M"), title))
    rows += [" -"] * count
    return rows[:count]


def listing_at(guide, layout_tags, now, shown_instead=None):
    shown_instead = shown_instead or {}
    return "%b#%b".join("".join(row + "%b" for row in shown_instead.get(tag) or
                                rows_at(guide.get(tag, []), now))
                        for tag in layout_tags).encode("cp1252")


# ---- generated guides --------------------------------------------------------

def local(day, clock, days=0):
    moment = datetime.datetime.combine(day + datetime.timedelta(days=days),
                                       datetime.time.fromisoformat(clock))
    return moment.replace(tzinfo=HELSINKI).astimezone(UTC)


def channel_programmes(rng, begin, until, name):
    """[(start, stop or None, title)] from `begin`: gaps, overlaps, missing
    stops and equal starts among them."""
    out = []
    start = begin + datetime.timedelta(minutes=rng.choice([0, 0, 0, 10, 40]))
    number = 0
    while start < until:
        length = datetime.timedelta(minutes=rng.choice([10, 25, 30, 45, 60, 90, 150]))
        number += 1
        title = "%s %d" % (name, number)
        kind = rng.random()
        stop = start + length
        following = stop
        if kind < 0.15:
            stop = None                                      # no stop
        elif kind < 0.30:
            following = stop + datetime.timedelta(minutes=rng.choice([5, 20, 70]))  # a gap
        elif kind < 0.40:
            following = stop - min(length / 2, datetime.timedelta(minutes=rng.choice([5, 15])))  # overlap
        out.append((start, stop, title))
        if rng.random() < 0.05:
            out.append((start, start + datetime.timedelta(minutes=5), title + " b"))  # equal start
        start = following
    return out


SHAPES = {  # where every channel's guide begins, from the day of the instants
    "midnight": ("00:00", 0),
    "six": ("06:00", 0),
    "day before": ("18:00", -1),
    "night break": ("18:00", -2),   # and nothing from 23:00 to 06:00 the next morning
}


def guide_of(day, shape, seed):
    """{tag: programmes} for the channels of page one, to two days ahead."""
    rng = random.Random("%s %s %d" % (day, shape, seed))
    clock, days = SHAPES[shape]
    begin = local(day, clock, days)
    until = local(day, "23:00", 1)
    guide = {tag: channel_programmes(rng, begin, until, tag.strip("[]").capitalize())
             for tag, _ in PAGE_ONE}
    if shape == "night break":
        pause, resume = local(day, "23:00", -2), local(day, "06:00", -1)
        for tag, programmes in guide.items():
            guide[tag] = [(start, min(stop or pause, pause) if start < pause else stop, title)
                          for start, stop, title in programmes
                          if not pause <= start < resume]
    return guide


def xmltv_text(guide):
    def stamp(moment):
        return moment.astimezone(UTC).strftime("%Y%m%d%H%M%S +0000")
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n']
    ids = dict(PAGE_ONE)
    for tag, ident in PAGE_ONE:
        out.append('<channel id="%s"><display-name>%s</display-name></channel>\n' % (ident, tag))
    for tag, programmes in guide.items():
        for start, stop, title in programmes:
            stop_attr = ' stop="%s"' % stamp(stop) if stop else ""
            out.append('<programme start="%s"%s channel="%s"><title lang="fi">%s</title>'
                       '</programme>\n' % (stamp(start), stop_attr, ids[tag], title))
    out.append("</tv>\n")
    return "".join(out)


def dense_guide(day, minutes, title_length):
    """Every channel of page one: programmes of `minutes` with long titles
    and descriptions, from the day before to the day after."""
    guide = {}
    for tag, _ in PAGE_ONE:
        t = local(day, "00:00", -1)
        programmes = []
        while t < local(day, "23:00", 1):
            name = ("%s %s " % (tag.strip("[]"), t.strftime("%H%M"))).ljust(title_length, "x")
            programmes.append((t, t + datetime.timedelta(minutes=minutes), name))
            t += datetime.timedelta(minutes=minutes)
        guide[tag] = programmes
    return guide


def with_descriptions(text):
    description = "<desc>%s</desc>" % ("Kuvaus " * 43)
    return text.replace("</title></programme>", "</title>%s</programme>" % description)


# ---- the runs ----------------------------------------------------------------

class Case:
    def __init__(self, name, guide, when, text=None, shown_instead=None):
        self.name = name
        self.guide = guide
        self.when = when           # naive Helsinki time
        self.text = text or xmltv_text(guide)
        self.shown_instead = shown_instead or {}  # {tag: rows} where the rules cannot be met


def mixed_page(day):
    """[yle1] on air across midnight, [yle2] beginning at 01:30, on one page."""
    def at(clock, days=0):
        return local(day, clock, days)
    return {"[yle1]": [(at("22:00", -1), at("01:00"), "Elokuva"), (at("01:00"), at("03:00"), "Yo"),
                       (at("03:00"), at("06:00"), "Aamuyo")],
            "[yle2]": [(at("01:30"), at("02:00"), "Alku"), (at("02:00"), at("02:30"), "Toinen"),
                       (at("02:30"), None, "Kolmas")]}


def cases():
    out = []
    for day in DAYS:
        for shape in SHAPES:
            guide = guide_of(day, shape, 0)
            for clock in CLOCKS:
                when = datetime.datetime.combine(day, datetime.time.fromisoformat(clock))
                out.append(Case("%s from %s at %s" % (day, shape, clock), guide, when))
    day = DAYS[0]
    mixed = mixed_page(day)
    out.append(Case("mixed page at 01:10", mixed, datetime.datetime.combine(
        day, datetime.time(1, 10))))
    # The one thing a page pair cannot say: at night, with one channel's
    # programme on air since the evening, another channel that begins after
    # midnight has no " -" before its first programme, but "24:00 -".
    out.append(Case("mixed page at 00:10", mixed, datetime.datetime.combine(
        day, datetime.time(0, 10)), shown_instead={"[yle2]": ["24:00 -", "01:30 Alku",
                                                               "02:00 Toinen"]}))
    for minutes, title_length, clocks in ((10, 40, ["03:10", "12:00"]), (1, 120, ["12:00"])):
        guide = dense_guide(day, minutes, title_length)
        for clock in clocks:
            when = datetime.datetime.combine(day, datetime.time.fromisoformat(clock))
            out.append(Case("%d-minute programmes at %s" % (minutes, clock), guide, when,
                            with_descriptions(xmltv_text(guide))))
    return out


class SitePathByInstants(unittest.TestCase):
    options = None

    def test_the_site_path_shows_the_programme_on_air(self):
        build = harness.Build(self.options.build,
                              self.options.windows.upper() in ("ON", "1", "TRUE"),
                              self.options.source)
        every = cases()
        if build.windows:
            every = every[::len(every) // 12]  # a dozen: each Wine start costs a second or so
        # [yleteema]: a page whose channels the guide does not have.
        tags = [tag for tag, _ in PAGE_ONE] + ["[yleteema]"]
        layout = "%b#%b".join(tags)
        args = [str(ROWS), "e", "e", "", layout]
        wrong, guide_mode_differs = [], []
        with tempfile.TemporaryDirectory(dir=build.tmp_dir()) as folder:
            path = os.path.join(folder, "guide.xml")
            for case in every:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(case.text)
                when = case.when.strftime("%Y-%m-%d %H:%M")
                site, port = start_site(os.path.join(SOURCE, "site"), path, when, folder)
                try:
                    sizes = [page_size(port, query) for query in
                             ("pg=1&vw=channels&sh=all", "pg=1&vw=channels&dy=" +
                              (case.when - datetime.timedelta(hours=5)
                               + datetime.timedelta(days=1)).strftime("%d.%m.%Y"))]
                    shown = run_host(build, {"SiteHost": "127.0.0.1:%d" % port}, when, args)
                finally:
                    site.terminate()
                    site.wait()
                self.assertLessEqual(max(sizes), PAGE_LIMIT, case.name)
                now = case.when.replace(tzinfo=HELSINKI)
                expected = listing_at(case.guide, tags, now, case.shown_instead)
                if shown != expected:
                    wrong.append("%s:\n  site      %r\n  expected  %r" % (case.name, shown,
                                                                         expected))
                # The guide mode meets the rules everywhere, also where a
                # page cannot (shown_instead).
                direct = run_host(build, {"XmltvSource": build.host_path(path)}, when, args)
                rules = listing_at(case.guide, tags, now)
                if direct != (shown if not case.shown_instead else rules):
                    guide_mode_differs.append("%s:\n  guide mode %r\n  site       %r"
                                              % (case.name, direct, shown))
        print("guide mode differs from the site path in %d of %d cases" %
              (len(guide_mode_differs), len(every)))
        for line in guide_mode_differs:
            print(line)
        self.assertEqual(wrong, [], "\n".join(wrong))
        if GUIDE_MODE_MUST_AGREE:
            self.assertEqual(guide_mode_differs, [], "\n".join(guide_mode_differs))


def page_size(port, query):
    with urllib.request.urlopen("http://127.0.0.1:%d/tvopas/?%s" % (port, query),
                                timeout=30) as reply:
        return len(reply.read())


class Reference(unittest.TestCase):
    """The written-out rules on cases worked by hand."""

    def test_cases_worked_by_hand(self):
        day = datetime.date(2026, 12, 30)

        def at(clock, days=0):
            return local(day, clock, days)
        programmes = [(at("20:00"), at("20:30"), "A"), (at("21:00"), None, "B"),
                      (at("21:30"), at("23:00"), "C"), (at("22:45"), at("23:30"), "D"),
                      (at("22:45"), at("23:00"), "D2")]
        cases = [
            ("19:59", [" -", "20:00 A", "20:30 -"]),
            ("20:15", ["20:00 A", "20:30 -", "21:00 B"]),      # a gap
            ("20:40", ["20:30 -", "21:00 B", "21:30 C"]),
            ("21:10", ["21:00 B", "21:30 C", "22:45 D"]),      # no stop: the next start
            ("22:50", ["22:45 D", "23:30 -", " -"]),           # overlap; equal starts
            ("23:59", ["23:30 -", " -", " -"]),
        ]
        for clock, rows in cases:
            with self.subTest(clock=clock):
                self.assertEqual(rows_at(programmes, at(clock)), rows)
        last = [(at("01:00"), None, "E")]
        self.assertEqual(rows_at(last, at("01:29")), ["01:00 E", "01:30 -", " -"])
        self.assertEqual(rows_at(last, at("01:30")), ["01:30 -", " -", " -"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--windows", default="OFF")
    parser.add_argument("--source", default=SOURCE)
    options, rest = parser.parse_known_args()
    SitePathByInstants.options = options
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
