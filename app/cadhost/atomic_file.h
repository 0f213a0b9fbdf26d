// cadhost saves its drawings and pictures through the file layer's atomic
// file: see platform/win32/atomic_file.h.
#ifndef RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_
#define RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_

#include "platform/win32/atomic_file.h"

namespace cadhost {

using AtomicFile = zcwin32::AtomicFile;

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_ATOMIC_FILE_H_
