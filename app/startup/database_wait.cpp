// The start's notices of a wait for the database (see database_wait.h).
#include "app/startup/database_wait.h"

#include <utility>

#include "app/app_api.h"
#include "platform/afx/afx_dc.h"
#include "platform/data/database.h"

// ---- the watch ----

namespace {

// The innermost watch of this thread, the others through m_pOuter.
thread_local DatabaseWaitWatch* t_innermostWatch = nullptr;

}  // namespace

DatabaseWaitWatch::DatabaseWaitWatch(std::function<void()> onWait)
    : m_onWait(std::move(onWait)), m_pOuter(t_innermostWatch) {
  t_innermostWatch = this;
  if (!m_pOuter) platform::data::SetBusyWaitListener(&DatabaseWaitWatch::StepOfAWait);
}

DatabaseWaitWatch::~DatabaseWaitWatch() {
  // Ended out of order, a watch leaves the others as they nest.
  if (t_innermostWatch == this) {
    t_innermostWatch = m_pOuter;
  } else {
    for (DatabaseWaitWatch* w = t_innermostWatch; w; w = w->m_pOuter)
      if (w->m_pOuter == this) {
        w->m_pOuter = m_pOuter;
        break;
      }
  }
  if (!t_innermostWatch) platform::data::SetBusyWaitListener(nullptr);
}

void DatabaseWaitWatch::StepOfAWait(int waitedMs) {
  DatabaseWaitWatch* inner = t_innermostWatch;
  if (!inner) return;
  // Every wait is first told at 0 ms.
  if (waitedMs == 0) inner->m_bTold = false;
  if (inner->m_bTold || waitedMs < kDatabaseWaitNoticeMs) return;
  inner->m_bTold = true;
  for (DatabaseWaitWatch* w = inner; w; w = w->m_pOuter) w->m_bWaited = true;
  if (inner->m_onWait) inner->m_onWait();
}

// ---- the window thread's notice ----

namespace {

// Room around the text, and how long the notice stays after the last step
// of a wait (the steps of a wait come well within it).
constexpr int kNoticeMarginX = 24;
constexpr int kNoticeMarginY = 14;
constexpr UINT_PTR kNoticeHideTimer = 1;
constexpr UINT kNoticeHideAfterMs = 500;

}  // namespace

class DatabaseWaitNotice::NoticeWnd : public CWnd {
 public:
  bool Make() {
    CSize text(0, 0);
    {
      CClientDC dc(nullptr);
      CFont* old = dc.SelectObject(&g_Font12);
      text = dc.GetTextExtent(kWaitingForDatabaseText);
      dc.SelectObject(old);
    }
    const int width = text.cx + 2 * kNoticeMarginX;
    const int height = text.cy + 2 * kNoticeMarginY;
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_WAIT));
    return CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, cls, kWaitingForDatabaseText,
                    WS_POPUP | WS_BORDER, x, y, width, height, nullptr, nullptr) != FALSE;
  }
  // Shows the notice at once (the thread is held by the wait, so it is
  // painted here), and keeps it while the wait goes on.
  void Show() {
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow();
    SetTimer(kNoticeHideTimer, kNoticeHideAfterMs, nullptr);
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_INFOBK));
    CFont* old = dc.SelectObject(&g_Font12);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    dc.DrawText(kWaitingForDatabaseText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kNoticeHideTimer) return;
    KillTimer(kNoticeHideTimer);
    ShowWindow(SW_HIDE);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DatabaseWaitNotice::NoticeWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

DatabaseWaitNotice::DatabaseWaitNotice() : m_watch([this] { Show(); }) {}

DatabaseWaitNotice::~DatabaseWaitNotice() {
  if (m_pWnd && m_pWnd->GetSafeHwnd()) m_pWnd->DestroyWindow();
  delete m_pWnd;
}

void DatabaseWaitNotice::Show() {
  if (!m_pWnd) {
    m_pWnd = new NoticeWnd;
    if (!m_pWnd->Make()) return;
  }
  if (m_pWnd->GetSafeHwnd()) m_pWnd->Show();
}

HWND DatabaseWaitNotice::ShownWindow() const {
  return m_pWnd && m_pWnd->GetSafeHwnd() && m_pWnd->IsWindowVisible() ? m_pWnd->GetSafeHwnd() : nullptr;
}
