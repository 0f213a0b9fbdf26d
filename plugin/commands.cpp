#include "plugin/commands.h"

#include <string>

#include "cad/registry_key.h"
#include "commands/approximation.h"
#include "commands/area.h"
#include "dialogs/analysis_cli.h"
#include "dialogs/grafon_cli.h"
#include "dialogs/grafon_dlg.h"
#include "dialogs/grafon_edit.h"
#include "dialogs/oznacz_dlg.h"
#include "model/persistent_model.h"
#include "platform/host/zcad.h"

namespace {

constexpr CommandEntry kCommands[] = {
    {"Grafon", CommandGrafon},
    {"Oznacz", CommandOznacz},
    {"Aproksymacja", CommandAproksymacja},
    {"Powierzchnia", CommandPowierzchnia},
    {"Rirudir", CommandRirudir},
    {"-Grafon", CommandGrafonLine},
    {"GrafonEdytuj", CommandGrafonEdytuj},
    {"-GrafonEdytuj", CommandGrafonEdytujLine},
    {"-Powierzchnia", CommandPowierzchniaLine},
    {"-Aproksymacja", CommandAproksymacjaLine},
};

constexpr char kInstallKey[] = "SOFTWARE\\TRELAN\\Rirudir";
constexpr char kInstallValue[] = "Path";
constexpr char kMenuFile[] = "\\Menu\\Rirudir.mnu";

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const CommandEntry> CommandTable() {
  return kCommands;
}

void CommandGrafon() {
  Grafon_dlg dialog(nullptr);
  dialog.model.CopyFrom(PersistentModel());
  dialog.DoModal();
  // Copied back whatever DoModal returned, so the dialog's model must hold what is to persist even
  // after a cancel.
  PersistentModel().CopyFrom(dialog.model);
}

void CommandOznacz() {
  Oznacz_dlg dialog(nullptr);
  dialog.DoModal();
}

void CommandRirudir() {
  if (zcedIsMenuGroupLoaded(kMenuGroup) != 0) {
    zcedCommand(RTSTR, "MENUUNLOAD", RTSTR, kMenuGroup, RTNONE);
    return;
  }
  // The menu file brings its own leading backslash, so the setting is joined as it stands.
  const std::string path = ReadMachineSetting(kInstallKey, kInstallValue) + kMenuFile;
  zcedCommand(RTSTR, "MENULOAD", RTSTR, path.c_str(), RTNONE);
}
