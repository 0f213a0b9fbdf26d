// The host program itself: command line, scripts, the end of input inside a
// prompt, module loading, the open-object check, and the drawing saved as
// DXF (checked by an independent reader), opened again and drawn as SVG.
// Drawing content comes from the test module entity_kinds.zrx, so these
// tests do not depend on the real module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cadhost_harness.h"

namespace {

using cadhost_test::Describe;
using cadhost_test::ReadFile;
using cadhost_test::RunCadhost;
using cadhost_test::RunProgram;
using cadhost_test::RunPython;
using cadhost_test::ScratchDir;
using cadhost_test::WriteFile;

std::string KindsModule() {
  return cadhost_test::TestBinDir() + "/entity_kinds.zrx";
}

// Every run of these tests loads only the test module.
std::vector<std::string> Args(std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--module", KindsModule()};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Audits a DXF file with ezdxf and prints one line per model-space entity
// in file order (kind, layer, colour, linetype, linetype scale, geometry).
const char kDumpDxf[] = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("audit errors=%d fixes=%d" % (len(auditor.errors), len(auditor.fixes)))
lines = open(sys.argv[1], encoding="cp1250").read().split("\n")
pairs = list(zip(lines[0::2], lines[1::2]))
at = next(i for i, (c, v) in enumerate(pairs) if v == "$HANDSEED")
seed = int(pairs[at + 1][1], 16)
handles = [int(v, 16) for c, v in pairs[at + 2:] if c.strip() in ("5", "105")]
print("handseed above every handle: %s" % (seed > max(handles)))
for layer in sorted(doc.layers, key=lambda l: l.dxf.name):
    if layer.dxf.name not in ("0", "Defpoints"):
        print("layer %s color=%d ltype=%s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))
for lt in sorted(doc.linetypes, key=lambda l: l.dxf.name):
    if lt.dxf.name.upper() not in ("BYBLOCK", "BYLAYER", "CONTINUOUS"):
        print("linetype %s pattern=%s" % (lt.dxf.name, ",".join("%g" % t.value for t in lt.pattern_tags.tags if t.code in (40, 49))))
def p(v): return "(" + ",".join("%g" % c for c in v) + ")"
for e in doc.modelspace():
    t = e.dxftype()
    s = "%s layer=%s color=%d ltype=%s ltscale=%g" % (t, e.dxf.layer, e.dxf.color, e.dxf.linetype, e.dxf.ltscale)
    if t == "LINE":
        s += " %s-%s" % (p(e.dxf.start), p(e.dxf.end))
    elif t == "ARC":
        s += " c=%s r=%g %g..%g" % (p(e.dxf.center), e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle)
    elif t == "CIRCLE":
        s += " c=%s r=%g lw=%d" % (p(e.dxf.center), e.dxf.radius, e.dxf.lineweight)
    elif t == "POINT":
        s += " %s" % p(e.dxf.location)
    elif t == "LWPOLYLINE":
        s += " closed=%d %s" % (e.closed, " ".join(p(v) for v in e.get_points("xyseb")))
    elif t == "POLYLINE":
        s += " 3d=%d %s" % (e.is_3d_polyline, " ".join(p(v.dxf.location) for v in e.vertices))
    elif t == "MTEXT":
        s += " at=%s h=%g attach=%d rot=%.4g text=%s" % (p(e.dxf.insert), e.dxf.char_height,
             e.dxf.attachment_point, e.dxf.rotation, e.text)
    elif t == "HATCH":
        path = e.paths.paths[0]
        s += " pattern=%s solid=%d assoc=%d scale=%g lines=%d loop=%s" % (e.dxf.pattern_name,
             e.dxf.solid_fill, e.dxf.associative, e.dxf.pattern_scale, len(e.pattern.lines),
             " ".join(p(v[:2]) for v in path.vertices))
    elif t == "LEADER":
        s += " arrow=%d %s" % (e.dxf.has_arrowhead, " ".join(p(v) for v in e.vertices))
    print(s)
)PY";

// Compares the whole transcript, so any change to an echo or a prompt shows. ZOOM takes the
// command prompt, and the words _W, 0,0 and 100,50 on the same line each answer one prompt after
// it. The comment line leaves no echo, and input that ends at the command prompt gives exit code
// 0.
TEST(CadhostTest, HostCommandsRunAndTheScriptEndsCleanly) {
  auto run = RunCadhost(Args(), "; a comment line is skipped\nZOOM _W 0,0 100,50\nREGEN\n");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_EQ(run.out,
            "\nCommand: ZOOM _W 0,0 100,50"
            "\nSpecify corner of window or [All/Extents/Window] <real time>: _W"
            "\nSpecify first corner: 0,0"
            "\nSpecify opposite corner: 100,50"
            "\nCommand: REGEN"
            "\nRegenerating model.\n")
      << Describe(run);
  EXPECT_EQ(run.err, "");
}

TEST(CadhostTest, AnUnknownCommandIsReportedAndStopsTheScriptAtItsLine) {
  auto run = RunCadhost(Args(), "REGEN\n; comment\nNOSUCHCOMMAND\nREGEN\n");
  EXPECT_EQ(run.exit_code, 1) << Describe(run);
  std::size_t unknown = run.out.find("Unknown command \"NOSUCHCOMMAND\".  Press F1 for help.");
  // The test must stop here on a failure: a search that starts at npos finds nothing, so the next
  // check would pass without testing anything.
  ASSERT_NE(unknown, std::string::npos) << Describe(run);
  EXPECT_EQ(run.out.find("Command: REGEN", unknown), std::string::npos) << Describe(run);
  EXPECT_NE(run.err.find("cadhost: standard input:3: \"NOSUCHCOMMAND\" is no command, so the "
                         "script stops here"),
            std::string::npos)
      << Describe(run);
}

TEST(CadhostTest, EndOfInputInsideAPromptAnswersEscapeSavesAndFails) {
  struct Case {
    const char* script;
    const char* command;
  };
  // Both scripts run out while a command is still asking. ZOOM has _W and its first corner and
  // waits for the opposite one; MANYLINES has had no answer at all.
  const Case cases[] = {
      {"ZOOM _W 0,0\n", "ZOOM"},
      {"KINDS\nMANYLINES\n", "MANYLINES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // ScratchDir empties the folder on each call, so a file saved by the first case cannot satisfy
    // the check of the second.
    std::string dxf = ScratchDir() + "/ended.dxf";
    auto run = RunCadhost(Args({"--out", dxf}), c.script);
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find(std::string("the script ended while command ") + c.command +
                           " was waiting for input"),
              std::string::npos)
        << Describe(run);
    // ReadFile gives an empty text for a missing file, so this one search covers a file that was
    // never made as well as one cut short: a DXF file closes with EOF.
    EXPECT_NE(ReadFile(dxf).find("EOF"), std::string::npos) << "the drawing was not saved";
  }
}

// Where the transcript and cadhost's reports meet (a terminal, 2>&1), each
// report stands on a line of its own (regression: "*Cancel*cadhost: ...").
TEST(CadhostTest, AReportNeverRunsOnFromTheTranscript) {
  const std::string command = "printf 'ZOOM _W 0,0\\n' | '" + cadhost_test::CadhostPath() +
                              "' --module '" + KindsModule() + "' 2>&1";
  const auto run = RunProgram({"/bin/sh", "-c", command}, "", 60);
  EXPECT_NE(run.out.find("*Cancel*\ncadhost: the script ended while command ZOOM"),
            std::string::npos)
      << Describe(run);
  EXPECT_EQ(run.out.find("*Cancel*cadhost"), std::string::npos) << Describe(run);
}

TEST(CadhostTest, ModulesThatCannotBeLoadedAreReported) {
  std::string not_a_module = ScratchDir() + "/plain.zrx";
  WriteFile(not_a_module, "this is no shared object");
  struct Case {
    std::string module;
    std::string message;
  };
  const Case cases[] = {
      {"/nonexistent/rirudir.zrx", "cadhost: /nonexistent/rirudir.zrx: no such module"},
      {not_a_module, "cadhost: " + not_a_module + ": the module could not be loaded"},
      // A shared object without the entry point.
      {cadhost_test::BinDir() + "/libzchost.so",
       "cadhost: " + cadhost_test::BinDir() + "/libzchost.so: the module could not be loaded"},
      // A module whose attach notification fails; its entry point never runs.
      {cadhost_test::TestBinDir() + "/refusing.zrx",
       "cadhost: " + cadhost_test::TestBinDir() + "/refusing.zrx: the module could not be loaded"},
  };
  for (const Case& c : cases) {
    // Args is not used here because it would load the test module as well; the bad module has to
    // be the only one.
    auto run = RunCadhost({"--module", c.module}, "REGEN\n");
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << Describe(run);
    // The script holds one valid command, so its echo would show that the session started although
    // the module was refused.
    EXPECT_EQ(run.out.find("Command: REGEN"), std::string::npos) << "ran without its module";
    EXPECT_EQ(run.out.find("refused module was initialised"), std::string::npos) << Describe(run);
  }
}

TEST(CadhostTest, CommandLineErrorsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--bogus"}, 2, "", "cadhost: unknown option '--bogus'\nTry 'cadhost --help'.\n"},
      {{"a.scr", "b.scr"}, 2, "", "only one script may be given"},
      {{"--help"}, 0, "Usage: cadhost [OPTION]... [SCRIPT]", ""},
      // -h is --help; the help names the dialog actions and the README.
      {{"-h"}, 0, "Usage: cadhost [OPTION]... [SCRIPT]", ""},
      {{"-h"}, 0, "  select ID N ", ""},
      {{"--help"}, 0, "README.md", ""},
      {{"--version"}, 0, "cadhost 1.1\n", ""},
      {{"--module", KindsModule(), "/nonexistent/script.scr"},
       1,
       "",
       "cadhost: /nonexistent/script.scr: cannot read the script"},
      {{"--registry", "/nonexistent/x.reg"}, 1, "", "cadhost: /nonexistent/x.reg"},
  };
  for (const Case& c : cases) {
    auto run = RunCadhost(c.args, "");
    EXPECT_EQ(run.exit_code, c.exit_code) << Describe(run);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << Describe(run);
    EXPECT_NE(run.err.find(c.err), std::string::npos) << Describe(run);
  }
}

TEST(CadhostTest, ObjectsLeftOpenAreReportedAndFailAStrictRun) {
  // Without --strict an object left open is only reported on standard error: the next command
  // still runs and the exit code stays 0. The second run below shows the same command failing
  // under --strict.
  auto relaxed = RunCadhost(Args(), "LEAVEOPEN\nREGEN\n");
  EXPECT_EQ(relaxed.exit_code, 0) << Describe(relaxed);
  EXPECT_NE(relaxed.err.find("open object: ZcDbLine"), std::string::npos) << Describe(relaxed);
  EXPECT_NE(relaxed.out.find("Command: REGEN"), std::string::npos) << "the session did not go on";

  auto strict = RunCadhost(Args({"--strict"}), "LEAVEOPEN\n");
  EXPECT_EQ(strict.exit_code, 1) << Describe(strict);
  EXPECT_NE(strict.err.find("--strict"), std::string::npos) << Describe(strict);

  // The counterpart of the strict run above: KINDS leaves nothing open, so --strict alone does not
  // fail a run. The timing line goes to standard error, apart from the transcript.
  auto clean = RunCadhost(Args({"--strict", "--timing"}), "KINDS\n");
  EXPECT_EQ(clean.exit_code, 0) << Describe(clean);
  EXPECT_NE(clean.err.find("cadhost: timing: KINDS "), std::string::npos) << Describe(clean);
}

// The drawing of every entity kind, as ezdxf reads it back.
const char kKindsDump[] =
    "audit errors=0 fixes=0\n"
    "handseed above every handle: True\n"
    "layer Opisy\xC5\x82 color=4 ltype=Continuous\n"
    "layer Osie color=1 ltype=CENTER\n"
    "linetype CENTER pattern=50.8,31.75,-6.35,6.35,-6.35\n"
    "linetype DASHED pattern=19.05,12.7,-6.35\n"
    "LINE layer=Osie color=256 ltype=ByLayer ltscale=1 (0,0,0)-(100,50,0)\n"
    "ARC layer=0 color=1 ltype=DASHED ltscale=2 c=(50,50,0) r=20 0..90\n"
    "CIRCLE layer=0 color=3 ltype=ByLayer ltscale=1 c=(150,50,0) r=10 lw=50\n"
    "LWPOLYLINE layer=0 color=5 ltype=DASHED ltscale=0.5 closed=1 (0,100,0.5,1,0) "
    "(40,100,0,0,0.5) (40,140,0,0,0) (0,140,0,0,0)\n"
    "POLYLINE layer=0 color=6 ltype=ByLayer ltscale=1 3d=1 (0,0,0) (10,10,5) (20,0,10)\n"
    "POINT layer=0 color=2 ltype=ByLayer ltscale=1 (200,20,0)\n"
    "MTEXT layer=Opisy\xC5\x82 color=256 ltype=ByLayer ltscale=1 at=(60,160,0) h=5 attach=5 "
    "rot=17.19 text=Wsp\xC3\xB3\xC5\x82"
    "czynnik korelacji\\P{\\H0.7x;R\\S2^;} = 0,98\n"
    "LWPOLYLINE layer=0 color=8 ltype=ByLayer ltscale=1 closed=1 (100,100,0,0,0) "
    "(140,100,0,0,0) (140,140,0,0,0) (100,140,0,0,0)\n"
    "HATCH layer=0 color=9 ltype=ByLayer ltscale=1 pattern=ANSI31 solid=0 assoc=1 scale=2 "
    "lines=1 loop=(100,100) (140,100) (140,140) (100,140)\n"
    "LEADER layer=0 color=1 ltype=ByLayer ltscale=1 arrow=1 (160,120,0) (180,140,0) "
    "(200,140,0)\n";

// A round trip: KINDS builds a drawing that is saved as DXF, ezdxf reads and describes it, then
// cadhost opens that file and saves a second one. The first description is compared with fixed
// text and the second with the first, so a loss in the first save and a loss in opening and saving
// again show up in different checks.
TEST(CadhostTest, EveryEntityKindSurvivesDxfAndOpensAgain) {
  std::string dir = ScratchDir();
  std::string first = dir + "/kinds.dxf", second = dir + "/again.dxf", svg = dir + "/kinds.svg";
  auto run = RunCadhost(Args({"--strict", "--out", first, "--svg", svg}), "KINDS\n");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);

