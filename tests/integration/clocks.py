"""The tests' clocks in one place.

A test against a site of fixed date runs the library on that date's clock:
natively the real library under libfaketime, whose time comes from a clock
file read at every reading; under Wine, which libfaketime does not reach,
the plug-in's file-clock build (tests/support/file_clock.cpp) reading the
same file. The file holds "YYYY-MM-DD HH:MM:SS", local time, frozen until
the test writes another.

A process that only needs to start at one instant gets `at_instant_env`,
exact even inside the repeated hour of an autumn change. A test that must
use the live clock runs its calls and its expectation through
`in_one_minute`.

The path of libfaketime comes from CTest (PLUGIN_FAKETIME_LIBRARY).
"""
import datetime
import os
import tempfile
import time
import unittest

HELSINKI_TZ = "Europe/Helsinki"


def faketime_library():
    """libfaketime's path, or None when it is not installed."""
    path = os.environ.get("PLUGIN_FAKETIME_LIBRARY", "")
    return path if path and os.path.exists(path) else None


def require_faketime():
    path = faketime_library()
    if not path:
        raise unittest.SkipTest("libfaketime is not installed")
    return path


def _without_fake_time(base):
    env = dict(os.environ if base is None else base)
    # An inherited FAKETIME outranks a clock file and any later setting.
    for name in ("FAKETIME", "FAKETIME_FMT", "FAKETIME_TIMESTAMP_FILE"):
        env.pop(name, None)
    return env


def _faketime_env(env):
    env.update({"LD_PRELOAD": require_faketime(), "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                "TZ": HELSINKI_TZ, "ASAN_OPTIONS": "verify_asan_link_order=0"})
    return env


def clock_env(build, clock_file, base=None):
    """`base` (the test's own environment by default) with the library's
    local clock read from `clock_file`."""
    env = _without_fake_time(base)
    if build.windows:
        # Wine converts UTC to local time by the process's TZ too.
        env.update({"PLUGIN_TEST_CLOCK": build.host_path(clock_file), "TZ": HELSINKI_TZ})
        return env
    env.update({"FAKETIME_TIMESTAMP_FILE": clock_file, "FAKETIME_NO_CACHE": "1"})
    return _faketime_env(env)


def at_instant_env(moment, base=None):
    """A native process's environment whose clock starts at `moment` (an
    aware datetime, or a naive one read as Helsinki time) and runs on."""
    if moment.tzinfo is None:
        import zoneinfo
        moment = moment.replace(tzinfo=zoneinfo.ZoneInfo(HELSINKI_TZ))
    env = _without_fake_time(base)
    env.update({"FAKETIME_FMT": "%s", "FAKETIME": "@%d" % int(moment.timestamp())})
    return _faketime_env(env)


def library_with_clock(build, name):
    """The library to load: the real one natively, the file-clock build under Wine."""
    if build.windows:
        return build.host_path(os.path.join(build.bin, name + "_file_clock.dll"))
    return build.library(name)


def write_clock(clock_file, when):
    """Sets the clock file whole or not at all: a clock that reads a
    half-written file falls back to the system's time."""
    with open(clock_file + ".tmp", "w") as f:
        f.write(when + "\n")
    os.replace(clock_file + ".tmp", clock_file)


class ClockFile:
    """A clock file in the build's temporary folder, removed by `remove`."""

    def __init__(self, build, when):
        handle, self.path = tempfile.mkstemp(suffix=".clock", dir=build.tmp_dir())
        os.close(handle)
        self.set(when)

    def set(self, when):
        write_clock(self.path, when)

    def remove(self):
        if os.path.exists(self.path):
            os.remove(self.path)


def in_one_minute(run, tries=3):
    """run(now), `now` the live clock as an aware UTC datetime read once,
    with every call `run` makes inside that same minute: it starts no later
    than 45 seconds into a minute and runs again when the minute (and so
    perhaps the date) changed before it ended."""
    for _ in range(tries):
        second = datetime.datetime.now().second
        if second > 45:
            time.sleep(61 - second)
        now = datetime.datetime.now(datetime.timezone.utc)
        result = run(now)
        after = datetime.datetime.now(datetime.timezone.utc)
        if after.replace(second=0, microsecond=0) == now.replace(second=0, microsecond=0):
            return result
    raise AssertionError("the minute changed during every one of %d tries" % tries)
