"""Reading an XMLTV document: where it comes from (a file, a .gz file or an
http(s) URL) and an incremental parse that keeps only what is asked for.

The parse runs on expat's callbacks, so no element tree is built at all:
each programme's fields are collected while it is open and dropped at its
end tag unless it is kept. A document that declares entities in its
DOCTYPE is refused (no entity is ever expanded, so an entity bomb costs
nothing).
"""
import gzip
import io
import urllib.error
import urllib.request
import zlib
from xml.parsers import expat

import xmltv_time

CHUNK = 1 << 16
FETCH_TIMEOUT_SECONDS = 20
PREFERRED_LANGUAGES = ("fi", "sv")


class XmltvError(Exception):
    """A source that cannot be read or parsed; the text says why."""


def is_url(source):
    return source.lower().startswith(("http://", "https://"))


def fetch(url, timeout=FETCH_TIMEOUT_SECONDS):
    """The bytes at an http(s) URL."""
    try:
        with urllib.request.urlopen(url, timeout=timeout) as reply:
            return reply.read()
    except urllib.error.HTTPError as e:
        raise XmltvError("cannot fetch %s: HTTP %d %s" % (url, e.code, e.reason))
    except (urllib.error.URLError, OSError, ValueError) as e:
        reason = getattr(e, "reason", e)
        raise XmltvError("cannot fetch %s: %s" % (url, reason))


def open_bytes(source):
    """A binary stream of the source's XML, unpacked when it is gzip data."""
    if is_url(source):
        raw = io.BytesIO(fetch(source))
    else:
        try:
            raw = open(source, "rb")
        except OSError as e:
            raise XmltvError("cannot read %s: %s" % (source, e.strerror or e))
    if raw.read(2) == b"\x1f\x8b":
        raw.seek(0)
        return gzip.GzipFile(fileobj=raw, mode="rb")
    raw.seek(0)
    return raw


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
        self.unknown_channel = []  # channel ids of programmes the file does not declare


def _pick(texts):
    """The text in Finnish, else in Swedish, else the first; texts: [(lang, text)]."""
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
        self.select = select          # select(channels) -> set of channel ids to keep
        self.keep_start = keep_start  # keep_start(utc seconds) -> bool
        self.document = Document()
        self.kept_ids = None
        self.declared = set()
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
        if channel not in self.declared:
            document.unknown_channel.append(channel)
        elif channel in self.kept_ids:
            start = xmltv_time.utc_seconds(attrs.get("start"))
            if start is None:
                document.bad_start.append((channel, attrs.get("start")))
            elif self.keep_start(start):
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
                p.title = _pick(self.fields["title"])
                p.sub_title = _pick(self.fields["sub_title"])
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

    select(channels) is called once, before the first programme, with the
    channels read so far, and names the channel ids whose programmes to keep;
    keep_start(utc seconds) tells which of their programmes to keep.
    """
    work = _Parse(select, keep_start)
    parser = expat.ParserCreate()
    parser.buffer_text = True
    parser.StartElementHandler = work.start
    parser.EndElementHandler = work.end
    parser.CharacterDataHandler = work.characters
    parser.EntityDeclHandler = _refuse_entities
    try:
        while True:
            chunk = stream.read(CHUNK)
            if not chunk:
                break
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


def read(source, select=lambda channels: (), keep_start=lambda start: True):
    """Opens and parses a source (a path or an http(s) URL)."""
    stream = open_bytes(source)
    try:
        return parse(stream, select, keep_start)
    finally:
        stream.close()
