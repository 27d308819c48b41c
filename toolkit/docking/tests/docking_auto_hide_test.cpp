// The auto-hide strips: scrolling tabs, the selected pane's mark, groups
// that stay out until clicked away, dragging over a tab, and the slid-out
// window's own painting.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/tests/wm_fixture.h"
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// Drawing into a bitmap: a memory DC of the given size filled white.
class Canvas {
 public:
  Canvas(int cx, int cy) {
    dc.CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
  }
  ~Canvas() { dc.SelectObject(old); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
};

class DockingAutoHide : public dockingtest::DockingFixture {
 protected:
  void SetUp() override {
    DockingFixture::SetUp();
    platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
  }
  void TearDown() override {
    CKTDockingPaneAutoHidePanel::m_bSlideInAutomatically = TRUE;
    CKTDockingPaneManager::SetAnimationDelay(-1.0, 128, 16);
    platform::FakeClock::Disable();
    DockingFixture::TearDown();
  }
  void Tick(int ms) {
    platform::FakeClock::Advance(static_cast<uint64_t>(ms));
    wmtest::PumpA();
  }
  // Panes hidden to a side, each its own group, with the given captions
  // (their ids after those of the panes hidden before).
  CKTDockingPaneAutoHidePanel* Hidden(int nSide, std::initializer_list<const char*> captions) {
    int nId = static_cast<int>(panes.size()) + 1;
    for (const char* caption : captions) {
      CKTDockingPane* pane = manager->CreatePane(nId++, CRect(0, 0, 200, 120), nSide);
      pane->SetTitle(caption);
      panes.push_back(pane);
      manager->HidePane(pane);
    }
    frame->RecalcLayout();
    return manager->GetLayout()->GetAutoHidePanel(nSide);
  }
  CRect StripRect(CKTDockingPaneAutoHidePanel* panel) {
    CRect rc;
    ::GetClientRect(panel->GetPaneHwnd(), &rc);
    return rc;
  }
  std::vector<CRect> Tabs(CKTDockingPaneAutoHidePanel* panel) {
    return manager->GetPaintManager()->GetAutoHideTabRects(panel, StripRect(panel));
  }
  std::vector<CKTDockingPane*> panes;
};

// A strip whose tabs do not fit shows two scroll buttons at its far end
// and scrolls a tab at a time, never past the last tab; without the
// option it shows no buttons and never scrolls.
TEST_F(DockingAutoHide, AStripThatDoesNotFitScrollsWithTwoButtons) {
  frame->MoveWindow(0, 0, 800, 300);
  CKTDockingPaneAutoHidePanel* panel =
      Hidden(KTDockLeft, {"客户资料一览表", "拍摄日程安排表", "礼服租借记录表", "相册制作进度表", "回访提醒列表"});
  ASSERT_NE(panel, nullptr);
  const CRect strip = StripRect(panel);
  ASSERT_GT(panel->GetTotalLength(), strip.Height());  // the tabs overflow
  EXPECT_FALSE(panel->IsScrollButtonsVisible());
  EXPECT_EQ(panel->GetScrollOffset(), 0);

  manager->m_bScrollableAutoHideStrips = TRUE;
  frame->RecalcLayout();
  ASSERT_TRUE(panel->IsScrollButtonsVisible());
  EXPECT_EQ(panel->GetScrollButtonRect(1), CRect(strip.left, strip.bottom - 16, strip.right, strip.bottom));
  EXPECT_EQ(panel->GetScrollButtonRect(0), CRect(strip.left, strip.bottom - 32, strip.right, strip.bottom - 16));
  EXPECT_EQ(panel->GetTabArea(), CRect(strip.left, strip.top, strip.right, strip.bottom - 32));
  // A press on a button is no press on a tab.
  EXPECT_EQ(panel->HitTestTab(panel->GetScrollButtonRect(1).CenterPoint()), nullptr);

  // Forward: the second tab comes to where the first was.
  std::vector<CRect> before = Tabs(panel);
  HWND hStrip = panel->GetPaneHwnd();
  CPoint forward = panel->GetScrollButtonRect(1).CenterPoint();
  ::SendMessageA(hStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(forward.x, forward.y));
  EXPECT_EQ(panel->GetScrollOffset(), -(before[1].top - before[0].top));
  EXPECT_EQ(Tabs(panel)[1].top, before[0].top);
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
  // Far forward: the last tab's end stops at the buttons.
  for (int i = 0; i < 10; ++i) ::SendMessageA(hStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(forward.x, forward.y));
  EXPECT_EQ(panel->GetScrollOffset(), panel->GetTabArea().Height() - panel->GetTotalLength());
  EXPECT_GE(Tabs(panel).back().bottom, panel->GetTabArea().bottom - 2);
  // A taller strip takes back what would leave a gap after the last tab.
  frame->MoveWindow(0, 0, 800, 400);
  frame->RecalcLayout();
  if (panel->IsScrollButtonsVisible()) {
    EXPECT_EQ(panel->GetScrollOffset(), panel->GetTabArea().Height() - panel->GetTotalLength());
  }
  // Back to the start.
  CPoint back = panel->GetScrollButtonRect(0).CenterPoint();
  for (int i = 0; i < 10; ++i) ::SendMessageA(hStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(back.x, back.y));
  EXPECT_EQ(panel->GetScrollOffset(), 0);

  // Tall enough for every tab: no buttons, no offset.
  ::SendMessageA(hStrip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(forward.x, forward.y));
  frame->MoveWindow(0, 0, 800, 1200);
  frame->RecalcLayout();
  EXPECT_FALSE(panel->IsScrollButtonsVisible());
  EXPECT_EQ(panel->GetScrollOffset(), 0);
}

// A group's selected pane shows marked in the strip when the theme marks
// selected panes, the others not.
TEST_F(DockingAutoHide, TheSelectedPaneIsMarkedWhenTheThemeSaysSo) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 120), KTDockLeft);
  a->SetTitle("客户");
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 200, 120), KTDockLeft);
  b->SetTitle("日程");
  manager->AttachPane(b, a);
  a->GetTabbedContainer()->SelectPane(b, FALSE, FALSE);
  manager->HidePane(a->GetTabbedContainer());
  frame->RecalcLayout();
  CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(KTDockLeft);
  ASSERT_NE(panel, nullptr);
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  ASSERT_NE(pm->GetColor(COLOR_WINDOW), pm->GetColor(COLOR_BTNFACE));
  const CRect strip = StripRect(panel);
  std::vector<CRect> tabs = Tabs(panel);
  ASSERT_EQ(tabs.size(), 2u);
  // The pane order in the strip is the group's tab order.
  const size_t nB = a->GetTabbedContainer()->GetPaneByTab(0) == b ? 0 : 1;
  struct Row {
    BOOL select;
    COLORREF selected, other;
  } rows[] = {{TRUE, pm->GetColor(COLOR_WINDOW), pm->GetColor(COLOR_BTNFACE)},
              {FALSE, pm->GetColor(COLOR_BTNFACE), pm->GetColor(COLOR_BTNFACE)}};
  for (const Row& r : rows) {
    pm->m_bSelectInAutoHideStrips = r.select;
    Canvas canvas(strip.Width(), strip.Height());
    pm->DrawAutoHideStrip(&canvas.dc, panel, strip);
    EXPECT_EQ(canvas.At(tabs[nB].left + 2, tabs[nB].top + 2), r.selected & 0xFFFFFF) << r.select;
    EXPECT_EQ(canvas.At(tabs[1 - nB].left + 2, tabs[1 - nB].top + 2), r.other & 0xFFFFFF) << r.select;
  }
}

