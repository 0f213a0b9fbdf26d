#!/usr/bin/python3
"""Whole-process timing of the chart dialog against "-Grafon".

For N = 10^3, 10^4, 10^5 lines this writes one series data file whose
points give fewer than 100 grid intervals with the default units (so no
density question is asked) and runs, in the same run:
  dialog: "Grafon", the file loaded into series 1 through the file dialog,
          its tab renamed after the file, the whole chart drawn with button 8090, the dialog closed and
          "Grafon" opened and closed again (the series comes back from the
          persistent model);
  line:   "-Grafon" drawing the same file with the same (default) settings.
Both save the drawing as DXF; the two drawings must hold the same entities
(compared entity by entity with ezdxf for N <= --compare-max, by entity
and vertex counts above). Each run is timed from process start to exit and
its peak resident memory read from the kernel's accounting of the child;
the best of --repeat runs is reported.

Usage: bench/grafon_dialog_bench.py [--build DIR] [--repeat K] [--max-exp E]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

DUMP = r'''
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def n(v):
    v = float("%.6g" % v)
    return "0" if v == 0 else "%.6g" % v
full = sys.argv[2] == "full"
kinds = {}
for e in doc.modelspace():
    k = e.dxftype()
    kinds[k] = kinds.get(k, 0) + 1
    if k == "POLYLINE":
        pts = [v.dxf.location for v in e.vertices]
        kinds["vertices"] = kinds.get("vertices", 0) + len(pts)
        if full:
            print(e.dxf.layer, e.dxf.get("color", 256),
                  " ".join("(%s,%s,%s)" % (n(p[0]), n(p[1]), n(p[2])) for p in pts))
    elif full and k == "LINE":
        print(k, n(e.dxf.start[0]), n(e.dxf.start[1]), n(e.dxf.end[0]), n(e.dxf.end[1]))
    elif full and k == "MTEXT":
        print(k, n(e.dxf.insert[0]), n(e.dxf.insert[1]), repr(e.text))
print(sorted(kinds.items()))
'''


def write_data(folder, n):
    path = os.path.join(folder, "seria_%d.csv" % n)
    with open(path, "w") as f:
        f.write("X;Y;Z;Opis\n")
        for i in range(n):
            x = 900.0 * i / n
            y = 300.0 * ((i * 7919) % 1000) / 1000.0 - 150.0
            f.write(("%.4f;%.4f;0,0000;%s\n" % (x, y, "p%d" % i if i % 10 == 0 else ""))
                    .replace(".", ","))
    return path


def best_run(argv, stdin_text, repeat, dxf):
    best_time, best_rss = None, None
    for _ in range(repeat):
        if os.path.exists(dxf):
            os.remove(dxf)
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
        child.stdin.write(stdin_text.encode())
        child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0 or not os.path.exists(dxf):
            sys.exit("failed: %s\n%s" % (" ".join(argv), child.stderr.read()[-2000:]))
        child.stderr.close()
        best_time = elapsed if best_time is None else min(best_time, elapsed)
        best_rss = usage.ru_maxrss if best_rss is None else min(best_rss, usage.ru_maxrss)
    return best_time, best_rss


def dump(dxf, full):
    done = subprocess.run([sys.executable, "-c", DUMP, dxf, "full" if full else "counts"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("ezdxf failed on %s\n%s" % (dxf, done.stderr[-2000:]))
    return done.stdout


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--max-exp", type=int, default=5)
    parser.add_argument("--compare-max", type=int, default=10 ** 4)
    args = parser.parse_args()
    cadhost = os.path.join(args.build, "bin", "cadhost")
    if not os.access(cadhost, os.X_OK):
        sys.exit("no cadhost at %s (build first, or give --build)" % cadhost)

    folder = tempfile.mkdtemp(prefix="grafon_dialog_bench_")
    print("%-8s %11s %11s %7s %12s %12s" % ("N", "dialog [s]", "line [s]", "ratio",
                                            "dialog [MB]", "line [MB]"))
    try:
        for e in range(3, args.max_exp + 1):
            n = 10 ** e
            csv = write_data(folder, n)
            a = os.path.join(folder, "dialog_%d.dxf" % n)
            b = os.path.join(folder, "line_%d.dxf" % n)
            # The tab is renamed after the file, as "-Grafon" names the series.
            dialog_script = ("Grafon\nclick 8043\n%s\ntab 8085 0\ntype seria_%d\nkey ENTER\n"
                             "click 8090\n0,0\nclick 2\nGrafon\nclick 2\n" % (csv, n))
            line_script = "-Grafon\n\n%s\n\n\nNie\n0,0\n" % csv
            ta, ma = best_run([cadhost, "--out", a], dialog_script, args.repeat, a)
            tb, mb = best_run([cadhost, "--out", b], line_script, args.repeat, b)
            full = n <= args.compare_max
            if dump(a, full) != dump(b, full):
                sys.exit("the two drawings differ for N = %d" % n)
            print("%-8d %11.3f %11.3f %7.2f %12.1f %12.1f" % (n, ta, tb, ta / tb, ma / 1024.0,
                                                               mb / 1024.0))
            sys.stdout.flush()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
