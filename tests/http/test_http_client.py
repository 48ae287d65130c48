"""HttpClient against real loopback peers, natively and (Windows build) under
Wine: the bundled listings site for the request bytes and the fault table,
and a small in-test server for replies that must arrive exactly so, whole
and one byte per send.
"""
import socket
import threading
import time
import unittest

import http_test_support as support
from http_test_support import expected_request, fetch_with_client, raw_get
from site_client import ListingSite
import harness

PAGE = "/tvopas/?pg=%d&vw=channels&sh=all"
SHORT_TIMEOUT_MS = 1500


class AgainstTheSite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.build = harness.build()
        cls.site = ListingSite(date="2026-12-23", time="20:15").start()

    @classmethod
    def tearDownClass(cls):
        cls.site.stop()

    def setUp(self):
        self.site.clear_faults()
        self.site.log(clear=True)

    def url(self, path, host="127.0.0.1"):
        return "http://%s:%d%s" % (host, self.site.port, path)

    def test_request_bytes_and_bodies(self):
        port = self.site.port
        urls = [self.url(PAGE % 1),
                "http://localhost:%d" % port,
                "HtTp://LocalHost:%d/TvOpas/Mixed?Case=Kept" % port,
                "https://127.0.0.1:%d/tvopas/" % port]
        results = fetch_with_client(self.build, urls)
        log = [entry["raw"] for entry in self.site.log()]
        self.assertEqual(log, [expected_request(PAGE % 1, "127.0.0.1"),
                               expected_request("/", "LOCALHOST"),
                               expected_request("/TvOpas/Mixed?Case=Kept", "LOCALHOST")])
        self.assertTrue(results[0].ok)
        self.assertEqual(results[0].body, raw_get(port, PAGE % 1)[1])
        self.assertGreater(len(results[0].body), 150000)
        self.assertTrue(results[1].ok)  # the site's index page
        self.assertIn(b"<h1>Tv-opas</h1>", results[1].body)
        # A status other than 200 is a successful fetch with an empty body:
        # no error page is taken for a listing, and no try is repeated.
        self.assertTrue(results[2].ok)
        self.assertIn(b"404 Not Found", raw_get(port, "/TvOpas/Mixed?Case=Kept")[1])
        self.assertEqual(results[2].body, b"")
        # The secure scheme fails before any connection: the site saw three.
        self.assertFalse(results[3].ok)
        self.assertEqual(results[3].failure, "failed")

    def test_fault_table(self):
        # mode: (page, outcome): "ok" with the body the site sends without
        # the connection fault, "empty" for success with an empty body,
        # "fail" for a failed exchange, "too long" for a body past the
        # page's capacity.
        table = {
            "close_in_header": (2, "empty"),
            # The header names a Content-Length that never comes.
            "close_after_header": (3, "fail"),
            "reset_body": (4, "fail"),
            "stall": (5, "fail"),
            "stall_body": (6, "fail"),
            "error_404": (7, "empty"),
            "bare_lf": (9, "ok"),
            "drip": (10, "ok"),
            "oversize": (11, "too long"),
            "no_cells": (12, "ok"),
            "empty_next_day": (13, "ok"),
            "no_hide_link": (14, "ok"),
            "none": (15, "ok"),
            "close_in_body": (16, "fail"),
            "error_500": (17, "empty"),
            "endless_header": (18, "fail"),
            "nul_byte": (19, "ok"),
        }
        for mode, (pg, _) in table.items():
            if mode != "none":
                self.site.set_fault(mode, pg=pg, count=1)
        fetched = fetch_with_client(self.build, [self.url(PAGE % pg) for pg, _ in table.values()],
                                    timeout_ms=SHORT_TIMEOUT_MS)
        results = dict(zip(table, fetched))  # mode: its fetch's result
        for mode, (pg, outcome) in table.items():
            result = results[mode]
            if outcome in ("fail", "too long"):
                self.assertFalse(result.ok, mode)
                self.assertEqual(result.failure, "failed" if outcome == "fail" else outcome, mode)
                continue
            self.assertTrue(result.ok, "%s: %r" % (mode, result))
            if outcome == "empty":
                self.assertEqual(result.body, b"", mode)
                continue
            # The same reply again, fetched from Python, is the expected body.
            if mode in ("no_cells", "empty_next_day", "no_hide_link", "nul_byte"):
                self.site.set_fault(mode, pg=pg, count=1)
            self.assertEqual(result.body, raw_get(self.site.port, PAGE % pg)[1], mode)
        stalls = {mode: r.ms for mode, r in results.items() if "stall" in mode}
        for mode, ms in stalls.items():
            self.assertGreaterEqual(ms, SHORT_TIMEOUT_MS - 100, mode)
            self.assertLess(ms, SHORT_TIMEOUT_MS + 3000, mode)
        self.assertIn(b"\0", results["nul_byte"].body)
        # Natively the endless header fails at its size limit, long before the
        # budget; under Wine a receive per byte is slower, and the budget ends it.
        if not self.build.windows:
            self.assertLess(results["endless_header"].ms, SHORT_TIMEOUT_MS)

    def test_refused_and_unknown_host(self):
        self.site.start_refusing()
        refused, unknown = fetch_with_client(
            self.build, [self.url(PAGE % 1), "http://no-such-host.invalid/tvopas/"])
        self.site.clear_faults()
        for result in (refused, unknown):
            self.assertEqual((result.ok, result.failure), (False, "failed"))
            self.assertLess(result.ms, 2000)


