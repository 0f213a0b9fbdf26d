/*
 * Draws a base chart by command, edits it through the command line or the dialog, and checks the
 * drawing and the chart's record afterwards. Entities are compared as text dumps, because ids
 * differ between drawings. After a successful edit, the recorded definition is drawn again in an
 * empty drawing and must give the same dump; after a refusal or a failure, the dump taken before
 * must still hold. That redraw replaces the drawing, so it comes last in a test or a table case.
 */
#include "dialogs/grafon_edit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cad/input.h"
#include "dialogs/grafon_cli.h"
#include "dialogs/module_dialog_test.h"
#include "model/persistent_model.h"
#include "model/profile_file.h"
#include "platform/host/zcad.h"
#include "platform/win32/scratch_dir_testing.h"
#include "render/chart_assembly.h"
#include "render/chart_record.h"
#include "render/entity_dump.h"

namespace {

// A chart drawn by "-Grafon" from two data files at (100, 50), then edited
// by "-GrafonEdytuj"; each script ends, and its end answers Escape.
class GrafonEditTest : public ModuleDialogTest {
 protected:
  void SetUp() override {
    ModuleDialogTest::SetUp();
    Start();
  }
  // A fresh drawing with the base chart.
  void Start() {
    // Separate from SetUp so that a table test can begin each case with a new chart; clearing the
    // transcript keeps one case's messages out of the next.
    zchost::NewDrawing();
    shown_.clear();
    // Semicolons separate the columns and the comma is the decimal sign, so "9,5" is one number.
    // The middle row has an empty description.
    first_ = File("pomiar.csv", "X;Y;Z;Opis\n1;2;0;P1\n12;9,5;0;\n27;14;0;P3\n");
    second_ = File("model.csv", "X;Y;Z\n2;3;0\n30;15;0\n");
    // The answers in order: current settings, two data files, no third file, the scale as it is,
    // the insertion point.
    Run(CommandGrafonLine, {"", first_, second_, "", "", "100,50"});
    // Looked up each time, since an id from the former drawing is of no use in the new one.
    record_ = OnlyRecord();
  }
  void TearDown() override {
    // Catches objects that a command or a helper opened and did not close.
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
    ModuleDialogTest::TearDown();
  }


 public:
  // Public because the lambdas of the edit table call it through a GrafonEditTest reference, which
  // protected access from the derived test class would not allow.
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = scratch_.Path(name);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Profile(const std::string& name, const std::function<void(UIGraph&)>& set) {
    // Starts from a default model, so the profile differs from the defaults only in what `set`
    // changes.
    UIGraph profile;
    set(profile);
    const std::string path = scratch_.Path(name);
    SaveProfileFile(path, profile);
    return path;
  }

 protected:
  void Run(void (*command)(), std::vector<std::string> lines) {
    zchost::ScriptInput input(std::move(lines));
    zchost::SetInputSource(&input);
    command();
    // The source is a local object and must be detached before it goes out of scope.
    zchost::SetInputSource(nullptr);
  }

  // The one chart record of the drawing (a test failure when there are
  // more or none).
  static ZcDbObjectId OnlyRecord() {
    ZcDbObjectId dictionaryId, record;
    ZcDbDictionary* nod = nullptr;
    // Checks here do not stop the function, because the fatal gtest assertions cannot be used
    // where a value is returned.
    EXPECT_EQ(Db()->getNamedObjectsDictionary(nod, ZcDb::kForRead), Zcad::eOk);
    nod->getAt(kChartDictionaryName, dictionaryId);
    nod->close();
    ZcDbDictionary* charts = nullptr;
    if (zcdbOpenObject(charts, dictionaryId, ZcDb::kForRead) != Zcad::eOk) {
      ADD_FAILURE() << "no chart dictionary";
      return record;
    }
    EXPECT_EQ(charts->numEntries(), 1u);
    std::unique_ptr<ZcDbDictionaryIterator> it(charts->newIterator());
    if (!it->done()) record = it->objectId();
    // Closed before returning, or the open-object check in TearDown would fail.
    charts->close();
    return record;
  }
  static ZcDbDatabase* Db() { return zcdbHostApplicationServices()->workingDatabase(); }