// With SlideInAutomatically off a group stays out when the mouse leaves,
// pointing at another tab does not replace it, CloseActiveWindow leaves it,
// and a press outside it and its strip slides it in.
TEST_F(DockingAutoHide, WithoutSlidingInByItselfAGroupStaysUntilClickedAway) {
  CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);  // out at once
  frame->ShowWindow(SW_SHOW);
  frame->SetActiveWindow();
  frame->SetFocus();
  CKTDockingPaneAutoHidePanel* panel = Hidden(KTDockLeft, {"客户", "日程"});
  ASSERT_NE(panel, nullptr);
  CKTDockingPaneAutoHidePanel::m_bSlideInAutomatically = FALSE;
  panel->ShowAutoHideWindow(panes[0], FALSE);
  ASSERT_EQ(panel->GetSlidOut(), panes[0]->GetTabbedContainer());
  platform::display::InjectMouseMove(700, 250);
  for (int i = 0; i < 12; ++i) Tick(100);
  EXPECT_EQ(panel->GetSlidOut(), panes[0]->GetTabbedContainer());
  EXPECT_FALSE(panel->IsSlidingIn());
  panel->CloseActiveWindow();
  panel->CloseAllActiveWindows();
  EXPECT_EQ(panel->GetSlidOut(), panes[0]->GetTabbedContainer());
  // Pointing at the other tab leaves the group out.
  std::vector<CRect> tabs = Tabs(panel);
  CPoint other = tabs[1].CenterPoint();
  ::SendMessageA(panel->GetPaneHwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(other.x, other.y));
  EXPECT_EQ(panel->GetSlidOut(), panes[0]->GetTabbedContainer());

  // A press on the group itself keeps it out; one elsewhere slides it in.
  frame->heard.clear();
  CRect group;
  ::GetWindowRect(panes[0]->GetTabbedContainer()->GetPaneHwnd(), &group);
  using platform::display::MouseButton;
  platform::display::InjectMouseButton(MouseButton::Left, true, group.left + 10, group.bottom - 10);
  platform::display::InjectMouseButton(MouseButton::Left, false, group.left + 10, group.bottom - 10);
  wmtest::PumpA();
  EXPECT_EQ(panel->GetSlidOut(), panes[0]->GetTabbedContainer());
  CRect client;
  frame->GetClientRect(&client);
  frame->ClientToScreen(&client);
  platform::display::InjectMouseButton(MouseButton::Left, true, client.right - 20, client.bottom - 20);
  platform::display::InjectMouseButton(MouseButton::Left, false, client.right - 20, client.bottom - 20);
  wmtest::PumpA();
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
  ASSERT_FALSE(Actions().empty());
  EXPECT_EQ(Actions().back(), KTActionCollapsed);

  // Sliding in by itself again: CloseActiveWindow closes at once.
  CKTDockingPaneAutoHidePanel::m_bSlideInAutomatically = TRUE;
  panel->ShowAutoHideWindow(panes[1], TRUE);
  EXPECT_EQ(panel->GetSlidOut(), panes[1]->GetTabbedContainer());
  panel->CloseAllActiveWindows();
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
}

