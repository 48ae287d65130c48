"""One guide, one outcome in both builds: guides in the encodings Finnish
guides come in, and guides with what the native XML reader refuses (NUL
bytes, undefined entities, references to no character, invalid UTF-8),
through plughost and the real library (natively; under Wine the DLL with
the system's XML reader behind its checked stream). Each case is the
listing shown, rows or the no-data text, and the time to return.

Runs of more than 1 MiB without "<" or ">" (a 205 KB .gz of 200 MB of
blanks, a 2 MiB comment) fail the refresh; natively also with a listing
held from a good guide before, which stays.
"""
import gzip
import http.server
import os
import shutil
import socketserver
import tempfile
import threading
import time
import unittest

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from stepped_host import SteppedHost  # noqa: E402

NO_DATA = b"VIRHE: Ohjelmatietoja ei kyetty hakemaan"
WHEN = "2026-03-10 20:30"


def guide(first_title, declaration='<?xml version="1.0" encoding="UTF-8"?>', doctype="",
          after=b""):
    """Bytes of a guide of YleTV1.fi on 10 March 2026, its first title
    `first_title` (bytes, in the guide's encoding), then two more."""
    return (declaration.encode("ascii") + b"\n" + doctype.encode("ascii") + b"<tv>\n"
            b'<programme start="20260310200000 +0200" stop="20260310210000 +0200" '
            b'channel="YleTV1.fi"><title>' + first_title + b"</title></programme>\n"
            b'<programme start="20260310210000 +0200" stop="20260310220000 +0200" '
            b'channel="YleTV1.fi"><title>Toinen</title></programme>\n'
            b'<programme start="20260310220000 +0200" stop="20260310230000 +0200" '
            b'channel="YleTV1.fi"><title>Kolmas</title></programme>\n'
            b"</tv>\n" + after)


def rows(first):
    return b"20:00 " + first + b"%b21:00 Toinen%b22:00 Kolmas%b"


def utf16_guide():
    """UTF-16 with a byte order mark, over 8 KB (Wine's reader failed there)."""
    text = guide("Päivä".encode("utf-8")).decode("utf-8").replace(
        "</programme>\n", "<desc>%s</desc></programme>\n" % ("ö" * 5000), 1)
    return text.replace('encoding="UTF-8"', 'encoding="UTF-16"').encode("utf-16")


# (name, guide bytes, listing shown)
READ = [
    ("windows-1252 declared",
     guide(b"\x84T\xe4m\xe4\x93 \x96 \x8aakki \x80",
           '<?xml version="1.0" encoding="windows-1252"?>'),
     rows(b"\x84T\xe4m\xe4\x93 \x96 \x8aakki \x80")),
    ("ISO-8859-15 declared",
     guide(b"\xa4 \xa6\xa8 \xb4\xb8 \xbc\xbd \xbe \xe4",
           '<?xml version="1.0" encoding="ISO-8859-15"?>'),
     rows(b"\x80 \x8a\x9a \x8e\x9e \x8c\x9c \x9f \xe4")),
    ("UTF-16 over 8 KB", utf16_guide(), rows(b"P\xe4iv\xe4")),
    ("a comment of 300 KB", guide(b"Uutiset<!--" + b"c" * 300000 + b"-->"), rows(b"Uutiset")),
    ("an entity an external DTD may define",
     guide(b"A&nbsp;B", doctype='<!DOCTYPE tv SYSTEM "xmltv.dtd">\n'), rows(b"AB")),
]
REFUSED = [
    ("NUL bytes after </tv>", guide(b"Uutiset", after=b"\0" * 16)),
    ("an undefined entity", guide(b"A&nbsp;B")),
    ("a reference to no character", guide(b"A&#0;B")),
    ("invalid UTF-8 in a title", guide(b"Uutiset \xc3(")),
    ("Latin-1 bytes declared UTF-8", guide(b"P\xe4iv\xe4n uutiset")),
    ("an encoding neither build reads",
     guide(b"Uutiset", '<?xml version="1.0" encoding="KOI8-R"?>')),
    ("a 2 MiB comment", guide(b"Uutiset<!--" + b"c" * (2 << 20) + b"-->")),
    ("200 MB of blanks in a 205 KB .gz", None),
]


def blanks_gz():
    head = guide(b"Uutiset")
    cut = head.index(b"</title>")
    out = gzip.compress(head[:cut] + b" " * (200 << 20) + head[cut:], compresslevel=9)
    return out


class Guides(http.server.BaseHTTPRequestHandler):
    """Serves the server's bodies in turn, the last one from then on."""

    def do_GET(self):
        self.server.calls += 1
        bodies = self.server.bodies
        body = bodies.pop(0) if len(bodies) > 1 else bodies[0]
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class GuideBytes(unittest.TestCase):
    def setUp(self):
        self.build = harness.build()
        self.folder = tempfile.mkdtemp(dir=self.build.tmp_dir())
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def use_source(self, source):
        self.build.set_registry({
            harness.HOST_KEY: {"DirPath": self.build.host_path(self.folder)},
            harness.SITE_KEY: {"XmltvSource": source},
        })

    def shown(self, whens):
        """The listing at each time of `whens`, in one host, and the seconds it took."""
        calls = [["RunMeInBackground", "3", "e", "e", "", "[yle1]"] for _ in whens]
        began = time.monotonic()
        host = SteppedHost(self.build, "Ruutix", whens[0] + ":00", calls)
        out = []
        for i, when in enumerate(whens):
            if i:
                host.step(when + ":00")
            out.append(host.answer())
        host.finish()
        return out, time.monotonic() - began

    def shown_from_file(self, data):
        path = os.path.join(self.folder, "guide.xml")
        with open(path, "wb") as f:
            f.write(data)
        self.use_source(self.build.host_path(path))
        return self.shown([WHEN])

    def test_one_guide_one_outcome(self):
        cases = [(name, data, want) for name, data, want in READ]
        cases += [(name, data if data is not None else blanks_gz(), NO_DATA)
                  for name, data in REFUSED]
        for name, data, want in cases:
            with self.subTest(case=name):
                (listing,), took = self.shown_from_file(data)
                print("%s: %.2f s" % (name, took))
                self.assertEqual(want, listing)
                self.assertLess(took, 60)

    def test_a_refused_guide_keeps_the_listing_held(self):
        if self.build.windows:
            # The file clock moves local time only; the refresh's six hours
            # are reckoned on the system's UTC clock.
            self.skipTest("the file clock does not move the refresh schedule")
        good = guide(b"Uutiset")
        server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Guides)
        server.daemon_threads = True
        server.bodies = [good, blanks_gz()]
        server.calls = 0
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.use_source("http://127.0.0.1:%d/guide.xml" % server.server_address[1])
        # The second refresh, six hours on, reads the refused guide.
        (first, later), took = self.shown(["2026-03-10 14:05", "2026-03-10 20:10"])
        self.assertEqual(2, server.calls)
        self.assertEqual(rows(b"Uutiset"), later)
        self.assertLess(took, 60)


if __name__ == "__main__":
    harness.main()
