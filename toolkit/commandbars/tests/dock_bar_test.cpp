// Dock bars: the row array as bars dock, drop and leave, stretched bars,
// and the geometry of a row: remembered places, overflow wrapping or
// shrinking, bars that fill the space between their neighbours, and the
// strip a dock bar takes of the frame.
#include <gtest/gtest.h>

#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"

namespace cbtest {
namespace {

class DockBars : public CommandBarsFixture {
 protected:
  // A toolbar of n buttons docked at the top in a row of its own.
  CKTToolBar* AddBar(TestFrame* frame, UINT nBarID, int nButtons) {
    CKTCommandBars* bars = frame->GetCommandBars();
    CKTToolBar* toolBar = bars->Add("工具", nBarID);
    if (!toolBar) return nullptr;
    std::vector<UINT> ids;
    for (int i = 0; i < nButtons; ++i) ids.push_back(kFirstCommand + i);
    toolBar->SetButtons(ids.data(), nButtons);
    toolBar->ShowExpandButton(FALSE);
    return toolBar;
  }
  // The row array as bars (1 for A...) and 0 for the row ends.
  static std::vector<int> Rows(CKTDockBar* dock, const std::vector<CKTToolBar*>& named) {
    std::vector<int> out;
    for (int i = 0; i < dock->GetRowEntryCount(); ++i) {
      CKTToolBar* bar = dock->GetDockedCommandBar(i);
      int n = 0;
      for (size_t k = 0; k < named.size(); ++k)
        if (named[k] == bar) n = static_cast<int>(k) + 1;
      out.push_back(bar ? n : 0);
    }
    return out;
  }
  static CRect ClientRect(CKTDockBar* dock, CKTToolBar* bar) {
    CRect rc;
    bar->GetWindowRect(&rc);
    dock->ScreenToClient(&rc);
    return rc;
  }
  void Layout(TestFrame* frame) {
    frame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
  }
};

TEST_F(DockBars, AFreshDockBarHoldsItsLeadingNull) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTDockBar* dock = frame->GetCommandBars()->GetDockBar(ktBarTop);
  EXPECT_EQ(dock->GetRowEntryCount(), 1);
  EXPECT_EQ(dock->GetDockedCount(), 0);
  EXPECT_EQ(dock->CalcDynamicLayout(500, LM_STRETCH | LM_HORZ, nullptr), CSize(32767, 0));
  EXPECT_EQ(dock->CalcDynamicLayout(500, LM_STRETCH, nullptr), CSize(0, 32767));
  EXPECT_EQ(dock->CalcDynamicLayout(500, LM_HORZ | LM_HORZDOCK, nullptr), CSize(0, 0));
  bool bThrown = false;
  try {
    dock->GetDockedCommandBar(1);
  } catch (CInvalidArgException* e) {
    bThrown = true;
    e->Delete();
  }
  EXPECT_TRUE(bThrown);
}

TEST_F(DockBars, RowsAsBarsDockDropAndLeave) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  CKTDockBar* dock = bars->GetDockBar(ktBarTop);
  CKTToolBar* a = AddBar(frame, 0xE860, 2);
  CKTToolBar* b = AddBar(frame, 0xE861, 2);
  CKTToolBar* c = AddBar(frame, 0xE862, 2);
  ASSERT_TRUE(a && b && c);
  const std::vector<CKTToolBar*> named = {a, b, c};
  // Docked without a rectangle: each in a new last row, no remembered place.
  EXPECT_EQ(Rows(dock, named), (std::vector<int>{0, 1, 0, 2, 0, 3, 0}));
  EXPECT_TRUE(a->GetMRUDockRect().IsRectEmpty());
  Layout(frame);
  const CRect rcA = ClientRect(dock, a);
  const CRect rcB = ClientRect(dock, b);
  EXPECT_EQ(rcA.top, 0);
  EXPECT_EQ(rcB.top, rcA.bottom);
  // At its own rectangle again: nothing changes.
  CRect rcScreen;
  a->GetWindowRect(&rcScreen);
  bars->DockCommandBar(a, &rcScreen, dock);
  EXPECT_EQ(Rows(dock, named), (std::vector<int>{0, 1, 0, 2, 0, 3, 0}));
  // Dropped into the first row: C goes to its front, its old row goes.
  CRect rcDrop(rcA.right + 10, rcA.top, rcA.right + 60, rcA.bottom);
  dock->ClientToScreen(&rcDrop);
  bars->DockCommandBar(c, &rcDrop, dock);
  EXPECT_EQ(Rows(dock, named), (std::vector<int>{0, 3, 1, 0, 2, 0}));
  EXPECT_FALSE(c->GetMRUDockRect().IsRectEmpty());
  Layout(frame);
  // Both in one row, each at its remembered place, apart.
  const CRect rcA2 = ClientRect(dock, a);
  const CRect rcC2 = ClientRect(dock, c);
  EXPECT_EQ(rcA2.top, rcC2.top);
  EXPECT_GE(rcC2.left, rcA2.right);
  // A drop exactly on the first row's far edge opens a row after it; a
  // negative point opens a new first row.
  const int nFarEdge = ClientRect(dock, a).bottom;
  EXPECT_EQ(dock->Insert(b, CRect(), CPoint(5, nFarEdge)), 4);
  // Its old entry goes, and the row that held it with it.
  EXPECT_TRUE(dock->RemoveCommandBar(b, 4));
  EXPECT_EQ(Rows(dock, named), (std::vector<int>{0, 3, 1, 0, 2, 0}));
}

