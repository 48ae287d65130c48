"""The refresh stage against the bundled listings site, through the shipped
HTTP client: natively, and as a Windows program under Wine with Wine's
registry. The records of the chosen channels must equal the ones built
from what the site says it generated (its /_control/schedule), for pages
with one to five channels, the doubled "[bbcworld]" and tags that begin
alike.
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "integration"))
import harness  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from listings_site import ListingSite  # noqa: E402

# Channel tags by page, as the plug-in's table lists them (page: tags).
LAYOUT = ("[canal+hd]%b[discoverytravel] [travelchannel]%b[bbcworld]%b[mtv3max][mtv3fakta]"
          "[subtvjuniori]%b[yle1][yle2][mtv3][nelonen][subtv]%b[tv4+] [tv4film]")
# Positions each tag stands at (page, column), for the tags of LAYOUT.
EXPECTED_PLACES = {
    33: (8, 1), 98: (24, 1), 99: (24, 2), 63: (16, 1), 96: (23, 2),
    11: (3, 1), 13: (3, 3), 14: (3, 4), 1: (1, 1), 2: (1, 2), 3: (1, 3), 4: (1, 4),
    5: (1, 5), 79: (19, 2), 81: (19, 4),
}


def trim_title(title):
    title = title.lstrip(b" ").rstrip(b" ")
    if title.endswith(b"\n"):
        title = title[:-1]
        if title.endswith(b" "):
            title = title[:-1]
    return title


def row(template, time, title, link):
    # "[aika]", "[ohjelma]", "[linkki]" in that order, as the plug-in fills them.
    text = template.replace(b"[aika]", time)
    text = text.replace(b"[ohjelma]", title)
    return text.replace(b"[linkki]", link)


def expected_record(site, page, column, template):
    prefix = b"%l" + site.host.encode("ascii")
    sentinel = row(template, b"", b"-", prefix)
    current = site.schedule(page, "current")
    record = current["day_key"].encode("ascii") + b"<rEt>-999" + sentinel + b"<rEt>"
    for day in ("current", "next"):
        schedule = current if day == "current" else site.schedule(page, "next")
        channel = schedule["channels"][column - 1]
        for programme in channel["programmes"]:
            shown = programme["time"].replace(".", ":").encode("ascii")
            title = trim_title(programme["title"].encode("cp1252"))
            link = prefix + (programme["href"] or "").encode("cp1252")
            record += shown.replace(b":", b"") + row(template, shown, title, link) + b"<rEt>"
    return record + b"9999" + sentinel + b"<rEt>"


class RefreshAgainstSite(unittest.TestCase):
    def run_probe(self, build, site, layout):
        build.set_registry({harness.SITE_KEY: {"SiteHost": site.host}})
        args = ["3", "e", "k", "", layout]
        if build.windows:
            command = build.wine_command(os.path.join(build.bin, "refresh_probe.exe"), *args)
        else:
            command = [os.path.join(build.bin, "refresh_probe")] + args
        env = dict(os.environ)
        if not build.windows:
            env["PLUGIN_REGISTRY"] = build.registry_file
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=240, env=env, check=True)
        return done.stdout.decode("ascii").splitlines()

    def test_records_equal_the_sites_schedule(self):
        build = harness.build()
        with ListingSite(date="2026-12-23", time="20:15") as site:
            lines = self.run_probe(build, site, LAYOUT)
            if lines and lines[0] == "client placeholder":
                self.skipTest("this build's HTTP client is the placeholder")
            self.assertIn("minutes 360", lines)
            records = {}
            for line in lines:
                if line.startswith("record "):
                    _, position, data = (line.split(" ") + [""])[:3]
                    records[int(position)] = bytes.fromhex(data)
            self.assertEqual(sorted(EXPECTED_PLACES), sorted(records))
            template = b"[aika] [ohjelma][linkki]%b"
            for position, (page, column) in sorted(EXPECTED_PLACES.items()):
                with self.subTest(position=position, page=page):
                    self.assertEqual(expected_record(site, page, column, template),
                                     records[position])
            # Every needed page twice, nothing else: pages 1, 3, 8, 16, 19, 23, 24.
            paths = [r["request_line"].split(" ")[1] for r in site.log()]
            pages = sorted({int(p.split("pg=")[1].split("&")[0]) for p in paths})
            self.assertEqual([1, 3, 8, 16, 19, 23, 24], pages)
            self.assertEqual(14, len(paths))


if __name__ == "__main__":
    harness.main()
