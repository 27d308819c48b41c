// The edit control's window: the engine bound to an HWND, with the input,
// clipboard, context menu, painting through WM_CTLCOLOR* and the message
// procedure shared by the A and W entry points and the rich edit windows.
#pragma once

#include "platform/controls/edit_core.h"

namespace platform::edit {

class EditWindow : public EditCore {
 public:
  EditWindow(HWND hwnd, bool ansi, DWORD style) : EditCore(hwnd, ansi, style) {}
  ~EditWindow() override;

  HWND Hwnd() const { return hwnd_; }
  // The whole message handling; `callerAnsi` says in which form text
  // parameters come (the entry point that was called).
  virtual LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp, bool callerAnsi);
  LRESULT Default(UINT msg, WPARAM wp, LPARAM lp, bool callerAnsi);

  // Input.
  void OnKeyDown(UINT vk);
  void OnChar(WCHAR ch, bool callerAnsi);
  // WM_GETDLGCODE: a multi-line edit wants every key, and in a dialog does
  // itself what the dialog would (DialogKey).
  LRESULT DlgCode(const MSG* msg);
  // Tab, Escape and Enter (without ES_WANTRETURN) of a multi-line edit in a
  // dialog: the next control, closing, the default button. True when taken.
  bool DialogKey(UINT vk);
  void OnMouse(UINT msg, WPARAM wp, LPARAM lp);
  void OnScroll(bool vertical, WORD code, int thumb);
  void OnContextMenu(LPARAM lp);
  // Clipboard and undo.
  void Copy();
  void Cut();
  void Paste();
  void Clear();
  bool Editable() const { return !(style_ & ES_READONLY); }
  bool Typed(std::u16string units);  // user insertion with the checks
  void Beep();
  // Painting.
  void Paint(HDC hdc);
  virtual HBRUSH Background(HDC hdc);

  void UpdateCaret() override;

  // A window destroyed from inside one of its own notifications keeps its
  // object until the outermost message handling returns.
  int busy = 0;
  bool dead = false;

 protected:
  void Focus(bool on);
  HLOCAL handle_ = nullptr;  // EM_GETHANDLE / EM_SETHANDLE
  BYTE pendingLead_ = 0;
  bool swallowTrail_ = false;
  bool tracking_ = false;
  bool inDialog_ = false;  // a dialog asked for its codes with a message
  EDITWORDBREAKPROCA wordBreak_ = nullptr;
};

EditWindow* FromHwnd(HWND hwnd);
// The shared procedure: makes the window's object on WM_NCCREATE with
// `make`, hands every message to it and frees it on WM_NCDESTROY.
using EditFactory = EditWindow* (*)(HWND hwnd, bool ansi, DWORD style);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool callerAnsi, EditFactory make);

}  // namespace platform::edit
