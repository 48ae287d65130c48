"""The listings site in XMLTV mode: its pages have the generated pages'
shape and hold the file's programmes of the TV day as an independent
reading of the file gives them; the channel map; detail pages; titles in
Windows-1252; and each bad input gets one clear line while the data held
stays.

Run by CTest as: python3 test_xmltv_site.py --build B --windows W --source S
"""
import datetime
import gzip
import http.server
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import page_text  # noqa: E402
import site_scrape  # noqa: E402
import xmltv_reference as ref  # noqa: E402
import xmltv_time  # noqa: E402
from site_client import ListingSite  # noqa: E402

SITE = os.path.join(SOURCE, "site", "listings_site.py")
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
SAMPLE = ref.fixture("sample.xml")
LANGUAGES = ref.fixture("languages.xml")
ENV = dict(os.environ, TZ="Europe/Helsinki")
CAPACITY = 614399


def fetch(site, path):
    """(status, body bytes) of a GET to the site."""
    try:
        with urllib.request.urlopen(site.url(path), timeout=10) as reply:
            return reply.status, reply.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def xmltv_site(source, date, clock, *extra):
    return ListingSite(date=date, time=clock, lifetime=120, env=ENV,
                       extra_args=["--xmltv", source] + list(extra))


def run_site(*args, timeout=60):
    """The site run to its end: (return code, stdout, stderr) as text."""
    done = subprocess.run([PYTHON, SITE, "--port", "0", "--lifetime", "5"] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV,
                          timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


GOOD = ('<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
        '<channel id="YleTV1.fi"><display-name>Yle TV1</display-name></channel>\n'
        '%s</tv>\n')


def programme(start, title, channel="YleTV1.fi", stop=None):
    stop_attr = ' stop="%s"' % stop if stop else ""
    return ('<programme start="%s"%s channel="%s"><title lang="fi">%s</title></programme>\n'
            % (start, stop_attr, channel, title))


ONE_DAY = GOOD % (programme("20261224060000 +0200", "Aamu") +
                  programme("20261224200000 +0200", "Ilta"))

# Bad sources: (name, file bytes, what the error line says). Each is an error
# at start (exit 1, no traceback) and keeps the data held when a running site
# reads it.
BAD_FILES = [
    ("not XML", b"Tama ei ole XML:aa\n", "not well-formed XML"),
    ("truncated XML", ONE_DAY.encode("utf-8")[:-40], "not well-formed XML"),
    ("no programmes", (GOOD % "").encode("utf-8"), "holds no programmes"),
    ("not XMLTV", b"<html><body>404</body></html>", "root element is <html>"),
    ("entity bomb", b'<?xml version="1.0"?>\n<!DOCTYPE tv [\n<!ENTITY a "aaaaaaaaaa">\n'
     b'<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">\n<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;">\n]>\n'
     b'<tv><programme start="20261224060000" channel="x"><title>&c;</title></programme></tv>\n',
     "declares entities"),
    ("gzip cut short", gzip.compress(ONE_DAY.encode("utf-8"))[:60], "broken gzip data"),
    ("maps no channel", ONE_DAY.replace("YleTV1.fi", "Muu.example").replace("Yle TV1", "Muu")
     .encode("utf-8"), "none of its 1 channels is in the channel map"),
    ("missing file", None, "cannot read"),
]


class Fixtures(unittest.TestCase):
    def test_fixtures_are_valid_xmltv(self):
        for path in (SAMPLE, LANGUAGES):
            with self.subTest(path=os.path.basename(path)):
                code, out = ref.validate(path)
                self.assertEqual(code, 0, out)


class Times(unittest.TestCase):
    def test_xmltv_times_against_zoneinfo(self):
        cases = [
            ("20261024120000 +0300", "2026-10-24 12:00"),   # summer time
            ("20261025030000 +0200", "2026-10-25 03:00"),   # after the change
            ("20261025003000 +0000", "2026-10-25 03:30"),   # UTC, still summer time
            ("20261025013000", "2026-10-25 03:30"),         # no zone: UTC, winter time
            ("20261224203000 -0130", "2026-12-25 00:00"),
            ("202612242030", "2026-12-24 22:30"),           # prefixes of the full form
            ("2026122420", "2026-12-24 22:00"),
            ("20261224", "2026-12-24 02:00"),
        ]
        os.environ["TZ"] = "Europe/Helsinki"
        time.tzset()
        for text, shown in cases:
            with self.subTest(text=text):
                seconds = xmltv_time.utc_seconds(text)
                self.assertEqual(xmltv_time.local_time(seconds).strftime("%Y-%m-%d %H:%M"), shown)
                self.assertEqual(ref.helsinki(text).strftime("%Y-%m-%d %H:%M"), shown)
        named = [
            ("20010829000500 BST", "2001-08-29 02:05"),   # the format's own example
            ("200007281733 BST", "2000-07-28 19:33"),
            ("20261224120000 UTC", "2026-12-24 14:00"),
            ("20261224120000 gmt", "2026-12-24 14:00"),
            ("20261224120000 WET", "2026-12-24 14:00"),
            ("20260710120000 WEST", "2026-07-10 14:00"),
            ("20261224120000 CET", "2026-12-24 13:00"),
            ("20260710120000 CEST", "2026-07-10 13:00"),
            ("20261224120000 EET", "2026-12-24 12:00"),
            ("20260710120000 EEST", "2026-07-10 12:00"),
        ]
        for text, shown in named:
            with self.subTest(text=text):
                seconds = xmltv_time.utc_seconds(text)
                self.assertEqual(xmltv_time.local_time(seconds).strftime("%Y-%m-%d %H:%M"), shown)
        for bad in ("", "2026", "abc", "20261224120000 PST", "20261324000000", "20260230120000",
                    "20261224250000", "20261224203000 +02", "20261224203000 EETX", "٢٠٢٦١٢٢٤",
                    "20261224 +0200 x"):
            with self.subTest(bad=bad):
                if bad == "2026":
                    self.assertIsNotNone(xmltv_time.utc_seconds(bad))  # a year is a prefix
                else:
                    self.assertIsNone(xmltv_time.utc_seconds(bad))


class Titles(unittest.TestCase):
    def test_page_titles(self):
        cases = [
            ("Tom & Jerry", b"Tom &amp; Jerry"),
            ('Elokuva: "Kotirauha"', b"Elokuva: &quot;Kotirauha&quot;"),
            ("Rock'n'roll", b"Rock&#039;n&#039;roll"),
            ("<3 > kaikki", b"\x8b3 \x9b kaikki"),       # no "<" or ">" in a title
            ("5 € – tarjous", b"5 \x80 \x96 tarjous"),   # Windows-1252 has both
            ("Новости", b"???????"),
            ("Crème brûlée, Ōsaka, Łódź", b"Cr\xe8me br\xfbl\xe9e, Osaka, ?\xf3dz"),
            ("  Joulu-\n   rauhan \t julistus ", b"Joulu- rauhan julistus"),
            ("50%b ja %l %B", b"50%\xa0b ja %\xa0l %B"),    # the desktop's marks as text
        ]
        for text, page in cases:
            with self.subTest(text=text):
                self.assertEqual(page_text.page_title(text).encode("cp1252"), page)
        long_title = page_text.page_title("a" * 10000).encode("cp1252")
        self.assertLessEqual(len(long_title), page_text.TITLE_LIMIT)
        self.assertTrue(long_title.endswith(b"..."))


class SamplePages(unittest.TestCase):
    """The sample at several times: every page of the mapped channels reads as
    the file's programmes of the TV day, in start order."""

    TIMES = [("2026-10-24", "20:15"), ("2026-10-25", "00:10"), ("2026-10-25", "04:55"),
             ("2026-10-25", "05:05")]
    CHANNELS = {"[yle1]": "YleTV1.fi", "[yle2]": "YleTV2.fi", "[mtv3]": "mtv3.fi"}

    def test_pages_hold_the_tv_days_programmes(self):
        for date, clock in self.TIMES:
            with self.subTest(now=date + " " + clock), xmltv_site(SAMPLE, date, clock) as site:
                now = datetime.datetime.fromisoformat(date + " " + clock)
                day = ref.tv_day(now)
                status, body = fetch(site, "/tvopas/?pg=1&vw=channels&sh=all")
                self.assertEqual(status, 200)
                self.assertLess(len(body), CAPACITY)
                self.assertEqual(site_scrape.day_key(body), day.strftime("%y%m%d").encode())
                next_value = site_scrape.next_day_value(body)
                following = day + datetime.timedelta(days=1)
                self.assertEqual(next_value, following.strftime("%d.%m.%Y").encode())
                _, next_body = fetch(site, "/tvopas/?pg=1&vw=channels&dy=" + next_value.decode())
                for page, date_of in ((body, day), (next_body, following)):
                    columns = site_scrape.columns(page, 5)
                    for column, tag in enumerate(("[yle1]", "[yle2]", "[mtv3]", "[nelonen]",
                                                  "[subtv]")):
                        got = [(t, title) for t, title, _ in columns[column]]
                        if tag not in self.CHANNELS:
                            self.assertEqual(got, [], tag)  # mapped to nothing in the file
                            continue
                        want = [(s.strftime("%H.%M").encode(),
                                 page_text.page_title(title).encode("cp1252"))
                                for s, title in ref.page_programmes(SAMPLE, self.CHANNELS[tag],
                                                                    date_of)]
                        self.assertGreater(len(want), 10)
                        self.assertEqual(got, want, "%s %s" % (tag, date_of))
                        links = [link for _, title, link in columns[column] if title != b"-"]
                        self.assertTrue(all(l.startswith(b"/tvopas/ohjelma/?id=") for l in links))

    def test_the_shape_is_the_generated_pages_shape(self):
        """The same marks, in the same order, as a generated page has."""
        marks = [b"<!DOCTYPE", b'<li class="current', b">Piilota menneet<",
                 b'<table class="kanavat"', b'<td class="first">', b'<div class="program',
                 b'class="time">', b'class="title">', b'<td class="last">', b"</table>"]
        with ListingSite(date="2026-10-24", time="20:15") as generated, \
                xmltv_site(SAMPLE, "2026-10-24", "20:15") as from_xmltv:
            for site in (generated, from_xmltv):
                _, body = fetch(site, "/tvopas/?pg=1&vw=channels&sh=all")
                positions = [body.find(m) for m in marks]
                self.assertTrue(all(p >= 0 for p in positions), positions)
                self.assertEqual(positions, sorted(positions))
                self.assertEqual(body.count(b'<td class="first">'), 6)

    def test_detail_page_and_unknown_ids(self):
        with xmltv_site(SAMPLE, "2026-10-24", "20:15") as site:
            _, body = fetch(site, "/tvopas/?pg=1&vw=channels&sh=all")
            columns = site_scrape.columns(body, 5)
            link = dict((t, l) for t, _, l in columns[1])[b"08.00"]   # Tom & Jerry on Yle TV2
            status, detail = fetch(site, link.decode())
            self.assertEqual(status, 200)
            text = detail.decode("utf-8")
            for part in ("Yle TV2", "La 24.10.2026 klo 08.00&#8211;08.25", "Tom &amp; Jerry",
                         "Tom &amp; Jerry: ohjelman 3 kuvaus. Mukana &amp; myös "
                         "&lt;erikoismerkit&gt;.", "dokumentti"):
                self.assertIn(part, text)
            with_url = dict((t, l) for t, _, l in columns[0])[b"05.00"]
            _, detail = fetch(site, with_url.decode())
            self.assertIn(b'<a href="https://areena.example/ohjelma/0">', detail)
            for bad in ("/tvopas/ohjelma/?id=1", "/tvopas/ohjelma/?id=abc", "/tvopas/ohjelma/"):
                self.assertEqual(fetch(site, bad)[0], 404, bad)

    def test_languages_whitespace_and_duplicates(self):
        site = xmltv_site(LANGUAGES, "2026-12-24", "12:00", "--channel-map", self.map_file(
            "[yle1]\tYleTV1.fi\n[yleteema]\tyle teema & fem\n[ylefst]\tnot.in.file\n"))
        with site:
            schedule = site.schedule(1)["channels"][0]["programmes"]
            self.assertEqual([(p["time"], p["title"]) for p in schedule],
                             [("06.00", "Aamu"), ("07.00", "Nyheter"), ("08.00", "Weather"),
                              ("09.00", "Joulu- rauhan julistus"), ("10.00", "-")])
            page2 = site.schedule(2)["channels"]
            self.assertEqual([p["title"] for p in page2[0]["programmes"]], ["Julfrid", "-"])
            self.assertEqual(page2[1]["programmes"], [])

    def map_file(self, text):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "map.tsv")
        with open(path, "w", encoding="utf-8") as f:
            f.write("# a map of the test\n" + text)
        return path


