#!/usr/bin/python3
""""Powierzchnia" against shapely and "Aproksymacja" against numpy.polyfit.

Every case writes its drawing once (a DXF holding the curve or the points)
and the same coordinates as a binary file for the peer. Each run times both
sides one after the other: cadhost opens the drawing (--in) and runs the
command, whose own time --timing prints; the peer is a separate Python
process that loads the binary file and times only its computation (shapely
splitting the curve at the X axis and measuring every part; numpy.polyfit
on the points). Both sides' peak memory is that of their whole process
(from /usr/bin/time). The results are checked on every run: each area piece and the
total against shapely's, the fitted slope and intercept against numpy's.

The curve is a sine of growing amplitude above a rising parabola, so that
neither the pieces nor their total are trivial.

    bench/area_bench.py [--build DIR] [--runs K] [--quick]

Prints per case the medians (and min..max) of both sides, then the table
rows of the issue with the ratio to the peer and to the target.
"""
import argparse
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

WIDTH = 400.0
AMPLITUDE = 50.0
OFFSET = 7.0
PHASE = 0.37  # keeps vertices off the axis

AREA_PEER = r"""
import json, sys, time
import numpy as np
from shapely.geometry import LineString, Polygon
from shapely.ops import split
xy = np.fromfile(sys.argv[1], dtype=np.float64).reshape(-1, 2)
start = time.perf_counter()
# The array goes to shapely as it is, and each piece comes back as an
# array: no Python object per vertex, so the peer does no work we do not.
axis = LineString([(xy[0, 0] - 1.0, 0.0), (xy[-1, 0] + 1.0, 0.0)])
areas = []
for part in split(LineString(xy), axis).geoms:
    c = np.asarray(part.coords)
    ring = np.vstack(([c[0, 0], 0.0], c, [c[-1, 0], 0.0]))
    area = Polygon(ring).area
    peak = c[np.argmax(np.abs(c[:, 1])), 1]
    areas.append(area if peak > 0 else -area)
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds, "areas": areas}))
"""

FIT_PEER = r"""
import json, sys, time
import numpy as np
xy = np.fromfile(sys.argv[1], dtype=np.float64).reshape(-1, 2)
x = np.ascontiguousarray(xy[:, 0])
y = np.ascontiguousarray(xy[:, 1])
start = time.perf_counter()
a, b = np.polyfit(x, y, 1)
seconds = time.perf_counter() - start
print(json.dumps({"seconds": seconds, "a": a, "b": b}))
"""


def run_with_rss(argv):
    """Runs argv and returns (stdout, stderr, return code, peak RSS in MB)
    of that one process. /usr/bin/time measures it: the resource use a
    child of this (large) Python process reports would start from the
    parent's size at the fork."""
    with tempfile.NamedTemporaryFile("r", suffix=".rss") as rss:
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name] + argv,
                              capture_output=True, text=True, timeout=3600)
        text = rss.read().split()
        peak = int(text[-1]) / 1024.0 if text else float("nan")
        return done.stdout, done.stderr, done.returncode, peak


def write_drawing(path, polyline=None, points=None):
    """A minimal DXF that cadhost's --in reads: one LWPOLYLINE, or POINTs."""
    with open(path, "w") as f:
        f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                "0\nSECTION\n2\nENTITIES\n")
        if polyline is not None:
            f.write("0\nLWPOLYLINE\n5\n100\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n"
                    "90\n%d\n70\n0\n" % len(polyline))
            f.write("".join("10\n%.9f\n20\n%.9f\n" % p for p in polyline))
        if points is not None:
            f.write("".join("0\nPOINT\n5\n%X\n100\nAcDbEntity\n8\n0\n100\nAcDbPoint\n"
                            "10\n%.9f\n20\n%.9f\n30\n0.0\n" % (0x200 + i, p[0], p[1])
                            for i, p in enumerate(points)))
        f.write("0\nENDSEC\n0\nEOF\n")


def write_binary(path, pts):
    import numpy as np
    np.asarray(pts, dtype=np.float64).tofile(path)


