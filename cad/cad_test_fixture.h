// Test fixture of the CAD access layer: a fresh host drawing per test, a
// scripted input source, a recorder of the command line, the prompts of the
// string table, and a canonical dump of model space (one line per entity in
// creation order) for comparing drawing output whole.
#ifndef RIRUDIR_CAD_CAD_TEST_FIXTURE_H_
#define RIRUDIR_CAD_CAD_TEST_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/host/zcad.h"
#include "platform/window/resources.h"

class CadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    zchost::SetInputSource(&input_);
    zchost::ResetInputExhausted();
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
    std::string error;
    resources_ = zcwin::RegisterResources(kStrings, "", &error, "cad_test.rc");
    ASSERT_NE(resources_, 0) << error;
  }

  void TearDown() override {
    for (const zchost::OpenObject& object : zchost::CheckOpenObjects()) {
      ADD_FAILURE() << "left open: " << object.Describe();
    }
    zchost::ForceCloseAll();
    EXPECT_EQ(input_.Remaining(), 0u) << "scripted answers were not all read";
    zcwin::ReleaseResources(resources_);
    zchost::SetTranscriptSink({});
    zchost::SetInputSource(nullptr);
    zchost::ResetInputExhausted();
  }

  // Queues answers for the coming prompts; after them the input ends, which
  // answers Escape.
  void Answer(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) input_.Add(line);
  }

  static std::string Num(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v == 0.0 ? 0.0 : v);
    return buffer;
  }
  static std::string Pt(const ZcGePoint3d& p) {
    return "(" + Num(p.x) + "," + Num(p.y) + "," + Num(p.z) + ")";
  }

  // One line per model-space entity in creation order.
  static std::string Dump() {
    std::string out;
    zchost::ForEachModelSpaceEntity([&out](const ZcDbEntity& e) {
      std::string line = std::string(e.isA()->name()) + " layer=" + e.layer() +
                         " color=" + std::to_string(e.colorIndex()) + " ltype=" + e.linetype();
      if (const ZcDbLine* l = ZcDbLine::cast(&e)) {
        line += " " + Pt(l->startPoint()) + "-" + Pt(l->endPoint());
      } else if (const ZcDbPolyline* p = ZcDbPolyline::cast(&e)) {
        line += p->isClosed() ? " closed" : " open";
        for (unsigned int i = 0; i < p->numVerts(); ++i) {
          ZcGePoint3d v;
          double bulge = 0;
          p->getPointAt(i, v);
          p->getBulgeAt(i, bulge);
          line += " " + Pt(v) + (bulge != 0 ? "b" + Num(bulge) : "");
        }
      } else if (const ZcDb3dPolyline* p3 = ZcDb3dPolyline::cast(&e)) {
        line += p3->isClosed() ? " closed" : " open";
        for (const ZcGePoint3d& v : p3->vertexPositions()) line += " " + Pt(v);
      } else if (const ZcDbPoint* pt = ZcDbPoint::cast(&e)) {
        line += " " + Pt(pt->position());
      } else if (const ZcDbMText* t = ZcDbMText::cast(&e)) {
        line += " \"" + t->contents() + "\" at " + Pt(t->location()) +
                " h=" + Num(t->textHeight()) + " att=" + std::to_string(t->attachment());
      } else if (const ZcDbLeader* ld = ZcDbLeader::cast(&e)) {
        for (int i = 0; i < ld->numVertices(); ++i) line += " " + Pt(ld->vertexAt(i));
        line += " dimscale=" + Num(ld->dimscale()) + " dimasz=" + Num(ld->dimasz());
      } else if (const ZcDbHatch* h = ZcDbHatch::cast(&e)) {
        line += " " + h->patternName() + " loops=" + std::to_string(h->numLoops()) +
                (h->associative() ? " associative" : "");
      }
      out += line + "\n";
    });
    return out;
  }

  // Sets a system variable to a real or a text.
  static void SetVar(const char* name, double value) {
    resbuf rb;
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(zcedSetVar(name, &rb), RTNORM) << name;
  }
  static void SetVar(const char* name, const std::string& value) {
    std::string copy = value;
    resbuf rb;
    rb.restype = RTSTR;
    rb.resval.rstring = copy.data();
    ASSERT_EQ(zcedSetVar(name, &rb), RTNORM) << name;
  }

  zchost::ScriptInput input_;
  std::string transcript_;

 private:
  static constexpr const char* kStrings = R"(STRINGTABLE
BEGIN
  1001 "\n Wskaż obiekty"
  1004 "\nWskaż drugi punkt"
  1005 "\nWskaż pierwszy punkt"
  1009 "\nWskaż punkt"
  7039 "\nWskaż punkt wstawienia"
END
)";
  int resources_ = 0;
};

#endif  // RIRUDIR_CAD_CAD_TEST_FIXTURE_H_
