// A test module whose attach notification fails, as the real module's does
// when its resources cannot be registered: the host must not load it, and
// its entry point must never run.
#include "platform/host/zcad.h"

extern "C" [[gnu::visibility("default")]] int DllMain(void*, unsigned long reason, void*) {
  return reason == 1 ? 0 : 1;
}

extern "C" [[gnu::visibility("default")]] ZcRx::AppRetCode zcrxEntryPoint(ZcRx::AppMsgCode msg,
                                                                           void*) {
  if (msg == ZcRx::kInitAppMsg) zcutPrintf("\nThe refused module was initialised.");
  return ZcRx::kRetOK;
}
