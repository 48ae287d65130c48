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
import zoneinfo

import import_paths  # noqa: F401
import harness
from clocks import HELSINKI_TZ, at_instant_env, faketime_library, in_one_minute
from listing_rows import Channel, decode_entities
from site_client import ListingSite

# One channel of a one-channel page, the doubled tag, one that shares its
# beginning with others, and the first channel of page 1.
LAYOUT = "Yle TV1:%b[yle1]%bTV4+:%b[tv4+]%bBBC:%b[bbcworld]%bJim:%b[jim]"
TAGS = ["[yle1]", "[tv4+]", "[bbcworld]", "[jim]"]


def run_host(build, args, env_extra=None):
    """plughost's output, with the line ends of a Windows console made LF."""
    _, out, _ = build.run_plughost(args, env_extra=env_extra)
    return out.replace(b"\r\n", b"\n")


class ListingEndToEnd(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = os.path.join(self.build.tmp_dir(), "e2e-host")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))
        self.library = self.build.library("Ruutix")

    def start_site(self, **options):
        """The bundled site (on the live clock without `options`), named in the registry."""
        self.site = ListingSite(lifetime=300, **options)
        self.site.start()
        self.addCleanup(self.site.stop)
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: {"SiteHost": self.site.host},
        })

    def run_in_one_minute(self, args, until=None):
        """(plughost's output, the local time of its minute): the live site's
        listing and its expectation need one minute. `until`, a list, gets
        the local time when plughost had ended."""
        def run(utc):
            self.site.log(clear=True)  # the requests of the last try only
            out = run_host(self.build, args)
            if until is not None:
                until[:] = [datetime.datetime.now()]
            return out, utc.astimezone().replace(tzinfo=None)
        return in_one_minute(run)

    def listing_and_bars(self):
        args = [self.library, "RunMeInBackground", "3", "e", "e", "", LAYOUT]
        for tag in TAGS:
            args += ["--then", "ProgressBar", tag]
        return args

    def test_listing_and_progress_bars_follow_the_site(self):
        self.start_site()
        until = []
        out, now = self.run_in_one_minute(self.listing_and_bars(), until)
        self.check_listing_and_bars(out, now, until[0])

    def test_listing_and_progress_bars_on_the_nights_the_clocks_change(self):
        # The site at fixed wall-clock times, the library at the instant:
        # 03:30 on 25 October in both passes of the repeated hour, and on
        # 28 March ten minutes before the hour that does not exist and ten
        # after it. The site's pages and the records keep wall-clock times,
        # so both passes show one listing.
        if self.build.windows or not faketime_library():
            self.skipTest("sets the clock with libfaketime: native build only")
        helsinki = zoneinfo.ZoneInfo(HELSINKI_TZ)
        moments = [datetime.datetime(2026, 10, 25, 3, 30, tzinfo=helsinki, fold=0),
                   datetime.datetime(2026, 10, 25, 3, 30, tzinfo=helsinki, fold=1),
                   datetime.datetime(2027, 3, 28, 2, 50, tzinfo=helsinki),
                   datetime.datetime(2027, 3, 28, 4, 10, tzinfo=helsinki)]
        for moment in moments:
            with self.subTest(utc=moment.astimezone(datetime.timezone.utc).isoformat()):
                self.start_site(date=moment.strftime("%Y-%m-%d"), time=moment.strftime("%H:%M"))
                began = time.monotonic()
                out = run_host(self.build, self.listing_and_bars(),
                               env_extra=at_instant_env(moment, base={}))
                # The host's clock starts at the moment and runs on.
                ran = datetime.timedelta(seconds=time.monotonic() - began)
                now = moment.replace(tzinfo=None)
                self.check_listing_and_bars(out, now, now + ran)

    def check_listing_and_bars(self, out, now, until):
        """The listing and bars the site's schedule gives at `now` (naive
        local); each bar was read between `now` and `until`, however long a
        loaded machine took to start the host."""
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
                    def percent(at):
                        minutes = now.hour * 60 + now.minute + (
                            1440 if now.strftime("%Y-%m-%d") != channel.tv_day else 0)
                        elapsed = minutes - start + (at - now.replace(second=0)) / \
                            datetime.timedelta(minutes=1)
                        return 100.0 * elapsed / (end - start)
                    # A whole percent, less or more by rounding, read by a
                    # clock within a minute of the run: on a machine under a
                    # load of 35 the library read up to 27 s past its run's end
                    # (twice in six whole runs; the start-at clock of
                    # libfaketime, cause not found), which showed in a
                    # 13-minute programme only.
                    slack = datetime.timedelta(minutes=1)
                    self.assertGreaterEqual(int(bar), percent(now - slack) - 1.5)
                    self.assertLessEqual(int(bar), percent(until + slack) + 1.5)

        # Exactly the pages of these channels, two requests each.
        pages = sorted({int(re.search(r"pg=(\d+)", r["request_line"]).group(1))
                        for r in self.site.log()})
        self.assertEqual(2 * len(pages), len(self.site.log()))

    def test_file_output_with_links_and_a_template_of_its_own(self):
        self.start_site()
        template = "[aika] | [ohjelma]"
        out, now = self.run_in_one_minute(
            [self.library, "RunMeInBackground", "2", "K", "k", template, "[yle1]"])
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
