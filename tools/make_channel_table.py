#!/usr/bin/python3
"""Writes the plug-in's channel table from the bundled site's pages
(site/listings_pages.py PAGES), so that the table is written once: the
tags of positions 1..109 in the pages' column order, and each page's
channel count.

    make_channel_table.py OUT.cpp
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site"))
import listings_pages  # noqa: E402

POSITIONS = 109
PAGE_COUNT = 27


def main(out_path):
    pages = listings_pages.PAGES
    tags = [tag for page in pages for tag in page]
    if len(pages) != PAGE_COUNT or len(tags) != POSITIONS:
        sys.exit("make_channel_table: %d pages and %d tags, not %d and %d"
                 % (len(pages), len(tags), PAGE_COUNT, POSITIONS))
    lines = ["// Generated from site/listings_pages.py at build time; do not edit.",
             '#include "ruutix/listing/channels.h"', "", "namespace ruutix {", "",
             "const char* const kChannelTable[kChannelPositions] = {", '    "",']
    for number, page in enumerate(pages, 1):
        lines.append("    // page %d" % number)
        lines.append("    " + " ".join('"%s",' % tag for tag in page))
    lines += ["};", "", "const signed char kPageChannelCounts[kPageCount] = {",
              "    " + ", ".join(str(len(page)) for page in pages) + "};", "",
              "}  // namespace ruutix", ""]
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
