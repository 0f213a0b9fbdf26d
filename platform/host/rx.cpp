/*
 * Keeps a process-wide table of named services and implements the two it starts with: a loader for
 * shared-object modules and a list of commands. A module is opened, told of the attach, recorded
 * and then initialised through its entry point; unloading sends the unload message, then the
 * detach, and closes the library last. The address of a module's record serves as its appId, so
 * the record has to stay in place while the module is loaded. Commands are found by a linear
 * search that ignores case, with global names tried before local ones.
 */
#include "platform/host/rx.h"

#include <dlfcn.h>

#include <algorithm>

#include "platform/host/editor.h"
#include "platform/host/store.h"
#include "platform/host/sysvars.h"

using zchost::detail::EqualsNoCase;

ZCRX_DEFINE_MEMBERS(ZcRxDictionary, ZcRxObject, "")
ZCRX_DEFINE_MEMBERS(ZcRxDynamicLinker, ZcRxObject, "")
ZCRX_DEFINE_MEMBERS(ZcEdCommand, ZcRxObject, "")
ZCRX_DEFINE_MEMBERS(ZcEdCommandStack, ZcRxObject, "")

ZcRxObject* ZcRxDictionary::at(const char* key) const {
  // The map is keyed by std::string, and building one from a null pointer is undefined, so null is
  // answered before the search.
  if (key == nullptr) return nullptr;
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second.get();
}

ZcRxObject* ZcRxDictionary::atPut(const char* key, ZcRxObject* object) {
  // For a new key operator[] makes an empty slot and release() gives null. For a known key
  // release() hands the old object over undeleted, so reset() finds nothing to destroy.
  std::unique_ptr<ZcRxObject>& slot = entries_[key];
  ZcRxObject* previous = slot.release();
  slot.reset(object);
  return previous;
}

bool ZcRxDictionary::has(const char* key) const {
  // A key stored with a null object counts as absent, because at() gives null for both cases.
  return at(key) != nullptr;
}

ZcRxDictionary* zcrxSysRegistry() {
  // Built once, on the first call, and never deleted, so the services stay usable while other
  // static objects are being destroyed at exit.
  static ZcRxDictionary* registry = [] {
    auto* r = new ZcRxDictionary;
    r->atPut(ZCRX_DYNAMIC_LINKER, new ZcRxDynamicLinker);
    r->atPut(ZCRX_COMMAND_DOCK, new ZcEdCommandStack);
    return r;
  }();
  return registry;
}

// ---------------------------------------------------------------- linker

ZcRxDynamicLinker::~ZcRxDynamicLinker() {
  unloadAll();
}

namespace {

// The platform's module notification: (module, reason, reserved) -> accepted.
using ModuleNotifyFunction = int (*)(void*, unsigned long, void*);
constexpr unsigned long kProcessDetach = 0, kProcessAttach = 1;

// Sends a module the detach notification, when it takes one, and closes it.
void DetachAndClose(void* handle) {
  auto notify = reinterpret_cast<ModuleNotifyFunction>(dlsym(handle, "DllMain"));
  // The notification has to come before dlclose, which may unmap the code it runs. Its answer is
  // ignored: a detach cannot be refused.
  if (notify != nullptr) notify(handle, kProcessDetach, nullptr);
  dlclose(handle);
}

}  // namespace

bool ZcRxDynamicLinker::loadModule(const std::string& path, bool printIt) {
  for (const auto& m : modules_)
    if (m->path == path) return true;
  // RTLD_NOW resolves every function the module needs at this point, so a missing one fails the
  // load and not a later command. RTLD_LOCAL keeps its symbols from satisfying other modules'
  // lookups.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    zcutPrintf("\nUnable to load %s: %s\n", path.c_str(), why != nullptr ? why : "unknown error");
    return false;
  }
  // A module may export the attach and detach notification of its platform
  // (DllMain); as that platform's loader does, a module that answers the
  // attach with false is not loaded.
  auto notify = reinterpret_cast<ModuleNotifyFunction>(dlsym(handle, "DllMain"));
  if (notify != nullptr && !notify(handle, kProcessAttach, nullptr)) {
    zcutPrintf("\nUnable to load %s: the module refused to attach.\n", path.c_str());
    // No detach is sent here; that goes to modules that accepted the attach.
    dlclose(handle);
    return false;
  }
  auto entry = reinterpret_cast<ZcRxEntryPointFunction>(dlsym(handle, "zcrxEntryPoint"));
  if (entry == nullptr) {
    zcutPrintf("\n%s is not a loadable module: no zcrxEntryPoint.\n", path.c_str());
    DetachAndClose(handle);
    return false;
  }
  auto module = std::make_unique<Module>();
  module->path = path;
  module->handle = handle;
  module->entry = entry;
  Module* m = module.get();
  // The record is listed before the entry point runs, so a module can call registerAppMDIAware
  // with its appId while handling kInitAppMsg. Each record is its own allocation, so the appId
  // survives growth of the vector.
  modules_.push_back(std::move(module));
  if (m->entry(ZcRx::kInitAppMsg, m) != ZcRx::kRetOK) {
    zcutPrintf("\n%s refused to initialise.\n", path.c_str());
    modules_.pop_back();
    DetachAndClose(handle);
    return false;
  }
  if (printIt) zcutPrintf("\n%s loaded.\n", path.c_str());
  return true;
}

