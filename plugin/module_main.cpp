// The module's attach and detach notification, DllMain as the platform's
// loader calls it: after the shared object is opened and before the first
// entry-point call (attach), and after the last one, before it is closed
// (detach). An attach whose resource registration fails answers false, and
// the loader refuses the module.
#include "plugin/entry.h"
#include "resources/embedded.h"

namespace {

constexpr unsigned long kProcessDetach = 0, kProcessAttach = 1;

}  // namespace

extern "C" [[gnu::visibility("default")]] int DllMain(void* /*instance*/, unsigned long reason,
                                                      void* /*reserved*/) {
  if (reason == kProcessAttach) return ModuleAttach(RirudirResourceScript(), RirudirResourceHeader());
  if (reason == kProcessDetach) ModuleDetach();
  return 1;
}

// Keeps the entry point's object file in the module, so that it is exported.
[[gnu::used]] const auto rirudirEntryPoint = &zcrxEntryPoint;
