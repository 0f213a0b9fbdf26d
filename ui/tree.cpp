#include "ui/tree.h"

#include <utility>

#include "cad/text.h"
#include "resources/resource.h"
#include "ui/check_box.h"
#include "ui/colour_button.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/notices.h"

// The delete notice is reflected, so the tree handles its own TVN_DELETEITEM and a record goes
// with its item whichever way the item is removed.
IMPLEMENT_DYNAMIC(UI_Tree, CTreeCtrl)

BEGIN_MESSAGE_MAP(UI_Tree, CTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_MESSAGE(WM_MOUSEWHEEL, OnScrollInput)
ON_MESSAGE(WM_NCLBUTTONDOWN, OnScrollInput)
ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnScrollInput)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_KILL_FOCUS, OnEditKillFocus)
ON_REGISTERED_MESSAGE(WM_UI_EDIT_VK_ESCAPE, OnEditEscape)
ON_REGISTERED_MESSAGE(WM_UI_COMBO_KILL_FOCUS, OnComboKillFocus)
ON_REGISTERED_MESSAGE(WM_UI_COMBO_VK_ESCAPE, OnComboEscape)
ON_REGISTERED_MESSAGE(WM_UI_Check_KILL, OnCheckKill)
ON_REGISTERED_MESSAGE(WM_UI_ColSel_KILL, OnColourKill)
ON_REGISTERED_MESSAGE(WM_UI_ColSel_SelChanged, OnColourPicked)
END_MESSAGE_MAP()

namespace {

// The editors' control number.
constexpr UINT kEditorId = 99;
// The check box and the colour swatch sit this far right of the item text.
constexpr int kSwatchGap = 15;
constexpr int kCheckWidth = 15;
constexpr int kColourWidth = 25;

// The caption and the value of an item text "caption:value"; the value is
// empty when the text has no second piece.
struct ItemText {
  std::string caption;
  std::string value;
  // Tells a missing value from a present one, since both a bare caption and "Width:" leave value
  // empty.
  bool hasValue = false;
};
// SplitString skips empty pieces, so ":5" gives the caption "5" and no value. Pieces after the
// second are dropped: "a:b:c" gives "a" and "b".
ItemText SplitItemText(const std::string& text) {
  CStringArray pieces = SplitString(text, ":");
  ItemText out;
  if (pieces.GetSize() > 0) out.caption = pieces[0];
  if (pieces.GetSize() > 1) {
    out.value = pieces[1];
    out.hasValue = true;
  }
  return out;
}

// The text up to and including its first ":" (the whole text and ":" when
// it has none).
std::string UpToColon(const std::string& text) {
  // Unlike SplitItemText this keeps the colon, so a new value can be appended directly:
  // "Colour:255" gives "Colour:".
  const std::size_t colon = text.find(':');
  return colon == std::string::npos ? text + ":" : text.substr(0, colon + 1);
}

// A decimal integer from the start of `text`: optional blanks and sign, then
// digits; 0 when no digit leads. Values beyond int saturate.
int LeadingInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping at every digit keeps the next multiplication far from overflow, however long the
    // number is. The limit is one above the int maximum so that the lowest int stays reachable:
    // "-9999999999" ends as -2147483648, while "9999999999" is cut to 2147483647 below.
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int>(value);
}

}  // namespace

// Reads "Width:12 mm" as 12. An item without a value, or with one that starts with no digit, gives
// 0.
int UI_Tree::ValueAsInt(const std::string& itemText) {
  return LeadingInt(SplitItemText(itemText).value);
}

// On a false result `value` has been overwritten with an empty string, not left as it was.
bool UI_Tree::ValuePart(const std::string& itemText, std::string& value) {
  ItemText parts = SplitItemText(itemText);
  value = parts.value;
  return parts.hasValue;
}

UI_Tree::UI_Tree() = default;

UI_Tree::~UI_Tree() {
  // The editors' windows go before the tree's own, while their objects
  // still exist; taken out of the members first, so that a notice they send
  // while going finds nothing to commit.
  currentItem = nullptr;
  Retire(std::move(textEditor));
  Retire(std::move(choiceEditor));
  Retire(std::move(checkEditor));
  Retire(std::move(colourEditor));
}

// Appends the item as the last child of `parent`, or at the top level when `parent` is null. The
// control's item data is only a borrowed pointer to the record that records_ owns, so it is valid
// no longer than the map entry.
HTREEITEM UI_Tree::AddItem(const std::string& text, HTREEITEM parent) {
  HTREEITEM item = InsertItem(text, parent == nullptr ? TVI_ROOT : parent, TVI_LAST);
  if (item == nullptr) return nullptr;
  auto record = std::make_unique<TreeItemData>();
  SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
  records_[item] = std::move(record);
  return item;
}

