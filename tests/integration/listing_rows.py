"""How the plug-in turns the site's programmes into row texts, for tests
that build the expected records or listings from the site's own schedule."""
import copy


def trim_title(title):
    """Leading and trailing blanks off, then one trailing line feed with the
    blank before it."""
    title = title.lstrip(b" ").rstrip(b" ")
    if title.endswith(b"\n"):
        title = title[:-1]
        if title.endswith(b" "):
            title = title[:-1]
    return title


# Entities in the order the plug-in decodes them, each until none is left.
ENTITIES = [(b"&nbsp;", b""), (b"&#039;", b"'"), (b"&#229;", b"\xe5"), (b"&#228;", b"\xe4"),
            (b"&#246;", b"\xf6"), (b"&#196;", b"\xc4"), (b"&#233;", b"\xe9"), (b"&amp;", b"&"),
            (b"&quot;", b'"')]


def decode_entities(text):
    for entity, letter in ENTITIES:
        while entity in text:
            text = text.replace(entity, letter)
    return text


def tv_minutes(hhmm, next_day):
    """Minutes from the start of the site's TV day (05:00) for a start time
    on the current-day page or, with next_day, on the next-day page."""
    hours, minutes = int(hhmm[:2]), int(hhmm[3:5])
    value = hours * 60 + minutes
    if hours < 5:
        value += 1440
    return value + (1440 if next_day else 0)


class Channel:
    """A channel's programmes across the two pages the plug-in reads."""

    def __init__(self, site, tag):
        for page in range(1, 28):
            current = site.schedule(page, "current")
            for channel in current["channels"]:
                if channel["tag"] == tag:
                    self.tv_day = current["tv_day"]
                    nxt = site.schedule(page, "next")["channels"][channel["column"] - 1]
                    self.current_count = len(channel["programmes"])
                    self.programmes = (
                        [(p, tv_minutes(p["time"], False)) for p in channel["programmes"]] +
                        [(p, tv_minutes(p["time"], True)) for p in nxt["programmes"]])
                    return  # the earlier slot of a doubled tag
        raise AssertionError("no page carries " + tag)

    def without_next_day(self):
        """The channel as a listing sees it whose next day's page failed."""
        channel = copy.copy(self)
        channel.programmes = self.programmes[:self.current_count]
        return channel

    def on_air_index(self, now):
        """Index of the programme on air at `now`; -1 before the first."""
        minutes = now.hour * 60 + now.minute
        if now.strftime("%Y-%m-%d") != self.tv_day:
            minutes += 1440  # before 05:00 the site's day is yesterday's
        index = -1
        for i, (_, start) in enumerate(self.programmes):
            if start <= minutes:
                index = i
        return index

    def rows(self, now, count, template, link_prefix):
        """The rows shown, before entity decoding."""
        index = self.on_air_index(now)
        shown = []
        for i in range(index, index + count):
            if i < 0 or i >= len(self.programmes):
                fields = (b"", b"-", link_prefix)
            else:
                p = self.programmes[i][0]
                title = trim_title(p["title"].encode("latin-1"))
                fields = (p["time"].replace(".", ":").encode("ascii"), title,
                          link_prefix + (p["href"] or "").encode("latin-1"))
            text = template.replace(b"[aika]", fields[0]).replace(b"[ohjelma]", fields[1])
            shown.append(text.replace(b"[linkki]", fields[2]))
        return b"".join(shown)
