#include "app/cadhost/options.h"

#include <cstdlib>
#include <string_view>

namespace cadhost {

bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error) {
  Options result;
  bool script_given = false;
  bool options_ended = false;
  bool port_given = false, grace_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // -h is the short form of --help, the one short option a person tries.
    if (!options_ended && arg == "-h") arg = "--help";
    if (options_ended || arg == "-" || !arg.starts_with("--")) {
      if (script_given) {
        *error = "only one script may be given, got '" + result.script + "' and '" +
                 std::string(arg) + "'";
        return false;
      }
      result.script = std::string(arg);
      script_given = true;
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    std::string name(arg);
    std::string value;
    bool has_value = false;
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      has_value = true;
    }
    if (name == "--port" || name == "--grace") {
      if (!has_value && i + 1 < args.size()) {
        value = args[++i];
        has_value = true;
      }
      const bool port = name == "--port";
      const long most = port ? 65535 : 86400;
      char* end = nullptr;
      long number = has_value && !value.empty() ? std::strtol(value.c_str(), &end, 10) : -1;
      if (!has_value || value.empty() || *end != '\0' || number < 0 || number > most) {
        *error = port ? "option '--port' needs a port number from 0 to 65535"
                      : "option '--grace' needs a number of seconds from 0 to 86400";
        return false;
      }
      (port ? result.port : result.grace) = static_cast<int>(number);
      (port ? port_given : grace_given) = true;
      continue;
    }
    if (name == "--codepage") {
      if (!has_value && i + 1 < args.size()) {
        value = args[++i];
        has_value = true;
      }
      if (value != "1250" && value != "1252") {
        *error = "option '--codepage' needs the code page 1250 or 1252";
        return false;
      }
      result.code_page = static_cast<unsigned>(std::atoi(value.c_str()));
      continue;
    }
    if (name == "--serve") {
      if (has_value) {
        *error = "option '--serve' takes no value";
        return false;
      }
      result.serve = true;
      continue;
    }
    if (name == "--timing" || name == "--strict" || name == "--help" || name == "--version") {
      if (has_value) {
        *error = "option '" + name + "' takes no value";
        return false;
      }
      if (name == "--timing") result.timing = true;
      if (name == "--strict") result.strict = true;
      if (name == "--help") result.help = true;
      if (name == "--version") result.version = true;
      continue;
    }
    std::string* target = nullptr;
    if (name == "--registry") target = &result.registry;
    if (name == "--in") target = &result.in;
    if (name == "--out") target = &result.out;
    if (name == "--svg") target = &result.svg;
    if (target == nullptr && name != "--module") {
      *error = "unknown option '" + name + "'";
      return false;
    }
    if (!has_value) {
      if (i + 1 == args.size()) {
        *error = "option '" + name + "' needs a file name";
        return false;
      }
      value = args[++i];
    }
    if (value.empty()) {
      *error = "option '" + name + "' needs a file name";
      return false;
    }
    if (target == nullptr) {
      result.modules.push_back(value);
    } else if (!target->empty()) {
      *error = "option '" + name + "' given twice";
      return false;
    } else {
      *target = value;
    }
  }
  if ((port_given || grace_given) && !result.serve) {
    *error = std::string("option '") + (port_given ? "--port" : "--grace") + "' needs '--serve'";
    return false;
  }
  if (result.serve && script_given) {
    *error = "'--serve' takes no script: the session is driven from the page";
    return false;
  }
  *options = std::move(result);
  return true;
}

std::string UsageText() {
  return "Usage: cadhost [OPTION]... [SCRIPT]\n"
         "   or: cadhost --serve [--port N] [--grace SECONDS] [OPTION]...\n"
         "Loads CAD modules, runs the command lines of SCRIPT (standard input when\n"
         "none is given or SCRIPT is '-') and saves the drawing.\n"
         "\n"
         "  --module FILE     load the module FILE (repeatable; default: rirudir.zrx\n"
         "                    beside cadhost)\n"
         "  --registry FILE   read the registry from the .reg file FILE (default:\n"
         "                    cadhost.reg beside cadhost, when it exists)\n"
         "  --in FILE         open the DXF drawing FILE before the script\n"
         "  --out FILE        save the drawing as DXF to FILE at the end\n"
         "  --svg FILE        draw the drawing as an SVG picture to FILE at the end\n"
         "  --serve           drive the session from a browser instead of a script:\n"
         "                    serves one page on 127.0.0.1 and prints its address\n"
         "                    (with the session's secret token); closing the page,\n"
         "                    Ctrl+C or another signal that ends a program ends\n"
         "                    the session and saves --out and --svg\n"
         "  --port N          the port of --serve (default 0: a free one)\n"
         "  --grace SECONDS   how long a served session waits, once its page is\n"
         "                    gone, for a page to take it over (a reload) before it\n"
         "                    ends (default 30)\n"
         "  --codepage N      the Windows code page (1250 or 1252; default 1250) of\n"
         "                    data files and profiles that are not UTF-8, and of the\n"
         "                    names profiles are saved with\n"
         "  --timing          print the wall time of each command on standard error\n"
         "  --strict          fail when an object is left open after a command\n"
         "  -h, --help        print this text and exit\n"
         "  --version         print the version and exit\n"
         "\n"
         "Each line of the script is typed at the command line: a command name or\n"
         "the answer to the waiting prompt (an empty line is Enter, ESC cancels);\n"
         "while a dialog is open, lines are dialog actions. Lines starting with ';'\n"
         "are comments. A line QUIT, or the end of the input, ends the session; when\n"
         "that happens while a prompt or dialog waits, the host answers Escape, saves\n"
         "what was asked and exits with status 1.\n"
         "\n"
         "Dialog actions (ID is a control id of the dialog's template):\n"
         "  click ID, dblclick ID     press the control (2 closes most dialogs)\n"
         "  clickat ID X Y            press at pixel X,Y of the control\n"
         "  cell ID ROW COL           click a cell of a report list\n"
         "  item ID N, tab ID N       click the N-th visible tree item, tab N\n"
         "  select ID N               choose entry N of a combo box\n"
         "  key NAME, type TEXT       a key (ENTER ESC TAB UP DOWN ...), characters\n"
         "  hover ID                  rest the mouse on the control (its tool tip)\n"
         "  dump, snapshot FILE.svg   print the dialog's controls, draw it as SVG\n"
         "Message boxes take OK, YES, NO, CANCEL or ESC; file dialogs take a path.\n"
         "README.md explains the commands, the control ids of each dialog and the\n"
         "files.\n"
         "\n"
         "Exit status: 0 success, 1 the run failed, 2 wrong command line.\n";
}

// Starting from a std::string makes + join the texts; two plain literals could not be added.
std::string VersionText() {
  return std::string("cadhost ") + CADHOST_VERSION + "\n";
}

}  // namespace cadhost
