#include "dialogs/analysis_cli.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/text.h"
#include "dialogs/series_file.h"
#include "model/persistent_model.h"
#include "platform/host/zcad.h"
#include "platform/window/resources.h"
#include "resources/resource.h"

namespace {

// A number with twelve significant digits and `decimal` as its decimal
// mark, so that a spreadsheet of the series-file conventions reads it.
std::string Number(double value, char decimal) {
  if (std::isnan(value)) return "";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.12g", value);
  std::string text = buffer;
  for (char& c : text) {
    if (c == '.') c = decimal;
  }
  return text;
}

// Asks for the results file and writes `lines` to it. True when none was
// asked for or it was written; false (the command failed) on cancel or a
// file that could not be written.
bool WriteResults(const std::vector<std::string>& lines) {
  char answer[4096] = {};
  const std::string prompt = LoadResString(IDS_RESULT_FILE_PROMPT);
  if (zcedGetString(1, prompt.c_str(), answer, sizeof answer) != RTNORM) return false;
  std::string path = answer;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    path = path.substr(1, path.size() - 2);
  if (path.empty()) return true;
  if (WriteLines(lines, path)) return true;
  PrintFailure(LoadResString(IDS_RESULT_FILE_CANNOT_WRITE) + path);
  return false;
}

}  // namespace

std::vector<std::string> AreaResultLines(const AreaResult& result, char column, char decimal) {
  const std::string sep(1, column);
  std::vector<std::string> lines;
  lines.push_back("Część" + sep + "Pole" + (result.inData ? sep + "Pole (dane)" : ""));
  const std::size_t rows = std::max(result.areas.size(), result.dataAreas.size());
  for (std::size_t i = 0; i < rows; ++i) {
    std::string line = std::to_string(i + 1) + sep;
    if (i < result.areas.size()) line += Number(result.areas[i], decimal);
    if (result.inData) {
      line += sep;
      if (i < result.dataAreas.size()) line += Number(result.dataAreas[i], decimal);
    }
    lines.push_back(line);
  }
  lines.push_back("razem" + sep + Number(result.total, decimal) +
                  (result.inData ? sep + Number(result.dataTotal, decimal) : ""));
  return lines;
}

std::vector<std::string> FitResultLines(const FitResult& result, char column, char decimal) {
  const std::string sep(1, column);
  std::vector<std::string> lines;
  lines.push_back("Wielkość" + sep + "Rysunek" + (result.inData ? sep + "Dane" : ""));
  struct Row {
    const char* name;
    double LineFit::*value;
  };
  for (const Row& row : {Row{"a", &LineFit::a}, Row{"b", &LineFit::b}, Row{"r", &LineFit::r},
                         Row{"s", &LineFit::s}}) {
    lines.push_back(std::string(row.name) + sep + Number(result.drawn.*row.value, decimal) +
                    (result.inData ? sep + Number(result.data.*row.value, decimal) : ""));
  }
  return lines;
}

void CommandPowierzchniaLine() {
  const AreaResult result = MeasureAreaUnderChart();
  // A script goes on only past a measured area: what follows is its file.
  if (!result.measured) {
    PrintFailure(LoadResString(result.failure));
    return;
  }
  const UIGraph& settings = PersistentModel();
  WriteResults(AreaResultLines(result, settings.columnSeparator, settings.decimalSeparator));
}

void CommandAproksymacjaLine() {
  const FitResult result = FitSelectedPoints();
  if (!result.fitted) {
    PrintFailure(LoadResString(IDS_FIT_NOTHING_FITTED));
    return;
  }
  const UIGraph& settings = PersistentModel();
  WriteResults(FitResultLines(result, settings.columnSeparator, settings.decimalSeparator));
}
