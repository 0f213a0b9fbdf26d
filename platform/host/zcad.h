// The CAD host interface: everything a module and the host program use.
//   geometry.h  points, vectors, matrices, extents
//   dbcore.h    status codes, open modes, ids, handles, database objects
//   color.h     colour values and the 256-colour palette
//   entities.h  lines, arcs, circles, polylines, points, texts, hatches, leaders
//   tables.h    the drawing database and its symbol tables
//   dictionary.h dictionaries (named objects, extension dictionaries)
//   xrecord.h   records of typed values
//   editor.h    prompts, selection sets, coordinate systems, system
//               variables, host commands, result buffers
//   progress.h  the status bar's progress meter
//   rx.h        system registry, module loading, command stack
//   session.h   the host session (namespace zchost) for the host program
//   input.h     the session's input source and transcript
#ifndef RIRUDIR_PLATFORM_HOST_ZCAD_H_
#define RIRUDIR_PLATFORM_HOST_ZCAD_H_

#include "platform/host/color.h"
#include "platform/host/dbcore.h"
#include "platform/host/dictionary.h"
#include "platform/host/editor.h"
#include "platform/host/entities.h"
#include "platform/host/geometry.h"
#include "platform/host/input.h"
#include "platform/host/progress.h"
#include "platform/host/rx.h"
#include "platform/host/session.h"
#include "platform/host/tables.h"
#include "platform/host/xrecord.h"

#endif  // RIRUDIR_PLATFORM_HOST_ZCAD_H_