// The strip is a drop target that takes nothing; a drag held over a tab
// slides its pane out: never in mode 0, at once in mode 1, and in mode 2
// once the point has rested more than 300 ms.
TEST_F(DockingAutoHide, DraggingOverATabSlidesItsPaneOut) {
  CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);
  CKTDockingPaneAutoHidePanel* panel = Hidden(KTDockLeft, {"客户", "日程", "提醒"});
  ASSERT_NE(panel, nullptr);
  CKTDockingPaneAutoHidePanel::CPanelDropTarget* target = panel->GetDropTarget();
  EXPECT_EQ(target->m_hWnd, panel->GetPaneHwnd());  // registered with the window
  CWnd* pWnd = CWnd::FromHandle(panel->GetPaneHwnd());
  std::vector<CRect> tabs = Tabs(panel);
  auto center = [&](int i) { return tabs[static_cast<size_t>(i)].CenterPoint(); };
  auto out = [&](int i) { return panel->GetSlidOut() == panes[static_cast<size_t>(i)]->GetTabbedContainer(); };
  CKTTabPaintManager* tabsPm = manager->GetPaintManager()->GetAutoHidePanelPaintManager();

  tabsPm->m_nDragOverSwitching = 0;
  EXPECT_EQ(target->OnDragEnter(pWnd, nullptr, 0, center(1)), DROPEFFECT_NONE);
  Tick(1000);
  target->OnDragOver(pWnd, nullptr, 0, center(1));
  EXPECT_EQ(panel->GetSlidOut(), nullptr);
  target->OnDragLeave(pWnd);

  tabsPm->m_nDragOverSwitching = 1;
  EXPECT_EQ(target->OnDragOver(pWnd, nullptr, 0, center(1)), DROPEFFECT_NONE);
  EXPECT_TRUE(out(1));
  target->OnDragLeave(pWnd);

  tabsPm->m_nDragOverSwitching = 2;
  target->OnDragOver(pWnd, nullptr, 0, center(2));
  Tick(300);
  target->OnDragOver(pWnd, nullptr, 0, center(2));
  EXPECT_TRUE(out(1));  // 300 ms is not more than 300
  target->OnDragOver(pWnd, nullptr, 0, center(2) + CPoint(0, 1));  // a move starts the wait again
  Tick(250);
  target->OnDragOver(pWnd, nullptr, 0, center(2) + CPoint(0, 1));
  EXPECT_TRUE(out(1));
  Tick(60);
  EXPECT_EQ(target->OnDragOver(pWnd, nullptr, 0, center(2) + CPoint(0, 1)), DROPEFFECT_NONE);
  EXPECT_TRUE(out(2));
  // Then every tab crossed slides out at once, until the point leaves the tabs.
  target->OnDragOver(pWnd, nullptr, 0, center(0));
  EXPECT_TRUE(out(0));
  target->OnDragOver(pWnd, nullptr, 0, CPoint(2, StripRect(panel).bottom - 2));
  target->OnDragOver(pWnd, nullptr, 0, center(1));
  EXPECT_TRUE(out(0));
  target->OnDragLeave(pWnd);
  EXPECT_EQ(target->m_ptLast, CPoint(-1, -1));
}

