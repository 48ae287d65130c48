"""Ruutix through plughost against the listings site in XMLTV mode, with
small guides in the shapes real ones come in: a public feed (ids with a
feed suffix, "YleTV1.fi@SD"), a grabber's output (ids of its own, display
names, numeric zones) and the XMLTV format's own examples (zone names, no
<channel> elements). The site's default channel map is used.

For each case, the guide's rows and percentages are worked out here from
the guide alone (ElementTree, the zone names' offsets as the format gives
them, zoneinfo for Helsinki time): the programme on air is the one whose
start is not after now and whose stop (else the next start) is after it;
after the guide's last programme comes "HH:MM -" at its stop. The library
runs on the case's clock: natively under libfaketime, under Wine the
file-clock build (stepped_host.py); the site gets the same time.
"""
import datetime
import os
import shutil
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zoneinfo

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from site_client import ListingSite  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

HELSINKI = zoneinfo.ZoneInfo("Europe/Helsinki")
ROWS = 3
TAGS = ["[yle1]", "[yle2]", "[mtv3]"]
LAYOUT = "%b#%b".join(TAGS)
UNTITLED = "(nimet\u00f6n)"
# Zone names as fixed offsets (the format's examples: "BST == +0100").
ZONES = {"UTC": 0, "GMT": 0, "WET": 0, "WEST": 60, "BST": 60, "CET": 60, "CEST": 120,
         "EET": 120, "EEST": 180}


def feed_guide():
    """A public feed's shape: ids with a feed suffix, one display name that
    no map line names; programmes across 05:00; an empty title with a
    sub-title, a programme with neither; a title with the desktop's marks."""
    return """<?xml version="1.0" encoding="UTF-8"?>
<tv generator-info-name="feed">
  <channel id="YleTV1.fi@SD"><display-name>TV1 (SD)</display-name></channel>
  <channel id="YleTV2.fi@HD"><display-name>Yle TV2 HD</display-name></channel>
  <channel id="MTV3.fi@SD"><display-name>MTV3 (SD)</display-name></channel>
  <programme start="20260310030000 +0200" stop="20260310041500 +0200" channel="YleTV1.fi@SD"><title lang="fi">Uutisikkuna</title></programme>
  <programme start="20260310041500 +0200" stop="20260310052000 +0200" channel="YleTV1.fi@SD"><title lang="fi">Aamun avaus</title></programme>
  <programme start="20260310052000 +0200" stop="20260310060000 +0200" channel="YleTV1.fi@SD"><title lang="fi"> </title><sub-title lang="fi">Osa 3</sub-title></programme>
  <programme start="20260310060000 +0200" stop="20260310070000 +0200" channel="YleTV1.fi@SD"><desc lang="fi">Ei nime\u00e4.</desc></programme>
  <programme start="20260310070000 +0200" stop="20260310080000 +0200" channel="YleTV1.fi@SD"><title lang="fi">Alennus 50%b ja %l-linkki</title></programme>
  <programme start="20260310080000 +0200" stop="20260310090000 +0200" channel="YleTV1.fi@SD"><title lang="fi">Aamupäivä</title></programme>
  <programme start="20260310044500 +0200" stop="20260310053000 +0200" channel="YleTV2.fi@HD"><title lang="fi">Ykk\u00f6saamu</title></programme>
  <programme start="20260310053000 +0200" stop="20260310061500 +0200" channel="YleTV2.fi@HD"><title lang="fi">Pikku Kakkonen</title></programme>
  <programme start="20260310061500 +0200" stop="20260310093000 +0200" channel="YleTV2.fi@HD"><title lang="fi">Urheiluruutu</title></programme>
  <programme start="20260310041500 +0200" stop="20260310055500 +0200" channel="MTV3.fi@SD"><title lang="fi">Huomenta Suomi</title></programme>
  <programme start="20260310055500 +0200" stop="20260310100000 +0200" channel="MTV3.fi@SD"><title lang="fi">Huomenta Suomi jatkuu</title></programme>
</tv>
"""


