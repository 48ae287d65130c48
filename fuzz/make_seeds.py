#!/usr/bin/python3
"""Seeds for the page_scrape fuzz target from the bundled site's pages.

    make_seeds.py OUT_DIR

Writes, for a few site pages (five, four, two and one channel), the
current-day and next-day pages as one input: a byte naming the page (the
target's page choice), the current-day page, a zero byte, the next-day page.
Most are cut down (the head, descriptions and extras left out, a few
programmes per cell) so that mutations stay fast; one pair is whole. One
more is the site's "quadratic" page: blocks that share one far </div>, which
a scrape that looks for each block's end again from its start reads in
seconds (the target's time-out fails it).
"""
import datetime
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "site"))
import listings_pages as pages  # noqa: E402
import site_faults as site  # noqa: E402

NOW = datetime.datetime(2008, 3, 2, 20, 45)


def compact(html, keep):
    html = re.sub(r"<head>.*?</head>", "<head></head>", html, flags=re.S)
    html = re.sub(r'<div id="ylapalkki">.*?</div>\n<div id="sivut">.*?</div>\n', "", html,
                  flags=re.S)
    html = re.sub(r'<p class="desc">.*?</p>\n', "", html, flags=re.S)
    html = re.sub(r'<span class="(lisa|tools|icons)">.*?</span>\n', "", html, flags=re.S)
    html = re.sub(r'<span class="genre">.*?\n', "\n", html)

    # At most `keep` programme blocks per cell.
    def cut(match):
        blocks = re.findall(r'<div class="program.*?</div>\n', match.group(2), flags=re.S)
        return match.group(1) + "".join(blocks[:keep]) + "</td>"
    return re.sub(r'(<td class="[a-z]*">\n)(.*?)</td>', cut, html, flags=re.S)


def pair(page_number, keep):
    today = pages.tv_day(NOW)
    current = pages.render_page(page_number, today, NOW, True)
    following = pages.render_page(page_number, today + datetime.timedelta(days=1), NOW, False)
    if keep:
        current, following = compact(current, keep), compact(following, keep)
    return (bytes([page_number - 1]) + current.encode("cp1252") + b"\0" +
            following.encode("cp1252"))


def quadratic_pair(page_number):
    today = pages.tv_day(NOW)
    current = site.quadratic(pages.render_page(page_number, today, NOW, True))
    following = pages.render_page(page_number, today + datetime.timedelta(days=1), NOW, False)
    return (bytes([page_number - 1]) + current.encode("cp1252") + b"\0" +
            compact(following, 2).encode("cp1252"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "site-page8-quadratic"), "wb") as f:
        f.write(quadratic_pair(8))
    for page_number, keep in ((1, 2), (3, 3), (24, 2), (8, 4), (8, 0)):
        name = "site-page%d-%s" % (page_number, "whole" if not keep else "cut%d" % keep)
        with open(os.path.join(out, name), "wb") as f:
            f.write(pair(page_number, keep))


if __name__ == "__main__":
    main()
