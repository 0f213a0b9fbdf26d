#!/usr/bin/env python3
"""Renders a DXF drawing's model space with ezdxf's drawing add-on
(matplotlib), WIDTH pixels wide and as tall as the drawing's extents make
it, on white: the picture the README puts beside cadhost's --svg.

    scripts/ezdxf_picture.py DRAWING.dxf PICTURE.png WIDTH
"""
import sys

import ezdxf
from ezdxf import bbox, recover
from ezdxf.addons.drawing import matplotlib as drawing


def main():
    path, picture, width = sys.argv[1], sys.argv[2], int(sys.argv[3])
    doc, _ = recover.readfile(path)
    extents = bbox.extents(doc.modelspace())
    w, h = extents.size.x, extents.size.y
    dpi = 100
    inches = width / dpi
    drawing.qsave(doc.modelspace(), picture, bg="#FFFFFF", dpi=dpi,
                  size_inches=(inches, inches * h / w))


if __name__ == "__main__":
    main()
