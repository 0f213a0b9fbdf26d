#include "dialogs/grafon_cli.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "cad/input.h"
#include "cad/registry_key.h"
#include "cad/text.h"
#include "dialogs/grafon_edit.h"
#include "dialogs/message_edit_dlg.h"
#include "dialogs/series_file.h"
#include "model/chart_definition.h"
#include "model/persistent_model.h"
#include "model/profile_file.h"
#include "platform/host/zcad.h"
#include "platform/win32/crt.h"
#include "platform/win32/path.h"
#include "platform/window/resources.h"
#include "render/chart_record.h"
#include "render/grid_question.h"
#include "resources/resource.h"

namespace {

// Room for a long path typed at the command line.
constexpr std::size_t kAnswerSize = 4096;

// Asks for a text with the string-table prompt `promptId`. False when the
// user cancelled (Escape, or the end of a script).
bool AskText(unsigned promptId, std::string& answer) {
  std::string prompt = LoadResString(promptId);
  char buffer[kAnswerSize] = {};
  if (zcedGetString(1, prompt.c_str(), buffer, sizeof buffer) != RTNORM) return false;
  answer = buffer;
  return true;
}

// A path as typed: surrounding blanks and one pair of double quotes (as
// CAD users quote paths with blanks) removed.
std::string CleanPath(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  text.erase(0, start);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  return text;
}

void ReportUnreadable(const std::string& path, const std::string& why = std::string()) {
  PrintFailure(LoadResString(IDS_CLI_CANNOT_READ) + path + (why.empty() ? "" : " (" + why + ")"));
}

// Where a profile answer points. A bare name that is no file here is looked
// up in the installation's profile folder, where the chart dialog keeps its
// profiles, with ".swc" added when it has no extension; a name with a folder
// is taken as it stands.
std::string ResolveProfilePath(const std::string& answer) {
  if (answer.find_first_of("/\\") != std::string::npos ||
      std::filesystem::exists(zcwin32::NativePath(answer)))
    return answer;
  std::string installFolder;
  try {
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, false);
    if (!key.Open("SOFTWARE\\TRELAN\\Rirudir")) return answer;
    installFolder = key.ReadString("Path");
    key.Close();
  } catch (const RegistryReadError&) {
    return answer;
  }
  std::string name = answer;
  if (name.find('.') == std::string::npos) name += ".swc";
  std::string inFolder = installFolder + "\\Profile\\" + name;
  return std::filesystem::exists(zcwin32::NativePath(inFolder)) ? inFolder : answer;
}

// The working model: the profile's settings, or those of the persistent
// model. Series data never come from either; the files give them.
std::unique_ptr<UIGraph> StartModel(const std::string& profile) {
  if (profile.empty()) {
    auto chart = std::make_unique<UIGraph>();
    CopyDefinition(PersistentModel(), *chart);
    for (int i = 0; i < chart->seriesCount; ++i) {
      chart->seriesPoints[i].removeAll();
      chart->seriesLabels[i].RemoveAll();
    }
    return chart;
  }
  try {
    std::unique_ptr<UIGraph> chart = LoadProfileFile(profile);
    if (chart) return chart;
  } catch (const CException&) {
    // A profile that ends early is as unreadable as a missing one.
  }
  ReportUnreadable(profile);
  return nullptr;
}

// Takes the rows of a data file straight into a series' points and labels.
// The labels list is filled only once a row has a description: a series
// without any keeps no list of empty texts, which draws the same (a label
// list shorter than the points draws no labels).
class SeriesLoader : public SeriesRowSink {
 public:
  SeriesLoader(PointList& points, CStringArray& labels)
      : points_(points),
        labels_(labels),
        firstPoint_(points.length()),
        firstLabel_(labels.GetSize()) {}

  void Captions(CStringArray captions) override { captions_ = std::move(captions); }
  const CStringArray& Captions() const { return captions_; }

  void Reserve(size_t moreRows) override {
    const size_t total = static_cast<size_t>(points_.length()) + moreRows;
    expected_ = static_cast<int>(std::min<size_t>(total, INT_MAX));
    points_.reserve(expected_);
  }

