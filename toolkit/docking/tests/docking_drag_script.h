// Input played into a running drag loop, and a drag context that tests can
// look into while it runs.
#pragma once

#include <functional>
#include <vector>

#include "platform/user/display_port.h"
#include "toolkit/docking/docking_internal.h"

namespace dockingtest {

struct ScanKey {
  UINT vk, scan;
  bool extended;
};
inline constexpr ScanKey kEsc{VK_ESCAPE, 0x01, false}, kEnter{VK_RETURN, 0x1C, false}, kCtrl{VK_CONTROL, 0x1D, false},
    kRight{VK_RIGHT, 0x4D, true}, kDown{VK_DOWN, 0x50, true}, kTab{VK_TAB, 0x0F, false},
    kShift{VK_SHIFT, 0x2A, false};

// Input played into a running drag loop. The window manager routes input
// when it is injected and joins consecutive moves, so each batch goes in
// while the loop holds the capture: the first when the loop starts, the
// next after each step the loop takes.
class Script : public CWnd {
 public:
  struct Step {
    enum Kind { MoveTo, Hover, KeyDown, KeyUp, Up, Down } kind;
    CPoint pt;
    ScanKey key;
  };
  static Step To(CPoint pt) { return {Step::MoveTo, pt, {}}; }
  static Step Near(CPoint pt) { return {Step::Hover, pt, {}}; }
  static Step Down(ScanKey k) { return {Step::KeyDown, {}, k}; }
  static Step KeyUp(ScanKey k) { return {Step::KeyUp, {}, k}; }
  static Step Release(CPoint pt) { return {Step::Up, pt, {}}; }
  static Step Press(CPoint pt) { return {Step::Down, pt, {}}; }

  Script() { CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0); }
  ~Script() override { DestroyWindow(); }
  void Set(std::vector<Step> list) {
    steps = std::move(list);
    next = 0;
  }
  void Arm() { PostMessage(WM_APP); }
  // Up to and including the next move the loop answers.
  void RunBatch() {
    while (next < steps.size()) {
      const Step& s = steps[next++];
      switch (s.kind) {
        case Step::MoveTo:
        case Step::Hover: platform::display::InjectMouseMove(s.pt.x, s.pt.y); break;
        case Step::KeyDown: platform::display::InjectKey(s.key.vk, s.key.scan, true, s.key.extended); break;
        case Step::KeyUp: platform::display::InjectKey(s.key.vk, s.key.scan, false, s.key.extended); break;
        case Step::Up:
          platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, s.pt.x, s.pt.y);
          break;
        case Step::Down:
          platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, s.pt.x, s.pt.y);
          break;
      }
      if (s.kind == Step::MoveTo) return;
    }
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) {
      RunBatch();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Step> steps;
  size_t next = 0;
};

// A context whose state a test may set, which plays a script into its
// loop and lets a test look at each step of a drag while it runs.
class ProbeContext : public CKTDockingPaneContext {
 public:
  using CKTDockingPaneContext::m_bCanFloat;
  using CKTDockingPaneContext::m_pNode;
  using CKTDockingPaneContext::m_rcDrag;
  std::function<void()> afterMove;
  std::vector<CPoint> moves;
  Script* script = nullptr;
  void Track() override {
    if (script) script->Arm();
    CKTDockingPaneContext::Track();
  }
  void Move(int x, int y) override {
    CKTDockingPaneContext::Move(x, y);
    moves.emplace_back(x, y);
    if (afterMove) afterMove();
    if (script) script->RunBatch();
  }
};

}  // namespace dockingtest