  // kDumpDxf reads the file twice. ezdxf supplies the audit, layers, linetypes and entities; the
  // raw group pairs supply $HANDSEED, which must be above every handle in groups 5 and 105, or the
  // next object added could get a handle already in use.
  auto dump = RunPython(kDumpDxf, {first});
  ASSERT_EQ(dump.exit_code, 0) << Describe(dump);
  // A linetype line gives the total length and then the dashes, with gaps negative: for CENTER,
  // 31.75 + 6.35 + 6.35 + 6.35 = 50.8. LWPOLYLINE vertices are x, y, start width, end width and
  // bulge. The expected text is UTF-8, and its literals are split after some escapes because a
  // following letter such as c would be read as one more hex digit.
  EXPECT_EQ(dump.out, kKindsDump);
  // The Polish letters are written in the file's code page, 1250.
  EXPECT_NE(ReadFile(first).find("Wsp\xF3\xB3"
                                 "czynnik korelacji"),
            std::string::npos);

  auto reopened = RunCadhost(Args({"--strict", "--in", first, "--out", second}), "");
  ASSERT_EQ(reopened.exit_code, 0) << Describe(reopened);
  auto again = RunPython(kDumpDxf, {second});
  ASSERT_EQ(again.exit_code, 0) << Describe(again);
  EXPECT_EQ(again.out, dump.out) << "opening and saving again changed the drawing";
}

