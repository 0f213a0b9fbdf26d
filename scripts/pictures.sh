#!/usr/bin/env bash
# Makes every picture of the README from the demo's outputs:
#
#   bash scripts/pictures.sh [--no-build]
#
# runs the demo (scripts/demo.sh: out/demo.svg and the dialog snapshots in
# out/), crops the drawing to each result with scripts/crop_svg.py and
# renders each picture 800 pixels wide with rsvg-convert into docs/, then
# makes docs/serve.png from a browser session (tests/browser/screenshot.js). The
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
echo "Written: the README's pictures in $(pwd)/docs/"
