// The notices of the in-place editors: registered window messages sent
// synchronously to an editor's owner with both parameters 0. The KILL
// notices ask the owner to commit the editor's value, the VK_ESCAPE ones to
// cancel the edit; WM_UI_ColSel_SelChanged asks it to show the colour just
// picked without ending the edit.
//
// The seven numbers are registered by name when the module loads, in the
// order below, and stay the same for the run.
#ifndef RIRUDIR_UI_NOTICES_H_
#define RIRUDIR_UI_NOTICES_H_

#include "platform/window/zdui.h"

extern const UINT WM_UI_Check_KILL;         // UI_CheckBox lost the focus
extern const UINT WM_UI_ColSel_KILL;        // UI_ColSel_btn lost the focus
extern const UINT WM_UI_ColSel_SelChanged;  // UI_ColSel_btn: a colour was picked
extern const UINT WM_UI_COMBO_KILL_FOCUS;   // UI_Combo: Enter or Tab
extern const UINT WM_UI_COMBO_VK_ESCAPE;    // UI_Combo: Escape
extern const UINT WM_UI_EDIT_KILL_FOCUS;    // UI_Edit: Enter or loss of focus
extern const UINT WM_UI_EDIT_VK_ESCAPE;     // UI_Edit: Escape

// One attempt of an editor to send `message` to `owner` under the
// once-only rule: `notified` is set by every attempt, and the notice is sent
// only when it was clear before and `owner` is a live window. Returns
// whether the notice was sent. An editor therefore sends at most one notice
// in its life, whichever event comes first.
bool AttemptNotice(HWND owner, int& notified, UINT message);

// The owner and font of an in-place editor whose window has just been
// created: an editor without owner takes its parent window; when the owner
// is a live window the editor takes the owner's font and redraws, otherwise
// the owner becomes none.
void TakeOwnerAndFont(CWnd& editor, HWND& owner);

#endif  // RIRUDIR_UI_NOTICES_H_
