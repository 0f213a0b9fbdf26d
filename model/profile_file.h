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

// Creates `path` anew (an existing file is truncated) and writes the profile
// fields of `model` through a storing archive with a 4096-byte buffer.
// Raises CFileException when the file cannot be created or written.
void SaveProfileFile(const std::string& path, UIGraph& model);

// Reads `path` into a newly constructed model (the defaults of every field
// the file does not hold) and returns it. Returns nullptr when the file
// cannot be opened, is no regular file or is larger than 1 MiB (a profile of
// the default settings has 257 bytes). Raises CArchiveException(endOfFile) when the file ends
// before the last field; the file is closed on every path.
std::unique_ptr<UIGraph> LoadProfileFile(const std::string& path);

#endif  // RIRUDIR_MODEL_PROFILE_FILE_H_