  void Row(const ZcGePoint3d& point, std::string_view description) override {
    const int row = points_.length() - firstPoint_;
    points_.append(point);
    if (description.empty()) return;
    // The first description sizes the label list for the rows expected.
    if (labels_.GetSize() == firstLabel_) labels_.Reserve(firstLabel_ + expected_ - firstPoint_);
    labels_.SetSize(firstLabel_ + row);
    labels_.Add(std::string(description));
  }

  // Pads the labels to one per point once any row had a description.
  void Finish() {
    if (labels_.GetSize() > firstLabel_)
      labels_.SetSize(firstLabel_ + points_.length() - firstPoint_);
  }

 private:
  PointList& points_;
  CStringArray& labels_;
  const int firstPoint_;
  const int firstLabel_;
  int expected_ = 0;  // the rows of the series expected in all, once known
  CStringArray captions_;
};

// Fills series `index` from the data file at `path`; false when the file
// cannot be read.
bool LoadSeries(UIGraph& chart, int index, const std::string& path) {
  SeriesLoader loader(chart.seriesPoints[index], chart.seriesLabels[index]);
  SeriesReadReport report;
  if (!ReadSeriesRows(path, std::string(1, chart.columnSeparator),
                      std::string(1, chart.decimalSeparator), loader, true, &report)) {
    ReportUnreadable(path, report.problem);
    return false;
  }
  loader.Finish();
  if (report.outOfRangeRows > 0) PrintMessage(OutOfRangeMessage(report));
  if (chart.seriesPoints[index].isEmpty())
    PrintMessage(NoRowsMessage(loader.Captions(), std::string(1, chart.columnSeparator)));
  chart.seriesNames[index] = SeriesNameOfFile(path);
  return true;
}

// How many answers the Tak/Nie question refuses before the command fails,
// as the host's own prompts do, so that a script's lines are not all eaten.
constexpr int kLogScaleTries = 5;

// Tak or Nie (without regard to case, the first letter is enough) to the
// prompt `promptId`; Enter is `enterAnswer`. Asks again after any other
// answer, up to kLogScaleTries answers. False on cancel and when every
// answer was refused (the command failed).
bool AskLogScale(unsigned promptId, bool enterAnswer, bool& logScale) {
  const std::string yes = LoadResString(IDS_CLI_YES);
  const std::string no = LoadResString(IDS_CLI_NO);
  auto matches = [](const std::string& answer, const std::string& word) {
    return !answer.empty() && answer.size() <= word.size() &&
           _strnicmp(answer.c_str(), word.c_str(), answer.size()) == 0;
  };
  for (int tries = 1;; ++tries) {
    std::string answer;
    if (!AskText(promptId, answer)) return false;
    answer = CleanPath(answer);
    if (answer.empty()) {
      logScale = enterAnswer;
      return true;
    }
    if (matches(answer, no)) {
      logScale = false;
      return true;
    }
    if (matches(answer, yes)) {
      logScale = true;
      return true;
    }
    if (tries == kLogScaleTries) {
      PrintFailure(LoadResString(IDS_CLI_YES_NO));
      return false;
    }
    PrintMessage(LoadResString(IDS_CLI_YES_NO));
  }
}

// The series of a chart that a profile does not hold, from `from`: points,
// descriptions, names, colours, layers, the logarithmic and legend flags
// and the axis names.
void TakeSeriesOf(const UIGraph& from, UIGraph& to) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(to.seriesCount); ++i) {
    to.seriesPoints.at(i) = from.seriesPoints.at(i);
    to.seriesLabels.at(i) = from.seriesLabels.at(i);
    to.seriesColors.at(i) = from.seriesColors.at(i);
  }
  to.seriesNames = from.seriesNames;
  to.seriesLayers = from.seriesLayers;
  to.logScale = from.logScale;
  to.drawLegend = from.drawLegend;
  to.axisNames = from.axisNames;
}

