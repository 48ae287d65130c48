"""Ruutix reading a guide itself (XmltvSource), through plughost and the
real library: natively under libfaketime, under Wine the file-clock build
(stepped_host.py), on the case's clock in Helsinki time.

The rows and percentages wanted are worked out from the guide alone, as in
test_xmltv_guides.py: the guides of that test (a feed, a grabber's output,
the format's own examples), the summer-time changes of March and October
(programmes before, across and after the change, in UTC, in numeric zones
and in zone names), and a guide in ISO-8859-1. Then the guide at an http
URL of a server on 127.0.0.1: served, redirected, missing (404), and a
server that stops answering after its first reply (the refresh gives up in
bounded time and the records already read are kept). A FIFO or a device
as the source is refused at once, the records kept. Two sources in one
listing, in both forms of the setting, one of them failing. Last,
plughost's describe mode: the source, the map and the tags the guide feeds.
"""
import datetime
import http.server
import os
import resource
import shutil
import socket
import socketserver
import tempfile
import threading
import time
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402
import test_xmltv_guides as guides  # noqa: E402

NO_DATA = b"VIRHE: Ohjelmatietoja ei kyetty hakemaan"


def march_guide():
    """Summer time begins on 2026-03-29 at 03:00 EET (01:00 UTC): the same
    moments in UTC, in numeric zones and in zone names, one channel each."""
    def programme(channel, start, stop, title):
        return ('  <programme start="%s" stop="%s" channel="%s"><title>%s</title></programme>\n'
                % (start, stop, channel, title))
    rows = [
        # UTC without a zone.
        ("YleTV1.fi", "20260328190000", "20260328233000", "Ilta"),
        ("YleTV1.fi", "20260328233000", "20260329003000", "Ennen"),
        ("YleTV1.fi", "20260329003000", "20260329013000", "Yli vaihdon"),
        ("YleTV1.fi", "20260329013000", "20260329023000", "J\u00e4lkeen"),
        ("YleTV1.fi", "20260329023000", "20260329040000", "Aamu"),
        # Numeric zones: winter time before the change, summer time after.
        ("YleTV2.fi", "20260328210000 +0200", "20260329013000 +0200", "Ilta"),
        ("YleTV2.fi", "20260329013000 +0200", "20260329023000 +0200", "Ennen"),
        ("YleTV2.fi", "20260329023000 +0200", "20260329043000 +0300", "Yli vaihdon"),
        ("YleTV2.fi", "20260329043000 +0300", "20260329053000 +0300", "J\u00e4lkeen"),
        ("YleTV2.fi", "20260329053000 +0300", "20260329070000 +0300", "Aamu"),
        # Zone names, starts without seconds.
        ("MTV3.fi", "202603281900 UTC", "202603282330 GMT", "Ilta"),
        ("MTV3.fi", "202603282330 GMT", "202603290230 EET", "Ennen"),
        ("MTV3.fi", "202603290230 EET", "202603290430 EEST", "Yli vaihdon"),
        ("MTV3.fi", "202603290430 EEST", "202603290530 EEST", "J\u00e4lkeen"),
        ("MTV3.fi", "202603290530 EEST", "202603290700 EEST", "Aamu"),
    ]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
            + "".join(programme(*r) for r in rows) + "</tv>\n")


