"""Generated guides of the shapes that put the programme on air to the test,
each with the instants (UTC seconds) to show it at: three channels with
gaps, overlaps, missing stops and equal starts; guides that begin at 00:00
or 06:00 ("today and tomorrow"), listed through 00:00-05:00 and at 05:00;
the nights of 2026-10-25 (both passes of the repeated hour) and 2027-03-28
(the edges of the missing one); two programmes on air at 05:00; a channel
whose programmes begin tomorrow; a stray programme weeks ahead.

    guides() -> [(name, xml text, [instant, ...])]
"""
import datetime
import random

from guide_rules import HELSINKI

CHANNELS = [("[yle1]", "YleTV1.fi"), ("[yle2]", "YleTV2.fi"), ("[mtv3]", "MTV3.fi")]
TAGS = [tag for tag, _ in CHANNELS]
WORDS = ["Uutiset", "Elokuva", "S\u00e4\u00e4", "Urheilu", "Dokumentti", "Kotikatu",
         "Y\u00f6elokuva", "Aamu", "Rikospoliisi M\u00e4kel\u00e4", "Kyl\u00e4n tohtori"]
MINUTE = 60


def local(year, month, day, hour, minute=0, fold=0):
    moment = datetime.datetime(year, month, day, hour, minute, tzinfo=HELSINKI, fold=fold)
    return int(moment.timestamp())


def stamp(seconds, rng):
    """The instant in a zone the guide may use: Helsinki's own offset, UTC or +0100."""
    moment = datetime.datetime.fromtimestamp(seconds, HELSINKI)
    zone = rng.choice([None, datetime.timezone.utc, datetime.timezone(datetime.timedelta(hours=1))])
    if zone is not None:
        moment = moment.astimezone(zone)
    return moment.strftime("%Y%m%d%H%M%S %z")


