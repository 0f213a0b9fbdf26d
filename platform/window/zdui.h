// The whole window layer for the module: windows and messages, controls,
// dialogs and the host's dialog classes, boxes, file dialogs and resources,
// with the core classes (objects, errors, files, archives, string lists).
#ifndef RIRUDIR_PLATFORM_WINDOW_ZDUI_H_
#define RIRUDIR_PLATFORM_WINDOW_ZDUI_H_

#include "platform/window/afx_core.h"
#include "platform/window/boxes.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/resources.h"
#include "platform/window/win_types.h"
#include "platform/window/wnd.h"

#endif  // RIRUDIR_PLATFORM_WINDOW_ZDUI_H_
