"""Random XMLTV guides for comparing the two paths to a listing: 1-20
channels over three days around a given time, zones +0200/+0300/UTC/none
and names, programmes across midnight and 05:00, duplicates, missing stops,
Finnish and Swedish titles, entities and letters outside Windows-1252,
and channels known only by a display name in Greek, Cyrillic or with "ß",
spelt in another case than the map's (map_text): fed where the names fold
alike by the plug-in's rule, not fed where only a wider folding would
match them.

    random_guide.py SEED OUT.xml   (prints the tags and the time to show)
"""
import datetime
import random
import sys

# Map lines of the shipped map: (tag, channel id).
CHANNELS = [("[yle1]", "YleTV1.fi"), ("[yle2]", "YleTV2.fi"), ("[mtv3]", "MTV3.fi"),
            ("[nelonen]", "Nelonen.fi"), ("[subtv]", "Sub.fi"), ("[jim]", "Jim.fi"),
            ("[tv7]", "TV7.fi"), ("[mtv3ava]", "Ava.fi"), ("[eurosport]", "Eurosport.fi"),
            ("[eurosport2]", "Eurosport2.fi"), ("[discoverychannel]", "DiscoveryChannel.fi"),
            ("[animalplanet]", "AnimalPlanet.fi"), ("[nationalgeographic]", "NationalGeographic.fi"),
            ("[disneychannel]", "DisneyChannel.fi"), ("[cartoon]", "CartoonNetwork.fi"),
            ("[nickelodeon]", "Nickelodeon.fi"), ("[cnn]", "CNN.fi"), ("[svt1]", "SVT1.se"),
            ("[svt2]", "SVT2.se"), ("[tcm]", "TCM.fi")]
WORDS = ["Uutiset", "Elokuva", "Sää", "Urheilu", "Dokumentti", "Tom &amp; Jerry",
         "&quot;Lainaus&quot;", "Rock&apos;n&apos;roll", "M&#228;ki", "Crème brûlée",
         "Łódź", "Новости", "東京", "Ōsaka", "Čapek", "Žižek", "Smörgåsbord", "Hinta 5 €",
         "Ääni  ja\n  kuva", "Jakso 3/10"]
SWEDISH = ["Nyheter", "Film", "Väder", "Sport"]
# Map names of a few tags beside the shipped map's, and their spellings in
# guides: the map's own, then ones that fold to it by the plug-in's rule
# (only A-Z and U+00C0-U+00DE change case), then ones that do not ("ß" is
# no capital; Greek and Cyrillic capitals are not folded).
OTHER_SCRIPT_NAMES = {
    "[yle1]": ("Первый Канал", ["Первый Канал", "ПЕРВЫЙ КАНАЛ", "первый канал"]),
    "[yle2]": ("Ελληνική Τηλεόραση", ["Ελληνική Τηλεόραση", "ΕΛΛΗΝΙΚΉ ΤΗΛΕΌΡΑΣΗ",
                                      "ελληνική τηλεόραση"]),
    "[mtv3]": ("Große Bühne", ["Große Bühne", "GROßE BÜHNE", "GROSSE BÜHNE", "grosse bühne"]),
    "[nelonen]": ("Ääni Straße", ["Ääni Straße", "ÄÄNI STRAßE", "ääni straße", "ÄÄNI STRASSE"]),
}
ZONES = [("+0200", 120), ("+0300", 180), ("UTC", 0), ("", 0), ("EET", 120), ("EEST", 180),
         ("CET", 60), ("GMT", 0)]


def stamp(utc, rng):
    zone, minutes = rng.choice(ZONES)
    local = utc + datetime.timedelta(minutes=minutes)
    digits = local.strftime("%Y%m%d%H%M%S")
    if local.second == 0 and rng.random() < 0.2:
        digits = digits[:12]  # no seconds
    return digits + (" " + zone if zone else "")


def title(rng):
    return " ".join(rng.sample(WORDS, rng.randint(1, 3)))


def map_text(shipped):
    """The shipped map's text with the other-script name added to the lines
    of OTHER_SCRIPT_NAMES' tags."""
    lines = []
    for line in shipped.splitlines():
        tag = line.split("\t", 1)[0]
        if tag in OTHER_SCRIPT_NAMES and "\t" in line:
            line += "|" + OTHER_SCRIPT_NAMES[tag][0]
        lines.append(line)
    return "\n".join(lines) + "\n"


def declared(tag, ident, naming, by_id):
    """The channel id and display name a guide gives the channel of `tag`:
    the map's id, or now and then (never when `by_id`) an id the map does
    not know with one of the spellings of the tag's other-script name. The
    draws are the same either way."""
    if tag not in OTHER_SCRIPT_NAMES:
        return ident, ident.split(".")[0]
    other = naming.random() >= 0.5
    number = naming.randrange(1000)
    spelling = naming.choice(OTHER_SCRIPT_NAMES[tag][1])
    if by_id or not other:
        return ident, ident.split(".")[0]
    return "other-%d.example" % number, spelling


def guide(seed, by_id=()):
    """The guide's text, the layout, the time to show and the row count.
    At least one tag of the layout has its channel by the map's id, so the
    listing never rests on other-script names alone (a guide that feeds no
    tag of the layout fails its refresh, where the site shows empty rows)."""
    rng = random.Random(seed)
    # The channels' naming from a stream of its own, so that the rest of a
    # seed's guide stays as it was.
    naming = random.Random(seed + 1000003)
    count = rng.randint(1, 20)
    channels = [(tag,) + declared(tag, ident, naming, tag in by_id)
                for tag, ident in rng.sample(CHANNELS, count)]
    # Now: a random time in the middle day (UTC), Helsinki between +2 and +3.
    base = datetime.datetime(2026, rng.choice([3, 6, 10, 12]), rng.randint(2, 25))
    now = base + datetime.timedelta(minutes=rng.randrange(0, 1440))
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n']
    for _, ident, name in channels:
        out.append('<channel id="%s"><display-name>%s</display-name></channel>\n'
                   % (ident, name))
    for _, ident, _ in channels:
        t = base - datetime.timedelta(days=1, hours=rng.randint(0, 3))
        end = base + datetime.timedelta(days=2, hours=6)
        previous = None
        while t < end:
            length = datetime.timedelta(minutes=rng.choice([5, 15, 30, 45, 60, 90, 125, 240]))
            attrs = 'start="%s"' % stamp(t, rng)
            if rng.random() > 0.15:
                attrs += ' stop="%s"' % stamp(t + length, rng)
            body = ['<title lang="sv">%s</title>' % rng.choice(SWEDISH)] \
                if rng.random() < 0.3 else []
            body.append('<title lang="fi">%s</title>' % title(rng))
            if rng.random() < 0.3:
                body.reverse()
            block = '<programme %s channel="%s">%s</programme>\n' % (attrs, ident, "".join(body))
            out.append(block)
            if rng.random() < 0.05:
                out.append(block)  # a duplicate
            previous = block
            t += length
    out.append("</tv>\n")
    tags = [tag for tag, _, _ in channels]
    shown = rng.sample(tags, rng.randint(1, len(tags)))
    fed = {tag for tag, ident, _ in channels if not ident.startswith("other-")}
    if not fed & set(shown):
        return guide(seed, by_id=(shown[0],))
    layout = "%b#%b".join(shown)
    return "".join(out), layout, now, rng.choice([1, 3, 5])


if __name__ == "__main__":
    text, layout, now, rows = guide(int(sys.argv[1]))
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    print(layout, now.strftime("%Y-%m-%d %H:%M"), rows)
