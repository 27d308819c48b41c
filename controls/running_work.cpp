// The running works of the thread as a chain from the innermost outward,
// the pumps dispatching, and the close that waits for the last work's end.
#include "controls/running_work.h"

#include <cstring>

#include "platform/afx/afx_win.h"

namespace {

constexpr const char* kRefusalCaption = "消息";

struct WorkState {
  RunningWork* innermost = nullptr;
  int pumps = 0;
  HWND closeWindow = nullptr;
  UINT closeMessage = 0;
};

WorkState& State() {
  thread_local WorkState state;
  return state;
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
  if (!s.innermost && s.closeWindow && ::IsWindow(s.closeWindow))
    ::PostMessageA(s.closeWindow, s.closeMessage, 0, 0);
}

bool RunningWork::AdmittedOrSaid(HWND owner) const {
  if (m_admitted) return true;
  ::MessageBoxA(owner, RefusalText().GetString(), kRefusalCaption, MB_OK);
  return false;
}

bool RunningWork::Any() { return State().innermost != nullptr; }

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

RunningWork::Pumping::Pumping() { ++State().pumps; }

RunningWork::Pumping::~Pumping() { --State().pumps; }
