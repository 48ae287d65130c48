"""The last good guide of a URL source on disk, and the conditional GET,
through plughost and the real library (natively under libfaketime, under
Wine the file-clock build), against a server on 127.0.0.1 that counts its
requests and bodies and answers 304 to a matching If-None-Match.

A start with the source down shows the copy's rows, the next try fifteen
minutes on; a copy of past programmes only is not used; a 304 keeps the
held rows and parses nothing, the next refresh six hours on, and a 304 at
a start reads the copy; a server that ignores the validators still works;
a transfer cut halfway never replaces the copy. Every test gets a cache
folder of its own (harness.set_registry).
"""
import datetime
import gzip
import http.server
import os
import socketserver
import threading
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402
import test_xmltv_guides as guides  # noqa: E402

NO_DATA = b"VIRHE: Ohjelmatietoja ei kyetty hakemaan"
MODIFIED = "Mon, 09 Mar 2026 22:00:00 GMT"


def day_guide(version, tags=("[yle1]", "[yle2]", "[mtv3]")):
    """Three channels (or those of `tags`), a programme an hour from
    2026-03-10 00:00 to 03-11 06:00 Helsinki time; `version` in every title
    tells two guides apart."""
    ids = {"[yle1]": "YleTV1.fi", "[yle2]": "YleTV2.fi", "[mtv3]": "MTV3.fi"}
    ids = {tag: ids[tag] for tag in tags}
    start = datetime.datetime(2026, 3, 10, 0, 0, tzinfo=guides.HELSINKI)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<tv>"]
    for tag, channel in ids.items():
        for hour in range(30):
            begin = start + datetime.timedelta(hours=hour)
            end = begin + datetime.timedelta(hours=1)
            lines.append('  <programme start="%s" stop="%s" channel="%s"><title>%s %d v%d'
                         '</title></programme>' % (begin.strftime("%Y%m%d%H%M%S %z"),
                                                   end.strftime("%Y%m%d%H%M%S %z"), channel,
                                                   tag[1:-1], hour, version))
    return "\n".join(lines + ["</tv>", ""])


def rows(guide, when, yle1_guide=None):
    """The listing wanted at `when` (local "YYYY-MM-DD HH:MM"); [yle1]'s
    rows from `yle1_guide` when given."""
    now = datetime.datetime.fromisoformat(when).replace(tzinfo=guides.HELSINKI)
    want = guides.expected(guide, now)
    if yle1_guide:
        want["[yle1]"] = guides.expected(yle1_guide, now)["[yle1]"]
    return b"%b#%b".join(want[tag][0] for tag in guides.TAGS)


