// A canonical text form of drawn entities, one line per entity, for tests
// that compare a whole drawing against a checked dump:
//
//   LINE layer=0 color=252 ltype=HIDDEN ltscale=1 (0,0,0)-(0,20,0)
//   MTEXT layer=0 color=256 ltype=ByLayer ltscale=1 (10,-4,0) h=2 att=2 rot=0 "10"
//
// Numbers are printed with up to six significant digits, -0 as 0.
#ifndef RIRUDIR_RENDER_ENTITY_DUMP_H_
#define RIRUDIR_RENDER_ENTITY_DUMP_H_

#include <string>

#include "cad/types.h"

// One line (ended by "\n") per id of `ids`, in list order. An id that does
// not open gives "UNOPENED".
std::string DumpEntities(const EntityIdList& ids);

#endif  // RIRUDIR_RENDER_ENTITY_DUMP_H_
