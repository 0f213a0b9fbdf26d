// The gallery of real-looking data (examples/gallery/) drawn by "-Grafon"
// with the installation's profile "Auto", and checked as a reader of the
// chart would: a few ticks at round values, labels that tell them apart,
// no text on another text or on an axis, every point inside the frame, a
// chart box that fits the sheet and the legend beside it. The same charts
// at the default settings keep every text where it was unless it collided.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogs/grafon_cli.h"
#include "dialogs/module_dialog_test.h"
#include "platform/host/zcad.h"
#include "render/chart_scales.h"

namespace {

struct GalleryCase {
  const char* name;
  std::vector<const char*> files;
  bool log;
  // Worked out by hand from the data: the Auto main units of X and Y (on a
  // logarithmic chart the Y unit is ten times its tick step, X a decade)
  // and the scales, the largest of 1, 2, 2.5, 5 x 10^n that fit the box
  // the units give into 200 x 150.
  double unitX, unitY, scaleX, scaleY;
};

// Strain 0 .. 0.02 by 0.002 (10 intervals), stress 0 .. 445 by 50 to 450:
// 200 / 0.02 = 10000, 150 / 450 = 0.33 down to 0.25. Time 0 .. 50000 by
// 5000, settlement 0 .. 0.996 by 0.1: 200 / 50000 = 0.004 down to 0.0025,
// 150 / 1 down to 100. Five decades of sieves in 200: 40 down to 25; 2 ..
// 100 % by 10. Flow 0 .. 133 by 20 to 140, head 0 .. 71 by 10 to 80: both
// at 1. Five decades of frequency, -120 .. 0 dB by 20. Four decades of
// cycles at 50, 132 .. 400 MPa by 50 from 100: 150 / 300 = 0.5. A moment
// from -108 to 3 over -37 .. 80, both by 20. Depth 0 .. 10 by 1 at 20,
// temperature 1 .. 21 by 5 from 0 to 25 at 5.
const GalleryCase kGallery[] = {
    {"tensile test", {"stal_S355.csv", "AW-6082.csv"}, false, 0.002, 50, 10000, 0.25},
    {"consolidation", {"konsolidacja.csv"}, false, 5000, 0.1, 0.0025, 100},
    {"grain size", {"uziarnienie.csv"}, true, 10, 100, 25, 1},
    {"pump curves in 3D", {"pompa_1000.csv", "pompa_1500.csv", "pompa_2000.csv"}, false, 20, 10,
     1, 1},
    {"Bode plot", {"bode.csv"}, true, 10, 200, 25, 1},
    {"S-N curve", {"wohler.csv"}, true, 10, 500, 50, 0.5},
    {"negative values", {"moment.csv"}, false, 20, 20, 1, 1},
    {"three series with Z",
     {"temperatura_15.csv", "temperatura_105.csv", "temperatura_196.csv"},
     false,
     1,
     5,
     20,
     5},
};

std::string GalleryFile(const char* name) {
  return std::string(RIRUDIR_SOURCE_DIR) + "/examples/gallery/" + name;
}

// What a chart in the drawing is made of, read back from model space.
struct Text {
  std::string contents;
  ZcGePoint3d at;
  int attachment;
  Box box;
};
struct Segment {
  ZcGePoint3d a, b;
};
struct Drawn {
  std::vector<Text> texts;
  std::vector<Segment> axes;                   // the arrows, tail to head
  std::vector<std::vector<ZcGePoint3d>> curves;  // series polylines
  std::vector<Segment> legendLines;            // two-point polylines
  std::vector<Segment> mainGrid;               // HIDDEN lines
};

Drawn ReadDrawing() {
  Drawn d;
  zchost::ForEachModelSpaceEntity([&d](const ZcDbEntity& e) {
    if (const ZcDbMText* t = ZcDbMText::cast(&e)) {
      Box box;
      t->getGeomExtents(box);
      d.texts.push_back({t->contents(), t->location(), t->attachment(), box});
    } else if (const ZcDbLeader* l = ZcDbLeader::cast(&e)) {
      d.axes.push_back({l->lastVertex(), l->firstVertex()});
    } else if (const ZcDb3dPolyline* p = ZcDb3dPolyline::cast(&e)) {
      std::vector<ZcGePoint3d> v = p->vertexPositions();
      if (v.size() == 2) {
        d.legendLines.push_back({v[0], v[1]});
      } else {
        d.curves.push_back(v);
      }
    } else if (const ZcDbLine* line = ZcDbLine::cast(&e)) {
      if (e.linetype() == "HIDDEN") d.mainGrid.push_back({line->startPoint(), line->endPoint()});
    }
  });
  return d;
}

// Two text boxes share room when they overlap in X and Y by more than a
// hair and lie in one plane of Z (texts at other depths of a 3D chart are
// apart).
bool Overlap(const Box& a, const Box& b) {
  const double eps = 1e-6;
  return std::min(a.maxPoint().x, b.maxPoint().x) - std::max(a.minPoint().x, b.minPoint().x) >
             eps &&
         std::min(a.maxPoint().y, b.maxPoint().y) - std::max(a.minPoint().y, b.minPoint().y) >
             eps &&
         std::fabs(a.minPoint().z - b.minPoint().z) < eps;
}

// An axis-parallel segment through the inside of a flat text box.
bool Crosses(const Segment& s, const Box& box) {
  const double eps = 1e-6;
  const ZcGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  const double z = lo.z;
  if (std::fabs(s.a.z - s.b.z) > eps) {
    // Along Z: it meets the text's plane at one point.
    const bool spans = std::min(s.a.z, s.b.z) <= z + eps && std::max(s.a.z, s.b.z) >= z - eps;
    return spans && s.a.x > lo.x + eps && s.a.x < hi.x - eps && s.a.y > lo.y + eps &&
           s.a.y < hi.y - eps;
  }
  if (std::fabs(s.a.z - z) > eps) return false;
  if (std::fabs(s.a.y - s.b.y) < eps) {  // along X
    return s.a.y > lo.y + eps && s.a.y < hi.y - eps &&
           std::max(s.a.x, s.b.x) > lo.x + eps && std::min(s.a.x, s.b.x) < hi.x - eps;
  }
  return s.a.x > lo.x + eps && s.a.x < hi.x - eps && std::max(s.a.y, s.b.y) > lo.y + eps &&
         std::min(s.a.y, s.b.y) < hi.y - eps;
}

// The distinct positions of the main grid lines running along Y (X ticks)
// or along X (Y ticks).
std::size_t MainTicks(const Drawn& d, bool alongY) {
  std::set<long long> at;
  for (const Segment& s : d.mainGrid) {
    const bool vertical = std::fabs(s.a.x - s.b.x) < 1e-9 && std::fabs(s.a.y - s.b.y) > 1e-9;
    const bool horizontal = std::fabs(s.a.y - s.b.y) < 1e-9 && std::fabs(s.a.x - s.b.x) > 1e-9;
    if (alongY ? vertical : horizontal) at.insert(std::llround((alongY ? s.a.x : s.a.y) * 1e6));
  }
  return at.size();
}

Box BoxOfSegments(const std::vector<Segment>& segments) {
  Box b;
  for (const Segment& s : segments) {
    b.addPoint(s.a);
    b.addPoint(s.b);
  }
  return b;
}

// Neighbouring tick labels read differently: the X labels hang below their
// ticks in one row, the Y labels stand left of theirs in one column (the Z
// labels of a 3D chart in a column along Z).
void ExpectLabelsApart(const Drawn& d) {
  std::map<std::pair<int, long long>, std::vector<std::pair<double, std::string>>> rows;
  for (const Text& t : d.texts) {
    if (t.attachment == 2) rows[{2, std::llround(t.at.y * 1e6)}].push_back({t.at.x + t.at.z, t.contents});
    if (t.attachment == 6) rows[{6, std::llround(t.at.x * 1e6)}].push_back({t.at.y, t.contents});
  }
  for (auto& [key, labels] : rows) {
    std::sort(labels.begin(), labels.end());
    for (std::size_t i = 1; i < labels.size(); ++i) {
      EXPECT_NE(labels[i - 1].second, labels[i].second) << "neighbouring labels";
    }
  }
}

class ChartGalleryTest : public ModuleDialogTest {
 protected:
  void SetUp() override {
    ModuleDialogTest::SetUp();
    zchost::NewDrawing();
  }
  void TearDown() override {
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    ModuleDialogTest::TearDown();
  }

