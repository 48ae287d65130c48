#!/usr/bin/python3
"""Seeds for the guide reader's fuzz target: the XMLTV fixtures of the tests,
one of them gzipped, a few random guides of the equivalence test, and
guides at each of the reader's caps and one past it (the run without
markup, an id's length, display names, ids met, depth). The cap on
programmes kept is left to the unit tests: a guide at it takes seconds
under the sanitizers.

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
    cap_seeds(out)


HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<tv>\n'
        '<channel id="YleTV1.fi"><display-name>Yle TV1</display-name></channel>\n')
# On air at the target's clock, 2026-03-10 18:45:30 UTC.
PROGRAMME = ('<programme start="20260310200000 +0200" stop="20260310210000 +0200" '
             'channel="%s"><title>%s</title></programme>\n')
RUN_CAP = 1 << 20         # bytes without "<" or ">"
ID_BYTES = 256            # an id's length
NAMES = 64                # display names a channel keeps
KNOWN_IDS = 10000         # ids remembered as met
DEPTH = 64                # elements nested


def write(out, name, text, packed=False):
    data = text.encode("utf-8")
    if packed:
        name += ".gz"
        data = gzip.compress(data, mtime=0)
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def cap_seeds(out):
    for over in (0, 1):
        tag = "over" if over else "at"
        write(out, "cap-run-%s.xml" % tag, HEAD + PROGRAMME % ("YleTV1.fi", "a" * (RUN_CAP + over))
              + "</tv>\n")
        ident = "Y" * (ID_BYTES + over)
        write(out, "cap-id-%s.xml" % tag,
              HEAD.replace("YleTV1.fi", ident) + PROGRAMME % (ident, "Uutiset") + "</tv>\n")
        names = "".join("<display-name>n%d</display-name>" % i for i in range(NAMES - 1 + over))
        write(out, "cap-names-%s.xml" % tag,
              HEAD.replace("<display-name>", names + "<display-name>").replace("YleTV1.fi", "x")
              + PROGRAMME % ("x", "Uutiset") + "</tv>\n")
        ids = "".join('<channel id="c%d"/>\n' % i for i in range(KNOWN_IDS + over))
        write(out, "cap-ids-%s.xml" % tag, HEAD + ids + PROGRAMME % ("YleTV1.fi", "Uutiset")
              + "</tv>\n", packed=True)
        nested = DEPTH - 3 + over  # below <tv>, <programme> and <title>
        write(out, "cap-depth-%s.xml" % tag,
              HEAD + PROGRAMME % ("YleTV1.fi", "<b>" * nested + "Uutiset" + "</b>" * nested)
              + "</tv>\n")


if __name__ == "__main__":
    main()
