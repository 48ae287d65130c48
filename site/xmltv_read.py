"""Reading an XMLTV document: where it comes from (a file, a .gz file or an
http(s) URL) and an incremental parse that keeps only what is asked for.

A source is read in pieces straight into the parser, so neither a file nor
a download is ever held whole. A download has a total time budget, and a
guide of more than GUIDE_LIMIT bytes (unpacked) is refused.

The parse runs on expat's callbacks, so no element tree is built at all:
each programme's fields are collected while it is open and dropped at its
end tag unless it is kept. A document that declares entities in its
DOCTYPE is refused (no entity is ever expanded, so an entity bomb costs
nothing).
"""
import gzip
import http.client
import socket
import threading
import time
import urllib.error
import urllib.request
import zlib
from xml.parsers import expat

import xmltv_time

CHUNK = 1 << 16
FETCH_SECONDS = 60.0         # the longest a download may take, start to end
GUIDE_LIMIT = 512 << 20      # bytes of XML a guide may have, unpacked
PREFERRED_LANGUAGES = ("fi", "sv")
UNTITLED = "(nimet\u00f6n)"  # a programme with neither title nor sub-title


class XmltvError(Exception):
    """A source that cannot be read or parsed; the text says why."""


def is_url(source):
    return source.lower().startswith(("http://", "https://"))


class Download:
    """The body of an http(s) reply as a stream of pieces, within `seconds`
    from the start of the connection to the last byte.

    Each read waits at most for the time left, and a timer shuts the
    connection's sockets down when the time is up, so a server that sends
    its header or body a byte at a time cannot hold the reader longer.
    """

    def __init__(self, url, seconds):
        self.url = url
        self.seconds = seconds
        self.deadline = time.monotonic() + seconds
        self.sockets = []
        self.expired = False
        self.reply = None
        self.timer = threading.Timer(seconds, self._expire)
        self.timer.daemon = True
        self.timer.start()
        opener = urllib.request.build_opener(_Handler(self), _SecureHandler(self))
        try:
            self.reply = opener.open(url, timeout=seconds)
        except urllib.error.HTTPError as e:
            self.close()
            raise XmltvError("cannot fetch %s: HTTP %d %s" % (url, e.code, e.reason))
        except (urllib.error.URLError, OSError, ValueError, http.client.HTTPException) as e:
            self.close()
            raise self._failure(getattr(e, "reason", e))

    def connection(self, kind):
        """A maker of `kind` connections whose sockets the timer can reach."""
        def make(host, **options):
            conn = kind(host, **options)
            connect = conn.connect

            def connect_and_keep():
                connect()
                self.sockets.append(conn.sock)
            conn.connect = connect_and_keep
            return conn
        return make

    def _expire(self):
        self.expired = True
        for sock in list(self.sockets):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    def _failure(self, reason):
        if self.expired or time.monotonic() >= self.deadline:
            return XmltvError("cannot fetch %s: timed out (a fetch may take %g s at most)"
                              % (self.url, self.seconds))
        return XmltvError("cannot fetch %s: %s" % (self.url, reason))

    def read(self, size):
        left = self.deadline - time.monotonic()
        if left <= 0 or self.expired:
            raise self._failure("")
        if self.sockets:
            try:
                self.sockets[-1].settimeout(left)
            except OSError:
                pass
        try:
            data = self.reply.read1(size)
        except (OSError, ValueError, http.client.HTTPException) as e:
            raise self._failure(e)
        if not data and self.expired:
            raise self._failure("")
        return data

    def close(self):
        self.timer.cancel()
        if self.reply is not None:
            self.reply.close()


class _Handler(urllib.request.HTTPHandler):
    def __init__(self, download):
        super().__init__()
        self.download = download

    def http_open(self, req):
        return self.do_open(self.download.connection(http.client.HTTPConnection), req)


class _SecureHandler(urllib.request.HTTPSHandler):
    def __init__(self, download):
        super().__init__()
        self.download = download

    def https_open(self, req):
        return self.do_open(self.download.connection(http.client.HTTPSConnection), req,
                            context=self._context)


