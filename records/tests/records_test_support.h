// What the records tests share: customers written straight into the test's
// database, and scripts for the modal dialogs that the code under test
// opens itself (the column chooser before a load, the follow-up entry).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/db_manager.h"
#include "platform/afx/afx_win.h"
#include "platform/user/user.h"

namespace recordtest {

// Adds one row of table list with the given field texts (number fields
// written unquoted); the new row's ID.
inline int AddCustomer(const std::map<std::string, std::string>& fields) {
  static const char* const kNumberFields[] = {"照片情况", "件总数", "到件数量", "取件数量", "订金", "套系金额",
                                              "后期经额", "前后期总额"};
  std::string names, values;
  for (const auto& [name, value] : fields) {
    bool number = false;
    for (const char* n : kNumberFields) number |= name == n;
    names += (names.empty() ? "" : ",") + name;
    values += (values.empty() ? "" : ",") + (number ? value : "'" + value + "'");
  }
  const std::string sql = "insert into list (" + names + ") values (" + values + ")";
  g_pDb->Execute(sql.c_str());
  EXPECT_TRUE(g_pDb->LastSucceeded()) << sql << ": " << g_pDb->LastErrorText().GetString();
  g_pDb->Query("select top 1 ID from list order by ID desc");
  return g_pDb->GetFieldInt("ID");
}

inline int Count(const std::string& sql) {
  g_pDb->Query(sql.c_str());
  return g_pDb->GetRecordCount();
}

// Answers the modal dialogs opened while it lives: each dialog, once it
// has initialised, is handed to the next queued script (or, with none
// left, to the fallback, which by default presses Cancel). Scripts run from
// the dialog's own message loop.
class ModalScript {
 public:
  using Script = std::function<void(CWnd* dialog)>;
  explicit ModalScript(Script fallback = nullptr) : fallback_(std::move(fallback)) {
    Current() = this;
    host_ = ::CreateWindowExA(0, "STATIC", "modal script", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ModalScript::HostProc)));
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &ModalScript::Hook, nullptr, ::GetCurrentThreadId());
  }
  ~ModalScript() {
    ::UnhookWindowsHookEx(hook_);
    ::SetWindowLongPtrA(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    ::DestroyWindow(host_);
    Current() = nullptr;
  }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Queue(Script script) { scripts_.push_back(std::move(script)); }
  // The captions of the dialogs answered, in order.
  const std::vector<std::string>& Dialogs() const { return dialogs_; }

  static void Press(CWnd* dialog, int id) {
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, id)));
  }

 private:
  static constexpr UINT kRun = WM_APP + 77;
  static ModalScript*& Current() {
    static ModalScript* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Hook(int code, WPARAM w, LPARAM l) {
    ModalScript* self = Current();
    const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (self && code == HC_ACTION && ret->message == WM_INITDIALOG &&
        !(::GetWindowLongA(ret->hwnd, GWL_STYLE) & WS_CHILD))
      ::PostMessageA(self->host_, kRun, 0, reinterpret_cast<LPARAM>(ret->hwnd));
    return ::CallNextHookEx(self ? self->hook_ : nullptr, code, w, l);
  }
  static LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    ModalScript* self = Current();
    if (m == kRun && self) {
      HWND dialog = reinterpret_cast<HWND>(l);
      if (!::IsWindow(dialog)) return 0;
      char caption[128] = {};
      ::GetWindowTextA(dialog, caption, sizeof caption);
      self->dialogs_.push_back(caption);
      CWnd* wnd = CWnd::FromHandle(dialog);
      Script script = self->fallback_;
      if (!self->scripts_.empty()) {
        script = std::move(self->scripts_.front());
        self->scripts_.erase(self->scripts_.begin());
      }
      if (script)
        script(wnd);
      else
        Press(wnd, IDCANCEL);
      return 0;
    }
    return ::CallWindowProcA(self->previous_, h, m, w, l);
  }

  Script fallback_;
  std::vector<Script> scripts_;
  std::vector<std::string> dialogs_;
  HWND host_ = nullptr;
  HHOOK hook_ = nullptr;
  WNDPROC previous_ = nullptr;
};

}  // namespace recordtest
