"""The listings site in XMLTV mode with feeds as they come: a fetch that
trickles is given up at its time budget, a download is parsed as it comes
(not held whole), a guide too large unpacked is refused, the map's lines
for channels the pages have no tag for are listed but not served, and a
detail page cuts its texts.

Run by CTest as: python3 test_xmltv_feeds.py --build B --windows W --source S
"""
import gzip
import http.server
import os
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import site_scrape  # noqa: E402
from site_client import ListingSite  # noqa: E402

SITE = os.path.join(SOURCE, "site", "listings_site.py")
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
ENV = dict(os.environ, TZ="Europe/Helsinki")
MIB = 1 << 20

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
        '<channel id="YleTV1.fi@SD"><display-name>Yle TV1</display-name></channel>\n'
        '<programme start="20261224060000 +0200" stop="20261224070000 +0200" '
        'channel="YleTV1.fi@SD"><title lang="fi">Aamu</title></programme>\n')
GUIDE = (HEAD + "</tv>\n").encode("utf-8")


def run_site(*args, timeout=120):
    """The site run to its end: (return code, stdout, stderr) as text."""
    done = subprocess.run([PYTHON, SITE, "--port", "0", "--lifetime", "1"] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV,
                          timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def peak_memory_mib(*args):
    """The site's peak resident memory (MiB) over a run, and its stderr."""
    probe = ("import resource, subprocess, sys\n"
             "done = subprocess.run(sys.argv[1:], stderr=subprocess.PIPE)\n"
             "sys.stderr.buffer.write(done.stderr)\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    done = subprocess.run([PYTHON, "-c", probe, PYTHON, SITE, "--port", "0", "--lifetime", "1",
                           "--date", "2026-12-24", "--time", "12:00"] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV, timeout=240)
    return int(done.stdout) / 1024.0, done.stderr.decode("utf-8")


class Feed(http.server.BaseHTTPRequestHandler):
    """A guide feed on loopback: serves `body` whole, or trickles its header
    or its body a byte at a time."""
    body = GUIDE
    mode = "serve"

    def do_GET(self):
        if Feed.mode == "trickle header":
            for byte in b"HTTP/1.0 200 OK\r\nX-Padding: " + b"x" * 10000:
                if not self.send_bytes(bytes([byte])):
                    return
            return
        self.send_response(200)
        self.send_header("Content-Length", str(len(Feed.body)))
        self.end_headers()
        if Feed.mode == "trickle body":
            for i in range(len(Feed.body)):
                if not self.send_bytes(Feed.body[i:i + 1]):
                    return
            return
        self.wfile.write(Feed.body)

    def send_bytes(self, data):
        try:
            self.wfile.write(data)
            self.wfile.flush()
        except OSError:
            return False
        time.sleep(0.1)
        return True

    def log_message(self, *args):
        pass


class ThreadingServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class Feeds(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        server = ThreadingServer(("127.0.0.1", 0), Feed)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.url = "http://127.0.0.1:%d/guide.xml" % server.server_address[1]
        Feed.body, Feed.mode = GUIDE, "serve"

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_a_trickling_fetch_ends_at_its_budget(self):
        for mode in ("trickle header", "trickle body"):
            with self.subTest(mode=mode):
                Feed.mode = mode
                started = time.monotonic()
                code, _, err = run_site("--xmltv", self.url, "--fetch-seconds", "2")
                took = time.monotonic() - started
                self.assertEqual(code, 1, err)
                self.assertIn("timed out (a fetch may take 2 s at most)", err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertLess(took, 6)
        Feed.mode = "serve"
        code, _, err = run_site("--xmltv", self.url, "--fetch-seconds", "2",
                                "--date", "2026-12-24", "--time", "12:00")
        self.assertEqual(code, 0, err)
        self.assertIn("1 tags mapped, 1 programmes kept", err)

    def test_a_download_is_parsed_as_it_comes(self):
        # 60 MiB of another channel's programmes around one mapped one: the
        # URL costs about what the same file costs, not the guide's size more.
        filler = ('<programme start="20261224%02d0000 +0200" channel="Muu.fi"><title>%s'
                  '</title></programme>\n')
        parts = [HEAD]
        size = len(HEAD)
        while size < 60 * MIB:
            part = filler % (size % 24, "x" * 2000)
            parts.append(part)
            size += len(part)
        Feed.body = ("".join(parts) + "</tv>\n").encode("utf-8")
        path = self.write("big.xml", Feed.body)
        from_file, err = peak_memory_mib("--xmltv", path)
        self.assertIn("1 programmes kept", err)
        from_url, err = peak_memory_mib("--xmltv", self.url)
        self.assertIn("1 programmes kept", err)
        print("peak memory: file %.0f MiB, URL %.0f MiB" % (from_file, from_url))
        self.assertLess(from_url, from_file + 15)

    def test_a_guide_too_large_unpacked_is_refused(self):
        path = os.path.join(self.folder, "bomb.xml.gz")
        with gzip.open(path, "wb", compresslevel=1) as f:
            f.write(HEAD.encode("utf-8"))
            blanks = b" " * MIB
            for _ in range(513):
                f.write(blanks)
            f.write(b"</tv>\n")
        self.assertLess(os.path.getsize(path), 4 * MIB)
        code, _, err = run_site("--xmltv", path)
        self.assertEqual(code, 1, err)
        self.assertIn("the guide is larger than 512 MiB unpacked; refused", err)
        self.assertEqual(len(err.splitlines()), 1, err)

    def test_lines_for_channels_without_a_tag_are_listed_not_served(self):
        guide = (HEAD + '<channel id="Kutonen.fi@HD"><display-name>Kutonen HD</display-name>'
                 '</channel>\n<programme start="20261224060000 +0200" channel="Liv.fi">'
                 '<title>Liv</title></programme>\n</tv>\n').encode("utf-8")
        code, out, err = run_site("--xmltv", self.write("feed.xml", guide), "--list-channels")
        self.assertEqual((code, err), (0, ""))
        lines = out.splitlines()
        self.assertIn("YleTV1.fi@SD\tYle TV1\t[yle1]", lines)
        self.assertIn("Kutonen.fi@HD\tKutonen HD\t[kutonen] (not served)", lines)
        self.assertIn("Liv.fi\t\t[liv] (not served)", lines)
        self.assertTrue(any(l.startswith("# map lines the site does not serve (not a channel "
                                         "tag of its pages): [kutonen] [liv]") for l in lines))
        # A guide of such channels alone maps nothing the site serves.
        only = guide.replace(b"YleTV1.fi@SD", b"Muu.example").replace(b"Yle TV1", b"Muu")
        code, _, err = run_site("--xmltv", self.write("only.xml", only))
        self.assertEqual(code, 1)
        self.assertIn("none of its 3 channels is in the channel map", err)

    def test_a_detail_page_cuts_its_texts(self):
        long_text = "Pitkä " * 200000
        guide = (HEAD.replace("<title lang=\"fi\">Aamu</title>",
                              "<title>%s</title><sub-title>%s</sub-title><desc>%s</desc>"
                              "<category>%s</category><url>https://e.example/%s</url>"
                              % ((long_text,) * 5)) + "</tv>\n").encode("utf-8")
        self.assertGreater(len(guide), 5 * MIB)
        with ListingSite(date="2026-12-24", time="12:00", lifetime=60, env=ENV,
                         extra_args=["--xmltv", self.write("long.xml", guide)]) as site:
            with urllib.request.urlopen(site.url("/tvopas/?pg=1&vw=channels&sh=all")) as r:
                page = r.read()
            link = site_scrape.columns(page, 5)[0][0][2]
            with urllib.request.urlopen(site.url(link.decode())) as reply:
                detail = reply.read().decode("utf-8")
        self.assertLess(len(detail), 4000)
        self.assertIn('<h1 class="nimi">Pitkä Pitkä', detail)
        self.assertIn('...</h1>', detail)
        self.assertNotIn('class="linkki"', detail)


if __name__ == "__main__":
    harness.main()