// A drawing written by another program (ezdxf) opens with its own linetype,
// layer, widths, bulges, rotation (in degrees there) and texts.
const char kForeignDxf[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.linetypes.add("KRESKI", pattern=[15.0, 10.0, -5.0], description="Kreski")
doc.layers.add("Wyniki", color=2, linetype="KRESKI")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Wyniki"})
msp.add_arc((5, 5), 3, 30, 120, dxfattribs={"color": 1, "linetype": "KRESKI", "ltscale": 0.25})
msp.add_lwpolyline([(0, 10, 0.2, 0.4, 0.5), (10, 10, 0, 0, 0), (10, 20, 0, 0, 0)],
                   format="xyseb", close=True)
msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])
msp.add_mtext("\u0141\u00f3d\u017a\\Pza\u017c\u00f3\u0142\u0107",
              dxfattribs={"insert": (30, 30), "char_height": 2.5, "rotation": 30,
                          "attachment_point": 5})
msp.add_text("Tekst", dxfattribs={"insert": (40, 40), "height": 3.0, "rotation": 45})
msp.add_spline([(0, 0), (1, 1), (2, 0), (3, 1)])
# Linetypes the file uses without defining them: one the host's linetype
# file has, one nobody has.
msp.add_line((0, 0), (0, 9), dxfattribs={"linetype": "DASHDOT"})
msp.add_line((0, 0), (9, 0), dxfattribs={"linetype": "NIEZNANY"})
doc.saveas(sys.argv[1])
)PY";

