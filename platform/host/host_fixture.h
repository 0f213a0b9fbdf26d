// Test support: a fresh drawing, a scripted input source and a recorder of
// the transcript; every test ends with no object left open.
#ifndef RIRUDIR_PLATFORM_HOST_HOST_FIXTURE_H_
#define RIRUDIR_PLATFORM_HOST_HOST_FIXTURE_H_

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/host/zcad.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zchost::NewDrawing();
    zchost::SetInputSource(&input_);
    zchost::ResetInputExhausted();
    zchost::SetTranscriptSink([this](std::string_view text) { transcript_ += text; });
  }
  void TearDown() override {
    std::vector<zchost::OpenObject> open = zchost::CheckOpenObjects();
    for (const zchost::OpenObject& o : open) ADD_FAILURE() << "left open: " << o.Describe();
    zchost::ForceCloseAll();
    zchost::SetInputSource(nullptr);
    zchost::SetTranscriptSink(nullptr);
  }
  void Script(std::vector<std::string> lines) {
    for (std::string& l : lines) input_.Add(std::move(l));
  }
  static ZcDbDatabase* Db() { return zcdbHostApplicationServices()->workingDatabase(); }
  // Adds a layer named `name` to the drawing.
  static void AddLayer(const std::string& name) {
    ZcDbLayerTable* layers = nullptr;
    ASSERT_EQ(Db()->getLayerTable(layers, ZcDb::kForWrite), Zcad::eOk);
    auto* record = new ZcDbLayerTableRecord;
    record->setName(name);
    ASSERT_EQ(layers->add(record), Zcad::eOk);
    record->close();
    layers->close();
  }
  // Appends `entity` to model space, closes it and returns its id.
  static ZcDbObjectId Add(ZcDbEntity* entity) {
    ZcDbObjectId id = zchost::AppendEntity(entity);
    EXPECT_FALSE(id.isNull());
    return id;
  }

 public:
  // A lightweight polyline from (x, y, bulge) triples.
  static ZcDbPolyline* Poly(const std::vector<std::array<double, 3>>& vertices, bool closed) {
    auto* p = new ZcDbPolyline;
    for (const auto& v : vertices) p->addVertexAt(p->numVerts(), ZcGePoint2d(v[0], v[1]), v[2]);
    p->setClosed(closed);
    return p;
  }

 protected:
  zchost::ScriptInput input_;
  std::string transcript_;
};

#endif  // RIRUDIR_PLATFORM_HOST_HOST_FIXTURE_H_
