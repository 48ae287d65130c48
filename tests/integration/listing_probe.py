"""listing_probe (tests/support/listing_probe.cpp) as a running process: one
call at start, one more on every `again`, the listing on a clock file's
time.

    probe = ListingProbe(build, "records", ["3", "e", "k", "", "[yle1]"],
                         when="2026-12-23 20:15:00")
    minutes, records = probe.first()
"""
import os
import subprocess

from clocks import ClockFile


class ListingProbe:
    def __init__(self, build, mode, args, when, timeout_ms=None, loopback_hosts=False):
        """mode: "records" or "shown"; args: COUNT FILE LINKS TEMPLATE LAYOUT;
        when: the listing's local time, "YYYY-MM-DD HH:MM:SS"."""
        self.mode = mode
        self.clock = ClockFile(build, when)
        options = ["--clock", build.host_path(self.clock.path)]
        if timeout_ms:
            options += ["--timeout", str(timeout_ms)]
        if loopback_hosts:
            options.append("--loopback-hosts")
        args = options + [mode] + list(args)
        if build.windows:
            command = build.wine_command(os.path.join(build.bin, "listing_probe.exe"), *args)
        else:
            command = [os.path.join(build.bin, "listing_probe")] + args
        env = dict(os.environ)
        if not build.windows:
            env["PLUGIN_REGISTRY"] = build.registry_file
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=env)
        self.first_line = self.line()

    def line(self):
        return self.process.stdout.readline().rstrip(b"\r\n")

    def set_clock(self, when):
        self.clock.set(when)

    def read_result(self, line):
        """records: (minutes, {position: record bytes});
        shown: (minutes, ms, shown text)."""
        minutes = int(line.split()[1])
        if self.mode == "shown":
            ms = int(self.line().split()[1])
            return minutes, ms, self.line()
        records = {}
        while True:
            parts = self.line().decode("ascii").split(" ")
            if parts[0] != "record":
                return minutes, records
            records[int(parts[1])] = bytes.fromhex(parts[2] if len(parts) > 2 else "")

    def first(self):
        return self.read_result(self.first_line)

    def again(self):
        self.process.stdin.write(b"again\n")
        self.process.stdin.flush()
        return self.read_result(self.line())

    def close(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=120)
        finally:
            self.process.stdout.close()
            self.clock.remove()