# Replies of the in-test server: name -> (reply bytes, expected outcome).
# The expected outcome is the body, or None for a failed exchange.
BLOCK_BODIES = {n: bytes((i * 7 + 1) % 256 for i in range(n)) for n in (511, 512, 1022, 1023)}
REPLIES = {
    "crlf": (b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html>\r\nbody\r\n",
             b"<html>\r\nbody\r\n"),
    "bare_lf": (b"HTTP/1.0 200 OK\nX-A: b\n\nbody\n", b"body\n"),
    "cr_inside_lines": (b"HTTP/1.0 200 OK\r\nX-A: a\rb\r\n\r\r\nrest", b"rest"),
    "body_starts_with_lf": (b"HTTP/1.0 200 OK\r\n\r\n\nX\r\n", b"\nX\r\n"),
    "header_never_ends": (b"HTTP/1.0 200 OK\r\nX-A: b\r\n", b""),
    "nothing_at_all": (b"", b""),
    "leading_empty_line": (b"\n\nafter", b"\nafter"),
    "eight_bit_body": (b"HTTP/1.0 200 OK\r\n\r\n" + b"\x00\xe4\xf6\xff&amp;" * 300,
                       b"\x00\xe4\xf6\xff&amp;" * 300),
    # Only 200 gives the body; a listing-like body of another status is none.
    "status_500": (b"HTTP/1.0 500 Internal Server Error\r\nContent-Length: 20\r\n\r\n"
                   b"<td class=\"first\">x", b""),
    "status_301": (b"HTTP/1.1 301 Moved Permanently\r\nLocation: /x\r\n\r\nbody", b""),
    "status_404_cut": (b"HTTP/1.0 404 Not Found\r\nContent-Length: 999\r\n\r\nshort", b""),
    "status_200_http11": (b"HTTP/1.1 200 OK\r\n\r\nbody", b"body"),
    # A body shorter than its Content-Length was cut on the way.
    "length_whole": (b"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nabcd", b"abcd"),
    "length_short": (b"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabcd", None),
    "length_lower_case_short": (b"HTTP/1.0 200 OK\r\ncontent-length:  5\r\n\r\nabcd", None),
    "length_then_closed_in_header": (b"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n", None),
    "length_huge": (b"HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nab",
                    None),
    # The header's size limit: 64 KiB with its empty line, and one byte more.
    "header_at_limit": (b"HTTP/1.0 200 OK\r\nX-A: " + b"a" * (65536 - 26) + b"\r\n\r\nbody",
                        b"body"),
    "header_past_limit": (b"HTTP/1.0 200 OK\r\nX-A: " + b"a" * (65537 - 26) + b"\r\n\r\nbody",
                          None),
    "gzip_header_ignored": (b"HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n"
                            b"Content-Length: 3\r\n\r\n\x1f\x8b\x08more-than-three",
                            b"\x1f\x8b\x08more-than-three"),
}
for n, body in BLOCK_BODIES.items():
    REPLIES["block_%d" % n] = (b"HTTP/1.0 200 OK\r\n\r\n" + body, body)
