// The command line of cadhost.
#ifndef RIRUDIR_APP_CADHOST_OPTIONS_H_
#define RIRUDIR_APP_CADHOST_OPTIONS_H_

#include <string>
#include <vector>

namespace cadhost {

struct Options {
  std::vector<std::string> modules;  // in load order; empty: the default module
  std::string registry;              // empty: the default registry file, if present
  std::string in;                    // DXF drawing opened before the script
  std::string out;                   // DXF drawing saved at the end
  std::string svg;                   // SVG picture saved at the end
  std::string script;                // empty or "-": standard input
  bool serve = false;                // --serve: the session is driven from a browser page
  int port = 0;                      // --port: the port of --serve (0: a free one)
  int grace = 30;                    // --grace: seconds a served session waits for a page
  unsigned code_page = 1250;         // --codepage: of files not in UTF-8 (1250 or 1252)
  bool timing = false;
  bool strict = false;
  bool help = false;
  bool version = false;
};

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the run failed (see the messages on stderr)
inline constexpr int kExitUsage = 2;   // the command line was wrong

// Parses the arguments after the program name. Options take their value as
// the next argument or after '=' ("--out=a.dxf"); "--" ends the options.
// Returns true and fills *options, or returns false and stores a one-line
// message in *error.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

// The text of --help, and the line --version prints.
std::string UsageText();
std::string VersionText();

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_OPTIONS_H_