def fnv1a64(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % value


class GuideServer:
    """/guide.xml.gz on 127.0.0.1: the gzipped `body` with an ETag, in one
    of the modes: "honour" (304 to a matching If-None-Match), "ignore"
    (always 200), "down" (the connection closed unanswered), "cut" (headers
    for the whole body, half of it, then the connection closed). Counts the
    requests and the bodies sent whole; stops by itself after `lifetime`."""

    def __init__(self, lifetime=200):
        self.mode = "honour"
        self.requests = 0
        self.bodies = 0
        self.conditions = []  # each request's If-None-Match ("" for none)
        self.set_guide(1)
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                outer.requests += 1
                outer.conditions.append(self.headers.get("If-None-Match", ""))
                if outer.mode == "down":
                    self.close_connection = True
                    return
                if outer.mode == "honour" and self.headers.get("If-None-Match") == outer.etag:
                    self.send_response(304)
                    self.send_header("ETag", outer.etag)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/gzip")
                self.send_header("ETag", outer.etag)
                self.send_header("Last-Modified", MODIFIED)
                self.send_header("Content-Length", str(len(outer.body)))
                self.end_headers()
                if outer.mode == "cut":
                    self.wfile.write(outer.body[:len(outer.body) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                    return
                self.wfile.write(outer.body)
                outer.bodies += 1

            def log_message(self, *args):
                pass

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True

        self.server = Server(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.timer = threading.Timer(lifetime, self.stop)
        self.timer.daemon = True

    def set_guide(self, version, guide=None):
        self.guide = guide or day_guide(version)
        self.body = gzip.compress(self.guide.encode("utf-8"), mtime=0)
        self.etag = '"g%d"' % version

    def url(self):
        return "http://127.0.0.1:%d/guide.xml.gz" % self.server.server_address[1]

    def __enter__(self):
        self.thread.start()
        self.timer.start()
        return self

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def __exit__(self, *exc):
        self.timer.cancel()
        self.stop()


CALL = ["RunMeInBackground", str(guides.ROWS), "e", "e", "", guides.LAYOUT]


class GuideCopy(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.server = GuideServer()
        self.server.__enter__()
        self.addCleanup(self.server.__exit__)
        self.use_server()

    def use_server(self):
        """The server's URL as the source, with a new, empty cache folder."""
        self.build.set_registry({harness.SITE_KEY: {"XmltvSource": self.server.url()}})
        name = "guide-" + fnv1a64(self.server.url().encode("ascii"))
        self.copy = os.path.join(self.build.guide_copy_dir(), name + ".copy")

    def listings(self, whens):
        """[(listing, requests so far)] at each time of `whens`, in one host."""
        host = SteppedHost(self.build, "Ruutix", whens[0] + ":00", [CALL] * len(whens))
        out = []
        for i, when in enumerate(whens):
            if i:
                host.step(when + ":00")
            out.append((host.answer(), self.server.requests))
        host.finish()
        return out

    def copy_bytes(self):
        with open(self.copy, "rb") as f:
            return f.read()

    def keep_a_copy(self, when="2026-03-10 05:10"):
        self.assertEqual([(rows(self.server.guide, when), 1)], self.listings([when]))
        self.assertEqual(self.server.body, self.copy_bytes(), "kept as it came: gzipped")
        self.assertEqual([os.path.basename(self.copy), os.path.basename(self.copy)[:-5] +
                          ".info"], sorted(os.listdir(self.build.guide_copy_dir())))

    def test_a_start_with_the_source_down_shows_the_copy(self):
        self.keep_a_copy()
        kept = self.server.guide
        self.server.mode = "down"
        # The copy's rows at once; no try within fifteen minutes, one after.
        self.assertEqual([(rows(kept, "2026-03-10 07:40"), 2),
                          (rows(kept, "2026-03-10 07:54"), 2),
                          (rows(kept, "2026-03-10 07:56"), 3)],
                         self.listings(["2026-03-10 07:40", "2026-03-10 07:54",
                                        "2026-03-10 07:56"]))
        self.assertEqual(self.server.body, self.copy_bytes())

    def test_a_copy_of_past_programmes_only_is_not_used(self):
        self.keep_a_copy()
        self.server.mode = "down"
        self.assertEqual([(NO_DATA, 2)], self.listings(["2026-03-12 07:40"]))

    def test_not_modified_keeps_the_rows_and_parses_nothing(self):
        # A server that ignores the validators sends the body each time.
        for mode, bodies in (("honour", 1), ("ignore", 2)):
            with self.subTest(mode=mode):
                self.use_server()
                self.server.mode, self.server.requests, self.server.bodies = mode, 0, 0
                self.server.conditions = []
                whens = ["2026-03-10 05:10", "2026-03-10 11:10", "2026-03-10 17:09",
                         "2026-03-10 17:11"]
                got = self.listings(whens)
                self.assertEqual([(rows(self.server.guide, w), n)
                                  for w, n in zip(whens, (1, 2, 2, 3))], got)
                self.assertEqual(bodies if mode == "honour" else 3, self.server.bodies)
                self.assertEqual(["", self.server.etag, self.server.etag],
                                 self.server.conditions)
                self.assertEqual(self.server.body, self.copy_bytes())

    def test_not_modified_at_a_start_reads_the_copy(self):
        self.keep_a_copy()
        self.assertEqual([(rows(self.server.guide, "2026-03-10 11:30"), 2),
                          (rows(self.server.guide, "2026-03-10 17:29"), 2)],
                         self.listings(["2026-03-10 11:30", "2026-03-10 17:29"]))
        self.assertEqual(1, self.server.bodies)

    def test_not_modified_rebuilds_rows_that_their_room_cut_short(self):
        # A programme every 10 s with long titles: the record holds about
        # three hours of them, and is refreshed before its last row ends. A 304 then
        # rebuilds it from the copy, which is the source's guide.
        start = datetime.datetime(2026, 3, 10, 5, 0, tzinfo=guides.HELSINKI)
        lines = ["<tv>"]
        for i in range(6 * 360):
            at = (start + datetime.timedelta(seconds=10 * i)).strftime("%Y%m%d%H%M%S %z")
            lines.append('<programme start="%s" channel="YleTV1.fi"><title>%d%s</title>'
                         '</programme>' % (at, i, "T" * 500))
        self.server.set_guide(3, "\n".join(lines + ["</tv>"]))
        call = ["RunMeInBackground", "1", "e", "e", "[ohjelma]", "[yle1]"]
        host = SteppedHost(self.build, "Ruutix", "2026-03-10 05:01:05", [call] * 2)
        first = host.answer()
        host.step("2026-03-10 09:00:05")
        later = host.answer()
        host.finish()
        self.assertEqual([b"6" + b"T" * 500 + b"%b", b"1440" + b"T" * 500 + b"%b"],
                         [first, later])
        self.assertEqual((2, 1), (self.server.requests, self.server.bodies))

    def test_a_cut_transfer_never_replaces_the_copy(self):
        self.keep_a_copy()
        kept, kept_body = self.server.guide, self.server.body
        self.server.set_guide(2)
        self.server.mode = "cut"
        self.assertEqual([(rows(kept, "2026-03-10 07:40"), 2)],
                         self.listings(["2026-03-10 07:40"]))
        self.assertEqual(kept_body, self.copy_bytes())
        self.assertEqual(2, len(os.listdir(self.build.guide_copy_dir())), "no part left")
        # Whole again: the new guide replaces the copy.
        self.server.mode = "ignore"
        self.assertEqual([(rows(self.server.guide, "2026-03-10 07:45"), 3)],
                         self.listings(["2026-03-10 07:45"]))
        self.assertEqual(self.server.body, self.copy_bytes())

    def test_two_sources_each_with_its_copy_and_validators(self):
        # This server feeds [yle1], the other [yle2] and [mtv3].
        other = GuideServer()
        other.__enter__()
        self.addCleanup(other.__exit__)
        self.server.set_guide(1, day_guide(1, ["[yle1]"]))
        other.set_guide(1, day_guide(1, ["[yle2]", "[mtv3]"]))
        self.build.set_registry({harness.SITE_KEY: {
            "XmltvSource": self.server.url() + "|" + other.url()}})
        host = SteppedHost(self.build, "Ruutix", "2026-03-10 05:10:00", [CALL] * 3)
        first = host.answer()
        other.set_guide(2, day_guide(2, ["[yle2]", "[mtv3]"]))
        host.step("2026-03-10 11:10:00")
        second = host.answer()
        host.step("2026-03-10 11:30:00")
        third = host.answer()
        host.finish()
        # The first answers 304, the other sends its new guide: a success,
        # so no try at 11:30.
        self.assertEqual([rows(day_guide(1), "2026-03-10 05:10"),
                          rows(other.guide, "2026-03-10 11:10", day_guide(1)),
                          rows(other.guide, "2026-03-10 11:30", day_guide(1))],
                         [first, second, third])
        self.assertEqual((2, 1, 2, 2), (self.server.requests, self.server.bodies,
                                        other.requests, other.bodies))
        # A start with the other down: both from their copies, the next try
        # fifteen minutes on.
        other.mode = "down"
        host = SteppedHost(self.build, "Ruutix", "2026-03-10 12:00:00", [CALL] * 3)
        got = [host.answer()]
        for when in ("2026-03-10 12:14:00", "2026-03-10 12:16:00"):
            host.step(when)
            got.append((host.answer(), other.requests))
        host.finish()
        self.assertEqual([rows(other.guide, "2026-03-10 12:00", day_guide(1)),
                          (rows(other.guide, "2026-03-10 12:14", day_guide(1)), 3),
                          (rows(other.guide, "2026-03-10 12:16", day_guide(1)), 4)], got)
        self.assertEqual(1, self.server.bodies)

    def test_describe_says_where_the_listing_comes_from(self):
        out = SteppedHost(self.build, "Ruutix", "2026-03-10 05:10:00", []).finish()
        lines = out.decode("cp1252").replace("\r\n", "\n").splitlines()
        self.assertIn("copy: none yet (%s)" % self.build.host_path(self.copy), lines)
        self.assertIn("listing from: the source", lines)
        self.server.requests = 0  # the describe's own read
        self.keep_a_copy()
        self.server.mode = "down"
        out = SteppedHost(self.build, "Ruutix", "2026-03-10 07:40:00", []).finish()
        lines = out.decode("cp1252").replace("\r\n", "\n").splitlines()
        self.assertIn("listing from: the copy (the source cannot be read)", lines)
        self.assertTrue([l for l in lines if l.startswith("fed: [yle1] by YleTV1.fi")])
        saved = "copy: %s, saved " % self.build.host_path(self.copy)
        self.assertTrue([l for l in lines if l.startswith(saved)], lines)
        if not self.build.windows:
            # plughost's own clock is the library's natively (under Wine the system's).
            self.assertIn(saved + "2 h 30 min ago", lines)


if __name__ == "__main__":
    harness.main()
