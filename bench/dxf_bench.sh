#!/usr/bin/env bash
# Whole-process benchmark of cadhost's DXF writing and reading, N lines
# (10^6 by default), each side run RUNS times (5 by default) in one run:
#   (1) cadhost: the test module draws the lines, cadhost saves them;
#   (2) the full-record floor: dxf_floor_bench writes the same LINE records
#       (group codes, handles, layer, linetype, coordinates) with
#       std::to_chars and nothing else;
#   (3) the coordinates-only floor: the same coordinates alone;
#   (4) cadhost opens the saved drawing (--in) and saves it again (--out);
#   (5) python3-ezdxf draws the same lines and saves them (EZDXF_RUNS
#       times, 1 by default; 0 leaves it out).
# Checks that cadhost's file holds N lines, that its entity records are
# byte for byte the full floor's, and that opening and saving gives the
# same file. Prints the median and the spread (min..max) of each figure,
# then the ratios to the floors and the targets in the last lines.
# SIZES="1000 10000 100000 1000000" adds a table of time and peak memory
# at each size, whole and per line (RUNS runs each: median and spread), for
# the saving and for --in/--out, and checks that --in/--out gives the file
# it opened.
#   bench/dxf_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
count=${N:-1000000}
runs=${RUNS:-5}
ezdxf_runs=${EZDXF_RUNS:-1}
bin="$build/bin"
module="$build/tests/entity_kinds.zrx"
for f in "$bin/cadhost" "$module" "$bin/dxf_floor_bench" /usr/bin/time; do
  [ -e "$f" ] || { echo "dxf_bench: $f is missing; build cadhost, entity_kinds and dxf_floor_bench" >&2; exit 2; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# timed LABEL COMMAND...: runs COMMAND, appends "seconds peak_kb" to
# $tmp/LABEL (the wall time from the clock, the peak resident memory from
# /usr/bin/time); COMMAND's standard error goes to $tmp/LABEL.err.
timed() {
  local label=$1
  shift
  local t0 t1
  t0=$(date +%s.%N)
  /usr/bin/time -f "%M" -o "$tmp/$label.time" "$@" >/dev/null 2>"$tmp/$label.err"
  t1=$(date +%s.%N)
  echo "$(echo "$t1 - $t0" | bc -l) $(cat "$tmp/$label.time")" >>"$tmp/$label"
}
# step LABEL STEP: the --timing figure of STEP (seconds) from LABEL.err,
# appended to $tmp/LABEL.STEP.
step() {
  sed -n "s/^cadhost: timing: $2 \([0-9.]*\) ms$/\1/p" "$tmp/$1.err" |
    awk '{ printf "%.6f\n", $1 / 1000 }' >>"$tmp/$1.$3"
}
# stats FILE COLUMN: "median min max" of a column.
stats() {
  awk -v c="$2" '{ print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'
}
entities() {  # the entity records of a DXF file
  awk 'on { if ($0 == "ENDSEC" && held == "  0") exit; if (have) print held; held = $0; have = 1; next }
       prev == "  2" && $0 == "ENTITIES" { on = 1 } { prev = $0 }' "$1"
}

save_run() {  # N OUT: cadhost draws N lines and saves them
  printf 'MANYLINES\n%d\n' "$1" >"$tmp/script"
  timed save "$bin/cadhost" --module "$module" --timing --out "$2" "$tmp/script"
  step save "saving the DXF drawing" saving
}
reopen_run() {  # IN OUT
  timed reopen "$bin/cadhost" --module "$module" --timing --in "$1" --out "$2"
  step reopen "opening the DXF drawing" opening
  step reopen "saving the DXF drawing" saving
}

for ((r = 0; r < runs; r++)); do
  save_run "$count" "$tmp/cadhost.dxf"
  first=$(awk 'prev == "  0" && $0 == "LINE" { getline; getline; print; exit } { prev = $0 }' "$tmp/cadhost.dxf")
  timed full "$bin/dxf_floor_bench" full "$count" "$first" "$tmp/full.txt"
  timed coordinates "$bin/dxf_floor_bench" coordinates "$count" "$tmp/coordinates.txt"
  reopen_run "$tmp/cadhost.dxf" "$tmp/back.dxf"
done
for ((r = 0; r < ezdxf_runs; r++)); do
  timed ezdxf /usr/bin/python3 - "$count" "$tmp/ezdxf.dxf" <<'PY'
import sys, ezdxf
count, path = int(sys.argv[1]), sys.argv[2]
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for i in range(count):
    x, y = i * 0.1, i * 0.01
    msp.add_line((x, y, 0.0), (x + 0.5, y + 0.3, 0.0))
doc.saveas(path)
PY
done

lines=$(entities "$tmp/cadhost.dxf" | grep -cx 'LINE' || true)
[ "$lines" -eq "$count" ] || { echo "dxf_bench: cadhost wrote $lines lines, not $count" >&2; exit 1; }
entities "$tmp/cadhost.dxf" | cmp -s - "$tmp/full.txt" ||
  { echo "dxf_bench: cadhost's entity records differ from the full floor's" >&2; exit 1; }
[ "$(wc -l <"$tmp/coordinates.txt")" -eq $((count * 6)) ] ||
  { echo "dxf_bench: the coordinates floor wrote the wrong number of values" >&2; exit 1; }
cmp -s "$tmp/cadhost.dxf" "$tmp/back.dxf" ||
  { echo "dxf_bench: opening and saving the drawing changed it" >&2; exit 1; }
if [ "$ezdxf_runs" -gt 0 ]; then
  ez_lines=$(/usr/bin/python3 -c 'import sys, ezdxf; print(len(ezdxf.readfile(sys.argv[1]).modelspace().query("LINE")))' "$tmp/ezdxf.dxf")
  [ "$ez_lines" -eq "$count" ] || { echo "dxf_bench: ezdxf wrote $ez_lines lines" >&2; exit 1; }
fi

row() {  # LABEL FILE [COLUMN]: median, spread and (for /usr/bin/time files) peak memory
  read -r m lo hi < <(stats "$2" 1)
  if [ "${3:-}" = memory ]; then
    read -r mm mlo mhi < <(stats "$2" 2)
    printf "%-34s %8.3f s  (%.3f..%.3f)  peak %6.1f MB (%.1f..%.1f)\n" "$1" "$m" "$lo" "$hi" \
      "$(echo "$mm / 1024" | bc -l)" "$(echo "$mlo / 1024" | bc -l)" "$(echo "$mhi / 1024" | bc -l)"
  else
    printf "%-34s %8.3f s  (%.3f..%.3f)\n" "$1" "$m" "$lo" "$hi"
  fi
}
median() { stats "$1" "${2:-1}" | awk '{ print $1 }'; }

echo "lines $count, $runs runs each (median, min..max)"
row "cadhost: draw and save (whole run)" "$tmp/save" memory
row "cadhost: saving step" "$tmp/save.saving"
row "floor: full records" "$tmp/full" memory
row "floor: coordinates only" "$tmp/coordinates" memory
row "cadhost: --in then --out" "$tmp/reopen" memory
row "  of it: opening" "$tmp/reopen.opening"
row "  of it: saving" "$tmp/reopen.saving"
[ "$ezdxf_runs" -gt 0 ] && row "ezdxf: draw and save" "$tmp/ezdxf" memory
echo "file sizes: cadhost $(stat -c %s "$tmp/cadhost.dxf") B, full floor $(stat -c %s "$tmp/full.txt") B"

if [ -n "${SIZES:-}" ]; then
  echo "per size, $runs runs each, median (min..max):"
  echo "      size  saving us/line         save peak B/line    --in/--out s         us/line   --in/--out peak MB     B/line"
  for n in $SIZES; do
    rm -f "$tmp/grow_save" "$tmp/grow_save.saving" "$tmp/grow_reopen"
    printf 'MANYLINES\n%d\n' "$n" >"$tmp/grow_script"
    for ((r = 0; r < runs; r++)); do
      timed grow_save "$bin/cadhost" --module "$module" --timing --out "$tmp/grow.dxf" "$tmp/grow_script"
      step grow_save "saving the DXF drawing" saving
      timed grow_reopen "$bin/cadhost" --module "$module" --timing --in "$tmp/grow.dxf" --out "$tmp/grow_back.dxf"
    done
    cmp -s "$tmp/grow.dxf" "$tmp/grow_back.dxf" ||
      { echo "dxf_bench: opening and saving $n lines changed the drawing" >&2; exit 1; }
    read -r ss sslo sshi < <(stats "$tmp/grow_save.saving" 1)
    read -r sp splo sphi < <(stats "$tmp/grow_save" 2)
    read -r rs rslo rshi < <(stats "$tmp/grow_reopen" 1)
    read -r rp rplo rphi < <(stats "$tmp/grow_reopen" 2)
    awk -v n="$n" -v ss="$ss" -v sslo="$sslo" -v sshi="$sshi" -v sp="$sp" -v splo="$splo" -v sphi="$sphi" \
      -v rs="$rs" -v rslo="$rslo" -v rshi="$rshi" -v rp="$rp" -v rplo="$rplo" -v rphi="$rphi" 'BEGIN {
        printf "  %8d  %6.3f (%.3f..%.3f)  %6.0f (%.0f..%.0f)  %6.3f (%.3f..%.3f)  %7.3f  %6.1f (%.1f..%.1f)  %6.0f\n",
          n, ss * 1e6 / n, sslo * 1e6 / n, sshi * 1e6 / n, sp * 1024 / n, splo * 1024 / n, sphi * 1024 / n,
          rs, rslo, rshi, rs * 1e6 / n, rp / 1024, rplo / 1024, rphi / 1024, rp * 1024 / n }'
  done
fi

saving=$(median "$tmp/save.saving")
full=$(median "$tmp/full")
coordinates=$(median "$tmp/coordinates")
reopen=$(median "$tmp/reopen")
reopen_mb=$(echo "$(median "$tmp/reopen" 2) / 1024" | bc -l)
awk -v s="$saving" -v f="$full" -v c="$coordinates" -v r="$reopen" -v m="$reopen_mb" 'BEGIN {
  printf "saving step / full-record floor    %6.2f x  (target <= 1.1)\n", s / f;
  printf "saving step / coordinates floor    %6.2f x\n", s / c;
  printf "--in then --out                    %6.3f s, %.1f MB  (target <= 1.2 s, <= 250 MB)\n", r, m;
}'
if [ "$ezdxf_runs" -gt 0 ]; then
  awk -v e="$(median "$tmp/ezdxf")" -v h="$(median "$tmp/save")" \
    'BEGIN { printf "ezdxf / cadhost (draw and save)    %6.2f x\n", e / h }'
fi
