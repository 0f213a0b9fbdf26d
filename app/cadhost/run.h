// One run of cadhost: registry, drawing, modules, script, saved files.
#ifndef RIRUDIR_APP_CADHOST_RUN_H_
#define RIRUDIR_APP_CADHOST_RUN_H_

#include <istream>
#include <string>

#include "app/cadhost/options.h"

namespace cadhost {

// Runs the session `options` describe and returns the exit code.
// `program_dir` is the folder of the cadhost executable (the default module
// and registry file are looked up there); `standard_input` is read when the
// options name no script, with prompts when `terminal` is true. Errors go to
// standard error as "cadhost: what".
int Run(const Options& options, const std::string& program_dir, std::istream& standard_input,
        bool terminal);

}  // namespace cadhost

#endif  // RIRUDIR_APP_CADHOST_RUN_H_
