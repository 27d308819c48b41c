// Compiled alone: file-local names it shares with another file of its folder.
#include "app/startup/startup_dlg.h"

#include <chrono>

#include <zthread/Guard.h>
#include <zthread/Thread.h>

#include "app/app_api.h"
#include "controls/buffer_dc.h"
#include "app/startup/init_thread.h"
#include "controls/bitmap_resource.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT kFadeMs = 100;
constexpr int kMinTicks = 30;  // 3 seconds of splash at the least
constexpr UINT kSplashPng = 247;
constexpr UINT kAppIcon = 128;
constexpr int kStatusPauseMs = 50;
// Sent by a thread that hands a status text over; wParam: draw with it.
constexpr UINT kStatusHandedOver = WM_APP + 1;

}  // namespace

void ThreadVariables::cancel() {
  ZThread::Guard<ZThread::Mutex> g(m_lock);
  m_bDone = true;
}

bool ThreadVariables::isCanceled() {
  ZThread::Guard<ZThread::Mutex> g(m_lock);
  return m_bDone;
}

void ThreadVariables::finish() {
  std::lock_guard<std::mutex> g(m_finishLock);
  m_bFinished = true;
  m_finishedSignal.notify_all();
}

bool ThreadVariables::isFinished() {
  std::lock_guard<std::mutex> g(m_finishLock);
  return m_bFinished;
}

void ThreadVariables::waitFinished() {
  // The thread may be sending to the splash's window right now: its sent
  // messages are served while waiting.
  std::unique_lock<std::mutex> g(m_finishLock);
  while (!m_finishedSignal.wait_for(g, std::chrono::milliseconds(5), [this] { return m_bFinished; })) {
    g.unlock();
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    g.lock();
  }
}

std::function<void(const char*)> CTAMSDlg::s_statusObserver;
bool CTAMSDlg::s_startThread = true;
std::atomic<int> CTAMSDlg::s_alpha{0};
int CTAMSDlg::s_ticks = 0;
int CTAMSDlg::s_inTimer = 0;

BEGIN_MESSAGE_MAP(CTAMSDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_MESSAGE(kStatusHandedOver, OnStatusHandedOver)
END_MESSAGE_MAP()

CTAMSDlg::CTAMSDlg(CWnd* parent) : CDialog(IDD, parent) { m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(kAppIcon) : nullptr; }

CTAMSDlg::~CTAMSDlg() {
  // The thread hands its statuses to this splash while it runs (a window
  // closed early leaves it running): it ends before the splash goes.
  m_bReady = false;
  SetHandOver(HandOverState::kClosed);
  if (m_bThreadStarted) m_vars->waitFinished();
  delete m_pImage;
  m_pImage = nullptr;
}

BOOL CTAMSDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (s_startThread) {
    // The thread runs on after the Thread object is gone; it stops itself.
    ZThread::Thread thread(ZThread::Task(new TaMS_InitThread(m_vars)));
    m_bThreadStarted = true;
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  LoadBitmapFromResource(kSplashPng, "PNG", m_pImage);

  ShowWindow(SW_HIDE);
  ModifyStyleEx(0, WS_EX_LAYERED);
  ModifyStyle(WS_CAPTION, 0);
  ::SetMenu(m_hWnd, nullptr);
  ModifyStyleEx(0, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE);
  ModifyStyleEx(0, WS_EX_TOOLWINDOW);

  m_nImageWidth = m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0;
  m_nImageHeight = m_pImage ? static_cast<int>(m_pImage->GetHeight()) : 0;
  MoveWindow(0, 0, m_nImageWidth, m_nImageHeight, FALSE);
  m_bReady = true;
  // The thread's first status may wait for the window: it is taken here.
  SetHandOver(HandOverState::kOpen);
  TakeHandedOver();
  DrawSplash();
  SetTimer(kFadeTimer, kFadeMs, nullptr);
  return TRUE;
}

CString CTAMSDlg::GetStatus() {
  std::lock_guard<std::mutex> g(m_statusLock);
  return m_strStatus;
}

void CTAMSDlg::DrawSplash() {
  HWND hwnd = m_hWnd;
  // Nothing is drawn before the window has its picture and size, nor by
  // another thread: two threads drawing the one picture and window at once
  // would mix their steps.
  if (!m_bReady || !::IsWindow(hwnd) || ::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId())
    return;
  RECT rect;
  ::GetWindowRect(hwnd, &rect);
  int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  int x = (::GetSystemMetrics(SM_CXSCREEN) - cx) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - cy) / 2;
  ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(hwnd, SW_SHOW);
  CString status = GetStatus();
  CDC windowDc;
  windowDc.Attach(::GetDC(hwnd));
  {
    CBufferDC memory(&windowDc, cx, cy);
    {
      Gdiplus::Graphics graphics(memory.GetSafeHdc());
      if (m_pImage) graphics.DrawImage(m_pImage, 0, 0, cx, cy);
      LOGFONTA lf = {};
      Gdiplus::Font* font = nullptr;
      if (g_Font12.GetSafeHandle() && ::GetObjectA(g_Font12.GetSafeHandle(), sizeof lf, &lf))
        font = new Gdiplus::Font(memory.GetSafeHdc(), &lf);
      else
        font = new Gdiplus::Font(memory.GetSafeHdc());
      CStringW text(status);
      Gdiplus::SolidBrush brush(Gdiplus::Color(254, 200, 255, 200));
      Gdiplus::StringFormat format;
      graphics.DrawString(text.GetString(), text.GetLength(), font, Gdiplus::RectF(32, 375, 300, 20), &format,
                          &brush);
      delete font;
    }
    // One fade step: 30, 60, ..., 240; the timer then makes it opaque.
    int alpha = s_alpha.load();
    while (alpha <= 225 && !s_alpha.compare_exchange_weak(alpha, alpha + 30)) {
    }
    if (alpha <= 225) alpha += 30;
    if (g_pfnUpdateLayeredWindow) {
      POINT dest = {x, y};
      SIZE size = {cx, cy};
      POINT source = {0, 0};
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
      g_pfnUpdateLayeredWindow(hwnd, windowDc.GetSafeHdc(), &dest, &size, memory.GetSafeHdc(), &source, 0, &blend,
                               ULW_ALPHA);
    }
  }
  HDC dc = windowDc.Detach();
  if (dc) ::ReleaseDC(hwnd, dc);
}

