#include "app/cadhost/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "app/cadhost/atomic_file.h"
#include "app/cadhost/dxf/dxf.h"
#include "app/cadhost/dxf/dxf_text.h"
#include "app/cadhost/entity_kinds.h"
#include "platform/host/mtext_format.h"
#include "platform/host/zcad.h"

namespace cadhost {
namespace {

using zchost::CharacterCount;
using zchost::LineWidth;
using zchost::MTextLine;
using zchost::MTextRun;
using zchost::ParseMText;
using zchost::RunPlace;

// The picture's larger side in pixels.
constexpr double kPictureSize = 1000.0;
// Strokes of lineweight "default" and thinner, in pixels.
constexpr double kHairline = 1.0;

// Numbers of the picture beyond this size (the radius of a nearly straight
// arc, say) are written as this size: far beyond the sheet either way, and
// within what every SVG reader takes.
constexpr double kLargestNumber = 1e9;

// `v` with `decimals` decimals at most, trailing zeros dropped.
std::string Number(double v, int decimals = 3) {
  char text[48];
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals) || std::isnan(v)) v = 0.0;
  v = std::clamp(v, -kLargestNumber, kLargestNumber);
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Hex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  return text;
}

// The colour to draw with on white: a palette index by the host's palette,
// except that index 7 (white on a dark screen) is black.
std::string IndexColor(int index) {
  if (index < 1 || index > 255 || index == 7) return "#000000";
  auto i = static_cast<std::uint8_t>(index);
  return Hex(ZcCmEntityColor::lookUpRed(i), ZcCmEntityColor::lookUpGreen(i),
             ZcCmEntityColor::lookUpBlue(i));
}

std::string ColorOf(const ZcCmColor& color) {
  if (color.isByColor()) return Hex(color.red(), color.green(), color.blue());
  return IndexColor(color.colorIndex());
}

struct LayerStyle {
  std::string color = "#000000";
  std::string linetype = "Continuous";
  int lineweight = ZcDb::kLnWtByLwDefault;
  bool hidden = false;
};

class Picture {
 public:
  // In drawing units (`world`) the picture is one for a view that scales it
  // itself: see ForEachSvgFragment.
  explicit Picture(ZcDbDatabase& db, bool world = false) : db_(db), world_(world) {
    if (world_) decimals_ = 6;
    ReadLayers();
    ReadLinetypes();
    resbuf rb;
    if (zcedGetVar("LTSCALE", &rb) == RTNORM && rb.restype == RTREAL && rb.resval.rreal > 0.0) {
      ltscale_ = rb.resval.rreal;
    }
  }

