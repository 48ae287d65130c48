"""The built flag.gif is the flag of Finland at its legal proportions: 18
units long and 11 high at 5 pixels a unit, the blue cross 3 units wide, the
white fields 5 x 4 units at the hoist and 10 x 4 at the fly, blue #002F6C
(PMS 294 C) on white."""
import os
import unittest

from PIL import Image

import harness

BLUE = (0x00, 0x2F, 0x6C)
WHITE = (0xFF, 0xFF, 0xFF)


class FlagPicture(unittest.TestCase):
    def setUp(self):
        self.picture = Image.open(os.environ["FLAG_GIF"])
        self.pixels = self.picture.convert("RGB")

    def test_a_gif_of_90_by_55_pixels(self):
        self.assertEqual("GIF", self.picture.format)
        self.assertEqual((90, 55), self.picture.size)

    def test_colours_at_the_cross_and_in_the_fields(self):
        cases = [  # (x, y, colour, where)
            (32, 27, BLUE, "the crossing"),
            (25, 0, BLUE, "the upright's hoist edge at the top"),
            (39, 54, BLUE, "the upright's fly edge at the bottom"),
            (0, 20, BLUE, "the bar's top edge at the hoist"),
            (89, 34, BLUE, "the bar's bottom edge at the fly"),
            (0, 0, WHITE, "upper hoist field, outer corner"),
            (24, 19, WHITE, "upper hoist field, inner corner"),
            (0, 54, WHITE, "lower hoist field, outer corner"),
            (24, 35, WHITE, "lower hoist field, inner corner"),
            (40, 19, WHITE, "upper fly field, inner corner"),
            (89, 0, WHITE, "upper fly field, outer corner"),
            (40, 35, WHITE, "lower fly field, inner corner"),
            (89, 54, WHITE, "lower fly field, outer corner"),
        ]
        for x, y, colour, where in cases:
            self.assertEqual(colour, self.pixels.getpixel((x, y)), where)

    def test_every_pixel_by_the_units(self):
        unit = 5
        for y in range(55):
            for x in range(90):
                in_upright = 5 * unit <= x < 8 * unit  # hoist field 5 units, cross 3
                in_bar = 4 * unit <= y < 7 * unit  # upper field 4 units, cross 3
                want = BLUE if in_upright or in_bar else WHITE
                self.assertEqual(want, self.pixels.getpixel((x, y)), (x, y))


if __name__ == "__main__":
    harness.main()
