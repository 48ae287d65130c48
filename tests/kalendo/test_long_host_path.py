"""The GetFlag description of a host whose program lies in a folder 12
levels deep (a path over 1,200 bytes): the default names that folder, read
whole, not a folder above it."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "integration"))
import harness  # noqa: E402
import unittest  # noqa: E402

LEVEL = "Ohjelmat-ja-tyokalut-" + "k" * 80  # 101 characters a level


class LongHostPath(unittest.TestCase):
    def test_flag_default_names_the_whole_folder(self):
        b = harness.build()
        if b.windows:
            self.skipTest("Wine starts no program from a path over 260 characters")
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
                host = os.path.join(folder, "host")
                shutil.copy(os.path.join(b.bin, "plughost"), host)
                if levels == 12:
                    self.assertGreater(len(host.encode()), 1200)
                done = subprocess.run([host, b.library("Kalendo")], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=60, check=True)
                line = [l for l in done.stdout.split(b"\n") if l.startswith(b"function GetFlag")]
                expected = ("function GetFlag: Polku jossa lipun kuva sijaitsee=%s/plugins/"
                            "flag.gif|" % folder).encode()
                self.assertEqual([expected], line)
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    harness.main()