TEST_F(DockBars, RemovingTheOnlyBarOfARowRemovesTheRow) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTDockBar* dock = frame->GetCommandBars()->GetDockBar(ktBarTop);
  CKTToolBar* a = AddBar(frame, 0xE860, 1);
  CKTToolBar* b = AddBar(frame, 0xE861, 1);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(dock->RemoveCommandBar(a));
  EXPECT_EQ(Rows(dock, {a, b}), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(a->GetDockBar(), nullptr);
  EXPECT_FALSE(dock->RemoveCommandBar(a));
  EXPECT_EQ(dock->FindBar(a), -1);
  // A negative point opens a new first row.
  EXPECT_EQ(dock->Insert(a, CRect(), CPoint(5, -3)), 1);
  EXPECT_EQ(Rows(dock, {a, b}), (std::vector<int>{0, 1, 0, 2, 0}));
}

TEST_F(DockBars, AStretchedBarGetsARowOfItsOwn) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTDockBar* dock = frame->GetCommandBars()->GetDockBar(ktBarTop);
  CKTToolBar* a = AddBar(frame, 0xE860, 1);
  CKTToolBar* b = AddBar(frame, 0xE861, 1);
  CKTToolBar* c = AddBar(frame, 0xE862, 1);
  ASSERT_TRUE(a && b && c);
  // Put all three in the first row, B between C and A.
  dock->RemoveCommandBar(b);
  dock->RemoveCommandBar(c);
  dock->Insert(b, CRect(), CPoint(5, 1));
  dock->Insert(c, CRect(), CPoint(5, 1));
  ASSERT_EQ(Rows(dock, {a, b, c}), (std::vector<int>{0, 3, 2, 1, 0}));
  b->SetFlags(0x40);
  dock->AdjustStretchedBars();
  EXPECT_EQ(Rows(dock, {a, b, c}), (std::vector<int>{0, 3, 0, 2, 0, 1, 0}));
}

