// The manager: installation, notifications and their answers, the active
// pane, themes; and the pane node's own values.
#include "toolkit/docking/tests/docking_fixture.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

using dockingtest::DockingFixture;

class DockingManager : public DockingFixture {};

TEST_F(DockingManager, InstallsOnceAsAHiddenChildWithItsId) {
  EXPECT_EQ(manager->GetSite(), frame);
  EXPECT_EQ(manager->GetDlgCtrlID(), static_cast<int>(kDockingManagerId));
  EXPECT_FALSE(manager->IsWindowVisible());
  // Masked to the two clipping styles, so other style bits of the frame don't matter.
  EXPECT_EQ(frame->GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  CKTDockingPaneLayout* pLayout = manager->GetLayout();
  // The fixture has already installed this manager. The second call must be refused and must leave
  // the same layout object in place, since a new one would drop the panes of the first.
  EXPECT_FALSE(manager->InstallDockingPanes(frame));
  EXPECT_EQ(manager->GetLayout(), pLayout);
  EXPECT_FALSE(pLayout->IsSnapshot());

  CKTDockingPaneManager other;
  EXPECT_FALSE(other.InstallDockingPanes(nullptr));
  // GetClassInfoA finds a class only if it is registered for this module, so the loop checks the
  // registration without creating a window of each kind.
  for (const char* cls : {"KTDockingPaneSplitter", "KTDockingPaneTabbedContainer", "KTDockingPaneManager",
                          "KTDockingPaneAutoHidePanel", "KTDockingPaneMiniWnd", "KTDockingPaneSidePanel"}) {
    WNDCLASSA wc{};
    EXPECT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), cls, &wc)) << cls;
  }
}

TEST_F(DockingManager, AnOwnerAnsweringMinusOneKeepsAClosedPane) {
  CKTDockingPane* pane = manager->CreatePane(5, CRect(0, 0, 100, 100), KTDockLeft);
  // Minus one is answered for the close notification only; the others get 0. The same close is
  // then repeated without the answer, which shows that the refusal came from the owner and not
  // from the pane.
  frame->answer = [](WPARAM code, LPARAM) -> LRESULT { return code == KTNotifyPaneClosed ? kKeepPaneOpen : 0; };
  manager->ClosePane(pane);
  EXPECT_FALSE(pane->IsClosed());
  frame->answer = nullptr;
  manager->ClosePane(pane);
  EXPECT_TRUE(pane->IsClosed());
  // A closed pane keeps its record.
  EXPECT_EQ(manager->FindPane(5), pane);
}

TEST_F(DockingManager, ActionsOfAPaneWithoutBitOneArriveCancelled) {
  CKTDockingPane* pane = manager->CreatePane(5, CRect(0, 0, 100, 100), KTDockLeft);
  // The value 1 has bit zero but not bit one (value 2); a new pane has 3, both bits. NotifyAction
  // answers TRUE when the action ends up cancelled, so TRUE below means refused and FALSE means it
  // may go ahead.
  pane->SetEnabled(1);
  EXPECT_TRUE(manager->NotifyAction(KTActionFloating, pane));
  ASSERT_FALSE(frame->heard.empty());
  EXPECT_TRUE(frame->heard.back().cancelled);
  // The owner may clear it.
  frame->answer = [](WPARAM code, LPARAM l) -> LRESULT {
    // Only for KTNotifyAction is lParam a pointer to the action record, so the code is tested
    // before the cast. The owner writes into the sender's record, and that is how its decision
    // gets back to NotifyAction.
    if (code == KTNotifyAction) reinterpret_cast<DockingPaneAction*>(l)->bCancel = FALSE;
    return 0;
  };
  EXPECT_FALSE(manager->NotifyAction(KTActionFloating, pane));
  // A refused float leaves the pane docked.
  frame->answer = nullptr;
  manager->ToggleDocking(pane);
  EXPECT_FALSE(pane->IsFloating());
  EXPECT_EQ(manager->GetPaneDirection(pane), KTDockLeft);
}

TEST_F(DockingManager, WithoutAnOwnerNotificationsGoToTheSite) {
  CKTDockingPane* pane = manager->CreatePane(5, CRect(0, 0, 100, 100), KTDockLeft);
  // Dropped so that anything heard while the pane was created doesn't count; exactly one
  // notification is expected afterwards.
  frame->heard.clear();
  manager->NotifyOwner(KTNotifyRClick, reinterpret_cast<LPARAM>(pane));
  ASSERT_EQ(frame->heard.size(), 1u);
  EXPECT_EQ(frame->heard[0].code, static_cast<WPARAM>(KTNotifyRClick));
}

