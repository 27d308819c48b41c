// The keyboard side of tracked popups, one per thread: while listeners are
// registered (the open menus and popups), keys go to them first, newest
// first, through a keyboard hook; Alt and the application losing activation
// close every tracked bar.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/hook_manager.h"

class CKTKeyboardManager : public CNoTrackObject {
 public:
  CKTKeyboardManager() = default;
  // Removes the hooks.
  ~CKTKeyboardManager() override;
  CKTKeyboardManager(const CKTKeyboardManager&) = delete;
  CKTKeyboardManager& operator=(const CKTKeyboardManager&) = delete;

  // Installs the thread's keyboard and call-window-procedure hooks when
  // missing and adds the listener (once).
  void HookKeyboard(CKTHookManagerHookAble* pHook);
  // Removes the listener; the hooks go with the last one.
  void UnhookKeyboard(CKTHookManagerHookAble* pHook);
  // Offers a key to the listeners, newest first; TRUE when it is to be
  // swallowed. A listener answering 1 swallows it, 2 lets it through; when
  // all answer 0 it is swallowed, as keys belong to the open menus.
  BOOL ProcessKeyboardHooks(UINT nMessage, WPARAM wParam, LPARAM lParam);

  BOOL IsKeyboardHooked() const { return m_keyboardHook != nullptr; }
  INT_PTR GetListenerCount() const { return m_listeners.GetSize(); }

 private:
  static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK CallWndProc(int nCode, WPARAM wParam, LPARAM lParam);
  void RemoveHooks();

  HHOOK m_keyboardHook = nullptr;
  HHOOK m_sentMessageHook = nullptr;
  CArray<CKTHookManagerHookAble*, CKTHookManagerHookAble*> m_listeners;
};

// The calling thread's keyboard manager, built on its first call.
CKTKeyboardManager* GetThreadKeyboardManager();
