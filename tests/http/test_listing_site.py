"""The bundled listings site: its channel table agrees with the plug-in's,
its pages read the way the plug-in reads them and match what the site's
schedule says, and each fault mode does what it names.

Run by CTest as: python3 test_listing_site.py --build B --windows W --source S
"""
import os
import re
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import listings_pages  # noqa: E402
import site_scrape  # noqa: E402
from http_test_support import raw_exchange, raw_fetch, split_reply  # noqa: E402
from site_client import ListingSite  # noqa: E402

CAPACITY = 614399
CURRENT = "/tvopas/?pg=%d&vw=channels&sh=all"
NEXT = "/tvopas/?pg=%d&vw=channels&dy=%s"


class ChannelTableAgreement(unittest.TestCase):
    def test_pages_match_the_plugin_table(self):
        # The table the plug-in is built with, made from the site's pages.
        with open(os.path.join(harness.build().dir, "ruutix", "channel_table.cpp"),
                  encoding="ascii") as f:
            source = f.read()
        table = source[source.index("ChannelTable[kChannelPositions] = {"):]
        table = table[:table.index("};")]
        tags = re.findall(r'"(\[[^"]*\])"', table)
        counts_text = source[source.index("kPageChannelCounts[kPageCount] = {"):]
        counts = [int(n) for n in re.findall(r"\d+", counts_text[:counts_text.index("}")])]
        self.assertEqual([len(p) for p in listings_pages.PAGES], counts)
        self.assertEqual([t for p in listings_pages.PAGES for t in p], tags)