  // The pick of an entity of the chart: the start of its first curve, in
  // the current user system as the prompt takes it.
  std::string PickOfChart() const {
    for (const ZcDbObjectId& id : ChartEntities(record_)) {
      ZcDbCurve* curve = nullptr;
      // Entities that are not curves, such as texts, fail to open as one and are passed over.
      if (zcdbOpenObject(curve, id, ZcDb::kForRead) != Zcad::eOk) continue;
      ZcGePoint3d start;
      curve->getStartPoint(start);
      curve->close();
      const ZcGePoint3d p = WcsToUcs(start);
      char buf[96];
      // Seventeen digits bring a double back exactly, so the pick lands on the curve's start. Two
      // such numbers with a comma take at most 49 characters, well inside the buffer.
      std::snprintf(buf, sizeof buf, "%.17g,%.17g", p.x, p.y);
      return buf;
    }
    ADD_FAILURE() << "the chart has no curve";
    return "";
  }

  static EntityIdList Live() {
    EntityIdList ids;
    for (const ZcDbObjectId& id : zchost::ModelSpaceEntities()) ids.append(id);
    return ids;
  }

  ChartPlacement Definition(UIGraph& chart) const {
    ChartPlacement placement;
    std::string error;
    // A failed read is noted but does not stop the test; the caller then goes on with whatever was
    // read.
    EXPECT_TRUE(ReadChartRecord(record_, chart, placement, error)) << error;
    return placement;
  }

  // The drawing holds exactly the recorded chart: every live entity is
  // linked to the record and listed in it, and the same definition drawn
  // afresh in a new drawing gives the same entities. The drawing is
  // replaced by that new one: the ids of the old are gone.
  void ExpectExactlyTheRecordedChart() {
    UIGraph chart;
    const ChartPlacement placement = Definition(chart);
    const EntityIdList live = Live();
    EXPECT_EQ(ChartEntities(record_), live);
    EXPECT_EQ(placement.entities, live);
    EXPECT_EQ(placement.insertion, ZcGePoint3d(100, 50, 0));
    // Dumped before the new drawing is made, while the ids can still be opened.
    const std::string edited = DumpEntities(live);
    zchost::NewDrawing();
    // Draws at the recorded insertion point, so positions must agree as well as shapes.
    ASSERT_TRUE(DrawWholeChartAt(chart, placement.insertion));
    EXPECT_EQ(DumpEntities(Live()), edited);
  }

