// Acts in the modal dialogs a command opens, as a user would: each popup
// dialog initialised while scripts are queued takes the next one,
// which runs once the dialog's modal loop first idles (the window is up and
// initialised). A script ends its dialog itself, by a button; a dialog left
// open by its script is cancelled, so that a test never hangs.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "platform/afx/afx_win.h"

namespace cardtest {

class DialogScripts {
 public:
  using Script = std::function<void(CWnd* dialog)>;

  DialogScripts() {
    Current() = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, &DialogScripts::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~DialogScripts() {
    ::UnhookWindowsHookEx(hook_);
    for (auto& [hwnd, proc] : previous_)
      if (::IsWindow(hwnd)) ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    Current() = nullptr;
  }
  DialogScripts(const DialogScripts&) = delete;
  DialogScripts& operator=(const DialogScripts&) = delete;

  // Queues the script of the next dialog.
  DialogScripts& Then(Script script) {
    queue_.push_back(std::move(script));
    return *this;
  }
  int Ran() const { return ran_; }
  bool AllRan() const { return queue_.empty() && waiting_.empty(); }
  // The captions of the dialogs scripted so far, in order.
  std::vector<std::string> captions;

 private:
  static DialogScripts*& Current() {
    static DialogScripts* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    DialogScripts* self = Current();
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (self && code == HC_ACTION && call->message == WM_INITDIALOG) {
      HWND hwnd = call->hwnd;
      const bool popup = (::GetWindowLongA(hwnd, GWL_STYLE) & WS_POPUP) != 0;
      if (popup && !self->queue_.empty() && !self->previous_.count(hwnd) && !self->done_.count(hwnd)) {
        self->waiting_[hwnd] = std::move(self->queue_.front());
        self->queue_.pop_front();
        self->previous_[hwnd] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogScripts::Proc)));
      }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogScripts* self = Current();
    WNDPROC previous = self->previous_[hwnd];
    if (message == WM_KICKIDLE && self->waiting_.count(hwnd)) {
      Script script = std::move(self->waiting_[hwnd]);
      self->waiting_.erase(hwnd);
      self->done_[hwnd] = true;
      ++self->ran_;
      char caption[128] = {};
      ::GetWindowTextA(hwnd, caption, sizeof caption);
      self->captions.push_back(caption);
      script(CWnd::FromHandle(hwnd));
      // What the script posted (a close box's WM_CLOSE) is delivered first.
      MSG m;
      while (::IsWindow(hwnd) && ::PeekMessageA(&m, hwnd, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      CWnd* dialog = CWnd::FromHandle(hwnd);
      if (::IsWindow(hwnd) && (dialog->m_nFlags & WF_CONTINUEMODAL)) {
        ADD_FAILURE() << "a script left its dialog open: " << caption;
        ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
      return FALSE;
    }
    if (message == WM_NCDESTROY) {
      ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      self->previous_.erase(hwnd);
      self->waiting_.erase(hwnd);
      self->done_.erase(hwnd);
    }
    return ::CallWindowProcA(previous, hwnd, message, wParam, lParam);
  }

  HHOOK hook_ = nullptr;
  std::deque<Script> queue_;
  std::map<HWND, Script> waiting_;
  std::map<HWND, WNDPROC> previous_;
  std::map<HWND, bool> done_;
  int ran_ = 0;
};

// Small actions of the scripts.
inline void Press(CWnd* dialog, int id) {
  const HWND button = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}
inline std::string TextOf(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text.GetString();
}
inline bool StillOpen(CWnd* dialog) {
  return ::IsWindow(dialog->GetSafeHwnd()) && (dialog->m_nFlags & WF_CONTINUEMODAL);
}

}  // namespace cardtest
