// The stickers of a drag: which show where, which parts they offer, when
// their windows are made again, their hit order, sizes and shapes, and a
// screenshot of a drag resting over a group.
#include <gtest/gtest.h>

#include "platform/gdi/surface.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/docking_sticker_wnd.h"
#include "toolkit/docking/tests/docking_drag_script.h"
#include "toolkit/docking/tests/docking_fixture.h"

namespace {

using dockingtest::kEsc;
using dockingtest::ProbeContext;
using dockingtest::Script;
using S = Script;

// Sticker codes are bits that combine: a cross carries the bit of each part it offers.
constexpr int kAllSides = KTStickerLeft | KTStickerRight | KTStickerTop | KTStickerBottom;

// Shows a frame, replaces the docking context by a probe that can be asked for its stickers, and
// turns on the alpha preview and the stickers, whatever the manager's defaults are. Time is not
// faked here.
class DockingStickers : public dockingtest::DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    frame->MoveWindow(100, 60, 900, 640);
    frame->ShowWindow(SW_SHOW);
    probe = new ProbeContext;
    manager->SetDockingContext(probe);
    script = new Script;
    probe->script = script;
    manager->m_bAlphaDragPreview = TRUE;
    manager->m_bShowDragStickers = TRUE;
  }
  void TearDown() override {
    // The manager goes before the script and the windows, since its context and panes still refer
    // to them.
    delete manager;
    manager = nullptr;
    delete script;
    for (CWnd* w : windows) delete w;
    DockingFixture::TearDown();
  }
  CKTDockingPane* PaneWithWindow(int id, int direction) {
    CKTDockingPane* pane = manager->CreatePane(id, CRect(0, 0, 200, 150), direction);
    auto* wnd = new CWnd;
    EXPECT_TRUE(wnd->Create("STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 0));
    windows.push_back(wnd);
    pane->Attach(wnd);
    pane->SetTitle("Pane");
    return pane;
  }
  void Layout() {
    frame->RecalcLayout();
    wmtest::Pump();
  }
  // What was on show after one move. Window handles are kept because the sticker objects may be
  // gone by the time a test compares them.
  struct Seen {
    std::vector<int> codes;
    std::vector<HWND> windows;
  };
  // The stickers after each step of a drag through the points, ended by Esc.
  std::vector<Seen> DragOver(CKTDockingPaneBase* node, CPoint from, std::vector<CPoint> points) {
    std::vector<Seen> seen;
    // The probe calls this after each move, while the stickers still exist; after the drag there
    // would be nothing left to read.
    probe->afterMove = [&] {
      Seen s;
      for (CKTDockingPaneContextStickerWnd* w : probe->GetStickers()) {
        s.codes.push_back(w->GetCode());
        s.windows.push_back(w->GetSafeHwnd());
      }
      seen.push_back(s);
    };
    std::vector<Script::Step> steps;
    // One move for each point, so that the result has one entry per point in the same order.
    for (CPoint pt : points) steps.push_back(S::To(pt));
    // Esc ends the drag without docking, so the layout stays as it was and a test can drag the
    // same group again.
    steps.push_back(S::Down(kEsc));
    steps.push_back(S::KeyUp(kEsc));
    script->Set(steps);
    probe->Drag(node, from.x, from.y);
    wmtest::Pump();
    // The callback holds a reference to the local list, which is gone once this function returns.
    probe->afterMove = nullptr;
    return seen;
  }
  // A point 20 below the middle of the node, away from its caption and edges as long as the node
  // is large enough.
  static CPoint Inside(CKTDockingPaneBase* node) {
    CRect rc = node->GetWindowRect();
    return CPoint(rc.CenterPoint().x, rc.CenterPoint().y + 20);
  }

  ProbeContext* probe = nullptr;
  Script* script = nullptr;
  std::vector<CWnd*> windows;
};

// Over a target there are five stickers: the cross, then one for each edge. The cross depends on
// what lies under the cursor; the four edge stickers do not.
TEST_F(DockingStickers, CrossOverGroupsAndClientAndWhenWindowsAreMadeAgain) {
  CKTDockingPane* a = PaneWithWindow(1, KTDockLeft);
  CKTDockingPane* b = PaneWithWindow(2, KTDockRight);
  CKTDockingPane* c = PaneWithWindow(3, KTDockBottom);
  Layout();
  CKTDockingPaneTabbedContainer* groupA = a->GetTabbedContainer();
  const CPoint from = c->GetTabbedContainer()->GetWindowRect().TopLeft() + CSize(30, 8);
  const CPoint overA = Inside(groupA);
  // Two points in the same group, then the client, then another group, so that both keeping and
  // replacing the windows are seen.
  std::vector<Seen> seen = DragOver(c->GetTabbedContainer(), from,
                                    {overA, overA + CSize(5, 10), Inside(manager->GetClientPane()),
                                     Inside(b->GetTabbedContainer())});
  ASSERT_EQ(seen.size(), 4u);
  const std::vector<int> singles = {KTStickerTop, KTStickerLeft, KTStickerBottom, KTStickerRight};
  // The cross comes first in the list, followed by the edge stickers in the order top, left,
  // bottom, right.
  auto withCross = [&](int cross) {
    std::vector<int> codes = {cross};
    codes.insert(codes.end(), singles.begin(), singles.end());
    return codes;
  };
  EXPECT_EQ(seen[0].codes, withCross(KTStickerCross | kAllSides | KTStickerCentre));
  // Within one group nothing is made again; another target makes all anew.
  EXPECT_EQ(seen[1].windows, seen[0].windows);
  EXPECT_EQ(seen[2].codes, withCross(KTStickerCross | kAllSides));  // no centre over the client
  EXPECT_NE(seen[2].windows[0], seen[1].windows[0]);
  EXPECT_EQ(seen[3].codes, withCross(KTStickerCross | kAllSides | KTStickerCentre));
  // The end of the drag has to clear both the stickers and the shapes cached for them.
  EXPECT_TRUE(probe->GetStickers().empty());
  EXPECT_EQ(probe->GetRegionCacheCount(), 0);
  EXPECT_FALSE(::IsWindow(seen[3].windows[0]));
}

TEST_F(DockingStickers, RefusedSidesHaveNoArrowAndACrossWithoutPartsIsNotShown) {
  CKTDockingPane* a = PaneWithWindow(1, KTDockLeft);
  CKTDockingPane* c = PaneWithWindow(3, KTDockBottom);
  Layout();
  const CPoint from = c->GetTabbedContainer()->GetWindowRect().TopLeft() + CSize(30, 8);
  // Docking to the left refused everywhere.
  frame->answer = [](WPARAM code, LPARAM l) -> LRESULT {
    // The notification carries a pointer to the action. For a docking action pOther holds the
    // direction as a number, not a pane.
    auto* act = reinterpret_cast<DockingPaneAction*>(l);
    if (code == KTNotifyAction && act->action == KTActionDocking && reinterpret_cast<INT_PTR>(act->pOther) == KTDockLeft)
      act->bCancel = TRUE;
    // The return value refuses nothing; refusing is done through bCancel alone.
    return 0;
  };
  std::vector<Seen> seen = DragOver(c->GetTabbedContainer(), from, {Inside(a->GetTabbedContainer())});
  ASSERT_EQ(seen.size(), 1u);
  // The left direction is missing twice: as a bit in the cross and as an edge sticker. Four
  // stickers are left of five.
  EXPECT_EQ(seen[0].codes, (std::vector<int>{KTStickerCross | KTStickerRight | KTStickerTop | KTStickerBottom |
                                                 KTStickerCentre,
                                             KTStickerTop, KTStickerBottom, KTStickerRight}));
  // Docking and attaching refused: over the client nothing is left.
  frame->answer = [](WPARAM code, LPARAM l) -> LRESULT {
    auto* act = reinterpret_cast<DockingPaneAction*>(l);
    if (code == KTNotifyAction && (act->action == KTActionDocking || act->action == KTActionAttaching))
      act->bCancel = TRUE;
    return 0;
  };
  // The client offers only docking, so refusing that is enough there. Over a group the centre
  // would remain, but it stands for attaching, which is refused too.
  seen = DragOver(c->GetTabbedContainer(), from, {Inside(manager->GetClientPane()), Inside(a->GetTabbedContainer())});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].codes.empty());
  EXPECT_TRUE(seen[1].codes.empty());
  // The refusal is taken away before TearDown deletes the manager, so that it cannot act on
  // anything sent meanwhile.
  frame->answer = nullptr;
}

