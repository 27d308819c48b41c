// The running works of the thread as a chain from the innermost outward,
// the pumps dispatching, and the close that waits for the last work's end.
#include "controls/running_work.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/afx/afx_win.h"

namespace {

constexpr const char* kRefusalCaption = "消息";

// What waits for the last work's end.
struct AfterWorkRun {
  HWND anchor;
  std::function<void()> run;
};

struct WorkState {
  RunningWork* innermost = nullptr;
  int pumps = 0;
  HWND closeWindow = nullptr;
  UINT closeMessage = 0;
  bool closeAsked = false;
  std::vector<AfterWorkRun> afterWork;
  // The thread's window that the last work's end posts kRunAfterWork to.
  HWND afterWorkWindow = nullptr;
};

WorkState& State() {
  thread_local WorkState state;
  return state;
}

constexpr UINT kRunAfterWork = WM_APP + 1;

// Runs what waits, unless a work runs again by the time the message comes
// (it came through that work's pump): then it waits for that one's end.
void RunWhatWaits() {
  if (State().innermost) return;
  std::vector<AfterWorkRun> waiting;
  waiting.swap(State().afterWork);
  for (AfterWorkRun& item : waiting)
    if (!item.anchor || ::IsWindow(item.anchor)) item.run();
}

LRESULT CALLBACK AfterWorkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunAfterWork) {
    RunWhatWaits();
    return 0;
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND AfterWorkWindow() {
  WorkState& s = State();
  // The window manager may have been started again since (tests do), and
  // the number given to another window.
  if (s.afterWorkWindow && ::IsWindow(s.afterWorkWindow) &&
      ::GetWindowLongPtrA(s.afterWorkWindow, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&AfterWorkProc))
    return s.afterWorkWindow;
  s.afterWorkWindow = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (s.afterWorkWindow)
    ::SetWindowLongPtrA(s.afterWorkWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfterWorkProc));
  return s.afterWorkWindow;
}

}  // namespace

RunningWork::RunningWork(const char* what) : m_what(what ? what : "") {
  WorkState& s = State();
  // A pump that began after the innermost work is dispatching now: this
  // work came in through it.
  if (s.innermost && s.pumps > s.innermost->m_pumpsAtStart) return;
  m_admitted = true;
  m_pumpsAtStart = s.pumps;
  m_outer = s.innermost;
  s.innermost = this;
}

RunningWork::~RunningWork() {
  if (!m_admitted) return;
  WorkState& s = State();
  s.innermost = m_outer;
  if (s.innermost) return;
  // The close agreed comes first: what waits for windows it takes away
  // then runs no more.
  if (s.closeWindow && ::IsWindow(s.closeWindow)) ::PostMessageA(s.closeWindow, s.closeMessage, 0, 0);
  if (!s.afterWork.empty())
    if (HWND window = AfterWorkWindow()) ::PostMessageA(window, kRunAfterWork, 0, 0);
}

bool RunningWork::AdmittedOrSaid(HWND owner) const {
  if (m_admitted) return true;
  const CString text = RefusalText();
  AfterWork(owner, [owner, text] { ::MessageBoxA(owner, text.GetString(), kRefusalCaption, MB_OK); });
  return false;
}

bool RunningWork::Any() { return State().innermost != nullptr; }

bool RunningWork::InPump() {
  const WorkState& s = State();
  return s.innermost && s.pumps > s.innermost->m_pumpsAtStart;
}

void RunningWork::AfterWork(HWND anchor, std::function<void()> run) {
  WorkState& s = State();
  s.afterWork.push_back({anchor, std::move(run)});
  // Asked when no work runs (nothing would post it): at the next message.
  if (!s.innermost)
    if (HWND window = AfterWorkWindow()) ::PostMessageA(window, kRunAfterWork, 0, 0);
}

const char* RunningWork::What() {
  const RunningWork* work = State().innermost;
  return work ? work->m_what : "";
}

CString RunningWork::WithoutTrailingDots(const char* text) {
  CString s = text ? text : "";
  s.TrimRight(".");
  return s;
}

CString RunningWork::RefusalText() {
  CString text;
  text.Format("%s，请等它完成后再试。", WithoutTrailingDots(What()).GetString());
  return text;
}

void RunningWork::SetCloseWaiting(HWND window, UINT message) {
  State().closeWindow = window;
  State().closeMessage = message;
}

void RunningWork::ClearCloseWaiting() { SetCloseWaiting(nullptr, 0); }

bool RunningWork::CloseWaiting() { return State().closeWindow != nullptr; }

void RunningWork::SetCloseAsked(bool asked) { State().closeAsked = asked; }

bool RunningWork::CloseAsked() { return State().closeAsked; }

RunningWork::Pumping::Pumping() { ++State().pumps; }

RunningWork::Pumping::~Pumping() { --State().pumps; }
