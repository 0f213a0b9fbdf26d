// The resources of the modules that registered with the window layer: their
// dialog templates and string tables, read from Windows resource scripts.
//
// A module registers when it attaches (an extension module's registration)
// and releases its registration when it detaches. Look-ups by number search
// the modules from the most recently registered one, so a module's own
// templates and strings are found first.
#ifndef RIRUDIR_PLATFORM_WINDOW_RESOURCES_H_
#define RIRUDIR_PLATFORM_WINDOW_RESOURCES_H_

#include <string>
#include <string_view>

#include "platform/window/resource_script.h"
#include "platform/window/win_types.h"

namespace zcwin {

// Reads `rcText` (named `fileName` in messages) with `resourceHText` as its
// resource.h and registers the result. Returns a module handle (never 0) on
// success; on failure returns 0, registers nothing and sets *error to
// "file:line: what" when error is not null.
int RegisterResources(std::string_view rcText, std::string_view resourceHText,
                      std::string* error = nullptr, std::string_view fileName = "resource.rc");
// Drops the registration. Returns false for a handle that is not registered.
bool ReleaseResources(int module);

// The template numbered id, or nullptr. Valid until its module is released.
const DialogTemplate* FindDialogTemplate(int id);
// The string numbered id, or nullptr.
const std::string* FindResString(unsigned id);

}  // namespace zcwin

// The string numbered id of the registered string tables, or "" when there
// is none.
std::string LoadResString(unsigned id);
// Stores the string numbered id in `text`; returns false (text emptied) when
// there is none.
bool AfxLoadString(unsigned id, std::string& text);

// The module record of an extension module, as its attach code keeps it.
struct AFX_EXTENSION_MODULE {
  bool bInitialized = false;
  int module = 0;  // the handle RegisterResources returned
};
// Registers the module's resource script; false (with the reason on the
// transcript) when it cannot be read.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, std::string_view rcText,
                            std::string_view resourceHText, std::string_view fileName);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state);

#endif  // RIRUDIR_PLATFORM_WINDOW_RESOURCES_H_
