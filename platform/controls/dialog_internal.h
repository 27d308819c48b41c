// What the dialog manager's files share: the per-dialog record (font, base
// units, saved focus, default button, the end of a modal loop) and the
// helpers of navigation that creation and the default procedure use.
#pragma once

#include <string>

#include "platform/controls/dialog.h"

namespace platform::dlg {

struct DlgInfo {
  HFONT font = nullptr;
  bool ownFont = false;
  SIZE base{6, 12};
  HWND focus = nullptr;  // the control that had the focus when the dialog lost it
  int defId = 0;         // 0: none set
  bool ended = false;
  INT_PTR result = 0;
  bool ansi = false;
  bool modal = false;
  HWND owner = nullptr;        // of a modal dialog
  bool ownerDisabled = false;  // the modal loop disabled it and enables it again
  // A message box: the keys its loop takes before it shows were typed
  // before it appeared, for what was on the screen then, and are dropped.
  bool keysOnceShown = false;
};

// The record of a dialog; `create` makes one for a window that reached
// DefDlgProc without going through the dialog manager (a custom class).
DlgInfo* FindInfo(HWND dlg, bool create = false);
void DropInfo(HWND dlg);
bool IsDialogWindow(HWND hwnd);

void EnsureDialogClass();

// Creation (dialog_create.cpp): a dialog from template bytes, with the
// DLGINIT records of a named template when there are any. `owner` is the
// parent of a child dialog or the owner of a popup one.
HWND CreateFromTemplate(HINSTANCE inst, const void* data, size_t size, HWND owner, DLGPROC proc, LPARAM param,
                        bool ansi, bool modal, const std::vector<res::DlgInitRecord>* init);
// Finds a named dialog template and its DLGINIT data; false when there is no
// such template (or its DLGINIT data is damaged: then `init` stays empty).
bool LoadNamedTemplate(HINSTANCE inst, LPCSTR name, const BYTE** data, DWORD* size,
                       std::vector<res::DlgInitRecord>* init);
// A resource name of either form as the resource functions take it.
std::string NarrowName(LPCWSTR name);

// Navigation (dlgnav.cpp).
LRESULT DlgCode(HWND ctl, const MSG* msg = nullptr);
// Moves the focus to a control the way keyboard navigation does: selects an
// edit's text, and moves the default-button look.
void SetDlgFocus(HWND dlg, HWND ctl);
// Keeps the default look on the focused push button, else on the default id.
void CheckDefPushButton(HWND dlg, HWND oldFocus, HWND newFocus);
// The first control that takes the initial focus (the first tab stop).
HWND FirstTabItem(HWND dlg);
LRESULT NextDlgCtl(HWND dlg, WPARAM wParam, LPARAM lParam);
// Enables and updates the default button after DM_SETDEFID.
void SetDefId(HWND dlg, int id);
LRESULT GetDefIdAnswer(HWND dlg);

// Text helpers.
std::u16string WindowTextW(HWND hwnd);

}  // namespace platform::dlg
