#include "dialogs/props_tree.h"

#include <algorithm>

#include "cad/symbol_tables.h"
#include "cad/text.h"
#include "model/auto_settings.h"
#include "model/drawing_scale.h"
#include "render/chart_scales.h"
#include "resources/resource.h"
#include "ui/combo_boxes.h"

IMPLEMENT_DYNAMIC(Props_Tree, UI_Tree)

BEGIN_MESSAGE_MAP(Props_Tree, UI_Tree)
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

using G = UIGraph;

// The axis pattern: draw, name, layer, colour, precision.
PropGroup AxisGroup(unsigned caption, std::int32_t G::*draw, std::int32_t G::*drawName,
                    std::string G::*layer, std::int32_t G::*colour, std::int32_t G::*precision,
                    std::int32_t G::*autoPrecision) {
  return {caption,
          {{IDS_DRAW, PropItem::kFlag, draw},
           {IDS_AXIS_NAME, PropItem::kFlag, drawName},
           {IDS_LAYER, PropItem::kLayer, nullptr, nullptr, layer},
           {IDS_COLOR, PropItem::kColour, colour},
           {IDS_PRECISION, PropItem::kPrecision, precision, nullptr, nullptr, 0, autoPrecision}}};
}

// The grid pattern: unit, draw, linetype, layer, colour.
PropGroup GridGroup(unsigned caption, unsigned unitCaption, double G::*unit,
                    std::int32_t G::*autoUnit, std::int32_t G::*draw, std::string G::*linetype,
                    std::string G::*layer, std::int32_t G::*colour) {
  return {caption,
          {{unitCaption, PropItem::kUnit, nullptr, unit, nullptr, 0, autoUnit},
           {IDS_DRAW_GRID_LINES, PropItem::kFlag, draw},
           {IDS_LINETYPE, PropItem::kLinetype, nullptr, nullptr, linetype},
           {IDS_LAYER, PropItem::kLayer, nullptr, nullptr, layer},
           {IDS_COLOR, PropItem::kColour, colour}}};
}

// The drawing scales: three scales and the chart's text height.
PropGroup ScaleGroup() {
  // These items have no member pointer: their values go through the drawing scale functions, which
  // take the axis number given last.
  return {IDS_SCALE_GROUP,
          {{IDS_SCALE_X, PropItem::kScale, nullptr, nullptr, nullptr, 0},
           {IDS_SCALE_Y, PropItem::kScale, nullptr, nullptr, nullptr, 1},
           {IDS_SCALE_Z, PropItem::kScale, nullptr, nullptr, nullptr, 2},
           {IDS_CHART_TEXT_HEIGHT, PropItem::kTextHeight}}};
}

// The axis titles of the user's own.
PropGroup TitleGroup() {
  return {IDS_TITLES_GROUP,
          {{IDS_TITLE_X, PropItem::kTitle, nullptr, nullptr, &G::axisTitleX, 0},
           {IDS_TITLE_Y, PropItem::kTitle, nullptr, nullptr, &G::axisTitleY, 1},
           {IDS_TITLE_Z, PropItem::kTitle, nullptr, nullptr, &G::axisTitleZ, 2}}};
}

// The position in this list is the number of decimals, so the order carries meaning: "0.00" stands
// at index 2.
const char* const kPrecisionTexts[kPrecisionCount] = {"0",     "0.0",    "0.00",
                                                      "0.000", "0.0000", "0.00000"};

}  // namespace

