#!/usr/bin/python3
"""The listings site's XMLTV bridge on a whole country's guide feed:

- writes a 50 MB XMLTV file of 100 channels (a week of programmes, each
  with titles in two languages, a description, categories);
- parses it as the site does at start (the channels of the shipped map,
  the current and the next TV day), in a process of its own: time and peak
  memory (tracemalloc's peak during the parse, against the memory the kept
  data holds afterwards, and the process's maximum resident size);
- selects the same channels with tv_grep --channel-id ... on the same file,
  in the same run: time and maximum resident size;
- serves page 1 from the site in XMLTV mode to 4 clients for a few seconds:
  pages per second.

    python3 bench/xmltv/run_xmltv_bench.py [--folder DIR] [--megabytes 50]
(or: cmake --build build-native --target run_xmltv_bench)
"""
import argparse
import datetime
import os
import resource
import subprocess
import sys
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SITE = os.path.join(HERE, "..", "..", "site")
sys.path.insert(0, SITE)

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
# Channels the shipped map knows, then others it does not.
MAPPED = [("YleTV1.fi", "Yle TV1"), ("YleTV2.fi", "Yle TV2"), ("MTV3.fi", "MTV3"),
          ("Nelonen.fi", "Nelonen"), ("Sub.fi", "Sub"), ("YleTeemaFem.fi", "Yle Teema & Fem"),
          ("Jim.fi", "Jim"), ("TV7.fi", "TV7"), ("Ava.fi", "AVA"), ("Eurosport.fi", "Eurosport"),
          ("NationalGeographic.fi", "National Geographic"), ("BBCWorldNews.fi", "BBC World News"),
          ("CNN.fi", "CNN"), ("TV5Monde.fi", "TV5Monde"), ("StarChannel.fi", "STAR Channel")]
START = datetime.datetime(2026, 12, 21, 5, 0)
NOW = ("2026-12-23", "20:15")


def write_feed(path, megabytes):
    channels = MAPPED + [("kanava%03d.example" % n, "Kanava %d" % n)
                         for n in range(len(MAPPED), 100)]
    target = megabytes * 1000 * 1000
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<tv generator-info-name="bench">\n')
        for ident, name in channels:
            f.write('  <channel id="%s">\n    <display-name lang="fi">%s</display-name>\n'
                    '  </channel>\n' % (ident, name.replace("&", "&amp;")))
        size = f.tell()
        minutes = 0
        n = 0
        while size < target:
            for c, (ident, _) in enumerate(channels):
                start = START + datetime.timedelta(minutes=minutes + c % 7)
                stop = start + datetime.timedelta(minutes=25 + (n + c) % 4 * 5)
                size += f.write(
                    '  <programme start="%s +0200" stop="%s +0200" channel="%s">\n'
                    '    <title lang="fi">Ohjelma %d: jakso %d &amp; muuta</title>\n'
                    '    <title lang="sv">Program %d: avsnitt %d</title>\n'
                    '    <desc lang="fi">Jakson %d kuvaus. Ohjelmassa tavataan ihmisiä, jotka '
                    'ovat löytäneet elämäänsä uuden suunnan; mukana myös sää ja uutiset '
                    'kaikkialta Suomesta, Lapista Ahvenanmaalle.</desc>\n'
                    '    <category lang="fi">viihde</category>\n'
                    '    <category lang="en">Entertainment</category>\n'
                    '  </programme>\n'
                    % (start.strftime("%Y%m%d%H%M%S"), stop.strftime("%Y%m%d%H%M%S"), ident,
                       c, n, c, n, n))
            minutes += 30
            n += 1
        f.write("</tv>\n")
    return [ident for ident, _ in MAPPED], (START + datetime.timedelta(minutes=minutes))


# Run in a child process: the bridge's parse with its memory measured.
CHILD = r'''
import os, sys, time, tracemalloc, datetime, resource
sys.path.insert(0, sys.argv[1])
os.environ["TZ"] = "Europe/Helsinki"; time.tzset()
import xmltv_source, listings_site
now = listings_site.fixed_now(sys.argv[3], sys.argv[4])
listings = xmltv_source.XmltvListings(sys.argv[2], listings_site.DEFAULT_CHANNEL_MAP, 6, lambda: now)
tracemalloc.start()
before = tracemalloc.get_traced_memory()[0]
started = time.perf_counter()
listings.load()
seconds = time.perf_counter() - started
held, peak = tracemalloc.get_traced_memory()
print(seconds, held - before, peak - before,
      resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
'''


def run_measured(command, env=None):
    """(seconds, max resident kB, stdout) of a child process."""
    started = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env)
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode:
        raise RuntimeError("%s failed (%d)" % (command[0], process.returncode))
    return time.perf_counter() - started, usage.ru_maxrss, out


def serve_throughput(path, seconds=4.0, clients=4):
    from site_client import ListingSite
    site = ListingSite(date=NOW[0], time=NOW[1], lifetime=120,
                       env=dict(os.environ, TZ="Europe/Helsinki"), extra_args=["--xmltv", path])
    site.start(wait_seconds=120)
    try:
        url = site.url("/tvopas/?pg=1&vw=channels&sh=all")
        counts = [0] * clients
        sizes = [0] * clients
        end = time.monotonic() + seconds

        def client(i):
            while time.monotonic() < end:
                with urllib.request.urlopen(url, timeout=10) as reply:
                    sizes[i] += len(reply.read())
                counts[i] += 1

        threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return sum(counts) / seconds, sum(sizes) / seconds / 1e6
    finally:
        site.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", default=os.path.join(HERE, "..", "..", "build-native",
                                                         "bench-xmltv"))
    parser.add_argument("--megabytes", type=int, default=50)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    path = os.path.join(args.folder, "feed.xml")
    print("writing %s (%d MB, 100 channels) ..." % (path, args.megabytes), flush=True)
    mapped, _ = write_feed(path, args.megabytes)
    print("file: %.1f MB" % (os.path.getsize(path) / 1e6), flush=True)

    env = dict(os.environ, TZ="Europe/Helsinki")
    seconds, rss, out = run_measured([PYTHON, "-c", CHILD, SITE, path, NOW[0], NOW[1]], env)
    parse_seconds, held, peak, child_rss = out.split()
    held, peak = int(held), int(peak)
    print("bridge parse (%d channels mapped, 2 TV days kept): %.2f s; kept data %.2f MB, "
          "peak during the parse %.2f MB (%.2fx the kept data); process max RSS %.0f MB"
          % (len(mapped), float(parse_seconds), held / 1e6, peak / 1e6, peak / held,
             int(child_rss) / 1024), flush=True)

    grep = ["tv_grep"]
    for ident in mapped:
        grep += ["--channel-id", ident]
    grep_seconds, grep_rss, _ = run_measured(grep + [path])
    print("tv_grep --channel-id x%d (same file, same run): %.2f s; max RSS %.0f MB"
          % (len(mapped), grep_seconds, grep_rss / 1024), flush=True)
    print("bridge parse is %.1fx faster than tv_grep" % (grep_seconds / float(parse_seconds)))

    pages, megabytes = serve_throughput(path)
    print("page serving (page 1, sh=all, 4 clients): %.0f pages/s, %.0f MB/s" % (pages, megabytes))


if __name__ == "__main__":
    main()