void CTAMSDlg::OnTimer(UINT_PTR nIDEvent) {
  CDialog::OnTimer(nIDEvent);
  if (s_inTimer) return;
  s_inTimer = 1;
  if (nIDEvent == kFadeTimer) {
    ++s_ticks;
    // Whatever was handed over is taken before the splash may end.
    TakeHandedOver();
    bool abort = m_vars->m_bAbort.load();
    if ((m_vars->isCanceled() && s_alpha.load() == 255 && s_ticks >= kMinTicks) || abort) {
      KillTimer(kFadeTimer);
      if (abort) EndDialog(IDCANCEL);
      else CDialog::OnOK();
    } else {
      DrawSplash();
      if (s_alpha.load() >= 240) {
        s_alpha = 255;
        DrawSplash();
      }
    }
  }
  s_inTimer = 0;
}

void CTAMSDlg::OnDestroy() {
  // Texts handed over from now on stay in the queue.
  SetHandOver(HandOverState::kClosed);
  CDialog::OnDestroy();
}

void CTAMSDlg::SetHandOver(HandOverState state) {
  std::lock_guard<std::mutex> g(m_handOverLock);
  m_handOver = state;
  m_handOverChanged.notify_all();
}

void CTAMSDlg::HandOver(const char* text, bool draw) {
  m_queue.add(CString(text ? text : ""));
  HWND hwnd = nullptr;
  {
    std::unique_lock<std::mutex> g(m_handOverLock);
    m_handOverChanged.wait(g, [this] { return m_handOver != HandOverState::kNotYet; });
    if (m_handOver == HandOverState::kOpen) hwnd = m_hWnd;
  }
  // Sent, not posted: the text is on the splash when this returns. A
  // window closed meanwhile refuses it; the window's thread serves it
  // while it waits for this thread at the splash's end.
  if (hwnd) ::SendMessageA(hwnd, kStatusHandedOver, draw ? 1 : 0, 0);
}

LRESULT CTAMSDlg::OnStatusHandedOver(WPARAM draw, LPARAM) {
  TakeHandedOver();
  if (draw) DrawSplash();
  return 0;
}

void CTAMSDlg::TakeHandedOver() {
  while (m_queue.size() > 0) {
    CString next;
    try {
      next = m_queue.next();
    } catch (const ZThread::NoSuchElement_Exception&) {
      return;
    } catch (const ZThread::Synchronization_Exception&) {
      return;
    }
    {
      std::lock_guard<std::mutex> g(m_statusLock);
      m_strStatus = next;
    }
    if (s_statusObserver) s_statusObserver(next.GetString());
  }
}

void CTAMSDlg::SetStatus(const char* text) {
  HandOver(text, true);
  Sleep(kStatusPauseMs);
}

void CTAMSDlg::SetProgressStatus(const char* text) { HandOver(text, false); }
