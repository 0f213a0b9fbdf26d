// The module's frame: attach and detach, and the one exported entry point.
//
// When the module is loaded its resources (dialog templates and string
// table) are registered with the window layer; when that fails the module
// refuses to start: its entry point then does nothing. When it is unloaded
// the registration is released. In between, the host calls zcrxEntryPoint
// with message 1 (initialise: banner and command table) and message 2
// (unload: the command group is removed).
#ifndef RIRUDIR_PLUGIN_ENTRY_H_
#define RIRUDIR_PLUGIN_ENTRY_H_

#include "platform/host/zcad.h"

// Module attach: registers `resourceScript` and `resourceHeader` (the texts of
// the module's .rc file and resource.h) with the window layer. Returns true on
// success; on failure the window layer prints why, nothing is registered and
// the module stays refused until a later attach succeeds.
bool ModuleAttach(const char* resourceScript, const char* resourceHeader);

// Module detach: releases the registration of ModuleAttach. Does nothing when
// the module is not attached.
void ModuleDetach();

// True between a successful ModuleAttach and ModuleDetach.
bool ModuleAttached();

// Prints the load banner and registers the command table.
void OnLoad();

// The entry point the host calls. Message 1: lets the host unload the module
// later, marks it able to work with several drawings, then OnLoad. Message 2:
// removes the command group "Rirudir". Other messages: nothing. Always
// returns kRetOK; a refused module (failed attach) does nothing at all.
extern "C" ZcRx::AppRetCode zcrxEntryPoint(ZcRx::AppMsgCode message, void* appId);

#endif  // RIRUDIR_PLUGIN_ENTRY_H_
