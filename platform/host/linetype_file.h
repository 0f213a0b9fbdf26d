// Host internals: the reader of linetype files ("*NAME,description" lines,
// each followed by an "A,dash,gap,..." pattern line; ";" starts a comment).
#ifndef RIRUDIR_PLATFORM_HOST_LINETYPE_FILE_H_
#define RIRUDIR_PLATFORM_HOST_LINETYPE_FILE_H_

#include <istream>
#include <string>
#include <vector>

namespace zchost::detail {

struct LinetypeDefinition {
  std::string name;
  std::string description;
  std::vector<double> dashes;
};

// Appends every well-formed definition of the stream in file order; an
// entry whose pattern line is missing or holds a non-number is skipped.
void ParseLinetypes(std::istream& in, std::vector<LinetypeDefinition>& out);
// The same from a file; false when it cannot be opened.
bool ReadLinetypeFile(const std::string& path, std::vector<LinetypeDefinition>& out);

}  // namespace zchost::detail

#endif  // RIRUDIR_PLATFORM_HOST_LINETYPE_FILE_H_
