// Chart profile files: the settings part of a chart model in a file.
//
// The byte layout is UIGraph::Serialize's; these helpers add the file
// handling every caller needs: a new file replaces an old one, the archive
// is closed before the file, and a failed read never reaches a model the
// caller holds.
#ifndef RIRUDIR_MODEL_PROFILE_FILE_H_
#define RIRUDIR_MODEL_PROFILE_FILE_H_

#include <memory>
#include <string>

#include "model/uigraph.h"

// Writes the profile fields of `model` through a storing archive with a
// 4096-byte buffer into `path` followed by ".tmp", then renames that file
// over `path`, replacing any file there. Raises CFileException naming
// `path` when the file cannot be created, written or renamed; an existing
// profile at `path` is then left as it was.
void SaveProfileFile(const std::string& path, UIGraph& model);

// Reads `path` into a newly constructed model (the defaults of every field
// the file does not hold) and returns it. Returns nullptr when the file
// cannot be opened. Raises CArchiveException(endOfFile) when the file ends
// before the last field; the file is closed on every path.
std::unique_ptr<UIGraph> LoadProfileFile(const std::string& path);

#endif  // RIRUDIR_MODEL_PROFILE_FILE_H_
