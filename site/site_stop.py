"""Stopping a running site from the same desktop, which no web page can do:
at start the site writes a random secret and its address into its stop
file (readable by the user only, where the system allows), and
`listings_site.py --stop` sends the site a POST to STOP_PATH carrying that
secret in a header. A browser cannot read the file, and a web page's
request carries no such header."""
import hmac
import os
import secrets
import socket
import time

STOP_PATH = "/_site/stop"
SECRET_HEADER = "Stop-Secret"
STOP_FILE_NAME = "listings-site.stop"


class StopError(Exception):
    """The site could not be asked to stop; the text says why."""


def write_stop_file(path, address):
    """Writes "address secret" to `path` (mode 0600, replacing it whole);
    returns the secret."""
    secret = secrets.token_hex(32)
    temporary = "%s.%d.tmp" % (path, os.getpid())
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "w", encoding="ascii") as f:
        f.write("%s %s\n" % (address, secret))
    os.replace(temporary, path)
    return secret


def remove_stop_file(path, secret):
    """Removes the stop file if it still holds `secret` (another site may
    have written its own since)."""
    try:
        if read_stop_file(path)[1] == secret:
            os.remove(path)
    except (OSError, StopError):
        pass


def read_stop_file(path):
    """(address "host:port", secret) from a stop file. Raises StopError."""
    try:
        with open(path, encoding="ascii") as f:
            fields = f.read(200).split()
    except (OSError, ValueError) as e:
        raise StopError("no stop file %s (%s): is the site running?" % (path, e))
    if len(fields) != 2 or ":" not in fields[0]:
        raise StopError("the stop file %s is not one the site wrote" % path)
    return fields[0], fields[1]


def secret_matches(expected, given):
    return hmac.compare_digest(expected.encode("ascii"), given.encode("ascii", "replace"))


def request_stop(path, wait_seconds=10.0):
    """Asks the site of stop file `path` to stop and waits until its port
    closes; returns its address. Raises StopError."""
    address, secret = read_stop_file(path)
    host, _, port_text = address.rpartition(":")
    request = ("POST %s HTTP/1.0\r\nHost: %s\r\n%s: %s\r\nContent-Length: 0\r\n\r\n"
               % (STOP_PATH, address, SECRET_HEADER, secret)).encode("ascii")
    try:
        with socket.create_connection((host, int(port_text)), timeout=10) as s:
            s.sendall(request)
            reply = b""
            while True:
                chunk = s.recv(4096)
                if not chunk:
                    break
                reply += chunk
    except (OSError, ValueError) as e:
        raise StopError("no site answers on %s (%s): is it running?" % (address, e))
    if not reply.startswith(b"HTTP/1.0 200"):
        raise StopError("the site on %s refused to stop: %s"
                        % (address, reply.split(b"\r\n", 1)[0].decode("latin-1")))
    end = time.monotonic() + wait_seconds
    while time.monotonic() < end:
        try:
            socket.create_connection((host, int(port_text)), timeout=1).close()
        except OSError:
            return address
        time.sleep(0.1)
    raise StopError("the site on %s said it stops, but still listens" % address)
