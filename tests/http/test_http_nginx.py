"""HttpClient against nginx on loopback, natively and under Wine: pages the
bundled site generates, served as static files, arrive byte for byte over
HTTP/1.0; a missing file gives nginx's 404 page as a successful fetch; and
with gzip switched on for HTTP/1.0, the client's "identity" still gets the
plain bytes. The test writes its own configuration (free port, prefix and
pid file in the build folder), runs nginx in the foreground and stops it
by its pid.
"""
import datetime
import os
import shutil
import signal
import socket
import subprocess
import time
import unittest

from http_test_support import expected_request, fetch_with_client, raw_exchange, raw_get
import harness
import listings_pages

NGINX = "/usr/sbin/nginx"
CONFIG = """\
daemon off;
master_process off;
worker_processes 1;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log warn;
events {{ worker_connections 64; }}
http {{
    types {{ text/html html; }}
    default_type application/octet-stream;
    access_log {prefix}/access.log;
    client_body_temp_path {prefix}/tmp/body;
    proxy_temp_path {prefix}/tmp/proxy;
    fastcgi_temp_path {prefix}/tmp/fastcgi;
    uwsgi_temp_path {prefix}/tmp/uwsgi;
    scgi_temp_path {prefix}/tmp/scgi;
    gzip on;
    gzip_http_version 1.0;
    gzip_min_length 1;
    gzip_types text/html;
    server {{
        listen 127.0.0.1:{port};
        server_name _;
        root {prefix}/html;
    }}
}}
"""


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


@unittest.skipUnless(os.path.exists(NGINX), "nginx is not installed")
class AgainstNginx(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        build = harness.build()
        cls.prefix = os.path.join(build.tmp_dir(), "nginx-%d" % os.getpid())
        shutil.rmtree(cls.prefix, ignore_errors=True)
        os.makedirs(os.path.join(cls.prefix, "tmp"))
        html = os.path.join(cls.prefix, "html", "tvopas")
        os.makedirs(html)
        now = datetime.datetime(2026, 12, 23, 20, 15)
        cls.pages = {}
        for pg in (1, 16, 8):
            body = listings_pages.render_page(pg, now.date(), now, True).encode("cp1252")
            cls.pages["/tvopas/sivu%d.html" % pg] = body
            with open(os.path.join(html, "sivu%d.html" % pg), "wb") as f:
                f.write(body)
        cls.port = free_port()
        with open(os.path.join(cls.prefix, "nginx.conf"), "w") as f:
            f.write(CONFIG.format(prefix=cls.prefix, port=cls.port))
        cls.nginx = subprocess.Popen([NGINX, "-p", cls.prefix, "-c",
                                      os.path.join(cls.prefix, "nginx.conf")],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
        end = time.monotonic() + 60  # ends early when nginx exits
        while True:
            try:
                socket.create_connection(("127.0.0.1", cls.port), timeout=1).close()
                break
            except OSError:
                if cls.nginx.poll() is not None or time.monotonic() > end:
                    error = cls.nginx.stderr.read().decode("utf-8", "replace")
                    cls.stop_nginx()
                    raise RuntimeError("nginx did not start: " + error)
                time.sleep(0.05)

    @classmethod
    def stop_nginx(cls):
        if cls.nginx.poll() is None:
            os.kill(cls.nginx.pid, signal.SIGQUIT)
            try:
                cls.nginx.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(cls.nginx.pid, signal.SIGKILL)
                cls.nginx.wait()
        cls.nginx.stderr.close()

    @classmethod
    def tearDownClass(cls):
        cls.stop_nginx()
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def test_pages_404_and_plain_bytes(self):
        paths = sorted(self.pages) + ["/tvopas/puuttuu.html"]
        results = fetch_with_client(harness.build(),
                                    ["http://127.0.0.1:%d%s" % (self.port, p) for p in paths])
        for path, result in zip(paths, results):
            self.assertTrue(result.ok, path)
            if path in self.pages:
                self.assertEqual(result.body, self.pages[path], path)
        self.assertGreater(len(self.pages["/tvopas/sivu16.html"]), 300000)
        # A 404 is a fetch with an empty body, not the error page.
        self.assertIn(b"404 Not Found", raw_get(self.port, "/tvopas/puuttuu.html")[1])
        self.assertEqual(results[-1].body, b"")
        # nginx does compress for HTTP/1.0 when asked: only "identity" kept it plain.
        gzip_request = expected_request("/tvopas/sivu1.html", "127.0.0.1").replace(
            "identity", "gzip, deflate").encode("latin-1")
        reply, _ = raw_exchange(self.port, gzip_request)
        self.assertIn(b"Content-Encoding: gzip", reply.split(b"\r\n\r\n")[0])
        with open(os.path.join(self.prefix, "access.log")) as f:
            lines = [line for line in f.read().splitlines() if '"GET ' in line]
        self.assertEqual(len(lines), len(paths) + 2)  # and the two from Python
        for path, line in zip(paths, lines):
            self.assertIn('"GET %s HTTP/1.0" %d' % (path, 404 if "puuttuu" in path else 200),
                          line)


if __name__ == "__main__":
    harness.main()
