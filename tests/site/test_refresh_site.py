"""The refresh stage against the bundled listings site, through the shipped
HTTP client: natively, and as a Windows program under Wine with Wine's
registry. The records of the chosen channels must equal the ones built
from what the site says it generated (its /_control/schedule), for pages
with one to five channels, the doubled "[bbcworld]" and tags that begin
alike.
"""
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from listing_rows import trim_title  # noqa: E402
from listing_probe import ListingProbe  # noqa: E402
from site_client import ListingSite  # noqa: E402
from site_faults import QUADRATIC_BLOCKS  # noqa: E402
import site_fault_facts as facts  # noqa: E402

# Channel tags by page, as the plug-in's table lists them (page: tags).
LAYOUT = ("[canal+hd]%b[discoverytravel] [travelchannel]%b[bbcworld]%b[mtv3max][mtv3fakta]"
          "[subtvjuniori]%b[yle1][yle2][mtv3][nelonen][subtv]%b[tv4+] [tv4film]")
# Positions each tag stands at (page, column), for the tags of LAYOUT.
EXPECTED_PLACES = {
    33: (8, 1), 98: (24, 1), 99: (24, 2), 63: (16, 1), 96: (23, 2),
    11: (3, 1), 13: (3, 3), 14: (3, 4), 1: (1, 1), 2: (1, 2), 3: (1, 3), 4: (1, 4),
    5: (1, 5), 79: (19, 2), 81: (19, 4),
}


def row(template, time, title, link):
    # "[aika]", "[ohjelma]", "[linkki]" in that order, as the plug-in fills them.
    text = template.replace(b"[aika]", time)
    text = text.replace(b"[ohjelma]", title)
    return text.replace(b"[linkki]", link)


def expected_record(site, page, column, template, next_day=True, host=None,
                    current_programmes=None):
    """`current_programmes`: the current day's programmes in place of the schedule's,
    as its entries ({"time": "HH.MM", "title": ..., "href": ...})."""
    prefix = b"%l" + (host or site.host).encode("ascii")
    sentinel = row(template, b"", b"-", prefix)
    current = site.schedule(page, "current")
    record = current["day_key"].encode("ascii") + b"<rEt>-999" + sentinel + b"<rEt>"
    for day in ("current", "next") if next_day else ("current",):
        schedule = current if day == "current" else site.schedule(page, "next")
        programmes = schedule["channels"][column - 1]["programmes"]
        if day == "current" and current_programmes is not None:
            programmes = current_programmes
        for programme in programmes:
            shown = programme["time"].replace(".", ":").encode("ascii")
            title = trim_title(programme["title"].encode("latin-1"))
            link = prefix + (programme["href"] or "").encode("latin-1")
            record += shown.replace(b":", b"") + row(template, shown, title, link) + b"<rEt>"
    return record + b"9999" + sentinel + b"<rEt>"


TEMPLATE = b"[aika] [ohjelma][linkki]%b"
SITE_DATE, SITE_TIME = "2026-12-23", "20:15"
SITE_CLOCK = "%s %s:00" % (SITE_DATE, SITE_TIME)


class RefreshAgainstSite(unittest.TestCase):
    def start_probe(self, site, layout, host=None, when=SITE_CLOCK):
        """The refresh on the local time `when`, against `site` named by `host`."""
        build = harness.build()
        build.set_registry({harness.SITE_KEY: {"SiteHost": host or site.host}})
        probe = ListingProbe(build, "records", ["3", "e", "k", "", layout], when,
                             loopback_hosts=bool(host and not host.startswith("127.")))
        self.addCleanup(probe.close)
        return probe

    def test_records_equal_the_sites_schedule(self):
        with ListingSite(date=SITE_DATE, time=SITE_TIME) as site:
            minutes, records = self.start_probe(site, LAYOUT).first()
            self.assertEqual(360, minutes)
            self.assertEqual(sorted(EXPECTED_PLACES), sorted(records))
            for position, (page, column) in sorted(EXPECTED_PLACES.items()):
                with self.subTest(position=position, page=page):
                    self.assertEqual(expected_record(site, page, column, TEMPLATE),
                                     records[position])
            # Every needed page twice, nothing else: pages 1, 3, 8, 16, 19, 23, 24.
            paths = [r["request_line"].split(" ")[1] for r in site.log()]
            pages = sorted({int(p.split("pg=")[1].split("&")[0]) for p in paths})
            self.assertEqual([1, 3, 8, 16, 19, 23, 24], pages)
            self.assertEqual(14, len(paths))

    def test_site_hosts_of_every_length(self):
        # Page URLs and links have room for a host of 255 characters with
        # the longest next-day value: both requests go out, links whole.
        with ListingSite(date=SITE_DATE, time=SITE_TIME) as site:
            port = ":%d" % site.port
            longest = ".".join(["h" * 62] * 4)[:255 - len(port)].rstrip(".") + port
            longest = "x" * (255 - len(longest)) + longest
            hosts = [site.host, "127.000.000.001" + port, longest]
            self.assertEqual([15, 21, 255], [len(h) for h in hosts])
            for host in hosts:
                with self.subTest(length=len(host)):
                    site.log(clear=True)
                    probe = self.start_probe(site, "[tv4film]", host)  # page 19, 4 channels
                    minutes, records = probe.first()
                    self.assertEqual(360, minutes)
                    log = site.log()
                    self.assertEqual(2, len(log))
                    name = host.rsplit(":", 1)[0].upper()
                    for entry in log:
                        self.assertIn("Host: %s" % name, entry["headers"])
                    self.assertEqual(expected_record(site, 19, 4, TEMPLATE, host=host), records[81])

    def test_site_faults(self):
        # The site's day lies days before the listing's, so a day key taken
        # from the local date shows.
        local = "2026-12-26 20:15:00"
        with ListingSite(date=SITE_DATE, time=SITE_TIME) as site:
            probe = self.start_probe(site, "[canal+hd]", when=local)
            minutes, good = probe.first()
            self.assertEqual(360, minutes)
            self.assertEqual(expected_record(site, 8, 1, TEMPLATE), good[33])
            expected = {
                facts.FAILED: good[33],  # the record held
                facts.WHOLE: good[33],
                # Only the after-sentinel row from the next day.
                facts.NO_NEXT_DAY: expected_record(site, 8, 1, TEMPLATE, next_day=False),
                facts.LOCAL_DAY_KEY: b"261226" + good[33][6:],
                # Its blocks, all of one title under the cell's one time mark.
                facts.OWN_PROGRAMMES: expected_record(
                    site, 8, 1, TEMPLATE, current_programmes=[
                        {"time": "20.00", "title": "x", "href": None}] * QUADRATIC_BLOCKS),
            }
            for mode, day, outcome, requests in facts.fault_cases():
                with self.subTest(mode=mode, day=day):
                    site.log(clear=True)
                    if mode == "refuse":
                        site.start_refusing()  # until clear_faults
                    else:
                        site.set_fault(mode, pg=8, day=day)
                    minutes, records = probe.again()
                    self.assertEqual(requests, len(site.log()))
                    site.clear_faults()
                    self.assertEqual(15 if outcome == facts.FAILED else 360, minutes)
                    self.assertEqual(expected[outcome], records[33])
                    # A clean refresh puts the full record back.
                    minutes, records = probe.again()
                    self.assertEqual(360, minutes)
                    self.assertEqual(good[33], records[33])


if __name__ == "__main__":
    harness.main()
