// A main panel and the shared progress window for tests of the long
// operations, built on a template of the window's own controls (the app
// tests carry no resources); and a watcher that, from inside an
// operation's message pump, records what the window shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "controls/res/progress_ids.h"
#include "controls/list_helpers.h"
#include "controls/progress_dlg.h"
#include "platform/afx/afx_win.h"

namespace apptest {

// What the window showed at one pumped message of an operation.
struct ProgressSeen {
  bool visible = false;
  std::string status;
  bool cancelEnabled = false;
  bool panelEnabled = false;
  int position = 0;
};

class ProgressWindowFixture {
 public:
  ProgressWindowFixture() {
    InitCommonControls();
    using Builder = platform::AfxDlgTemplateBuilder;
    static Builder* t = [] {
      auto* b = new Builder(DS_MODALFRAME | WS_POPUP, 0, 0, 0, 207, 49, "");
      b->AddItem(BS_DEFPUSHBUTTON, 0, 0, 0, 10, 10, IDOK, Builder::kButton, "确定");
      b->AddItem(WS_VISIBLE, 0, 7, 7, 140, 10, IDC_RUNING_STATUS, Builder::kStatic, "正在执行...");
      b->AddItem(WS_VISIBLE | WS_BORDER, 0, 7, 24, 140, 12, IDC_RUNING_PROGRESS, "msctls_progress32", "");
      b->AddItem(WS_VISIBLE | WS_TABSTOP, 0, 152, 23, 48, 14, IDCANCEL, Builder::kButton, "(&Q)取消");
      return b;
    }();
    panel_ = ::CreateWindowExA(0, "STATIC", "main panel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                               nullptr, nullptr, nullptr, nullptr);
    panelWnd_.Attach(panel_);
    // One window for the whole program, as in the application; each
    // fixture's panel takes it over.
    if (!g_pProgressDlg) {
      auto* dlg = new dlg_runing;
      if (dlg->CreateIndirect(t->Get(), &panelWnd_)) {
        dlg->ShowWindow(SW_HIDE);
        g_pProgressDlg = dlg;
      } else {
        delete dlg;
      }
    }
    CreateProgressWindow(&panelWnd_);
    watcher_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::SetWindowLongPtrA(watcher_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrA(watcher_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatcherProc));
  }
  ~ProgressWindowFixture() {
    watching_ = false;
    ::DestroyWindow(watcher_);
    for (int i = 0; i < 100 && PeekAndPump(); ++i) {
    }
    HideProgress();
    CreateProgressWindow(nullptr);
    panelWnd_.Detach();
    ::DestroyWindow(panel_);
  }

  // From now on every pumped message records the window's state, runs
  // `onStep` with the number of messages seen so far, and queues the next.
  void Watch(std::function<void(int)> onStep = nullptr) {
    onStep_ = std::move(onStep);
    seen_.clear();
    watching_ = true;
    ::PostMessageA(watcher_, WM_APP, 0, 0);
  }
  void StopWatching() { watching_ = false; }
  // Only the steps seen while the window was visible.
  std::vector<ProgressSeen> VisibleSteps() const {
    std::vector<ProgressSeen> v;
    for (const auto& s : seen_)
      if (s.visible) v.push_back(s);
    return v;
  }
  dlg_runing* Dialog() const { return g_pProgressDlg; }
  HWND Panel() const { return panel_; }

  std::vector<ProgressSeen> seen_;

 private:
  static LRESULT CALLBACK WatcherProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<ProgressWindowFixture*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
    if (m == WM_APP && self && self->watching_) {
      ProgressSeen s;
      dlg_runing* dlg = g_pProgressDlg;
      if (dlg) {
        s.visible = dlg->IsWindowVisible();
        char buf[128] = {};
        ::GetWindowTextA(dlg->m_status.m_hWnd, buf, sizeof buf);
        s.status = buf;
        s.cancelEnabled = dlg->m_btnCancel.IsWindowEnabled();
        s.position = dlg->m_progress.GetPos();
      }
      s.panelEnabled = ::IsWindowEnabled(self->panel_);
      self->seen_.push_back(s);
      if (self->onStep_) self->onStep_(static_cast<int>(self->seen_.size()));
      ::PostMessageA(h, WM_APP, 0, 0);
      return 0;
    }
    return ::DefWindowProcA(h, m, wp, lp);
  }

  HWND panel_ = nullptr;
  CWnd panelWnd_;
  HWND watcher_ = nullptr;
  bool watching_ = false;
  std::function<void(int)> onStep_;
};

}  // namespace apptest
