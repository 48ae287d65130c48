#!/usr/bin/python3
"""The bundled listings site: a loopback HTTP/1.0 server that plays the TV
guide Ruutix reads, for the tests, the benchmarks and the demo.

    listings_site.py [--port N] [--port-file PATH] [--lifetime SECONDS]
                     [--fault MODE] [--date YYYY-MM-DD] [--time HH:MM] [--log PATH]
                     [--bind ADDRESS] [--day-starts HH:MM] [--control]
                     [--stop-file PATH]
                     [--xmltv SOURCE [--xmltv-every HOURS] [--channel-map FILE]
                      [--fetch-seconds SECONDS] [--list-channels]]
    listings_site.py --stop [--stop-file PATH]

Without --xmltv its programmes are generated; with it they come from an
XMLTV file (.xml or .xml.gz) or http(s) URL, through the channel map
(channel-map.tsv beside this file by default), and each programme links to
its detail page /tvopas/ohjelma/?id=N. A URL's fetch may take
--fetch-seconds (default 60) from start to end.

It answers, for pages 1 to 27,
    /tvopas/?pg=N&vw=channels&sh=all        the current TV day, past included
    /tvopas/?pg=N&vw=channels&dy=DD.MM.YYYY that day's page (the next day)
    /tvopas/?pg=N&vw=channels               the current day, past left out
and a 404 page for anything else. It binds 127.0.0.1 unless --bind names
another address, and stops by itself after --lifetime seconds (default
900; 0: runs until stopped). --date/--time fix its
"now"; without them it follows the local clock.

It writes its address and a secret to its stop file (listings-site.stop
beside its notes log listings-site.log, or --stop-file) and removes it at
the end; --stop asks the site of that file to stop, and no web page can.

Fault modes (--fault for every listing request, or /_control/fault for
chosen ones; see site_faults.FAULTS). Control addresses, which exist only
with --control and answer only requests whose Host is the site's own
address (or its control port's, below) and which carry no Origin header;
never faulted. With --control the site also listens on a second loopback
port for these addresses alone, which stays open while the listing port
refuses connections; its number goes to the --port-file's name plus
".control". A refuse or none fault is answered once the listing port
refuses or takes connections.
    /_control/fault?mode=MODE[&pg=N][&day=current|next][&count=K][&seconds=S]
                                 mode=none clears every fault
    /_control/status             {"listening": whether the listing port takes connections}
    /_control/log[?clear=1]      the requests logged so far, as JSON
    /_control/schedule?pg=N&day=current|next   what that page shows, as JSON
    /_control/now?date=YYYY-MM-DD&time=HH:MM    fixes "now" (no values: live)
    /_control/stop
With --log every request is written to that file (the request line and
header lines); with --control the last 1,000 requests, each cut to 1 KiB,
are kept for /_control/log, which leaves the control requests out.

The site's parts: this command line; site_server (the server, its state
and control addresses); site_faults (the fault modes); site_wire (HTTP on
a socket); listings_pages and detail_page (the pages); xmltv_source and
its modules (XMLTV mode). site_client.ListingSite starts the site for a
test on a free port.
"""
import argparse
import datetime
import os
import sys

import channel_map
import listings_pages as pages
import site_stop
import xmltv_read
import xmltv_source
from site_faults import FAULTS
from site_server import PortError, Site, bind_port, fixed_now, own_address, serve

DEFAULT_PORT = 18080
DEFAULT_CHANNEL_MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "channel-map.tsv")
DEFAULT_STOP_FILE = os.path.join(os.path.dirname(xmltv_source.LOG_WITHOUT_STDERR),
                                 site_stop.STOP_FILE_NAME)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Loopback TV guide for Ruutix.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT)
    parser.add_argument("--port-file")
    parser.add_argument("--lifetime", type=float, default=900.0)
    parser.add_argument("--fault", choices=sorted(FAULTS), default="none")
    parser.add_argument("--date")
    parser.add_argument("--time")
    parser.add_argument("--log")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--day-starts", default="05:00", type=clock_minutes, metavar="HH:MM")
    parser.add_argument("--xmltv", metavar="SOURCE")
    parser.add_argument("--xmltv-every", type=float, default=6.0, metavar="HOURS")
    parser.add_argument("--channel-map", default=DEFAULT_CHANNEL_MAP, metavar="FILE")
    parser.add_argument("--fetch-seconds", type=float, default=xmltv_read.FETCH_SECONDS,
                        metavar="SECONDS")
    parser.add_argument("--list-channels", action="store_true")
    parser.add_argument("--control", action="store_true",
                        help="answer the /_control/ addresses (for tests)")
    parser.add_argument("--stop", action="store_true",
                        help="stop the site that wrote the stop file, then exit")
    parser.add_argument("--stop-file", default=DEFAULT_STOP_FILE, metavar="PATH")
    args = parser.parse_args(argv)
    pages.DAY_START_MINUTE = args.day_starts
    if args.stop:
        try:
            address = site_stop.request_stop(args.stop_file)
        except site_stop.StopError as e:
            xmltv_source.say("stop: %s" % e)
            return 1
        xmltv_source.say("the site on %s has stopped" % address)
        return 0
    if args.list_channels:
        if not args.xmltv:
            parser.error("--list-channels needs --xmltv SOURCE")
        try:
            xmltv_source.list_channels(args.xmltv, args.channel_map,
                                       fetch_seconds=args.fetch_seconds)
        except (xmltv_read.XmltvError, channel_map.MapError) as e:
            xmltv_source.say("xmltv: %s: %s" % (args.xmltv, e))
            return 1
        return 0
    try:
        now = fixed_now(args.date, args.time)
    except ValueError as e:
        parser.error("--date/--time: %s" % e)
    # The port first: a second start on a busy port says so and ends before
    # it reads a guide or touches the first site's stop file.
    try:
        server = bind_port(args.bind, args.port)
    except PortError as e:
        xmltv_source.say(str(e))
        return 1
    site = Site(args.fault or "none", now, args.log, args.lifetime, args.bind, args.control)
    site.address = own_address(server)
    try:
        site.stop_secret = site_stop.write_stop_file(args.stop_file, site.address)
    except OSError as e:
        xmltv_source.say("cannot write the stop file %s (--stop will not find this site): %s"
                         % (args.stop_file, e))
    try:
        return run(site, server, args)
    finally:
        server.close()
        site_stop.remove_stop_file(args.stop_file, site.stop_secret)


def run(site, server, args):
    """Reads the guide (XMLTV mode), then serves; the exit status."""
    if args.xmltv:
        try:
            site.xmltv = xmltv_source.XmltvListings(args.xmltv, args.channel_map,
                                                    args.xmltv_every, site.now,
                                                    args.fetch_seconds)
            site.xmltv.load()
        except (xmltv_read.XmltvError, channel_map.MapError) as e:
            xmltv_source.say("xmltv: %s: %s" % (args.xmltv, e))
            return 1
        site.xmltv.start_watching(site.stopping)
    serve(site, server, args.port_file)
    return 0


def clock_minutes(text):
    """Minutes after midnight of "HH:MM" (for --day-starts)."""
    try:
        clock = datetime.datetime.strptime(text, "%H:%M")
    except ValueError:
        raise argparse.ArgumentTypeError("expected HH:MM, got %r" % text)
    return clock.hour * 60 + clock.minute


if __name__ == "__main__":
    sys.exit(main())