  // "-Grafon" with `profile` (Enter for the defaults) and the case's files;
  // up to `questions` grid questions are answered with the unit proposed.
  void Draw(const GalleryCase& c, const std::string& profile, int questions = 0) {
    std::vector<std::string> lines = {profile};
    for (std::size_t i = 0; i < 3; ++i) {
      lines.push_back(i < c.files.size() ? GalleryFile(c.files[i]) : "");
    }
    lines.push_back(c.log ? "Tak" : "Nie");
    lines.push_back("0,0");
    for (int i = 0; i < questions; ++i) lines.push_back("click 1");
    zchost::ScriptInput input(std::move(lines));
    zchost::SetInputSource(&input);
    CommandGrafonLine();
    zchost::SetInputSource(nullptr);
  }
};

TEST_F(ChartGalleryTest, AutoChartsOfRealDataReadWellWithoutASetting) {
  const std::string autoProfile = std::string(RIRUDIR_BIN_DIR) + "/Rirudir/Profile/Auto.swc";
  for (const GalleryCase& c : kGallery) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    shown_.clear();
    Draw(c, autoProfile);
    ASSERT_FALSE(zchost::InputExhausted()) << shown_;
    for (const std::string& said :
         {"Jednostka X (Auto): " + FormatGeneral(c.unitX),
          "Jednostka Y (Auto): " + FormatGeneral(c.unitY),
          "Skala X (Auto): " + FormatGeneral(c.scaleX),
          "Skala Y (Auto): " + FormatGeneral(c.scaleY)}) {
      EXPECT_NE(shown_.find(said + "\n"), std::string::npos) << said << " in\n" << shown_;
    }
    EXPECT_EQ(shown_.find("nieczytelny"), std::string::npos) << shown_;
    const Drawn d = ReadDrawing();
    ASSERT_GE(d.axes.size(), 2u);

    // A few well-spaced ticks on each axis.
    for (bool alongY : {true, false}) {
      const std::size_t ticks = MainTicks(d, alongY);
      EXPECT_GE(ticks, 4u) << (alongY ? "X" : "Y");
      EXPECT_LE(ticks, 12u) << (alongY ? "X" : "Y");
    }

    ExpectLabelsApart(d);

    // No text on another, none on an axis line.
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
      for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
        EXPECT_FALSE(Overlap(d.texts[i].box, d.texts[j].box))
            << "\"" << d.texts[i].contents << "\" on \"" << d.texts[j].contents << "\"";
      }
      for (const Segment& axis : d.axes) {
        EXPECT_FALSE(Crosses(axis, d.texts[i].box)) << "axis through \"" << d.texts[i].contents << "\"";
      }
    }

    // Every point inside the frame the arrows span.
    const Box frame = BoxOfSegments(d.axes);
    for (const std::vector<ZcGePoint3d>& curve : d.curves) {
      for (const ZcGePoint3d& p : curve) {
        EXPECT_TRUE(p.x >= frame.minPoint().x - 1e-6 && p.x <= frame.maxPoint().x + 1e-6 &&
                    p.y >= frame.minPoint().y - 1e-6 && p.y <= frame.maxPoint().y + 1e-6)
            << p.x << "," << p.y;
      }
    }

    // The chart box (the main grids span it) fits 200 x 150 and fills more
    // than half of each side: the next scale step (at most twice as large)
    // would not fit.
    const Box chart = BoxOfSegments(d.mainGrid);
    const double w = chart.maxPoint().x - chart.minPoint().x;
    const double h = chart.maxPoint().y - chart.minPoint().y;
    EXPECT_LE(w, 200 + 1e-6);
    EXPECT_LE(h, 150 + 1e-6);
    EXPECT_GT(w, 100 - 1e-6);
    EXPECT_GT(h, 75 - 1e-6);

    // The legend beside the chart: right of the frame, within its height.
    ASSERT_EQ(d.legendLines.size(), c.files.size());
    for (const Segment& line : d.legendLines) {
      EXPECT_GT(std::min(line.a.x, line.b.x), frame.maxPoint().x);
      EXPECT_GE(line.a.y, chart.minPoint().y - 1e-6);
      EXPECT_LE(line.a.y, chart.maxPoint().y + 1e-6);
    }
  }
}