TEST_F(DockBars, AnOverflowingRowWrapsOrShrinksFirst) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  CKTDockBar* dock = bars->GetDockBar(ktBarTop);
  CKTToolBar* a = AddBar(frame, 0xE860, 10);
  CKTToolBar* b = AddBar(frame, 0xE861, 10);
  ASSERT_TRUE(a && b);
  Layout(frame);
  const int nWidth = ClientRect(dock, a).Width();
  // A frame just wide enough for one and a half bars.
  frame->SetWindowPos(nullptr, 0, 0, nWidth * 3 / 2 + 20, 400, SWP_NOMOVE | SWP_NOZORDER);
  dock->RemoveCommandBar(b);
  dock->Insert(b, CRect(), CPoint(5, 1));
  // Bars that wrap rather than hide what does not fit (flag 0x20 off).
  a->SetFlags(0, 0x20);
  b->SetFlags(0, 0x20);
  Layout(frame);
  // Wrapped: still one row of the array, two visual rows.
  EXPECT_EQ(Rows(dock, {a, b}), (std::vector<int>{0, 2, 1, 0}));
  // B, inserted later at the row's front, keeps its place; A moves on.
  EXPECT_EQ(ClientRect(dock, b).top, 0);
  EXPECT_EQ(ClientRect(dock, a).top, ClientRect(dock, b).bottom);
  CRect rcDock;
  dock->GetClientRect(&rcDock);
  EXPECT_EQ(rcDock.Height(), ClientRect(dock, a).Height() + ClientRect(dock, b).Height());
  // Bars that hide what does not fit (the default flags) shrink instead:
  // one visual row.
  a->SetFlags(0x20);
  b->SetFlags(0x20);
  Layout(frame);
  EXPECT_EQ(ClientRect(dock, b).top, ClientRect(dock, a).top);
  EXPECT_LE(ClientRect(dock, a).Width() + ClientRect(dock, b).Width(), rcDock.Width());
}

TEST_F(DockBars, ABarThatFillsTakesTheSpaceBetweenItsNeighbours) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  CKTDockBar* dock = bars->GetDockBar(ktBarTop);
  CKTToolBar* a = AddBar(frame, 0xE860, 1);
  CKTToolBar* b = AddBar(frame, 0xE861, 1);
  CKTToolBar* c = AddBar(frame, 0xE862, 1);
  ASSERT_TRUE(a && b && c);
  // One row A, B, C at remembered places far apart; B fills.
  dock->RemoveCommandBar(b);
  dock->RemoveCommandBar(c);
  dock->Insert(b, CRect(), CPoint(5, 1));
  dock->Insert(c, CRect(), CPoint(5, 1));
  a->SetMRUDockRect(CRect(0, 0, 10, 10));
  b->SetMRUDockRect(CRect(150, 0, 160, 10));
  c->SetMRUDockRect(CRect(400, 0, 410, 10));
  b->SetFlags(0x100000);
  Layout(frame);
  const CRect rcA = ClientRect(dock, a), rcB = ClientRect(dock, b), rcC = ClientRect(dock, c);
  EXPECT_EQ(rcA.left, 0);
  EXPECT_EQ(rcC.left, 400);
  EXPECT_EQ(rcB.right, rcC.left);
  EXPECT_LE(rcB.left, rcA.right);
  EXPECT_EQ(rcB.top, rcA.top);
}

TEST_F(DockBars, EachDockBarTakesItsStripOfTheFrame) {
  TestFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CKTCommandBars* bars = frame->GetCommandBars();
  UseTestTheme(bars);
  CKTToolBar* a = AddBar(frame, 0xE860, 2);
  CKTToolBar* b = AddBar(frame, 0xE861, 2);
  ASSERT_TRUE(a && b);
  bars->DockCommandBar(b, ktBarLeft);
  Layout(frame);
  CKTDockBar* top = bars->GetDockBar(ktBarTop);
  CKTDockBar* left = bars->GetDockBar(ktBarLeft);
  CKTDockBar* bottom = bars->GetDockBar(ktBarBottom);
  CRect rcClient, rcTop, rcLeft, rcBottom, rcA, rcB;
  frame->GetClientRect(&rcClient);
  top->GetWindowRect(&rcTop);
  left->GetWindowRect(&rcLeft);
  bottom->GetWindowRect(&rcBottom);
  a->GetWindowRect(&rcA);
  b->GetWindowRect(&rcB);
  frame->ScreenToClient(&rcTop);
  frame->ScreenToClient(&rcLeft);
  EXPECT_EQ(rcTop, CRect(0, 0, rcClient.right, rcA.Height()));
  EXPECT_EQ(rcLeft.top, rcTop.bottom);
  EXPECT_EQ(rcLeft.Width(), rcB.Width());
  EXPECT_EQ(rcBottom.Height(), 0);
  EXPECT_EQ(b->GetPosition(), ktBarLeft);
  EXPECT_GT(rcB.Height(), rcB.Width());  // laid out vertically
}

}  // namespace
}  // namespace cbtest
