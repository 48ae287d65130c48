"""Text from XMLTV (Unicode) as the listing pages carry it: Windows-1252 only,
titles with the entities the plug-in decodes, and no "<" or ">" in a title,
since the plug-in ends a title at its first "<".

The desktop reads "%b" in the plug-in's text as a line break and "%l" as
the start of a link, so a title's "%b" and "%l" get a no-break space after
the "%" (the byte A0 itself: the plug-in turns the entity "&nbsp;" into
nothing) and show as text.
"""
import unicodedata

# A title longer than this is cut (before entities), so that a row with it
# stays well inside the plug-in's 1,023 characters.
TITLE_LIMIT = 120
NO_BREAK_SPACE = "\u00a0"


def windows_1252(text):
    """Each character outside Windows-1252 becomes its letter without accents,
    or "?" when it has none there."""
    out = []
    for ch in text:
        if _encodable(ch):
            out.append(ch)
            continue
        base = "".join(c for c in unicodedata.normalize("NFKD", ch)
                       if not unicodedata.combining(c))
        out.append(base if base and all(_encodable(c) for c in base) else "?")
    return "".join(out)


def _encodable(ch):
    try:
        ch.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def one_line(text):
    """Whitespace runs (line breaks and tabs too) become one blank; none at the ends."""
    return " ".join(text.split())


def page_title(text):
    """A programme's title as its block carries it."""
    text = one_line(windows_1252(text))
    if len(text) > TITLE_LIMIT:
        text = text[:TITLE_LIMIT - 3].rstrip() + "..."
    text = text.replace("<", "\u2039").replace(">", "\u203a")  # single guillemets
    text = text.replace("&", "&amp;").replace('"', "&quot;").replace("'", "&#039;")
    return text.replace("%b", "%" + NO_BREAK_SPACE + "b").replace("%l", "%" + NO_BREAK_SPACE + "l")


def cut(text, limit):
    """A text on one line, at most `limit` characters (cut ones end in "...")."""
    text = one_line(text)
    if len(text) > limit:
        text = text[:limit - 3].rstrip() + "..."
    return text


def page_html(text, limit=None):
    """Other text of a block (genre, description), HTML-escaped, one line."""
    text = one_line(windows_1252(text))
    if limit is not None and len(text) > limit:
        text = text[:limit - 3].rstrip() + "..."
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))