// The window beside the slid-out group paints itself in the theme's colour
// 51 with the edge lines on the side facing the docking area.
TEST_F(DockingAutoHide, TheSlidOutWindowPaintsColour51AndItsEdgeLines) {
  CKTDockingPaneManager::SetAnimationDelay(0.0, 128, 16);
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  const int indexes[] = {51, 16, 18, 20};
  const COLORREF values[] = {RGB(1, 2, 3), RGB(40, 50, 60), RGB(70, 80, 90), RGB(200, 210, 220)};
  pm->SetColors(4, indexes, values);
  const COLORREF fill = values[0], shadow = values[1], dark = values[2], light = values[3];
  struct Row {
    int side;
    COLORREF across[4];  // the edge's four pixels from its left (or top)
  } rows[] = {
      {KTDockLeft, {fill, fill, shadow, dark}},
      {KTDockRight, {fill, light, fill, fill}},
      {KTDockTop, {fill, fill, shadow, dark}},
      {KTDockBottom, {fill, light, fill, fill}},
  };
  int nId = 1;
  for (const Row& r : rows) {
    CKTDockingPane* pane = manager->CreatePane(nId++, CRect(0, 0, 200, 120), r.side);
    manager->HidePane(pane);
    frame->RecalcLayout();
    CKTDockingPaneAutoHidePanel* panel = manager->GetLayout()->GetAutoHidePanel(r.side);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetActiveWnd(), nullptr);
    panel->ShowAutoHideWindow(pane, FALSE);
    CKTDockingPaneAutoHideWnd* wnd = panel->GetActiveWnd();
    ASSERT_NE(wnd, nullptr) << r.side;
    EXPECT_EQ(wnd->GetPanel(), panel);
    EXPECT_EQ(wnd->GetContainer(), pane->GetTabbedContainer());
    EXPECT_EQ(wnd->GetSide(), r.side);
    CRect rc;
    wnd->GetClientRect(&rc);
    const BOOL across = r.side == KTDockLeft || r.side == KTDockRight;
    ASSERT_EQ(across ? rc.Width() : rc.Height(), 4) << r.side;
    Canvas canvas(rc.Width(), rc.Height());
    wnd->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.m_hDC), PRF_CLIENT);
    for (int k = 0; k < 4; ++k) {
      CPoint pt = across ? CPoint(k, rc.Height() / 2) : CPoint(rc.Width() / 2, k);
      EXPECT_EQ(canvas.At(pt.x, pt.y), r.across[k]) << r.side << " pixel " << k;
    }
    panel->CloseActiveWindow();
    EXPECT_EQ(panel->GetActiveWnd(), nullptr);
  }
}

// The inked box of what differs from white.
CRect Ink(Canvas& canvas, int cx, int cy) {
  CRect ink(cx, cy, -1, -1);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x)
      if (canvas.At(x, y) != RGB(255, 255, 255)) {
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
  return ink;
}

