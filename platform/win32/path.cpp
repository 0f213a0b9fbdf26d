/*
 * Swaps backslashes for '/' in its own copy of the path.
 */
#include "platform/win32/path.h"

#include <algorithm>

namespace zcwin32 {

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace zcwin32