def october_guide():
    """Summer time ends on 2026-10-25 at 04:00 EEST (01:00 UTC), local 03:00
    to 04:00 comes twice."""
    def programme(channel, start, stop, title):
        return ('  <programme start="%s" stop="%s" channel="%s"><title>%s</title></programme>\n'
                % (start, stop, channel, title))
    rows = [
        ("YleTV1.fi", "20261024190000", "20261024233000", "Ilta"),
        ("YleTV1.fi", "20261024233000", "20261025003000", "Ennen"),
        ("YleTV1.fi", "20261025003000", "20261025013000", "Yli vaihdon"),
        ("YleTV1.fi", "20261025013000", "20261025023000", "J\u00e4lkeen"),
        ("YleTV1.fi", "20261025023000", "20261025040000", "Aamu"),
        ("YleTV2.fi", "20261024220000 +0300", "20261025023000 +0300", "Ilta"),
        ("YleTV2.fi", "20261025023000 +0300", "20261025033000 +0300", "Ennen"),
        ("YleTV2.fi", "20261025033000 +0300", "20261025033000 +0200", "Yli vaihdon"),
        ("YleTV2.fi", "20261025033000 +0200", "20261025043000 +0200", "J\u00e4lkeen"),
        ("YleTV2.fi", "20261025043000 +0200", "20261025060000 +0200", "Aamu"),
        ("MTV3.fi", "20261024220000 EEST", "20261025023000 EEST", "Ilta"),
        ("MTV3.fi", "20261025023000 EEST", "20261025033000 EEST", "Ennen"),
        ("MTV3.fi", "20261025033000 EEST", "20261025033000 EET", "Yli vaihdon"),
        ("MTV3.fi", "20261025033000 EET", "20261025043000 EET", "J\u00e4lkeen"),
        ("MTV3.fi", "20261025043000 EET", "20261025060000 EET", "Aamu"),
    ]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
            + "".join(programme(*r) for r in rows) + "</tv>\n")


def latin1_guide():
    """Declared ISO-8859-1 (written in it): letters of Latin-1, a sign
    Windows-1252 has at the same place."""
    return """<?xml version="1.0" encoding="ISO-8859-1"?>
<tv>
  <channel id="YleTV1.fi"><display-name>Yle TV1</display-name></channel>
  <programme start="20260310040000 +0200" stop="20260310060000 +0200" channel="YleTV1.fi"><title lang="fi">\u00c4\u00e4nekosken s\u00e4\u00e4</title></programme>
  <programme start="20260310060000 +0200" stop="20260310070000 +0200" channel="YleTV1.fi"><title lang="sv">\u00c5lands r\u00f6st \u00a9 \u00bd</title></programme>
  <programme start="20260310070000 +0200" stop="20260310080000 +0200" channel="YleTV1.fi"><title lang="fi">M\u00fcnchen \u00d7 Z\u00fcrich</title></programme>
</tv>
"""


# (name, guide, local time); every case of test_xmltv_guides.py too.
CASES = [
    ("March: before the change", march_guide, "2026-03-29 02:00"),
    ("March: the programme across it, before", march_guide, "2026-03-29 02:59"),
    ("March: across it, after", march_guide, "2026-03-29 04:00"),
    ("March: after the change", march_guide, "2026-03-29 04:45"),
    ("March: the TV day after it", march_guide, "2026-03-29 05:40"),
    ("October: before the change", october_guide, "2026-10-25 02:45"),
    ("October: after the repeated hour", october_guide, "2026-10-25 04:10"),
    ("October: the TV day after it", october_guide, "2026-10-25 05:10"),
    ("ISO-8859-1", latin1_guide, "2026-03-10 05:10"),
] + guides.CASES




def encoded(guide):
    declared = "ISO-8859-1" if 'encoding="ISO-8859-1"' in guide else "UTF-8"
    return guide.encode(declared)


def wanted(guide, when):
    now = datetime.datetime.fromisoformat(when).replace(tzinfo=guides.HELSINKI)
    # The computation parses the text as UTF-8, whatever the file is in.
    return guides.expected(guide.replace('encoding="ISO-8859-1"', 'encoding="UTF-8"'), now)


