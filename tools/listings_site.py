#!/usr/bin/python3
"""The bundled listings site: a loopback HTTP/1.0 server that plays the TV
guide Ruutix reads, for the tests, the benchmarks and the demo.

    listings_site.py [--port N] [--port-file PATH] [--lifetime SECONDS]
                     [--fault MODE] [--date YYYY-MM-DD] [--time HH:MM] [--log PATH]
                     [--bind ADDRESS] [--day-starts HH:MM]
                     [--xmltv SOURCE [--xmltv-every HOURS] [--channel-map FILE]
                      [--list-channels]]

Without --xmltv its programmes are generated; with it they come from an
XMLTV file (.xml or .xml.gz) or http(s) URL, through the channel map
(channel-map.tsv beside this file by default), and each programme links to
its detail page /tvopas/ohjelma/?id=N.

It answers, for pages 1 to 27,
    /tvopas/?pg=N&vw=channels&sh=all        the current TV day, past included
    /tvopas/?pg=N&vw=channels&dy=DD.MM.YYYY that day's page (the next day)
    /tvopas/?pg=N&vw=channels               the current day, past left out
and a 404 page for anything else. It binds 127.0.0.1 unless --bind names
another address, and stops by itself after --lifetime seconds (default
900; 0: runs until stopped). --date/--time fix its
"now"; without them it follows the local clock.

Fault modes (--fault for every listing request, or /_control/fault for
chosen ones; see FAULTS). Control addresses, never faulted:
    /_control/fault?mode=MODE[&pg=N][&day=current|next][&count=K][&seconds=S]
                                 mode=none clears every fault
    /_control/log[?clear=1]      the requests logged so far, as JSON
    /_control/schedule?pg=N&day=current|next   what that page shows, as JSON
    /_control/now?date=YYYY-MM-DD&time=HH:MM    fixes "now" (no values: live)
    /_control/stop
Every request is logged (the request line and header lines); the log of
/_control/log leaves the control requests out.

ListingSite (below) starts the site for a test on a free port.
"""
import argparse
import datetime
import json
import os
import select
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import listings_pages as pages  # noqa: E402
import channel_map  # noqa: E402
import detail_page  # noqa: E402
import xmltv_read  # noqa: E402
import xmltv_source  # noqa: E402

# Fault modes and what each does to a listing request.
FAULTS = {
    "none": "answer normally",
    "refuse": "stop listening for `seconds` (default 3): connections are refused",
    "close_in_header": "send part of the header, then close",
    "close_after_header": "send the whole header and its empty line, then close",
    "reset_body": "send the header and half the body, then reset the connection",
    "stall": "accept, read the request and never answer (until the client goes)",
    "stall_body": "send the header and half the body, then neither send nor close",
    "error_404": "answer 404 with an error page",
    "bare_lf": "header lines end in a bare LF",
    "drip": "send the header and the first 2048 body bytes one byte per send",
    "oversize": "a listing page of 700,000 bytes (padding in the head)",
    "no_cells": "a listing page without table cells",
    "empty_next_day": "the next day's link has an empty dy= value",
    "no_hide_link": "a page without the \"Piilota menneet\" link",
    "no_current_day": "a page without the current day's item",
    "endless_header": "send header lines at full speed and never the empty line",
    "slow_header": "send the header one byte per `seconds` (default 1)",
    "slow_body": "send the header whole, then the body one byte per `seconds` (default 1)",
    "close_in_body": "send the header and 30 % of the body, then close in order",
    "error_500": "answer 500 with the listing page as the body",
    "no_programmes": "a listing page whose programme blocks have another class",
    "nul_byte": "a listing page with a zero byte in its first cell",
    "bad_hide_date": "a listing page whose \"Piilota menneet\" date is 31.02.",
    "quadratic": "a listing page of 3,500 programme blocks sharing one </div> after 150 kB of <",
}
PAGE_FAULTS = {"oversize", "no_cells", "empty_next_day", "no_hide_link", "no_current_day",
               "no_programmes", "nul_byte", "bad_hide_date", "quadratic", "error_500"}
CLOSE_IN_BODY_FRACTION = 0.3
SLOW_BYTE_SECONDS = 1.0
QUADRATIC_BLOCKS = 3500
QUADRATIC_FILLER = 150000
OVERSIZE_BYTES = 700000
STALL_LIMIT_SECONDS = 120
DEFAULT_PORT = 18080
DEFAULT_CHANNEL_MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "channel-map.tsv")
PAGE_CACHE_LIMIT = 256


