"""The channel map: which XMLTV channel feeds which channel tag.

One line per tag, "[tag]<TAB>names", where names are XMLTV channel ids or
display names separated by "|"; "#" starts a comment. A name matches a
channel's id or any of its display names, ignoring case. The first name of
a line that matches a channel of the data wins.
"""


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


def resolve(entries, channels):
    """{tag: channel id} for the tags whose names match a channel.

    channels: [(id, [display names])] in the data's order; the first channel
    that carries a name is the one it means.
    """
    by_name = {}
    for ident, names in channels:
        for name in [ident] + list(names):
            by_name.setdefault(name.casefold(), ident)
    tags = {}
    for tag, names in entries:
        for name in names:
            ident = by_name.get(name.casefold())
            if ident is not None:
                tags.setdefault(tag, ident)
                break
    return tags
