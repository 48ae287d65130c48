"""A plain reading of a listing page in the way the plug-in's scraper reads
it: the four cell openings, the next-day value, the day key from the
"Piilota menneet" link, and each column's programme blocks. The site's
tests use it to show that the pages have the shape the plug-in expects.
All work is on bytes, as the plug-in sees them.
"""
MARK = b"<aloitussolu>"
OPENINGS = [b'<td class="first">', b'<td class="firstlast">', b'<td class="">',
            b'<td class="last">']


def mark_cells(page):
    for opening in OPENINGS:
        page = page.replace(opening, MARK)
    return page


def next_day_value(page):
    """The value after dy= that follows the current day's item; None when missing."""
    i = page.find(b'<li class="current')
    if i < 0:
        return None
    j = page.find(b"dy=", i)
    if j < 0:
        return None
    k = page.find(b'"', j + 3)
    if k < 0:
        return None
    return page[j + 3:k]


def day_key(page):
    """YYMMDD from the date before >Piilota menneet<, or None."""
    m = page.find(b">Piilota menneet<")
    if m < 0:
        return None
    date = page[m - 11:m - 1]
    return date[8:10] + date[3:5] + date[0:2]


def column_cells(page, column, count):
    """The cell texts of one column, gathered row by row (page already marked)."""
    position = -1
    for _ in range(column):
        position = page.find(MARK, position + 1)
        if position < 0:
            return b""
    gathered = b""
    while True:
        end = page.find(MARK, position + 1)
        if end < 0:
            end = page.find(b"</table>", position + 1)
            if end < 0:
                return gathered
            return gathered + page[position:end]
        gathered += page[position:end]
        position = end
        for _ in range(count - 1):
            position = page.find(MARK, position + 1)
            if position < 0:
                return gathered
        # `position` is the N-th marker counted from the one ending the cell.


def programmes(cell):
    """(time HH.MM, title as written, href or None) of each programme block."""
    found = []
    p = 0
    while True:
        b = cell.find(b'class="program', p)
        if b < 0:
            return found
        e = cell.find(b"</div>", b)
        h = cell.find(b'<a href="', b)
        href = None
        if h >= 0 and (e < 0 or h < e):
            q = cell.find(b'"', h + 9)
            href = cell[h + 9:q] or None
            p = q
        o = cell.find(b'class="time">', b)
        if o < 0 or not (e >= 0 and o < e):
            return found
        time = cell[o + 13:o + 18]
        t = cell.find(b'class="title">', p)
        if t < 0 or not (e >= 0 and t < e):
            return found
        start = t + 14
        lt = cell.find(b"<", start)
        if lt < 0 or lt <= start or lt >= e:
            return found
        found.append((time, cell[start:lt], href))
        p = lt


def columns(page, count):
    """Every column's programmes of a raw page with `count` channels."""
    marked = mark_cells(page)
    return [programmes(column_cells(marked, c, count)) for c in range(1, count + 1)]
