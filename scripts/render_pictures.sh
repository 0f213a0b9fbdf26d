#!/usr/bin/env bash
# Renders the README's pictures from a demo run's folder (its demo.svg and
# dialog snapshots) into a folder of PNG files:
#
#   bash scripts/render_pictures.sh OUT_FOLDER PICTURE_FOLDER
#
# One picture per result of the drawing, cropped to it (window in drawing
# units: x1 y1 x2 y2), and one per dialog snapshot; each 800 pixels wide;
# then the gallery (out/gallery.svg) and the tensile test whole.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
from="$1"
to="$2"
mkdir -p "$to"
width=800
while read -r name x1 y1 x2 y2; do
  python3 "$here/crop_svg.py" "$from/demo.svg" "$from/$name.svg" "$x1" "$y1" "$x2" "$y2" "$width"
  rsvg-convert -w "$width" -b white "$from/$name.svg" -o "$to/$name.png"
done <<'WINDOWS'
linear_chart -529 4 -255 163
log_chart -211 11 9 188
regression 31 -0.8 40.8 7.2
area 41.5 -9 54.8 4
marks 57.3 -4.6 66.5 4.7
WINDOWS
for name in grafon_data grafon_settings grafon_functions oznacz; do
  rsvg-convert -b white "$from/$name.svg" -o "$to/$name.png"
done
# The gallery of eight charts as one picture, and the tensile test drawn to
# scale, each whole.
rsvg-convert -w 1600 -b white "$from/gallery.svg" -o "$to/gallery.png"
rsvg-convert -w 720 -b white "$from/tensile_test.svg" -o "$to/tensile_test.png"
