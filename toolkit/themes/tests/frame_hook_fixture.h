// A frame window at a fixed size with the frame hook attached (the second
// attach form, with the fixture's theme), and stand-ins for the system's
// caption height and caption font, which the frame painters read.
#pragma once

#include <memory>

#include "platform/kernel/replaceable.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"
#include "toolkit/themes/tests/office2007_fixture.h"

namespace themetest {

// The system's caption height and caption font height while set (0: the
// system's own).
struct CaptionStandIn {
  static int nCaptionHeight;
  static LONG lCaptionFontHeight;
};

// Replaces GetSystemMetrics and SystemParametersInfoA for its lifetime.
class ScopedCaptionMetrics {
 public:
  ScopedCaptionMetrics(int nCaptionHeight, LONG lCaptionFontHeight = 0);
  ~ScopedCaptionMetrics();

 private:
  void* m_pPreviousMetrics = nullptr;
  void* m_pPreviousParameters = nullptr;
};

class FrameHookFixture : public Office2007Fixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame window of a style at (0, 0) and a size, shown; the hook is
  // attached to it with the fixture's theme.
  CFrameWnd* MakeFrame(int cx, int cy, DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD dwExStyle = 0);
  void Attach();
  // A visible status bar (child 0xE801) of a height along the frame's
  // client bottom; the frame painter keeps it in the frame.
  HWND AddStatusBar(int nHeight) { return AddStatusBarTo(frame->GetSafeHwnd(), nHeight); }
  HWND AddStatusBarTo(HWND hParent, int nHeight = 20);
  CKTFramePaintManager* Painter() { return hook->GetFramePaintManager(); }
  // The window rectangle at 0,0.
  CSize FrameSize() const;

  std::unique_ptr<ScopedCaptionMetrics> metrics;
  CFrameWnd* frame = nullptr;
  CKTOffice2007FrameHook* hook = nullptr;
};

}  // namespace themetest
