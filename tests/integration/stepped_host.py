"""plughost --step with a clock that the test sets between two calls.

The clock is a clock file (tests/integration/clocks.py): natively the real
library under libfaketime, under Wine the plug-in's file-clock build.

    host = SteppedHost(build, "Kalendo", "2026-12-31 23:59:50", calls)
    first = host.answers(3)         # dllstartup, then the first calls
    host.step("2027-02-07 12:00:00") # the next call sees this time
"""
import subprocess

from clocks import ClockFile, clock_env, library_with_clock


class SteppedHost:
    def __init__(self, build, name, when, calls, options=()):
        """calls: [[FUNCTION, ARG...], ...], made in order, each after a step but the first."""
        self.build = build
        self.clock = ClockFile(build, when)
        args = ["--step"] + list(options) + [library_with_clock(build, name)]
        for i, call in enumerate(calls):
            args += (["--then"] if i else []) + list(call)
        env = clock_env(build, self.clock.path)
        reg = getattr(build, "registry_file", None)
        if reg and not build.windows:
            env["PLUGIN_REGISTRY"] = reg
        self.process = subprocess.Popen(build.plughost_command(args), stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=env)

    def set_clock(self, when):
        self.clock.set(when)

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
        self.clock.remove()
        if self.process.returncode != 0:
            raise AssertionError("plughost failed (%d): %s"
                                 % (self.process.returncode, err.decode("utf-8", "replace")))
        return out
