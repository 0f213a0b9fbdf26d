#include "plugin/entry.h"

#include "dialogs/grafon_dlg.h"
#include "platform/window/resources.h"
#include "plugin/commands.h"

namespace {

// The module's registration with the window layer.
AFX_EXTENSION_MODULE resourceModule;

constexpr char kVersionLine[] = "Rirudir v1.1(10.04.2012)";

}  // namespace

bool ModuleAttach(const char* resourceScript, const char* resourceHeader) {
  if (resourceModule.bInitialized) return true;
  return AfxInitExtensionModule(resourceModule, resourceScript, resourceHeader, "rirudir.rc") !=
         FALSE;
}

void ModuleDetach() {
  if (resourceModule.bInitialized) AfxTermExtensionModule(resourceModule);
}

bool ModuleAttached() {
  return resourceModule.bInitialized;
}

void OnLoad() {
  zcutPrintf("\n");
  zcutPrintf("%s", kVersionLine);
  zcutPrintf("\n");
  zcutPrintf("%s\n", kProductCaption);
  ZcEdCommandStack* commands = zcedRegCmds;
  if (commands == nullptr) return;
  for (const CommandEntry& command : CommandTable()) {
    // A name already taken (by another module) is refused by the host; the
    // module starts without that command, as the table is not examined.
    commands->addCommand(kCommandGroup, command.name, command.name, ZCRX_CMD_TRANSPARENT,
                         command.body);
  }
}

extern "C" ZcRx::AppRetCode zcrxEntryPoint(ZcRx::AppMsgCode message, void* appId) {
  if (!ModuleAttached()) return ZcRx::kRetOK;
  switch (message) {
    case ZcRx::kInitAppMsg:
      if (ZcRxDynamicLinker* linker = zcrxDynamicLinker) linker->unlockApplication(appId);
      zcrxRegisterAppMDIAware(appId);
      OnLoad();
      break;
    case ZcRx::kUnloadAppMsg:
      if (ZcEdCommandStack* commands = zcedRegCmds) commands->removeGroup(kCommandGroup);
      break;
    default:
      break;
  }
  return ZcRx::kRetOK;
}
