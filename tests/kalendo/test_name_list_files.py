"""The name-day lists in data/namedays pass their own checks (format, empty
dates, name counts, fixed rows), and the two data files in kalendo/ are
exactly what the converter makes of them: nobody has edited them by hand,
and they are Windows-1252."""
import os
import subprocess
import sys
import unittest

import harness


class NameListFiles(unittest.TestCase):
    def run_script(self, *args):
        done = subprocess.run([sys.executable] + list(args), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(0, done.returncode, done.stdout.decode("utf-8", "replace"))

    def test_lists_pass_their_checks(self):
        lists = os.path.join(harness.build().source, "data", "namedays")
        self.run_script(os.path.join(lists, "check.py"), lists)

    def test_data_files_are_the_converted_lists(self):
        b = harness.build()
        # The converter's default: the repository's own copy of the lists.
        self.run_script(os.path.join(b.source, "tools", "namedays_to_cp1252.py"), "--check")
        with open(os.path.join(b.source, "kalendo", "fin_name_list.cpp"), "rb") as f:
            data = f.read()
        self.assertIn('"Väinö, Karita, Rita, Väinämö"'.encode("cp1252"), data)
        self.assertNotIn("ä".encode("utf-8"), data)


if __name__ == "__main__":
    harness.main()