// Vertical text is the turned font at its natural advance: it runs down
// from the top of its rectangle, its characters turned (a horizontal
// stroke stands upright), as long as the turned font measures it, centred
// across; too long, it ends with an ellipsis inside the rectangle. The
// strip's tabs are as long as that text.
TEST_F(DockingAutoHide, VerticalTextRunsDownAtItsNaturalLength) {
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  LOGFONT lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = GB2312_CHARSET;
  strcpy(lf.lfFaceName, "宋体");
  pm->SetCaptionFont(&lf, FALSE);
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  CFont* pOld = measure.SelectObject(&pm->m_fntCaptionVertical);
  const CString text("一二三四");
  const int natural = measure.GetTextExtent(text, text.GetLength()).cx;
  measure.SelectObject(pOld);
  ASSERT_EQ(natural, 4 * 16);

  {
    Canvas canvas(30, 200);
    canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetTextColor(RGB(0, 0, 0));
    EXPECT_EQ(pm->DrawVerticalText(&canvas.dc, CRect(0, 10, 30, 200), text), natural);
    CRect ink = Ink(canvas, 30, 200);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + natural);
    EXPECT_GT(ink.Height(), natural - 16);  // not squeezed
    EXPECT_LE(ink.Width(), 16);
    EXPECT_NEAR((ink.left + ink.right) / 2, 15, 3);  // centred across
  }
  {
    // One horizontal stroke, turned, stands upright.
    Canvas canvas(30, 40);
    canvas.dc.SetBkMode(TRANSPARENT);
    pm->DrawVerticalText(&canvas.dc, CRect(0, 0, 30, 40), CString("一"));
    CRect ink = Ink(canvas, 30, 40);
    EXPECT_GT(ink.Height(), 2 * ink.Width());
  }
  {
    // Too long: an ellipsis ends it inside the rectangle.
    Canvas canvas(30, 200);
    canvas.dc.SetBkMode(TRANSPARENT);
    const int drawn = pm->DrawVerticalText(&canvas.dc, CRect(0, 0, 30, 40), text);
    EXPECT_LE(drawn, 40);
    EXPECT_GT(drawn, 16);
    EXPECT_LE(Ink(canvas, 30, 200).bottom, 40);
  }

  // The strip's tab holds its own turned text with its padding.
  CKTDockingPaneAutoHidePanel* panel = Hidden(KTDockLeft, {"一二三四"});
  ASSERT_NE(panel, nullptr);
  std::vector<CRect> tabs = Tabs(panel);
  ASSERT_EQ(tabs.size(), 1u);
  pOld = measure.SelectObject(pm->GetAutoHideTabFont(TRUE));
  EXPECT_EQ(tabs[0].Height(), measure.GetTextExtent(text, text.GetLength()).cx + 12);
  measure.SelectObject(pOld);
}

// Turned text is the upright text turned a quarter: with the theme's own
// caption font and with a larger one, the turned ink is the upright ink
// pixel for pixel (the same glyph spacing, weight and colour), its length
// along the tab the upright width and its tab as long as that.
TEST_F(DockingAutoHide, TurnedTextIsTheUprightTextTurned) {
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  const CString text("客户备注与特殊要求记录");
  constexpr COLORREF kInk = RGB(0x20, 0x30, 0x80);
  for (LONG lHeight : {0L, -16L}) {
    SCOPED_TRACE(lHeight);
    if (lHeight) {
      LOGFONT lf{};
      lf.lfHeight = lHeight;
      lf.lfCharSet = GB2312_CHARSET;
      strcpy(lf.lfFaceName, "宋体");
      pm->SetCaptionFont(&lf, FALSE);
    }
    LOGFONT lfUpright{};
    ASSERT_TRUE(pm->m_fntCaptionVertical.GetLogFont(&lfUpright));
    lfUpright.lfEscapement = lfUpright.lfOrientation = 0;
    CFont upright;
    upright.CreateFontIndirect(&lfUpright);

    Canvas flat(300, 40);
    flat.dc.SetBkMode(TRANSPARENT);
    flat.dc.SetTextColor(kInk);
    CFont* pOld = flat.dc.SelectObject(&upright);
    const int nWidth = flat.dc.GetTextExtent(text, text.GetLength()).cx;
    flat.dc.TextOut(0, 0, text);
    flat.dc.SelectObject(pOld);
    const CRect a = Ink(flat, 300, 40);

    Canvas turned(40, 300);
    turned.dc.SetBkMode(TRANSPARENT);
    turned.dc.SetTextColor(kInk);
    EXPECT_EQ(pm->DrawVerticalText(&turned.dc, CRect(0, 0, 40, 300), text), nWidth);
    const CRect b = Ink(turned, 40, 300);
    ASSERT_GT(a.Width(), 0);
    EXPECT_NEAR(b.Height(), a.Width(), 1) << "the length along the tab";
    EXPECT_NEAR(b.Width(), a.Height(), 1) << "the thickness across";
    int nDiffering = 0, nInk = 0;
    for (int v = 0; v < a.Height(); ++v)
      for (int u = 0; u < a.Width(); ++u) {
        const COLORREF clr = flat.At(a.left + u, a.top + v);
        nInk += clr == kInk;
        nDiffering += turned.At(b.right - 1 - v, b.top + u) != clr;
      }
    EXPECT_GT(nInk, 0) << "glyph pixels in the text's own colour";
    EXPECT_EQ(nDiffering, 0);
  }
}

