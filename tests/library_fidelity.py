#!/usr/bin/env python3
"""Opens each drawing of a folder (LibreCAD's library by default) with
cadhost --in and saves it with --out, then compares the entities of model
space record for record: the same records in the same order, each with the
same groups (codes in order, numbers of the same value, the same texts).
Handles are compared as every other value: each record keeps its own and
names what it named. Prints how many drawings come back whole and the
first difference of the others. A drawing whose layer names the host
refuses (names with characters such as "?" that no layer may have) comes
back with its entities on layer 0, as cadhost warns: those are counted
apart. Exits 1 when any other drawing differs, 77 (skipped) when the
folder is missing.

    tests/library_fidelity.py [BUILD_DIR] [FOLDER]
"""
import os
import subprocess
import sys
import tempfile

def records(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").replace("\r", "").split("\n")
    out, in_entities, i = [], False, 0
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        i += 2
        try:
            code = int(code)
        except ValueError:
            continue
        if code == 0 and value.strip() == "ENDSEC":
            in_entities = False
        if in_entities:
            if code == 0:
                out.append([])
            if out:
                out[-1].append((code, value.strip()))
        if code == 2 and value.strip() == "ENTITIES":
            in_entities = True
    return out


def same_value(code, a, b):
    if a == b:
        return True
    if code == 5 or 320 <= code < 370 or 390 <= code < 400 or code in (105, 480, 481, 1005):
        return False  # handles, hexadecimal
    try:
        return float(a) == float(b)
    except ValueError:
        return False


def compare(a, b):
    if len(a) != len(b):
        return "%d entity records, %d written" % (len(a), len(b))
    for n, (x, y) in enumerate(zip(a, b)):
        if len(x) != len(y) or any(
            p[0] != q[0] or not same_value(p[0], p[1], q[1]) for p, q in zip(x, y)
        ):
            return "record %d (%s) differs" % (n, x[0][1])
    return None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    folder = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/librecad/library"
    files = sorted(
        os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs if f.lower().endswith(".dxf")
    )
    if not os.path.isdir(folder):
        print("no drawings in %s (install librecad-data)" % folder)
        return 77
    whole, differs, refused, renamed = 0, [], [], []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.dxf")
        for path in files:
            run = subprocess.run(
                [os.path.join(build, "bin", "cadhost"), "--in", path, "--out", out],
                stdin=subprocess.DEVNULL, capture_output=True,
            )
            if run.returncode != 0:
                refused.append(path)
                continue
            why = compare(records(path), records(out))
            if why is None:
                whole += 1
            elif "' refused" in run.stderr.decode("utf-8", "replace"):
                renamed.append(path)
            else:
                differs.append((path, why))
    print("%d drawings: %d whole, %d with layer names refused, %d differ, %d not opened"
          % (len(files), whole, len(renamed), len(differs), len(refused)))
    for path, why in differs[:20]:
        print("  %s: %s" % (path, why))
    for path in refused[:20]:
        print("  %s: not opened" % path)
    return 1 if differs or refused else 0


if __name__ == "__main__":
    sys.exit(main())
