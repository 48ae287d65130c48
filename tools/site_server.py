"""The listings site's server: its state (the faults set, the request log,
"now"), the answer to each request, the control addresses and the loop
that accepts connections. Faults come from site_faults.FAULTS; pages from
listings_pages (and detail_page in XMLTV mode)."""
import datetime
import json
import os
import select
import socket
import threading
import time

import detail_page
import listings_pages as pages
from site_faults import FAULTS, SLOW_BYTE_SECONDS, Reply, send_whole
from site_wire import finish, http_head, parse_target, read_request

HTML = "text/html; charset=iso-8859-1"
PAGE_CACHE_LIMIT = 256


class FaultRule:
    def __init__(self, mode, pg=None, day=None, count=None, seconds=None):
        self.mode = mode
        self.pg = pg
        self.day = day          # "current", "next" or None for both
        self.count = count      # None: every matching request
        self.seconds = seconds  # for refuse, and per byte for slow_header/slow_body

    def matches(self, pg, day):
        return (self.pg is None or self.pg == pg) and (self.day is None or self.day == day)


def fixed_now(date_text, time_text):
    """The "now" that --date/--time (or /_control/now) fix; None: the clock's."""
    if not date_text and not time_text:
        return None
    today = datetime.date.today()
    date = datetime.date.fromisoformat(date_text) if date_text else today
    clock = datetime.datetime.strptime(time_text or "12:00", "%H:%M").time()
    return datetime.datetime.combine(date, clock)


class Site:
    def __init__(self, fault="none", now=None, log_path=None, lifetime=900.0, bind="127.0.0.1"):
        self.run_fault = fault      # the mode of every listing request no rule matches
        self.fixed_now = now
        self.log_path = log_path
        self.lock = threading.Lock()
        self.rules = []
        self.entries = []
        self.stopping = threading.Event()
        self.refuse_until = 0.0
        self.deadline = time.monotonic() + lifetime if lifetime > 0 else float("inf")
        self.bind = bind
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

    def fault_rule_for(self, pg, day):
        """(mode, seconds or None) of a request's fault: the first matching
        rule (which a count uses up), else the run's."""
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


# ---- requests -------------------------------------------------------------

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


class PageRequest:
    """A request that a fault may change, for the fault's page hook: a
    listing page (`target` from listing_target), the front page "/", or
    any other path (a 404 page)."""

    def __init__(self, site, path, target):
        self.site = site
        self.path = path
        self.target = target

    def usual(self):
        """The reply without a fault."""
        if self.target is None:
            if self.path == "/":
                return Reply(200, pages.index_page().encode("cp1252"), HTML)
            return self.not_found()
        return self.listing()

    def listing(self, status=200, options=None, transform=None):
        """The listing page made with `options`, or with its HTML changed by
        `transform`, answered with `status`; other requests: the usual reply."""
        if self.target is None:
            return self.usual()
        pg, _, date, show_past = self.target
        if transform is None:
            body = self.site.listing_body(pg, date, show_past, options or pages.PageOptions())
        else:
            text = pages.render_page(pg, date, self.site.now(), show_past, pages.PageOptions(),
                                     self.site.schedule_of())
            body = transform(text).encode("cp1252")
        return Reply(status, body, HTML)

    def not_found(self):
        return Reply(404, pages.error_page(self.path), HTML)


def answer(site, conn, path, target):
    """Answers a listing, front-page or unknown-path request under its fault."""
    if target is None:
        mode, _ = site.fault_rule_for(None, None)
        seconds = SLOW_BYTE_SECONDS  # a rule's seconds count for listing pages only
    else:
        mode, seconds = site.fault_rule_for(target[0], target[1])
        if seconds is None:
            seconds = SLOW_BYTE_SECONDS
    fault = FAULTS[mode]
    fault.send(conn, fault.page(PageRequest(site, path, target)), seconds, site.stopping)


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


def programme_detail(site, conn, ident_text):
    """The detail page of a programme of the XMLTV data, or a 404 page."""
    detail = site.xmltv.detail(int(ident_text)) if ident_text.isdigit() else None
    if detail is None:
        reply = Reply(404, detail_page.not_found(ident_text).encode("utf-8"),
                      "text/html; charset=utf-8")
    else:
        reply = Reply(200, detail_page.render(detail).encode("utf-8"), "text/html; charset=utf-8")
    send_whole(conn, reply, SLOW_BYTE_SECONDS, site.stopping)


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
        answer(site, conn, path or "", target)
    except OSError:
        try:
            conn.close()
        except OSError:
            pass


# ---- the server loop ------------------------------------------------------

def listen_socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((address, port))
    return s


def serve(site, port, port_file):
    """Serves until /_control/stop or the site's lifetime ends; writes the
    port it listens on to `port_file` (if given) once it is bound."""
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
