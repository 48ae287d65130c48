"""HTTP/1.0 on a socket, as the listings site speaks it: reading a request,
the reply's header, and the ways a connection ends (in order, by reset, or
held open until the client goes)."""
import select
import socket
import struct
import time
import urllib.parse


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
    """(method, path, query dict) of a request's first line; (None, None, {})
    when it has no target."""
    line = raw.split(b"\n", 1)[0].rstrip(b"\r").decode("latin-1")
    parts = line.split(" ")
    if len(parts) < 2:
        return None, None, {}
    method, target = parts[0], parts[1]
    path, _, query = target.partition("?")
    return method, path, dict(urllib.parse.parse_qsl(query, keep_blank_values=True))


def header_fields(raw):
    """{lower-case name: [values, in order]} of a request's header lines."""
    fields = {}
    for line in raw.decode("latin-1").replace("\r\n", "\n").split("\n")[1:]:
        if not line:
            break
        name, colon, value = line.partition(":")
        if colon:
            fields.setdefault(name.strip().lower(), []).append(value.strip())
    return fields


def http_head(status, length, content_type, eol="\r\n"):
    reason = {200: "OK", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
              500: "Internal Server Error"}[status]
    lines = ["HTTP/1.0 %d %s" % (status, reason),
             "Date: %s" % time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime()),
             "Server: Apache/2.2.8 (Unix)",
             "Content-Type: %s" % content_type,
             "Content-Length: %d" % length,
             "Connection: close"]
    return (eol.join(lines) + eol + eol).encode("ascii")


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


def hold_open(conn, seconds, stopping):
    """Keeps the connection open without sending, until the client closes it
    (or `seconds` pass, or the event `stopping` is set)."""
    end = time.monotonic() + seconds
    conn.setblocking(False)
    while time.monotonic() < end and not stopping.is_set():
        readable, _, _ = select.select([conn], [], [], 0.2)
        if readable:
            try:
                if not conn.recv(4096):
                    break
            except OSError:
                break
    conn.close()
