"""A listings site frozen at one moment, with schedules a test writes.

It serves the two listing addresses of the bundled site's pages
(site/listings_pages.py) from a thread of the test process, on a free
loopback port: the current TV day of `now` for "...&sh=all" and the day asked
for with "...&dy=DD.MM.YYYY". A channel named in `schedules` gets the same
programmes on every day; every other channel keeps the generated ones.

    with FixedSite(source, now, {"[yle1]": [("20:30", "21:00", "[mtv3] #24")]}) as site:
        ... "SiteHost" = site.host ...
"""
import http.server
import threading
import urllib.parse

import import_paths  # noqa: F401
import listings_pages


def tv_minute(hhmm):
    """Minutes from the TV day's midnight: times before 05:00 belong to the night after."""
    hours, minutes = (int(part) for part in hhmm.split(":"))
    minute = hours * 60 + minutes
    return minute + 1440 if minute < 5 * 60 else minute


class FixedSite:
    def __init__(self, source, now, schedules=None):
        self.pages = listings_pages
        self.now = now
        self.schedules = schedules or {}
        self.server = None
        self.thread = None
        self.requests = []

    @property
    def host(self):
        return "127.0.0.1:%d" % self.server.server_address[1]

    def day_schedule(self, tag, date, generated):
        if tag not in self.schedules:
            return generated(tag, date)
        genre = self.pages.channel_genre(tag)
        programmes = []
        for i, (start, end, title) in enumerate(self.schedules[tag]):
            first, last = tv_minute(start), tv_minute(end)
            if last <= first:
                last += 1440  # "05:00" at the end of the TV day
            programmes.append(self.pages.Programme(
                first, last, title, "/tvopas/ohjelma/?id=%d" % (1000000 + i), genre,
                "Kuvaus.", 1000000 + i))
        return programmes

    def page(self, target):
        parts = urllib.parse.urlsplit(target)
        query = dict(urllib.parse.parse_qsl(parts.query))
        pg = int(query.get("pg", "0"))
        if parts.path != "/tvopas/" or not 1 <= pg <= self.pages.PAGE_COUNT:
            return None
        if "dy" in query:
            date = self.pages.parse_day_value(query["dy"])
        else:
            date = self.pages.tv_day(self.now)
        return self.pages.render_page(pg, date, self.now, True).encode("cp1252")

    def start(self):
        site = self
        generated = self.pages.day_schedule
        self._generated = generated
        self.pages.day_schedule = lambda tag, date: site.day_schedule(tag, date, generated)

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def do_GET(self):
                site.requests.append(self.path)
                body = site.page(self.path)
                self.send_response(200 if body is not None else 404)
                body = body if body is not None else b"<html>404</html>"
                self.send_header("Content-Type", "text/html; charset=windows-1252")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None
            self.pages.day_schedule = self._generated

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
