// CKTControlComboBoxAutoCompleteWnd: watches the shell's suggestion list
// ("Auto-Suggest Dropdown") while a combo's edit has the focus and shell
// auto-complete is on. A call-window hook of the thread sees the list
// being shown: the combo's own list closes (message 0x2872 to the edit),
// clicks in the suggestion list do not end the bars' tracking (a trusted
// window of the mouse manager) and Page Up/Down and the arrows go to it.
// One watcher at a time holds the hook.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/hook_manager.h"

// The window class of the shell's suggestion list.
#define KT_AUTOSUGGEST_CLASS "Auto-Suggest Dropdown"

class CKTControlComboBoxAutoCompleteWnd : public CKTHookManagerHookAble {
 public:
  CKTControlComboBoxAutoCompleteWnd() = default;
  // Removes the hook when it holds it and forgets the suggestion list.
  ~CKTControlComboBoxAutoCompleteWnd() override;
  CKTControlComboBoxAutoCompleteWnd(const CKTControlComboBoxAutoCompleteWnd&) = delete;
  CKTControlComboBoxAutoCompleteWnd& operator=(const CKTControlComboBoxAutoCompleteWnd&) = delete;

  // The shell's auto-complete on an edit window, looked up by name in the
  // shell library; E_FAIL without it.
  HRESULT EnableShellAutoComplete(HWND hWndEdit, DWORD dwFlags);
  // Installs (TRUE) or removes (FALSE) the thread's call-window hook.
  void SetupMessageHook(BOOL bInstall);
  // The suggestion list shown, or null when it went.
  void SetAutoSuggestWnd(HWND hWnd);
  HWND GetAutoSuggestWnd() const { return m_hWndAutoSuggest; }
  HWND GetEditWnd() const { return m_hWndEdit; }
  void HideAutoSuggest();
  // Page Up/Down and the arrows (Alt up) go to the shown suggestion list.
  BOOL PreTranslateKey(UINT nChar, LPARAM lParam);
  // The wheel passes on while the suggestion list shows.
  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

  // The watcher holding the hook, or null.
  static CKTControlComboBoxAutoCompleteWnd* GetHookOwner();

 private:
  static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
  void OnWindowPosChanging(HWND hWnd, const WINDOWPOS* pPos);

  HWND m_hWndAutoSuggest = nullptr;
  HWND m_hWndEdit = nullptr;
};