TEST(CadhostTest, ADrawingOfAnotherProgramOpens) {
  std::string dir = ScratchDir();
  std::string foreign = dir + "/foreign.dxf", back = dir + "/back.dxf";
  auto made = RunPython(kForeignDxf, {foreign});
  ASSERT_EQ(made.exit_code, 0) << Describe(made);
  auto run = RunCadhost(Args({"--strict", "--in", foreign, "--out", back}), "");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_NE(run.err.find("kept untouched: 1 SPLINE"), std::string::npos) << Describe(run);
  EXPECT_NE(run.err.find("linetype 'NIEZNANY' is not defined; ByLayer used"), std::string::npos)
      << Describe(run);
  auto dump = RunPython(kDumpDxf, {back});
  ASSERT_EQ(dump.exit_code, 0) << Describe(dump);
  EXPECT_EQ(dump.out,
            "audit errors=0 fixes=0\n"
            "handseed above every handle: True\n"
            "layer Wyniki color=2 ltype=KRESKI\n"
            "linetype DASHDOT pattern=25.4,12.7,-6.35,0,-6.35\n"
            "linetype KRESKI pattern=15,10,-5\n"
            // Entities no command changed come back as the file had them,
            // the text a single-line text, the linetypes spelt as there...
            "LINE layer=Wyniki color=256 ltype=BYLAYER ltscale=1 (0,0,0)-(10,5,0)\n"
            "ARC layer=0 color=1 ltype=KRESKI ltscale=0.25 c=(5,5,0) r=3 30..120\n"
            "LWPOLYLINE layer=0 color=256 ltype=BYLAYER ltscale=1 closed=1 (0,10,0.2,0.4,0.5) "
            "(10,10,0,0,0) (10,20,0,0,0)\n"
            "POLYLINE layer=0 color=256 ltype=BYLAYER ltscale=1 3d=1 (0,0,0) (1,2,3) (4,5,6)\n"
            "MTEXT layer=0 color=256 ltype=BYLAYER ltscale=1 at=(30,30,0) h=2.5 attach=5 rot=30 "
            "text=\xC5\x81\xC3\xB3"
            "d\xC5\xBA\\Pza\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\n"
            "TEXT layer=0 color=256 ltype=BYLAYER ltscale=1\n"
            "SPLINE layer=0 color=256 ltype=BYLAYER ltscale=1\n"
            "LINE layer=0 color=256 ltype=DASHDOT ltscale=1 (0,0,0)-(0,9,0)\n"
            // ...but for the one whose linetype the file never defined,
            // which the host draws by layer and writes so.
            "LINE layer=0 color=256 ltype=ByLayer ltscale=1 (0,0,0)-(9,0,0)\n");
}

