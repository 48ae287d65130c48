"""The listings site's server: its state (the faults set, the request log,
"now"), the answer to each request, the control addresses and the loop
that accepts connections. Faults come from site_faults.FAULTS; pages from
listings_pages (and detail_page in XMLTV mode).

The control addresses (/_control/...) exist only on a site started with
control on (the tests' site), and answer only a request that names the
site's own address as its Host and carries no Origin: a web page in a
browser cannot reach them. The stop address (site_stop) needs the secret
of the site's stop file."""
import collections
import datetime
import errno
import json
import os
import select
import socket
import sys
import threading
import time
import traceback

import detail_page
import listings_pages as pages
import site_stop
import xmltv_pages
import xmltv_source
from site_faults import FAULTS, SLOW_BYTE_SECONDS, Reply, send_whole
from site_wire import finish, header_fields, http_head, parse_target, read_request

HTML = "text/html; charset=iso-8859-1"
PAGE_CACHE_LIMIT = 256
LOG_ENTRIES = 1000          # the control log keeps the last this many requests
LOG_ENTRY_BYTES = 1024      # of each request, its first this many bytes
MAX_ID_DIGITS = 18          # a detail page id longer than this names no programme
MAX_CONTROL_SECONDS = 86400.0
# The days the site shows: four-digit years, each with the week around it.
FIRST_DAY = datetime.date(1000, 1, 1)
LAST_DAY = datetime.date(9998, 12, 31)


class BadRequest(Exception):
    """A control request whose arguments the site cannot take (a 400 reply)."""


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
    """The "now" that --date/--time (or /_control/now) fix; None: the clock's.
    Raises ValueError for a date or time it cannot read, or a day the site
    does not show."""
    if not date_text and not time_text:
        return None
    today = datetime.date.today()
    date = datetime.date.fromisoformat(date_text) if date_text else today
    clock = datetime.datetime.strptime(time_text or "12:00", "%H:%M").time()
    if not FIRST_DAY <= date <= LAST_DAY:
        raise ValueError("%s is outside %s..%s" % (date, FIRST_DAY, LAST_DAY))
    return datetime.datetime.combine(date, clock)


class Site:
    def __init__(self, fault="none", now=None, log_path=None, lifetime=900.0, bind="127.0.0.1",
                 control=False):
        self.run_fault = fault      # the mode of every listing request no rule matches
        self.fixed_now = now
        self.log_path = log_path
        self.control = control      # whether the /_control/ addresses exist
        self.lock = threading.Lock()
        self.rules = []
        self.entries = collections.deque(maxlen=LOG_ENTRIES)  # kept with control only
        self.address = None         # "address:port" once serve() has its socket
        self.stop_secret = None     # the secret of the stop file, once written
        self.stopping = threading.Event()
        self.refuse_until = 0.0
        self.listening = False      # whether the listing port takes connections now
        self.listening_changed = threading.Condition()
        self.control_address = None  # "address:port" of the control port, with control on
        self.deadline = time.monotonic() + lifetime if lifetime > 0 else float("inf")
        self.bind = bind
        self.xmltv = None           # an xmltv_source.XmltvListings in XMLTV mode
        self.pages = {}             # XMLTV mode: page texts already built

    def set_listening(self, listening):
        with self.listening_changed:
            self.listening = listening
            self.listening_changed.notify_all()

    def wait_listening(self, listening, seconds=10.0):
        """Waits until the listing port listens (or refuses), as the loop
        has made it; false when that took longer than `seconds`."""
        with self.listening_changed:
            return self.listening_changed.wait_for(lambda: self.listening == listening, seconds)

    def schedule_of(self):
        return self.xmltv.schedule_of if self.xmltv else None

    def listing_body(self, pg, date, show_past, options, current=True):
        """A listing page's bytes. In XMLTV mode a page is built once for each
        TV day and minute (its programmes' past/current marks follow the
        clock), and fault-free pages are served from then on as built."""
        now = self.now()
        if self.xmltv is None or options.__dict__ != pages.PageOptions().__dict__:
            return pages.render_page(pg, date, now, show_past, options,
                                     self.schedule_of()).encode("cp1252")
        key = (self.xmltv.generation, pg, date, show_past, current, now)
        body = self.pages.get(key)
        if body is None:
            body = xmltv_pages.listing_bytes(pg, date, now, show_past, current,
                                             self.schedule_of())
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
        """Logs a request: whole in the --log file (its request line and
        header lines), and with control on in the log of /_control/log, cut
        to LOG_ENTRY_BYTES. Control requests stay out of the latter, the
        stop request (which carries the secret) out of both."""
        if not self.log_path and not self.control:
            return
        when = datetime.datetime.now().isoformat(timespec="milliseconds")
        peer_text = "%s:%d" % peer
        request_line, headers = request_lines(raw.decode("latin-1"))
        target = request_line.split(" ")[1] if " " in request_line else ""
        if target.split("?")[0] == site_stop.STOP_PATH:
            return
        with self.lock:
            if self.control and not target.startswith("/_control/"):
                self.entries.append((when, peer_text, raw[:LOG_ENTRY_BYTES]))
            if self.log_path:
                with open(self.log_path, "a", encoding="latin-1") as f:
                    f.write("%s %s\n" % (when, peer_text))
                    for line in [request_line] + headers:
                        f.write("  %s\n" % line)

    def log_entries(self, clear=False):
        """The control log as dicts: time, peer, raw, request_line, headers."""
        with self.lock:
            kept = list(self.entries)
            if clear:
                self.entries.clear()
        entries = []
        for when, peer, raw in kept:
            text = raw.decode("latin-1")
            request_line, headers = request_lines(text)
            entries.append({"time": when, "peer": peer, "raw": text,
                            "request_line": request_line, "headers": headers})
        return entries