HTREEITEM UI_Tree::AddItem(unsigned textId, HTREEITEM parent) {
  return AddItem(LoadResString(textId), parent);
}

// Null for an item that has no record, including one already deleted. The pointer must not be kept
// across anything that can delete the item.
TreeItemData* UI_Tree::ItemData(HTREEITEM item) const {
  auto it = records_.find(item);
  return it == records_.end() ? nullptr : it->second.get();
}

void UI_Tree::MakeTextItem(HTREEITEM item) {
  TreeItemData* data = ItemData(item);
  if (data == nullptr) return;
  data->isText = 1;
  data->isChoice = 0;
}

// The choices are copied, so the caller's list may go afterwards. `text` replaces the whole item
// text and therefore needs the form "caption:value" for StartEdit to find the current value.
void UI_Tree::MakeChoiceItem(HTREEITEM item, const CStringArray& choices, const std::string& text,
                             int typingAllowed) {
  TreeItemData* data = ItemData(item);
  if (data == nullptr) return;
  data->isText = 0;
  data->isChoice = 1;
  data->choices = std::make_unique<CStringArray>(choices);
  data->typingAllowed = typingAllowed;
  SetItemText(item, text);
}

// StartEdit tests the flags in the order text, choice, check, colour, so the two earlier ones are
// cleared here, or they would win over isCheck.
void UI_Tree::MakeCheckItem(HTREEITEM item, int state) {
  TreeItemData* data = ItemData(item);
  if (data == nullptr) return;
  data->isText = 0;
  data->isChoice = 0;
  data->isCheck = 1;
  data->checkState = state;
  // No colon is added here, so the item text must already end with one. CommitCheck does add it,
  // because StartEdit has cut the text down to the caption by then.
  SetItemText(item, GetItemText(item) + LoadResString(state != 0 ? IDS_YES : IDS_NO));
}

void UI_Tree::MakeColourItem(HTREEITEM item) {
  TreeItemData* data = ItemData(item);
  if (data == nullptr) return;
  data->typingAllowed = 1;
  data->isText = 0;
  data->isChoice = 0;
  // The check flag is tested before the colour flag, so it has to be cleared for the colour button
  // to open.
  data->isCheck = 0;
  data->isColour = 1;
}

// Width 0 asks for the space from the end of the item's text to the right edge of the row. Any
// other width gives a box kSwatchGap after the text: with the text ending at 80, a width of 15
// spans 95 to 110.
CRect UI_Tree::EditorRect(HTREEITEM item, int width) const {
  CRect row, text;
  GetItemRect(item, &row, FALSE);
  GetItemRect(item, &text, TRUE);
  if (width == 0) return CRect(text.right, row.top, row.right, row.bottom);
  return CRect(text.right + kSwatchGap, row.top, text.right + kSwatchGap + width, row.bottom);
}

CWnd* UI_Tree::StartEdit(HTREEITEM item) {
  retired_.clear();
  if (item == nullptr) {
    FinishEdits();
    return nullptr;
  }
  TreeItemData* data = ItemData(item);
  if (data == nullptr) return nullptr;
  FinishEdits();
  // Committing may have removed the item (an owner rebuilding on a notice).
  if ((data = ItemData(item)) == nullptr) return nullptr;
  currentItem = item;
  if (!data->isText && !data->isChoice && !data->isCheck && !data->isColour) return nullptr;

  savedText = GetItemText(item);
  const ItemText parts = SplitItemText(savedText);
  EnsureVisible(item);
  if (data->isText) {
    SetItemText(item, parts.caption);
    textEditor = std::make_unique<UI_Edit>(this, parts.hasValue ? parts.value : savedText);
    if (!textEditor->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, EditorRect(item, 0),
                            this, kEditorId)) {
      textEditor.reset();
      SetItemText(item, savedText);
      currentItem = nullptr;
      return nullptr;
    }
    return textEditor.get();
  }
  if (data->isChoice) {
    SetItemText(item, parts.caption);
    choiceEditor = std::make_unique<UI_Combo>(this, parts.value);
    const DWORD kind = data->typingAllowed == 1 ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    if (!choiceEditor->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind, EditorRect(item, 0), this,
                              kEditorId)) {
      choiceEditor.reset();
      SetItemText(item, savedText);
      currentItem = nullptr;
      return nullptr;
    }
    choiceEditor->FillChoices(data->choices.get());
    if (data->choices) {
      const int chosen = FindString(*data->choices, parts.value);
      if (chosen >= 0) choiceEditor->SetCurSel(chosen);
    }
    return choiceEditor.get();
  }
  if (data->isCheck) {
    SetItemText(item, parts.caption);
    checkEditor = std::make_unique<UI_CheckBox>(this);
    if (!checkEditor->Create("", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, EditorRect(item, kCheckWidth),
                             this, kEditorId)) {
      checkEditor.reset();
      SetItemText(item, savedText);
      currentItem = nullptr;
      return nullptr;
    }
    checkEditor->SetCheck(data->checkState != 0 ? BST_CHECKED : BST_UNCHECKED);
    return checkEditor.get();
  }
  colourEditor = std::make_unique<UI_ColSel_btn>(this);
  colourEditor->colour = LeadingInt(parts.value);
  if (!colourEditor->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                            EditorRect(item, kColourWidth), this, kEditorId)) {
    colourEditor.reset();
    currentItem = nullptr;
    return nullptr;
  }
  return colourEditor.get();
}