const std::vector<PropGroup>& PropGroups() {
  static const std::vector<PropGroup> groups = {
      AxisGroup(IDS_AXIS_X, &G::drawAxisX, &G::drawAxisNameX, &G::axisLayerX, &G::axisColorX,
                &G::precisionX, &G::autoPrecisionX),
      AxisGroup(IDS_AXIS_Y, &G::drawAxisY, &G::drawAxisNameY, &G::axisLayerY, &G::axisColorY,
                &G::precisionY, &G::autoPrecisionY),
      AxisGroup(IDS_AXIS_Z, &G::drawAxisZ, &G::drawAxisNameZ, &G::axisLayerZ, &G::axisColorZ,
                &G::precisionZ, &G::autoPrecisionZ),
      GridGroup(IDS_MAIN_GRID_X, IDS_UNIT_X, &G::mainUnitX, &G::autoMainUnitX, &G::drawMainGridX,
                &G::mainGridLinetypeX, &G::mainGridLayerX, &G::mainGridColorX),
      GridGroup(IDS_MAIN_GRID_Y, IDS_UNIT_Y, &G::mainUnitY, &G::autoMainUnitY, &G::drawMainGridY,
                &G::mainGridLinetypeY, &G::mainGridLayerY, &G::mainGridColorY),
      GridGroup(IDS_MAIN_GRID_Z, IDS_UNIT_Z, &G::mainUnitZ, &G::autoMainUnitZ, &G::drawMainGridZ,
                &G::mainGridLinetypeZ, &G::mainGridLayerZ, &G::mainGridColorZ),
      GridGroup(IDS_AUX_GRID_X, IDS_UNIT_X, &G::auxUnitX, &G::autoAuxUnitX, &G::drawAuxGridX,
                &G::auxGridLinetypeX, &G::auxGridLayerX, &G::auxGridColorX),
      GridGroup(IDS_AUX_GRID_Y, IDS_UNIT_Y, &G::auxUnitY, &G::autoAuxUnitY, &G::drawAuxGridY,
                &G::auxGridLinetypeY, &G::auxGridLayerY, &G::auxGridColorY),
      GridGroup(IDS_AUX_GRID_Z, IDS_UNIT_Z, &G::auxUnitZ, &G::autoAuxUnitZ, &G::drawAuxGridZ,
                &G::auxGridLinetypeZ, &G::auxGridLayerZ, &G::auxGridColorZ),
      ScaleGroup(),
      TitleGroup(),
  };
  return groups;
}

double ReadUnitText(const std::string& text) {
  // The comma is the decimal mark of the people who use this program: the
  // first one counts as the point when the text has no point before it.
  std::string number = text;
  // With no point in the text, find returns npos, which is greater than any comma position: "2,5"
  // becomes "2.5". In "1.234,5" the point at 1 comes before the comma at 5, so the comma stays and
  // the number read is 1.234.
  const std::size_t comma = number.find(',');
  if (comma != std::string::npos && number.find('.') > comma) number[comma] = '.';
  return ParseLeadingNumber(number);
}

Props_Tree::Props_Tree() {
  // Filled at construction so that the list is ready whenever the window is bound and the items
  // are built.
  for (const char* text : kPrecisionTexts) precisionChoices.Add(text);
}

Props_Tree::~Props_Tree() = default;

void Props_Tree::PreSubclassWindow() {
  // Passes the stored pointer back in; when no chart has been given yet, the build returns at once
  // and the tree stays empty.
  BuildItems(model);
  UI_Tree::PreSubclassWindow();
}

void Props_Tree::BuildItems(UIGraph* chart) {
  model = chart;
  if (GetSafeHwnd() == nullptr || chart == nullptr) return;
  FinishEdits();
  DeleteAllItems();
  precisionItems_.clear();
  titleItems_.clear();
  scaleItems_.clear();

  const std::string autoWord = LoadResString(IDS_SCALE_AUTO);
  CStringArray precisionList = precisionChoices;
  precisionList.Add(autoWord);
  CStringArray layers, linetypes;
  ListLayerNames(layers);
  ListLinetypeNames(linetypes);
  linetypes.Add("HIDDEN");
  linetypes.Add("DOT");

  const std::string yes = LoadResString(IDS_YES), no = LoadResString(IDS_NO);
  HTREEITEM top = AddItem(IDS_TAB_SETTINGS);
  for (const PropGroup& group : PropGroups()) {
    HTREEITEM groupItem = AddItem(group.caption, top);
    for (const PropItem& p : group.items) {
      const std::string caption = LoadResString(p.caption) + ":";
      switch (p.kind) {
        case PropItem::kFlag:
          MakeCheckItem(AddItem(caption, groupItem), chart->*p.intField);
          break;
        case PropItem::kLayer:
        case PropItem::kLinetype: {
          const std::string text = caption + chart->*p.textField;
          MakeChoiceItem(AddItem(text, groupItem), p.kind == PropItem::kLayer ? layers : linetypes,
                         text, 1);
          break;
        }
        case PropItem::kPrecision: {
          const int decimals = std::clamp<int>(chart->*p.intField, 0, kPrecisionCount - 1);
          const std::string text =
              caption + (chart->*p.autoField ? autoWord : precisionChoices[decimals]);
          HTREEITEM item = AddItem(text, groupItem);
          MakeChoiceItem(item, precisionList, text, 1);
          precisionItems_.insert(item);
          break;
        }
        case PropItem::kUnit:
          MakeTextItem(
              AddItem(caption + (chart->*p.autoField ? autoWord : FormatReal(chart->*p.realField)),
                      groupItem));
          break;
        case PropItem::kTitle: {
          HTREEITEM item = AddItem(caption + chart->*p.textField, groupItem);
          MakeTextItem(item);
          titleItems_.insert(item);
          break;
        }
        case PropItem::kColour:
          MakeColourItem(AddItem(caption + FormatInt(chart->*p.intField), groupItem));
          break;
        case PropItem::kScale:
        case PropItem::kTextHeight: {
          const bool scale = p.kind == PropItem::kScale;
          const std::string value =
              scale ? DrawingScaleText(*chart, p.axis) : ChartTextHeightText(*chart);
          HTREEITEM item = AddItem(caption + value, groupItem);
          MakeTextItem(item);
          scaleItems_[item] = ScaleItem{scale ? p.axis : -1, value};
          break;
        }
      }
    }
  }
  Expand(top, TVE_EXPAND);
  RedrawWindow();
}