def no_programmes(text):
    return text.replace('<div class="program', '<div class="lahetys')


def nul_byte(text):
    at = text.index('<td class="first') if '<td class="first' in text else len(text)
    at = text.index(">", at) + 1
    return text[:at] + "\0" + text[at:]


def bad_hide_date(text):
    # DD.MM. of the link's date becomes a day February never has.
    at = text.index('">Piilota menneet<') - 10
    return text[:at] + "31.02." + text[at + 6:]


def quadratic(text):
    """The page's head and day items, then one cell of short blocks (one
    time mark for all) that all end at one far </div>: a scraper that looks
    for each block's end, or its time, from the block's own start reads the
    rest of the cell once per block. The cell fits the plug-in's 307,199."""
    start = text.index("<table")
    end = text.index("</table>") + len("</table>")
    blocks = '<p class="program"><b class="title">x</b>' * QUADRATIC_BLOCKS
    cell = ('<table class="kanavat"><tr><td class="firstlast">' + blocks +
            '<b class="time">20.00</b>' + "<" * QUADRATIC_FILLER + "</div></td></tr>\n</table>")
    return text[:start] + cell + text[end:]


# Faults that change the page's HTML, after it is made.
PAGE_TRANSFORMS = {
    "no_programmes": no_programmes,
    "nul_byte": nul_byte,
    "bad_hide_date": bad_hide_date,
    "quadratic": quadratic,
}


class FaultRule:
    def __init__(self, mode, pg=None, day=None, count=None, seconds=None):
        self.mode = mode
        self.pg = pg
        self.day = day          # "current", "next" or None for both
        self.count = count      # None: every matching request
        self.seconds = seconds  # for refuse, and per byte for slow_header/slow_body

    def matches(self, pg, day):
        return (self.pg is None or self.pg == pg) and (self.day is None or self.day == day)


class Site:
    def __init__(self, args):
        self.run_fault = args.fault or "none"
        self.fixed_now = fixed_now(args.date, args.time)
        self.log_path = args.log
        self.lock = threading.Lock()
        self.rules = []
        self.entries = []
        self.stopping = threading.Event()
        self.refuse_until = 0.0
        self.deadline = time.monotonic() + args.lifetime if args.lifetime > 0 else float("inf")
        self.bind = args.bind
        self.xmltv = None           # an xmltv_source.XmltvListings in XMLTV mode
        self.pages = {}             # XMLTV mode: page texts already built

    def schedule_of(self):
        return self.xmltv.schedule_of if self.xmltv else None

    def listing_body(self, pg, date, show_past, options):
        """A listing page's bytes. In XMLTV mode a page is built once for each
        TV day and minute (its programmes' past/current marks follow the
        clock), and fault-free pages are served from then on as built."""
        now = self.now()
        if self.xmltv is None or options.__dict__ != pages.PageOptions().__dict__:
            return pages.render_page(pg, date, now, show_past, options,
                                     self.schedule_of()).encode("cp1252")
        key = (self.xmltv.generation, pg, date, show_past, now)
        body = self.pages.get(key)
        if body is None:
            body = pages.render_page(pg, date, now, show_past, options,
                                     self.schedule_of()).encode("cp1252")
            with self.lock:
                if len(self.pages) >= PAGE_CACHE_LIMIT:
                    self.pages.clear()
                self.pages[key] = body
        return body

    # "Now" as the site sees it.
    def now(self):
        return self.fixed_now or datetime.datetime.now().replace(second=0, microsecond=0)

    def fault_for(self, pg, day):
        """The fault of a listing request: the first matching rule, else the run's."""
        return self.fault_rule_for(pg, day)[0]

    def fault_rule_for(self, pg, day):
        """(mode, seconds or None) of a listing request's fault."""
        with self.lock:
            for rule in self.rules:
                if rule.matches(pg, day):
                    if rule.count is not None:
                        rule.count -= 1
                        if rule.count <= 0:
                            self.rules.remove(rule)
                    return rule.mode, rule.seconds
        return self.run_fault, None

    def record(self, peer, raw):
        text = raw.decode("latin-1")
        lines = text.replace("\r\n", "\n").split("\n")
        request_line = lines[0] if lines else ""
        headers = [line for line in lines[1:] if line]
        entry = {"time": datetime.datetime.now().isoformat(timespec="milliseconds"),
                 "peer": "%s:%d" % peer, "raw": text, "request_line": request_line,
                 "headers": headers}
        with self.lock:
            target = request_line.split(" ")[1] if " " in request_line else ""
            if not target.startswith("/_control/"):
                self.entries.append(entry)
            if self.log_path:
                with open(self.log_path, "a", encoding="latin-1") as f:
                    f.write("%s %s\n" % (entry["time"], entry["peer"]))
                    for line in [request_line] + headers:
                        f.write("  %s\n" % line)


