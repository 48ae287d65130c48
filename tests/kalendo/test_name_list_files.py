"""The two name-list data files in kalendo/ are exactly what the converter
makes of the almanac office's lists (../shared/data/namedays): nobody has
edited them by hand, and they are Windows-1252."""
import os
import subprocess
import sys
import unittest

import harness


class NameListFiles(unittest.TestCase):
    def test_data_files_are_the_converted_lists(self):
        b = harness.build()
        script = os.path.join(b.source, "tools", "namedays_to_cp1252.py")
        lists = os.path.join(b.source, "..", "shared", "data", "namedays")
        done = subprocess.run([sys.executable, script, "--lists", lists, "--check"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(0, done.returncode, done.stdout.decode("utf-8", "replace"))
        with open(os.path.join(b.source, "kalendo", "fin_name_list.cpp"), "rb") as f:
            data = f.read()
        self.assertIn('"Väinö, Karita, Rita, Väinämö"'.encode("cp1252"), data)
        self.assertNotIn("ä".encode("utf-8"), data)


if __name__ == "__main__":
    harness.main()
