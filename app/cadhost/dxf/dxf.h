// DXF drawings, the files cadhost opens (--in) and saves (--out): the
// interface of this folder.
//
// Opening a drawing reads its linetypes, layers and text styles, and the
// entities of model space — lines, arcs, circles, lightweight polylines, 2D
// and 3D polylines, points, texts, hatches and leaders — into objects of the
// working drawing, in file order (those drawn from below, normal -Z, where
// they are in the world), and the dictionaries of records under the root
// dictionary with the entities' links to them (dxf_dictionary_reader.h).
// Everything else is kept as read (dxf_kept.h). The file is read in chunks
// on several threads, so a large drawing is never held whole beside the
// objects made of it.
//
// Saving writes the drawing as an AutoCAD 2000 file, read by every CAD
// program. A drawing that was opened comes back as it went in: every record
// keeps its handle in the file (new ones take handles above its
// $HANDSEED), what the host keeps as read is written back so, and so is
// every entity no command changed, group for group; what a command changed
// is written from the host's model (dxf_writer.cpp, dxf_kept.h).
#ifndef RIRUDIR_APP_CADHOST_DXF_DXF_H_
#define RIRUDIR_APP_CADHOST_DXF_DXF_H_

#include <string>
#include <vector>

#include "platform/host/zcad.h"

namespace cadhost {

// Reads `path` into the working drawing. Returns true, or false with
// "path: what" (or "path:line: what") in *error when the file cannot be read
// or is not an ASCII DXF drawing; then the working drawing is a new, empty
// one. *warning (empty when there is nothing to say) names what was kept
// untouched, the slips stepped over and the numbers refused (see
// dxf_scan.h), and what was left out.
bool ReadDxf(const std::string& path, std::string* error, std::string* warning);

// Writes `db` to `path`. The file is written beside its final name and
// renamed into place only when complete, so a failed save never leaves a
// partial drawing over an existing file. Returns true, or false with
// "path: what" in *error. Warnings (values that could not be written as they
// are) go to *warning, empty when there are none.
bool WriteDxf(ZcDbDatabase& db, const std::string& path, std::string* error, std::string* warning);

// The outline or the text of an entity a drawing keeps as read that a
// picture can still show (kept_shapes.h): ellipses, splines as fine
// polylines, block references with the block's entities placed (attributes,
// nested blocks, arrays), dimensions as their blocks draw them, images as
// their frames. Each has its layer and colour as the file gives them (a
// block's entities on layer 0 or coloured by block take the reference's).
struct KeptShape {
  std::string layer;
  int color = 256;  // an index colour: 256 by layer, 0 by block
  std::vector<ZcGePoint2d> points;
  bool closed = false;
  // A text instead of an outline (`points` empty): its plain contents, the
  // point it stands on, its height, its angle (radians, counter-clockwise)
  // and how it stands on the point: 0 its start, 1 its middle, 2 its end.
  std::string text;
  ZcGePoint2d at;
  double height = 0.0, angle = 0.0;
  int align = 0;
};

// The shapes of what `db` keeps as read, in model space (none for a drawing
// not opened from a file).
std::vector<KeptShape> KeptShapesOf(const ZcDbDatabase& db);

// For tests: with `library`, every polyline vertex is read by the DXF
// library, as records the reader does not read itself are; without it
// (the usual), plain vertices are read directly, to the same result.
void SetDxfLibraryVertices(bool library);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_DXF_H_
