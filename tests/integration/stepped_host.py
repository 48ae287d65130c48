"""plughost --step with a clock that the test sets between two calls.

Natively the real library runs under libfaketime, whose time is read from a
file at every reading (FAKETIME_TIMESTAMP_FILE, FAKETIME_NO_CACHE). Under
Wine, which libfaketime does not reach, the library is the plug-in's test
build with the file clock (tests/support/file_clock.cpp), reading the same
file. Either way the file holds "YYYY-MM-DD HH:MM:SS", frozen until the test
writes another.

    host = SteppedHost(build, "Kalendo", "2026-12-31 23:59:50", calls)
    first = host.answers(3)         # dllstartup, then the first calls
    host.step("2027-02-07 12:00:00") # the next call sees this time
"""
import os
import subprocess
import tempfile
import unittest

FAKETIME_LIBRARIES = ("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                      "/usr/lib/faketime/libfaketime.so.1")


def faketime_library():
    for path in FAKETIME_LIBRARIES:
        if os.path.exists(path):
            return path
    raise unittest.SkipTest("libfaketime is not installed")


def library_with_clock(build, name):
    """The library to load: the real one natively, the file-clock build under Wine."""
    if build.windows:
        return build.host_path(os.path.join(build.bin, name + "_file_clock.dll"))
    return build.library(name)


def clock_env(build, clock_file):
    if build.windows:
        # Wine converts UTC to local time by the process's TZ too.
        return {"PLUGIN_TEST_CLOCK": build.host_path(clock_file), "TZ": "Europe/Helsinki"}
    return {"LD_PRELOAD": faketime_library(), "FAKETIME_TIMESTAMP_FILE": clock_file,
            "FAKETIME_NO_CACHE": "1", "FAKETIME_DONT_FAKE_MONOTONIC": "1",
            "TZ": "Europe/Helsinki", "ASAN_OPTIONS": "verify_asan_link_order=0"}


def write_clock(clock_file, when):
    """Sets the clock file whole or not at all: a clock that reads a
    half-written file falls back to the system's time."""
    with open(clock_file + ".tmp", "w") as f:
        f.write(when + "\n")
    os.replace(clock_file + ".tmp", clock_file)


class SteppedHost:
    def __init__(self, build, name, when, calls, options=()):
        """calls: [[FUNCTION, ARG...], ...], made in order, each after a step but the first."""
        self.build = build
        handle, self.clock_file = tempfile.mkstemp(suffix=".clock", dir=build.tmp_dir())
        os.close(handle)
        self.set_clock(when)
        args = ["--step"] + list(options) + [library_with_clock(build, name)]
        for i, call in enumerate(calls):
            args += (["--then"] if i else []) + list(call)
        env = dict(os.environ)
        reg = getattr(build, "registry_file", None)
        if reg and not build.windows:
            env["PLUGIN_REGISTRY"] = reg
        env.update(clock_env(build, self.clock_file))
        self.process = subprocess.Popen(build.plughost_command(args), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env)

    def set_clock(self, when):
        write_clock(self.clock_file, when)

    def answer(self):
        """The next line plughost prints, without its line end, as bytes."""
        line = self.process.stdout.readline()
        if not line:
            raise AssertionError("plughost ended early: %s"
                                 % self.process.stderr.read().decode("utf-8", "replace"))
        return line.rstrip(b"\n").rstrip(b"\r")

    def step(self, when=None):
        """Sets the clock (when given), then lets plughost make its next call."""
        if when:
            self.set_clock(when)
        self.process.stdin.write(b"\n")
        self.process.stdin.flush()

    def finish(self, timeout=120):
        out, err = self.process.communicate(timeout=timeout)
        os.remove(self.clock_file)
        if self.process.returncode != 0:
            raise AssertionError("plughost failed (%d): %s"
                                 % (self.process.returncode, err.decode("utf-8", "replace")))
        return out