RESET_REPLY = b"HTTP/1.0 200 OK\r\n\r\n" + b"partial body " * 100


class ReplyServer:
    """Serves /NAME/whole and /NAME/drip: the reply of REPLIES[NAME] in one
    send or one byte per send, then an orderly close; /reset/MODE sends part
    of a body and resets the connection."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.listener.settimeout(0.2)
        self.port = self.listener.getsockname()[1]
        self.requests = []
        self.stopping = False
        self.deadline = time.monotonic() + 120
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stopping and time.monotonic() < self.deadline:
            try:
                conn, _ = self.listener.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self.answer, args=(conn,), daemon=True).start()
        self.listener.close()

    def answer(self, conn):
        conn.settimeout(10)
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(4096)
            if not chunk:
                break
            data += chunk
        self.requests.append(data)
        _, name, how = data.split(b" ")[1].decode("ascii").split("/")
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        reply = RESET_REPLY if name == "reset" else REPLIES[name][0]
        if how == "whole":
            conn.sendall(reply)
        else:
            for i in range(len(reply)):
                conn.sendall(reply[i:i + 1])
                time.sleep(0.0002)
        if name == "reset":
            time.sleep(0.2)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\0\0\0\0\0\0\0")
            conn.close()
            return
        conn.shutdown(socket.SHUT_WR)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass
        conn.close()

    def stop(self):
        self.stopping = True
        self.thread.join(5)


class ExactReplies(unittest.TestCase):
    def test_replies_whole_and_byte_by_byte(self):
        server = ReplyServer()
        try:
            cases = [(name, how) for name in sorted(REPLIES) for how in ("whole", "drip")
                     if not name.startswith("header_")]
            cases += [("reset", "whole"), ("reset", "drip")]
            urls = ["http://127.0.0.1:%d/%s/%s" % (server.port, name, how) for name, how in cases]
            results = fetch_with_client(harness.build(), urls, timeout_ms=5000)
            # The 64 KiB headers only whole, and with the library's own budget:
            # read a byte per receive, under Wine they take seconds.
            limits = [(name, "whole") for name in sorted(REPLIES) if name.startswith("header_")]
            urls = ["http://127.0.0.1:%d/%s/%s" % (server.port, name, how) for name, how in limits]
            results += fetch_with_client(harness.build(), urls)
            cases += limits
        finally:
            server.stop()
        for (name, how), result in zip(cases, results):
            if name == "reset" or REPLIES[name][1] is None:
                self.assertFalse(result.ok, "%s %s: %r" % (name, how, result))
                self.assertEqual(result.failure, "failed", how)
                continue
            self.assertTrue(result.ok, "%s %s: %r" % (name, how, result))
            self.assertEqual(result.body, REPLIES[name][1], "%s %s" % (name, how))
        self.assertEqual(len(server.requests), len(cases))

    def test_connect_that_never_completes_times_out(self):
        # A listener whose queue is full drops further connection attempts, so
        # the connect itself has to give up.
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(0)
        port = listener.getsockname()[1]
        fillers = []
        try:
            for _ in range(4):
                s = socket.socket()
                s.setblocking(False)
                s.connect_ex(("127.0.0.1", port))
                fillers.append(s)
            time.sleep(0.2)
            probe = socket.socket()
            probe.settimeout(0.5)
            try:
                probe.connect(("127.0.0.1", port))
                self.skipTest("this system does not drop connections to a full queue")
            except socket.timeout:
                pass
            finally:
                probe.close()
            result, = fetch_with_client(harness.build(), ["http://127.0.0.1:%d/" % port],
                                        timeout_ms=SHORT_TIMEOUT_MS)
            self.assertFalse(result.ok)
            self.assertGreaterEqual(result.ms, SHORT_TIMEOUT_MS - 100)
            self.assertLess(result.ms, SHORT_TIMEOUT_MS + 3000)
        finally:
            for s in fillers:
                s.close()
            listener.close()


if __name__ == "__main__":
    harness.main()
