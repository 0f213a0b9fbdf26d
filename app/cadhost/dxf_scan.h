// A first pass over a DXF file before it is read: is it a DXF file at all,
// and in which version and code page are its texts? The same pass reads the
// simple entities of the ENTITIES section itself (lines, points, circles,
// arcs, lightweight polylines: nearly all of a large drawing), so that the
// DXF library, which reads every value through a stream, gets only the rest.
#ifndef RIRUDIR_APP_CADHOST_DXF_SCAN_H_
#define RIRUDIR_APP_CADHOST_DXF_SCAN_H_

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cadhost/dxf_text.h"

namespace cadhost {

struct DxfFacts {
  std::string version;  // $ACADVER, e.g. "AC1015"; empty when the header has none
  DxfCodePage code_page = DxfCodePage::kWindows1252;
  // How many entities of each type the ENTITIES section holds.
  std::map<std::string, int, std::less<>> entity_counts;
  // Every entity of the ENTITIES section of a kind the host reads that is
  // left to the library (POLYLINE, MTEXT, TEXT, HATCH, LEADER), in file
  // order, with what the library does not report right: a
  // multiline text's rotation (radians, from its angle or its direction)
  // and a hatch's associativity and the handles of its boundary entities.
  struct Entity {
    std::string type, handle;
    double rotation = 0.0;
    bool associative = false;
    std::vector<std::vector<std::string>> sources;  // per boundary loop
  };
  std::vector<Entity> entities;

  // The simple entities of the ENTITIES section, in file order, as read.
  struct Vertex {
    double x = 0.0, y = 0.0, start_width = 0.0, end_width = 0.0, bulge = 0.0;
  };
  struct Simple {
    enum Kind { kLine, kPoint, kCircle, kArc, kLightPolyline } kind = kLine;
    // How many of `entities` come before this one in the file.
    std::size_t before = 0;
    std::string_view handle;  // within the scanned text
    // Indices into `names`.
    std::size_t layer = 0, linetype = 0;
    int color = 256, color24 = -1, lineweight = -1;
    double linetype_scale = 1.0;
    bool paper_space = false;
    // A line's start and end; a point's position; a circle's or an arc's
    // centre, radius and (arc) start and end angles in degrees.
    double values[6] = {};
    // A lightweight polyline's flags (1: closed), elevation and vertices.
    int flags = 0;
    double elevation = 0.0;
    std::vector<Vertex> vertices;
  };
  std::vector<Simple> simple;
  // The layer and linetype names the simple entities name, each once, as
  // they are in the file; 0 is "" (not given).
  std::vector<std::string> names;

  // The file without the records of `simple`, for the library.
  std::string library_text;
};

// True for the entity kinds DxfFacts::entities lists.
bool IsReadEntity(std::string_view type);

// True for the entity kinds DxfFacts::simple holds.
bool IsSimpleEntity(std::string_view type);

// Checks that `text` is an ASCII DXF file: pairs of lines, each group code an
// integer, sections opened with "0 SECTION" and closed with "0 ENDSEC", the
// last group "0 EOF". Returns true and the facts of the header, or false
// with "name:line: what" in *error (binary DXF is refused by name). The
// facts' handles of simple entities point into `text`.
bool ScanDxf(std::string_view text, const std::string& name, DxfFacts* facts, std::string* error);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_SCAN_H_
