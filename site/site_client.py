"""The listings site as a subprocess on a free loopback port, for tests and
benchmarks: ListingSite starts site/listings_site.py (with --control,
unless asked not to) and speaks to its control addresses."""
import json
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

import site_stop

# A refusing spell that only clear_faults ends (the site's longest control span).
MAX_REFUSE_SECONDS = 86400
SITE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "listings_site.py")


class ListingSite:
    """The site as a subprocess on a free port, for a test.

        with ListingSite(date="2026-12-23", time="20:15") as site:
            site.set_fault("reset_body", pg=1, count=1)
            ... fetch "http://%s/tvopas/?pg=1&vw=channels&sh=all" % site.host ...
            site.log()      # the requests it received
    """

    def __init__(self, fault=None, date=None, time=None, lifetime=300, log_path=None,
                 python=None, extra_args=(), env=None, script=SITE_SCRIPT, control=True,
                 stderr=None, stop_file=None):
        self.script = script  # another copy of listings_site.py, e.g. a packaged one
        self.control = control  # --control: the /_control/ addresses this class uses
        self.stderr = stderr    # where the site's standard error goes (None: inherited)
        self.stop_file = stop_file  # the site's --stop-file (None: one in a folder of its own)
        self.extra_args = list(extra_args)  # e.g. ["--xmltv", path]
        self.env = env
        self.fault = fault
        self.date = date
        self.time = time
        self.lifetime = lifetime
        self.log_path = log_path
        self.python = python or ("/usr/bin/python3" if os.path.exists("/usr/bin/python3")
                                 else sys.executable)
        self.process = None
        self.port = None
        self.control_port = None  # the control addresses' own port, with control on
        self._folder = None

    @property
    def host(self):
        return "127.0.0.1:%d" % self.port

    def url(self, path):
        return "http://%s%s" % (self.host, path)

    def start(self, wait_seconds=60.0):
        """Starts the site and returns once it answers; the wait ends early
        when the site's process ends. (A site that reads a guide at start
        took over 10 s beside 15 busy processes.)"""
        self._folder = tempfile.mkdtemp(prefix="listings_site_")
        port_file = os.path.join(self._folder, "port")
        if self.stop_file is None:
            self.stop_file = os.path.join(self._folder, "stop")
        command = [self.python, self.script, "--port", "0", "--port-file",
                   port_file, "--lifetime", str(self.lifetime), "--stop-file", self.stop_file]
        if self.control:
            command.append("--control")
        for flag, value in (("--fault", self.fault), ("--date", self.date),
                            ("--time", self.time), ("--log", self.log_path)):
            if value:
                command += [flag, value]
        command += self.extra_args
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, env=self.env,
                                        stderr=self.stderr)
        end = time.monotonic() + wait_seconds
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > end:
                self.stop()
                raise RuntimeError("listings site did not start")
            time.sleep(0.02)
        with open(port_file) as f:
            self.port = int(f.read())
        if self.control:
            with open(port_file + ".control") as f:
                self.control_port = int(f.read())
        if self.fault != "refuse":
            try:
                self.wait_answering(end - time.monotonic())
            except RuntimeError:
                self.stop()
                raise
        return self

    def wait_answering(self, seconds=10.0):
        """Waits until the site answers (after a start or a refusing spell)."""
        end = time.monotonic() + seconds
        while True:
            try:
                if self.control:
                    if not self._control("status")["listening"]:
                        raise OSError("the listing port refuses connections")
                else:
                    urllib.request.urlopen(self.url("/"), timeout=10).close()
                return
            except OSError:
                if time.monotonic() > end:
                    raise RuntimeError("listings site does not answer")
                time.sleep(0.02)

    def _control(self, name, **params):
        query = urllib.parse.urlencode({k: v for k, v in params.items() if v is not None})
        url = "http://127.0.0.1:%d/_control/%s%s" % (self.control_port or self.port, name,
                                                     "?" + query if query else "")
        with urllib.request.urlopen(url, timeout=10) as reply:
            return json.loads(reply.read().decode("ascii"))

    def set_fault(self, mode, pg=None, count=None, day=None, seconds=None):
        return self._control("fault", mode=mode, pg=pg, count=count, day=day, seconds=seconds)

    def start_refusing(self):
        """The listing port refuses connections from when this returns until
        clear_faults (the control port stays open)."""
        return self._control("fault", mode="refuse", seconds=MAX_REFUSE_SECONDS)

    def clear_faults(self):
        """Every fault off; returns once the listing port takes connections."""
        return self._control("fault", mode="none")

    def log(self, clear=False):
        """The logged requests: dicts with raw, request_line, headers, peer, time."""
        return self._control("log", clear=1 if clear else None)["requests"]

    def schedule(self, pg, day="current"):
        return self._control("schedule", pg=pg, day=day)

    def set_now(self, date=None, time=None):
        return self._control("now", date=date, time=time)

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            try:
                if self.port is None:
                    # Not listening yet: nothing to ask.
                    self.process.kill()
                elif self.control:
                    self._control("stop")
                else:
                    site_stop.request_stop(self.stop_file)
            except (OSError, site_stop.StopError):
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None
        if self._folder:
            for name in os.listdir(self._folder):
                os.remove(os.path.join(self._folder, name))
            os.rmdir(self._folder)
            self._folder = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

