// A reader of Windows resource scripts: the dialog templates and the string
// table of a module, written as an .rc file with its resource.h.
//
// The subset read is what dialog templates need:
//   - #include "x.h" (the resource header handed to Parse; other includes such
//     as <windows.h> are accepted and skipped, their names are built in),
//     #define NAME value, #ifdef/#ifndef/#else/#endif, #pragma, #undef;
//   - DIALOG and DIALOGEX with STYLE, EXSTYLE, CAPTION, FONT, MENU, CLASS,
//     LANGUAGE, CHARACTERISTICS, VERSION, and BEGIN/END or { };
//   - controls LTEXT RTEXT CTEXT PUSHBUTTON DEFPUSHBUTTON EDITTEXT COMBOBOX
//     LISTBOX GROUPBOX CHECKBOX AUTOCHECKBOX RADIOBUTTON AUTORADIOBUTTON
//     STATE3 AUTO3STATE ICON SCROLLBAR PUSHBOX and CONTROL;
//   - STRINGTABLE with escapes \n \r \t \" \\ \a \0, octal and \x, and "";
//   - numbers in decimal or hex, names from resource.h or the standard ones
//     (IDOK, WS_*, ES_*, BS_*, CBS_*, LBS_*, LVS_*, TVS_*, TCS_*, SS_*, DS_*),
//     joined with | + - and parentheses, and NOT NAME to clear bits.
// Other resources (ICON, MENU, ACCELERATORS, VERSIONINFO, ...) are skipped.
// Texts are kept as their bytes (UTF-8 in, UTF-8 out).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One control of a dialog template, with its final style bits: the
// statement's default styles, then what the script adds, minus what NOT
// removes. Every control carries WS_CHILD | WS_VISIBLE unless NOT clears them.
struct DialogControl {
  std::string className;             // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX",
                                     // "SCROLLBAR", or the class a CONTROL names
                                     // ("SysListView32", "SysTreeView32", ...)
  std::string kindKeyword;           // the statement: "PUSHBUTTON", "LTEXT", "CONTROL", ...
  std::string text;                  // empty for controls without text (EDITTEXT, ...)
  int id = 0;                        // -1 for IDC_STATIC
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t style = 0, exStyle = 0;
  int line = 0;  // line of the statement in the script
};

struct DialogTemplate {
  int id = 0;
  bool extended = false;  // DIALOGEX
  std::string caption;
  uint32_t style = 0, exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string fontName;              // empty when the template has no FONT
  int fontSize = 0;
  int fontWeight = 0;  // DIALOGEX only
  bool fontItalic = false;
  std::vector<DialogControl> controls;
  int line = 0;

  // The first control with this id, or nullptr.
  const DialogControl* FindControl(int controlId) const;
};

class ResourceScript {
 public:
  // Reads rcText (the script, named fileName in messages) with resourceHText
  // as the text of every `#include "…resource.h"` it meets. Resources read
  // by earlier calls are kept; a later definition of the same dialog or string
  // id replaces the earlier one.
  // On success returns true. On failure returns false, sets *error (if error
  // is not null) to "file:line: what" and keeps nothing of this call.
  bool Parse(std::string_view rcText, std::string_view resourceHText, std::string* error,
             std::string_view fileName = "resource.rc");

  // The template numbered id, or nullptr. The pointer stays valid until the
  // next Parse.
  const DialogTemplate* FindDialog(int id) const;

  // The string numbered id, or nullptr. Same lifetime as FindDialog's result.
  const std::string* FindString(unsigned id) const;

  // The value of a name #defined by the scripts read so far, or of a
  // standard name; nullopt for an unknown name.
  std::optional<long> FindSymbol(std::string_view name) const;

  const std::map<int, DialogTemplate>& dialogs() const { return dialogs_; }
  const std::map<unsigned, std::string>& strings() const { return strings_; }

 private:
  std::map<int, DialogTemplate> dialogs_;
  std::map<unsigned, std::string> strings_;
  std::map<std::string, long, std::less<>> symbols_;
};

// The numeric value of a standard Windows name a resource script may use
// (IDOK, WS_CHILD, BS_PUSHBUTTON, LVS_REPORT, ...), or nullopt.
std::optional<long> StandardResourceSymbol(std::string_view name);