class GuideServer:
    """http on 127.0.0.1: /guide.xml the guide, /moved a redirect to it,
    /once the guide the first time and after that headers with no body,
    /stall such headers always, /slow-header a header a byte a second,
    /endless-header header lines at full speed without end, anything else
    404. Stops by itself after `lifetime` seconds."""

    def __init__(self, body, lifetime=150):
        self.body = body
        self.calls = 0
        self.stop_stalling = threading.Event()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.calls += 1
                if self.path == "/moved":
                    self.send_response(302)
                    self.send_header("Location", "/guide.xml")
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                elif self.path == "/guide.xml" or (self.path == "/once" and outer.calls == 1):
                    self.send_response(200)
                    self.send_header("Content-Type", "application/xml")
                    self.send_header("Content-Length", str(len(outer.body)))
                    self.end_headers()
                    self.wfile.write(outer.body)
                elif self.path == "/slow-header":
                    self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    head = b"HTTP/1.1 200 OK\r\nX-Slow: " + b"a" * 1000
                    try:
                        for i in range(len(head)):
                            self.wfile.write(head[i:i + 1])
                            if outer.stop_stalling.wait(1):
                                break
                    except OSError:
                        pass
                    self.close_connection = True
                elif self.path == "/endless-header":
                    self.wfile.write(b"HTTP/1.1 200 OK\r\n")
                    line = b"X-Filler: " + b"a" * 1000 + b"\r\n"
                    try:
                        while not outer.stop_stalling.is_set():
                            self.wfile.write(line)
                    except OSError:
                        pass
                    self.close_connection = True
                elif self.path in ("/once", "/stall"):
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(outer.body)))
                    self.end_headers()
                    self.wfile.flush()
                    outer.stop_stalling.wait(lifetime)
                else:
                    self.send_error(404)

            def log_message(self, *args):
                pass

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.timer = threading.Timer(lifetime, self.stop)
        self.timer.daemon = True

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.server_address[1], path)

    def __enter__(self):
        self.thread.start()
        self.timer.start()
        return self

    def stop(self):
        self.stop_stalling.set()
        self.server.shutdown()
        self.server.server_close()

    def __exit__(self, *exc):
        self.timer.cancel()
        self.stop()