void Props_Tree::ReadValues(UIGraph& target) {
  if (GetSafeHwnd() == nullptr) return;
  FinishEdits();
  HTREEITEM group = GetChildItem(GetRootItem());
  for (const PropGroup& g : PropGroups()) {
    if (group == nullptr) return;
    HTREEITEM item = GetChildItem(group);
    for (const PropItem& p : g.items) {
      if (item == nullptr) return;
      const std::string text = GetItemText(item);
      std::string value;
      const bool hasValue = ValuePart(text, value);
      switch (p.kind) {
        case PropItem::kFlag:
          if (const TreeItemData* data = ItemData(item); data != nullptr && data->isCheck)
            target.*p.intField = data->checkState;
          break;
        case PropItem::kColour:
          if (hasValue) target.*p.intField = ValueAsInt(text);
          break;
        case PropItem::kUnit:
          if (!hasValue) break;
          target.*p.autoField = IsAutoText(value) ? 1 : 0;
          if (target.*p.autoField == 0) target.*p.realField = ReadUnitText(value);
          break;
        case PropItem::kTitle: {
          // Everything after the caption's colon: a title may hold blanks
          // and be empty.
          const std::string caption = LoadResString(p.caption) + ":";
          target.*p.textField = text.compare(0, caption.size(), caption) == 0
                                    ? text.substr(caption.size())
                                    : std::string();
          break;
        }
        case PropItem::kLayer:
        case PropItem::kLinetype:
          if (hasValue) target.*p.textField = value;
          break;
        case PropItem::kPrecision:
          if (hasValue && IsAutoText(value)) {
            target.*p.autoField = 1;
          } else if (const int index = FindString(precisionChoices, value);
                     hasValue && index >= 0) {
            target.*p.intField = index;
            target.*p.autoField = 0;
          }
          break;
        case PropItem::kScale:
          if (hasValue) ApplyDrawingScaleText(target, p.axis, value);
          break;
        case PropItem::kTextHeight:
          if (hasValue) ApplyChartTextHeightText(target, value);
          break;
      }
      item = GetNextSiblingItem(item);
    }
    group = GetNextSiblingItem(group);
  }
}

bool Props_Tree::AcceptValue(HTREEITEM item, const std::string& value) {
  if (auto scale = scaleItems_.find(item); scale != scaleItems_.end()) {
    if (!CheckDrawingScaleText(value, scale->second.axis < 0, scale->second.shown)) return false;
    scale->second.shown = value;
    return true;
  }
  if (titleItems_.count(item) != 0) {
    if (value.size() <= kMaxAxisTitleBytes && value.find(':') == std::string::npos) return true;
    PrintMessage(LoadResString(IDS_TITLE_TOO_LONG));
    return false;
  }
  return precisionItems_.count(item) == 0 || FindString(precisionChoices, value) >= 0 ||
         IsAutoText(value);
}

bool Props_Tree::EmptyKeepsValue(HTREEITEM item) {
  return titleItems_.count(item) == 0;
}

// The message map routes the press here, and the empty body keeps the default handling from
// running.
void Props_Tree::OnRButtonDown(UINT, CPoint) {}