def grabber_guide():
    """A grabber's shape: ids of its own, display names with a language,
    numeric zones; the guide ends with a film at 23:00-01:00."""
    return """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tv SYSTEM "xmltv.dtd">
<tv generator-info-name="grabber">
  <channel id="1.iltapulu.fi"><display-name lang="fi">YLE TV1</display-name></channel>
  <channel id="3.iltapulu.fi"><display-name lang="fi">MTV3</display-name></channel>
  <programme start="20260310200000 +0200" stop="20260310210000 +0200" channel="1.iltapulu.fi"><title lang="fi">Ilta</title></programme>
  <programme start="20260310210000 +0200" stop="20260310230000 +0200" channel="1.iltapulu.fi"><title lang="fi">Dokumentti</title></programme>
  <programme start="20260310230000 +0200" stop="20260311010000 +0200" channel="1.iltapulu.fi"><title lang="fi">Y\u00f6elokuva</title></programme>
  <programme start="20260310220000 +0200" stop="20260311003000 +0200" channel="3.iltapulu.fi"><title lang="fi"></title></programme>
</tv>
"""


def dtd_guide():
    """The format's own examples: zone names, a time without seconds, and
    programmes of channels that no <channel> element declares."""
    return """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tv SYSTEM "xmltv.dtd">
<tv>
  <programme start="202603100230 UTC" stop="20260310043000 CET" channel="YleTV1.fi"><title>Yöradio</title></programme>
  <programme start="20260310053000 EET" stop="20260310040000 WET" channel="YleTV1.fi"><title>Aamu</title></programme>
  <programme start="20260310040000 GMT" stop="20260310060000 BST" channel="YleTV1.fi"><title>Päivä</title></programme>
  <programme start="20260310030000 GMT" stop="20260310063000 EEST" channel="mtv3.fi"><title>Kesäaika</title></programme>
  <programme start="20260310063000 EEST" stop="20260310080000 CEST" channel="mtv3.fi"><title>Talviaika</title></programme>
</tv>
"""


# (name, guide, local time).
CASES = [
    ("feed: programmes across 05:00 on air", feed_guide, "2026-03-10 05:10"),
    ("feed: an empty title with a sub-title", feed_guide, "2026-03-10 05:40"),
    ("feed: no title, no sub-title", feed_guide, "2026-03-10 06:30"),
    ("feed: the desktop's marks in a title", feed_guide, "2026-03-10 07:15"),
    ("grabber: the guide's last programme", grabber_guide, "2026-03-10 23:30"),
    ("grabber: the last programme after midnight", grabber_guide, "2026-03-11 00:30"),
    ("grabber: after the guide's end", grabber_guide, "2026-03-11 01:10"),
    ("format's examples: zone names, no <channel>", dtd_guide, "2026-03-10 05:10"),
    ("format's examples: later", dtd_guide, "2026-03-10 07:00"),
]

# What a reader sees, by hand, for a few cases: the computation below must agree.
BY_HAND = {
    ("feed: programmes across 05:00 on air", "[yle2]"):
        (b"04:45 Ykk\xf6saamu%b05:30 Pikku Kakkonen%b06:15 Urheiluruutu%b", b" 56"),
    ("feed: an empty title with a sub-title", "[yle1]"):
        (b"05:20 Osa 3%b06:00 (nimet\xf6n)%b07:00 Alennus 50%\xa0b ja %\xa0l-linkki%b", b" 50"),
    ("grabber: the last programme after midnight", "[yle1]"):
        (b"23:00 Y\xf6elokuva%b01:00 -%b -%b", b" 75"),
    ("grabber: after the guide's end", "[yle1]"): (b"01:00 -%b -%b -%b", b"  0"),
    ("format's examples: zone names, no <channel>", "[yle1]"):
        (b"04:30 Y\xf6radio%b05:30 Aamu%b06:00 P\xe4iv\xe4%b", b" 67"),
}


def moment(text):
    """An XMLTV time ("YYYYMMDDhhmm[ss] [zone]") as an aware datetime."""
    digits, _, zone = text.partition(" ")
    digits += "00000101000000"[len(digits):]
    when = datetime.datetime.strptime(digits, "%Y%m%d%H%M%S")
    if zone in ZONES:
        minutes = ZONES[zone]
    elif zone:
        minutes = (int(zone[1:3]) * 60 + int(zone[3:5])) * (1 if zone[0] == "+" else -1)
    else:
        minutes = 0
    return when.replace(tzinfo=datetime.timezone(datetime.timedelta(minutes=minutes)))


