#!/usr/bin/env bash
# Installs from the distribution's packages whatever the build, the tests and
# the demo need and the machine does not have yet. Safe to run again.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libdxflib-dev
  python3 python3-ezdxf python3-numpy python3-shapely
  librsvg2-bin gnuplot-nox librecad-data
  clang libclang-rt-dev
  libboost-dev nodejs chromium
)
# npm comes with some builds of nodejs; Debian's own nodejs needs its package.
command -v npm >/dev/null 2>&1 || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
