"""The channel map: which XMLTV channel feeds which channel tag.

One line per tag, "[tag]<TAB>names", where names are XMLTV channel ids or
display names separated by "|"; "#" starts a comment. A name matches a
channel's id or any of its display names when the two fold alike
(fold_name, the plug-in's rule), else the id without its feed suffix
(the part from the first "@": "YleTV1.fi@HD" is also "YleTV1.fi"). The first name of a line that matches a channel of the
data wins. Only lines whose tag is a channel tag of the site's pages are
served; the others are kept for readers with more channels.
"""
import listings_pages as pages

SITE_TAGS = frozenset(tag for page in pages.PAGES for tag in page)


class MapError(Exception):
    pass


def read_map(path):
    """[(tag, [names])] in the file's order."""
    try:
        with open(path, encoding="utf-8-sig") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise MapError("channel map %s: %s" % (path, e))
    entries = []
    for number, line in enumerate(lines, 1):
        line = line.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        tag, tab, names = line.partition("\t")
        tag = tag.strip()
        if not tab or not (tag.startswith("[") and tag.endswith("]")):
            raise MapError("channel map %s line %d: expected [tag]<TAB>names" % (path, number))
        entries.append((tag, [n.strip() for n in names.split("|") if n.strip()]))
    return entries


def served(entries):
    """The lines of `entries` whose tag the site serves."""
    return [(tag, names) for tag, names in entries if tag in SITE_TAGS]


def not_served(entries):
    return [(tag, names) for tag, names in entries if tag not in SITE_TAGS]


# Blanks as the plug-in trims them: space, tab, CR, LF, VT and FF.
BLANKS = " \t\r\n\v\f"


def fold_name(name):
    """The form two names are compared in, as the plug-in folds them: the
    blanks at either end dropped, A-Z and the capitals U+00C0-U+00DE (but
    U+00D7, the multiplication sign) as their small letters; every other
    character as it is, so "STRASSE" and "straße", or "ΕΡΤ" and "ερτ", are
    different names."""
    return "".join(chr(ord(c) + 32) if is_folded_capital(c) else c for c in name.strip(BLANKS))


def is_folded_capital(c):
    return "A" <= c <= "Z" or ("\u00c0" <= c <= "\u00de" and c != "\u00d7")


def base_id(ident):
    """A channel id without its feed suffix: "YleTV1.fi@SD" -> "YleTV1.fi"."""
    return ident.split("@", 1)[0]


class Resolver:
    """Gives tags to channels as a file names them: first the channels it
    declares, then, one at a time, the ids of programmes without a
    <channel>. A tag once given stays; later channels fill only the tags
    still without one."""

    def __init__(self, entries):
        self.entries = entries
        self.tags = {}          # tag -> channel id

    def add(self, channels):
        """Gives the tags still without a channel to those of `channels`
        ([(id, [display names])], in the file's order) that their names
        match; returns the ids of the channels that got a tag.

        For each name of a line in turn: the first channel whose id or a
        display name equals it, else the first whose id without its suffix
        does."""
        whole, without_suffix = {}, {}
        for ident, names in channels:
            for name in [ident] + list(names):
                whole.setdefault(fold_name(name), ident)
            without_suffix.setdefault(fold_name(base_id(ident)), ident)
        got = set()
        for tag, names in self.entries:
            if tag in self.tags:
                continue
            for name in names:
                key = fold_name(name)
                ident = whole.get(key, without_suffix.get(key))
                if ident is not None:
                    self.tags[tag] = ident
                    got.add(ident)
                    break
        return got


def resolve(entries, channels):
    """{tag: channel id} for the tags of `entries` whose names match one of
    `channels` ([(id, [display names])] in the data's order)."""
    resolver = Resolver(entries)
    resolver.add(channels)
    return resolver.tags
