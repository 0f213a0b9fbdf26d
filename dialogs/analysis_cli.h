// The analysis commands for scripts: "-Powierzchnia" and "-Aproksymacja"
// ask what "Powierzchnia" and "Aproksymacja" ask, do and print what they
// do, and then ask for a file to write the results to (Enter for none): a
// table in the series-file conventions (a header line, the column
// separator and decimal mark of the current settings), written whole or
// not at all. A file that cannot be written fails the command with its name.
#ifndef RIRUDIR_DIALOGS_ANALYSIS_CLI_H_
#define RIRUDIR_DIALOGS_ANALYSIS_CLI_H_

#include <string>
#include <vector>

#include "commands/approximation.h"
#include "commands/area.h"

// The lines of the results file of an area: "Część;Pole" (and ";Pole
// (dane)" on a chart), one line per piece numbered from 1, then "razem".
std::vector<std::string> AreaResultLines(const AreaResult& result, char column, char decimal);

// The lines of the results file of a fit: "Wielkość;Rysunek" (and ";Dane"
// in data units), then the lines of a, b, r and s.
std::vector<std::string> FitResultLines(const FitResult& result, char column, char decimal);

void CommandPowierzchniaLine();
void CommandAproksymacjaLine();

#endif  // RIRUDIR_DIALOGS_ANALYSIS_CLI_H_
