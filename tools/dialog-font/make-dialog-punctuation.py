#!/usr/bin/python3
"""Writes LarkDialogPunctuation.ttf: the full-width colon of the window's captions ("CPI Levels："),
drawn here so that the window shows it on any system. The usual sans faces lack U+FF1A, and the
fallback a system picks for it is a CJK face of several megabytes, read in for one glyph (or no
face at all, and a box). Its line metrics stay inside those of any text face, so a caption's
line is never taller for it.

Needs Debian's python3-fonttools. The font is kept in the repository; run this after changing it:
    tools/dialog-font/make-dialog-punctuation.py src/widgets/fonts/LarkDialogPunctuation.ttf
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Lark Dialog Punctuation"
UNITS_PER_EM = 1000
ASCENT, DESCENT = 750, 150
# Two round dots toward the left of a full-width cell, as Chinese UI faces set this colon.
DOT_X, LOWER_DOT_Y, UPPER_DOT_Y, DOT_RADIUS = 280, 70, 445, 70


def dot(pen, cx, cy, r):
    # A circle as eight quadratic arcs: off-curve points only, on the octagon around it, clockwise.
    outer = r / math.cos(math.pi / 8)
    points = [(round(cx + outer * math.cos(-k * math.pi / 4)), round(cy + outer * math.sin(-k * math.pi / 4)))
              for k in range(8)]
    pen.qCurveTo(*points, None)
    pen.closePath()


def main(path):
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder([".notdef", "uniFF1A"])
    builder.setupCharacterMap({0xFF1A: "uniFF1A"})
    pen = TTGlyphPen(None)
    dot(pen, DOT_X, LOWER_DOT_Y, DOT_RADIUS)
    dot(pen, DOT_X, UPPER_DOT_Y, DOT_RADIUS)
    colon = pen.glyph()
    builder.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "uniFF1A": colon})
    colon.recalcBounds(builder.font["glyf"])
    builder.setupHorizontalMetrics({".notdef": (UNITS_PER_EM, 0), "uniFF1A": (UNITS_PER_EM, colon.xMin)})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=DESCENT, fsType=0)
    builder.setupPost()
    builder.save(path)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make-dialog-punctuation.py OUTPUT.ttf")
    main(sys.argv[1])
