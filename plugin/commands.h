// The module's command table and its short command bodies.
//
// Every command is registered in the command group "Rirudir" with the same
// global and local name and the transparent-command flag. The bodies of the
// analysis commands and of "-Grafon" live with their own code; the three
// short ones are here.
#ifndef RIRUDIR_PLUGIN_COMMANDS_H_
#define RIRUDIR_PLUGIN_COMMANDS_H_

#include <span>

// The command group of every command of the module.
inline constexpr char kCommandGroup[] = "Rirudir";
// The menu group of the module's menu file.
inline constexpr char kMenuGroup[] = "Rirudir1_1";

struct CommandEntry {
  const char* name;  // global and local name
  void (*body)();
};

// The commands in registration order: "Grafon", "Oznacz", "Aproksymacja",
// "Powierzchnia", "Rirudir", then the command-line chart command "-Grafon"
// and the edit of a drawn chart, "GrafonEdytuj" and "-GrafonEdytuj".
std::span<const CommandEntry> CommandTable();

// "Grafon": runs the chart dialog on a copy of the persistent model and
// copies the dialog's model back however the dialog was closed.
void CommandGrafon();

// "Oznacz": runs the point marking dialog.
void CommandOznacz();

// "Rirudir": unloads the menu group when it is loaded, otherwise loads it
// from "\Menu\Rirudir.mnu" under the installation folder. A failed read of
// the installation folder raises RegistryReadError after its error boxes;
// then no menu is loaded.
void CommandRirudir();

#endif  // RIRUDIR_PLUGIN_COMMANDS_H_