// The series colours of a chart drawn without the dialog, where no one
// picks them: red, blue and green, so that a legend tells the series
// apart. A colour the user set in the dialog (other than the default red)
// is kept.
void GiveSeriesColours(UIGraph& chart) {
  constexpr std::int32_t kDefault = 1;
  constexpr std::int32_t kColours[] = {1, 5, 3};
  for (std::size_t i = 0; i < chart.seriesColors.size() && i < std::size(kColours); ++i) {
    if (chart.seriesColors[i] == kDefault) chart.seriesColors[i] = kColours[i];
  }
}

bool HasPoints(const UIGraph& chart) {
  for (const PointList& points : chart.seriesPoints)
    if (!points.isEmpty()) return true;
  return false;
}

}  // namespace

void CommandGrafonEdytujLine() {
  const ZcDbObjectId record = PickChartRecord();
  if (record.isNull()) return;
  UIGraph definition;
  if (!LoadChartDefinition(record, definition)) return;

  std::string profile;
  if (!AskText(IDS_EDIT_PROFILE_PROMPT, profile)) return;
  profile = CleanPath(profile);
  auto chart = std::make_unique<UIGraph>();
  if (profile.empty()) {
    CopyDefinition(definition, *chart);
  } else {
    chart = StartModel(ResolveProfilePath(profile));
    if (!chart) return;
    TakeSeriesOf(definition, *chart);
  }

  const unsigned seriesPrompts[3] = {IDS_EDIT_SERIES1_PROMPT, IDS_EDIT_SERIES2_PROMPT,
                                     IDS_EDIT_SERIES3_PROMPT};
  for (int i = 0; i < 3 && i < chart->seriesCount; ++i) {
    std::string path;
    if (!AskText(seriesPrompts[i], path)) return;
    path = CleanPath(path);
    if (path.empty()) continue;
    // A file replaces the series; one without rows empties it.
    chart->seriesPoints[static_cast<std::size_t>(i)].removeAll();
    chart->seriesLabels[static_cast<std::size_t>(i)].RemoveAll();
    if (!LoadSeries(*chart, i, path)) return;
  }
  if (!HasPoints(*chart)) {
    PrintMessage(LoadResString(IDS_CLI_NO_DATA));
    return;
  }

  bool logScale = chart->logScale != 0;
  if (!AskLogScale(logScale ? IDS_EDIT_LOG_SCALE_YES : IDS_EDIT_LOG_SCALE_NO, logScale, logScale))
    return;
  chart->logScale = logScale ? 1 : 0;

  ScopedGridUnitQuestion question(AskValueInMessageEditDlg);
  RedrawEditedChart(*chart, record);
}

void CommandGrafonLine() {
  std::string profile;
  if (!AskText(IDS_CLI_PROFILE_PROMPT, profile)) return;
  profile = CleanPath(profile);
  if (!profile.empty()) profile = ResolveProfilePath(profile);
  std::unique_ptr<UIGraph> chart = StartModel(profile);
  if (!chart) return;
  GiveSeriesColours(*chart);

  const unsigned seriesPrompts[3] = {IDS_CLI_SERIES1_PROMPT, IDS_CLI_SERIES2_PROMPT,
                                     IDS_CLI_SERIES3_PROMPT};
  bool anyPoints = false;
  for (int i = 0; i < 3 && i < chart->seriesCount; ++i) {
    std::string path;
    if (!AskText(seriesPrompts[i], path)) return;
    path = CleanPath(path);
    if (path.empty()) continue;
    if (!LoadSeries(*chart, i, path)) return;
    anyPoints = anyPoints || !chart->seriesPoints[i].isEmpty();
  }
  if (!anyPoints) {
    PrintFailure(LoadResString(IDS_CLI_NO_DATA));
    return;
  }

  bool logScale = false;
  if (!AskLogScale(IDS_CLI_LOG_SCALE_PROMPT, false, logScale)) return;
  chart->logScale = logScale ? 1 : 0;

  ZcGePoint3d insertion;
  if (GetPointByPromptId(insertion, IDS_PROMPT_INSERTION_POINT) != RTNORM) return;
  ScopedGridUnitQuestion question(AskValueInMessageEditDlg);
  DrawRecordedChartAt(*chart, insertion, ChartSeries::kGivenToRecord);
}
