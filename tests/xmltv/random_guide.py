"""Random XMLTV guides for comparing the two paths to a listing: 1-20
channels over three days around a given time, zones +0200/+0300/UTC/none
and names, programmes across midnight and 05:00, duplicates, missing stops,
Finnish and Swedish titles, entities and letters outside Windows-1252.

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


def guide(seed):
    rng = random.Random(seed)
    count = rng.randint(1, 20)
    channels = rng.sample(CHANNELS, count)
    # Now: a random time in the middle day (UTC), Helsinki between +2 and +3.
    base = datetime.datetime(2026, rng.choice([3, 6, 10, 12]), rng.randint(2, 25))
    now = base + datetime.timedelta(minutes=rng.randrange(0, 1440))
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n']
    for _, ident in channels:
        out.append('<channel id="%s"><display-name>%s</display-name></channel>\n'
                   % (ident, ident.split(".")[0]))
    for _, ident in channels:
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
    tags = [tag for tag, _ in channels]
    layout = "%b#%b".join(rng.sample(tags, rng.randint(1, len(tags))))
    return "".join(out), layout, now, rng.choice([1, 3, 5])


if __name__ == "__main__":
    text, layout, now, rows = guide(int(sys.argv[1]))
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    print(layout, now.strftime("%Y-%m-%d %H:%M"), rows)
