// Props_Tree: the chart property tree of the settings page. It shows the
// axis and grid settings of a chart model as items "caption:value" under one
// top item "Ustawienia", in nine groups of five items built from two
// patterns (axis, grid), lets the user edit each value in place, and writes
// the 45 values back into a chart model on request.
//
// The tree never writes through the model it shows; it keeps the pointer
// only to build its items when its window is bound. A right-button press on
// the tree does nothing.
#ifndef RIRUDIR_DIALOGS_PROPS_TREE_H_
#define RIRUDIR_DIALOGS_PROPS_TREE_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/uigraph.h"
#include "ui/tree.h"

// One value item of the tree and the model field it shows.
struct PropItem {
  enum Kind {
    kFlag,        // check item: "Tak" / "Nie"
    kLayer,       // choice of the drawing's layers, typing allowed
    kLinetype,    // choice of the drawing's linetypes, then "HIDDEN" and "DOT"
    kColour,      // colour item: the index in decimal
    kPrecision,   // choice of "0" .. "0.00000": the number of decimals
    kUnit,        // text item: the unit with six decimals
    kScale,       // text item: the drawing scale of `axis`, or "Auto"
    kTextHeight,  // text item: the chart's text height, or "Auto" for the host's
    kTitle,       // text item: the axis title of `axis`, empty for the axis name
  };
  unsigned caption;
  Kind kind;
  std::int32_t UIGraph::*intField = nullptr;   // kFlag, kColour, kPrecision
  double UIGraph::*realField = nullptr;        // kUnit
  std::string UIGraph::*textField = nullptr;   // kLayer, kLinetype, kTitle
  int axis = 0;                                // kScale: 0 x, 1 y, 2 z
  std::int32_t UIGraph::*autoField = nullptr;  // kUnit, kPrecision: "Auto"
};

// A group item and its value items, in tree order.
struct PropGroup {
  unsigned caption;
  std::vector<PropItem> items;
};

// The groups of the tree, in order: the axes X, Y, Z, the main and the
// auxiliary grids of X, Y and Z, then the drawing scales ("Skala": the three
// scales and the chart's text height, model/drawing_scale.h) and the axis
// titles ("Opisy osi"). A further group is one more entry of this table;
// BuildItems and ReadValues follow it. Units and precisions may also be
// "Auto" (model/auto_settings.h).
const std::vector<PropGroup>& PropGroups();

class Props_Tree : public UI_Tree {
  DECLARE_DYNAMIC(Props_Tree)

 public:
  Props_Tree();
  ~Props_Tree() override;

  // Shows `chart`: an open editor is committed, every item removed and the
  // tree built anew from the table, with the top item expanded and the
  // groups collapsed. The drawing's layer and linetype lists are read now;
  // each choice item keeps its own copy. A precision outside 0..5 shows as
  // the nearest valid one. Before the window is bound only the pointer is
  // kept; the attach hook builds the items then.
  void BuildItems(UIGraph* chart);

  // Writes the values shown into `target`; fields the tree does not show
  // stay as they are. An open editor is committed first. Items are read by
  // position in table order. A unit reads a comma as the decimal mark. An
  // item without a value part, and a precision that is none of the
  // choices, leave their field as it was.
  void ReadValues(UIGraph& target);

  // The precision texts; the index of a text is its number of decimals.
  CStringArray precisionChoices;

 protected:
  void PreSubclassWindow() override;
  // A precision item accepts only one of the six choices or "Auto"; a
  // scale or text height item only "Auto" or a sane value; a title item a
  // text of at most kMaxAxisTitleBytes without ":", refusing anything else
  // with a message. A refused entry keeps the item's previous value.
  bool AcceptValue(HTREEITEM item, const std::string& value) override;
  // A title may be emptied (back to the axis name); other values may not.
  bool EmptyKeepsValue(HTREEITEM item) override;
  void OnRButtonDown(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()

 private:
  UIGraph* model = nullptr;
  std::set<HTREEITEM> precisionItems_;
  std::set<HTREEITEM> titleItems_;
  // The scale and text height items: the axis (-1 for the text height) and
  // the value text shown, which a refused entry keeps.
  struct ScaleItem {
    int axis;
    std::string shown;
  };
  std::map<HTREEITEM, ScaleItem> scaleItems_;
};

// The unit of a unit item's value text: a decimal number from its start,
// with a point or a comma as the decimal mark; 0 when no number leads.
double ReadUnitText(const std::string& text);

#endif  // RIRUDIR_DIALOGS_PROPS_TREE_H_
