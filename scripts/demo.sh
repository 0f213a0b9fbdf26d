#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo session through cadhost:
# out/demo.dxf and out/demo.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
mkdir -p out
build/bin/cadhost --strict --out out/demo.dxf --svg out/demo.svg examples/demo.scr
echo "Written: $(pwd)/out/demo.dxf and $(pwd)/out/demo.svg"
