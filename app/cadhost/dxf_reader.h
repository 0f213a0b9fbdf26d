// Opening a DXF drawing: its linetypes, layers and text styles, and the
// entities of model space — lines, arcs, circles, lightweight polylines
// (bulges, widths, closed flag), 2D polylines (with their widths) and 3D
// polylines, points, multiline texts, single-line texts (as multiline
// texts), hatches and leaders — become objects of the working drawing, in
// file order, those drawn from below (normal -Z) where they are in the
// world; the dictionaries of records under the root dictionary and the
// entities' links to them come back as the host's (dxf_dictionary_reader.h).
// Everything else is kept as read (dxf_kept.h) and written back
// when the drawing is saved. The file is read in chunks, split into groups
// and its numbers parsed on two more threads (dxf_groups.h), and its simple
// entities read on a thread of their own, so a large drawing is never held
// whole beside the objects made of it.
#ifndef RIRUDIR_APP_CADHOST_DXF_READER_H_
#define RIRUDIR_APP_CADHOST_DXF_READER_H_

#include <string>

namespace cadhost {

// Reads `path` into the working drawing. Returns true, or false with
// "path: what" (or "path:line: what") in *error when the file cannot be read
// or is not an ASCII DXF drawing; then the working drawing is a new, empty
// one. *warning (empty when there is nothing to say) names what was kept
// untouched, the slips stepped over and the numbers refused (see
// dxf_scan.h), and what was left out.
bool ReadDxf(const std::string& path, std::string* error, std::string* warning);

// For tests: with `library`, every polyline vertex is read by the DXF
// library, as records the reader does not read itself are; without it
// (the usual), plain vertices are read directly, to the same result.
void SetDxfLibraryVertices(bool library);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_READER_H_