TEST_F(DockingManager, SettingTheActivePaneTwiceActivatesOnce) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 100, 100), KTDockLeft);
  CKTDockingPane* b = manager->CreatePane(2, CRect(0, 0, 100, 100), KTDockLeft);
  frame->heard.clear();
  manager->SetActivePane(TRUE, a);
  manager->SetActivePane(TRUE, a);
  manager->SetActivePane(TRUE, b);
  manager->SetActivePane(FALSE, a);  // not the active one: nothing
  manager->SetActivePane(FALSE, b);
  // Traced: the first call activates a and the second does nothing; switching to b first
  // deactivates a, then activates b; deactivating a is ignored since b is active; the last call
  // deactivates b. That makes four actions, with the old pane leaving before the new one enters.
  EXPECT_EQ(Actions(), (std::vector<int>{KTActionActivated, KTActionDeactivated, KTActionActivated,
                                         KTActionDeactivated}));
  EXPECT_EQ(manager->GetActivePane(), nullptr);
}

TEST_F(DockingManager, UnknownThemesAreTheDefaultThemeWithTheirId) {
  EXPECT_EQ(manager->GetCurrentTheme(), 0);
  // The id is kept even though no theme of its own exists for it, and the painter is the default
  // one. A null custom theme changes nothing; a real one replaces the id with kDockingCustomTheme.
  manager->SetTheme(42);
  EXPECT_EQ(manager->GetCurrentTheme(), 42);
  EXPECT_NE(dynamic_cast<CKTDockingPaneDefaultTheme*>(manager->GetPaintManager()), nullptr);
  manager->SetCustomTheme(nullptr);
  EXPECT_EQ(manager->GetCurrentTheme(), 42);
  manager->SetCustomTheme(new CKTDockingPaneDefaultTheme);
  EXPECT_EQ(manager->GetCurrentTheme(), kDockingCustomTheme);
}

TEST_F(DockingManager, PaintManagerMetricsAndItsTabPaintManagers) {
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  // 100 lies beyond the system colour indices and comes back as it was given.
  EXPECT_EQ(pm->GetColor(100), static_cast<COLORREF>(100));
  EXPECT_EQ(pm->GetSplitterSize(), 4);
  // The size follows the style each time it is set, so going back to style 0 has to restore 4.
  pm->SetSplitterStyle(2);
  EXPECT_EQ(pm->GetSplitterSize(), 7);
  pm->SetSplitterStyle(0);
  EXPECT_EQ(pm->GetSplitterSize(), 4);

  // Caption height: the height of a space, at least 13, plus the spacing.
  struct Row {
    // Negative heights ask for a character height and not a cell height, as usual in LOGFONT. The
    // expected value is computed from the measured space: a space 10 high gives 13 + 5 = 18, one
    // 22 high gives 22 + 5 = 27.
    int fontHeight;
  } rows[] = {{-8}, {-12}, {-20}};
  for (const Row& r : rows) {
    LOGFONT lf{};
    lf.lfHeight = r.fontHeight;
    strcpy(lf.lfFaceName, "TamsTest");
    pm->SetCaptionFont(&lf, FALSE);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Measured with the paint manager's own caption font, so the check holds whatever font the
    // system picks for the face name. The old font is selected back before the DC goes away.
    CFont* pOld = dc.SelectObject(&pm->m_fntCaption);
    int space = dc.GetTextExtent(" ", 1).cy;
    dc.SelectObject(pOld);
    EXPECT_EQ(pm->GetCaptionHeight(), std::max(13, space) + 5) << r.fontHeight;
  }

  // The two tab paint managers as the tabs' own set-up makes them.
  CKTTabPaintManager panel, autoHide;
  // A fresh pair is set up as the reference and compared property by property, so a change to the
  // shared set-up changes both sides alike.
  CKTTabPaintManager::SetUpForDockingPanes(&panel, &autoHide);
  EXPECT_EQ(pm->GetPanelPaintManager()->GetLayout(), panel.GetLayout());
  EXPECT_EQ(pm->GetPanelPaintManager()->GetPosition(), panel.GetPosition());
  EXPECT_EQ(pm->GetPanelPaintManager()->GetAppearance(), panel.GetAppearance());
  EXPECT_EQ(pm->GetAutoHidePanelPaintManager()->GetLayout(), autoHide.GetLayout());
  EXPECT_EQ(pm->GetAutoHidePanelPaintManager()->GetAppearance(), autoHide.GetAppearance());
}

