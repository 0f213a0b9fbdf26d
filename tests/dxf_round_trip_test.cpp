// Real drawings opened with --in and saved with --out come back whole: what
// lies in an object coordinate system is placed where it is and written
// back so, what the host does not model is kept as it was read, and the
// saved file passes an independent reader's audit with no handle used
// twice.
#include <gtest/gtest.h>

#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::ReadFile;
using cadhost_test::RunCadhost;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

// Builds the option list shared by both host runs: the entity_kinds module and --strict come
// first, then whatever the caller adds. The vector is returned by value, so each run gets a list
// of its own.
std::vector<std::string> Args(std::vector<std::string> more) {
  std::vector<std::string> args = {"--module", cadhost_test::TestBinDir() + "/entity_kinds.zrx",
                                   "--strict"};
  // The caller's options are appended in the order given, because a path has to stay directly
  // behind the option it belongs to, as in "--in", in.
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A drawing of another program with what mirroring leaves behind (every
// planar entity with the normal (0,0,-1)) and what the host does not model.
const char kRealDrawing[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.appids.add("RIRUDIR_TEST")
msp = doc.modelspace()
m = {"extrusion": (0, 0, -1)}
msp.add_circle((4, 3), 1, dxfattribs=m)
msp.add_arc((4, 3), 2, 0, 90, dxfattribs=m)
msp.add_lwpolyline([(1, 1, 0, 0, 0.5), (3, 1, 0, 0, 0)], format="xyseb", dxfattribs=m)
p = msp.add_polyline2d([(1, 5), (3, 5), (3, 7)],
                       dxfattribs=dict(m, default_start_width=0.25, default_end_width=0.25))
p.vertices[1].dxf.start_width = 0.5
p.vertices[1].dxf.end_width = 0.75
msp.add_text("Lustro", dxfattribs=dict(m, insert=(6, 2), height=1))
h = msp.add_hatch(color=3, dxfattribs=m)
h.paths.add_polyline_path([(10, 0), (12, 0), (12, 2)], is_closed=True)
# A filled dot: a hatch bounded by an ellipse edge and one by a spline edge.
dot = msp.add_hatch(color=1)
dot.paths.add_edge_path().add_ellipse((20, 0), major_axis=(2, 0), ratio=0.5, start_angle=0, end_angle=360)
blob = msp.add_hatch(color=2)
edges = blob.paths.add_edge_path()
edges.add_spline(control_points=[(30, 0), (32, 0), (32, 2), (30, 2)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
edges.add_line((30, 2), (30, 0))
# What the host does not model.
block = doc.blocks.new("ZNAK")
block.add_circle((0, 0), 0.5)
block.add_attdef("NR", (0, 0), dxfattribs={"height": 0.5})
insert = msp.add_blockref("ZNAK", (50, 50))
insert.add_attrib("NR", "7", (50, 50))
msp.add_ellipse((60, 60), major_axis=(3, 0), ratio=0.5)
msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
msp.add_linear_dim(base=(0, -5), p1=(0, -3), p2=(10, -3)).render()
doc.layouts.get("Layout1").add_line((0, 0), (5, 5))
line = msp.add_line((0, 0), (1, 0))
line.set_xdata("RIRUDIR_TEST", [(1000, "opis"), (1040, 2.5)])
xrecord = doc.rootdict.add_xrecord("RIRUDIR_DANE")
xrecord.reset([(1, "dane"), (40, 1.5)])
doc.saveas(sys.argv[1])
)PY";

// The audit, whether any handle is used twice, then per model-space entity
// its kind and where it is in world coordinates.
const char kDescribe[] = R"PY(
import sys, ezdxf, ezdxf.bbox
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit errors=%d" % len(auditor.errors))
lines = open(sys.argv[1], encoding="cp1252", errors="replace").read().split("\n")
pairs = [(c.strip(), v) for c, v in zip(lines[0::2], lines[1::2])]
handles = [v for c, v in pairs if c in ("5", "105")]
print("handles used twice: %d" % (len(handles) - len(set(handles))))
def p(v): return "(" + ",".join("%g" % (round(c, 6) + 0.0) for c in v) + ")"
for e in doc.modelspace():
    t = e.dxftype()
    s = t
    if t in ("CIRCLE", "ARC"):
        s += " c=%s" % p(e.ocs().to_wcs(e.dxf.center))
        if t == "ARC":
            s += " from %s to %s" % (p(e.start_point), p(e.end_point))
    elif t == "LWPOLYLINE":
        s += " " + " ".join("%s/%g-%g" % (p(w), v[2], v[3])
                            for w, v in zip(e.vertices_in_wcs(), e.get_points("xyse")))
    elif t in ("TEXT", "MTEXT"):
        s += " %s at %s" % (e.plain_text() if t == "MTEXT" else e.dxf.text,
                            p(e.ocs().to_wcs(e.dxf.insert) if t == "TEXT" else e.dxf.insert))
    elif t == "HATCH":
        kinds = []
        for path in e.paths:
            if hasattr(path, "edges"):
                kinds += [type(x).__name__ for x in path.edges]
            else:
                kinds += ["%d vertices" % len(path.vertices)]
        s += " normal=%s paths=%d %s" % (p(e.dxf.extrusion), len(e.paths), ",".join(kinds))
        box = ezdxf.bbox.extents([e])
        s += " box=%s-%s" % (p(box.extmin), p(box.extmax))
    elif t == "INSERT":
        s += " %s attribs=%s" % (e.dxf.name, ",".join(a.dxf.text for a in e.attribs))
    elif t == "LINE" and e.has_xdata("RIRUDIR_TEST"):
        s += " xdata=%s" % ",".join(str(v) for c, v in e.get_xdata("RIRUDIR_TEST"))
    print(s)
print("paper space: %s" % ",".join(e.dxftype() for e in doc.layouts.get("Layout1")))
print("xrecord: %s" % ",".join(str(v) for c, v in doc.rootdict["RIRUDIR_DANE"].tags))
print("block ZNAK: %s" % ",".join(e.dxftype() for e in doc.blocks.get("ZNAK")))
)PY";

TEST(DxfRoundTripTest, ARealDrawingComesBackWhole) {
  std::string dir = ScratchDir();
  std::string in = dir + "/real.dxf", out = dir + "/saved.dxf", again = dir + "/again.dxf";
  auto made = RunPython(kRealDrawing, {in});
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  auto run = RunCadhost(Args({"--in", in, "--out", out}), "");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  for (const char* kept : {"1 ELLIPSE", "1 INSERT", "1 SPLINE", "1 DIMENSION", "blocks",
                           "1 entities' extended data", "objects"}) {
    EXPECT_NE(run.err.find(kept), std::string::npos) << kept << "\n" << Describe(run);
  }
  auto dump = RunPython(kDescribe, {out});
  ASSERT_EQ(dump.exit_code, 0) << Describe(dump);
  EXPECT_EQ(dump.out,
            "audit errors=0\n"
            "handles used twice: 0\n"
            "CIRCLE c=(-4,3,0)\n"
            "ARC c=(-4,3,0) from (-6,3,0) to (-4,5,0)\n"
            "LWPOLYLINE (-1,1,0)/0-0 (-3,1,0)/0-0\n"
            // What no command changed comes back as it was: the 2D
            // polyline, the single-line text, the hatches' curved edges.
            "POLYLINE\n"
            "TEXT Lustro at (-6,2,0)\n"
            "HATCH normal=(0,0,-1) paths=1 3 vertices box=(-12,0,0)-(-10,2,0)\n"
            "HATCH normal=(0,0,1) paths=1 EllipseEdge box=(18,-1,0)-(22,1,0)\n"
            "HATCH normal=(0,0,1) paths=1 SplineEdge,LineEdge box=(30,0,0)-(31.5,2,0)\n"
            "INSERT ZNAK attribs=7\n"
            "ELLIPSE\n"
            "SPLINE\n"
            "DIMENSION\n"
            "LINE xdata=opis,2.5\n"
            "paper space: LINE\n"
            "xrecord: dane,1.5\n"
            "block ZNAK: CIRCLE,ATTDEF\n");
  // Opened and saved again, nothing changes, to the byte.
  auto second = RunCadhost(Args({"--in", out, "--out", again}), "");
  ASSERT_EQ(second.exit_code, 0) << Describe(second);
  EXPECT_TRUE(ReadFile(again) == ReadFile(out));
}

// A drawing whose records name entities by handle: a group of two lines,
// a leader's text, extended data naming a line. Its handles, and what
// each names, are printed by kLinks.
const char kLinkedDrawing[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.appids.add("RIRUDIR_TEST")
msp = doc.modelspace()
a = msp.add_line((0, 0), (1, 0))
b = msp.add_line((0, 1), (1, 1))
doc.groups.new("PARA").extend([a, b])
text = msp.add_mtext("opis", dxfattribs={"insert": (5, 5)})
leader = msp.add_leader([(0, 0), (5, 5)])
leader.dxf.annotation_handle = text.dxf.handle
c = msp.add_circle((3, 3), 1)
c.set_xdata("RIRUDIR_TEST", [(1005, a.dxf.handle)])
doc.saveas(sys.argv[1])
)PY";

const char kLinks[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("audit errors=%d" % len(doc.audit().errors))
print("entities " + " ".join("%s:%s" % (e.dxftype(), e.dxf.handle) for e in doc.modelspace()))
group = doc.groups.get("PARA")
print("group " + " ".join(sorted(e.dxf.handle for e in group)))
for e in doc.modelspace():
    if e.dxftype() == "LEADER":
        print("leader names " + e.dxf.annotation_handle)
    if e.dxftype() == "CIRCLE":
        print("xdata names %s" % e.get_xdata("RIRUDIR_TEST")[0][1])
if len(sys.argv) > 2:
    doc.saveas(sys.argv[2])
)PY";

// Through the host, another program and the host again, every entity keeps
// its handle and every record names what it named.
TEST(DxfRoundTripTest, HandlesAndWhatTheyNameSurviveTheHostAndAnotherProgram) {
  std::string dir = ScratchDir();
  std::string in = dir + "/linked.dxf", host = dir + "/host.dxf", other = dir + "/other.dxf",
              again = dir + "/again.dxf";
  auto made = RunPython(kLinkedDrawing, {in});
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  auto original = RunPython(kLinks, {in});
  ASSERT_EQ(original.exit_code, 0) << Describe(original);
  EXPECT_NE(original.out.find("group "), std::string::npos) << original.out;

  auto run = RunCadhost(Args({"--in", in, "--out", host}), "");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  auto through_host = RunPython(kLinks, {host, other});
  ASSERT_EQ(through_host.exit_code, 0) << Describe(through_host);
  EXPECT_EQ(through_host.out, original.out);

  auto back = RunCadhost(Args({"--in", other, "--out", again}), "");
  ASSERT_EQ(back.exit_code, 0) << Describe(back);
  auto through_both = RunPython(kLinks, {again});
  ASSERT_EQ(through_both.exit_code, 0) << Describe(through_both);
  EXPECT_EQ(through_both.out, original.out);
}

}  // namespace
