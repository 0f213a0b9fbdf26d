#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo session through cadhost:
# out/demo.dxf, out/demo.svg and the dialog snapshots out/*.svg; before it
# the gallery of examples/gallery.scr (out/gallery.svg) and the tensile test
# of examples/tensile_test.scr (out/tensile_test.svg).
#
# The demo saves a profile "demo" from the chart dialog; it runs with a fresh
# copy of the build's installation folder (out/inst, named by out/demo.reg),
# so that the profile lands there and every run starts alike.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-build" ]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh
fi
mkdir -p out
rm -rf out/inst
cp -r build/bin/Rirudir out/inst
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\TRELAN\\Rirudir]\r\n"Path"="%s"\r\n' \
  "$(pwd)/out/inst" > out/demo.reg
build/bin/cadhost --strict --registry out/demo.reg --svg out/gallery.svg examples/gallery.scr \
  > out/gallery.txt
build/bin/cadhost --strict --registry out/demo.reg --svg out/tensile_test.svg \
  examples/tensile_test.scr > out/tensile_test.txt
build/bin/cadhost --strict --registry out/demo.reg --out out/demo.dxf --svg out/demo.svg \
  examples/demo.scr > out/demo.txt
echo "Written: $(pwd)/out/demo.dxf, out/demo.svg, out/demo.txt (the transcript), the dialog snapshots, the gallery (out/gallery.svg) and the tensile test (out/tensile_test.svg) in out/"
