#!/usr/bin/python3
"""The cost of the automatic layout: "-Grafon" on the same series file with
the installation's profile "Auto" (every unit, scale and precision worked
out from the data, the frame laid out from the points) and with profiles
of fixed settings: "fixed 1:1" (units giving ten grid intervals, scales 1)
and "fixed same" (the very units and scales that Auto chooses, as fixed
values: the same chart, drawn without working anything out).

Both sides run alternately in one run, from process start to exit, and
both outputs are checked on every run (at least one VERTEX per point).
Reported: wall time, CPU time (user + system) and peak resident memory,
each as median (min..max), and the ratio of Auto to fixed.

Usage: bench/auto_layout_bench.py [--build DIR] [--runs K] [--points N]
"""

import argparse
import os
import re
import struct
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from grafon_bench import check, profile_bytes, summary, write_data  # noqa: E402


def run_measured(argv, stdin_text, folder):
    """Wall seconds, CPU seconds (user + system) and peak resident MB of one
    process, and what it printed."""
    usage = os.path.join(folder, "usage.txt")
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", usage] + argv,
                          input=stdin_text, capture_output=True, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(argv), done.stdout[-2000:]))
    with open(usage) as f:
        user, system, rss_kb = f.read().split()[-3:]
    return wall, float(user) + float(system), int(rss_kb) / 1024.0, done.stdout


def fixed_profile_bytes(units, scales):
    """A profile of the model defaults with the given main and auxiliary
    units (main X, aux X, main Y, aux Y, main Z, aux Z) and the scales of X,
    Y and Z in its tail."""
    out = bytearray(profile_bytes(1.0, 1.0))
    units_at = 36 + 48 + 36 + 18 + 24
    out[units_at:units_at + 48] = struct.pack("<6d", *units)
    out += b"SKAL" + struct.pack("<I", 44) + struct.pack("<4d", *scales, 0.0)
    out += struct.pack("<3i", 0, 0, 0)
    return bytes(out)


def chosen(out, what):
    """The value `what` (e.g. "Skala X") the Auto run printed."""
    m = re.search(r"%s \(Auto\): ([-0-9.e+]+)" % re.escape(what), out)
    if not m:
        sys.exit("the Auto run printed no %s:\n%s" % (what, out[-2000:]))
    return float(m.group(1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--points", type=int, default=10 ** 6)
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    auto_profile = os.path.join(args.build, "bin", "Rirudir", "Profile", "Auto.swc")
    for path in (cadhost, auto_profile):
        if not os.path.exists(path):
            sys.exit("no %s (build first, or give --build)" % path)
    n = args.points
    folder = tempfile.mkdtemp(prefix="auto_layout_bench_")
    try:
        csv, _ = write_data(folder, n, False)
        fixed_profile = os.path.join(folder, "fixed.swc")
        with open(fixed_profile, "wb") as f:
            f.write(profile_bytes(n / 10.0, 20.0))
        dxf = os.path.join(folder, "chart.dxf")
        # One Auto run tells the values the "fixed same" profile fixes.
        script = "-Grafon\n%s\n%s\n\n\nNie\n0,0\n" % (auto_profile, csv)
        out = run_measured([cadhost, "--out", dxf], script, folder)[3]
        same_profile = os.path.join(folder, "same.swc")
        with open(same_profile, "wb") as f:
            f.write(fixed_profile_bytes(
                [chosen(out, "Jednostka X"), chosen(out, "Jednostka dodatkowa X"),
                 chosen(out, "Jednostka Y"), chosen(out, "Jednostka dodatkowa Y"),
                 chosen(out, "Jednostka Z"), chosen(out, "Jednostka dodatkowa Z")],
                [chosen(out, "Skala X"), chosen(out, "Skala Y"), chosen(out, "Skala Z")]))
        sides = [("fixed 1:1", fixed_profile), ("fixed same", same_profile),
                 ("Auto", auto_profile)]
        results = {name: [] for name, _ in sides}
        for _ in range(args.runs):
            for name, profile in sides:
                if os.path.exists(dxf):
                    os.remove(dxf)
                script = "-Grafon\n%s\n%s\n\n\nNie\n0,0\n" % (profile, csv)
                wall, cpu, rss, out = run_measured([cadhost, "--out", dxf], script, folder)
                check(dxf, name, n, False, "MTEXT")
                if name == "Auto" and "Skala X (Auto)" not in out:
                    sys.exit("the Auto profile chose no scale:\n" + out[-2000:])
                results[name].append((wall, cpu, rss))
        print("-Grafon, %d points, CSV to DXF, whole process, %d runs each, alternated" % (
            n, args.runs))
        for name, _ in sides:
            runs = results[name]
            w, c, m = (summary([r[k] for r in runs]) for k in range(3))
            print("%-10s wall %.3f s (%.3f..%.3f)  CPU %.3f s (%.3f..%.3f)  peak %.1f MB "
                  "(%.1f..%.1f)" % (name, *w, *c, *m))
        for fixed in ("fixed same", "fixed 1:1"):
            pairs = list(zip(results["Auto"], results[fixed]))
            for k, what in enumerate(("wall", "CPU", "memory")):
                r = summary([a[k] / b[k] for a, b in pairs])
                print("Auto / %-10s %-6s %.3f (%.3f..%.3f)%s" % (
                    fixed, what, *r, "  target <= 1.1: %s" % ("met" if r[0] <= 1.1 else
                                                              "NOT met") if k == 0 else ""))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