  zcwin32::testing::ScratchDir scratch_{"grafon_edit"};
  std::string first_, second_;
  ZcDbObjectId record_;
};

TEST_F(GrafonEditTest, AChartDrawnByTheCommandLineIsRecordedWithEveryEntityLinked) {
  ASSERT_FALSE(record_.isNull());
  UIGraph chart;
  Definition(chart);
  EXPECT_EQ(chart.seriesPoints[0].length(), 3);
  EXPECT_EQ(chart.seriesLabels[0][0], "P1");
  // The series takes its name from the data file, "model.csv" without the extension.
  EXPECT_EQ(chart.seriesNames[1], "model");
  // Comes before the redraw below, after which record_ no longer belongs to the current drawing.
  for (const ZcDbObjectId& id : Live()) EXPECT_EQ(FindChartRecord(id), record_);
  ExpectExactlyTheRecordedChart();
}

// The answers are built by a function, so a case writes its files only when its turn comes. The
// check receives the definition read back from the record, not the model used for drawing.
struct EditCase {
  const char* name;
  std::function<std::vector<std::string>(GrafonEditTest&)> answers;  // after the pick
  std::function<void(const UIGraph&)> check;
};

TEST_F(GrafonEditTest, EachEditIsRedrawnInPlace) {
  // Five answers follow the pick: the profile, a file for each of the three series, and the
  // logarithmic scale. An empty answer keeps what the chart has.
  const EditCase cases[] = {
      {"a setting from a profile",
       [](GrafonEditTest& t) {
         return std::vector<std::string>{
             t.Profile("y5.swc", [](UIGraph& p) { p.mainUnitY = 5; }), "", "", "", ""};
       },
       [](const UIGraph& c) {
         EXPECT_EQ(c.mainUnitY, 5);
         // A profile replaces settings only, so the two points of the second series must still be
         // there.
         EXPECT_EQ(c.seriesPoints[1].length(), 2);
       }},
      {"a point added",
       [](GrafonEditTest& t) {
         return std::vector<std::string>{
             "", t.File("more.csv", "X;Y;Z\n1;2;0\n12;9,5;0\n27;14;0\n35;4;0\n"), "", "", ""};
       },
       [](const UIGraph& c) {
         EXPECT_EQ(c.seriesPoints[0].length(), 4);
         // A replacing file also renames the series, here from "pomiar" to "more".
         EXPECT_EQ(c.seriesNames[0], "more");
       }},
      {"a series removed",
       [](GrafonEditTest& t) {
         // A file with a header and no rows empties the second series; the first must keep its
         // three points.
         return std::vector<std::string>{"", "", t.File("empty.csv", "X;Y;Z\n"), "", ""};
       },
       [](const UIGraph& c) {
         EXPECT_TRUE(c.seriesPoints[1].isEmpty());
         EXPECT_EQ(c.seriesPoints[0].length(), 3);
       }},
      {"the log flag switched",
       [](GrafonEditTest&) { return std::vector<std::string>{"", "", "", "", "Tak"}; },
       [](const UIGraph& c) { EXPECT_EQ(c.logScale, 1); }},
      {"the scale changed",
       [](GrafonEditTest& t) {
         return std::vector<std::string>{
             t.Profile("sx.swc", [](UIGraph& p) { p.scaleX = 2; }), "", "", "", ""};
       },
       [](const UIGraph& c) { EXPECT_EQ(c.scaleX, 2); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed in each round, because the previous one ended in the comparison drawing.
    Start();
    std::vector<std::string> script = c.answers(*this);
    // The pick is computed from the new chart and goes in front, as the first thing the command
    // asks for.
    script.insert(script.begin(), PickOfChart());
    Run(CommandGrafonEdytujLine, script);
    EXPECT_FALSE(zchost::InputExhausted()) << shown_;
    EXPECT_NE(shown_.find("Grafon narysowany ponownie"), std::string::npos) << shown_;
    // The redraw must reuse the chart's record: a second record or another id fails here.
    EXPECT_EQ(OnlyRecord(), record_);
    UIGraph chart;
    Definition(chart);
    c.check(chart);
    ExpectExactlyTheRecordedChart();
    EXPECT_TRUE(zchost::CheckOpenObjects().empty());
  }
}

TEST_F(GrafonEditTest, APickOnNoChartSaysSoAndChangesNothing) {
  // Lies far from the chart at (100, 50), so the pick at the line's middle cannot hit a chart
  // entity.
  const ZcDbObjectId line = zchost::AppendEntity(new ZcDbLine(ZcGePoint3d(-500, -500, 0),
                                                              ZcGePoint3d(-400, -500, 0)));
  const std::string before = DumpEntities(Live());
  const ZcGePoint3d pick = WcsToUcs(ZcGePoint3d(-450, -500, 0));
  Run(CommandGrafonEdytujLine, {std::to_string(pick.x) + "," + std::to_string(pick.y)});
  EXPECT_NE(shown_.find("nie należy do żadnego grafonu"), std::string::npos) << shown_;
  // The script holds only the pick, so any further prompt would have used up the input.
  EXPECT_FALSE(zchost::InputExhausted());
  EXPECT_EQ(DumpEntities(Live()), before);
  EXPECT_TRUE(FindChartRecord(line).isNull());
}

TEST_F(GrafonEditTest, ErasedEntitiesOfTheChartAreNoObstacle) {
  const std::string pick = PickOfChart();
  const EntityIdList entities = ChartEntities(record_);
  // Erases every second entity and leaves index 0, so the chart is damaged but can still be
  // picked.
  for (int i = 1; i < entities.length(); i += 2) {
    ZcDbEntity* e = nullptr;
    ASSERT_EQ(zcdbOpenZcDbEntity(e, entities[i], ZcDb::kForWrite), Zcad::eOk);
    e->erase();
    e->close();
  }
  Run(CommandGrafonEdytujLine, {pick, "", "", "", "", ""});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  // The erased entities must be back and the surviving ones replaced, or the dumps would differ.
  ExpectExactlyTheRecordedChart();
}

TEST_F(GrafonEditTest, ARefusedDensityCheckKeepsTheOldChartWhole) {
  const std::string before = DumpEntities(Live());
  // The X data runs from 1 to 30, so a unit of 0.01 means about 2900 grid steps, where the chart's
  // own unit of 10 needs about three.
  const std::string tiny = Profile("tiny.swc", [](UIGraph& p) { p.mainUnitX = 0.01; });
  // The script ends at the density question, which its end answers Escape.
  Run(CommandGrafonEdytujLine, {PickOfChart(), tiny, "", "", "", ""});
  EXPECT_EQ(DumpEntities(Live()), before);
  UIGraph chart;
  Definition(chart);
  // The record still has the old unit, so it was not rewritten ahead of the refused question.
  EXPECT_EQ(chart.mainUnitX, 10);
  ExpectExactlyTheRecordedChart();
}

TEST_F(GrafonEditTest, ADamagedRecordIsReportedAndNothingIsErased) {
  ZcDbXrecord* xrecord = nullptr;
  ASSERT_EQ(zcdbOpenObject(xrecord, record_, ZcDb::kForWrite), Zcad::eOk);
  std::vector<ZcDbTypedValue> values = xrecord->values().ToVector();
  // Keeps the record and its links to the entities but cuts the definition in half, so the pick
  // succeeds and the reading fails.
  values.resize(values.size() / 2);
  ASSERT_EQ(xrecord->setValues(ZcDbTypedValueList(values)), Zcad::eOk);
  xrecord->close();
  const std::string before = DumpEntities(Live());
  Run(CommandGrafonEdytujLine, {PickOfChart(), "", "", "", "", ""});
  // Matches the fixed message together with the start of the reason added to it.
  EXPECT_NE(shown_.find("Opis grafonu w rysunku jest uszkodzony: chart record: value"),
            std::string::npos)
      << shown_;
  EXPECT_EQ(DumpEntities(Live()), before);
}

// "GrafonEdytuj": the dialog opens on the chart's definition; its
// whole-chart button redraws the chart in place, asking no point.
TEST_F(GrafonEditTest, TheDialogRedrawsThePickedChartInPlace) {
  UIGraph& persistent = PersistentModel();
  const double unit = persistent.mainUnitY;
  {
    UIGraph named;
    ChartPlacement placement = Definition(named);
    // The dialog has no field for axis names, so this one is written straight into the record. It
    // can survive the edit only if the redraw takes it from there.
    named.axisNames.SetAt(1, "Naprężenie");
    ZcDbXrecord* xrecord = nullptr;
    ASSERT_EQ(zcdbOpenObject(xrecord, record_, ZcDb::kForWrite), Zcad::eOk);
    // Encoded with the placement just read, which keeps the insertion point and the entity list.
    ASSERT_EQ(xrecord->setValues(EncodeChartDefinition(named, placement)), Zcad::eOk);
    xrecord->close();
  }
  Run(CommandGrafonEdytuj, {PickOfChart(), "dump", "click 8090", "click 2"});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  // The grid shows the chart's points, the tabs its series names.
  EXPECT_NE(shown_.find("\"27.0000\" \"14.0000\""), std::string::npos) << shown_;
  // The third series has no file and keeps its default name, its index counted from zero.
  EXPECT_NE(shown_.find("tabs=[pomiar|model|2]"), std::string::npos) << shown_;
  // Drawing the base chart already asked for an insertion point, so only the transcript from the
  // edit's own prompt is searched.
  const std::string edit = shown_.substr(shown_.find("Wskaż element grafonu"));
  EXPECT_EQ(edit.find("Wskaż punkt wstawienia"), std::string::npos) << edit;
  EXPECT_NE(shown_.find("Grafon narysowany ponownie"), std::string::npos) << shown_;
  EXPECT_EQ(OnlyRecord(), record_);
  // What the dialog does not hold stays as the record had it.
  UIGraph chart;
  Definition(chart);
  EXPECT_EQ(chart.axisNames[1], "Naprężenie");
  ExpectExactlyTheRecordedChart();
  // The chart's definition is what was edited, not the persistent model.
  EXPECT_EQ(persistent.mainUnitY, unit);
  EXPECT_TRUE(persistent.seriesPoints[0].isEmpty());
}

TEST_F(GrafonEditTest, TheDialogClosedOrItsDensityCheckRefusedLeavesTheOldChart) {
  const std::string before = DumpEntities(Live());
  // Closing without a click on the redraw button must leave every entity as it was.
  Run(CommandGrafonEdytuj, {PickOfChart(), "click 2"});
  EXPECT_FALSE(zchost::InputExhausted()) << shown_;
  EXPECT_EQ(DumpEntities(Live()), before);

  // A record whose X unit gives too dense a grid: the question's Escape
  // (the end of the script) refuses it.
  UIGraph chart;
  ChartPlacement placement = Definition(chart);
  chart.mainUnitX = 0.01;
  ZcDbXrecord* xrecord = nullptr;
  ASSERT_EQ(zcdbOpenObject(xrecord, record_, ZcDb::kForWrite), Zcad::eOk);
  // Changes the record but not the drawn entities, so the dialog opens with the dense unit while
  // the old chart is still in the drawing.
  ASSERT_EQ(xrecord->setValues(EncodeChartDefinition(chart, placement)), Zcad::eOk);
  xrecord->close();
  Run(CommandGrafonEdytuj, {PickOfChart(), "click 8090"});
  EXPECT_EQ(DumpEntities(Live()), before);
  // Checks the links alone. A redraw from the record would not match here, since it holds the unit
  // 0.01 and the drawn chart was made with 10.
  EXPECT_EQ(ChartEntities(record_), Live());
}

}  // namespace
