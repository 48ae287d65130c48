"""The listing pages of XMLTV mode, as bytes no longer than the plug-in
reads whole (its page buffer holds 614,399 bytes). A page that would be
longer loses, in turn: the blocks' descriptions and extras (slim blocks);
on the current day's page the programmes that ended before now; then the
programmes at the ends of its longest columns, the furthest ahead first.
"""
import listings_pages as pages
import page_rows

PAGE_LIMIT = 614399


def listing_bytes(page_number, date, now, show_past, current, schedule_of):
    """The page of TV day `date`: the current-day page (`current`) with its
    programmes placed by page_rows, else the day's schedule as it is."""
    tags = pages.PAGES[page_number - 1]
    for slim, drop_past in ((False, False), (True, False), (True, True)):
        key, columns = _columns(tags, date, now, show_past, current, schedule_of, drop_past)
        body = _render(page_number, date, now, show_past, columns, key, slim)
        if len(body) <= PAGE_LIMIT:
            return body
    # Still too long: shorten the longest columns from their ends, by the
    # share of bytes over the limit, until it fits.
    while len(body) > PAGE_LIMIT:
        longest = max(len(column) for column in columns.values())
        keep = max(1, longest - longest * (len(body) - PAGE_LIMIT) // len(body) - 1)
        if keep >= longest:
            break  # one block a column: the page's frame alone is far smaller
        for column in columns.values():
            del column[keep:]
        body = _render(page_number, date, now, show_past, columns, key, True)
    return body


def _columns(tags, date, now, show_past, current, schedule_of, drop_past):
    if current and show_past:
        return page_rows.current_page(schedule_of, tags, date, now, drop_past)
    return None, {tag: list(schedule_of(tag, date)) for tag in tags}


def _render(page_number, date, now, show_past, columns, key, slim):
    text = pages.render_page(page_number, date, now, show_past, None,
                             lambda tag, _: columns[tag], key_date=key, slim=slim)
    return text.encode("cp1252")