TEST_F(DockingManager, PaneTitlesColoursAndEnabledState) {
  CKTDockingPane* pane = manager->CreatePane(13, CRect(0, 0, 100, 100), KTDockLeft);
  // The order of the rows matters: the third has no line break and must keep the tab caption "X"
  // left by the second.
  struct Row {
    const char* text;
    const char* title;
    const char* tab;
  } rows[] = {
      {"Output\nOut", "Output", "Out"},
      {"\nX", "", "X"},
      {"Plain", "Plain", "X"},  // no line break: only the title changes
  };
  for (const Row& r : rows) {
    pane->SetTitle(r.text);
    EXPECT_EQ(pane->GetTitle(), CString(r.title)) << r.text;
    EXPECT_EQ(CString(pane->GetTabCaption()), CString(r.tab)) << r.text;
  }

  // The automatic colours fit 0x1000000 plus the remainder of the id by 8: 13 leaves 5, and -3
  // leaves -3, since a C++ remainder keeps the sign. A colour set by hand replaces the automatic
  // one.
  EXPECT_EQ(pane->GetItemColor(), static_cast<COLORREF>(0x1000005));
  CKTDockingPane* negative = manager->CreatePane(-3, CRect(0, 0, 100, 100), KTDockLeft);
  EXPECT_EQ(negative->GetItemColor(), static_cast<COLORREF>(0x1000000 - 3));
  pane->SetItemColor(RGB(9, 9, 9));
  EXPECT_EQ(pane->GetItemColor(), RGB(9, 9, 9));

  EXPECT_EQ(pane->GetEnabled(), 3);
  pane->SetEnabled(2);
  EXPECT_EQ(pane->GetEnabled(), 2);
}

// A window answering the tab-colour query wins over the automatic colour.
class ColourWnd : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the colour query is answered here. Everything else has to reach CWnd, which handles the
    // window's creation and destruction.
    if (message == WM_DOCKING_GETTABCOLOR) return RGB(1, 2, 3);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(DockingManager, AWindowAnsweringTheColourQueryWins) {
  CKTDockingPane* pane = manager->CreatePane(13, CRect(0, 0, 100, 100), KTDockLeft);
  ColourWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_CHILD, CRect(0, 0, 10, 10), frame, 1));
  pane->Attach(&wnd);
  EXPECT_EQ(pane->GetItemColor(), RGB(1, 2, 3));
  // Detached before the window is destroyed, as the window is a local object and the pane outlives
  // it. Without a window the pane is back to the automatic colour of id 13.
  pane->Detach();
  EXPECT_EQ(pane->GetItemColor(), static_cast<COLORREF>(0x1000005));
  wnd.DestroyWindow();
}

TEST_F(DockingManager, RollUpStepsAndKeepingFramesOnScreen) {
  // The count is the distance divided by the step, 128 / 16 = 8, and never less than 1: a step of
  // zero or below gives 1 without dividing, and 5 / 16 is raised from 0 to 1.
  EXPECT_EQ(CKTDockingPaneMiniWnd::RollupStepCount(128, 16), 8);
  EXPECT_EQ(CKTDockingPaneMiniWnd::RollupStepCount(128, 0), 1);
  EXPECT_EQ(CKTDockingPaneMiniWnd::RollupStepCount(128, -5), 1);
  EXPECT_EQ(CKTDockingPaneMiniWnd::RollupStepCount(5, 16), 1);

  // The expected rectangles are built from the real work area, so the rows don't depend on the
  // screen's size.
  CRect work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // A frame is moved, not resized, until 10 pixels of it lie inside the work area. In the second
  // row, 200 wide, the right edge goes to left + 10 and so the left edge to left - 190, while the
  // top goes to bottom - 10. A frame already inside stays put.
  struct Row {
    CRect in;
    CRect out;
  } rows[] = {
      {CRect(work.right + 50, 100, work.right + 250, 200), CRect(work.right - 10, 100, work.right + 190, 200)},
      {CRect(-300, work.bottom + 5, -100, work.bottom + 105),
       CRect(work.left - 190, work.bottom - 10, work.left + 10, work.bottom + 90)},
      {CRect(100, 100, 300, 200), CRect(100, 100, 300, 200)},
  };
  for (const Row& r : rows) {
    CRect rc = r.in;
    KeepRectOnScreen(&rc);
    EXPECT_EQ(rc, r.out);
  }
}

}  // namespace