// Each commit returns at once when its editor is not open, and StartEdit opens no more than one,
// so at most one of these does any work.
void UI_Tree::FinishEdits() {
  CommitChoice();
  CommitText();
  CommitCheck();
  CommitColour();
}

void UI_Tree::ExpandAll(UINT action) {
  // An editor open over an item that folding hides would float over the
  // tree: what it holds is committed first.
  FinishEdits();
  // Depth first from every top-level item; the children are listed before
  // the action, which may move the selection but never the items.
  std::vector<HTREEITEM> pending;
  for (HTREEITEM i = GetRootItem(); i != nullptr; i = GetNextSiblingItem(i)) pending.push_back(i);
  while (!pending.empty()) {
    HTREEITEM item = pending.back();
    pending.pop_back();
    Expand(item, action);
    std::vector<HTREEITEM> children;
    for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c))
      children.push_back(c);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void UI_Tree::Retire(std::unique_ptr<CWnd> editor) {
  if (!editor) return;
  CWnd* window = editor.get();
  // Ownership moves to retired_ before the window is destroyed, so the object still exists for the
  // messages that DestroyWindow sends to it.
  retired_.push_back(std::move(editor));
  if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
}

// Each commit and cancel acts only while its own editor is open: the item
// and the editor are taken out of the members first, so that the notice an
// editor sends while it is being destroyed finds nothing left to do.

