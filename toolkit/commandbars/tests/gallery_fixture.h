// Shared pieces of the gallery tests: a frame that logs the galleries'
// notifications and the commands it gets, and a fixture with a toolbar
// "图库" on that frame in the fixed-metric test face, whose gallery shows
// the items of command kGalleryCommand, each with a 16 x 16 icon from the
// collection's own image manager.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/control_action.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {

constexpr UINT kGalleryCommand = kFirstCommand + 2;
// Icon ids of the items (the items' image indexes).
constexpr int kFirstGalleryIcon = 700;

// Gallery notifications are logged as their codes, commands as their
// negated ids, in the order they arrive.
class GalleryFrame : public TestFrame {
 public:
  std::vector<int> log;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    log.push_back(-static_cast<int>(LOWORD(wParam)));
    return TestFrame::OnCommand(wParam, lParam);
  }
  LRESULT OnControlNotify(WPARAM, LPARAM lParam) {
    const NMKTCONTROL* pNotify = reinterpret_cast<NMKTCONTROL*>(lParam);
    if (pNotify->hdr.code != KT_CONTROL_NOTIFY_EXECUTE) log.push_back(static_cast<int>(pNotify->hdr.code));
    if (onNotify) onNotify(static_cast<int>(pNotify->hdr.code));
    return 0;
  }
  // Run for each notification after it was logged.
  std::function<void(int)> onNotify;
  DECLARE_MESSAGE_MAP()
};

class GalleryFixture : public CommandBarsFixture {
 protected:
  void SetUp() override;
  // The collection of the gallery command with n plain items 20 x 20 (ids
  // 1..n, icons kFirstGalleryIcon + k).
  CKTControlGalleryItems* MakeItems(int nItems);
  // A gallery of the command on the toolbar, of a size, laid out.
  CKTControlGallery* AddGallery(int cx, int cy, CKTToolBar* pBar = nullptr);
  // Lays the frame out again and pumps.
  void Relayout();
  // Mouse input at a client point of a bar.
  void MoveOver(CKTCommandBar* pBar, CPoint pt) { MoveTo(pBar->GetSafeHwnd(), pt.x, pt.y); }
  // The centre of an item on screen, in bar client coordinates.
  static CPoint ItemCentre(CKTControlGallery* pGallery, int nIndex) {
    return pGallery->GetItemDrawRect(nIndex).CenterPoint();
  }

  GalleryFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* toolBar = nullptr;
  CKTControlGalleryItems* items = nullptr;  // held by its action
};

}  // namespace cbtest