// Tests the SVG in two ways. Marks of single entities are looked for in its text, which tells what
// is missing; then rsvg-convert, an independent renderer, must accept the file as a whole and turn
// it into a PNG.
TEST(CadhostTest, ThePictureRenders) {
  std::string dir = ScratchDir();
  std::string svg = dir + "/kinds.svg", png = dir + "/kinds.png";
  auto run = RunCadhost(Args({"--svg", svg}), "KINDS\n");
  ASSERT_EQ(run.exit_code, 0) << Describe(run);
  std::string picture = ReadFile(svg);
  // The text, the dashes of DASHED, the arrowhead, the point and the hatch
  // lines are all there.
  for (const char* part : {"Wsp\xC3\xB3\xC5\x82"
                           "czynnik korelacji",
                           "stroke-dasharray=", "fill=\"#ff0000\"/>", "r=\"1.5\"", "<rect "}) {
    EXPECT_NE(picture.find(part), std::string::npos) << part;
  }
  auto render = RunProgram({"/usr/bin/rsvg-convert", "-o", png, svg}, "");
  EXPECT_EQ(render.exit_code, 0) << Describe(render);
  // A PNG that was never written reads as an empty text of size 0, so this also catches a
  // converter that reports success without a file.
  EXPECT_GT(ReadFile(png).size(), 1000u);
  // The same entities in a drawing spread over 1e200 and over the largest
  // doubles render as well.
  for (const char* far : {"1e200", "1.7976931348623157e308"}) {
    SCOPED_TRACE(far);
    const std::string f = far;
    // The line runs from (-f, -f) to (f, f), and the blank line at the end finishes LINE. At 1e200
    // the width 2e200 still fits a double but its square does not; for the largest double even the
    // width 2f overflows, so a plain subtraction would give infinity, which is no usable picture
    // size.
    auto spread = RunCadhost(Args({"--svg", svg}),
                             "KINDS\nLINE\n-" + f + ",-" + f + "\n" + f + "," + f + "\n\n");
    ASSERT_EQ(spread.exit_code, 0) << Describe(spread);
    auto rendered = RunProgram({"/usr/bin/rsvg-convert", "-o", png, svg}, "");
    EXPECT_EQ(rendered.exit_code, 0) << Describe(rendered) << ReadFile(svg).substr(0, 300);
  }
}