// Checks the stickers without a drag, calling the probe directly for sizes, windows, hit tests and
// shapes.
TEST_F(DockingStickers, SizesHitOrderAndShapesMadeOncePerCode) {
  // An edge sticker is the same picture turned: 32 x 29 for the left becomes 29 x 32 for the top.
  // A cross has one size, whichever parts it carries.
  struct Row {
    int style, code;
    CSize size;
  } rows[] = {
      {1, KTStickerLeft, {32, 29}},  {1, KTStickerTop, {29, 32}},  {1, KTStickerCross | KTStickerTop, {89, 89}},
      {0, KTStickerRight, {30, 43}}, {0, KTStickerBottom, {43, 30}}, {0, KTStickerCross, {93, 93}},
      {7, KTStickerLeft, {32, 29}},  // any other style counts as 1
  };
  for (const Row& r : rows) {
    manager->m_nStickerStyle = r.style;
    EXPECT_EQ(probe->GetStickerSize(r.code), r.size) << r.style << " " << r.code;
  }
  // The loop leaves the style at 7; the numbers below are those of style 1.
  manager->m_nStickerStyle = 1;
  EXPECT_EQ(probe->CreateStickerWnd(CRect(0, 0, 10, 10), 0), nullptr);
  // A cross bit without a single part is refused just like a code of 0, so no empty window comes
  // up.
  EXPECT_EQ(probe->CreateStickerWnd(CRect(0, 0, 10, 10), KTStickerCross), nullptr);
  const int code = KTStickerCross | kAllSides | KTStickerCentre;
  const CPoint at(300, 200);
  CKTDockingPaneContextStickerWnd* cross = probe->CreateStickerWnd(CRect(at, CSize(89, 89)), code);
  ASSERT_NE(cross, nullptr);
  ASSERT_TRUE(cross->GetSafeHwnd());
  // Where parts and the centre's square overlap: top, left, bottom, right,
  // then the centre.
  struct Hit {
    CPoint pt;
    int part;
  } hits[] = {
      {{40, 10}, KTStickerTop},    {{35, 27}, KTStickerTop},   {{10, 40}, KTStickerLeft},  {{27, 35}, KTStickerLeft},
      {{40, 80}, KTStickerBottom}, {{40, 61}, KTStickerBottom}, {{80, 40}, KTStickerRight}, {{62, 35}, KTStickerRight},
      {{44, 44}, KTStickerCentre}, {{26, 26}, KTStickerCentre}, {{5, 5}, 0},              {{88, 88}, 0},
      {{-1, 40}, 0},
  };
  // The points are offsets in the 89 x 89 window. At 35, 27 the top arrow and the centre's square
  // overlap and the arrow wins, because it is asked first; 26, 26 lies in the square alone.
  for (const Hit& h : hits) EXPECT_EQ(cross->StickerHitTest(at + h.pt), h.part) << h.pt.x << "," << h.pt.y;

  // The window's shape: the parts' pixels, not the corners between them;
  // one shape per code for the whole drag.
  CRgn shape;
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
  // ERROR would mean that the window has no shape.
  shape.CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(cross->GetWindowRgn(static_cast<HRGN>(shape.GetSafeHandle())), ERROR);
  EXPECT_TRUE(shape.PtInRegion(40, 10));
  EXPECT_TRUE(shape.PtInRegion(44, 44));
  EXPECT_FALSE(shape.PtInRegion(5, 5));
  EXPECT_FALSE(shape.PtInRegion(85, 85));
  CRgn* cached = probe->GetStickerRegion(code);
  EXPECT_TRUE(cached->EqualRgn(&shape));
  // A second cross with the same code and a left sticker: three windows but two codes, hence two
  // cached shapes.
  probe->CreateStickerWnd(CRect(at + CSize(100, 0), CSize(89, 89)), code);
  probe->CreateStickerWnd(CRect(at + CSize(0, 100), CSize(32, 29)), KTStickerLeft);
  EXPECT_EQ(probe->GetRegionCacheCount(), 2);
  EXPECT_EQ(probe->GetStickerRegion(code), cached);
  // No drag ends here to clear them, so the stickers are destroyed by hand.
  probe->DestroyStickers();
}

