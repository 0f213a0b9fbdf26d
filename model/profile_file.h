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
// cannot be opened, is no regular file or is larger than 1 MiB (a profile of
// the default settings has 257 bytes). Raises CArchiveException(endOfFile) when the file ends
// before the last field; the file is closed on every path.
std::unique_ptr<UIGraph> LoadProfileFile(const std::string& path);

// The optional tail of a profile, after the fixed layout: one or two
// chunks, each a tag of four bytes, the payload's length as a 32-bit
// number and the payload, all little-endian.
// - "SKAL" (kProfileTailPayload bytes): scaleX, scaleY, scaleZ and
//   chartTextHeight as float64, autoScaleX, autoScaleY and autoScaleZ as
//   int32.
// - "AUTO", after "SKAL" when both are there: the Auto switches of the six
//   units (main X, aux X, main Y, aux Y, main Z, aux Z) and of the three
//   precisions as int32, then the three axis titles, each a length byte and
//   that many bytes (at most kMaxAxisTitleBytes).
// A reader of the fixed layout alone stops before the tail and so reads such
// a profile as it always did; one that knows only "SKAL" reads a profile
// with "SKAL" alone as before.
constexpr std::size_t kProfileTailPayload = 4 * 8 + 3 * 4;
constexpr std::size_t kAutoChunkFlags = 9 * 4;

// Writes the chunks whose values differ from the defaults; a model with
// the defaults gets no tail, so its profile is the fixed layout alone, byte
// for byte. REQUIRES: `ar` is storing.
void StoreProfileTail(CArchive& ar, const UIGraph& model);

// Reads the tail that follows the fixed layout into `model`. No bytes left:
// nothing happens. A tail that is cut short, longer than its chunks (or
// followed by more bytes) or not marked by a known tag is ignored whole,
// and a value in it that is not a sane scale or text height is ignored
// alone; each time a message naming the file is printed at the command
// line and the model keeps its values. Never raises for what the tail holds.
// REQUIRES: `ar` is loading and has just read the fixed layout.
void LoadProfileTail(CArchive& ar, UIGraph& model);

#endif  // RIRUDIR_MODEL_PROFILE_FILE_H_