TEST(CadhostTest, ABadDrawingIsRefusedAndNothingIsSaved) {
  std::string dir = ScratchDir();
  std::string out = dir + "/kept.dxf";
  WriteFile(out, "the old drawing");
  WriteFile(dir + "/text.dxf", "just some text\n");
  WriteFile(dir + "/cut.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n");
  struct Case {
    std::string in, message;
  };
  // The cases cover content that is no DXF or breaks off, a path that does not exist, and paths
  // that are no regular file. /dev/zero never ends, so a host that tried to read it whole would
  // not finish and could not give the expected exit code 1.
  const Case cases[] = {
      {dir + "/text.dxf", "text.dxf:1: not a DXF drawing"},
      {dir + "/cut.dxf", "cut.dxf:7: file ends after group code 10"},
      {dir + "/missing.dxf", "missing.dxf: cannot read"},
      {dir, dir + ": cannot read the drawing: not a regular file"},
      {"/dev/zero", "/dev/zero: cannot read the drawing: not a regular file"},
  };
  for (const Case& c : cases) {
    auto run = RunCadhost(Args({"--in", c.in, "--out", out}), "REGEN\n");
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << Describe(run);
    // The old content is written once, before the loop, so damage done by one case shows in that
    // case and in those after it.
    EXPECT_EQ(ReadFile(out), "the old drawing");
  }
}

