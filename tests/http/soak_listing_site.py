#!/usr/bin/python3
"""Soak of the bundled listings site, run on demand (it takes ten minutes):
the site in XMLTV mode with control on, under mixed load from four
clients (listing pages of the current and next day, detail pages, unknown
paths, request lines of 60 kB, random malformed lines, requests cut short,
the control log), its clock moved a minute on every half second. Its
memory (resident set) after the first minute and at the end may differ by
at most 10 MB.

    /usr/bin/python3 tests/http/soak_listing_site.py [--minutes 10] [--limit-mb 10]

Prints the resident set every 30 s and a closing line; exit status 1 when
the memory grew by more than the limit or a request got no status line.
"""
import argparse
import datetime
import os
import random
import socket
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "integration"))
SAMPLE = os.path.join(HERE, "..", "xmltv", "sample.xml")
import import_paths  # noqa: E402,F401
from site_client import ListingSite  # noqa: E402
from http_test_support import closed_reply, random_request_line, status_of  # noqa: E402

START = datetime.datetime(2026, 10, 24, 6, 0)


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmRSS for %d" % pid)


def one_request(site, rng, host):
    """One request of the mix; its status (None: no status line, or cut short)."""
    kind = rng.randrange(10)
    if kind == 0:
        target = "/tvopas/?pg=%d&vw=channels&sh=all" % rng.randint(1, 27)
    elif kind == 1:
        target = "/tvopas/?pg=%d&vw=channels" % rng.randint(1, 27)
    elif kind == 2:
        day = START.date() + datetime.timedelta(days=rng.randint(-3, 9))
        target = "/tvopas/?pg=%d&vw=channels&dy=%s" % (rng.randint(1, 27),
                                                      day.strftime("%d.%m.%Y"))
    elif kind == 3:
        target = "/tvopas/ohjelma/?id=%d" % rng.randint(0, 400)
    elif kind == 4:
        target = "/nothing/%d" % rng.randrange(10 ** 6)
    elif kind == 5:
        target = "/long/" + "y" * 60000
    elif kind == 6:
        line = random_request_line(rng)
        return status_of(closed_reply(site.port, line + b"\r\n" + host + b"\r\n\r\n"))
    elif kind == 7:
        with socket.create_connection(("127.0.0.1", site.port), timeout=10) as s:
            s.sendall(b"GET /tvopas/?pg=1&vw=chan")  # then gone
        return "cut"
    elif kind == 8:
        target = "/_control/log"
    else:
        target = "/"
    request = ("GET %s HTTP/1.0\r\n" % target).encode("ascii") + host + b"\r\n\r\n"
    return status_of(closed_reply(site.port, request))


def client(site, seed, end, counts, lock):
    rng = random.Random(seed)
    host = b"Host: " + site.host.encode("ascii")
    while time.monotonic() < end:
        status = one_request(site, rng, host)
        with lock:
            counts[status] = counts.get(status, 0) + 1


def clock_mover(site, end):
    now = START
    while time.monotonic() < end:
        now += datetime.timedelta(minutes=1)
        site.set_now(now.date().isoformat(), now.strftime("%H:%M"))
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--limit-mb", type=float, default=10.0)
    args = parser.parse_args()
    seconds = args.minutes * 60.0
    site = ListingSite(date=START.date().isoformat(), time=START.strftime("%H:%M"),
                       lifetime=seconds + 120, env=dict(os.environ, TZ="Europe/Helsinki"),
                       extra_args=["--xmltv", SAMPLE]).start()
    try:
        started = time.monotonic()
        end = started + seconds
        counts, lock = {}, threading.Lock()
        workers = [threading.Thread(target=client, args=(site, n, end, counts, lock))
                   for n in range(4)]
        workers.append(threading.Thread(target=clock_mover, args=(site, end)))
        for worker in workers:
            worker.start()
        after_first_minute = None
        next_report = started + 30.0
        while time.monotonic() < end:
            time.sleep(1.0)
            elapsed = time.monotonic() - started
            if after_first_minute is None and elapsed >= min(60.0, seconds / 2):
                after_first_minute = resident_mb(site.process.pid)
            if time.monotonic() >= next_report:
                with lock:
                    done = sum(counts.values())
                print("%5.0f s  %7.1f MB  %d requests" % (elapsed, resident_mb(site.process.pid),
                                                          done), flush=True)
                next_report += 30.0
        for worker in workers:
            worker.join()
        at_end = resident_mb(site.process.pid)
        log_size = len(site.log())
    finally:
        site.stop()
    grown = at_end - after_first_minute
    unanswered = counts.get(None, 0)
    print("after the first minute %.1f MB, at the end %.1f MB (%+.1f MB); %d requests, "
          "%d without a status line; statuses %s; control log %d entries"
          % (after_first_minute, at_end, grown, sum(counts.values()), unanswered,
             {k: v for k, v in sorted(counts.items(), key=str)}, log_size))
    ok = grown <= args.limit_mb and unanswered == 0 and log_size <= 1000
    print("soak: %s" % ("ok" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
