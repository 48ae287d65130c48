"""Schedules of the listing pages built from XMLTV programmes: for each
mapped tag and TV day, the programmes in start order as the page renderer
takes them (listings_pages.Programme), with their detail-page links.
"""
import datetime
import time
import zlib

import listings_pages as pages
import page_text
import xmltv_read
import xmltv_time

DESCRIPTION_LIMIT = 300     # characters of a description on a listing page
DEFAULT_LENGTH_MINUTES = 30  # a last programme without a stop time
END_TITLE = "-"              # the block after the guide's last programme
UNTITLED = xmltv_read.UNTITLED


class Detail:
    """What the detail page of one programme shows."""

    def __init__(self, programme, channel_name, start, stop):
        self.programme = programme   # xmltv_read.Programme
        self.channel_name = channel_name
        self.start = start           # local datetime
        self.stop = stop             # local datetime or None


class Schedules:
    """The pages' programmes for some TV days, built once from a parse."""

    def __init__(self, days, by_day, details, duplicates):
        self.days = days          # the TV days served, in order
        self.by_day = by_day      # {date: {tag: [pages.Programme]}}
        self.details = details    # {ident: Detail}
        self.duplicates = duplicates

    def of(self, tag, date):
        return self.by_day.get(date, {}).get(tag, [])


def minute_of(local, date):
    """Wall-clock minutes of `local` counted from the midnight that begins `date`."""
    return (local.date() - date).days * 1440 + local.hour * 60 + local.minute


def build(document, tags, days, names):
    """Schedules of `days` for the tags of `tags` ({tag: channel id}).

    document: an xmltv_read.Document; names: {channel id: display name}.
    Programmes of one channel with the same start as one before them are
    dropped (counted in .duplicates).

    A programme ends at the earlier of its stop and the next start (without
    a stop at the next start; the channel's last one 30 minutes after its
    start). Where nothing follows at once (a gap, or after the guide's last
    programme of the channel) a block "-" begins at that end. A block
    belongs to the TV day it starts in, and the page of a day also begins
    with the block on air at the day's start (begun before 05:00, ending
    after it).
    """
    by_channel = {}
    for p in document.programmes:
        by_channel.setdefault(p.channel, []).append(p)
    day_starts = {date: _day_start_seconds(date) for date in days}
    idents = set()
    details = {}
    blocks = {}   # channel id -> {date: [pages.Programme]}
    duplicates = 0
    for channel in set(tags.values()):
        programmes = sorted(by_channel.get(channel, []), key=lambda p: p.start)
        kept = []
        for p in programmes:
            if kept and kept[-1].start == p.start:
                duplicates += 1
                continue
            kept.append(p)
        per_day = {}
        for i, p in enumerate(kept):
            stop = p.stop if p.stop is not None and p.stop > p.start else None
            following = kept[i + 1].start if i + 1 < len(kept) else None
            if following is not None:
                ends = min(stop, following) if stop is not None else following
            else:
                ends = stop if stop is not None else p.start + DEFAULT_LENGTH_MINUTES * 60
            local = xmltv_time.local_time(p.start)
            shown = _shown_on(p.start, ends, days, day_starts)
            if shown:
                local_stop = xmltv_time.local_time(stop) if stop is not None else None
                ident = _ident(channel, p.start, idents)
                details[ident] = Detail(p, names.get(channel, channel), local, local_stop)
                genre = page_text.page_html(p.categories[0], 40) if p.categories else ""
                title = page_text.page_title(p.title) or page_text.page_title(UNTITLED)
                description = page_text.page_html(p.desc, DESCRIPTION_LIMIT)
                for date in shown:
                    start_minute = minute_of(local, date)
                    end_minute = (minute_of(local_stop, date) if local_stop is not None
                                  else start_minute + DEFAULT_LENGTH_MINUTES)
                    per_day.setdefault(date, []).append(pages.Programme(
                        start_minute, max(end_minute, start_minute + 1), title,
                        "/tvopas/ohjelma/?id=%d" % ident, genre, description, ident))
            last = following is None and document.last_start.get(channel) == p.start
            if (following is not None and ends < following) or last:
                local_end = xmltv_time.local_time(ends)
                for date in _shown_on(ends, following, days, day_starts):
                    minute = minute_of(local_end, date)
                    per_day.setdefault(date, []).append(
                        pages.Programme(minute, minute + 1, END_TITLE, None, "", "", 0))
        blocks[channel] = per_day
    by_day = {date: {tag: blocks[channel].get(date, []) for tag, channel in tags.items()}
              for date in days}
    return Schedules(list(days), by_day, details, duplicates)


def _shown_on(start, ends, days, day_starts):
    """The days of `days` whose pages show a block from `start` to `ends`
    (None: no end): the TV day it starts in, and each day it is on air at
    the start of."""
    local = xmltv_time.local_time(start)
    return [date for date in days if date == pages.tv_day(local)
            or (start < day_starts[date] and (ends is None or day_starts[date] < ends))]


def _day_start_seconds(date):
    """UTC seconds of the local time at which TV day `date` begins."""
    local = datetime.datetime.combine(date, datetime.time()) + datetime.timedelta(
        minutes=pages.DAY_START_MINUTE)
    return _utc_of_local(local)


def _ident(channel, start, taken):
    """A programme's number, the same for the same channel and start on every
    load (so a detail link stays good across reloads); 1000000..9999999."""
    ident = zlib.crc32(("%s %d" % (channel, start)).encode("utf-8")) % 9000000 + 1000000
    while ident in taken:
        ident = ident + 1 if ident < 9999999 else 1000000
    taken.add(ident)
    return ident


def tv_day_bounds(date, day_count):
    """UTC seconds of the start of TV day `date` and of the end of the
    `day_count`-th day from it, with a day's margin either side (a
    programme's TV day is settled from its local time later)."""
    first = datetime.datetime.combine(date - datetime.timedelta(days=1), datetime.time())
    last = datetime.datetime.combine(date + datetime.timedelta(days=day_count + 1),
                                     datetime.time())
    return _utc_of_local(first), _utc_of_local(last)


def _utc_of_local(local):
    return time.mktime(local.timetuple())