def channel_ids(root):
    """{tag: channel id} as the map's lines name these guides' channels."""
    names = {"[yle1]": ("yletv1.fi", "yle tv1"), "[yle2]": ("yletv2.fi", "yle tv2 hd"),
             "[mtv3]": ("mtv3.fi", "mtv3")}
    found = {}
    ids = [c.get("id") for c in root.findall("channel")] + [
        p.get("channel") for p in root.findall("programme")]
    shown = {c.get("id"): [d.text.casefold() for d in c.findall("display-name")]
             for c in root.findall("channel")}
    for tag, (ident, name) in names.items():
        for candidate in ids:
            if candidate.split("@")[0].casefold() == ident or name in shown.get(candidate, []):
                found[tag] = candidate
                break
    return found


def text_of(programme, name):
    for element in programme.findall(name):
        if (element.text or "").strip():
            return " ".join(element.text.split())
    return ""


def expected(guide, now):
    """{tag: (rows, percent)} at `now` (aware), from the guide alone."""
    root = ET.fromstring(guide.encode("utf-8"))
    ids = channel_ids(root)
    out = {}
    for tag in TAGS:
        programmes = sorted(
            (moment(p.get("start")), moment(p.get("stop")),
             text_of(p, "title") or text_of(p, "sub-title") or UNTITLED)
            for p in root.findall("programme") if p.get("channel") == ids.get(tag))
        rows, percent = [], b"  0"
        for start, stop, title in programmes:
            if stop <= now:
                continue
            if start <= now:
                share = 100.0 * (now - start).total_seconds() / (stop - start).total_seconds()
                percent = b"%3.0f" % share
            rows.append((start, title))
        if programmes:
            rows.append((programmes[-1][1], "-"))
        texts = [b" -%b"] if not rows or rows[0][0] > now else []
        for start, title in rows:
            title = title.replace("%b", "%\u00a0b").replace("%l", "%\u00a0l")
            texts.append(start.astimezone(HELSINKI).strftime("%H:%M").encode() + b" "
                         + title.encode("cp1252") + b"%b")
        texts += [b" -%b"] * ROWS
        out[tag] = (b"".join(texts[:ROWS]), percent)
    return out


def shown_lines(text):
    """The lines a desktop shows for the plug-in's text: "%b" breaks a line."""
    return text.split(b"%b")


class GuidesThroughTheLibrary(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))

    def shown(self, guide, when):
        """(listing, [progress per tag]) of the library at `when`."""
        path = os.path.join(self.folder, "guide.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(guide)
        date, clock = when.split()
        site = ListingSite(date=date, time=clock, lifetime=120,
                           env=dict(os.environ, TZ="Europe/Helsinki"),
                           extra_args=["--xmltv", path])
        site.start()
        try:
            self.build.set_registry({
                harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
                harness.SITE_KEY: {"SiteHost": site.host},
            })
            calls = [["RunMeInBackground", str(ROWS), "e", "e", "", LAYOUT]]
            calls += [["ProgressBar", tag] for tag in TAGS]
            host = SteppedHost(self.build, "Ruutix", when + ":00", calls)
            answers = [host.answer()]
            for _ in TAGS:
                host.step()
                answers.append(host.answer())
            host.finish()
        finally:
            site.stop()
        return answers[0], answers[1:]

    def test_the_computation_agrees_with_the_cases_worked_by_hand(self):
        for (name, tag), want in BY_HAND.items():
            with self.subTest(case=name, tag=tag):
                guide, when = [(g, w) for n, g, w in CASES if n == name][0]
                now = datetime.datetime.fromisoformat(when).replace(tzinfo=HELSINKI)
                self.assertEqual(want, expected(guide(), now)[tag])

    def test_guides_at_fixed_times(self):
        for name, guide, when in CASES:
            with self.subTest(case=name, now=when):
                now = datetime.datetime.fromisoformat(when).replace(tzinfo=HELSINKI)
                want = expected(guide(), now)
                listing, bars = self.shown(guide(), when)
                wanted_listing = b"%b#%b".join(want[tag][0] for tag in TAGS)
                self.assertEqual(wanted_listing, listing)
                self.assertEqual([want[tag][1] for tag in TAGS], bars)
                # Only the rows and the layout break lines on the desktop.
                self.assertEqual(len(shown_lines(listing)) - 1,
                                 len(TAGS) * ROWS + 2 * (len(TAGS) - 1))


if __name__ == "__main__":
    harness.main()