TEST_F(DockingStickers, ScreenshotOfADragRestingOverAGroup) {
  CKTDockingPane* a = PaneWithWindow(1, KTDockLeft);
  CKTDockingPane* c = PaneWithWindow(3, KTDockBottom);
  Layout();
  const CPoint from = c->GetTabbedContainer()->GetWindowRect().TopLeft() + CSize(30, 8);
  const CPoint over = Inside(a->GetTabbedContainer());
  CRect crossRect, leftRect;
  COLORREF inPart = 0, besideShape = 0, underBeside = 0;
  // Runs inside the drag, the only time at which the stickers are on the screen. It reads two
  // pixels, hides the stickers, and reads one of them again.
  probe->afterMove = [&] {
    const auto& stickers = probe->GetStickers();
    // Only the full set is looked at: 0 is the cross, 1 the top sticker and 2 the left one.
    if (stickers.size() != 5) return;
    stickers[0]->GetWindowRect(&crossRect);
    stickers[2]->GetWindowRect(&leftRect);
    // The stickers are painted at once, since waiting paint messages would come too late for the
    // picture.
    for (auto* w : stickers) w->UpdateWindow();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    EXPECT_TRUE(platform::SaveScreenForInspection("docking-stickers.png"));
    auto s = platform::ScreenSurface();
    inPart = s->ToColor(s->Get(crossRect.left + 32, crossRect.top + 2));  // the top arrow's face
    besideShape = s->ToColor(s->Get(crossRect.left + 3, crossRect.top + 3));
    // The same point with the stickers hidden.
    for (auto* w : stickers) w->ShowWindow(SW_HIDE);
    // With the preview hidden too, the second reading shows what lies under both. Equal colours
    // then mean that neither changed that pixel.
    probe->GetPreviewWnd()->ShowWindow(SW_HIDE);
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    underBeside = s->ToColor(s->Get(crossRect.left + 3, crossRect.top + 3));
  };
  script->Set({S::To(over), S::Down(kEsc), S::KeyUp(kEsc)});
  probe->Drag(c->GetTabbedContainer(), from.x, from.y);
  wmtest::Pump();
  // If the callback never saw five stickers, both colours would still be 0 and the last comparison
  // would pass for nothing; this stops the test first.
  ASSERT_FALSE(crossRect.IsRectEmpty());
  EXPECT_EQ(crossRect.CenterPoint(), a->GetTabbedContainer()->GetWindowRect().CenterPoint() + CSize(0, 0))
      << "the cross sits at the middle of the group";
  const CRect top = manager->GetTopPane()->GetWindowRect();
  // The left edge sticker belongs to the whole docking area and not to the group, so it is
  // measured from the top pane, 16 pixels in.
  EXPECT_EQ(leftRect.left, top.left + 16);
  EXPECT_EQ(inPart, RGB(220, 230, 248));  // the sheet's face
  EXPECT_EQ(besideShape, underBeside);    // outside the shape the screen shows through
}

}  // namespace
