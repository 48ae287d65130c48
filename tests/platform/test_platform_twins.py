"""Runs the OS-layer twins' test program (natively, or the .exe under Wine)
beside its test servers on 127.0.0.1: plain http, and https with a
certificate of its own made here with openssl. The servers stop with this
script; a request that stalls on purpose gives up after 20 seconds.
"""
import http.server
import os
import shutil
import socket
import ssl
import subprocess
import tempfile
import threading
import time
import unittest

import import_paths  # noqa: F401
import harness

GUIDE = bytes((i * 7) % 251 for i in range(300000))
STALL_SECONDS = 20


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        if path == "/guide":
            self.reply(200, GUIDE, [("Content-Type", "application/xml")])
        elif path == "/redirect":
            self.reply(302, b"moved", [("Location", "/guide")])
        elif path == "/redirect-twice":
            self.reply(301, b"", [("Location", "/redirect")])
        elif path == "/to-plain":
            self.reply(302, b"", [("Location", "http://127.0.0.1:%s/guide"
                                   % os.environ["TWINS_HTTP_PORT"])])
        elif path.startswith("/redirect-loop"):
            self.reply(302, b"", [("Location", path + "x")])
        elif path == "/missing":
            self.reply(404, b"<tv></tv>")
        elif path == "/server-error":
            self.reply(500, b"<tv></tv>")
        elif path == "/empty":
            self.reply(200, b"")
        elif path == "/conditional":
            # 304 to the matching If-None-Match; else the conditions it got.
            tag, modified = '"v1"', "Tue, 10 Mar 2026 03:00:00 GMT"
            if self.headers.get("If-None-Match") == tag:
                self.send_response(304)
                self.send_header("ETag", tag)
                self.end_headers()
                return
            body = "inm=%s|ims=%s|evil=%s" % (self.headers.get("If-None-Match", ""),
                                              self.headers.get("If-Modified-Since", ""),
                                              self.headers.get("X-Evil", ""))
            self.reply(200, body.encode("latin-1"), [("ETag", tag), ("Last-Modified", modified)])
        elif path == "/unusable-validators":
            self.reply(200, b"", [("ETag", '"' + "a" * 300 + '"'), ("Last-Modified", "a\x01b")])
        elif path == "/always-304":
            self.send_response(304)
            self.end_headers()
        elif path == "/silent":
            time.sleep(STALL_SECONDS)
        elif path == "/slow-header":
            # A byte each 0.2 s: no single receive waits long.
            self.wfile.flush()
            head = b"HTTP/1.1 200 OK\r\nContent-Length: 10\r\nX-Slow: " + b"a" * 1000
            self.trickle(head, 0.2)
        elif path == "/endless-header":
            self.wfile.write(b"HTTP/1.1 200 OK\r\n")
            line = b"X-Filler: " + b"a" * 1000 + b"\r\n"
            deadline = time.monotonic() + STALL_SECONDS
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(line)
            except OSError:
                pass
        elif path == "/trickle":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            deadline = time.monotonic() + STALL_SECONDS
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(b"<")
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                pass
        else:
            self.reply(404, b"")


    def trickle(self, data, seconds):
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        deadline = time.monotonic() + STALL_SECONDS
        try:
            for i in range(len(data)):
                if time.monotonic() > deadline:
                    break
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(seconds)
        except OSError:
            pass


def serve(context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def make_certificate(folder):
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return key, cert


class PlatformTwins(unittest.TestCase):
    def test_twins(self):
        b = harness.build()
        folder = tempfile.mkdtemp(prefix="twins_", dir=b.tmp_dir())
        try:
            key, cert = make_certificate(folder)
            with open(os.path.join(folder, "guide.txt"), "wb") as f:
                f.write(b"<tv></tv>\n")
            os.mkfifo(os.path.join(folder, "fifo"))  # no writer ever
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(cert, key)
            plain = serve()
            os.environ["TWINS_HTTP_PORT"] = str(plain.server_address[1])
            secure = serve(context)
            env = dict(os.environ)
            for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                         "all_proxy", "ALL_PROXY"):
                env.pop(name, None)
            env.update({
                "TZ": "Europe/Helsinki",
                "TWINS_HOME": b.host_path(folder),
                "TWINS_HTTP_PORT": str(plain.server_address[1]),
                "TWINS_HTTPS_PORT": str(secure.server_address[1]),
                "TWINS_CA_FILE": b.host_path(cert),
                "TEST_SOURCE_DIR": b.host_path(b.source),
            })
            env.pop("PLUGIN_REGISTRY", None)
            if b.windows:
                command = b.wine_command(os.path.join(b.bin, "platform_twins_test.exe"))
            else:
                command = [os.path.join(b.bin, "platform_twins_test")]
            done = subprocess.run(command, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=180)
            output = done.stdout.decode("utf-8", "replace")
            print(output)
            self.assertEqual(0, done.returncode, output[-3000:])
            self.assertNotIn("[  SKIPPED ]", output)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
