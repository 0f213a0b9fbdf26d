// Run-time extension services: the system registry of named services, the
// dynamic linker that loads modules, and the command stack.
#ifndef RIRUDIR_PLATFORM_HOST_RX_H_
#define RIRUDIR_PLATFORM_HOST_RX_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/dbcore.h"

namespace ZcRx {
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace ZcRx

// The module entry point a module exports (extern "C").
using ZcRxEntryPointFunction = ZcRx::AppRetCode (*)(ZcRx::AppMsgCode msg, void* appId);

#define ZCRX_COMMAND_DOCK "ZCAD_REGISTERED_COMMANDS"
#define ZCRX_DYNAMIC_LINKER "DynamicLinker"

// A dictionary of named objects; the system registry is one.
class ZcRxDictionary : public ZcRxObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcRxDictionary)
  // The entry, or null.
  ZcRxObject* at(const char* key) const;
  // Stores `object` (the dictionary owns it) and returns the previous entry
  // of that key, which the caller then owns, or null.
  ZcRxObject* atPut(const char* key, ZcRxObject* object);
  bool has(const char* key) const;
  std::size_t numEntries() const { return entries_.size(); }

 private:
  std::map<std::string, std::unique_ptr<ZcRxObject>> entries_;
};

// The system registry: holds "DynamicLinker" and "ZCAD_REGISTERED_COMMANDS".
ZcRxDictionary* zcrxSysRegistry();

// Loads and unloads modules (shared objects exporting zcrxEntryPoint).
class ZcRxDynamicLinker : public ZcRxObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcRxDynamicLinker)
  // Loads the module at `path` and sends it kInitAppMsg. False (with a
  // message on the command line) when it does not load, has no entry point
  // or its entry point does not return kRetOK; a module already loaded is
  // not loaded twice (true).
  bool loadModule(const std::string& path, bool printIt = false);
  // Sends kUnloadAppMsg and unloads. False when not loaded.
  bool unloadModule(const std::string& path, bool printIt = false);
  // Marks the module (by the app id passed to its entry point) as able to
  // work with several drawings. False for an unknown id.
  bool registerAppMDIAware(void* appId);
  bool isAppMDIAware(void* appId) const;
  // Marks the module as one the host may unload later instead of keeping it
  // loaded for the rest of the session. False for an unknown id.
  bool unlockApplication(void* appId);
  bool isApplicationLocked(void* appId) const;
  // Paths of the loaded modules in load order.
  std::vector<std::string> loadedModules() const;
  // Unloads every module, last loaded first.
  void unloadAll();
  ~ZcRxDynamicLinker() override;

 private:
  struct Module {
    std::string path;
    void* handle = nullptr;
    ZcRxEntryPointFunction entry = nullptr;
    bool mdiAware = false;
    bool unlocked = false;
  };
  std::vector<std::unique_ptr<Module>> modules_;
};

#define zcrxDynamicLinker ZcRxDynamicLinker::cast(zcrxSysRegistry()->at(ZCRX_DYNAMIC_LINKER))

// Module-side registration: the same as the linker's registerAppMDIAware.
bool zcrxRegisterAppMDIAware(void* appId);

// Command flags.
#define ZCRX_CMD_MODAL 0x00000000
#define ZCRX_CMD_TRANSPARENT 0x00000001
#define ZCRX_CMD_USEPICKSET 0x00000002
#define ZCRX_CMD_REDRAW 0x00000004
#define ZCRX_CMD_NOINTERNALLOCK 0x00004000
#define ZCRX_CMD_DOCREADLOCK 0x00080000

using ZcRxFunctionPtr = void (*)();

class ZcEdCommand : public ZcRxObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcEdCommand)
  ZcEdCommand(std::string group, std::string globalName, std::string localName, int flags,
              ZcRxFunctionPtr function)
      : group_(std::move(group)),
        global_(std::move(globalName)),
        local_(std::move(localName)),
        flags_(flags),
        function_(function) {}
  const char* globalName() const { return global_.c_str(); }
  const char* localName() const { return local_.c_str(); }
  const char* groupName() const { return group_.c_str(); }
  int commandFlags() const { return flags_; }
  ZcRxFunctionPtr functionAddr() const { return function_; }

 private:
  std::string group_, global_, local_;
  int flags_;
  ZcRxFunctionPtr function_;
};

// Commands by group. Names are compared without regard to case; a global
// name is unique across groups, and so is a local name.
class ZcEdCommandStack : public ZcRxObject {
 public:
  ZCRX_DECLARE_MEMBERS(ZcEdCommandStack)
  // eDuplicateKey when either name is already registered (nothing added);
  // eInvalidInput for an empty group or global name, a name with spaces or
  // a null function. An empty local name is the global name.
  Zcad::ErrorStatus addCommand(const char* groupName, const char* globalName, const char* localName,
                               int flags, ZcRxFunctionPtr function);
  // eOk with `command` set (the stack keeps ownership), else eKeyNotFound.
  Zcad::ErrorStatus lookupGlobalCmd(const char* name, ZcEdCommand*& command) const;
  Zcad::ErrorStatus lookupLocalCmd(const char* name, ZcEdCommand*& command) const;
  // Global name first, then local name.
  Zcad::ErrorStatus lookupCmd(const char* name, ZcEdCommand*& command) const;
  Zcad::ErrorStatus removeCmd(const char* groupName, const char* globalName);
  // Removes every command of the group; eKeyNotFound when it has none.
  Zcad::ErrorStatus removeGroup(const char* groupName);
  std::size_t numCommands() const { return commands_.size(); }
  // The commands in registration order.
  std::vector<const ZcEdCommand*> commands() const;

 private:
  std::vector<std::unique_ptr<ZcEdCommand>> commands_;
};

#define zcedRegCmds ZcEdCommandStack::cast(zcrxSysRegistry()->at(ZCRX_COMMAND_DOCK))

#endif  // RIRUDIR_PLATFORM_HOST_RX_H_
