#!/usr/bin/env bash
# Whole-process benchmark: N lines (10^6 by default) saved as DXF.
#   (1) cadhost: the test module draws the lines, cadhost saves the drawing;
#   (2) the floor: dxf_floor_bench writes the same coordinates with
#       std::to_chars and nothing else;
#   (3) python3-ezdxf draws the same lines and saves them.
# Prints the wall times; the ratio of cadhost's saving step (its --timing
# figure) and of its whole run to the floor; and the ratio of ezdxf to
# cadhost.
#   bench/dxf_bench.sh [BUILD_DIR]        (N=... in the environment)
set -euo pipefail
build=${1:-build}
count=${N:-1000000}
bin="$build/bin"
for f in "$bin/cadhost" "$build/tests/entity_kinds.zrx" "$bin/dxf_floor_bench"; do
  [ -e "$f" ] || { echo "dxf_bench: $f is missing; build cadhost, entity_kinds and dxf_floor_bench" >&2; exit 2; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
now() { date +%s.%N; }

t0=$(now)
printf 'MANYLINES\n%d\n' "$count" |
  "$bin/cadhost" --module "$build/tests/entity_kinds.zrx" --timing --out "$tmp/cadhost.dxf" \
    >/dev/null 2>"$tmp/timing"
t1=$(now)
"$bin/dxf_floor_bench" "$count" "$tmp/floor.txt"
t2=$(now)
/usr/bin/python3 - "$count" "$tmp/ezdxf.dxf" <<'PY'
import sys, ezdxf
count, path = int(sys.argv[1]), sys.argv[2]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(count):
    x, y = i * 0.1, i * 0.01
    msp.add_line((x, y, 0.0), (x + 0.5, y + 0.3, 0.0))
doc.saveas(path)
PY
t3=$(now)

save_ms=$(sed -n 's/^cadhost: timing: saving the DXF drawing \([0-9.]*\) ms$/\1/p' "$tmp/timing")
awk -v n="$count" -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v save="${save_ms:-0}" \
    -v sc="$(stat -c %s "$tmp/cadhost.dxf")" -v sf="$(stat -c %s "$tmp/floor.txt")" \
    -v se="$(stat -c %s "$tmp/ezdxf.dxf")" 'BEGIN {
  host = b - a; floor = c - b; ez = d - c; saving = save / 1000;
  printf "lines                 %d\n", n;
  printf "cadhost (whole run)   %8.3f s  %6.1f MB\n", host, sc / 1e6;
  printf "cadhost saving step   %8.3f s\n", saving;
  printf "floor (to_chars)      %8.3f s  %6.1f MB\n", floor, sf / 1e6;
  printf "ezdxf                 %8.3f s  %6.1f MB\n", ez, se / 1e6;
  printf "saving / floor        %8.2f x  (target <= 2)\n", saving / floor;
  printf "cadhost / floor       %8.2f x  (whole run: the host drawing the lines included)\n", host / floor;
  printf "ezdxf / cadhost       %8.2f x  (target >= 20)\n", ez / host;
}'
sed -n 's/^cadhost: timing: /  cadhost step: /p' "$tmp/timing"