// The auto-hide tabs are tabs, not captions: a strip at the top or
// bottom shows a tab's text as the auto-hide tab font draws it, of the
// tabs' own weight (the bold caption font ran a turned tab's strokes
// together), and a strip at a side shows that same text turned, pixel for
// pixel.
TEST_F(DockingAutoHide, AnAutoHideTabsTurnedTextIsItsTabFontsTextTurned) {
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  pm->m_bSelectInAutoHideStrips = FALSE;
  const CString text("客户备注");
  const COLORREF clrInk = pm->GetColor(COLOR_BTNTEXT) & 0xFFFFFF,
                 clrFace = pm->GetColor(COLOR_BTNFACE) & 0xFFFFFF;
  LOGFONT lfCaption{}, lfTab{};
  ASSERT_TRUE(pm->m_fntCaption.GetLogFont(&lfCaption));
  ASSERT_TRUE(pm->GetAutoHideTabFont(FALSE)->GetLogFont(&lfTab));
  ASSERT_GT(lfCaption.lfWeight, lfTab.lfWeight) << "bold captions, tabs of the ordinary weight";

  // The pixels of the ink's box in a canvas, row by row.
  struct Ink {
    CRect rc;
    std::vector<COLORREF> pixels;
  };
  auto inkOf = [&](Canvas& canvas, const CRect& rcIn) {
    Ink ink{CRect(INT_MAX, INT_MAX, -1, -1), {}};
    for (int y = rcIn.top; y < rcIn.bottom; ++y)
      for (int x = rcIn.left; x < rcIn.right; ++x)
        if (canvas.At(x, y) == clrInk) {
          ink.rc.left = std::min<LONG>(ink.rc.left, x), ink.rc.top = std::min<LONG>(ink.rc.top, y);
          ink.rc.right = std::max<LONG>(ink.rc.right, x + 1),
          ink.rc.bottom = std::max<LONG>(ink.rc.bottom, y + 1);
        }
    for (int y = ink.rc.top; y < ink.rc.bottom; ++y)
      for (int x = ink.rc.left; x < ink.rc.right; ++x) ink.pixels.push_back(canvas.At(x, y));
    return ink;
  };
  // The text in the strip's one tab, inside the tab's border.
  auto stripInk = [&](int nSide) {
    CKTDockingPaneAutoHidePanel* panel = Hidden(nSide, {"客户备注"});
    EXPECT_NE(panel, nullptr);
    if (!panel) return Ink{};
    const CRect strip = StripRect(panel);
    const std::vector<CRect> tabs = Tabs(panel);
    EXPECT_EQ(tabs.size(), 1u);
    Canvas canvas(strip.Width(), strip.Height());
    pm->DrawAutoHideStrip(&canvas.dc, panel, strip);
    CRect rc = tabs[0];
    rc.DeflateRect(2, 2);
    return inkOf(canvas, rc);
  };
  // The same text drawn by the tab font on the tab's face.
  Canvas reference(200, 40);
  reference.dc.FillSolidRect(0, 0, 200, 40, clrFace);
  reference.dc.SetBkMode(TRANSPARENT);
  reference.dc.SetTextColor(clrInk);
  CFont* pOld = reference.dc.SelectObject(pm->GetAutoHideTabFont(FALSE));
  reference.dc.TextOut(4, 4, text);
  reference.dc.SelectObject(pOld);
  const Ink drawn = inkOf(reference, CRect(0, 0, 200, 40));
  ASSERT_GT(drawn.rc.Width(), 0);

  const Ink flat = stripInk(KTDockBottom);
  EXPECT_EQ(flat.rc.Size(), drawn.rc.Size());
  EXPECT_TRUE(flat.pixels == drawn.pixels) << "the bottom strip's text is the tab font's";

  const Ink turned = stripInk(KTDockRight);
  ASSERT_EQ(turned.rc.Height(), drawn.rc.Width()) << "the length along the tab";
  ASSERT_EQ(turned.rc.Width(), drawn.rc.Height()) << "the thickness across";
  // Turned a quarter clockwise: the upright text's (u, v) lies at the
  // turned text's (width - 1 - v, u).
  int nDiffering = 0;
  for (int v = 0; v < drawn.rc.Height(); ++v)
    for (int u = 0; u < drawn.rc.Width(); ++u)
      nDiffering += turned.pixels[size_t(u) * turned.rc.Width() + (turned.rc.Width() - 1 - v)] !=
                    drawn.pixels[size_t(v) * drawn.rc.Width() + u];
  EXPECT_EQ(nDiffering, 0);
}

}  // namespace