def xml(programmes, rng):
    """programmes: [(channel id, start, stop or None, title)] in guide order."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n']
    for _, ident in CHANNELS:
        out.append('<channel id="%s"><display-name>%s</display-name></channel>\n'
                   % (ident, ident.split(".")[0]))
    for ident, start, stop, title in programmes:
        attrs = 'start="%s"' % stamp(start, rng)
        if stop is not None:
            attrs += ' stop="%s"' % stamp(stop, rng)
        out.append('<programme %s channel="%s"><title lang="fi">%s</title></programme>\n'
                   % (attrs, ident, title))
    out.append("</tv>\n")
    return "".join(out)


def random_channel(ident, begin, until, rng, counter):
    """A channel's programmes from `begin` to `until`, with gaps, overlaps,
    missing stops and equal starts now and then."""
    out = []
    t = begin
    while t < until:
        length = rng.choice([5, 15, 25, 30, 45, 60, 90, 125]) * MINUTE
        counter[0] += 1
        title = "%s %d" % (rng.choice(WORDS), counter[0])
        roll = rng.random()
        if roll < 0.12:
            stop = t + length - rng.choice([5, 10, 20]) * MINUTE  # a gap after it
        elif roll < 0.22:
            stop = t + length + rng.choice([5, 15]) * MINUTE  # overlaps the next
        elif roll < 0.35:
            stop = None
        elif roll < 0.38:
            stop = t  # a stop not after its start
        else:
            stop = t + length
        if stop is not None and stop < t + MINUTE and stop != t:
            stop = t + MINUTE
        out.append((ident, t, stop, title))
        if rng.random() < 0.05:
            out.append((ident, t, t + length, title + " toisto"))  # an equal start
        t += length
    return out


def shuffled_channels(rng, begin, until):
    counter = [0]
    programmes = []
    for _, ident in CHANNELS:
        programmes += random_channel(ident, begin + rng.randrange(0, 40) * MINUTE, until, rng,
                                     counter)
    # Guides list their programmes in any order; a few out of place.
    for _ in range(len(programmes) // 20):
        i, j = rng.randrange(len(programmes)), rng.randrange(len(programmes))
        programmes[i], programmes[j] = programmes[j], programmes[i]
    return programmes


def night(date, step_minutes=10):
    """00:00 to 05:00 of `date`, every `step_minutes`, and 05:00 itself."""
    first = local(date.year, date.month, date.day, 0)
    last = local(date.year, date.month, date.day, 5)
    return list(range(first, last + 1, step_minutes * MINUTE)) + [last - 1, last + 30]


def guides():
    out = []
    today = datetime.date(2026, 12, 30)
    tomorrow = today + datetime.timedelta(days=1)
    for seed, hour in ((1, 0), (2, 0), (3, 6), (4, 6), (8, 0), (9, 6)):
        rng = random.Random(seed)
        begin = local(today.year, today.month, today.day, hour)
        until = begin + 2 * 86400
        instants = sorted(night(today) + night(tomorrow) + [local(2026, 12, 30, 12, 7)])
        out.append(("today and tomorrow from %02d:00, seed %d" % (hour, seed),
                    xml(shuffled_channels(rng, begin, until), rng), instants))

    # By UTC steps, so both passes of the repeated hour come in turn.
    autumn = list(range(local(2026, 10, 25, 0), local(2026, 10, 25, 5) + 1, 5 * MINUTE))
    edge = local(2027, 3, 28, 4)  # 04:00 EEST, a second after 02:59:59 EET
    spring = list(range(local(2027, 3, 28, 0), local(2027, 3, 28, 5) + 1, 5 * MINUTE))
    spring = sorted(spring + [edge - 1, edge + 1])
    for seed in (5, 10):
        rng = random.Random(seed)
        begin = local(2026, 10, 24, 18)
        out.append(("the October night, seed %d" % seed,
                    xml(shuffled_channels(rng, begin, begin + 86400), rng), autumn))
        rng = random.Random(seed + 1)
        begin = local(2027, 3, 27, 18)
        out.append(("the March night, seed %d" % (seed + 1),
                    xml(shuffled_channels(rng, begin, begin + 86400), rng), spring))

    # Fixed shapes, each at the instants that matter to it.
    rng = random.Random(7)
    d = today
    fixed = [
        ("YleTV1.fi", local(d.year, d.month, d.day, 3), local(d.year, d.month, d.day, 5, 30), "Y\u00f6elokuva"),
        ("YleTV1.fi", local(d.year, d.month, d.day, 4, 30), local(d.year, d.month, d.day, 6), "Aamu"),
        ("YleTV1.fi", local(d.year, d.month, d.day, 6), None, "P\u00e4iv\u00e4"),
        ("YleTV2.fi", local(d.year, d.month, d.day, 20), local(d.year, d.month, d.day, 20, 30), "Ilta"),
        ("YleTV2.fi", local(d.year, d.month, d.day, 21), local(d.year, d.month, d.day, 22), "My\u00f6h\u00e4inen"),
        ("MTV3.fi", local(d.year, d.month, d.day + 1, 10), local(d.year, d.month, d.day + 1, 11), "Huomenna"),
    ]
    instants = [local(d.year, d.month, d.day, h, m) for h, m in
                ((4, 59), (5, 0), (5, 29), (5, 31), (20, 15), (20, 45), (22, 30), (23, 50))]
    out.append(("two on air at 05:00, a gap, a channel of tomorrow", xml(fixed, rng), instants))
    stray = [
        ("YleTV1.fi", local(d.year, d.month, d.day, 12), local(d.year, d.month, d.day, 13), "Lounas"),
        ("YleTV1.fi", local(2027, 1, 20, 12), local(2027, 1, 20, 13), "Ensi kuussa"),
        ("YleTV2.fi", local(d.year, d.month, d.day, 12), None, "Ilman loppua"),
        ("YleTV2.fi", local(d.year, d.month, d.day, 12), local(d.year, d.month, d.day, 14), "Sama alku"),
    ]
    out.append(("a stray programme weeks ahead, equal starts", xml(stray, rng),
                [local(d.year, d.month, d.day, h, m) for h, m in ((12, 10), (12, 40), (23, 30))]))
    return out
