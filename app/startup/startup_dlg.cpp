// Compiled alone: file-local names it shares with another file of its folder.
#include "app/startup/startup_dlg.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <zthread/Guard.h>

#include "app/app_api.h"
#include "app/startup/database_wait.h"
#include "app/startup/init_thread.h"
#include "app/startup/splash_picture.h"
#include "platform/gdiplus/gdiplus.h"

namespace {

constexpr UINT_PTR kFadeTimer = 1;
constexpr UINT kFadeMs = 100;
// 3 seconds of splash at the least, from the moment its window is made:
// a timer of its own says when they are over (the fade's ticks fall later
// and later behind a multiple of their period on a busy machine).
constexpr UINT_PTR kMinShownTimer = 2;
constexpr UINT kMinShownMs = 3000;
constexpr UINT kSplashPng = 247;
constexpr UINT kAppIcon = 128;
constexpr int kStatusPauseMs = 50;
// Sent by a thread that hands a status text over; lParam: the text.
constexpr UINT kStatusHandedOver = WM_APP + 1;
// Posted by the picture's thread once the picture is ready.
constexpr UINT kPictureReady = WM_APP + 2;
// The fade: 30, 60, ..., 240 a step at a time, then opaque.
constexpr int kFadeStep = 30;
constexpr int kLastFadeStepFrom = 225;
constexpr int kOpaque = 255;
// The texts the splash may show, whose glyphs its picture's thread makes
// (splash_picture.h): the statuses of the start and a percentage's.
std::vector<CString> SplashTexts() {
  std::vector<CString> texts;
  for (const char* text :
       {kStatusAwaitingLastRun, kStatusEnvironment, kStatusDataStructures, kStatusUpgrade, kStatusSettings,
        kStatusSms, kWaitingForDatabaseText})
    texts.emplace_back(text);
  texts.emplace_back("0123456789%");
  return texts;
}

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
  ON_MESSAGE(kPictureReady, OnPictureReady)
END_MESSAGE_MAP()

CTAMSDlg::CTAMSDlg(CWnd* parent)
    : CDialog(IDD, parent), m_picture(std::make_unique<SplashPicture>(kSplashPng, SplashTexts())) {
  m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(kAppIcon) : nullptr;
}

CTAMSDlg::~CTAMSDlg() {
  // The thread hands its statuses to this splash while it runs (a window
  // closed early leaves it running): it ends before the splash goes.
  m_bReady = false;
  SetHandOver(HandOverState::kClosed);
  // Its end is awaited serving what it sends meanwhile, then its exit: what
  // the thread frees as it goes is freed before the start moves on.
  if (m_thread.joinable()) {
    m_vars->waitFinished();
    m_thread.join();
  }
}

BOOL CTAMSDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_madeAt = ::GetTickCount64();
  if (s_startThread) {
    // The splash does not wait for the thread to begin (a busy machine may
    // take tens of milliseconds to give a new thread its first turn).
    m_thread = std::thread([vars = m_vars] { TaMS_InitThread(vars).run(); });
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  ShowWindow(SW_HIDE);
  ModifyStyleEx(0, WS_EX_LAYERED);
  ModifyStyle(WS_CAPTION, 0);
  ::SetMenu(m_hWnd, nullptr);
  ModifyStyleEx(0, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE);
  ModifyStyleEx(0, WS_EX_TOOLWINDOW);

  // The thread's first status may wait for the window: it is taken here,
  // and drawn with the picture once that is ready (now, or when its thread
  // says so).
  SetHandOver(HandOverState::kOpen);
  TakeProgress();
  if (m_picture->ReadyElseTell(m_hWnd, kPictureReady)) {
    m_bReady = true;
    Draw(true);
  }
  SetTimer(kFadeTimer, kFadeMs, nullptr);
  SetTimer(kMinShownTimer, kMinShownMs, nullptr);
  return TRUE;
}

LRESULT CTAMSDlg::OnPictureReady(WPARAM, LPARAM) {
  if (m_bReady) return 0;
  m_bReady = true;
  Draw(true);
  return 0;
}

CString CTAMSDlg::GetStatus() {
  std::lock_guard<std::mutex> g(m_statusLock);
  return m_strStatus;
}

void CTAMSDlg::DrawSplash() { Draw(true); }

void CTAMSDlg::Draw(bool picture) {
  HWND hwnd = m_hWnd;
  // Nothing is drawn before the window has its picture, nor by another
  // thread: two threads drawing the one picture and window at once would
  // mix their steps.
  if (!m_bReady || !::IsWindow(hwnd) || ::GetWindowThreadProcessId(hwnd, nullptr) != ::GetCurrentThreadId())
    return;
  int alpha = s_alpha.load();
  while (!s_alpha.compare_exchange_weak(alpha, alpha <= kLastFadeStepFrom ? alpha + kFadeStep : kOpaque)) {
  }
  alpha = s_alpha.load();
  const int cx = m_picture->Width(), cy = m_picture->Height();
  if (cx <= 0 || cy <= 0 || !g_pfnUpdateLayeredWindow) return;
  // The window's first picture is drawn whole; after it, a step that only
  // fades hands the layered window no picture, which keeps the one it has.
  HDC from = picture || !m_bPictureShown ? m_picture->Compose(GetStatus()) : nullptr;
  if (!from && !m_bPictureShown) return;
  POINT dest = {(::GetSystemMetrics(SM_CXSCREEN) - cx) / 2, (::GetSystemMetrics(SM_CYSCREEN) - cy) / 2};
  SIZE size = {cx, cy};
  POINT source = {0, 0};
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  g_pfnUpdateLayeredWindow(hwnd, nullptr, &dest, &size, from, from ? &source : nullptr, 0, &blend, ULW_ALPHA);
  if (from) m_bPictureShown = true;
  ::ShowWindow(hwnd, SW_SHOW);
}

bool CTAMSDlg::ShownLongEnough() const { return ::GetTickCount64() - m_madeAt >= kMinShownMs; }

void CTAMSDlg::OnTimer(UINT_PTR nIDEvent) {
  CDialog::OnTimer(nIDEvent);
  if (s_inTimer) return;
  s_inTimer = 1;
  if (nIDEvent == kMinShownTimer) KillTimer(kMinShownTimer);
  if (nIDEvent == kFadeTimer || nIDEvent == kMinShownTimer) {
    if (nIDEvent == kFadeTimer) ++s_ticks;
    // The percentage left is taken before the splash may end.
    const bool newText = TakeProgress();
    bool abort = m_vars->m_bAbort.load();
    if ((m_vars->isCanceled() && s_alpha.load() == kOpaque && ShownLongEnough()) || abort) {
      KillTimer(kFadeTimer);
      KillTimer(kMinShownTimer);
      if (abort) EndDialog(IDCANCEL);
      else CDialog::OnOK();
    } else if (newText || s_alpha.load() < kOpaque) {
      Draw(newText);
    }
  }
  s_inTimer = 0;
}

void CTAMSDlg::OnDestroy() {
  // Texts handed over from now on are not taken.
  SetHandOver(HandOverState::kClosed);
  CDialog::OnDestroy();
}

void CTAMSDlg::SetHandOver(HandOverState state) {
  std::lock_guard<std::mutex> g(m_handOverLock);
  m_handOver = state;
  m_handOverChanged.notify_all();
}

LRESULT CTAMSDlg::OnStatusHandedOver(WPARAM, LPARAM text) {
  // A percentage left before this text is told before it.
  TakeProgress();
  Take(reinterpret_cast<const char*>(text));
  Draw(true);
  return 0;
}

void CTAMSDlg::Take(const char* text) {
  {
    std::lock_guard<std::mutex> g(m_statusLock);
    m_strStatus = text ? text : "";
  }
  if (s_statusObserver) s_statusObserver(text ? text : "");
}

bool CTAMSDlg::TakeProgress() {
  char text[kProgressBytes];
  {
    std::lock_guard<std::mutex> g(m_handOverLock);
    if (!m_bProgressLeft) return false;
    m_bProgressLeft = false;
    std::memcpy(text, m_progress, sizeof text);
  }
  Take(text);
  return true;
}

void CTAMSDlg::SetStatus(const char* text) {
  HWND hwnd = nullptr;
  {
    std::unique_lock<std::mutex> g(m_handOverLock);
    m_handOverChanged.wait(g, [this] { return m_handOver != HandOverState::kNotYet; });
    if (m_handOver == HandOverState::kOpen) hwnd = m_hWnd;
  }
  // Sent, not posted: the text is on the splash when this returns, and the
  // window's thread copies it while this thread waits. A window closed
  // meanwhile refuses it; the window's thread serves it while it waits for
  // this thread at the splash's end.
  if (hwnd) ::SendMessageA(hwnd, kStatusHandedOver, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  Sleep(kStatusPauseMs);
}

void CTAMSDlg::SetProgressStatus(const char* text) {
  std::lock_guard<std::mutex> g(m_handOverLock);
  std::snprintf(m_progress, sizeof m_progress, "%s", text ? text : "");
  m_bProgressLeft = true;
}
