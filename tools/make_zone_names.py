#!/usr/bin/python3
"""Writes the plug-in's table of XMLTV zone names from the bundled site's
(site/xmltv_time.py ZONE_NAMES), so that the names are written once: each
name with its offset east of UTC in minutes.

    make_zone_names.py OUT.cpp
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site"))
import xmltv_time  # noqa: E402


def minutes(offset):
    """"+0130" -> 90."""
    sign = -1 if offset[0] == "-" else 1
    return sign * (int(offset[1:3]) * 60 + int(offset[3:5]))


def main(out_path):
    lines = ["// Generated from site/xmltv_time.py at build time; do not edit.",
             '#include "ruutix/xmltv/zone_names.h"', "", "namespace ruutix {", "",
             "const ZoneName kZoneNames[] = {"]
    for name, offset in xmltv_time.ZONE_NAMES.items():
        if not (name.isascii() and name.isupper() and name.isalpha()):
            sys.exit("make_zone_names: %r is no upper-case ASCII name" % name)
        lines.append('    {"%s", %d},' % (name, minutes(offset)))
    lines += ["};", "const size_t kZoneNameCount = sizeof kZoneNames / sizeof kZoneNames[0];",
              "", "}  // namespace ruutix", ""]
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