bool ZcRxDynamicLinker::unloadModule(const std::string& path, bool printIt) {
  auto it = std::find_if(modules_.begin(), modules_.end(),
                         [&](const auto& m) { return m->path == path; });
  if (it == modules_.end()) return false;
  (*it)->entry(ZcRx::kUnloadAppMsg, it->get());
  DetachAndClose((*it)->handle);
  modules_.erase(it);
  if (printIt) zcutPrintf("\n%s unloaded.\n", path.c_str());
  return true;
}

// The appId is compared with record addresses and never dereferenced, so an unknown pointer, null
// included, simply gives false.
bool ZcRxDynamicLinker::registerAppMDIAware(void* appId) {
  for (auto& m : modules_)
    if (m.get() == appId) {
      m->mdiAware = true;
      return true;
    }
  return false;
}

bool ZcRxDynamicLinker::isAppMDIAware(void* appId) const {
  for (const auto& m : modules_)
    if (m.get() == appId) return m->mdiAware;
  return false;
}

// Modules start locked. The flag is only recorded here; unloadModule does not consult it.
bool ZcRxDynamicLinker::unlockApplication(void* appId) {
  for (auto& m : modules_)
    if (m.get() == appId) {
      m->unlocked = true;
      return true;
    }
  return false;
}

bool ZcRxDynamicLinker::isApplicationLocked(void* appId) const {
  for (const auto& m : modules_)
    if (m.get() == appId) return !m->unlocked;
  return false;
}

std::vector<std::string> ZcRxDynamicLinker::loadedModules() const {
  std::vector<std::string> out;
  for (const auto& m : modules_) out.push_back(m->path);
  return out;
}

// Reverse order lets a module that relies on an earlier one shut down while that one is still
// loaded. Paths are unique in the list, so each pass removes exactly the last record and the loop
// ends.
void ZcRxDynamicLinker::unloadAll() {
  while (!modules_.empty()) unloadModule(modules_.back()->path);
}

bool zcrxRegisterAppMDIAware(void* appId) {
  ZcRxDynamicLinker* linker = zcrxDynamicLinker;
  return linker != nullptr && linker->registerAppMDIAware(appId);
}

// ---------------------------------------------------------------- command stack

namespace {
// ExecuteCommandLine splits its line at white space, so a name holding a blank could never be
// typed.
bool ValidName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c == ' ' || *c == '\t' || *c == '\n') return false;
  return true;
}
}  // namespace

Zcad::ErrorStatus ZcEdCommandStack::addCommand(const char* groupName, const char* globalName,
                                               const char* localName, int flags,
                                               ZcRxFunctionPtr function) {
  if (!ValidName(groupName) || !ValidName(globalName) || function == nullptr)
    return Zcad::eInvalidInput;
  std::string local = localName != nullptr && *localName != '\0' ? localName : globalName;
  if (!ValidName(local.c_str())) return Zcad::eInvalidInput;
  ZcEdCommand* existing = nullptr;
  // Each new name is checked against both global and local names. With "Grafon"/"Wykres"
  // registered, a new global name "WYKRES" is refused, since one typed word could otherwise mean
  // two commands.
  if (lookupCmd(globalName, existing) == Zcad::eOk ||
      lookupCmd(local.c_str(), existing) == Zcad::eOk)
    return Zcad::eDuplicateKey;
  commands_.push_back(std::make_unique<ZcEdCommand>(groupName, globalName, local, flags, function));
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcEdCommandStack::lookupGlobalCmd(const char* name, ZcEdCommand*& command) const {
  // Cleared first, so a failed lookup never leaves the caller with an old pointer.
  command = nullptr;
  if (name == nullptr) return Zcad::eKeyNotFound;
  for (const auto& c : commands_)
    if (EqualsNoCase(c->globalName(), name)) {
      command = c.get();
      return Zcad::eOk;
    }
  return Zcad::eKeyNotFound;
}

Zcad::ErrorStatus ZcEdCommandStack::lookupLocalCmd(const char* name, ZcEdCommand*& command) const {
  command = nullptr;
  if (name == nullptr) return Zcad::eKeyNotFound;
  for (const auto& c : commands_)
    if (EqualsNoCase(c->localName(), name)) {
      command = c.get();
      return Zcad::eOk;
    }
  return Zcad::eKeyNotFound;
}

Zcad::ErrorStatus ZcEdCommandStack::lookupCmd(const char* name, ZcEdCommand*& command) const {
  if (lookupGlobalCmd(name, command) == Zcad::eOk) return Zcad::eOk;
  return lookupLocalCmd(name, command);
}

Zcad::ErrorStatus ZcEdCommandStack::removeCmd(const char* groupName, const char* globalName) {
  if (groupName == nullptr || globalName == nullptr) return Zcad::eKeyNotFound;
  auto it = std::find_if(commands_.begin(), commands_.end(), [&](const auto& c) {
    return EqualsNoCase(c->groupName(), groupName) && EqualsNoCase(c->globalName(), globalName);
  });
  if (it == commands_.end()) return Zcad::eKeyNotFound;
  // Destroys the command, so pointers obtained from a lookup or from commands() are invalid
  // afterwards.
  commands_.erase(it);
  return Zcad::eOk;
}

Zcad::ErrorStatus ZcEdCommandStack::removeGroup(const char* groupName) {
  if (groupName == nullptr) return Zcad::eKeyNotFound;
  std::size_t before = commands_.size();
  std::erase_if(commands_, [&](const auto& c) { return EqualsNoCase(c->groupName(), groupName); });
  return commands_.size() < before ? Zcad::eOk : Zcad::eKeyNotFound;
}

std::vector<const ZcEdCommand*> ZcEdCommandStack::commands() const {
  std::vector<const ZcEdCommand*> out;
  for (const auto& c : commands_) out.push_back(c.get());
  return out;
}