def request_lines(text):
    """(request line, header lines) of a request's text."""
    lines = text.replace("\r\n", "\n").split("\n")
    return lines[0], [line for line in lines[1:] if line]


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
        if date is None or not FIRST_DAY <= date <= LAST_DAY:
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
        pg, day, date, show_past = self.target
        if transform is None:
            body = self.site.listing_body(pg, date, show_past, options or pages.PageOptions(),
                                          day == "current")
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


def number(query, name, kind, low, high, default=None):
    """query[name] read as `kind` (int or float) within low..high; `default`
    when absent. Raises BadRequest."""
    if name not in query:
        return default
    try:
        value = kind(query[name])
    except ValueError:
        raise BadRequest("%s must be a number" % name)
    if not low <= value <= high:
        raise BadRequest("%s must be %s..%s" % (name, low, high))
    return value


def control(site, conn, path, query):
    try:
        status, reply = 200, control_reply(site, path[len("/_control/"):], query)
    except BadRequest as e:
        status, reply = 400, {"ok": False, "error": str(e)}
    if reply is None:
        status, reply = 404, {"ok": False, "error": "unknown control"}
    try:
        send_json(conn, status, reply)
    finally:
        # The stop is answered before the site stops (see stop_request).
        if status == 200 and path == "/_control/stop":
            site.stopping.set()


def send_json(conn, status, reply):
    body = json.dumps(reply, ensure_ascii=True, indent=1).encode("ascii")
    conn.sendall(http_head(status, len(body), "application/json") + body)
    finish(conn)


