// Saving a drawing as a DXF file (AutoCAD 2000 format, read by every CAD
// program): header variables, the tables (linetypes with their patterns,
// layers with colour, linetype and state, text styles), model space's
// entities in creation order (erased ones left out) and the objects a 2000
// file needs, with the dictionaries and records of the drawing's named
// objects dictionary (dxf_dictionary_writer.h).
#ifndef RIRUDIR_APP_CADHOST_DXF_WRITER_H_
#define RIRUDIR_APP_CADHOST_DXF_WRITER_H_

#include <string>

class ZcDbDatabase;

namespace cadhost {

// Writes `db` to `path`. The file is written beside its final name and
// renamed into place only when complete, so a failed save never leaves a
// partial drawing over an existing file. Returns true, or false with
// "path: what" in *error. Warnings (values that could not be written as they
// are) go to *warning, empty when there are none.
bool WriteDxf(ZcDbDatabase& db, const std::string& path, std::string* error, std::string* warning);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_DXF_WRITER_H_
