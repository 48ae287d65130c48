"""How the plug-in turns the site's programmes into row texts, for tests
that build the expected records or listings from the site's own schedule."""


def trim_title(title):
    """Leading and trailing blanks off, then one trailing line feed with the
    blank before it."""
    title = title.lstrip(b" ").rstrip(b" ")
    if title.endswith(b"\n"):
        title = title[:-1]
        if title.endswith(b" "):
            title = title[:-1]
    return title
