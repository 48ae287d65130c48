"""Ruutix as the host runs it: the real library (the DLL under Wine, the .so
natively) through plughost, against the bundled listings site on loopback,
with the site and the output folder set in the registry. The listing shown
must be the programmes on air now and after them, as the site generated
them; the progress bar must follow the programme on air; the output file
must hold the listing with its links.
"""
import datetime
import os
import re
import shutil
import time
import unittest

import import_paths  # noqa: F401
import harness
from listing_rows import trim_title
from site_client import ListingSite

# Entities in the order the plug-in decodes them, each until none is left.
ENTITIES = [(b"&nbsp;", b""), (b"&#039;", b"'"), (b"&#229;", b"\xe5"), (b"&#228;", b"\xe4"),
            (b"&#246;", b"\xf6"), (b"&#196;", b"\xc4"), (b"&#233;", b"\xe9"), (b"&amp;", b"&"),
            (b"&quot;", b'"')]

# One channel of a one-channel page, the doubled tag, one that shares its
# beginning with others, and the first channel of page 1.
LAYOUT = "Yle TV1:%b[yle1]%bTV4+:%b[tv4+]%bBBC:%b[bbcworld]%bJim:%b[jim]"
TAGS = ["[yle1]", "[tv4+]", "[bbcworld]", "[jim]"]


def decode_entities(text):
    for entity, letter in ENTITIES:
        while entity in text:
            text = text.replace(entity, letter)
    return text



def tv_minutes(hhmm, next_day):
    """Minutes from the start of the site's TV day (05:00) for a start time
    on the current-day page or, with next_day, on the next-day page."""
    hours, minutes = int(hhmm[:2]), int(hhmm[3:5])
    value = hours * 60 + minutes
    if hours < 5:
        value += 1440
    return value + (1440 if next_day else 0)


class Channel:
    """A channel's programmes across the two pages the plug-in reads."""

    def __init__(self, site, tag):
        for page in range(1, 28):
            current = site.schedule(page, "current")
            for channel in current["channels"]:
                if channel["tag"] == tag:
                    self.tv_day = current["tv_day"]
                    nxt = site.schedule(page, "next")["channels"][channel["column"] - 1]
                    self.programmes = (
                        [(p, tv_minutes(p["time"], False)) for p in channel["programmes"]] +
                        [(p, tv_minutes(p["time"], True)) for p in nxt["programmes"]])
                    return  # the earlier slot of a doubled tag
        raise AssertionError("no page carries " + tag)

    def on_air_index(self, now):
        """Index of the programme on air at `now`; -1 before the first."""
        minutes = now.hour * 60 + now.minute
        if now.strftime("%Y-%m-%d") != self.tv_day:
            minutes += 1440  # before 05:00 the site's day is yesterday's
        index = -1
        for i, (_, start) in enumerate(self.programmes):
            if start <= minutes:
                index = i
        return index

    def rows(self, now, count, template, link_prefix):
        """The rows shown, before entity decoding."""
        index = self.on_air_index(now)
        shown = []
        for i in range(index, index + count):
            if i < 0 or i >= len(self.programmes):
                fields = (b"", b"-", link_prefix)
            else:
                p = self.programmes[i][0]
                title = trim_title(p["title"].encode("latin-1"))
                fields = (p["time"].replace(".", ":").encode("ascii"), title,
                          link_prefix + (p["href"] or "").encode("latin-1"))
            text = template.replace(b"[aika]", fields[0]).replace(b"[ohjelma]", fields[1])
            shown.append(text.replace(b"[linkki]", fields[2]))
        return b"".join(shown)


def wait_for_quiet_minute():
    """Keeps the plug-in's pass and the expectation in the same minute."""
    if datetime.datetime.now().second > 45:
        time.sleep(61 - datetime.datetime.now().second)


def run_host(build, args):
    """plughost's output, with the line ends of a Windows console made LF."""
    _, out, _ = build.run_plughost(args)
    return out.replace(b"\r\n", b"\n")


class ListingEndToEnd(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.site = ListingSite(lifetime=300)
        self.site.start()
        self.addCleanup(self.site.stop)
        self.folder = os.path.join(self.build.tmp_dir(), "e2e-host")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: {"SiteHost": self.site.host},
        })
        self.library = self.build.library("Ruutix")

    def test_listing_and_progress_bars_follow_the_site(self):
        wait_for_quiet_minute()
        args = [self.library, "RunMeInBackground", "3", "e", "e", "", LAYOUT]
        for tag in TAGS:
            args += ["--then", "ProgressBar", tag]
        out = run_host(self.build, args)
        now = datetime.datetime.now()
        lines = out.split(b"\n")
        listing, bars = lines[0], lines[1:1 + len(TAGS)]

        expected = LAYOUT.encode("ascii")
        channels = {}
        for tag in TAGS:
            channels[tag] = Channel(self.site, tag)
            rows = channels[tag].rows(now, 3, b"[aika] [ohjelma]%b", b"")
            expected = expected.replace(tag.encode("ascii"), rows)
        self.assertEqual(decode_entities(expected), listing)

        for tag, bar in zip(TAGS, bars):
            with self.subTest(tag=tag):
                self.assertRegex(bar, rb"^[ \d]{2}\d$")
                channel = channels[tag]
                index = channel.on_air_index(now)
                if 0 <= index < len(channel.programmes) - 1:
                    start = channel.programmes[index][1]
                    end = channel.programmes[index + 1][1]
                    minutes = now.hour * 60 + now.minute + (
                        1440 if now.strftime("%Y-%m-%d") != channel.tv_day else 0)
                    percent = 100.0 * (minutes - start + now.second / 60.0) / (end - start)
                    self.assertLessEqual(abs(int(bar) - percent), 2.5)

        # Exactly the pages of these channels, two requests each.
        pages = sorted({int(re.search(r"pg=(\d+)", r["request_line"]).group(1))
                        for r in self.site.log()})
        self.assertEqual(2 * len(pages), len(self.site.log()))

    def test_file_output_with_links_and_a_template_of_its_own(self):
        wait_for_quiet_minute()
        template = "[aika] | [ohjelma]"
        out = run_host(self.build,
            [self.library, "RunMeInBackground", "2", "K", "k", template, "[yle1]"])
        now = datetime.datetime.now()
        path = self.build.host_path(self.folder) + "\\plugins\\Ruutix.tmp"
        self.assertEqual(("Tiedosto %s kirjoitettu klo. %s\n" % (path, now.strftime("%H:%M")))
                         .encode("latin-1"), out)

        prefix = b"%l" + self.site.host.encode("ascii")
        rows = Channel(self.site, "[yle1]").rows(
            now, 2, template.encode("ascii") + b"[linkki]%b", prefix)
        line_end = b"\r\n" if self.build.windows else b"\n"
        with open(os.path.join(self.folder, "plugins", "Ruutix.tmp"), "rb") as f:
            self.assertEqual(decode_entities(rows).replace(b"%b", line_end), f.read())


if __name__ == "__main__":
    harness.main()