namespace {

// Drawing into a bitmap: a memory DC of the given size filled white.
class Canvas {
 public:
  Canvas(int cx, int cy) {
    dc.CreateCompatibleDC(nullptr);
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the rows run from top to bottom.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Attach makes bmp the owner of the handle, so the bitmap is deleted with it.
    bmp.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    old = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
  }
  // Members are destroyed in reverse order, bmp before dc, and GDI doesn't delete a bitmap that is
  // still selected. The old one must go back first.
  ~Canvas() { dc.SelectObject(old); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  CDC dc;
  CBitmap bmp;
  CBitmap* old = nullptr;
};

class DockingDrawing : public dockingtest::DockingFixture {};

TEST_F(DockingDrawing, CaptionButtonsFromTheRightInTheDisabledColourWhenRefused) {
  CKTDockingPane* a = manager->CreatePane(1, CRect(0, 0, 200, 100), KTDockLeft);
  frame->RecalcLayout();  // docked: the pin shows
  auto* group = a->GetTabbedContainer();
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  pm->m_nCaptionButtonStyle = 1;
  struct Row {
    int enabled;
    int colorIndex;
  } rows[] = {{7, COLOR_BTNTEXT}, {1, COLOR_GRAYTEXT}};
  for (const Row& r : rows) {
    a->SetEnabled(r.enabled);
    Canvas canvas(100, 20);
    CRect rc(0, 0, 100, 20);
    // Buttons are 14 pixels square and 2 apart. rc goes in as the whole caption and comes back
    // with its right edge moved to where the text must stop.
    pm->DrawCaptionButtons(&canvas.dc, group->GetCaptionButtons(), rc, RGB(0, 0, 0), 14, 2);
    // Close sits at the far right, the pin left of it (gap 2); the caption
    // text stops a gap before the pin.
    CRect close = group->FindCaptionButton(KTCaptionButtonClose)->GetRect();
    CRect pin = group->FindCaptionButton(KTCaptionButtonPin)->GetRect();
    // From the right edge: 100 - 14 = 86 for the close button, centred at (20 - 14) / 2 = 3; the
    // pin ends at 86 - 2 = 84 and starts at 70; the text ends at 70 - 2 = 68. The maximize button
    // isn't shown, so its rectangle is empty and takes no room.
    EXPECT_EQ(close, CRect(86, 3, 100, 17));
    EXPECT_EQ(pin, CRect(70, 3, 84, 17));
    EXPECT_EQ(rc.right, 68);
    EXPECT_TRUE(group->FindCaptionButton(KTCaptionButtonMaximize)->GetRect().IsRectEmpty());
    // The close glyph's diagonal passes through the button's centre.
    CPoint c = close.CenterPoint();
    // The centre is (93, 10), so the glyph is sampled at (89, 6) and the background at (99, 6),
    // which is still inside the button.
    EXPECT_EQ(canvas.At(c.x - 4, c.y - 4), pm->GetColor(r.colorIndex)) << r.enabled;
    EXPECT_EQ(canvas.At(c.x + 6, c.y - 4), RGB(255, 255, 255));
  }
  // Style 3 without visual styles draws as style 1: a 3D frame when hot.
  pm->m_nCaptionButtonStyle = 3;
  a->SetEnabled(7);
  CKTDockingPaneCaptionButton* close = group->FindCaptionButton(KTCaptionButtonClose);
  close->m_bHot = TRUE;
  Canvas canvas(100, 20);
  // Draws one button at the rectangle it kept from the loop above, so DrawCaptionButtons has to
  // run first. The frame's corners are then (86, 3) and (99, 16), as right and bottom lie just
  // outside the rectangle.
  pm->DrawCaptionButton(&canvas.dc, close, RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(close->GetRect().left, close->GetRect().top), pm->GetColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(close->GetRect().right - 1, close->GetRect().bottom - 1), pm->GetColor(COLOR_BTNTEXT));
  close->m_bHot = FALSE;
}

TEST_F(DockingDrawing, SplitterGripDotsOnAShortBar) {
  CKTDockingPanePaintManager* pm = manager->GetPaintManager();
  pm->SetSplitterStyle(0x200);
  Canvas canvas(40, 7);
  pm->DrawSplitter(&canvas.dc, nullptr, TRUE, CRect(0, 0, 40, 7));
  // 40 pixels: dots from 10 before the middle to 10 after, every 4.
  std::vector<int> dots;
  // Row 3 is the middle of the seven. With the middle at 20 the dots fall on 10, 14, 18, 22, 26
  // and 30, so 8 and 33 show the plain bar on either side.
  for (int x = 0; x < 40; ++x)
    if (canvas.At(x, 3) == pm->GetColor(COLOR_BTNHIGHLIGHT)) dots.push_back(x);
  EXPECT_EQ(dots.front(), 10);
  EXPECT_LT(dots.back(), 31);
  EXPECT_EQ(canvas.At(8, 3), pm->GetColor(COLOR_BTNFACE));
  EXPECT_EQ(canvas.At(33, 3), pm->GetColor(COLOR_BTNFACE));
  pm->SetSplitterStyle(0);
}

}  // namespace