// At the default settings (one drawing unit per data unit, units 10, no
// decimals, a unit proposed by the grid question accepted) the same data
// make small or needle-like charts, which the command line says, and their
// labels still tell the ticks apart and stand clear of each other.
TEST_F(ChartGalleryTest, DefaultChartsAreSaidToBeUnreadableButKeepTheirLabelsApart) {
  for (const GalleryCase& c : kGallery) {
    SCOPED_TRACE(c.name);
    zchost::NewDrawing();
    shown_.clear();
    Draw(c, "", 6);
    ASSERT_FALSE(zchost::InputExhausted()) << shown_;
    // At one unit per unit only the pump curves (140 x 80) and the moment
    // (120 x 140) make charts of a readable size; the others are needles
    // (strain 0.02 wide, cycles 4 decades, a settlement of 1 against 50000
    // seconds) or a few text heights small.
    const std::string name = c.name;
    const bool readable = name == "pump curves in 3D" || name == "negative values";
    EXPECT_EQ(shown_.find("Wykres będzie nieczytelny") == std::string::npos, readable) << shown_;
    const Drawn d = ReadDrawing();
    ExpectLabelsApart(d);
    for (std::size_t i = 0; i < d.texts.size(); ++i) {
      for (std::size_t j = i + 1; j < d.texts.size(); ++j) {
        EXPECT_FALSE(Overlap(d.texts[i].box, d.texts[j].box))
            << "\"" << d.texts[i].contents << "\" on \"" << d.texts[j].contents << "\"";
      }
    }
  }
}

}  // namespace
