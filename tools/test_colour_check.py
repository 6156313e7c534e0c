#!/usr/bin/env python3
"""Checks of the colour-distance measure the contact sheet prints: the
CIEDE2000 difference against published reference pairs (Sharma, Wu and Dalal
2005), and the colours of the colour game kept far enough apart in every
simulated vision."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import colour_check  # noqa: E402
from art.svg import GAME_COLOURS, PALETTE  # noqa: E402

# (Lab 1, Lab 2, CIEDE2000): pairs chosen to hit the hue wrap-around, the
# blue-region rotation term, near-neutral colours and big differences.
REFERENCE_PAIRS = [
    ((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425),
    ((50, 3.1571, -77.2803), (50, 0, -82.7485), 2.8615),
    ((50, 2.5, 0), (50, 0, -2.5), 4.3065),
    ((50, 2.5, 0), (73, 25, -18), 27.1492),
    ((50, 2.5, 0), (61, -5, 29), 22.8977),
    ((50, 2.5, 0), (56, -27, -3), 31.9030),
    ((50, 2.5, 0), (58, 24, 15), 19.4535),
    ((50, -1, 2), (50, 0, 0), 2.3669),
    ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
    ((63.0109, -31.0961, -5.8663), (62.8187, -29.7946, -4.0864), 1.2630),
    ((22.7233, 20.0904, -46.6940), (23.0331, 14.9730, -42.5619), 2.0373),
    ((90.8027, -2.0831, 1.4410), (91.1528, -1.6435, 0.0447), 1.4441),
    ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082),
]


class ColourCheck(unittest.TestCase):
    def test_reference_pairs(self):
        for lab1, lab2, expected in REFERENCE_PAIRS:
            with self.subTest(lab1=lab1, lab2=lab2):
                self.assertAlmostEqual(colour_check.delta_e2000(lab1, lab2), expected, places=3)
                self.assertAlmostEqual(colour_check.delta_e2000(lab2, lab1), expected, places=3)

    def test_white_to_lab(self):
        lab = colour_check.linear_to_lab((1.0, 1.0, 1.0))
        for got, want in zip(lab, (100.0, 0.0, 0.0)):
            self.assertAlmostEqual(got, want, places=2)

    def test_game_colours_apart_in_every_vision(self):
        text, ok = colour_check.report({c: PALETTE[c][0] for c in GAME_COLOURS})
        self.assertTrue(ok, text)

    def test_close_pair_is_marked(self):
        text, ok = colour_check.report({"a": "#bf0207", "b": "#c0100a"})
        self.assertFalse(ok)
        self.assertIn("*", text)


if __name__ == "__main__":
    unittest.main()