def control_reply(site, name, query):
    """The JSON reply of control address `name`; None for an unknown one.
    Raises BadRequest."""
    if name == "fault":
        mode = query.get("mode", "none")
        if mode not in FAULTS:
            raise BadRequest("unknown mode %s" % mode)
        seconds = number(query, "seconds", float, 0.0, MAX_CONTROL_SECONDS)
        if mode == "none":
            with site.lock:
                site.rules = []
            site.run_fault = "none"
            site.refuse_until = 0.0
            # Answered once the listing port takes connections again.
            site.wait_listening(True)
        elif mode == "refuse":
            site.refuse_until = time.monotonic() + (3.0 if seconds is None else seconds)
            # Answered once connections are refused (unless the spell is over).
            site.wait_listening(False, seconds if seconds is not None else 3.0)
        else:
            rule = FaultRule(mode, pg=number(query, "pg", int, 1, pages.PAGE_COUNT),
                             day=query.get("day"),
                             count=number(query, "count", int, 1, 10 ** 9),
                             seconds=seconds)
            with site.lock:
                site.rules.append(rule)
        return {"ok": True}
    if name == "status":
        return {"ok": True, "listening": site.listening}
    if name == "log":
        return {"ok": True, "requests": site.log_entries(clear=bool(query.get("clear")))}
    if name == "schedule":
        pg = number(query, "pg", int, 1, pages.PAGE_COUNT)
        if pg is None:
            raise BadRequest("pg must be 1..%d" % pages.PAGE_COUNT)
        date = pages.tv_day(site.now())
        if query.get("day", "current") == "next":
            date += datetime.timedelta(days=1)
        return pages.schedule(pg, date, site.now(), site.schedule_of())
    if name == "now":
        try:
            site.fixed_now = fixed_now(query.get("date"), query.get("time"))
        except ValueError as e:
            raise BadRequest("date=YYYY-MM-DD&time=HH:MM: %s" % e)
        return {"ok": True, "now": site.now().isoformat()}
    if name == "stop":
        # control() sets the site stopping once this reply has gone out.
        return {"ok": True}
    return None


def from_own_client(site, fields):
    """Whether a request names the site's own address as its one Host and
    carries no Origin (which every browser request from a web page that
    could change something carries, or names another host)."""
    hosts = fields.get("host", [])
    return ("origin" not in fields and len(hosts) == 1 and site.address is not None
            and hosts[0].lower() in (site.address, site.control_address))


def stop_request(site, conn, method, fields):
    """The stop address: a POST from the site's own client whose secret
    header matches the stop file's secret stops the site."""
    secret = fields.get(site_stop.SECRET_HEADER.lower(), [""])
    if (method == "POST" and from_own_client(site, fields) and len(secret) == 1
            and site_stop.secret_matches(site.stop_secret, secret[0])):
        # Answered before the site stops: the serve loop then ends, and
        # with it the process, whose daemon threads (this one) go unfinished.
        try:
            send_whole(conn, Reply(200, b"stopping\n", "text/plain"), SLOW_BYTE_SECONDS,
                       site.stopping)
        finally:
            site.stopping.set()
    else:
        send_whole(conn, Reply(403, b"forbidden\n", "text/plain"), SLOW_BYTE_SECONDS,
                   site.stopping)


def programme_detail(site, conn, ident_text):
    """The detail page of a programme of the XMLTV data, or a 404 page."""
    known = ident_text.isascii() and ident_text.isdigit() and len(ident_text) <= MAX_ID_DIGITS
    detail = site.xmltv.detail(int(ident_text)) if known else None
    if detail is None:
        reply = Reply(404, detail_page.not_found(ident_text).encode("utf-8"),
                      "text/html; charset=utf-8")
    else:
        reply = Reply(200, detail_page.render(detail).encode("utf-8"), "text/html; charset=utf-8")
    send_whole(conn, reply, SLOW_BYTE_SECONDS, site.stopping)


def respond(site, conn, raw, control_port=False):
    method, path, query = parse_target(raw)
    path = path or ""
    if control_port and not path.startswith("/_control/"):
        send_json(conn, 404, {"ok": False, "error": "the control port has only /_control/"})
        return
    if path == site_stop.STOP_PATH and site.stop_secret is not None:
        stop_request(site, conn, method, header_fields(raw))
        return
    if site.control and path.startswith("/_control/"):
        if from_own_client(site, header_fields(raw)):
            control(site, conn, path, query)
        else:
            send_json(conn, 403, {"ok": False, "error": "control needs Host %s and no Origin"
                                  % site.address})
        return
    if method == "GET" and site.xmltv is not None and path in ("/tvopas/ohjelma/",
                                                               "/tvopas/ohjelma"):
        programme_detail(site, conn, query.get("id", ""))
        return
    target = listing_target(site, path, query) if method == "GET" else None
    answer(site, conn, path, target)