class GuideReadDirectly(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        os.makedirs(os.path.join(self.folder, "plugins"))

    def write_guide(self, guide):
        path = os.path.join(self.folder, "guide.xml")
        with open(path, "wb") as f:
            f.write(encoded(guide))
        return self.build.host_path(path)

    def use_source(self, source, extra=None):
        values = {"XmltvSource": source}
        values.update(extra or {})
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: values,
        })

    def shown(self, whens):
        """[(listing, [progress per tag])] at each time of `whens`, in one host."""
        calls = []
        for _ in whens:
            calls.append(["RunMeInBackground", str(guides.ROWS), "e", "e", "", guides.LAYOUT])
            calls += [["ProgressBar", tag] for tag in guides.TAGS]
        host = SteppedHost(self.build, "Ruutix", whens[0] + ":00", calls)
        out = []
        for i, when in enumerate(whens):
            if i:
                host.step(when + ":00")
            listing = host.answer()
            bars = []
            for _ in guides.TAGS:
                host.step()
                bars.append(host.answer())
            out.append((listing, bars))
        host.finish()
        return out

    def assertShows(self, guide, when, got):
        want = wanted(guide, when)
        listing, bars = got
        self.assertEqual(b"%b#%b".join(want[tag][0] for tag in guides.TAGS), listing)
        self.assertEqual([want[tag][1] for tag in guides.TAGS], bars)

    def test_the_computation_agrees_with_rows_worked_by_hand(self):
        by_hand = [
            (march_guide, "2026-03-29 04:00", "[yle2]",
             b"02:30 Yli vaihdon%b04:30 J\xe4lkeen%b05:30 Aamu%b", b" 50"),
            (october_guide, "2026-10-25 04:10", "[mtv3]",
             b"03:30 J\xe4lkeen%b04:30 Aamu%b06:00 -%b", b" 67"),
            (latin1_guide, "2026-03-10 05:10", "[yle1]",
             b"04:00 \xc4\xe4nekosken s\xe4\xe4%b06:00 \xc5lands r\xf6st \xa9 \xbd%b"
             b"07:00 M\xfcnchen \xd7 Z\xfcrich%b", b" 58"),
        ]
        for guide, when, tag, rows, percent in by_hand:
            with self.subTest(when=when, tag=tag):
                self.assertEqual((rows, percent), wanted(guide(), when)[tag])

    def test_guides_at_fixed_times(self):
        for name, guide, when in CASES:
            with self.subTest(case=name, now=when):
                self.use_source(self.write_guide(guide()))
                self.assertShows(guide(), when, self.shown([when])[0])

    def test_a_guide_at_an_http_url_and_through_a_redirect(self):
        guide = guides.feed_guide()
        when = "2026-03-10 05:40"
        with GuideServer(encoded(guide)) as server:
            for path in ("/guide.xml", "/moved"):
                with self.subTest(path=path):
                    self.use_source(server.url(path))
                    self.assertShows(guide, when, self.shown([when])[0])

    def test_a_missing_guide_fails_the_refresh(self):
        with GuideServer(b"") as server:
            self.use_source(server.url("/missing.xml"))
            listing, _ = self.shown(["2026-03-10 05:40"])[0]
        self.assertEqual(NO_DATA, listing)

    def test_a_stalled_server_is_given_up_in_bounded_time(self):
        with GuideServer(b"<tv>") as server:
            self.use_source(server.url("/stall"))
            began = time.monotonic()
            listing, _ = self.shown(["2026-03-10 05:10"])[0]
            took = time.monotonic() - began
        self.assertEqual(NO_DATA, listing)
        self.assertLess(took, 70)

    def test_headers_without_end_are_given_up_in_bounded_time_and_memory(self):
        # The first byte's 30 s end a header sent a byte a second; a cap on
        # the headers ends lines without end at once. Peak memory: that of
        # the largest process this test has started and waited for.
        for path, within in (("/endless-header", 15), ("/slow-header", 50)):
            with self.subTest(path=path), GuideServer(b"") as server:
                self.use_source(server.url(path))
                began = time.monotonic()
                listing, _ = self.shown(["2026-03-10 05:10"])[0]
                took = time.monotonic() - began
                peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
                print("%s: %.1f s, peak memory at most %.0f MB" % (path, took, peak_mb))
                self.assertEqual(NO_DATA, listing)
                self.assertLess(took, within)
                self.assertLess(peak_mb, 200)

    def test_a_stalled_server_is_given_up_and_the_records_kept(self):
        if self.build.windows:
            # The file clock moves local time only; the refresh's six
            # hours are reckoned on the system's UTC clock.
            self.skipTest("the file clock does not move the refresh schedule")
        guide = guides.feed_guide()
        first, later = "2026-03-10 05:10", "2026-03-10 11:20"
        with GuideServer(encoded(guide)) as server:
            self.use_source(server.url("/once"))
            began = time.monotonic()
            shown = self.shown([first, later])
            took = time.monotonic() - began
            self.assertEqual(2, server.calls)
        self.assertShows(guide, first, shown[0])
        # The second refresh (six hours on) waited for a body that never
        # came: the first reading is what the listing still shows.
        self.assertShows(guide, later, shown[1])
        self.assertLess(took, 100)

    def test_a_fifo_or_a_device_is_refused_at_once(self):
        fifo = os.path.join(self.folder, "guide.fifo")
        os.mkfifo(fifo)  # no writer: opening it for reading would wait
        device = "COM1" if self.build.windows else "/dev/zero"
        for source in (self.build.host_path(fifo), device):
            with self.subTest(source=source):
                self.use_source(source)
                began = time.monotonic()
                listing, _ = self.shown(["2026-03-10 05:40"])[0]
                out = SteppedHost(self.build, "Ruutix", "2026-03-10 05:40:00", []).finish()
                took = time.monotonic() - began
                self.assertEqual(NO_DATA, listing)
                self.assertIn(b"guide: is no regular file (a device or a pipe): not read",
                              out.splitlines())
                # Two starts of plughost; a wait would have been for ever.
                self.assertLess(took, 30)

    def test_a_guide_replaced_by_a_fifo_keeps_the_records(self):
        if self.build.windows:
            self.skipTest("the file clock does not move the refresh schedule")
        guide = guides.feed_guide()
        source = self.write_guide(guide)
        first, later = "2026-03-10 05:10", "2026-03-10 11:20"
        self.use_source(source)
        calls = [["RunMeInBackground", str(guides.ROWS), "e", "e", "", guides.LAYOUT]] * 2
        host = SteppedHost(self.build, "Ruutix", first + ":00", calls)
        shown_first = host.answer()
        os.remove(source)
        os.mkfifo(source)
        began = time.monotonic()
        host.step(later + ":00")
        shown_later = host.answer()
        took = time.monotonic() - began
        host.finish()
        want = wanted(guide, later)
        self.assertEqual(b"%b#%b".join(wanted(guide, first)[t][0] for t in guides.TAGS),
                         shown_first)
        # The held records, placed at the later time: as read at 05:10.
        self.assertEqual(b"%b#%b".join(want[t][0] for t in guides.TAGS), shown_later)
        self.assertLess(took, 10)

    def test_two_sources_and_one_failing(self):
        # A national guide feeds [yle1], a regional one [mtv3]: hourly
        # programmes titled by their UTC hour.
        def guide(channel, name):
            begin = datetime.datetime(2026, 3, 10, tzinfo=datetime.timezone.utc)
            rows = []
            for hour in range(30):
                start = begin + datetime.timedelta(hours=hour)
                rows.append('  <programme start="%s" stop="%s" channel="%s"><title>%s %02d'
                            '</title></programme>\n'
                            % (start.strftime("%Y%m%d%H%M%S"),
                               (start + datetime.timedelta(hours=1)).strftime("%Y%m%d%H%M%S"),
                               channel, name, start.hour))
            return ("<?xml version=\"1.0\"?>\n<tv>\n" + "".join(rows) + "</tv>\n").encode()

        national = os.path.join(self.folder, "national.xml")
        regional = os.path.join(self.folder, "regional.xml")

        def write(path, body):
            if os.path.exists(path):
                os.remove(path)
            if body:
                with open(path, "wb") as f:
                    f.write(body)

        a, b = self.build.host_path(national), self.build.host_path(regional)
        # (when, the national guide, the regional one, shown): each file as
        # written before that call; None leaves it as it is, b"" removes it.
        steps = [
            ("2026-03-10 20:00", guide("YleTV1.fi", "A1"), guide("MTV3.fi", "B1"),
             b"20:00 A1 18%b#20:00 B1 18%b"),
            # Six hours on, the regional guide gone: [mtv3] keeps its rows.
            ("2026-03-11 02:01", guide("YleTV1.fi", "A2"), b"", b"02:00 A2 00%b#02:00 B1 00%b"),
            # Back, but no refresh until 15 minutes after the failed one.
            ("2026-03-11 02:14", None, guide("MTV3.fi", "B2"), b"02:00 A2 00%b#02:00 B1 00%b"),
            ("2026-03-11 02:17", None, None, b"02:00 A2 00%b#02:00 B2 00%b"),
        ]
        forms = [("a string with |", "ftp://127.0.0.1/x.xml | %s | %s" % (a, b)),
                 ("REG_MULTI_SZ", [a, " ", b])]
        for form, value in forms:
            with self.subTest(form=form):
                self.use_source(value)
                calls = [["RunMeInBackground", "1", "e", "e", "", "[yle1]#[mtv3]"]] * len(steps)
                host = None
                for when, first, second, shown in steps:
                    for path, body in ((national, first), (regional, second)):
                        if body is not None:
                            write(path, body)
                    if host:
                        host.step(when + ":00")
                    else:
                        host = SteppedHost(self.build, "Ruutix", when + ":00", calls)
                    self.assertEqual(shown, host.answer(), when)
                host.finish()

                # Describe, with the regional guide missing.
                write(regional, b"")
                out = SteppedHost(self.build, "Ruutix", "2026-03-10 20:00:00", []).finish()
                lines = out.decode("cp1252").replace("\r\n", "\n").splitlines()
                wanted = ["source 1: XMLTV %s (XmltvSource)" % a,
                          "source 2: XMLTV %s (XmltvSource)" % b,
                          "guide 1: read, feeds [yle1]",
                          "guide 2: cannot be opened (the rows it gave are kept)"]
                if form.endswith("|"):
                    wanted.insert(0, "XmltvSource: ftp://127.0.0.1/x.xml is not read"
                                     " (neither a path nor an http:// or https:// address)")
                self.assertEqual(wanted, [l for l in lines if l.startswith(
                    ("source", "guide", "XmltvSource"))])
                self.assertIn("[mtv3]", [l for l in lines if l.startswith(
                    "not in the guides: ")][0].split())
                if not self.build.windows:
                    self.assertIn("fed: [yle1] by YleTV1.fi of guide 1, 27 programmes today and"
                                  " tomorrow", lines)

    def test_describe_names_the_source_the_map_and_the_tags_fed(self):
        map_path = os.path.join(self.folder, "map.tsv")
        with open(map_path, "w", encoding="utf-8") as f:
            f.write("# test map\n[yle1]\tYleTV1.fi\n[kutonen]\tKutonen.fi|Kutonen\n"
                    "[jim]\tJim.fi\n")
        guide = march_guide().replace(
            "<tv>\n", '<tv>\n  <channel id="Kutonen.fi@HD"><display-name>Kutonen</display-name>'
            '</channel>\n').replace(
            "</tv>", '  <programme start="20260329120000" stop="20260329130000" '
            'channel="Kutonen.fi@HD"><title>Leffa</title></programme>\n</tv>')
        source = self.write_guide(guide)
        for extra, map_line in (({}, "map: built-in"),
                                ({"ChannelMap": self.build.host_path(map_path)},
                                 "map: %s (ChannelMap)" % self.build.host_path(map_path))):
            with self.subTest(map=map_line):
                self.use_source(source, extra)
                # No call: plughost describes the library.
                out = SteppedHost(self.build, "Ruutix", "2026-03-29 04:00:00", []).finish()
                lines = out.decode("cp1252").replace("\r\n", "\n").splitlines()
                self.assertIn("source: XMLTV %s (XmltvSource)" % source, lines)
                self.assertIn(map_line, lines)
                self.assertFalse([l for l in lines if l.startswith("site:")])
                fed = [l.split(",")[0] for l in lines if l.startswith("fed: ")]
                self.assertEqual(["fed: [yle1] by YleTV1.fi", "fed: [kutonen] by Kutonen.fi@HD"],
                                 [f for f in fed if "[yle1]" in f or "[kutonen]" in f])
                absent = [l for l in lines if l.startswith("not in the guide: ")]
                self.assertEqual(1, len(absent))
                self.assertIn("[jim]", absent[0].split())
                if not self.build.windows:
                    # The count is of today's and tomorrow's TV days on the
                    # library's clock (plughost's own under Wine is the system's).
                    self.assertIn("fed: [yle1] by YleTV1.fi, 5 programmes today and tomorrow",
                                  lines)


    def test_describe_says_why_a_guide_is_not_read(self):
        # With --show every line is UTF-8, the source's "ä" included.
        missing_file = self.build.host_path(os.path.join(self.folder, "Tänään.xml"))
        with GuideServer(b"") as server:
            cases = [
                (server.url("/missing.xml"), ["guide: the address answered 404"]),
                ("ftp://127.0.0.1/guide.xml",
                 ["XmltvSource: ftp://127.0.0.1/guide.xml is not read"
                  " (neither a path nor an http:// or https:// address)"]),
                (missing_file, ["source: XMLTV %s (XmltvSource)" % missing_file,
                                "guide: cannot be opened"]),
            ]
            for source, wanted_lines in cases:
                with self.subTest(source=source):
                    self.use_source(source)
                    out = SteppedHost(self.build, "Ruutix", "2026-03-29 04:00:00", [],
                                      ["--show"]).finish()
                    lines = out.decode("utf-8").replace("\r\n", "\n").splitlines()
                    for line in wanted_lines:
                        self.assertIn(line, lines)
                    site = [l for l in lines if l.startswith("site: ")]
                    self.assertEqual(source.startswith("ftp:"), bool(site))


if __name__ == "__main__":
    harness.main()
