// Turning what is read from a DXF file into the working drawing's objects:
// the tables and entities the DXF library reports, and the simple entities
// the reader reads itself (lines, points, circles, arcs, lightweight
// polylines), in file order.
//
// Entities given in an object coordinate system whose normal is the
// negative Z axis (what mirroring leaves behind) are placed where they are
// in the world: the host keeps them in world coordinates with that normal.
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_BUILDER_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_BUILDER_H_

#include <dxflib/dl_creationadapter.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cadhost/dxf/dxf_kept.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "platform/host/zcad.h"

namespace cadhost {

// What the reader learns of an entity record the library reads, that the
// library does not report right or at all.
struct DxfEntityFacts {
  std::string type;
  std::uint64_t handle = 0;
  bool has_handle = false;
  bool mirrored = false;  // its normal is the negative Z axis
  // A multiline text's rotation (radians, from its angle or direction) and
  // whether the direction, which is in world coordinates, gave it.
  double rotation = 0.0;
  bool rotation_from_direction = false;
  // A single-line text's obliquing angle (radians), which the library does
  // not report.
  double oblique = 0.0;
  // A hatch's associativity and the handles of its boundary entities.
  bool associative = false;
  std::vector<std::vector<std::uint64_t>> sources;  // per boundary loop
  int loops = 0;  // boundary loops the record holds (its 92 groups)
  // A hatch's boundary loops and their edges, read from the record (see
  // ReadHatchEdges); the builder takes them instead of the library's.
  std::vector<std::vector<DL_HatchEdgeData>> edges;
  // A 2D polyline's default widths, or a vertex's widths.
  double start_width = 0.0, end_width = 0.0;
  std::string xdata;  // extended data, as group lines
  // The record as read (with a polyline's vertices and end marker), kept
  // for the entity (DxfKept::records), or as a kept entity when the host
  // cannot make one of it.
  std::string record;
};

// A simple entity as read.
struct DxfSimple {
  struct Vertex {
    double x = 0.0, y = 0.0, start_width = 0.0, end_width = 0.0, bulge = 0.0;
  };
  enum Kind { kLine, kPoint, kCircle, kArc, kLightPolyline } kind = kLine;
  std::uint64_t handle = 0;
  bool has_handle = false;
  std::size_t layer = 0, linetype = 0;  // DxfBuilder name numbers
  int color = 256, color24 = -1, lineweight = -1;
  double linetype_scale = 1.0;
  bool mirrored = false;
  // A line's start and end; a point's position; a circle's or an arc's
  // centre, radius and (arc) start and end angles in degrees.
  double values[6] = {};
  int flags = 0;  // a lightweight polyline's: 1 closed
  double elevation = 0.0;
  std::vector<Vertex> vertices;
  std::string xdata;
  // Whether the host's model does not hold all of the record, which is then
  // kept (see DxfKept::records); it comes to AddSimple beside the entity.
  bool keep_record = false;
};

class DxfBuilder : public DL_CreationAdapter {
 public:
  DxfBuilder(DxfCodePage page, DxfKept& kept);

  // The number of a layer or linetype name (as in the file), for
  // DxfSimple; 0 is "".
  std::size_t Name(std::string_view name);
  // The facts of the record the library is about to report (null for
  // none); they must stay valid until the next call.
  void SetFacts(const DxfEntityFacts* facts) { facts_ = facts; }
  void SetCodePage(DxfCodePage page) { page_ = page; }
  // A short token to hand the library for `value`, which is too long for
  // it; every text the builder takes from the library reads a token back as
  // its value. Tokens hold for the whole reading (an entity may be pending
  // while the next is read).
  std::string LongValue(std::string_view value);
  // Adds a simple entity, after what is pending, with its record as read
  // when it is to be kept (DxfSimple::keep_record).
  void AddSimple(const DxfSimple& s, std::string record = {});
  // Appends a vertex's or end marker's record to the polyline waiting.
  void AddFollowerRecord(std::string_view record);
  // Adds the entity the library reported last, when it is still waiting
  // for more (a hatch, a leader, a polyline).
  void FlushPending();
  // Adds what is still pending and returns the problems met ("; "
  // between them), empty when there were none.
  std::string Finish();
  int refused() const { return refused_; }
  // The handle the host gave the entity added last (0: none yet).
  std::uint64_t last_handle() const { return last_handle_; }
  // The entity read with `handle` in the file, or a null id.
  ZcDbObjectId FindByHandle(std::uint64_t handle);

  // Tables.
  void addLinetypeDash(double length) override { dashes_.push_back(length); }
  void addLinetype(const DL_LinetypeData& data) override;
  void addLayer(const DL_LayerData& data) override;
  void addTextStyle(const DL_StyleData& data) override;