  std::string Draw() {
    ZcDbExtents extents;
    zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
      ZcDbExtents box;
      if (!Hidden(e) && e.getGeomExtents(box) == Zcad::eOk && Finite(box)) extents.addExt(box);
    });
    // What the drawing kept as read that the picture can show.
    std::vector<KeptShape> kept = KeptShapesOf(db_);
    std::erase_if(kept, [this](const KeptShape& shape) { return LayerNamed(shape.layer).hidden; });
    for (const KeptShape& shape : kept) {
      AddExtents(shape, extents);
    }
    if (extents.isEmpty()) extents.set(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0));
    // Halves of the spans: a drawing from -1e308 to 1e308 has a span beyond
    // the largest double, but half of it is a number, and so is every size
    // derived from it below.
    const ZcGePoint3d& lo = extents.minPoint();
    const ZcGePoint3d& hi = extents.maxPoint();
    double half_width = hi.x / 2 - lo.x / 2, half_height = hi.y / 2 - lo.y / 2;
    // The larger side with a margin of 5 % on each end fills the picture.
    double half_side = std::max({half_width, half_height, 0.5e-9});
    scale_ = (kPictureSize / 2.2) / half_side;
    margin_ = 0.1 * half_side * scale_;
    left_ = lo.x;
    top_ = hi.y;
    double w = half_width * scale_ * 2 + 2 * margin_;
    double h = half_height * scale_ * 2 + 2 * margin_;

    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(w) + "\" height=\"" +
            Number(h) + "\" viewBox=\"0 0 " + Number(w) + " " + Number(h) + "\">\n";
    // Where the plan view sits, for tools that crop the picture to a part of
    // the drawing: the drawing point at the top left corner and the pixels
    // per drawing unit (left out when the corner is beyond the doubles).
    const double corner_x = left_ - margin_ / scale_, corner_y = top_ + margin_ / scale_;
    if (std::isfinite(corner_x) && std::isfinite(corner_y)) {
      char view[160];
      std::snprintf(view, sizeof view,
                    "<!-- plan view: top left %.9g %.9g, pixels per unit %.9g -->\n", corner_x,
                    corner_y, scale_);
      out_ += view;
    }
    out_ += "<rect x=\"0\" y=\"0\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
            "\" fill=\"#ffffff\"/>\n";
    out_ += "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
      if (!Hidden(e)) Entity(e);
    });
    for (const KeptShape& shape : kept) Draw(shape);
    out_ += "</g>\n</svg>\n";
    return std::move(out_);
  }

  void FragmentsOf(const std::vector<ZcDbObjectId>& ids, const SvgFragmentVisitor& visit) {
    for (const ZcDbObjectId& id : ids) {
      ZcDbEntity* e = nullptr;
      if (zcdbOpenZcDbEntity(e, id, ZcDb::kForRead) != Zcad::eOk) continue;
      if (e->ownerId() == db_.modelSpaceId()) {
        out_.clear();
        if (!Hidden(*e)) Entity(*e);
        visit(*e, out_);
      }
      e->close();
    }
  }

  void Fragments(const SvgFragmentVisitor& visit, ZcDbExtents* extents,
                 const std::function<void(const std::string&, const ZcDbExtents&)>& kept) {
    zchost::ForEachModelSpaceEntity([&](const ZcDbEntity& e) {
      if (Hidden(e)) return;
      ZcDbExtents box;
      if (extents != nullptr && e.getGeomExtents(box) == Zcad::eOk) extents->addExt(box);
      out_.clear();
      Entity(e);
      visit(e, out_);
    });
    if (!kept) return;
    out_.clear();
    ZcDbExtents box;
    for (const KeptShape& shape : KeptShapesOf(db_)) {
      if (LayerNamed(shape.layer).hidden) continue;
      AddExtents(shape, box);
      Draw(shape);
    }
    if (extents != nullptr && !box.isEmpty()) extents->addExt(box);
    if (!out_.empty()) kept("<g>" + out_ + "</g>", box);
  }

 private:
  void ReadLayers() {
    ZcDbLayerTable* table = nullptr;
    if (db_.getLayerTable(table, ZcDb::kForRead) != Zcad::eOk) return;
    for (const ZcDbObjectId& id : table->recordIds()) {
      ZcDbLayerTableRecord* layer = nullptr;
      if (zcdbOpenObject(layer, id, ZcDb::kForRead) != Zcad::eOk) continue;
      LayerStyle style;
      style.color = ColorOf(layer->color());
      ZcDbSymbolTableRecord* linetype = nullptr;
      if (!layer->linetypeObjectId().isNull() &&
          zcdbOpenObject(linetype, layer->linetypeObjectId(), ZcDb::kForRead) == Zcad::eOk) {
        style.linetype = linetype->name();
        linetype->close();
      }
      style.lineweight = layer->lineWeight();
      style.hidden = layer->isOff() || layer->isFrozen();
      layers_[UpperAscii(layer->name())] = style;
      layer->close();
    }
    table->close();
  }

  void ReadLinetypes() {
    ZcDbLinetypeTable* table = nullptr;
    if (db_.getLinetypeTable(table, ZcDb::kForRead) != Zcad::eOk) return;
    for (const ZcDbObjectId& id : table->recordIds()) {
      ZcDbLinetypeTableRecord* linetype = nullptr;
      if (zcdbOpenObject(linetype, id, ZcDb::kForRead) != Zcad::eOk) continue;
      std::vector<double> dashes;
      for (int i = 0; i < linetype->numDashes(); ++i) dashes.push_back(linetype->dashLengthAt(i));
      linetypes_[UpperAscii(linetype->name())] = dashes;
      linetype->close();
    }
    table->close();
  }

  const LayerStyle& Layer(const ZcDbEntity& e) { return LayerNamed(e.layer()); }
  const LayerStyle& LayerNamed(const std::string& name) {
    static const LayerStyle kDefault;
    auto found = layers_.find(UpperAscii(name));
    return found == layers_.end() ? kDefault : found->second;
  }

  // Adds where a kept shape lies (its finite points) to `extents`.
  static void AddExtents(const KeptShape& shape, ZcDbExtents& extents) {
    auto add = [&](const ZcGePoint2d& p) {
      if (std::isfinite(p.x) && std::isfinite(p.y)) extents.addPoint(ZcGePoint3d(p.x, p.y, 0));
    };
    for (const ZcGePoint2d& p : shape.points) add(p);
    if (!shape.text.empty()) add(shape.at);
  }

  // A kept entity's outline, a hairline in its colour, or its text.
  void Draw(const KeptShape& shape) {
    const std::string color = shape.color == 256 ? LayerNamed(shape.layer).color
                              : shape.color <= 0 ? "#000000"
                                                 : IndexColor(shape.color);
    if (!shape.text.empty()) {
      static const char* const kAnchors[] = {"start", "middle", "end"};
      out_ += "<text transform=\"translate(" + P(shape.at.x, shape.at.y) + ") rotate(" +
              Number(-shape.angle * 180.0 / std::numbers::pi) + ")\" font-size=\"" +
              Number(shape.height * scale_) +
              "\" font-family=\"DejaVu Sans, sans-serif\" text-anchor=\"" +
              kAnchors[std::clamp(shape.align, 0, 2)] + "\" fill=\"" + color +
              "\" stroke=\"none\" xml:space=\"preserve\">" + XmlText(shape.text) + "</text>\n";
      return;
    }
    std::string d;
    for (const ZcGePoint2d& p : shape.points) d += (d.empty() ? "M" : " L") + P(p.x, p.y);
    if (shape.closed) d += " Z";
    out_ += "<path d=\"" + d + "\" stroke=\"" + color + "\"/>\n";
  }

  bool Hidden(const ZcDbEntity& e) { return Layer(e).hidden; }

  double X(double x) const { return Scaled(x, left_) + margin_; }
  double Y(double y) const { return Scaled(top_, y) + margin_; }
  // (a - b) in pixels; a difference that overflows is taken apart, as each
  // product is a number.
  double Scaled(double a, double b) const {
    double d = a - b;
    return std::isfinite(d) ? d * scale_ : a * scale_ - b * scale_;
  }
  static bool Finite(const ZcDbExtents& box) {
    const ZcGePoint3d& a = box.minPoint();
    const ZcGePoint3d& b = box.maxPoint();
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
  }
  std::string Number(double v) const { return cadhost::Number(v, decimals_); }
  std::string P(double x, double y) const { return Number(X(x)) + "," + Number(Y(y)); }

  std::string Color(const ZcDbEntity& e) {
    ZcCmColor color = e.color();
    if (color.isByLayer()) return Layer(e).color;
    if (color.isByBlock()) return "#000000";
    return ColorOf(color);
  }

  // The stroke attributes: colour, width from the lineweight (at least a
  // hairline) and the dash pattern of the linetype.
  std::string Stroke(const ZcDbEntity& e, double width_units = 0.0) {
    std::string attributes = " stroke=\"" + Color(e) + "\"";
    int weight = e.lineWeight();
    if (weight == ZcDb::kLnWtByLayer) weight = Layer(e).lineweight;
    // Lineweights are hundredths of a millimetre; a drawing unit is a
    // millimetre.
    double width = weight > 0 ? weight / 100.0 * scale_ : 0.0;
    if (width_units > 0.0) width = std::max(width, width_units * scale_);
    // A view in drawing units gives hairlines their pixel width itself.
    if (world_) {
      if (width > 0.0) attributes += " stroke-width=\"" + Number(width) + "\"";
      return attributes + Dashes(e);
    }
    width = std::max(width, kHairline);
    if (width != kHairline) attributes += " stroke-width=\"" + Number(width) + "\"";
    return attributes + Dashes(e);
  }

  std::string Dashes(const ZcDbEntity& e) {
    std::string name = e.linetype();
    std::string upper = UpperAscii(name);
    if (upper == "BYLAYER") upper = UpperAscii(Layer(e).linetype);
    if (upper == "BYBLOCK" || upper == "CONTINUOUS") return "";
    auto found = linetypes_.find(upper);
    if (found == linetypes_.end() || found->second.empty()) return "";
    double factor = e.linetypeScale() * ltscale_ * scale_;
    // SVG wants alternating dash and gap lengths, beginning with a dash.
    std::vector<double> pattern;
    double total = 0.0;
    for (double d : found->second) {
      bool dash = d >= 0.0;
      double length = d == 0.0 ? 0.0 : std::fabs(d) * factor;
      total += length;
      if (pattern.empty() && !dash) pattern.push_back(0.0);
      if (!pattern.empty() && (pattern.size() % 2 == 1) == dash) {
        pattern.back() += length;
      } else {
        pattern.push_back(length);
      }
    }
    if (pattern.size() % 2 == 1) pattern.push_back(0.0);
    // A pattern finer than a pixel shows as a full line.
    if (!world_ && total < 2.0) return "";
    if (total <= 0.0) return "";
    std::string out = " stroke-dasharray=\"";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      out += (i > 0 ? "," : "") + Number(pattern[i]);
    }
    return out + "\"";
  }

  // An arc of the path from the current point to (x, y) with `bulge`.
  std::string ArcTo(const ZcGePoint2d& from, const ZcGePoint2d& to, double bulge) {
    double chord = from.distanceTo(to);
    if (bulge == 0.0 || chord == 0.0) return " L" + P(to.x, to.y);
    double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    // The picture's y runs down, so a counter-clockwise arc is drawn
    // clockwise: sweep flag 0.
    return " A" + Number(radius * scale_) + "," + Number(radius * scale_) + " 0 " +
           (std::fabs(bulge) > 1.0 ? "1" : "0") + "," + (bulge > 0.0 ? "0" : "1") + " " +
           P(to.x, to.y);
  }

  void Entity(const ZcDbEntity& e) {
    VisitEntity(e, [this](const auto& entity) { Draw(entity); });
  }

  void Draw(const ZcDbLine& line) {
    ZcGePoint3d s = line.startPoint(), t = line.endPoint();
    out_ += "<line x1=\"" + Number(X(s.x)) + "\" y1=\"" + Number(Y(s.y)) + "\" x2=\"" +
            Number(X(t.x)) + "\" y2=\"" + Number(Y(t.y)) + "\"" + Stroke(line) + "/>\n";
  }

  void Draw(const ZcDbCircle& circle) {
    ZcGePoint3d c = circle.center();
    out_ += "<circle cx=\"" + Number(X(c.x)) + "\" cy=\"" + Number(Y(c.y)) + "\" r=\"" +
            Number(circle.radius() * scale_) + "\"" + Stroke(circle) + "/>\n";
  }

  void Draw(const ZcDbPoint& point) {
    ZcGePoint3d p = point.position();
    if (world_) {
      out_ +=
          "<path class=\"pt\" d=\"M" + P(p.x, p.y) + " h0\" stroke=\"" + Color(point) + "\"/>\n";
      return;
    }
    out_ += "<circle cx=\"" + Number(X(p.x)) + "\" cy=\"" + Number(Y(p.y)) +
            "\" r=\"1.5\" fill=\"" + Color(point) + "\"/>\n";
  }

  void Draw(const ZcDb3dPolyline& poly) {
    std::vector<ZcGePoint3d> points = poly.vertexPositions();
    if (points.empty()) return;
    std::string d = "M" + P(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) d += " L" + P(points[i].x, points[i].y);
    if (poly.isClosed()) d += " Z";
    out_ += "<path d=\"" + d + "\"" + Stroke(poly) + "/>\n";
  }

  void Draw(const ZcDbArc& arc) {
    ZcGePoint3d c = arc.center();
    double r = arc.radius(), a0 = arc.startAngle(), sweep = arc.sweep();
    double a1 = a0 + sweep;
    ZcGePoint2d s(c.x + r * std::cos(a0), c.y + r * std::sin(a0));
    ZcGePoint2d t(c.x + r * std::cos(a1), c.y + r * std::sin(a1));
    std::string d;
    if (sweep >= 2.0 * std::numbers::pi - 1e-12) {
      // A full turn cannot be one SVG arc: two halves.
      ZcGePoint2d m(c.x - r * std::cos(a0), c.y - r * std::sin(a0));
      d = "M" + P(s.x, s.y) + ArcTo(s, m, 1.0) + ArcTo(m, s, 1.0);
    } else {
      d = "M" + P(s.x, s.y) + ArcTo(s, t, std::tan(sweep / 4.0));
    }
    out_ += "<path d=\"" + d + "\"" + Stroke(arc) + "/>\n";
  }

  void Draw(const ZcDbPolyline& poly) {
    unsigned int n = poly.numVerts();
    if (n == 0) return;
    unsigned int segments = poly.numSegments();
    bool uniform = true;
    double s0 = 0.0, e0 = 0.0;
    poly.getWidthsAt(0, s0, e0);
    for (unsigned int i = 0; i < segments; ++i) {
      double s = 0.0, t = 0.0;
      poly.getWidthsAt(i, s, t);
      if (s != s0 || t != e0 || s != t) uniform = false;
    }
    auto vertex = [&](unsigned int i) {
      ZcGePoint2d p;
      poly.getPointAt(i % n, p);
      return p;
    };
    auto bulge = [&](unsigned int i) {
      double b = 0.0;
      poly.getBulgeAt(i, b);
      return b;
    };
    if (uniform || segments == 0) {
      ZcGePoint2d first = vertex(0);
      std::string d = "M" + P(first.x, first.y);
      if (segments == 0) d += " L" + P(first.x, first.y);
      for (unsigned int i = 0; i < segments; ++i) d += ArcTo(vertex(i), vertex(i + 1), bulge(i));
      if (poly.isClosed() && segments > 0) d += " Z";
      out_ += "<path d=\"" + d + "\"" + Stroke(poly, s0) + "/>\n";
      return;
    }
    // Segments of different widths are drawn one by one, each at the mean
    // of its start and end width.
    for (unsigned int i = 0; i < segments; ++i) {
      double s = 0.0, t = 0.0;
      poly.getWidthsAt(i, s, t);
      ZcGePoint2d a = vertex(i);
      out_ += "<path d=\"M" + P(a.x, a.y) + ArcTo(a, vertex(i + 1), bulge(i)) + "\"" +
              Stroke(poly, (s + t) / 2.0) + "/>\n";
    }
  }

  void Draw(const ZcDbMText& text) {
    double h = text.textHeight();
    std::vector<MTextLine> lines = ParseMText(text.contents(), h);
    ZcGePoint3dArray corners;
    text.getBoundingPoints(corners);
    double block_width = text.actualWidth();
    int column = (text.attachment() - 1) % 3;
    double advance = ZcDbMText::kCharAdvance * h;
    // Everything is laid out in the block's own frame (x along the text,
    // y up, origin at its top left corner) and turned into place.
    double angle = -text.rotation() * 180.0 / std::numbers::pi;
    ZcGePoint3d top_left = corners[3];
    // A text seen from behind reads mirrored: its block lies on the other
    // side of its direction.
    const char* flip = text.normal().z < 0.0 ? " scale(1,-1)" : "";
    out_ += "<g transform=\"translate(" + P(top_left.x, top_left.y) + ") rotate(" + Number(angle) +
            ")" + flip + "\" font-family=\"DejaVu Sans Mono, monospace\" fill=\"" + Color(text) +
            "\">\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double line_width = LineWidth(lines[i], advance);
      double x = column == 0   ? 0.0
                 : column == 1 ? (block_width - line_width) / 2.0
                               : block_width - line_width;
      double baseline = i * ZcDbMText::kLinePitch * h + h;
      double stack_x = x;
      for (const MTextRun& run : lines[i].runs) {
        if (run.text.empty()) continue;
        double w = CharacterCount(run.text) * advance * run.height;
        double raise = 0.0;
        double run_x = x;
        if (run.place == RunPlace::kNormal) {
          raise = run.align == 1   ? (1.0 - run.height) * h / 2.0
                  : run.align == 2 ? (1.0 - run.height) * h
                                   : 0.0;
          x += w;
        } else if (run.place == RunPlace::kUp) {
          raise = 0.45 * h;
          stack_x = x;
          x += w;
        } else {
          raise = -0.25 * h;
          run_x = stack_x;
          x = std::max(x, stack_x + w);
        }
        out_ += "<text x=\"" + Number(run_x * scale_) + "\" y=\"" +
                Number((baseline - raise) * scale_) + "\" font-size=\"" +
                Number(h * run.height * scale_) + "\" textLength=\"" + Number(w * scale_) +
                "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + XmlText(run.text) +
                "</text>\n";
      }
    }
    out_ += "</g>\n";
  }

  // A single-line text along its baseline, as long as the metric model
  // makes it (stretched between its points when aligned or fitted),
  // slanted by its oblique angle and turned over by its mirror flags.
  void Draw(const ZcDbText& text) {
    if (text.textString().empty()) return;
    const ZcGePoint3d start = text.baselineStart();
    const ZcGeVector3d d = text.direction();
    const double h = text.drawnHeight(), length = text.length();
    double angle = -std::atan2(d.y, d.x) * 180.0 / std::numbers::pi;
    std::string flip;
    // Backward: drawn from the baseline's end leftward; upside down: below
    // the baseline; seen from behind: the text lies mirrored across its
    // direction.
    const bool backward = text.isMirroredInX(),
               below = text.isMirroredInY() != (text.normal().z < 0);
    if (backward || below) {
      flip = " translate(" + Number(backward ? length * scale_ : 0.0) + "," +
             Number(below ? -h * scale_ : 0.0) + ") scale(" + (backward ? "-1" : "1") + "," +
             (below ? "-1" : "1") + ")";
    }
    if (text.oblique() != 0.0) {
      flip += " skewX(" + Number(-text.oblique() * 180.0 / std::numbers::pi) + ")";
    }
    out_ += "<text transform=\"translate(" + P(start.x, start.y) + ") rotate(" + Number(angle) +
            ")" + flip + "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
            Number(h * scale_) + "\" textLength=\"" + Number(length * scale_) +
            "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + Color(text) +
            "\" xml:space=\"preserve\">" + XmlText(text.textString()) + "</text>\n";
  }

  void Draw(const ZcDbHatch& hatch) {
    if (hatch.isSolidFill()) {
      std::string d;
      for (int i = 0; i < hatch.numLoops(); ++i) {
        int type = 0;
        ZcGePoint2dArray vertices;
        ZcGeDoubleArray bulges;
        if (hatch.getLoopAt(i, type, vertices, bulges) != Zcad::eOk || vertices.isEmpty()) continue;
        d += (d.empty() ? "M" : " M") + P(vertices[0].x, vertices[0].y);
        for (int k = 0; k < vertices.length(); ++k) {
          double b = k < bulges.length() ? bulges[k] : 0.0;
          d += ArcTo(vertices[k], vertices[(k + 1) % vertices.length()], b);
        }
        d += " Z";
      }
      if (!d.empty()) {
        out_ += "<path d=\"" + d + "\" fill=\"" + Color(hatch) + "\" fill-rule=\"evenodd\"/>\n";
      }
      return;
    }
    // The pattern lines come from the hatch's own evaluation; a hatch saved
    // without them is evaluated on a copy.
    ZcGePoint2dArray starts, ends;
    hatch.getHatchLinesData(starts, ends);
    if (starts.isEmpty()) {
      std::unique_ptr<ZcDbHatch> copy(static_cast<ZcDbHatch*>(hatch.clone()));
      if (copy != nullptr && copy->evaluateHatch() == Zcad::eOk) {
        copy->getHatchLinesData(starts, ends);
      }
    }
    if (starts.isEmpty()) return;
    std::string d;
    for (int i = 0; i < starts.length() && i < ends.length(); ++i) {
      d += (i == 0 ? "M" : " M") + P(starts[i].x, starts[i].y) + " L" + P(ends[i].x, ends[i].y);
    }
    out_ += "<path d=\"" + d + "\"" + Stroke(hatch) + "/>\n";
  }

  void Draw(const ZcDbLeader& leader) {
    int n = leader.numVertices();
    if (n == 0) return;
    std::string d;
    for (int i = 0; i < n; ++i) {
      ZcGePoint3d p = leader.vertexAt(i);
      d += (i == 0 ? "M" : " L") + P(p.x, p.y);
    }
    out_ += "<path d=\"" + d + "\"" + Stroke(leader) + "/>\n";
    if (!leader.hasArrowHead() || n < 2) return;
    // A closed filled arrowhead at the first vertex, pointing at it, one
    // third as wide as it is long.
    ZcGePoint3d tip = leader.vertexAt(0), next = leader.vertexAt(1);
    double dx = next.x - tip.x, dy = next.y - tip.y, length = std::hypot(dx, dy);
    double size = leader.arrowSize();
    if (length == 0.0 || !(size > 0.0)) return;
    double ux = dx / length, uy = dy / length;
    double bx = tip.x + ux * size, by = tip.y + uy * size, half = size / 6.0;
    out_ += "<path d=\"M" + P(tip.x, tip.y) + " L" + P(bx - uy * half, by + ux * half) + " L" +
            P(bx + uy * half, by - ux * half) + " Z\" fill=\"" + Color(leader) + "\"/>\n";
  }

  ZcDbDatabase& db_;
  bool world_ = false;
  int decimals_ = 3;
  std::map<std::string, LayerStyle> layers_;
  std::map<std::string, std::vector<double>> linetypes_;
  double ltscale_ = 1.0;
  double scale_ = 1.0, left_ = 0.0, top_ = 0.0;  // pixels per unit; the drawing's corner
  double margin_ = 0.0;                          // pixels round the drawing
  std::string out_;
};

}  // namespace