def mtext_contents(path):
    """The group 1 text of every MTEXT in a DXF file, in file order."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    texts = []
    i = 0
    while i + 1 < len(lines):
        if lines[i].strip() == "0" and lines[i + 1].strip() == "MTEXT":
            j = i + 2
            while j + 1 < len(lines) and lines[j].strip() != "0":
                if lines[j].strip() == "1":
                    texts.append(lines[j + 1].rstrip("\r"))
                j += 2
            i = j
        else:
            i += 2
    return texts


def curve(vertices, crossings):
    pts = []
    for i in range(vertices):
        t = i / (vertices - 1)
        y = (OFFSET + 15.0 * t * t +
             AMPLITUDE * (0.5 + t) * math.sin(math.pi * crossings * t + PHASE))
        pts.append((WIDTH * t, y))
    return pts


def fit_points(n):
    pts = []
    for i in range(n):
        x = (i % 1000) * 0.4 + i * 1e-4
        pts.append((x, 0.5 * x + 3 + math.sin(i) * 0.1))
    return pts


def command_seconds(stderr, name):
    found = re.findall(r"cadhost: timing: %s ([0-9.]+) ms" % name, stderr)
    return float(found[-1]) / 1000 if found else None


def area_run(cadhost, folder, dxf, binary, pts):
    f = lambda p: "%.9f,%.9f" % p
    script = os.path.join(folder, "area.scr")
    with open(script, "w") as s:
        s.write("Powierzchnia\n%s\n%s\n%s\n" % (f(pts[len(pts) // 3]), f(pts[0]), f(pts[-1])))
    result = os.path.join(folder, "area_result.dxf")
    if os.path.exists(result):
        os.remove(result)
    out, err, code, rss = run_with_rss([cadhost, "--in", dxf, "--timing", "--out", result, script])
    ours = command_seconds(err, "Powierzchnia")
    if code != 0 or ours is None:
        sys.exit("cadhost failed (%d):\n%s\n%s" % (code, out[-2000:], err[-2000:]))
    pout, perr, pcode, prss = run_with_rss(["/usr/bin/python3", "-c", AREA_PEER, binary])
    if pcode != 0:
        sys.exit("shapely failed:\n" + perr[-2000:])
    peer = json.loads(pout)
    # Every piece's label, then the total, against shapely's parts; the
    # labels carry two decimals.
    labels = [float(t) for t in mtext_contents(result)]
    areas = peer["areas"]
    if len(labels) != len(areas) + 1:
        sys.exit("area: %d labels for %d shapely parts" % (len(labels), len(areas)))
    for k, (got, want) in enumerate(zip(sorted(labels[:-1]), sorted(areas))):
        if abs(got - want) > 0.006 + 1e-9 * abs(want):
            sys.exit("area: piece %d is %.4f, shapely %.4f" % (k, got, want))
    total = sum(areas)
    if abs(labels[-1] - total) > 0.006 + 1e-9 * abs(total):
        sys.exit("area: total %.4f, shapely %.4f" % (labels[-1], total))
    return ours, rss, peer["seconds"], prss, total


def fit_run(cadhost, folder, dxf, binary):
    script = os.path.join(folder, "fit.scr")
    with open(script, "w") as s:
        s.write("Aproksymacja\nALL\n\n")
    result = os.path.join(folder, "fit_result.dxf")
    if os.path.exists(result):
        os.remove(result)
    out, err, code, rss = run_with_rss([cadhost, "--in", dxf, "--timing", "--out", result, script])
    ours = command_seconds(err, "Aproksymacja")
    if code != 0 or ours is None:
        sys.exit("cadhost failed (%d):\n%s\n%s" % (code, out[-2000:], err[-2000:]))
    pout, perr, pcode, prss = run_with_rss(["/usr/bin/python3", "-c", FIT_PEER, binary])
    if pcode != 0:
        sys.exit("numpy failed:\n" + perr[-2000:])
    peer = json.loads(pout)
    equation = [t for t in mtext_contents(result) if t.startswith("Y = ")]
    m = re.match(r"Y = (\S+) \* X \+ (\S+)$", equation[0]) if equation else None
    if not m:
        sys.exit("fit: no equation text in the drawing")
    a, b = float(m.group(1)), float(m.group(2))
    # The text has six decimals.
    if abs(a - peer["a"]) > 1e-6 + 1e-9 * abs(a) or abs(b - peer["b"]) > 1e-6 + 1e-9 * abs(b):
        sys.exit("fit: Y = %s X + %s, numpy %.7f, %.7f" % (a, b, peer["a"], peer["b"]))
    return ours, rss, peer["seconds"], prss, a


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--quick", action="store_true", help="small sizes only")
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    if not os.access(cadhost, os.X_OK):
        sys.exit("no cadhost at %s (build first, or give --build)" % cadhost)

    if args.quick:
        area_cases = [(10 ** 3, 100), (10 ** 4, 100), (10 ** 4, 1000)]
        fit_cases = [10 ** 3, 10 ** 4]
    else:
        area_cases = [(10 ** 3, 100), (10 ** 4, 100), (10 ** 5, 100), (10 ** 6, 100),
                      (10 ** 5, 10 ** 3), (10 ** 5, 10 ** 4), (10 ** 5, 3 * 10 ** 4)]
        fit_cases = [10 ** 3, 10 ** 4, 10 ** 5, 10 ** 6]

    results = {}
    with tempfile.TemporaryDirectory(prefix="area_bench_") as folder:
        print("Powierzchnia (command time) against shapely (split and areas), %d runs:" % args.runs)
        print("%8s %6s | %-26s %8s | %-26s %8s | %6s" % (
            "vertices", "cross", "cadhost s median (min..max)", "peak MB",
            "shapely s median (min..max)", "peak MB", "ratio"))
        for vertices, crossings in area_cases:
            pts = curve(vertices, crossings)
            dxf = os.path.join(folder, "curve.dxf")
            binary = os.path.join(folder, "curve.bin")
            write_drawing(dxf, polyline=pts)
            write_binary(binary, pts)
            runs = [area_run(cadhost, folder, dxf, binary, pts) for _ in range(args.runs)]
            ours, peer = summary([r[0] for r in runs]), summary([r[2] for r in runs])
            ratios = summary([r[0] / r[2] for r in runs])
            results[("area", vertices, crossings)] = (ours, peer, ratios)
            print("%8d %6d | %8.4f (%.4f..%.4f) %8.0f | %8.4f (%.4f..%.4f) %8.0f | %6.2f"
                  "   total %.2f, %.1f ns/vertex" % (
                      vertices, crossings, ours[0], ours[1], ours[2],
                      max(r[1] for r in runs), peer[0], peer[1], peer[2],
                      max(r[3] for r in runs), ratios[0], runs[0][4], ours[0] / vertices * 1e9))
            sys.stdout.flush()

        print("Aproksymacja (command time) against numpy.polyfit, %d runs:" % args.runs)
        print("%8s | %-26s %8s | %-26s %8s | %6s" % (
            "points", "cadhost s median (min..max)", "peak MB",
            "numpy s median (min..max)", "peak MB", "ratio"))
        for n in fit_cases:
            pts = fit_points(n)
            dxf = os.path.join(folder, "points.dxf")
            binary = os.path.join(folder, "points.bin")
            write_drawing(dxf, points=pts)
            write_binary(binary, pts)
            runs = [fit_run(cadhost, folder, dxf, binary) for _ in range(args.runs)]
            ours, peer = summary([r[0] for r in runs]), summary([r[2] for r in runs])
            ratios = summary([r[0] / r[2] for r in runs])
            results[("fit", n)] = (ours, peer, ratios)
            print("%8d | %8.4f (%.4f..%.4f) %8.0f | %8.4f (%.4f..%.4f) %8.0f | %6.2f"
                  "   %.1f ns/point" % (
                      n, ours[0], ours[1], ours[2], max(r[1] for r in runs), peer[0],
                      peer[1], peer[2], max(r[3] for r in runs), ratios[0],
                      ours[0] / n * 1e9))
            sys.stdout.flush()

    # The rows of the issue: ratio to the peer (median, min..max over the
    # runs) and to the target.
    print("Against the targets:")
    rows = [(("area", 10 ** 5, 3 * 10 ** 4), "Powierzchnia 1e5 vertices, 3e4 crossings", 0.3),
            (("area", 10 ** 6, 100), "Powierzchnia 1e6 vertices, 100 crossings", 0.5),
            (("fit", 10 ** 6), "Aproksymacja 1e6 points", 1.0)]
    for key, name, target in rows:
        if key not in results:
            continue
        _, _, ratios = results[key]
        print("%-44s ratio to peer %.2f (%.2f..%.2f), target <= %.2f: %s (%.2f of the target)" % (
            name, ratios[0], ratios[1], ratios[2], target,
            "met" if ratios[0] <= target else "NOT met", ratios[0] / target))
    flat = [results[("area", 10 ** 5, c)][0][0] for c in (10 ** 3, 10 ** 4, 3 * 10 ** 4)
            if ("area", 10 ** 5, c) in results]
    if len(flat) == 3:
        print("Powierzchnia 1e5 vertices, cost at 3e4 / 1e3 crossings: %.2f (flat is 1)" %
              (flat[2] / flat[0]))


if __name__ == "__main__":
    main()