  // Entities.
  void addPoint(const DL_PointData& d) override;
  void addLine(const DL_LineData& d) override;
  void addArc(const DL_ArcData& d) override;
  void addCircle(const DL_CircleData& d) override;
  void addPolyline(const DL_PolylineData& d) override;
  void addVertex(const DL_VertexData& d) override;
  void endSequence() override { FlushPolyline(); }
  void endEntity() override;
  void endSection() override;
  void addMTextChunk(const std::string& text) override { chunks_ += text; }
  void addMText(const DL_MTextData& d) override;
  void addText(const DL_TextData& d) override;
  void addHatch(const DL_HatchData& d) override;
  // The library's loops and edges are not taken: a hatch's come with its
  // facts (DxfEntityFacts::edges), read from the record.
  void addHatchLoop(const DL_HatchLoopData&) override {}
  void addHatchEdge(const DL_HatchEdgeData&) override {}
  void addLeader(const DL_LeaderData& d) override;
  void addLeaderVertex(const DL_LeaderVertexData& d) override;
  void addXDataInt(int code, int value) override;
  void addXDataReal(int code, double value) override;

 private:
  enum class Pending { kNone, kPolyline, kHatch, kLeader };
  struct Vertex2d {
    DL_VertexData data;
    double start_width, end_width;
  };
  struct PolylineData {
    bool closed = false, is3d = false;
    double elevation = 0.0, start_width = 0.0, end_width = 0.0;
    std::vector<Vertex2d> vertices;
    DL_Attributes attributes;
    DxfEntityFacts facts;
  };
  struct HatchLoop {
    ZcGePoint2dArray points;
    ZcGeDoubleArray bulges;
    bool unsupported = false;
  };
  struct HatchData {
    DL_HatchData data{0, false, 1.0, 0.0, ""};
    std::vector<HatchLoop> loops;
    DL_Attributes attributes;
    DxfEntityFacts facts;
  };
  // The loops of one boundary path of edges, as points with bulges: each
  // edge from where the one before ended (a line edge given the other way
  // round is turned), a new loop wherever the edges before have closed
  // one.
  static std::vector<HatchLoop> EdgeLoops(const std::vector<DL_HatchEdgeData>& edges);
  struct LeaderData {
    DL_LeaderData data{0, 0, 0, 0, 0, 0.0, 0.0, 0};
    std::vector<DL_LeaderVertexData> vertices;
    double dimasz = -1.0;
    DL_Attributes attributes;
    DxfEntityFacts facts;
  };

  // A value as text: decoded, or the long value a token stands for.
  std::string Text(const std::string& text) const;
  void Problem(const std::string& what);
  // The facts of the entity reported now, after what is pending.
  DxfEntityFacts Begin();
  std::string LinetypeName(const std::string& name, const std::string& fallback);
  void EnsureLayer(const std::string& name);
  // Gives a text (multiline or single-line) the style of `style_name`.
  template <typename T>
  void SetStyle(T& text, const std::string& style_name);
  void Apply(ZcDbEntity& entity, const DL_Attributes& attributes);
  void ApplySimple(ZcDbEntity& entity, const DxfSimple& s);
  const ZcDbObjectId& LayerId(std::size_t index, const std::string** name);
  const ZcDbObjectId& LinetypeId(std::size_t index, const std::string** name);
  void Add(ZcDbEntity* entity, const DL_Attributes& attributes, const DxfEntityFacts& facts);
  // Records the id of a new entity: by its handle in the file (for the
  // hatches that name it) and with its extended data.
  void Added(const ZcDbObjectId& id, bool has_handle, std::uint64_t handle,
             const std::string& xdata, std::string record);
  // Whether the entity `id` has the layer and linetype its record names
  // (not those put in the place of a name refused or not defined): else
  // the record is not kept, and the entity is written as the host has it.
  bool NamesAsRead(const ZcDbObjectId& id, std::string_view record) const;
  // Keeps the extended data read with the entity `id`.
  void Kept(const ZcDbObjectId& id, const std::string& xdata);
  void FlushPolyline();
  void FlushHatch();
  void FlushLeader();

  DxfCodePage page_;
  DxfKept& kept_;
  ZcDbDatabase* db_;
  const DxfEntityFacts* facts_ = nullptr;
  int refused_ = 0;
  std::uint64_t last_handle_ = 0;
  std::vector<std::string> names_;
  std::map<std::string, std::size_t, std::less<>> name_index_;
  // Per name number: the layer's and the linetype's id in the drawing once
  // looked up (null until then, or when refused).
  std::vector<ZcDbObjectId> layer_ids_, linetype_ids_;
  std::vector<bool> layer_done_, linetype_done_;
  std::vector<std::string> layer_names_, linetype_names_;
  // Per name number: the layer and linetype an entity got when they were
  // set (empty until then).
  std::vector<std::string> layer_set_, linetype_set_;
  // Entities read so far by their handle in the file: runs where the
  // file's handles and the host's rise together (a whole drawing written in
  // order is one run, whatever its size), sorted by the file's handle when
  // looked up.
  struct Run {
    std::uint64_t file = 0, host = 0, length = 0;
  };
  std::vector<Run> by_handle_;
  bool by_handle_sorted_ = true;
  std::vector<double> dashes_;
  std::set<std::string> layers_;
  std::set<std::string> missing_linetypes_;  // upper case
  std::string chunks_;
  std::vector<std::string> long_values_;
  std::map<int, double> xdata_;
  int last_xdata_code_ = 0;
  Pending pending_ = Pending::kNone;
  PolylineData polyline_;
  HatchData hatch_;
  LeaderData leader_;
  std::vector<std::string> problems_;
};

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_BUILDER_H_
