#!/usr/bin/python3
"""Saves the bundled site's 27 listing pages, the current day (past
programmes included) and the next day of each, with programmes shaped like
a real guide: 12 parts of the day (25 table rows with the logo row) and 20
to 40 programmes per channel and day. The same bytes on every run, so the
speed benchmarks can be compared from one build to the next.

    save_speed_pages.py FOLDER

Writes FOLDER/pgN_current.html and FOLDER/pgN_next.html (N = 1..27) in
Windows-1252, as the site sends them, and FOLDER/done last.
"""
import datetime
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "site"))
import listings_pages as pages  # noqa: E402

DATE = datetime.date(2026, 12, 23)
NOW = datetime.datetime(2026, 12, 23, 20, 15)

# Two-hour parts of the TV day from 05:00, one heading row and one
# programme row each.
BANDS = [(5 * 60 + 120 * i, "osa%d" % i, "%02d-%02d" % ((5 + 2 * i) % 24, (7 + 2 * i) % 24))
         for i in range(12)]


def guide_schedule(tag, date):
    """20 to 40 programmes over the TV day, the same for the same tag and date."""
    seed = zlib.crc32(("guide %s %s" % (tag, date.isoformat())).encode("ascii"))
    rng = random.Random(seed)
    genre = pages.channel_genre(tag)
    titles = pages.TITLES[genre] + pages.TITLES["news"][:3]
    count = rng.randint(20, 40)
    # Cut points over the day, at least five minutes apart.
    day = 1440
    cuts = sorted(rng.sample(range(1, day // 5), count - 1))
    starts = [0] + [c * 5 for c in cuts] + [day]
    programmes = []
    for i in range(count):
        start = pages.DAY_START_MINUTE + starts[i]
        end = pages.DAY_START_MINUTE + starts[i + 1]
        ident = (seed % 900000 + 100000 + i * 7919) % 9000000 + 1000000
        href = None if rng.random() < 0.05 else "/tvopas/ohjelma/?id=%d" % ident
        description = " ".join(rng.sample(pages.SENTENCES, rng.randint(3, 7)))
        programmes.append(pages.Programme(start, end, rng.choice(titles), href, genre,
                                          description, ident))
    return programmes


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: save_speed_pages.py FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    pages.BANDS = BANDS
    next_date = DATE + datetime.timedelta(days=1)
    for number in range(1, pages.PAGE_COUNT + 1):
        for name, date, show_past in (("current", DATE, True), ("next", next_date, False)):
            text = pages.render_page(number, date, NOW, show_past, None, guide_schedule)
            with open(os.path.join(folder, "pg%d_%s.html" % (number, name)), "wb") as f:
                f.write(text.encode("cp1252"))
    with open(os.path.join(folder, "done"), "w") as f:
        f.write("27 page pairs\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
