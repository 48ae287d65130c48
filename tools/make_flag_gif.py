#!/usr/bin/python3
"""Draws the flag of Finland as a GIF picture, for Kalendo's flag days.

The flag's legal proportions are 11 units high by 18 long: a blue cross
3 units wide on white, whose upright leaves white fields 5 units long at the
hoist and 10 at the fly, and whose bar leaves fields 4 units high above and
below. The blue is PMS 294 C, on screens about #002F6C. At 5 pixels a unit
the picture is 90 x 55 pixels and every edge falls on a whole pixel.

    make_flag_gif.py OUTPUT.gif [--unit PIXELS]

Needs Pillow (Debian: python3-pil).
"""
import argparse

from PIL import Image

BLUE = (0x00, 0x2F, 0x6C)
WHITE = (0xFF, 0xFF, 0xFF)

# In units, from the hoist (left) and from the top.
HOIST_FIELD = 5
FLY_FIELD = 10
UPPER_FIELD = 4
LOWER_FIELD = 4
CROSS = 3
LENGTH = HOIST_FIELD + CROSS + FLY_FIELD  # 18
HEIGHT = UPPER_FIELD + CROSS + LOWER_FIELD  # 11


def draw(unit):
    """The flag as a two-colour palette picture, `unit` pixels a unit."""
    picture = Image.new("P", (LENGTH * unit, HEIGHT * unit), 0)
    picture.putpalette(list(WHITE) + list(BLUE))
    # Boxes as (left, top, right, bottom), right and bottom excluded.
    upright = (HOIST_FIELD * unit, 0, (HOIST_FIELD + CROSS) * unit, HEIGHT * unit)
    bar = (0, UPPER_FIELD * unit, LENGTH * unit, (UPPER_FIELD + CROSS) * unit)
    for box in (upright, bar):
        picture.paste(1, box)
    return picture


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("output")
    parser.add_argument("--unit", type=int, default=5)
    args = parser.parse_args()
    draw(args.unit).save(args.output, format="GIF")


if __name__ == "__main__":
    main()