class Commands(unittest.TestCase):
    def test_list_channels_shows_ids_names_and_tags(self):
        code, out, err = run_site("--xmltv", SAMPLE, "--list-channels")
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        self.assertIn("YleTV1.fi\tYle TV1\t[yle1]", lines)
        self.assertIn("mtv3.fi\tMTV3\t[mtv3]", lines)
        self.assertIn("example.not.mapped\tTestikanava\t-", lines)
        self.assertTrue(any(l.startswith("# tags of the map with no channel here: [nelonen]")
                            for l in lines))

    def test_dropped_programmes_are_counted_once(self):
        text = GOOD % (programme("20261224060000 +0200", "Aamu") +
                       programme("20261224060000 +0200", "Aamu taas") +
                       programme("2026-12-24 06:00", "Huono alku") +
                       programme("", "Ei alkua") +
                       programme("20261224070000 +0200", "Muu", channel="undeclared.fi") +
                       programme("20261224080000 +0200", "x" * 10000))
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "counts.xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        code, _, err = run_site("--xmltv", path, "--date", "2026-12-24", "--time", "12:00",
                                "--lifetime", "1")
        self.assertEqual(code, 0, err)
        self.assertIn("2 programme(s) without a valid start time dropped (first: channel "
                      "YleTV1.fi, start '2026-12-24 06:00')", err)
        self.assertIn("1 programme(s) of 1 channel(s) the file does not declare, matched by "
                      "their channel id (first: 'undeclared.fi')", err)
        self.assertIn("1 programme(s) with the same channel and start as another dropped", err)
        self.assertEqual(err.count("dropped"), 2)

    def test_bad_sources_at_start_are_an_error(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        for name, data, reason in BAD_FILES:
            with self.subTest(name=name):
                path = os.path.join(folder, name.replace(" ", "_") + ".xml")
                if data is not None:
                    with open(path, "wb") as f:
                        f.write(data)
                code, _, err = run_site("--xmltv", path)
                self.assertEqual(code, 1)
                self.assertIn(reason, err)
                self.assertNotIn("Traceback", err)
                self.assertEqual(len(err.splitlines()), 1, err)


class Feed(http.server.BaseHTTPRequestHandler):
    """A guide feed on loopback: serves `body`, or 404, or stalls."""
    body = b""
    mode = "serve"
    requests = 0

    def do_GET(self):
        Feed.requests += 1
        if Feed.mode == "stall":
            time.sleep(30)
            return
        if Feed.mode == "404":
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(Feed.body)))
        self.end_headers()
        self.wfile.write(Feed.body)

    def log_message(self, *args):
        pass