class Pages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = ListingSite(date="2026-12-23", time="20:15").start()

    @classmethod
    def tearDownClass(cls):
        cls.site.stop()

    def check_page(self, pg, body, expected, day):
        count = expected["channel_count"]
        self.assertLess(len(body), CAPACITY)
        self.assertTrue(body.startswith(b"<!DOCTYPE"))
        self.assertNotIn(b"\r\n", body)
        read = site_scrape.columns(body, count)
        for column, channel in zip(read, expected["channels"]):
            want = [(p["time"].encode("ascii"), p["title"].encode("latin-1"),
                     p["href"].encode("ascii") if p["href"] else None)
                    for p in channel["programmes"]]
            self.assertEqual(column, want, "page %d %s %s" % (pg, day, channel["tag"]))
            self.assertGreater(len(want), 10)

    def test_every_page_reads_as_its_schedule(self):
        for pg in range(1, 28):
            raw, end = raw_fetch(self.site.port, CURRENT % pg)
            head, body = split_reply(raw)
            self.assertEqual(end, "closed")
            self.assertTrue(head.startswith(b"HTTP/1.0 200 OK\r\n"))
            expected = self.site.schedule(pg)
            self.assertEqual(expected["day_key"], "261223")
            self.check_page(pg, body, expected, "current")
            self.assertEqual(site_scrape.day_key(body), b"261223")
            dy = site_scrape.next_day_value(body)
            self.assertEqual(dy, expected["next_day_value"].encode("ascii"))
            raw, _ = raw_fetch(self.site.port, NEXT % (pg, dy.decode("ascii")))
            _, next_body = split_reply(raw)
            tomorrow = self.site.schedule(pg, "next")
            self.assertEqual(tomorrow["date"], "2026-12-24")
            self.check_page(pg, next_body, tomorrow, "next")
            self.assertEqual(site_scrape.next_day_value(next_body), b"25.12.2026")

    def test_pages_have_the_real_sites_weight_and_texts(self):
        _, body = split_reply(raw_fetch(self.site.port, CURRENT % 1)[0])
        self.assertGreater(len(body), 150000)
        self.assertIn(b"&amp;", body)
        self.assertIn("ä".encode("cp1252"), body)
        self.assertEqual(body.count(b'<td class="first">'), 6)  # one per row
        _, single = split_reply(raw_fetch(self.site.port, CURRENT % 8)[0])
        self.assertEqual(single.count(b'<td class="firstlast">'), 6)
        titles = [p["title"] for c in self.site.schedule(1)["channels"] for p in c["programmes"]]
        titles += [p["title"] for pg in (2, 13, 14, 16, 17, 25)
                   for c in self.site.schedule(pg)["channels"] for p in c["programmes"]]
        self.assertTrue(any("&amp;" in t for t in titles))
        self.assertTrue(any(t != t.strip() for t in titles))
        # Times pass midnight within the TV day: the run falls once.
        times = [p["time"] for p in self.site.schedule(1)["channels"][0]["programmes"]]
        falls = sum(1 for a, b in zip(times, times[1:]) if b < a)
        self.assertEqual(falls, 1)

    def test_past_programmes_are_left_out_without_show_all(self):
        _, all_body = split_reply(raw_fetch(self.site.port, CURRENT % 1)[0])
        _, hidden = split_reply(raw_fetch(self.site.port, "/tvopas/?pg=1&vw=channels")[0])
        self.assertIn(b'class="program past"', all_body)
        self.assertNotIn(b'class="program past"', hidden)
        self.assertIn(b'class="program current"', hidden)
        self.assertNotIn(b">Piilota menneet<", hidden)

    def test_unknown_addresses_get_404(self):
        for path in ("/tvopas/?pg=28&vw=channels&sh=all", "/TVOPAS/?pg=1&vw=channels&sh=all",
                     "/tvopas/?pg=1&vw=channels&dy=31.02.2026", "/nothing"):
            head, _ = split_reply(raw_fetch(self.site.port, path)[0])
            self.assertTrue(head.startswith(b"HTTP/1.0 404 Not Found"), path)

    def test_log_holds_request_lines_and_headers(self):
        self.site.log(clear=True)
        raw_exchange(self.site.port,
                     b"GET /tvopas/?pg=3&vw=channels&sh=all HTTP/1.0\r\nUser-Agent: Test\r\n\r\n")
        log = self.site.log()
        self.assertEqual(len(log), 1)
        self.assertEqual(log[0]["raw"], "GET /tvopas/?pg=3&vw=channels&sh=all HTTP/1.0\r\n"
                                        "User-Agent: Test\r\n\r\n")
        self.assertEqual(log[0]["request_line"], "GET /tvopas/?pg=3&vw=channels&sh=all HTTP/1.0")
        self.assertEqual(log[0]["headers"], ["User-Agent: Test"])


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = ListingSite(date="2026-12-23", time="09:40").start()

    @classmethod
    def tearDownClass(cls):
        cls.site.stop()

    def tearDown(self):
        self.site.clear_faults()

    def reply(self, mode, path=CURRENT % 1, timeout=5.0):
        self.site.set_fault(mode, count=1)
        return raw_fetch(self.site.port, path, timeout)

    def test_connection_faults(self):
        raw, end = self.reply("close_in_header")
        self.assertEqual((end, split_reply(raw)[1]), ("closed", None))
        self.assertTrue(raw.startswith(b"HTTP/1.0 200 OK\r\n"))
        raw, end = self.reply("close_after_header")
        self.assertEqual((end, split_reply(raw)[1]), ("closed", b""))
        raw, end = self.reply("reset_body")
        self.assertEqual(end, "reset")
        raw, end = self.reply("stall", timeout=1.0)
        self.assertEqual((end, raw), ("timeout", b""))
        raw, end = self.reply("stall_body", timeout=1.0)
        self.assertEqual(end, "timeout")
        self.assertGreater(len(split_reply(raw)[1]), 1000)
        raw, end = self.reply("bare_lf")
        head, body = split_reply(raw)
        self.assertNotIn(b"\r", head)
        self.assertIn(b"\n\n<!DOCTYPE", raw)
        raw, end = self.reply("drip")
        self.assertEqual(split_reply(raw)[1], split_reply(raw_fetch(self.site.port, CURRENT % 1)[0])[1])

    def test_page_faults(self):
        head, body = split_reply(self.reply("error_404")[0])
        self.assertTrue(head.startswith(b"HTTP/1.0 404 Not Found\r\n"))
        self.assertIn(b"Sivua ei l\xf6ydy", body)
        body = split_reply(self.reply("oversize")[0])[1]
        self.assertEqual(len(body), 700000)
        self.assertGreater(body.find(b"</table>"), CAPACITY)
        body = split_reply(self.reply("no_cells")[0])[1]
        self.assertEqual(site_scrape.mark_cells(body).count(site_scrape.MARK), 0)
        self.assertEqual(site_scrape.next_day_value(body), b"24.12.2026")
        body = split_reply(self.reply("empty_next_day")[0])[1]
        self.assertEqual(site_scrape.next_day_value(body), b"")
        body = split_reply(self.reply("no_hide_link")[0])[1]
        self.assertIsNone(site_scrape.day_key(body))
        self.assertEqual(len(site_scrape.columns(body, 5)[0]), len(self.site.schedule(1)["channels"][0]["programmes"]))
        body = split_reply(self.reply("no_current_day")[0])[1]
        self.assertIsNone(site_scrape.next_day_value(body))

    def test_fault_rules_choose_page_day_and_count(self):
        self.site.set_fault("error_404", pg=2, day="next", count=2)
        ok = b"HTTP/1.0 200"
        def status(path):
            return raw_fetch(self.site.port, path)[0][:12]
        self.assertEqual(status(CURRENT % 2), ok)
        self.assertEqual(status(NEXT % (1, "24.12.2026")), ok)
        self.assertEqual(status(NEXT % (2, "24.12.2026")), b"HTTP/1.0 404")
        self.assertEqual(status(NEXT % (2, "24.12.2026")), b"HTTP/1.0 404")
        self.assertEqual(status(NEXT % (2, "24.12.2026")), ok)

    def test_refuse_then_listen_again(self):
        # Until cleared: the control port answers meanwhile.
        self.site.log(clear=True)
        self.site.start_refusing()
        with self.assertRaises(ConnectionRefusedError):
            raw_fetch(self.site.port, CURRENT % 1)
        self.assertEqual(self.site.log(), [])
        self.site.clear_faults()
        self.assertEqual(raw_fetch(self.site.port, CURRENT % 1)[0][:12], b"HTTP/1.0 200")
        # A timed spell ends by itself.
        self.site.set_fault("refuse", seconds=0.2)
        self.site.wait_answering()
        self.assertEqual(raw_fetch(self.site.port, CURRENT % 1)[0][:12], b"HTTP/1.0 200")


class RunFaultAndLifetime(unittest.TestCase):
    def test_fault_for_the_whole_run(self):
        with ListingSite(fault="no_cells") as site:
            for pg in (1, 9):
                body = split_reply(raw_fetch(site.port, CURRENT % pg)[0])[1]
                self.assertNotIn(b"<td class=", body)

    def test_refusing_run_and_lifetime(self):
        site = ListingSite(fault="refuse", lifetime=1).start()
        try:
            with self.assertRaises(ConnectionRefusedError):
                raw_fetch(site.port, CURRENT % 1)
            site.process.wait(timeout=5)  # stops by itself
        finally:
            site.stop()


if __name__ == "__main__":
    harness.main()
