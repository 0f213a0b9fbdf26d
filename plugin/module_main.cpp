// The module's load and unload hooks, the counterpart of a Windows module's
// attach and detach notifications: they run when the host opens and closes
// the shared object, before the first and after the last entry-point call.
#include "plugin/entry.h"
#include "resources/embedded.h"

namespace {

[[gnu::constructor]] void AttachModule() {
  ModuleAttach(RirudirResourceScript(), RirudirResourceHeader());
}

[[gnu::destructor]] void DetachModule() {
  ModuleDetach();
}

}  // namespace

// Keeps the entry point's object file in the module, so that it is exported.
[[gnu::used]] const auto rirudirEntryPoint = &zcrxEntryPoint;
