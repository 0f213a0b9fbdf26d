// Opening a DXF drawing: its linetypes, layers and text styles, and the
// entities of model space — lines, arcs, circles, lightweight polylines
// (bulges, widths, closed flag), 2D and 3D polylines, points, multiline
// texts, single-line texts (as multiline texts), hatches and leaders —
// become objects of the working drawing, in file order.
#ifndef RIRUDIR_APP_CADHOST_DXF_READER_H_
#define RIRUDIR_APP_CADHOST_DXF_READER_H_

#include <string>

namespace cadhost {

// Reads `path` into the working drawing. Returns true, or false with
// "path: what" (or "path:line: what") in *error when the file cannot be read
// or is not an ASCII DXF drawing; then nothing has been added. What the file
// holds that the host has no place for (blocks, paper space, other entity
// kinds) is left out and listed in *warning (empty when nothing was left
// out).
bool ReadDxf(const std::string& path, std::string* error, std::string* warning);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_READER_H_