class _File:
    """A file as a stream of pieces."""

    def __init__(self, path):
        try:
            self.file = open(path, "rb")
        except OSError as e:
            raise XmltvError("cannot read %s: %s" % (path, e.strerror or e))

    def read(self, size):
        return self.file.read(size)

    def close(self):
        self.file.close()


class _Prefixed:
    """A stream with bytes already read from it put back in front."""

    def __init__(self, head, stream):
        self.head = head
        self.stream = stream

    def read(self, size=-1):
        size = size if size and size > 0 else CHUNK
        if self.head:
            head, self.head = self.head[:size], self.head[size:]
            return head
        return self.stream.read(size)


def unpacked(raw):
    """The XML of a raw stream, unpacked when it is gzip data."""
    head = b""
    while len(head) < 2:
        piece = raw.read(CHUNK)
        if not piece:
            break
        head += piece
    stream = _Prefixed(head, raw)
    if head[:2] == b"\x1f\x8b":
        return gzip.GzipFile(fileobj=stream, mode="rb")
    return stream


class Programme:
    """One kept programme; times are UTC seconds, texts as the file has them."""
    __slots__ = ("channel", "start", "stop", "title", "sub_title", "desc", "categories", "url")

    def __init__(self, channel, start, stop):
        self.channel = channel
        self.start = start
        self.stop = stop
        self.title = ""
        self.sub_title = ""
        self.desc = ""
        self.categories = []
        self.url = ""


class Document:
    """What a parse gives: every channel, the kept programmes, and counts."""

    def __init__(self):
        self.channels = []       # [(id, [display names])] in the file's order
        self.programmes = []     # kept Programme objects, in the file's order
        self.programme_count = 0  # every <programme>, kept or not
        self.bad_start = []      # (channel, start text) of mapped channels' programmes
        self.undeclared = []     # ids of programmes' channels without a <channel>, in order
        self.undeclared_programmes = 0
        self.last_start = {}     # kept channel id -> the latest start of its programmes


def _pick(texts):
    """The text in Finnish, else in Swedish, else the first, of the texts
    that are not blank; texts: [(lang, text)]."""
    texts = [(lang, text) for lang, text in texts if text.strip()]
    if not texts:
        return ""
    for language in PREFERRED_LANGUAGES:
        for lang, text in texts:
            if lang.lower().startswith(language):
                return text
    return texts[0][1]


