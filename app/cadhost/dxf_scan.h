// A first pass over a DXF file before it is read: is it a DXF file at all,
// and in which version and code page are its texts?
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
  std::map<std::string, int> entity_counts;
  // Every POLYLINE and LWPOLYLINE of the ENTITIES section in file order:
  // which of the two it is and, for an LWPOLYLINE, the start and end width
  // of each vertex (the DXF library reports neither).
  struct Polyline {
    bool light = false;
    std::vector<std::pair<double, double>> widths;
  };
  std::vector<Polyline> polylines;
  // Every entity of the ENTITIES section of a kind the host reads (LINE,
  // ARC, CIRCLE, POINT, LWPOLYLINE, POLYLINE, MTEXT, TEXT, HATCH, LEADER),
  // in file order, with what the library does not report right: a
  // multiline text's rotation (radians, from its angle or its direction)
  // and a hatch's associativity and the handles of its boundary entities.
  struct Entity {
    std::string type, handle;
    double rotation = 0.0;
    bool associative = false;
    std::vector<std::vector<std::string>> sources;  // per boundary loop
  };
  std::vector<Entity> entities;
};

// True for the entity kinds DxfFacts::entities lists.
bool IsReadEntity(std::string_view type);

// Checks that `text` is an ASCII DXF file: pairs of lines, each group code an
// integer, sections opened with "0 SECTION" and closed with "0 ENDSEC", the
// last group "0 EOF". Returns true and the facts of the header, or false
// with "name:line: what" in *error (binary DXF is refused by name).
bool ScanDxf(std::string_view text, const std::string& name, DxfFacts* facts, std::string* error);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_SCAN_H_