class Reloads(unittest.TestCase):
    """A running site reads its source again; what fails keeps the data held."""

    def wait_for(self, condition, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if condition():
                return True
            time.sleep(0.2)
        return False

    def titles(self, site):
        # The last programme, without a stop, is followed by "-" 30 minutes on.
        return [p["title"] for p in site.schedule(1)["channels"][0]["programmes"]]

    def test_a_changed_file_is_read_again_and_bad_ones_keep_the_data(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "guide.xml.gz")
        with gzip.open(path, "wb") as f:
            f.write(ONE_DAY.encode("utf-8"))
        errors = open(os.path.join(folder, "stderr"), "a+")
        self.addCleanup(errors.close)
        site = xmltv_site(path, "2026-12-24", "12:00")
        with patched_stderr(errors), site:
            self.assertEqual(self.titles(site), ["Aamu", "Ilta", "-"])
            for name, data, reason in BAD_FILES[:-1]:
                with self.subTest(name=name):
                    replace(path, data)
                    self.assertTrue(self.wait_for(lambda: reason in read_all(errors)),
                                    read_all(errors))
                    self.assertEqual(self.titles(site), ["Aamu", "Ilta", "-"])
                    self.assertIn("keeping the data read for 2026-12-24", read_all(errors))
                    errors.truncate(0)
            replace(path, (GOOD % programme("20261224100000 +0200", "Uusi")).encode("utf-8"))
            self.assertTrue(self.wait_for(lambda: self.titles(site) == ["Uusi", "-"]))

    def test_a_url_is_fetched_again_and_failures_keep_the_data(self):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Feed)
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.shutdown)
        url = "http://127.0.0.1:%d/guide.xml" % server.server_address[1]
        Feed.body, Feed.mode = ONE_DAY.encode("utf-8"), "serve"
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        errors = open(os.path.join(folder, "stderr"), "a+")
        self.addCleanup(errors.close)
        site = xmltv_site(url, "2026-12-24", "12:00", "--xmltv-every", "0.0005")  # 1.8 s
        with patched_stderr(errors), site:
            self.assertEqual(self.titles(site), ["Aamu", "Ilta", "-"])
            Feed.mode = "404"
            self.assertTrue(self.wait_for(lambda: "HTTP 404" in read_all(errors)))
            self.assertEqual(self.titles(site), ["Aamu", "Ilta", "-"])
            Feed.mode, Feed.body = "serve", b"<tv>"
            self.assertTrue(self.wait_for(lambda: "not well-formed" in read_all(errors)))
            self.assertEqual(self.titles(site), ["Aamu", "Ilta", "-"])
            Feed.body = (GOOD % programme("20261224100000 +0200", "Uusi")).encode("utf-8")
            self.assertTrue(self.wait_for(lambda: self.titles(site) == ["Uusi", "-"]))
        # At start: a 404 and a feed that never answers are errors.
        Feed.mode = "404"
        code, _, err = run_site("--xmltv", url)
        self.assertEqual(code, 1)
        self.assertIn("HTTP 404", err)
        Feed.mode = "stall"
        started = time.monotonic()
        code, _, err = run_site("--xmltv", url, "--fetch-seconds", "3", timeout=90)
        self.assertEqual(code, 1)
        self.assertIn("timed out (a fetch may take 3 s at most)", err)
        self.assertNotIn("Traceback", err)
        self.assertLess(time.monotonic() - started, 10)


def replace(path, data):
    """Writes a new file in place of the old, as a download that finished does."""
    temporary = path + ".new"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def read_all(stream):
    stream.flush()
    stream.seek(0)
    return stream.read()


class patched_stderr:
    """Sends the standard error of the site processes started inside to `stream`."""

    def __init__(self, stream):
        self.stream = stream

    def __enter__(self):
        self.saved = os.dup(2)
        os.dup2(self.stream.fileno(), 2)

    def __exit__(self, *exc):
        os.dup2(self.saved, 2)
        os.close(self.saved)


if __name__ == "__main__":
    harness.main()
