#!/usr/bin/python3
"""Whole-process timing of "Powierzchnia" and "Aproksymacja" in cadhost.

For each size a DXF drawing is written, cadhost opens it (--in) and runs the
command on it (--timing prints the command's wall time). For the area command
the same curve is also split at the X axis with shapely and the signed areas
of the parts summed, timed without any file reading, as a reference.

    bench/area_bench.py BUILD/bin/cadhost [--quick]

Prints one line per case: vertices, crossings, cadhost command time, shapely
time and their ratio; then the point-fit times.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import time

import ezdxf
from shapely.geometry import LineString, Polygon
from shapely.ops import split

WIDTH = 400.0
AMPLITUDE = 50.0
OFFSET = 7.0  # so that the total is not near 0


def curve(vertices, crossings):
    """A sampled sine over [0, WIDTH] meeting the X axis `crossings` times."""
    phase = 0.37  # keeps vertices off the axis
    pts = []
    for i in range(vertices):
        t = i / (vertices - 1)
        pts.append((WIDTH * t, OFFSET + AMPLITUDE * math.sin(math.pi * crossings * t + phase)))
    return pts


def shapely_area(pts):
    """Seconds to split the curve at the axis and sum the parts' signed areas."""
    start = time.perf_counter()
    axis = LineString([(-1.0, 0.0), (WIDTH + 1.0, 0.0)])
    total = 0.0
    parts = 0
    for part in split(LineString(pts), axis).geoms:
        c = list(part.coords)
        ring = [(c[0][0], 0.0)] + c + [(c[-1][0], 0.0)]
        area = Polygon(ring).area
        peak = max(c, key=lambda q: abs(q[1]))
        total += area if peak[1] > 0 else -area
        parts += 1
    return time.perf_counter() - start, total, parts


def run_cadhost(cadhost, dxf, script, out_dir, out=None):
    script_path = os.path.join(out_dir, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    args = [cadhost, "--in", dxf, "--timing", script_path] + (["--out", out] if out else [])
    start = time.perf_counter()
    run = subprocess.run(args, capture_output=True, text=True, timeout=3600)
    wall = time.perf_counter() - start
    times = re.findall(r"cadhost: timing: (\S+) ([0-9.]+) ms", run.stderr)
    if run.returncode != 0 or not times:
        sys.exit("cadhost failed (%d):\n%s\n%s" % (run.returncode, run.stdout[-2000:],
                                                   run.stderr[-2000:]))
    return {name.lower(): float(ms) / 1000 for name, ms in times}, wall, run.stdout


def area_case(cadhost, out_dir, vertices, crossings):
    pts = curve(vertices, crossings)
    doc = ezdxf.new()
    doc.modelspace().add_lwpolyline(pts)
    dxf = os.path.join(out_dir, "area_%d_%d.dxf" % (vertices, crossings))
    doc.saveas(dxf)
    pick = pts[vertices // 3]
    fmt = lambda p: "%.9f,%.9f" % p
    script = "Powierzchnia\n%s\n%s\n%s\n" % (fmt(pick), fmt(pts[0]), fmt(pts[-1]))
    result = os.path.join(out_dir, "result.dxf")
    times, wall, _ = run_cadhost(cadhost, dxf, script, out_dir, result)
    seconds, total, parts = shapely_area(pts)
    # The last text the command drew is the total; it must agree with shapely's.
    texts = [e.text for e in ezdxf.readfile(result).modelspace().query("MTEXT")]
    if len(texts) != parts + 1 or abs(float(texts[-1]) - total) > 0.01:
        sys.exit("area mismatch: %d labels, total %s, shapely %d parts, %.4f" %
                 (len(texts), texts[-1:] or "-", parts, total))
    return times.get("powierzchnia"), wall, seconds, total, parts


def fit_case(cadhost, out_dir, points):
    doc = ezdxf.new()
    msp = doc.modelspace()
    for i in range(points):
        x = (i % 1000) * 0.4
        msp.add_point((x, 0.5 * x + 3 + math.sin(i) * 0.1))
    dxf = os.path.join(out_dir, "fit_%d.dxf" % points)
    doc.saveas(dxf)
    times, wall, _ = run_cadhost(cadhost, dxf, "Aproksymacja\nALL\n\n", out_dir)
    return times.get("aproksymacja"), wall


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    cadhost = sys.argv[1]
    quick = "--quick" in sys.argv
    sizes = [10 ** 4] if quick else [10 ** 4, 10 ** 5]
    point_counts = [10 ** 4] if quick else [10 ** 5, 10 ** 6]
    with tempfile.TemporaryDirectory() as out_dir:
        print("Powierzchnia: vertices crossings | cadhost command s (process s) | shapely s | ratio")
        for vertices in sizes:
            for crossings in (10, 100, 1000):
                command, wall, shp, total, parts = area_case(cadhost, out_dir, vertices, crossings)
                print("%8d %5d | %8.4f (%7.3f) | %8.4f | %6.2f   parts %d total %.2f" %
                      (vertices, crossings, command, wall, shp, command / shp, parts, total))
        print("Aproksymacja: points | cadhost command s (process s)")
        for points in point_counts:
            command, wall = fit_case(cadhost, out_dir, points)
            print("%8d | %8.4f (%7.3f)" % (points, command, wall))


if __name__ == "__main__":
    main()