// Every file cadhost reads whole is a regular file: a folder or a device
// (which would never end) is refused with a message naming it.
TEST(CadhostTest, InputFilesThatAreNoRegularFileAreRefused) {
  const std::string dir = ScratchDir();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {Args({dir}), dir + ": cannot read the script: not a regular file"},
      {Args({"/dev/zero"}), "/dev/zero: cannot read the script: not a regular file"},
      {Args({"--registry", "/dev/zero"}),
       "/dev/zero: cannot open the registry file: not a regular file"},
  };
  for (const Case& c : cases) {
    auto run = RunCadhost(c.args, "REGEN\n");
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find("cadhost: " + c.message), std::string::npos) << Describe(run);
    // The REGEN on standard input is a valid command, so its echo would mean that the session
    // began in spite of the refused file.
    EXPECT_EQ(run.out.find("Command: REGEN"), std::string::npos) << Describe(run);
  }
}

// A failed command stops a script at the line it failed at (naming its own
// line when that is an earlier one): the rest is never typed.
// The drawing so far is still saved, and the run fails.
TEST(CadhostTest, AFailedCommandStopsTheScriptAndTheRunFails) {
  struct Case {
    const char* name;
    std::string script;
    std::string message;
  };
  const Case cases[] = {
      {"answers refused", "LINE\n0,0\n1,1\n\nPOINT\nx\ny\nz\nw\nv\nLINE\n5,5\n6,6\n\n",
       "standard input:10: command POINT (line 5) failed, so the script stops here: no answer was "
       "accepted in 5 tries"},
      {"a NUL in a number", std::string("LINE\n0,0\n1\0,7\n\nLINE\n5,5\n6,6\n\n", 29),
       "standard input:3: command LINE (line 1) failed, so the script stops here: an answer holds "
       "a control character"},
      {"a control byte in the command line", "LINE\n0,0\n1,1\n\nREGEN\x01\nLINE\n5,5\n6,6\n\n",
       "standard input:5: command REGEN\x01 failed, so the script stops here: the command line "
       "holds a control character"},
      {"out of memory", "LINE\n0,0\n1,1\n\nOUTOFMEMORY\nLINE\n5,5\n6,6\n\n",
       "standard input:5: command OUTOFMEMORY ran out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dxf = ScratchDir() + "/stopped.dxf";
    auto run = RunCadhost(Args({"--out", dxf}), c.script);
    EXPECT_EQ(run.exit_code, 1) << Describe(run);
    EXPECT_NE(run.err.find("cadhost: " + c.message), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("5,5"), std::string::npos) << Describe(run);
    EXPECT_NE(ReadFile(dxf).find("EOF"), std::string::npos) << "the drawing was not saved";
  }
}

// QUIT ends the session as the end of the script does: with exit code 0 at
// the command line, with Escape and a failure inside a prompt.
TEST(CadhostTest, QuitEndsTheSessionAsTheEndOfInputDoes) {
  // The command is in lower case with spaces around it and still ends the session. NOSUCHCOMMAND
  // after it would give exit code 1 if it were read.
  auto clean = RunCadhost(Args(), "REGEN\n  quit \nNOSUCHCOMMAND\n");
  EXPECT_EQ(clean.exit_code, 0) << Describe(clean);
  EXPECT_EQ(clean.out.find("NOSUCHCOMMAND"), std::string::npos) << Describe(clean);
  EXPECT_EQ(clean.err, "") << Describe(clean);
  // LINE has its first point and asks for the next one when QUIT comes. QUIT is not treated as a
  // refused answer: the message is the one for input that ends inside a prompt.
  auto waiting = RunCadhost(Args(), "LINE\n0,0\nQUIT\n1,1\n");
  EXPECT_EQ(waiting.exit_code, 1) << Describe(waiting);
  EXPECT_NE(waiting.err.find("the script ended while command LINE was waiting for input"),
            std::string::npos)
      << Describe(waiting);
}

// --out keeps the mode of the file it replaces, writes through a link, and
// refuses a read-only file, which stays as it was.
TEST(CadhostTest, SavesRespectTheFileTheyReplace) {
  const std::string dir = ScratchDir();
  const std::string kept = dir + "/kept.dxf", locked = dir + "/locked.svg";
  WriteFile(kept, "old");
  std::filesystem::permissions(
      kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_symlink(kept, dir + "/link.dxf");
  WriteFile(locked, "old picture");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  // A file that cannot be saved is refused at the start, before any work,
  // as a wrong command line is.
  auto run = RunCadhost(Args({"--out", dir + "/link.dxf", "--svg", locked}), "KINDS\n");
  EXPECT_EQ(run.exit_code, 2) << Describe(run);
  EXPECT_NE(run.err.find(locked + ": the file is read-only; not replaced"), std::string::npos)
      << Describe(run);
  EXPECT_EQ(run.out.find("Command: KINDS"), std::string::npos) << Describe(run);
  EXPECT_EQ(ReadFile(locked), "old picture");
  EXPECT_EQ(ReadFile(kept), "old");
  run = RunCadhost(Args({"--out", dir + "/link.dxf"}), "KINDS\n");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.dxf"));
  EXPECT_NE(ReadFile(kept).find("EOF"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(kept).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The outputs are checked when the run starts: one file named twice, a
// folder that is not there; leftovers of a save that was cut short are
// named and kept.
TEST(CadhostTest, OutputsAreCheckedAtTheStartAndLeftoversNamed) {
  const std::string dir = ScratchDir();
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--out", dir + "/a.dxf", "--svg", dir + "/./a.dxf"},
       "--out and --svg name the same file (" + dir + "/./a.dxf); give each its own"},
      {{"--svg", dir + "/none/a.svg"},
       "cannot save " + dir + "/none/a.svg: the folder " + dir + "/none does not exist"},
  };
  for (const Case& c : cases) {
    auto run = RunCadhost(Args(c.args), "KINDS\n");
    EXPECT_EQ(run.exit_code, 2) << Describe(run);
    EXPECT_NE(run.err.find("cadhost: " + c.err), std::string::npos) << Describe(run);
    EXPECT_EQ(run.out.find("Command: KINDS"), std::string::npos) << Describe(run);
  }
  // A served session is refused before anything is served.
  auto served = RunCadhost(Args({"--serve", "--out", dir + "/none/a.dxf"}), "");
  EXPECT_EQ(served.exit_code, 2) << Describe(served);
  EXPECT_EQ(served.out.find("served at"), std::string::npos) << Describe(served);
  const std::string left = dir + "/.b.dxf.tmp-x1Y2z3";
  WriteFile(left, "0\nSECTION\n");
  auto run = RunCadhost(Args({"--out", dir + "/b.dxf"}), "KINDS\n");
  EXPECT_EQ(run.exit_code, 0) << Describe(run);
  EXPECT_NE(run.err.find(left + " is left from a save of " + dir +
                         "/b.dxf that was cut short (10 bytes); it is kept"),
            std::string::npos)
      << Describe(run);
  EXPECT_EQ(ReadFile(left), "0\nSECTION\n");
}
}  // namespace
