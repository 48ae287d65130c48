"""Shared by the HTTP tests and the site's soak script: runs the fetch
program of the build (natively, or the .exe under Wine) and reads its
results, and exchanges raw bytes with a loopback peer from Python (the
one raw exchange of the tests), with the request lines of the site's
random requests.
"""
import os
import shutil
import socket
import subprocess
import tempfile

import import_paths  # noqa: E402,F401
import harness  # noqa: E402,F401

ACCEPT = ("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
          "application/vnd.ms-excel, application/msword, application/vnd.ms-powerpoint, */*")


def expected_request(path, host):
    """The exact request bytes HttpClient sends, as latin-1 text."""
    return ("GET %s HTTP/1.0\r\n%s\r\nAccept-Language: en-us\r\nAccept-Encoding: identity\r\n"
            "User-Agent: Mozilla/4.0\r\nHost: %s\r\n\r\n" % (path, ACCEPT, host))


class Result:
    def __init__(self, ok, body=None, failure=None, ms=0):
        self.ok = ok
        self.body = body
        self.failure = failure  # "failed" or "too long"
        self.ms = ms

    def __repr__(self):
        if self.ok:
            return "ok(%d bytes, %d ms)" % (len(self.body), self.ms)
        return "fail(%s, %d ms)" % (self.failure, self.ms)


def fetch_with_client(build, urls, timeout_ms=None, run_timeout=120):
    """Runs http_fetch once over all URLs; a Result per URL, in order."""
    out_dir = tempfile.mkdtemp(prefix="http_fetch_", dir=build.tmp_dir())
    try:
        args = []
        if timeout_ms:
            args += ["--timeout-ms", str(timeout_ms)]
        args += [build.host_path(out_dir)] + list(urls)
        if build.windows:
            command = build.wine_command(os.path.join(build.bin, "http_fetch.exe"), *args)
        else:
            command = [os.path.join(build.bin, "http_fetch")] + args
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=run_timeout)
        if done.returncode != 0:
            raise AssertionError("http_fetch failed (%d): %s" %
                                 (done.returncode, done.stderr.decode("utf-8", "replace")))
        results = []
        for line in done.stdout.decode("ascii").splitlines():
            fields = line.split()
            index = int(fields[0])
            if fields[1] == "ok":
                with open(os.path.join(out_dir, "%d.body" % index), "rb") as f:
                    body = f.read()
                assert len(body) == int(fields[2])
                results.append(Result(True, body=body, ms=int(fields[3])))
            else:
                results.append(Result(False, failure=fields[2].replace("_", " "),
                                      ms=int(fields[3])))
        assert len(results) == len(urls), done.stdout
        return results
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)


def raw_exchange(port, request, timeout=10.0):
    """(raw reply bytes, how it ended: "closed", "reset" or "timeout") of
    `request` (bytes) sent from Python to the loopback port."""
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s.sendall(request)
    data = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                return data, "closed"
            data += chunk
    except ConnectionResetError:
        return data, "reset"
    except socket.timeout:
        return data, "timeout"
    finally:
        s.close()


def raw_fetch(port, path, timeout=10.0):
    """raw_exchange of a plain GET of `path`."""
    request = b"GET " + path.encode("latin-1") + b" HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"
    return raw_exchange(port, request, timeout)


def closed_reply(port, request, timeout=10.0):
    """The whole reply to raw request bytes, which ends in an orderly close
    (b"" when the peer closes without one)."""
    raw, end = raw_exchange(port, request, timeout)
    if end != "closed":
        raise AssertionError("%r: the reply ended in a %s" % (request[:80], end))
    return raw


def status_of(reply):
    """The status code of a reply, or None without a status line."""
    first = reply.split(b"\r\n", 1)[0].split(b" ")
    if len(first) >= 2 and first[0] == b"HTTP/1.0" and first[1].isdigit():
        return int(first[1])
    return None


def random_request_line(rng):
    """A request line near the site's addresses: a known target, then a few
    bytes changed, digits grown or values swapped for odd ones."""
    day = "%02d.%02d.%04d" % (rng.randint(0, 39), rng.randint(0, 19),
                              rng.choice([1, 999, 1000, 2026, 9998, 9999, rng.randint(0, 9999)]))
    number = rng.choice(["0", "1", "27", "28", "-1", "x", "%C2%B2", "\u0663", "1e999", "nan",
                         "9" * rng.randint(1, 6000), "1_0", " 1", ""])
    targets = [
        "/tvopas/?pg=%s&vw=channels&sh=all" % number,
        "/tvopas/?pg=%d&vw=channels&dy=%s" % (rng.randint(1, 27), day),
        "/tvopas/?pg=%s&vw=channels" % number,
        "/tvopas/ohjelma/?id=%s" % number,
        "/_control/schedule?pg=%s&day=%s" % (number, rng.choice(["current", "next", "x"])),
        "/_control/now?date=%s&time=%02d:%02d" % (
            rng.choice(["2026-10-24", "2026-10-25", "9999-12-31", "0001-01-01", "x", day]),
            rng.randint(0, 30), rng.randint(0, 70)),
        "/_control/fault?mode=%s&pg=%s&count=%s&seconds=%s&day=%s" % (
            rng.choice(["none", "error_404", "no_cells", "bare_lf", "x"]), number,
            rng.choice(["1", number]), rng.choice(["0", number]), rng.choice(["current", "x"])),
        "/_control/log?clear=%s" % number,
        "/",
        "/%s" % number,
    ]
    data = bytearray(rng.choice(targets).encode("utf-8"))
    for _ in range(rng.choice([0, 0, 1, 2, 5])):
        at = rng.randrange(len(data) + 1)
        byte = rng.choice([rng.randrange(0x80, 0xA0), rng.randrange(256), ord("%"), ord("&"),
                           ord("="), ord("?"), ord(" "), ord("\t")])
        if rng.random() < 0.5 and at < len(data):
            data[at] = byte
        else:
            data.insert(at, byte)
    data = data.replace(b"\r", b"%0D").replace(b"\n", b"%0A")
    method = rng.choice([b"GET", b"GET", b"GET", b"POST", b"HEAD", b"G\xc9T", b""])
    version = rng.choice([b" HTTP/1.0", b" HTTP/1.1", b"", b" HTTP/9"])
    return method + b" " + bytes(data) + version


def split_reply(raw):
    """(header bytes, body bytes); the body None when no empty line ends the header."""
    for separator in (b"\r\n\r\n", b"\n\n"):
        i = raw.find(separator)
        if i >= 0:
            return raw[:i], raw[i + len(separator):]
    return raw, None


def raw_get(port, path, timeout=10.0):
    """(header bytes, body bytes) of a plain GET whose reply ends in an orderly close."""
    raw, end = raw_fetch(port, path, timeout)
    if end != "closed":
        raise AssertionError("GET %s: the reply ended in a %s" % (path, end))
    head, body = split_reply(raw)
    return head, body if body is not None else b""
