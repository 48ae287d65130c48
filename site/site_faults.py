"""The listings site's fault modes, in one table: FAULTS[mode] says what the
mode does, which page answers a request under it, and how that reply goes
out on the connection.

A page hook gets the server's PageRequest and returns a Reply: the usual
one (request.usual()), the listing page made another way
(request.listing(...), which is the usual reply for a request that is not
a listing page), or the 404 page (request.not_found()). A send hook gets
the connection, the Reply, the seconds between slow bytes and the site's
stopping event, and sends, ends or holds the connection.

"refuse" and "none" also act on the whole site (site_server): refuse stops
its listening, none clears every fault.
"""
import socket
import time
from collections import namedtuple

import listings_pages as pages
from site_wire import finish, hold_open, http_head, reset

# A reply before a fault sends it: status, body bytes, Content-Type.
Reply = namedtuple("Reply", "status body content_type")

CLOSE_IN_BODY_FRACTION = 0.3
SLOW_BYTE_SECONDS = 1.0
QUADRATIC_BLOCKS = 3500
QUADRATIC_FILLER = 150000
OVERSIZE_BYTES = 700000
STALL_LIMIT_SECONDS = 120
DRIP_BYTES = 2048
CHUNK_BYTES = 4000


def head(reply, eol="\r\n"):
    return http_head(reply.status, len(reply.body), reply.content_type, eol)


def head_without_length(reply, extra_lines=()):
    """The reply's header without its Content-Length line, `extra_lines` added."""
    lines = [line for line in head(reply).split(b"\r\n")[:-2]
             if not line.lower().startswith(b"content-length:")]
    return b"\r\n".join(lines + [line.encode("ascii") for line in extra_lines]) + b"\r\n\r\n"


# ---- how a reply goes out ---------------------------------------------------

def send_whole(conn, reply, seconds, stopping):
    conn.sendall(head(reply) + reply.body)
    finish(conn)


def send_bare_lf(conn, reply, seconds, stopping):
    conn.sendall(head(reply, "\n") + reply.body)
    finish(conn)


def stall(conn, reply, seconds, stopping):
    hold_open(conn, STALL_LIMIT_SECONDS, stopping)


