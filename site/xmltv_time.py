"""XMLTV times: "YYYYMMDDhhmmss" or a prefix of it (at least the year), with
an optional zone after a blank, "+hhmm", "-hhmm" or one of the zone names of
ZONE_NAMES; no zone means UTC.

Times are turned into seconds since 1970 (UTC) with calendar.timegm and into
the machine's local wall-clock time with time.localtime, so no time-zone
database is needed (Windows Pythons ship none).
"""
import calendar
import datetime
import time

# Lengths a time may have, and what a missing part defaults to.
_LENGTHS = (4, 6, 8, 10, 12, 14)
_DEFAULTS = "00000101000000"

# Zone names the XMLTV format's own examples and tools write ("200007281733
# BST"), as the fixed offsets they stand for; matched without regard to case.
# The one list of them: the plug-in's build makes its table from it
# (tools/make_zone_names.py).
ZONE_NAMES = {
    "UTC": "+0000", "GMT": "+0000", "WET": "+0000", "WEST": "+0100", "BST": "+0100",
    "CET": "+0100", "CEST": "+0200", "EET": "+0200", "EEST": "+0300",
}


def utc_seconds(text):
    """Seconds since 1970-01-01 00:00 UTC of an XMLTV time, or None when the
    text is no such time."""
    if not isinstance(text, str):
        return None
    parts = text.strip().split()
    if not parts or len(parts) > 2:
        return None
    digits = parts[0]
    zone = parts[1] if len(parts) == 2 else "+0000"
    zone = ZONE_NAMES.get(zone.upper(), zone) if zone.isascii() else zone
    if len(digits) not in _LENGTHS or not digits.isdigit() or not digits.isascii():
        return None
    if len(zone) != 5 or zone[0] not in "+-" or not zone[1:].isdigit() or not zone.isascii():
        return None
    full = digits + _DEFAULTS[len(digits):]
    year, month, day = int(full[0:4]), int(full[4:6]), int(full[6:8])
    hour, minute, second = int(full[8:10]), int(full[10:12]), int(full[12:14])
    offset_hours, offset_minutes = int(zone[1:3]), int(zone[3:5])
    if offset_hours > 14 or offset_minutes > 59 or hour > 23 or minute > 59 or second > 59:
        return None
    try:
        datetime.date(year, month, day)  # checks the month's length
    except ValueError:
        return None
    offset = (offset_hours * 60 + offset_minutes) * 60
    if zone[0] == "-":
        offset = -offset
    return calendar.timegm((year, month, day, hour, minute, second, 0, 0, 0)) - offset


def local_time(seconds):
    """The machine's local wall-clock time of a UTC second count, as a naive
    datetime to the minute."""
    t = time.localtime(seconds)
    return datetime.datetime(t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min)
