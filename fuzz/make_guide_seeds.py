#!/usr/bin/python3
"""Seeds for the guide reader's fuzz target: the XMLTV fixtures of the tests,
one of them gzipped, and a few random guides of the equivalence test.

    make_guide_seeds.py OUT_DIR
"""
import glob
import gzip
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.join(os.path.dirname(HERE), "tests", "xmltv")
sys.path.insert(0, TESTS)
import random_guide  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sorted(glob.glob(os.path.join(TESTS, "*.xml"))):
        with open(path, "rb") as f:
            data = f.read()
        name = os.path.basename(path)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        if name == "sample.xml":
            with open(os.path.join(out, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data, mtime=0))
    for seed in range(4):
        text = random_guide.guide(seed)[0]
        with open(os.path.join(out, "random-%d.xml" % seed), "wb") as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