std::string XmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      if (b == '&') {
        out += "&amp;";
      } else if (b == '<') {
        out += "&lt;";
      } else if (b == '>') {
        out += "&gt;";
      } else if (b == '"') {
        out += "&quot;";
      } else if (b >= 0x20 || b == '\t') {
        out += static_cast<char>(b);
      }
      continue;
    }
    // Re-encode through the DXF text helpers: valid sequences come back
    // unchanged, anything else as U+FFFD.
    std::size_t length = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 1;
    std::string_view piece = text.substr(i, length);
    std::string decoded = DecodeDxfText(piece, DxfCodePage::kUtf8);
    out += decoded == piece ? std::string(piece) : "\xEF\xBF\xBD";
    i += decoded == piece ? piece.size() : 1;
  }
  return out;
}

std::string SvgPicture(ZcDbDatabase& db) {
  return Picture(db).Draw();
}

void ForEachSvgFragment(ZcDbDatabase& db, const SvgFragmentVisitor& visit, ZcDbExtents* extents,
                        const std::function<void(const std::string&, const ZcDbExtents&)>& kept) {
  Picture(db, true).Fragments(visit, extents, kept);
}

void ForEachSvgFragmentOf(ZcDbDatabase& db, const std::vector<ZcDbObjectId>& ids,
                          const SvgFragmentVisitor& visit) {
  Picture(db, true).FragmentsOf(ids, visit);
}

bool WriteSvg(ZcDbDatabase& db, const std::string& path, std::string* error) {
  std::string picture = SvgPicture(db);
  AtomicFile file(path);
  std::FILE* out = file.Open(error);
  if (out == nullptr) return false;
  if (std::fwrite(picture.data(), 1, picture.size(), out) != picture.size()) {
    *error = path + ": cannot write the picture";
    return false;
  }
  return file.Commit(error);
}

}  // namespace cadhost
