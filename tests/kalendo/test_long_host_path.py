"""The GetFlag description of a host whose program lies in a folder 12
levels deep (a path over 1,200 bytes): the default names that folder, read
whole, not a folder above it."""
import os
import shutil
import subprocess
import sys

import import_paths  # noqa: E402,F401
import harness  # noqa: E402
import unittest  # noqa: E402

LEVEL = "Ohjelmat-ja-tyokalut-" + "k" * 80  # 101 characters a level


class LongHostPath(unittest.TestCase):
    def test_flag_default_names_the_whole_folder(self):
        b = harness.build()
        sep = "\\" if b.windows else "/"
        top = os.path.join(b.tmp_dir(), "deep-host")
        shutil.rmtree(top, ignore_errors=True)
        cases = [
            # (levels, note)
            (1, "a short path"),
            (9, "just under 1,024 bytes"),
            (12, "over 1,200 bytes"),
        ]
        for levels, note in cases:
            with self.subTest(note=note):
                folder = os.path.join(top, *([LEVEL] * levels))
                os.makedirs(folder, exist_ok=True)
                host = os.path.join(folder, "host.exe" if b.windows else "host")
                shutil.copy(os.path.join(b.bin, "plughost.exe" if b.windows else "plughost"),
                            host)
                if levels == 12:
                    self.assertGreater(len(b.host_path(host).encode()), 1200)
                command = [host, b.library("Kalendo")]
                if b.windows:
                    command = b.wine_command(*command)
                done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      timeout=120, check=True)
                lines = done.stdout.replace(b"\r\n", b"\n").split(b"\n")
                line = [l for l in lines if l.startswith(b"function GetFlag")]
                expected = ("function GetFlag: Polku jossa lipun kuva sijaitsee=%s%splugins%s"
                            "flag.gif|" % (b.host_path(folder), sep, sep)).encode()
                self.assertEqual([expected], line)
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
