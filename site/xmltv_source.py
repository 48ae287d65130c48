"""The site's programmes from an XMLTV source, kept up to date.

A file is read again when it changes (its size or time); a URL is fetched
at start and again every `every_hours`. Both are read again when the TV day
changes, since only the current and the next TV day are kept. A read that
fails keeps the last good data and says why in one line on standard error;
at start it is an error (XmltvError) for the caller to report.
"""
import datetime
import os
import sys
import threading
import time

import channel_map
import listings_pages as pages
import xmltv_read
import xmltv_schedule

DAYS_SERVED = 2          # the current TV day and the next
CHECK_SECONDS = 2.0      # how often a file's size and time are looked at


# Where the lines go when there is no standard error (pythonw on Windows).
LOG_WITHOUT_STDERR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                  "listings-site.log")


def say(text):
    line = "listings_site: %s\n" % text
    if sys.stderr is not None:
        sys.stderr.write(line)
        sys.stderr.flush()
        return
    try:
        with open(LOG_WITHOUT_STDERR, "a", encoding="utf-8") as f:
            f.write("%s %s" % (time.strftime("%Y-%m-%d %H:%M:%S"), line))
    except OSError:
        pass


class XmltvListings:
    def __init__(self, source, map_path, every_hours, now,
                 fetch_seconds=xmltv_read.FETCH_SECONDS):
        self.source = source
        self.fetch_seconds = fetch_seconds
        self.map_path = map_path
        self.every_seconds = max(every_hours * 3600.0, 1.0)
        self.now = now              # the site's "now" (a function)
        self.schedules = None       # xmltv_schedule.Schedules of the last good read
        self.generation = 0         # counts good reads (the page cache's key)
        self.loaded_day = None      # the TV day the last good read was made for
        self.tried_stamp = None     # the file's (size, time) at the last read
        self.tried_at = 0.0         # time.monotonic() of the last URL fetch
        self.tried_day = None
        self.entries = channel_map.read_map(map_path)

    # -- reading ------------------------------------------------------------

    def load(self):
        """Reads the source; raises xmltv_read.XmltvError."""
        day = pages.tv_day(self.now())
        self.tried_day = day
        if xmltv_read.is_url(self.source):
            self.tried_at = time.monotonic()
        else:
            self.tried_stamp = self.file_stamp()
        days = [day + datetime.timedelta(days=n) for n in range(DAYS_SERVED)]
        low, high = xmltv_schedule.tv_day_bounds(day, DAYS_SERVED)
        resolver = channel_map.Resolver(channel_map.served(self.entries))
        document = xmltv_read.read(self.source, resolver.add, lambda start: low <= start < high,
                                   self.fetch_seconds)
        tags = resolver.tags
        if not tags:
            raise xmltv_read.XmltvError(
                "none of its %d channels is in the channel map %s (see --list-channels)"
                % (len(document.channels) + len(document.undeclared), self.map_path))
        names = {ident: (shown[0] if shown else ident) for ident, shown in document.channels}
        schedules = xmltv_schedule.build(document, tags, days, names)
        self.report(document, schedules, tags)
        self.schedules = schedules
        self.loaded_day = day
        self.generation += 1

    def report(self, document, schedules, tags):
        if document.bad_start:
            channel, text = document.bad_start[0]
            say("xmltv: %d programme(s) without a valid start time dropped (first: channel %s, "
                "start %r)" % (len(document.bad_start), channel, text))
        if document.undeclared:
            say("xmltv: %d programme(s) of %d channel(s) the file does not declare, matched "
                "by their channel id (first: %r)" % (document.undeclared_programmes,
                                                     len(document.undeclared),
                                                     document.undeclared[0]))
        if schedules.duplicates:
            say("xmltv: %d programme(s) with the same channel and start as another dropped"
                % schedules.duplicates)
        kept = len(schedules.details)
        say("xmltv: %s: %d channels, %d programmes; %d tags mapped, %d programmes kept"
            % (self.source, len(document.channels), document.programme_count, len(tags), kept))

    def file_stamp(self):
        try:
            info = os.stat(self.source)
            return info.st_size, info.st_mtime_ns
        except OSError:
            return None

    def due(self):
        """Whether the source should be read again now."""
        if pages.tv_day(self.now()) != self.tried_day:
            return True
        if xmltv_read.is_url(self.source):
            return time.monotonic() - self.tried_at >= self.every_seconds
        return self.file_stamp() != self.tried_stamp

    def refresh(self):
        """Reads the source again when due; a failure keeps the data held."""
        if not self.due():
            return
        try:
            self.load()
        except (xmltv_read.XmltvError, channel_map.MapError) as e:
            held = ("keeping the data read for %s" % self.loaded_day.isoformat()
                    if self.loaded_day else "no data held")
            say("xmltv: %s: %s; %s" % (self.source, e, held))

    def watch(self, stopping):
        """Refreshes until `stopping` (a threading.Event) is set."""
        while not stopping.wait(CHECK_SECONDS):
            self.refresh()

    def start_watching(self, stopping):
        threading.Thread(target=self.watch, args=(stopping,), daemon=True).start()

    # -- what the pages ask -------------------------------------------------

    def schedule_of(self, tag, date):
        return self.schedules.of(tag, date)

    def detail(self, ident):
        return self.schedules.details.get(ident)


def list_channels(source, map_path, out=sys.stdout, fetch_seconds=xmltv_read.FETCH_SECONDS):
    """Prints each channel of a source: id, display names, the tags it feeds.

    A map line whose tag is no channel tag of the site's pages is marked
    "(not served)": the site shows no page for it."""
    entries = channel_map.read_map(map_path)
    document = xmltv_read.read(source, fetch_seconds=fetch_seconds)
    channels = document.channels + [(ident, []) for ident in document.undeclared]
    tags = channel_map.resolve(channel_map.served(entries), channels)
    others = channel_map.resolve(channel_map.not_served(entries), channels)
    by_channel = {}
    for tag, ident in tags.items():
        by_channel.setdefault(ident, []).append(tag)
    for tag, ident in others.items():
        by_channel.setdefault(ident, []).append(tag + " (not served)")
    out.write("# channel id\tdisplay names\ttags\n")
    for ident, names in channels:
        out.write("%s\t%s\t%s\n" % (ident, " | ".join(names),
                                    " ".join(by_channel.get(ident, [])) or "-"))
    unmapped = [tag for tag, _ in channel_map.served(entries) if tag not in tags]
    if unmapped:
        out.write("# tags of the map with no channel here: %s\n" % " ".join(unmapped))
    unserved = [tag for tag, _ in channel_map.not_served(entries)]
    if unserved:
        out.write("# map lines the site does not serve (not a channel tag of its pages): %s\n"
                  % " ".join(unserved))