class _Parse:
    # Programme fields collected as (lang, text) lists.
    FIELDS = {"title": "title", "sub-title": "sub_title", "desc": "desc"}

    def __init__(self, select, keep_start):
        self.select = select          # select(channels) -> channel ids to keep among them
        self.keep_start = keep_start  # keep_start(utc seconds) -> bool
        self.document = Document()
        self.kept_ids = None
        self.declared = set()
        self.undeclared_ids = set()
        self.depth = 0
        self.root = None
        self.channel = None     # (id, names) while a <channel> is open
        self.programme = None   # Programme while a kept <programme> is open
        self.fields = None
        self.text = None        # list of text pieces while a wanted element is open
        self.text_of = None
        self.lang = ""
        self.skip_depth = 0

    def start(self, name, attrs):
        self.depth += 1
        if self.depth == 1:
            self.root = name
            if name != "tv":
                raise XmltvError("not an XMLTV document: its root element is <%s>, not <tv>"
                                 % name)
            return
        if self.skip_depth:
            return
        if self.depth == 2:
            if name == "programme":
                self.begin_programme(attrs)
            elif name == "channel":
                self.channel = (attrs.get("id", ""), [])
            return
        if self.channel is not None and self.depth == 3 and name == "display-name":
            self.open_text(name, attrs)
        elif self.programme is not None and self.depth == 3 and (
                name in self.FIELDS or name in ("category", "url")):
            self.open_text(name, attrs)

    def begin_programme(self, attrs):
        document = self.document
        document.programme_count += 1
        if self.kept_ids is None:
            self.kept_ids = set(self.select(document.channels))
        channel = attrs.get("channel", "")
        if channel in self.undeclared_ids:
            document.undeclared_programmes += 1
        elif channel not in self.declared:
            # A channel the file does not declare: matched by its id alone.
            document.undeclared_programmes += 1
            self.undeclared_ids.add(channel)
            document.undeclared.append(channel)
            self.kept_ids.update(self.select([(channel, [])]))
        if channel in self.kept_ids:
            start = xmltv_time.utc_seconds(attrs.get("start"))
            if start is None:
                document.bad_start.append((channel, attrs.get("start")))
            else:
                last = document.last_start.get(channel)
                if last is None or start > last:
                    document.last_start[channel] = start
            if start is not None and self.keep_start(start):
                stop = xmltv_time.utc_seconds(attrs.get("stop"))
                self.programme = Programme(channel, start, stop)
                self.fields = {"title": [], "sub_title": [], "desc": []}
                return
        self.skip_depth = self.depth  # nothing of it is wanted

    def open_text(self, name, attrs):
        self.text = []
        self.text_of = name
        self.lang = attrs.get("lang", "")

    def end(self, name):
        if self.skip_depth:
            if self.depth == self.skip_depth:
                self.skip_depth = 0
            self.depth -= 1
            return
        if self.text is not None and self.depth == 3:
            text = "".join(self.text)
            self.text = None
            if self.channel is not None:
                self.channel[1].append(text.strip())
            elif name in self.FIELDS:
                self.fields[self.FIELDS[name]].append((self.lang, text))
            elif name == "category":
                self.programme.categories.append(text.strip())
            elif name == "url" and not self.programme.url:
                self.programme.url = text.strip()
        elif self.depth == 2:
            if self.channel is not None:
                self.document.channels.append(self.channel)
                self.declared.add(self.channel[0])
                self.channel = None
            elif self.programme is not None:
                p = self.programme
                p.sub_title = _pick(self.fields["sub_title"])
                p.title = _pick(self.fields["title"]) or p.sub_title or UNTITLED
                p.desc = _pick(self.fields["desc"])
                self.document.programmes.append(p)
                self.programme = None
                self.fields = None
        self.depth -= 1

    def characters(self, data):
        if self.text is not None and not self.skip_depth:
            self.text.append(data)


def _refuse_entities(*_):
    raise XmltvError("the document declares entities in its DOCTYPE; refused "
                     "(XMLTV needs none)")


def parse(stream, select=lambda channels: (), keep_start=lambda start: True):
    """Parses an XMLTV document from a binary stream into a Document.

    select(channels) names the ids among `channels` whose programmes to
    keep: it is called before the first programme with the channels read so
    far, and again with [(id, [])] for each channel id of a programme that
    no <channel> declares, at its first programme. keep_start(utc seconds)
    tells which of their programmes to keep. More than GUIDE_LIMIT bytes of
    XML are refused.
    """
    work = _Parse(select, keep_start)
    parser = expat.ParserCreate()
    parser.buffer_text = True
    parser.StartElementHandler = work.start
    parser.EndElementHandler = work.end
    parser.CharacterDataHandler = work.characters
    parser.EntityDeclHandler = _refuse_entities
    size = 0
    try:
        while True:
            chunk = stream.read(CHUNK)
            if not chunk:
                break
            size += len(chunk)
            if size > GUIDE_LIMIT:
                raise XmltvError("the guide is larger than %d MiB unpacked; refused"
                                 % (GUIDE_LIMIT >> 20))
            parser.Parse(chunk, False)
        parser.Parse(b"", True)
    except expat.ExpatError as e:
        raise XmltvError("not well-formed XML (%s)" % e)
    except (EOFError, gzip.BadGzipFile, zlib.error) as e:
        raise XmltvError("broken gzip data (%s)" % e)
    except OSError as e:
        raise XmltvError("read error (%s)" % e)
    if work.kept_ids is None:
        work.kept_ids = set(select(work.document.channels))
    if work.document.programme_count == 0:
        raise XmltvError("the document holds no programmes")
    return work.document


def read(source, select=lambda channels: (), keep_start=lambda start: True,
         fetch_seconds=FETCH_SECONDS):
    """Opens and parses a source (a path or an http(s) URL)."""
    raw = Download(source, fetch_seconds) if is_url(source) else _File(source)
    try:
        try:
            stream = unpacked(raw)
        except OSError as e:
            raise XmltvError("read error (%s)" % e)
        return parse(stream, select, keep_start)
    finally:
        raw.close()