void UI_Tree::CommitText() {
  if (!textEditor) return;
  std::unique_ptr<UI_Edit> editor = std::move(textEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  std::string value = editor->GetSafeHwnd() != nullptr ? editor->GetWindowText() : std::string();
  // An empty entry keeps the value the item had: a unit never becomes
  // "no value".
  if ((value.empty() && EmptyKeepsValue(item)) || !AcceptValue(item, value))
    value = SplitItemText(savedText).value;
  Retire(std::move(editor));
  if (item != nullptr) SetItemText(item, GetItemText(item) + ":" + value);
}

void UI_Tree::CancelText() {
  if (!textEditor) return;
  std::unique_ptr<UI_Edit> editor = std::move(textEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  Retire(std::move(editor));
  // Restores the full text saved by StartEdit, as the item shows only its caption during the edit.
  if (item != nullptr) SetItemText(item, savedText);
}

void UI_Tree::CommitChoice() {
  if (!choiceEditor) return;
  std::unique_ptr<UI_Combo> editor = std::move(choiceEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  std::string value = editor->GetSafeHwnd() != nullptr ? editor->GetWindowText() : std::string();
  if (value.empty() || !AcceptValue(item, value)) value = SplitItemText(savedText).value;
  Retire(std::move(editor));
  if (item != nullptr) SetItemText(item, GetItemText(item) + ":" + value);
}

void UI_Tree::CancelChoice() {
  if (!choiceEditor) return;
  std::unique_ptr<UI_Combo> editor = std::move(choiceEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  Retire(std::move(editor));
  if (item != nullptr) SetItemText(item, savedText);
}

void UI_Tree::CommitCheck() {
  if (!checkEditor) return;
  std::unique_ptr<UI_CheckBox> editor = std::move(checkEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  TreeItemData* data = ItemData(item);
  int state = data != nullptr ? data->checkState : 0;
  if (editor->GetSafeHwnd() != nullptr) state = editor->GetCheck() == BST_CHECKED ? 1 : 0;
  Retire(std::move(editor));
  if (item == nullptr) return;
  if (data != nullptr) data->checkState = state;
  SetItemText(item, GetItemText(item) + ":" + LoadResString(state != 0 ? IDS_YES : IDS_NO));
}

void UI_Tree::CommitColour() {
  if (!colourEditor) return;
  std::unique_ptr<UI_ColSel_btn> editor = std::move(colourEditor);
  HTREEITEM item = std::exchange(currentItem, nullptr);
  const int colour = editor->colour;
  Retire(std::move(editor));
  // The item still holds its old value, which UpToColon removes first: "Colour:255" with 128
  // chosen becomes "Colour:128".
  if (item != nullptr) SetItemText(item, UpToColon(GetItemText(item)) + FormatInt(colour));
}

LRESULT UI_Tree::OnEditKillFocus(WPARAM, LPARAM) {
  CommitText();
  return 0;
}

LRESULT UI_Tree::OnEditEscape(WPARAM, LPARAM) {
  CancelText();
  return 0;
}

LRESULT UI_Tree::OnComboKillFocus(WPARAM, LPARAM) {
  CommitChoice();
  return 0;
}

LRESULT UI_Tree::OnComboEscape(WPARAM, LPARAM) {
  CancelChoice();
  return 0;
}

LRESULT UI_Tree::OnCheckKill(WPARAM, LPARAM) {
  CommitCheck();
  return 0;
}

LRESULT UI_Tree::OnColourKill(WPARAM, LPARAM) {
  CommitColour();
  return 0;
}

LRESULT UI_Tree::OnColourPicked(WPARAM, LPARAM) {
  // Shows the picked colour at once while the editor stays open; CommitColour later writes the
  // button's colour again.
  if (colourEditor && currentItem != nullptr) {
    SetItemText(currentItem, UpToColon(GetItemText(currentItem)) + FormatInt(colourEditor->colour));
  }
  return 0;
}

bool UI_Tree::EmptyKeepsValue(HTREEITEM) {
  return true;
}

// Accepts every value. A false result would make CommitText and CommitChoice put back the value
// from savedText.
bool UI_Tree::AcceptValue(HTREEITEM, const std::string&) {
  return true;
}

BOOL UI_Tree::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
    // Escape pressed while the tree keeps the focus (an editor that never
    // took it) still ends the open editor: a text or choice editor brings
    // the old value back, the others keep what they show.
    if (msg->wParam == VK_ESCAPE && msg->hwnd == m_hWnd) {
      if (choiceEditor) {
        CancelChoice();
      } else if (textEditor) {
        CancelText();
      } else {
        FinishEdits();
      }
    }
    msg->wParam = 0;
  }
  return CTreeCtrl::PreTranslateMessage(msg);
}

void UI_Tree::OnLButtonDown(UINT, CPoint point) {
  HTREEITEM item = HitTest(point);
  // When an editor opens, the control's own click handling is skipped, which would otherwise
  // select the item and take the focus.
  if (item != nullptr && StartEdit(item) != nullptr) return;
  Default();
}

void UI_Tree::OnLButtonDblClk(UINT, CPoint point) {
  HTREEITEM item = HitTest(point);
  const bool open = textEditor || choiceEditor || checkEditor || colourEditor;
  // A double click on the item being edited must not commit and reopen its editor.
  if (item != nullptr && item == currentItem && open) return;
  Default();
  // Notices sent during Default can let an owner delete the item or destroy the tree, so both are
  // checked again.
  if (item != nullptr && GetSafeHwnd() != nullptr && ItemData(item) != nullptr) StartEdit(item);
}

LRESULT UI_Tree::OnScrollInput(WPARAM, LPARAM) {
  FinishEdits();
  return Default();
}

void UI_Tree::OnDeleteItem(NMHDR* notify, LRESULT* result) {
  auto* tree = reinterpret_cast<NMTREEVIEW*>(notify);
  HTREEITEM item = tree->itemOld.hItem;
  if (item == currentItem) {
    // The edited item goes: its editor ends without writing anywhere.
    currentItem = nullptr;
    Retire(std::move(textEditor));
    Retire(std::move(choiceEditor));
    Retire(std::move(checkEditor));
    Retire(std::move(colourEditor));
  }
  // Runs for every deleted item, edited or not, and frees its record; pointers obtained from
  // ItemData are invalid from here on.
  records_.erase(item);
  *result = 0;
}

void UI_Tree::OnDestroy() {
  currentItem = nullptr;
  // Delete notices that arrive after this find no record, and erasing a missing key does nothing.
  records_.clear();
  Default();
}