def handle(site, conn, peer, control_port=False):
    raw = b""
    try:
        raw = read_request(conn)
        site.record(peer, raw)
        respond(site, conn, raw, control_port)
    except OSError:
        pass
    except Exception:
        # A fault of the site itself: said, and answered 500 where the
        # connection still takes it, so that the client is not left waiting.
        first_line = raw.split(b"\n", 1)[0][:200].decode("latin-1")
        say_failure("answering %r failed" % first_line)
        try:
            send_whole(conn, Reply(500, b"internal error\n", "text/plain"), SLOW_BYTE_SECONDS,
                       site.stopping)
        except OSError:
            pass
    finally:
        conn.close()


def say_failure(text):
    """One line in the site's notes, and the traceback on standard error."""
    xmltv_source.say(text)
    if sys.stderr is not None:
        traceback.print_exc()


# ---- the server loop ------------------------------------------------------

class PortError(Exception):
    """The site cannot listen on its port; the text says why, in one line."""


# The codes of "address already in use" (POSIX, and Windows sockets).
ADDRESS_IN_USE = {errno.EADDRINUSE, getattr(errno, "WSAEADDRINUSE", 10048)}


def listen_socket(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    if hasattr(socket, "SO_EXCLUSIVEADDRUSE"):
        # Windows: SO_REUSEADDR there would let a second site bind a port
        # that the first listens on; this refuses it instead.
        s.setsockopt(socket.SOL_SOCKET, socket.SO_EXCLUSIVEADDRUSE, 1)
    else:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        s.bind((address, port))
    except OSError:
        s.close()
        raise
    return s


def bind_port(address, port):
    """The site's socket bound to address:port. Raises PortError."""
    try:
        return listen_socket(address, port)
    except OSError as e:
        if e.errno in ADDRESS_IN_USE:
            raise PortError("port %d is in use: is the site already running?" % port)
        raise PortError("cannot listen on %s:%d: %s" % (address, port, e.strerror or e))


def own_address(server):
    """The "address:port" a client of this socket names as its Host."""
    address, port = server.getsockname()[:2]
    if address in ("0.0.0.0", ""):
        address = "127.0.0.1"
    return "%s:%d" % (address, port)


def write_port_file(path, port):
    temporary = path + ".tmp"
    with open(temporary, "w") as f:
        f.write("%d\n" % port)
    os.replace(temporary, path)


def serve(site, server, port_file):
    """Serves on the bound socket `server` until a stop request or the
    site's lifetime ends; writes the port it listens on to `port_file` (if
    given) once it listens. With control on, the control addresses have a
    loopback port of their own too, which stays open while the listing port
    refuses connections (so that a test can end a refusing spell when it
    chooses); its number goes to `port_file` + ".control", written first."""
    port = server.getsockname()[1]
    site.address = own_address(server)
    control_server = None
    if site.control:
        control_server = listen_socket(site.bind, 0)
        control_server.listen(16)
        site.control_address = own_address(control_server)
    listening = False
    if site.run_fault != "refuse":
        server.listen(64)
        listening = True
    site.set_listening(listening)
    if port_file:
        if control_server is not None:
            write_port_file(port_file + ".control", control_server.getsockname()[1])
        write_port_file(port_file, port)
    while not site.stopping.is_set() and time.monotonic() < site.deadline:
        refusing = site.run_fault == "refuse" or time.monotonic() < site.refuse_until
        if refusing and listening:
            # A bound socket that does not listen: connections are refused,
            # and the port stays ours.
            server.close()
            server = listen_socket(site.bind, port)
            listening = False
            site.set_listening(False)
        elif not refusing and not listening:
            server.listen(64)
            listening = True
            site.set_listening(True)
        sockets = ([server] if listening else []) + ([control_server] if control_server else [])
        if not sockets:
            time.sleep(0.05)
            continue
        readable, _, _ = select.select(sockets, [], [], 0.1 if listening else 0.05)
        for ready in readable:
            try:
                conn, peer = ready.accept()
            except OSError:
                continue
            threading.Thread(target=handle, args=(site, conn, peer, ready is control_server),
                             daemon=True).start()
    server.close()
    if control_server is not None:
        control_server.close()