def fixed_now(date_text, time_text):
    if not date_text and not time_text:
        return None
    today = datetime.date.today()
    date = datetime.date.fromisoformat(date_text) if date_text else today
    clock = datetime.datetime.strptime(time_text or "12:00", "%H:%M").time()
    return datetime.datetime.combine(date, clock)


# ---- requests -------------------------------------------------------------

def read_request(conn, limit=65536, timeout=10.0):
    """Bytes of the request up to and including its empty line (or what came)."""
    conn.settimeout(timeout)
    data = b""
    try:
        while b"\r\n\r\n" not in data and b"\n\n" not in data and len(data) < limit:
            chunk = conn.recv(4096)
            if not chunk:
                break
            data += chunk
    except (socket.timeout, OSError):
        pass
    return data


def parse_target(raw):
    line = raw.split(b"\n", 1)[0].rstrip(b"\r").decode("latin-1")
    parts = line.split(" ")
    if len(parts) < 2:
        return None, None, {}
    method, target = parts[0], parts[1]
    path, _, query = target.partition("?")
    return method, path, dict(urllib.parse.parse_qsl(query, keep_blank_values=True))


def http_head(status, length, content_type, eol="\r\n"):
    reason = {200: "OK", 400: "Bad Request", 404: "Not Found",
              500: "Internal Server Error"}[status]
    lines = ["HTTP/1.0 %d %s" % (status, reason),
             "Date: %s" % time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime()),
             "Server: Apache/2.2.8 (Unix)",
             "Content-Type: %s" % content_type,
             "Content-Length: %d" % length,
             "Connection: close"]
    return (eol.join(lines) + eol + eol).encode("ascii")


def error_page(path):
    return ('<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML 2.0//EN">\n<html><head>\n'
            "<title>404 Not Found</title>\n</head><body>\n<h1>Sivua ei löydy</h1>\n"
            "<p>Pyytämääsi sivua %s ei löytynyt tältä palvelimelta.</p>\n"
            "</body></html>\n" % path.replace("<", "&lt;")).encode("cp1252")


def listing_target(site, path, query):
    """(page number, day, date, show_past) of a listing request, or None."""
    if path not in ("/tvopas/", "/tvopas") or query.get("vw") != "channels":
        return None
    try:
        pg = int(query.get("pg", ""))
    except ValueError:
        return None
    if not 1 <= pg <= pages.PAGE_COUNT:
        return None
    if "dy" in query:
        date = pages.parse_day_value(query["dy"])
        if date is None:
            return None
        return pg, "next", date, True
    return pg, "current", pages.tv_day(site.now()), query.get("sh") == "all"


def finish(conn):
    """Orderly close: FIN, then wait briefly for the client to close its side."""
    try:
        conn.shutdown(socket.SHUT_WR)
        conn.settimeout(5.0)
        while conn.recv(4096):
            pass
    except OSError:
        pass
    conn.close()


def reset(conn):
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()


def hold_open(site, conn, seconds):
    """Keeps the connection open without sending, until the client closes it."""
    end = time.monotonic() + seconds
    conn.setblocking(False)
    while time.monotonic() < end and not site.stopping.is_set():
        readable, _, _ = select.select([conn], [], [], 0.2)
        if readable:
            try:
                if not conn.recv(4096):
                    break
            except OSError:
                break
    conn.close()


