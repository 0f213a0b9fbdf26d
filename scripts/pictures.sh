#!/usr/bin/env bash
# Makes every picture of the README from the demo's outputs:
#
#   bash scripts/pictures.sh [--no-build]
#
# runs the demo (scripts/demo.sh: out/demo.svg and the dialog snapshots in
# out/), crops the drawing to each result with scripts/crop_svg.py and
# renders each picture 800 pixels wide with rsvg-convert into docs/, then
# makes docs/serve.png from a browser session (tests/browser/screenshot.js)
# and docs/library_*.png from a drawing of LibreCAD's library. The
# windows below are in drawing units, taken from where examples/demo.scr
# draws each result. DemoTest.ReadmePicturesMatchAFreshDemoRun
# (tests/demo_test.cpp) renders them the same way and compares them with the
# committed ones; tests/browser/picture.test.js does the same for serve.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/demo.sh "$@" > /dev/null
bash scripts/render_pictures.sh out docs
# The browser picture: a session driven in the distribution's Chromium by
# Playwright (pinned in tests/browser/package-lock.json, no browser download).
(cd tests/browser && if [ ! -x node_modules/.bin/playwright ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi)
node tests/browser/screenshot.js build docs/serve.png
# A drawing of LibreCAD's library (librecad-data) as cadhost --svg draws it,
# beside the same drawing drawn by ezdxf's drawing add-on (matplotlib).
dpkg-query -W -f='${Status}' python3-matplotlib 2>/dev/null | grep -q 'install ok installed' ||
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3-matplotlib
library=/usr/share/librecad/library/plan/architect/Complete-Lib-V.dxf
build/bin/cadhost --in "$library" --svg out/library.svg < /dev/null > /dev/null 2>&1
rsvg-convert -w 320 out/library.svg -o docs/library_cadhost.png
/usr/bin/python3 scripts/ezdxf_picture.py "$library" docs/library_ezdxf.png 320 2> /dev/null
echo "Written: the README's pictures in $(pwd)/docs/"
