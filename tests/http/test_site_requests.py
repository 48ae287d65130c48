"""The bundled listings site against hostile callers: its control addresses
are off without --control and refuse a web page's requests with it, its
request log stays bounded, every malformed request gets a status line, a
second start on a busy port says so, and --stop stops it through its stop
file.

Run by CTest as: python3 test_site_requests.py --build B --windows W --source S
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
import import_paths  # noqa: E402,F401
import harness  # noqa: E402
from http_test_support import closed_reply, random_request_line, raw_get, status_of  # noqa: E402
from site_client import ListingSite  # noqa: E402

SITE = os.path.join(SOURCE, "site")
SAMPLE = os.path.join(SOURCE, "tests", "xmltv", "sample.xml")
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
ENV = dict(os.environ, TZ="Europe/Helsinki")
LISTING = "/tvopas/?pg=1&vw=channels&sh=all"


def get(site, target, headers=None):
    """(status, reply) of a GET with the given header lines (bytes) as
    the request's; by default the Host of the site's own address."""
    if headers is None:
        headers = [b"Host: " + site.host.encode("ascii")]
    request = b"GET " + target + b" HTTP/1.0\r\n" + b"".join(h + b"\r\n" for h in headers)
    reply = closed_reply(site.port, request + b"\r\n")
    return status_of(reply), reply


class ControlAddresses(unittest.TestCase):
    """What a web page can make a browser send: a plain GET (an <img>) with
    the site as its Host, or any request with an Origin, or another Host
    (a name of the page's own that resolves to 127.0.0.1)."""

    def still_serves(self, site):
        status, reply = get(site, LISTING.encode("ascii"))
        self.assertEqual(200, status)
        self.assertIn(b"Tv-opas", reply)
        self.assertIsNone(site.process.poll())

    def test_without_control_they_do_not_exist(self):
        with ListingSite(date="2026-12-23", time="20:15", control=False) as site:
            for target in (b"/_control/fault?mode=stall", b"/_control/now?date=2030-01-01",
                           b"/_control/log", b"/_control/stop"):
                status, reply = get(site, target)
                self.assertEqual(404, status, target)
                self.assertIn(b"Sivua ei l\xf6ydy", reply)
            time.sleep(0.3)
            self.still_serves(site)
            _, page = raw_get(site.port, LISTING)
            self.assertTrue(b"<h1>Tv-opas Ke 23.12.2026</h1>" in page)  # the clock stayed

    def test_with_control_only_the_sites_own_client_is_answered(self):
        with ListingSite(date="2026-12-23", time="20:15") as site:
            own = b"Host: " + site.host.encode("ascii")
            refused = [
                [own, b"Origin: http://example.com"],
                [own, b"Origin: null"],
                [b"Host: example.com:%d" % site.port],
                [b"Host: 127.0.0.1"],
                [own, own],
                [],
            ]
            for headers in refused:
                for target in (b"/_control/stop", b"/_control/fault?mode=stall",
                               b"/_control/now?date=2030-01-01"):
                    status, _ = get(site, target, headers)
                    self.assertEqual(403, status, (target, headers))
            time.sleep(0.3)
            self.still_serves(site)
            self.assertEqual("2026-12-23T20:15:00", site.set_now("2026-12-23", "20:15")["now"])
            self.assertEqual(200, get(site, b"/_control/stop", [own.upper()])[0])
            site.process.wait(timeout=10)


class RequestLog(unittest.TestCase):
    def test_log_keeps_the_last_thousand_requests_cut_to_1_kib(self):
        with ListingSite(date="2026-12-23", time="20:15") as site:
            filler = "x" * 3000
            for n in range(2000):
                raw_get(site.port, "/nothing/%d/%s" % (n, filler if n % 2 else ""))
            log = site.log()
            self.assertEqual(1000, len(log))
            self.assertTrue(all(len(entry["raw"]) <= 1024 for entry in log))
            self.assertTrue(log[-1]["request_line"].startswith("GET /nothing/1999/xxx"))
            self.assertEqual("GET /nothing/1000/ HTTP/1.0", log[0]["request_line"])
            self.assertEqual(["Host: 127.0.0.1"], log[0]["headers"])


# Requests that once ended in a traceback (the connection closed without a
# status line): (request line, status of the reply). The site runs in
# XMLTV mode with control on, so detail pages and control addresses exist.
BAD_REQUESTS = [
    (b"GET /\x81 HTTP/1.0", 404),
    (b"GET /tvopas/\x80\x9f?pg=1&vw=channels HTTP/1.0", 404),
    (b"GET /tvopas/ohjelma/?id=%C2%B2 HTTP/1.0", 404),
    (b"GET /tvopas/ohjelma/?id=" + b"7" * 5000 + b" HTTP/1.0", 404),
    (b"GET /tvopas/?pg=1&vw=channels&dy=31.12.9999 HTTP/1.0", 404),
    (b"GET /tvopas/?pg=1&vw=channels&dy=01.01.0001 HTTP/1.0", 404),
    (b"GET /_control/fault?mode=error_404&pg=x HTTP/1.0", 400),
    (b"GET /_control/fault?mode=error_404&count=%C2%B2 HTTP/1.0", 400),
    (b"GET /_control/fault?mode=slow_body&seconds=x HTTP/1.0", 400),
    (b"GET /_control/fault?mode=slow_body&seconds=1e999 HTTP/1.0", 400),
    (b"GET /_control/fault?mode=refuse&seconds=nan HTTP/1.0", 400),
    (b"GET /_control/fault?mode=refuse&seconds=-1 HTTP/1.0", 400),
    (b"GET /_control/now?date=tomorrow HTTP/1.0", 400),
    (b"GET /_control/now?date=2026-12-23&time=25:00 HTTP/1.0", 400),
    (b"GET /_control/now?date=9999-12-31 HTTP/1.0", 400),
    (b"GET /_control/now?date=0001-01-01&time=00:00 HTTP/1.0", 400),
    (b"GET /_control/schedule?pg=" + b"1" * 5000 + b" HTTP/1.0", 400),
]


class MalformedRequests(unittest.TestCase):
    def xmltv_site(self):
        """The site in XMLTV mode with control on; its standard error in a file."""
        errors = tempfile.TemporaryFile()
        self.addCleanup(errors.close)
        site = ListingSite(date="2026-10-24", time="20:15", lifetime=240, env=ENV,
                           extra_args=["--xmltv", SAMPLE], stderr=errors).start()
        self.addCleanup(site.stop)
        return site, errors

    def assert_no_traceback(self, site, errors):
        site.stop()
        errors.seek(0)
        text = errors.read().decode("utf-8", "replace")
        self.assertNotIn("Traceback", text)
        self.assertNotIn("failed", text)

    def test_each_gets_a_400_or_404_page(self):
        site, errors = self.xmltv_site()
        host = b"Host: " + site.host.encode("ascii")
        for line, expected in BAD_REQUESTS:
            reply = closed_reply(site.port, line + b"\r\n" + host + b"\r\n\r\n")
            self.assertEqual(expected, status_of(reply), line[:80])
            self.assertIn(b"Content-Length: %d" % len(reply.split(b"\r\n\r\n", 1)[1]), reply)
        self.assertEqual(200, get(site, LISTING.encode("ascii"))[0])
        self.assertEqual("2026-10-25", site.schedule(1, "next")["date"])  # the clock stayed
        self.assert_no_traceback(site, errors)

    def test_random_request_lines_all_get_a_status_line(self):
        site, errors = self.xmltv_site()
        host = b"Host: " + site.host.encode("ascii")
        rng = random.Random(1937)
        started = time.monotonic()
        unanswered = []
        for _ in range(10000):
            line = random_request_line(rng)
            reply = closed_reply(site.port, line + b"\r\n" + host + b"\r\n\r\n")
            if status_of(reply) not in (200, 400, 404):
                unanswered.append((line[:120], reply[:60]))
        seconds = time.monotonic() - started
        self.assertEqual([], unanswered[:5], "%d of 10000" % len(unanswered))
        self.assertLess(seconds, 90)
        self.assert_no_traceback(site, errors)


def standard_error_can_be_closed():
    """Whether Python started with descriptor 2 closed sees no standard error,
    as under pythonw. A preloaded clock library (the shifted-clock runs)
    opens a file at start that takes the free descriptor."""
    done = subprocess.run(["/bin/sh", "-c", 'exec "$0" -c "import sys; print(sys.stderr is None)" 2>&-',
                           PYTHON], env=ENV, stdout=subprocess.PIPE, timeout=60)
    return done.stdout.strip() == b"True"


class SecondStartAndStop(unittest.TestCase):
    """The site as a desktop runs it: a copy of its folder, standard error
    on a console or absent (pythonw), its stop file beside its notes log."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="site_desktop_")
        self.addCleanup(shutil.rmtree, self.folder, True)
        for name in os.listdir(SITE):
            if name.endswith(".py") or name == "channel-map.tsv":
                shutil.copy(os.path.join(SITE, name), self.folder)
        shutil.copy(SAMPLE, os.path.join(self.folder, "tvopas.xml"))
        self.stop_file = os.path.join(self.folder, "listings-site.stop")
        self.notes = os.path.join(self.folder, "listings-site.log")

    def site_command(self, *args):
        return [PYTHON, os.path.join(self.folder, "listings_site.py")] + list(args)

    def start_first(self):
        site = ListingSite(script=os.path.join(self.folder, "listings_site.py"), env=ENV,
                           control=False, date="2026-10-24", time="20:15", lifetime=120,
                           stop_file=self.stop_file, extra_args=["--xmltv", SAMPLE])
        site.start()
        self.addCleanup(site.stop)
        return site

    def run_site(self, *args, without_stderr=False):
        """(exit status, standard error) of a site run to its end."""
        command = self.site_command(*args)
        if without_stderr:
            # As pythonw starts it: no standard error at all.
            command = ["/bin/sh", "-c", 'exec "$@" 2>&-', "sh"] + command
        done = subprocess.run(command, cwd=self.folder, env=ENV, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return done.returncode, done.stderr.decode("utf-8", "replace")

    def test_second_start_on_a_busy_port_says_so_and_ends(self):
        first = self.start_first()
        with open(self.stop_file) as f:
            stop_text = f.read()
        line = "port %d is in use: is the site already running?" % first.port
        second = ("--port", str(first.port), "--lifetime", "5", "--xmltv", "tvopas.xml")
        code, errors = self.run_site(*second)
        self.assertEqual((1, "listings_site: %s\n" % line), (code, errors))
        if standard_error_can_be_closed():
            code, errors = self.run_site(*second, without_stderr=True)
            self.assertEqual((1, ""), (code, errors))
            with open(self.notes, encoding="utf-8") as f:
                notes = f.read().splitlines()
            self.assertEqual(1, len(notes), notes)
            self.assertTrue(notes[0].endswith(" listings_site: " + line), notes)
        with open(self.stop_file) as f:
            self.assertEqual(stop_text, f.read())
        self.assertEqual(200, get(first, LISTING.encode("ascii"))[0])

    def test_stop_needs_the_secret_of_the_stop_file(self):
        first = self.start_first()
        if os.name == "posix":
            self.assertEqual(0o600, os.stat(self.stop_file).st_mode & 0o777)
        with open(self.stop_file) as f:
            address, secret = f.read().split()
        self.assertEqual(first.host, address)
        own = b"Host: " + address.encode("ascii")
        right = b"Stop-Secret: " + secret.encode("ascii")
        # The secret with its last digit changed (to "0", or "1" when it is "0").
        wrong_digit = "1" if secret.endswith("0") else "0"
        wrong = b"Stop-Secret: " + (secret[:-1] + wrong_digit).encode("ascii")
        for method, headers in ((b"POST", [own]), (b"POST", [own, wrong]),
                                (b"GET", [own, right]), (b"POST", [own, right, right]),
                                (b"POST", [own, right, b"Origin: http://example.com"]),
                                (b"POST", [b"Host: example.com:%d" % first.port, right])):
            request = (method + b" /_site/stop HTTP/1.0\r\n" +
                       b"".join(h + b"\r\n" for h in headers) + b"\r\n")
            self.assertEqual(403, status_of(closed_reply(first.port, request)), headers)
        self.assertEqual(200, get(first, LISTING.encode("ascii"))[0])

        code, errors = self.run_site("--stop")  # the stop file beside the notes log
        self.assertEqual((0, "listings_site: the site on %s has stopped\n" % address),
                         (code, errors))
        self.assertEqual(0, first.process.wait(timeout=10))
        self.assertFalse(os.path.exists(self.stop_file))
        code, errors = self.run_site("--stop")
        self.assertEqual(1, code)
        self.assertIn("is the site running?", errors)


if __name__ == "__main__":
    harness.main()
