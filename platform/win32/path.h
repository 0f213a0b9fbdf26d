// Path spelling between the module and this system's files.
#ifndef RIRUDIR_PLATFORM_WIN32_PATH_H_
#define RIRUDIR_PLATFORM_WIN32_PATH_H_

#include <string>

namespace zcwin32 {

// Returns `path` with every backslash replaced by '/'. The module builds its
// paths Windows style ("<folder>\Menu\Rirudir.mnu"); the file layer calls this
// just before it touches the file system, so the module's strings stay as
// they are.
std::string NativePath(std::string path);

}  // namespace zcwin32

#endif  // RIRUDIR_PLATFORM_WIN32_PATH_H_
