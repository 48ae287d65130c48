"""What the guide mode shows at an instant, worked out from the rules the
user guide states, with the system's zone database for local times:

- a channel's programmes in start order; of equal starts the first in the
  guide; a stop not after its start counts as none;
- a programme ends at the earlier of its stop and the next start; without a
  stop at the next start; the channel's last without a stop 30 minutes on;
- the programme on air is the one with start <= now < end: the first row,
  then the rows after it; where a programme ends before the next begins,
  and after the last, a row "HH:MM -" at its end stands for that time; before
  the first programme the first row is " -", and after the rows run out
  every row is " -";
- a row whose text is that of the row before it is shown once;
- the progress bar: elapsed over length in seconds, "%3.0f"; "  0" when
  nothing is on air.

Titles here are plain Windows-1252 text; rows use the default template
"HH:MM title" with links off.
"""
import datetime
import xml.etree.ElementTree as ET
import zoneinfo

HELSINKI = zoneinfo.ZoneInfo("Europe/Helsinki")
DEFAULT_LENGTH = 30 * 60
NO_ROW = b" -%b"


def guide_time(text):
    """An XMLTV time "YYYYMMDDhhmmss +hhmm" in UTC seconds."""
    digits, _, zone = text.partition(" ")
    moment = datetime.datetime.strptime(digits, "%Y%m%d%H%M%S")
    zone = zone or "+0000"
    offset = (int(zone[1:3]) * 60 + int(zone[3:5])) * (1 if zone[0] == "+" else -1)
    return int(moment.replace(tzinfo=datetime.timezone.utc).timestamp()) - offset * 60


def programmes_of(guide, channel_id):
    """[(start, stop or None, title)] of a channel, in the guide's order."""
    out = []
    for p in ET.fromstring(guide.encode("utf-8")).findall("programme"):
        if p.get("channel") == channel_id:
            stop = guide_time(p.get("stop")) if p.get("stop") else None
            out.append((guide_time(p.get("start")), stop, p.findtext("title") or ""))
    return out


def timeline(programmes):
    """[(start, end, title)]: the programmes in order with their ends, and
    (end, next start or None, None) for the time after one that nothing
    follows at once."""
    ordered, seen = [], set()
    for start, stop, title in sorted(programmes, key=lambda p: p[0]):  # stable
        if start not in seen:
            seen.add(start)
            ordered.append((start, stop if stop is not None and stop > start else None, title))
    out = []
    for i, (start, stop, title) in enumerate(ordered):
        following = ordered[i + 1][0] if i + 1 < len(ordered) else None
        if stop is None:
            end = following if following is not None else start + DEFAULT_LENGTH
        else:
            end = min(stop, following) if following is not None else stop
        out.append((start, end, title))
        if following is None or end < following:
            out.append((end, following, None))
    return out


def local_hhmm(seconds):
    return datetime.datetime.fromtimestamp(seconds, HELSINKI).strftime("%H:%M").encode()


def shown(programmes, now, count):
    """(rows, progress) of a channel at `now` (UTC seconds)."""
    entries = timeline(programmes)
    current = None
    for i, (start, end, _) in enumerate(entries):
        if start <= now and (end is None or now < end):
            current = i
    percent = b"  0"
    if current is None:
        texts = [NO_ROW] + [r for r in rows_of(entries)]
    else:
        start, end, title = entries[current]
        if title is not None:
            percent = b"%3.0f" % (100 / ((end - start) / (now - start))) if now > start else b"  0"
        texts = rows_of(entries[current:])
    gathered, previous = [], None
    for text in texts:
        if len(gathered) == count:
            break
        if text != previous:
            gathered.append(text)
            previous = text
    gathered += [NO_ROW] * (count - len(gathered))
    return b"".join(gathered[:max(count, 0)]), percent


def rows_of(entries):
    return [local_hhmm(start) + b" " + (title.encode("cp1252") if title is not None else b"-")
            + b"%b" for start, _, title in entries]
