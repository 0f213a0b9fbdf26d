#!/usr/bin/env python3
"""Crops a cadhost SVG picture to a window of the drawing.

    crop_svg.py IN.svg OUT.svg X1 Y1 X2 Y2 WIDTH

X1, Y1 and X2, Y2 are opposite corners of the window in drawing units, WIDTH
the width in pixels the cropped picture is meant to be shown at. The
picture's comment "plan view: top left X Y, pixels per unit S" (written by
cadhost) maps drawing points to pixels; the cropped picture keeps every
element and shows only the window, through its viewBox. Line widths and
point dots are sizes on the screen, not in the drawing: they are divided by
the enlargement, so that they stay as thin at WIDTH as in the whole picture.
"""
import re
import sys


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    x1, y1, x2, y2, shown = (float(v) for v in sys.argv[3:])
    text = open(source, encoding="utf-8").read()
    view = re.search(r"<!-- plan view: top left (\S+) (\S+), pixels per unit (\S+) -->", text)
    if view is None:
        sys.exit(source + ": no plan view comment; is it a cadhost picture?")
    left, top, scale = (float(v) for v in view.groups())
    px = (min(x1, x2) - left) * scale
    py = (top - max(y1, y2)) * scale
    width = abs(x2 - x1) * scale
    height = abs(y2 - y1) * scale
    zoom = shown / width
    text = re.sub(r'stroke-width="([0-9.]+)"',
                  lambda m: 'stroke-width="%.4f"' % (float(m.group(1)) / zoom), text)
    text = text.replace('<g fill="none" stroke-linecap',
                        '<g fill="none" stroke-width="%.4f" stroke-linecap' % (1.0 / zoom), 1)
    text = text.replace('r="1.5" fill=', 'r="%.4f" fill=' % (2.5 / zoom))
    header = re.search(r"<svg [^>]*>", text)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%.3f" height="%.3f" '
           'viewBox="%.3f %.3f %.3f %.3f">' % (width, height, px, py, width, height))
    # A white ground under the window: the picture's own only covers its extents.
    ground = '\n<rect x="%.3f" y="%.3f" width="%.3f" height="%.3f" fill="#ffffff"/>' % (
        px, py, width, height)
    out = text[:header.start()] + svg + ground + text[header.end():]
    open(target, "w", encoding="utf-8").write(out)


if __name__ == "__main__":
    main()
