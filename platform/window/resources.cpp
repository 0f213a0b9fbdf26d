/*
 * Keeps the parsed resource scripts of the registered modules in one process-wide list and answers
 * look-ups by number from it. New modules go to the back and searches run from the back, so the
 * latest registration hides equal numbers in earlier ones. The extension module functions wrap
 * registration and release, keeping the handle in the caller's record.
 */
#include "platform/window/resources.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/host/input.h"

namespace zcwin {
namespace {

// The script is held by pointer so that it stays in place when the list grows or shrinks;
// templates handed out earlier survive other modules' changes.
struct Module {
  int handle;
  std::unique_ptr<ResourceScript> script;
};

// Allocated once and not destroyed, so it stays usable during program exit.
std::vector<Module>& Modules() {
  static std::vector<Module>* modules = new std::vector<Module>;
  return *modules;
}

}  // namespace

int RegisterResources(std::string_view rcText, std::string_view resourceHText, std::string* error,
                      std::string_view fileName) {
  static int next = 0;
  auto script = std::make_unique<ResourceScript>();
  if (!script->Parse(rcText, resourceHText, error, fileName)) return 0;
  // The counter moves only after a successful parse, so handles start at 1 and released ones are
  // not reused.
  Modules().push_back(Module{++next, std::move(script)});
  return next;
}

bool ReleaseResources(int module) {
  auto& modules = Modules();
  for (auto it = modules.begin(); it != modules.end(); ++it) {
    if (it->handle == module) {
      modules.erase(it);
      return true;
    }
  }
  return false;
}

const DialogTemplate* FindDialogTemplate(int id) {
  auto& modules = Modules();
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
    if (const DialogTemplate* t = it->script->FindDialog(id)) return t;
  }
  return nullptr;
}

const std::string* FindResString(unsigned id) {
  auto& modules = Modules();
  for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
    if (const std::string* s = it->script->FindString(id)) return s;
  }
  return nullptr;
}

}  // namespace zcwin

std::string LoadResString(unsigned id) {
  const std::string* s = zcwin::FindResString(id);
  return s == nullptr ? std::string() : *s;
}

bool AfxLoadString(unsigned id, std::string& text) {
  const std::string* s = zcwin::FindResString(id);
  text = s == nullptr ? std::string() : *s;
  return s != nullptr;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, std::string_view rcText,
                            std::string_view resourceHText, std::string_view fileName) {
  // A second call is a no-op.
  if (state.bInitialized) return TRUE;
  std::string error;
  int module = zcwin::RegisterResources(rcText, resourceHText, &error, fileName);
  if (module == 0) {
    zchost::WriteTranscript(error + "\n");
    return FALSE;
  }
  state.module = module;
  state.bInitialized = true;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state) {
  if (!state.bInitialized) return;
  zcwin::ReleaseResources(state.module);
  state.module = 0;
  state.bInitialized = false;
}
