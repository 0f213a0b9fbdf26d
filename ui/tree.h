// UI_Tree: a tree whose value items carry their value in the item text,
// after the caption and a colon ("Rysuj:Tak"), and open an in-place editor
// when pressed: a text edit, a drop-down choice, a check box or a colour
// swatch. The edited value is written back into the item text (and, for a
// check item, into its record), so that an owner reads every value from the
// texts afterwards.
//
// Every item added through AddItem carries a TreeItemData record, owned by
// the tree and freed with its item. At most one editor is open; pressing
// another item first commits it. Editors report to the tree with the
// registered notices of the control library (ui/notices.h); a commit or a
// cancel that arrives for an editor the tree is already ending changes
// nothing more. Neither Enter nor Escape typed in the tree reaches the
// dialog.
#ifndef RIRUDIR_UI_TREE_H_
#define RIRUDIR_UI_TREE_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/zdui.h"

class UI_Edit;
class UI_Combo;
class UI_CheckBox;
class UI_ColSel_btn;

// The record of one tree item. A group item has none of the four kind
// flags and opens no editor; with several set, the first of isText,
// isChoice, isCheck, isColour decides.
struct TreeItemData {
  int typingAllowed = 1;  // choice items: 1 lets the user type, 0 is list-only
  int isText = 0;
  int isChoice = 0;
  int isCheck = 0;
  int isColour = 0;
  int checkState = 0;                     // check items: the state, apart from the text
  std::unique_ptr<CStringArray> choices;  // choice items: a private copy
};

class UI_Tree : public CTreeCtrl {
  DECLARE_DYNAMIC(UI_Tree)

 public:
  UI_Tree();
  ~UI_Tree() override;

  // Appends an item with a fresh record as the last child of `parent` (at
  // the top level when parent is null) and returns it; null when the tree
  // has no window or the parent is no item.
  HTREEITEM AddItem(const std::string& text, HTREEITEM parent = nullptr);
  // The same with the text numbered `textId` of the string table.
  HTREEITEM AddItem(unsigned textId, HTREEITEM parent = nullptr);

  // The item kinds. Each does nothing for an item without a record.
  void MakeTextItem(HTREEITEM item);
  // The choices are copied; the item text becomes `text`.
  void MakeChoiceItem(HTREEITEM item, const CStringArray& choices, const std::string& text,
                      int typingAllowed);
  // "Tak" (state non-zero) or "Nie" is appended to the item's text.
  void MakeCheckItem(HTREEITEM item, int state);
  void MakeColourItem(HTREEITEM item);

  // The value part of an item text: its second piece split at ":" (empty
  // pieces skipped). False, with `value` empty, when there is none.
  static bool ValuePart(const std::string& itemText, std::string& value);
  // The value part read as a decimal integer from its start (blanks, an
  // optional sign, the leading digits; 0 when none, saturated at the limits
  // of int).
  static int ValueAsInt(const std::string& itemText);

  // The record of `item`, or null for an item added otherwise.
  TreeItemData* ItemData(HTREEITEM item) const;

  // Commits whatever is open, then opens the editor of `item`'s kind and
  // returns it; null for a group item, an item without record, or no item
  // (which only commits).
  CWnd* StartEdit(HTREEITEM item);
  // Commits the open editors in the order choice, text, check, colour.
  void FinishEdits();
  // Commits the open editors, then applies TVE_EXPAND or TVE_COLLAPSE to
  // every item, depth first.
  void ExpandAll(UINT action);

  // The item being edited, or null; the editors that are open.
  HTREEITEM EditedItem() const { return currentItem; }
  UI_Edit* TextEditor() const { return textEditor.get(); }
  UI_Combo* ChoiceEditor() const { return choiceEditor.get(); }
  UI_CheckBox* CheckEditor() const { return checkEditor.get(); }
  UI_ColSel_btn* ColourEditor() const { return colourEditor.get(); }

  // The notices of the editors; each answers 0.
  LRESULT OnEditKillFocus(WPARAM, LPARAM);
  LRESULT OnEditEscape(WPARAM, LPARAM);
  LRESULT OnComboKillFocus(WPARAM, LPARAM);
  LRESULT OnComboEscape(WPARAM, LPARAM);
  LRESULT OnCheckKill(WPARAM, LPARAM);
  LRESULT OnColourKill(WPARAM, LPARAM);
  LRESULT OnColourPicked(WPARAM, LPARAM);

 protected:
  // Enter and Escape key-downs lose their key code; an Escape pressed on
  // the tree itself ends the open editor first (a text or choice editor
  // cancelled, the others committed).
  BOOL PreTranslateMessage(MSG* msg) override;
  // Whether a text or choice entry may become `item`'s value; an entry
  // refused here, and an empty one (see EmptyKeepsValue), keep the value
  // the item had. The base accepts every entry.
  virtual bool AcceptValue(HTREEITEM item, const std::string& value);
  // Whether an empty entry keeps the value `item` had (the base: always);
  // an item whose value may be empty answers false, and an empty entry is
  // then put to AcceptValue like any other.
  virtual bool EmptyKeepsValue(HTREEITEM item);
  // A press on a value item opens its editor and is consumed; any other
  // press gets the tree's normal handling.
  void OnLButtonDown(UINT flags, CPoint point);
  // The normal handling once (a group item toggles once), then the editor
  // of a value item, unless that item's editor is already open.
  void OnLButtonDblClk(UINT flags, CPoint point);
  // The wheel or a press on the scroll bar: the open editors are committed
  // before the rows move, so that none is left over another item.
  LRESULT OnScrollInput(WPARAM, LPARAM);
  // An item going away frees its record.
  void OnDeleteItem(NMHDR* notify, LRESULT* result);
  void OnDestroy();

  void CommitText();
  void CancelText();
  void CommitChoice();
  void CancelChoice();
  void CommitCheck();
  void CommitColour();

  std::unique_ptr<UI_Edit> textEditor;
  std::unique_ptr<UI_Combo> choiceEditor;
  std::unique_ptr<UI_CheckBox> checkEditor;
  std::unique_ptr<UI_ColSel_btn> colourEditor;
  std::string savedText;
  HTREEITEM currentItem = nullptr;

  DECLARE_MESSAGE_MAP()

 private:
  // The rectangle of an editor right of `item`'s text: the rest of the row
  // (width 0), or `width` pixels starting 15 pixels right of the text.
  CRect EditorRect(HTREEITEM item, int width) const;
  // Ends an editor's window; the object itself is freed later, outside the
  // notice that may be running inside it.
  void Retire(std::unique_ptr<CWnd> editor);

  std::map<HTREEITEM, std::unique_ptr<TreeItemData>> records_;
  std::vector<std::unique_ptr<CWnd>> retired_;
};

#endif  // RIRUDIR_UI_TREE_H_
