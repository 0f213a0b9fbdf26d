#!/usr/bin/env bash
# Runs the browser tests of cadhost --serve: Playwright (pinned in
# tests/browser/package-lock.json, installed with `npm ci` and no browser
# download) driving the distribution's Chromium.
#   scripts/browser-tests.sh BUILD_DIR [PLAYWRIGHT ARGS...]
# Screenshots and saved drawings land in BUILD_DIR/browser-tests.
set -euo pipefail
build_dir=$(realpath "${1:?usage: browser-tests.sh BUILD_DIR}")
shift
cd "$(dirname "$0")/../tests/browser"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
if [ ! -x node_modules/.bin/playwright ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
export CADHOST="$build_dir/bin/cadhost"
export OUT_DIR="$build_dir/browser-tests"
export CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
exec node_modules/.bin/playwright test "$@"