def deliver(site, conn, status, body, content_type, fault, seconds=SLOW_BYTE_SECONDS):
    eol = "\n" if fault == "bare_lf" else "\r\n"
    head = http_head(status, len(body), content_type, eol)
    if fault == "stall":
        hold_open(site, conn, STALL_LIMIT_SECONDS)
        return
    if fault == "close_in_header":
        conn.sendall(head[:len(head) // 2])
        finish(conn)
        return
    if fault == "close_after_header":
        conn.sendall(head)
        finish(conn)
        return
    if fault in ("reset_body", "stall_body"):
        conn.sendall(head + body[:len(body) // 2])
        if fault == "stall_body":
            hold_open(site, conn, STALL_LIMIT_SECONDS)
        else:
            time.sleep(0.3)  # let the client take in what came before the reset
            reset(conn)
        return
    if fault == "endless_header":
        conn.sendall(head.split(b"\n", 1)[0] + b"\n")
        line = b"X-Filler: " + b"a" * 1000 + b"\r\n"
        end = time.monotonic() + STALL_LIMIT_SECONDS
        while time.monotonic() < end and not site.stopping.is_set():
            conn.sendall(line)  # fails once the client has gone
        conn.close()
        return
    if fault in ("slow_header", "slow_body"):
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if fault == "slow_body":
            conn.sendall(head)
        slow = head + body if fault == "slow_header" else body
        end = time.monotonic() + STALL_LIMIT_SECONDS
        for i in range(len(slow)):
            if time.monotonic() >= end or site.stopping.is_set():
                break
            conn.sendall(slow[i:i + 1])
            time.sleep(seconds)
        conn.close()
        return
    if fault == "close_in_body":
        conn.sendall(head + body[:int(len(body) * CLOSE_IN_BODY_FRACTION)])
        finish(conn)
        return
    if fault == "drip":
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        dripped = head + body[:2048]
        for i in range(len(dripped)):
            conn.sendall(dripped[i:i + 1])
            if i % 64 == 0:
                time.sleep(0.001)
        conn.sendall(body[2048:])
        finish(conn)
        return
    conn.sendall(head + body)
    finish(conn)


def control(site, conn, path, query):
    reply = {"ok": True}
    status = 200
    name = path[len("/_control/"):]
    if name == "fault":
        mode = query.get("mode", "none")
        if mode not in FAULTS:
            status, reply = 400, {"ok": False, "error": "unknown mode %s" % mode}
        elif mode == "none":
            with site.lock:
                site.rules = []
            site.run_fault = "none"
            site.refuse_until = 0.0
        elif mode == "refuse":
            site.refuse_until = time.monotonic() + float(query.get("seconds", "3"))
        else:
            rule = FaultRule(mode,
                             pg=int(query["pg"]) if "pg" in query else None,
                             day=query.get("day"),
                             count=int(query["count"]) if "count" in query else None,
                             seconds=float(query["seconds"]) if "seconds" in query else None)
            with site.lock:
                site.rules.append(rule)
    elif name == "log":
        with site.lock:
            reply = {"ok": True, "requests": list(site.entries)}
            if query.get("clear"):
                site.entries = []
    elif name == "schedule":
        try:
            pg = int(query.get("pg", ""))
            if not 1 <= pg <= pages.PAGE_COUNT:
                raise ValueError
        except ValueError:
            pg = None
        if pg is None:
            status, reply = 400, {"ok": False, "error": "pg must be 1..27"}
        else:
            date = pages.tv_day(site.now())
            if query.get("day", "current") == "next":
                date += datetime.timedelta(days=1)
            reply = pages.schedule(pg, date, site.now(), site.schedule_of())
    elif name == "now":
        site.fixed_now = fixed_now(query.get("date"), query.get("time"))
        reply = {"ok": True, "now": site.now().isoformat()}
    elif name == "stop":
        site.stopping.set()
    else:
        status, reply = 404, {"ok": False, "error": "unknown control"}
    body = json.dumps(reply, ensure_ascii=True, indent=1).encode("ascii")
    conn.sendall(http_head(status, len(body), "application/json") + body)
    finish(conn)


def handle(site, conn, peer):
    try:
        raw = read_request(conn)
        site.record(peer, raw)
        method, path, query = parse_target(raw)
        if path is not None and path.startswith("/_control/"):
            control(site, conn, path, query)
            return
        if method == "GET" and site.xmltv is not None and path in ("/tvopas/ohjelma/",
                                                                   "/tvopas/ohjelma"):
            programme_detail(site, conn, query.get("id", ""))
            return
        target = listing_target(site, path or "", query) if method == "GET" else None
        if target is None:
            fault = site.fault_for(None, None)
            fault = fault if fault not in PAGE_FAULTS else "none"
            if path == "/" and fault != "error_404":
                body = index_page().encode("cp1252")
                deliver(site, conn, 200, body, "text/html; charset=iso-8859-1", fault)
            else:
                deliver(site, conn, 404, error_page(path or ""), "text/html; charset=iso-8859-1",
                        "none" if fault == "error_404" else fault)
            return
        pg, day, date, show_past = target
        fault, seconds = site.fault_rule_for(pg, day)
        if seconds is None:
            seconds = SLOW_BYTE_SECONDS
        if fault == "error_404":
            deliver(site, conn, 404, error_page(path), "text/html; charset=iso-8859-1", "none")
            return
        options = pages.PageOptions(no_cells=fault == "no_cells",
                                    empty_next_day=fault == "empty_next_day",
                                    no_hide_link=fault == "no_hide_link",
                                    no_current_day=fault == "no_current_day",
                                    pad_to=OVERSIZE_BYTES if fault == "oversize" else 0)
        if fault in PAGE_TRANSFORMS:
            text = pages.render_page(pg, date, site.now(), show_past, options,
                                     site.schedule_of())
            body = PAGE_TRANSFORMS[fault](text).encode("cp1252")
        else:
            body = site.listing_body(pg, date, show_past, options)
        deliver(site, conn, 500 if fault == "error_500" else 200, body,
                "text/html; charset=iso-8859-1",
                fault if fault not in PAGE_FAULTS else "none", seconds)
    except OSError:
        try:
            conn.close()
        except OSError:
            pass


def programme_detail(site, conn, ident_text):
    """The detail page of a programme of the XMLTV data, or a 404 page."""
    detail = site.xmltv.detail(int(ident_text)) if ident_text.isdigit() else None
    if detail is None:
        body = detail_page.not_found(ident_text).encode("utf-8")
        deliver(site, conn, 404, body, "text/html; charset=utf-8", "none")
    else:
        body = detail_page.render(detail).encode("utf-8")
        deliver(site, conn, 200, body, "text/html; charset=utf-8", "none")


def index_page():
    items = "".join('<li><a href="/tvopas/?pg=%d&amp;vw=channels&amp;sh=all">%s</a></li>\n'
                    % (n, ", ".join(pages.channel_name(t) for t in tags))
                    for n, tags in enumerate(pages.PAGES, 1))
    return ("<html><head><title>Tv-opas</title></head><body>\n<h1>Tv-opas</h1>\n<ul>\n%s"
            "</ul>\n</body></html>\n" % items)


# ---- the server loop ------------------------------------------------------

def listen_socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    return s


def serve(site, port, port_file):
    server = listen_socket(site.bind, port)
    port = server.getsockname()[1]
    listening = False
    if site.run_fault != "refuse":
        server.listen(64)
        listening = True
    if port_file:
        temporary = port_file + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d\n" % port)
        os.replace(temporary, port_file)
    while not site.stopping.is_set() and time.monotonic() < site.deadline:
        refusing = site.run_fault == "refuse" or time.monotonic() < site.refuse_until
        if refusing and listening:
            # A bound socket that does not listen: connections are refused,
            # and the port stays ours.
            server.close()
            server = listen_socket(site.bind, port)
            listening = False
        elif not refusing and not listening:
            server.listen(64)
            listening = True
        if not listening:
            time.sleep(0.05)
            continue
        readable, _, _ = select.select([server], [], [], 0.1)
        if not readable:
            continue
        try:
            conn, peer = server.accept()
        except OSError:
            continue
        threading.Thread(target=handle, args=(site, conn, peer), daemon=True).start()
    server.close()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Loopback TV guide for Ruutix.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    parser.add_argument("--port-file")
    parser.add_argument("--lifetime", type=float, default=900.0)
    parser.add_argument("--fault", choices=sorted(FAULTS), default="none")
    parser.add_argument("--date")
    parser.add_argument("--time")
    parser.add_argument("--log")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--day-starts", default="05:00", type=clock_minutes, metavar="HH:MM")
    parser.add_argument("--xmltv", metavar="SOURCE")
    parser.add_argument("--xmltv-every", type=float, default=6.0, metavar="HOURS")
    parser.add_argument("--channel-map", default=DEFAULT_CHANNEL_MAP, metavar="FILE")
    parser.add_argument("--list-channels", action="store_true")
    args = parser.parse_args(argv)
    pages.DAY_START_MINUTE = args.day_starts
    if args.list_channels:
        if not args.xmltv:
            parser.error("--list-channels needs --xmltv SOURCE")
        try:
            xmltv_source.list_channels(args.xmltv, args.channel_map)
        except (xmltv_read.XmltvError, channel_map.MapError) as e:
            xmltv_source.say("xmltv: %s: %s" % (args.xmltv, e))
            return 1
        return 0
    site = Site(args)
    if args.xmltv:
        try:
            site.xmltv = xmltv_source.XmltvListings(args.xmltv, args.channel_map,
                                                    args.xmltv_every, site.now)
            site.xmltv.load()
        except (xmltv_read.XmltvError, channel_map.MapError) as e:
            xmltv_source.say("xmltv: %s: %s" % (args.xmltv, e))
            return 1
        site.xmltv.start_watching(site.stopping)
    serve(site, args.port, args.port_file)
    return 0


def clock_minutes(text):
    """Minutes after midnight of "HH:MM" (for --day-starts)."""
    try:
        clock = datetime.datetime.strptime(text, "%H:%M")
    except ValueError:
        raise argparse.ArgumentTypeError("expected HH:MM, got %r" % text)
    return clock.hour * 60 + clock.minute


# ---- for tests --------------------------------------------------------------

class ListingSite:
    """The site as a subprocess on a free port, for a test.

        with ListingSite(date="2026-12-23", time="20:15") as site:
            site.set_fault("reset_body", pg=1, count=1)
            ... fetch "http://%s/tvopas/?pg=1&vw=channels&sh=all" % site.host ...
            site.log()      # the requests it received
    """

    def __init__(self, fault=None, date=None, time=None, lifetime=300, log_path=None,
                 python=None, extra_args=(), env=None):
        self.extra_args = list(extra_args)  # e.g. ["--xmltv", path]
        self.env = env
        self.fault = fault
        self.date = date
        self.time = time
        self.lifetime = lifetime
        self.log_path = log_path
        self.python = python or ("/usr/bin/python3" if os.path.exists("/usr/bin/python3")
                                 else sys.executable)
        self.process = None
        self.port = None
        self._folder = None

    @property
    def host(self):
        return "127.0.0.1:%d" % self.port

    def url(self, path):
        return "http://%s%s" % (self.host, path)

    def start(self, wait_seconds=10.0):
        self._folder = tempfile.mkdtemp(prefix="listings_site_")
        port_file = os.path.join(self._folder, "port")
        command = [self.python, os.path.abspath(__file__), "--port", "0", "--port-file",
                   port_file, "--lifetime", str(self.lifetime)]
        for flag, value in (("--fault", self.fault), ("--date", self.date),
                            ("--time", self.time), ("--log", self.log_path)):
            if value:
                command += [flag, value]
        command += self.extra_args
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=self.env)
        end = time.monotonic() + wait_seconds
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > end:
                self.stop()
                raise RuntimeError("listings site did not start")
            time.sleep(0.02)
        with open(port_file) as f:
            self.port = int(f.read())
        if self.fault != "refuse":
            try:
                self.wait_answering(end - time.monotonic())
            except RuntimeError:
                self.stop()
                raise
        return self

    def wait_answering(self, seconds=10.0):
        """Waits until the site answers (after a start or a refusing spell)."""
        end = time.monotonic() + seconds
        while True:
            try:
                self._control("log")
                return
            except OSError:
                if time.monotonic() > end:
                    raise RuntimeError("listings site does not answer")
                time.sleep(0.02)

    def _control(self, name, **params):
        query = urllib.parse.urlencode({k: v for k, v in params.items() if v is not None})
        url = self.url("/_control/%s%s" % (name, "?" + query if query else ""))
        with urllib.request.urlopen(url, timeout=10) as reply:
            return json.loads(reply.read().decode("ascii"))

    def set_fault(self, mode, pg=None, count=None, day=None, seconds=None):
        return self._control("fault", mode=mode, pg=pg, count=count, day=day, seconds=seconds)

    def clear_faults(self):
        return self._control("fault", mode="none")

    def log(self, clear=False):
        """The logged requests: dicts with raw, request_line, headers, peer, time."""
        return self._control("log", clear=1 if clear else None)["requests"]

    def schedule(self, pg, day="current"):
        return self._control("schedule", pg=pg, day=day)

    def set_now(self, date=None, time=None):
        return self._control("now", date=date, time=time)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            try:
                self._control("stop")
            except OSError:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None
        if self._folder:
            for name in os.listdir(self._folder):
                os.remove(os.path.join(self._folder, name))
            os.rmdir(self._folder)
            self._folder = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


if __name__ == "__main__":
    sys.exit(main())
