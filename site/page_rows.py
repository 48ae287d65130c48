"""The programmes of a current-day page in XMLTV mode, placed for the way
the plug-in reads a page pair: it takes the rows of both pages as one run
of HH:MM times, counts a fall in the times as the next calendar day, and
places the run by the day key of the first page ("Piilota menneet"). So a
page's day key is the calendar date of the earliest row of its channels,
and a channel whose rows begin on a later date gets a "-" block at 24.00
first, where its times fall to the next day (it shows as a row "-" while
nothing is on air there).

The plug-in needs a programme on the current-day page. When no channel
has one, the page carries each channel's first programme of the next
day's page too; when no channel has any, a block "-" each, under a day
key before today's, which the plug-in reads as nothing to show.

Where the times fall back within a night (the autumn change), the page
leaves out the programmes that have ended, so that the fall is behind them;
so it does where that leaves fewer channels to turn a day.
"""
import datetime

import listings_pages as pages

DAY_TURN_TIME = "24.00"   # the time of the block that turns a channel's day


# The block that turns a channel's day (shared: a page only reads it).
DAY_TURN = pages.Programme(-1, 0, "-", None, "", "", 0, time_text=DAY_TURN_TIME)


def first_date(date, programmes):
    """The calendar date of the first of a page's programmes (day `date`)."""
    return date + datetime.timedelta(days=programmes[0].start // 1440)


def without_past(programmes, following, minute_now):
    """The page's programmes from the one on air at `minute_now` on (minutes
    from the page day's midnight); `following`: the next page's first, or None."""
    starts = [p.start for p in programmes[1:]] + [following.start + 1440 if following else None]
    kept = [p for p, after in zip(programmes, starts) if after is None or after > minute_now]
    return kept


def _falls(programmes):
    """Whether the clock times fall back within one date (the autumn night's
    repeated hour), which the plug-in would take for a day's end."""
    return any(b.start < a.start for a, b in zip(programmes, programmes[1:]))


def current_page(schedule_of, tags, date, now, drop_past=False):
    """(day key date, {tag: [Programme]}) of the current-day page of TV
    day `date` (the next day's page is the day's schedule as it is)."""
    following = date + datetime.timedelta(days=1)
    today = {tag: list(schedule_of(tag, date)) for tag in tags}
    tomorrow = {tag: schedule_of(tag, following) for tag in tags}
    if drop_past or any(_falls(today[tag]) for tag in tags):
        minute_now = pages.minutes_since_day_start(date, now)
        for tag in tags:
            nxt = tomorrow[tag][0] if tomorrow[tag] else None
            today[tag] = without_past(today[tag], nxt, minute_now)
    firsts = {}
    for tag in tags:
        if today[tag]:
            firsts[tag] = first_date(date, today[tag])
        elif tomorrow[tag]:
            firsts[tag] = first_date(following, tomorrow[tag])
    if not firsts:
        blocks = {tag: [DAY_TURN] for tag in tags}
        return date - datetime.timedelta(days=1), blocks
    key = min(firsts.values())
    later = [tag for tag in firsts if firsts[tag] > key]
    if later and not drop_past:
        # Without the ended programmes the channels may begin on one date.
        placed = current_page(schedule_of, tags, date, now, drop_past=True)
        if sum(p is DAY_TURN for column in placed[1].values() for p in column[:1]) < len(later):
            return placed
    for tag in later:
        today[tag].insert(0, DAY_TURN)
    if not any(today.values()):
        for tag in firsts:
            if tomorrow[tag]:
                today[tag] = [tomorrow[tag][0].moved(1440)]
    return key, today