def close_in_header(conn, reply, seconds, stopping):
    whole = head(reply)
    conn.sendall(whole[:len(whole) // 2])
    finish(conn)


def close_after_header(conn, reply, seconds, stopping):
    conn.sendall(head(reply))
    finish(conn)


def reset_body(conn, reply, seconds, stopping):
    conn.sendall(head(reply) + reply.body[:len(reply.body) // 2])
    time.sleep(0.3)  # let the client take in what came before the reset
    reset(conn)


def stall_body(conn, reply, seconds, stopping):
    conn.sendall(head(reply) + reply.body[:len(reply.body) // 2])
    hold_open(conn, STALL_LIMIT_SECONDS, stopping)


def endless_header(conn, reply, seconds, stopping):
    conn.sendall(head(reply).split(b"\n", 1)[0] + b"\n")
    line = b"X-Filler: " + b"a" * 1000 + b"\r\n"
    end = time.monotonic() + STALL_LIMIT_SECONDS
    while time.monotonic() < end and not stopping.is_set():
        conn.sendall(line)  # fails once the client has gone
    conn.close()


def send_slowly(conn, data, seconds, stopping):
    """`data` one byte per `seconds`, for at most STALL_LIMIT_SECONDS; then closes."""
    end = time.monotonic() + STALL_LIMIT_SECONDS
    for i in range(len(data)):
        if time.monotonic() >= end or stopping.is_set():
            break
        conn.sendall(data[i:i + 1])
        time.sleep(seconds)
    conn.close()


def slow_header(conn, reply, seconds, stopping):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    send_slowly(conn, head(reply) + reply.body, seconds, stopping)


def slow_body(conn, reply, seconds, stopping):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    conn.sendall(head(reply))
    send_slowly(conn, reply.body, seconds, stopping)


def close_in_body(conn, reply, seconds, stopping):
    conn.sendall(head(reply) + reply.body[:int(len(reply.body) * CLOSE_IN_BODY_FRACTION)])
    finish(conn)


def cut_without_length(conn, reply, seconds, stopping):
    conn.sendall(head_without_length(reply) + reply.body[:len(reply.body) // 2])
    finish(conn)


def cut_before_cells(conn, reply, seconds, stopping):
    first_cell = reply.body.find(b"<td")
    conn.sendall(head_without_length(reply) +
                 reply.body[:first_cell if first_cell >= 0 else len(reply.body) // 2])
    finish(conn)


def chunked(conn, reply, seconds, stopping):
    body = reply.body
    pieces = [body[at:at + CHUNK_BYTES] for at in range(0, len(body), CHUNK_BYTES)]
    framed = b"".join(b"%x\r\n" % len(piece) + piece + b"\r\n" for piece in pieces)
    conn.sendall(head_without_length(reply, ["Transfer-Encoding: chunked"]) + framed +
                 b"0\r\n\r\n")
    finish(conn)


def drip(conn, reply, seconds, stopping):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    dripped = head(reply) + reply.body[:DRIP_BYTES]
    for i in range(len(dripped)):
        conn.sendall(dripped[i:i + 1])
        if i % 64 == 0:
            time.sleep(0.001)
    conn.sendall(reply.body[DRIP_BYTES:])
    finish(conn)


# ---- which page answers -----------------------------------------------------

def usual_page(request):
    return request.usual()


def not_found_page(request):
    return request.not_found()


def status_500(request):
    return request.listing(status=500)


def with_options(**options):
    """A listing page made with these pages.PageOptions."""
    return lambda request: request.listing(options=pages.PageOptions(**options))


def transformed(transform):
    """A listing page whose HTML `transform` changes after it is made."""
    return lambda request: request.listing(transform=transform)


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


# ---- the table ----------------------------------------------------------------

class Fault:
    def __init__(self, description, page=usual_page, send=send_whole):
        self.description = description
        self.page = page    # PageRequest -> Reply
        self.send = send    # (conn, Reply, seconds per slow byte, stopping event)


FAULTS = {
    "none": Fault("answer normally"),
    "refuse": Fault("stop listening for `seconds` (default 3): connections are refused"),
    "close_in_header": Fault("send part of the header, then close", send=close_in_header),
    "close_after_header": Fault("send the whole header and its empty line, then close",
                                send=close_after_header),
    "reset_body": Fault("send the header and half the body, then reset the connection",
                        send=reset_body),
    "stall": Fault("accept, read the request and never answer (until the client goes)",
                   send=stall),
    "stall_body": Fault("send the header and half the body, then neither send nor close",
                        send=stall_body),
    "error_404": Fault("answer 404 with an error page", page=not_found_page),
    "bare_lf": Fault("header lines end in a bare LF", send=send_bare_lf),
    "drip": Fault("send the header and the first 2048 body bytes one byte per send", send=drip),
    "oversize": Fault("a listing page of 700,000 bytes (padding in the head)",
                      page=with_options(pad_to=OVERSIZE_BYTES)),
    "no_cells": Fault("a listing page without table cells", page=with_options(no_cells=True)),
    "empty_next_day": Fault("the next day's link has an empty dy= value",
                            page=with_options(empty_next_day=True)),
    "no_hide_link": Fault("a page without the \"Piilota menneet\" link",
                          page=with_options(no_hide_link=True)),
    "no_current_day": Fault("a page without the current day's item",
                            page=with_options(no_current_day=True)),
    "endless_header": Fault("send header lines at full speed and never the empty line",
                            send=endless_header),
    "slow_header": Fault("send the header one byte per `seconds` (default 1)", send=slow_header),
    "slow_body": Fault("send the header whole, then the body one byte per `seconds` (default 1)",
                       send=slow_body),
    "close_in_body": Fault("send the header and 30 % of the body, then close in order",
                           send=close_in_body),
    "cut_without_length": Fault("a header without Content-Length, half the body, then "
                                "close in order", send=cut_without_length),
    "cut_before_cells": Fault("a header without Content-Length, the body up to its first "
                              "cell, then close in order", send=cut_before_cells),
    "chunked": Fault("the body in chunks of 4,000 bytes (Transfer-Encoding: chunked, no "
                     "Content-Length)", send=chunked),
    "error_500": Fault("answer 500 with the listing page as the body", page=status_500),
    "no_programmes": Fault("a listing page whose programme blocks have another class",
                           page=transformed(no_programmes)),
    "nul_byte": Fault("a listing page with a zero byte in its first cell",
                      page=transformed(nul_byte)),
    "bad_hide_date": Fault("a listing page whose \"Piilota menneet\" date is 31.02.",
                           page=transformed(bad_hide_date)),
    "quadratic": Fault("a listing page of 3,500 programme blocks sharing one </div> after "
                       "150 kB of <", page=transformed(quadratic)),
}
