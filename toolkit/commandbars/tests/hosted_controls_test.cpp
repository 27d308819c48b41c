// The progress control (range, position, size, drawing, clicks, saved keys)
// and the custom control that hosts a window (re-parenting, size, button
// fallback, vertical docking, finding its window after loading, mouse moves
// over the window, copies, removal).
#include <gtest/gtest.h>

#include "toolkit/commandbars/control_custom.h"
#include "toolkit/commandbars/control_progress.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/prop_exchange_xml.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

// Checks two toolbar controls: one that draws a position within a range, and one that wraps an
// existing window and places it in the bar. Tests that need a real bar call MakeBar first, which
// fills frame, bars and toolBar; Add, Layout and the window makers use these without a check.
// After Add, Layout forces the pass that moves and sizes windows, so rectangles and parents are
// compared only after it. Tests of plain values or pixels work on local controls and skip the bar.
class HostedControls : public CommandBarsFixture {
 protected:
  void MakeBar() {
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    bars = frame->GetCommandBars();
    UseTestTheme(bars);
    bars->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    toolBar = bars->Add("编辑", 0xE852);
    ASSERT_NE(toolBar, nullptr);
    // A plain button comes first, so the toolbar still has a control when a test removes its own.
    toolBar->GetControls()->AddByType(ktControlButton, kFirstCommand);
  }
  // The delayed layout is carried out by calling the idle update directly, as the test runs no
  // idle loop. The frame's layout follows the bar's, and pumping delivers the messages both have
  // posted.
  void Layout() {
    toolBar->DelayLayout();
    toolBar->OnIdleUpdate(0, 0);
    bars->RecalcFrameLayout(FALSE);
    wmtest::Pump();
  }
  // A control the test made, added to the toolbar (the bar takes it).
  template <class CONTROL>
  CONTROL* Add(CONTROL* pControl, int nId) {
    return static_cast<CONTROL*>(toolBar->GetControls()->AddControl(pControl, nId, nullptr, -1, FALSE));
  }
  // A window 80 x 20 as an application makes one: a popup owned by the
  // frame, or a dialog control of the frame with an id.
  HWND MakeHostedPopup() {
    return ::CreateWindowExA(0, "BUTTON", "托管", WS_POPUP | WS_VISIBLE, 10, 10, 80, 20, frame->m_hWnd, nullptr,
                             nullptr, nullptr);
  }
  // For a child window the menu argument of CreateWindowEx carries the control id, hence the cast
  // through INT_PTR to pointer width. The popup above passes null there and so has no id.
  HWND MakeHostedChild(int nId) {
    return ::CreateWindowExA(0, "BUTTON", "托管", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, frame->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
  }

  TestFrame* frame = nullptr;
  CKTCommandBars* bars = nullptr;
  CKTToolBar* toolBar = nullptr;
};

// ---- Progress

TEST_F(HostedControls, AProgressPositionStaysInItsRangeButARangeChangeDoesNotClamp) {
  CKTControlProgress progress;
  struct Row {
    int lower, upper, pos;  // SetRange when lower <= upper, then SetPos
    int stored;
  } rows[] = {{0, 100, 150, 100}, {0, 100, -5, 0}, {0, 100, 40, 40}, {10, 20, 5, 10}};
  for (const Row& r : rows) {
    progress.SetRange(r.lower, r.upper);
    // SetPos does the clamping, against the range set just before: 5 in 10..20 is stored as 10.
    progress.SetPos(r.pos);
    EXPECT_EQ(progress.GetPos(), r.stored) << r.pos;
  }
  progress.SetRange(0, 100);
  progress.SetPos(50);
  progress.SetRange(0, 10);
  // The position may thus lie outside the range, and the painter has to cope with that; the fill
  // test below draws this very case.
  EXPECT_EQ(progress.GetPos(), 50);
  // Starting from -1, neither result can pass unless GetRange wrote both values.
  int nLower = -1, nUpper = -1;
  progress.GetRange(&nLower, &nUpper);
  EXPECT_EQ(nLower, 0);
  EXPECT_EQ(nUpper, 10);
}

TEST_F(HostedControls, AProgressControlIsSixteenHighAndIgnoresClicks) {
  MakeBar();
  CKTControlProgress* progress = Add(new CKTControlProgress, 0);
  Layout();
  CClientDC dc(toolBar);
  // No size was set, so 100 x 16 are the control's own defaults. Setting a height later changes
  // only the second number.
  EXPECT_EQ(progress->GetSize(&dc), CSize(100, 16));
  progress->SetHeight(22);
  EXPECT_EQ(progress->GetSize(&dc), CSize(100, 22));
  progress->SetHeight(0);
  progress->SetPos(30);
  // One click has a point in the middle of the control and one has none. Neither may move the
  // position, send a command or leave the mouse captured.
  progress->OnClick(FALSE, progress->GetRect().CenterPoint());
  progress->OnClick(TRUE);
  EXPECT_EQ(progress->GetPos(), 30);
  EXPECT_TRUE(frame->m_commands.empty());
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(HostedControls, AProgressSavesMinMaxAndPosAndCopies) {
  // The XML exchange works on COM. S_FALSE, for a thread that is already initialised, passes too
  // and needs its CoUninitialize just the same.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // Being declared before the XML nodes, the scope object is destroyed after them, so COM stays up
  // until they have let go of their objects. It also covers an early return from a failed ASSERT.
  struct ComScope {
    ~ComScope() { CoUninitialize(); }
  } com;
  CKTControlProgress source;
  source.SetRange(5, 50);
  source.SetPos(20);
  // The first argument tells the direction: FALSE stores, and TRUE further down loads.
  CKTPropExchangeXMLNode store(FALSE, nullptr, "Controls");
  CKTPropExchange* pSection = store.GetSection("Progress");
  source.DoPropExchange(pSection);
  // GetSection hands out a reference that the caller releases; here that happens before the text
  // is read.
  pSection->InternalRelease();
  const CString strXML = store.GetXML();
  EXPECT_NE(strXML.Find("Min=\"5\""), -1) << strXML;
  EXPECT_NE(strXML.Find("Max=\"50\""), -1) << strXML;
  EXPECT_NE(strXML.Find("Pos=\"20\""), -1) << strXML;

  CKTPropExchangeXMLNode load(TRUE, nullptr, "Controls");
  ASSERT_TRUE(load.LoadFromText(static_cast<LPCSTR>(strXML)));
  CKTPropExchange* pLoad = load.GetSection("Progress");
  // A fresh control, so that 5, 50 and 20 can only have come from the text.
  CKTControlProgress loaded;
  loaded.DoPropExchange(pLoad);
  pLoad->InternalRelease();
  int nLower = 0, nUpper = 0;
  loaded.GetRange(&nLower, &nUpper);
  EXPECT_EQ(nLower, 5);
  EXPECT_EQ(nUpper, 50);
  EXPECT_EQ(loaded.GetPos(), 20);

  CKTControl* pClone = source.Clone(FALSE);
  ASSERT_TRUE(pClone && pClone->IsKindOf(RUNTIME_CLASS(CKTControlProgress)));
  EXPECT_EQ(static_cast<CKTControlProgress*>(pClone)->GetPos(), 20);
  // The clone never went into a bar, so the test itself gives up its reference.
  pClone->InternalRelease();
}

// A flat progress bar drawn into a 104 x 16 bitmap.
class ProgressPixels {
 public:
  ProgressPixels() {
    m_dc.CreateCompatibleDC(nullptr);
    // A new memory DC holds a 1 x 1 monochrome bitmap, so one of its own is needed. At 32 bits per
    // pixel GetPixel returns exactly the colours drawn.
    m_bitmap.CreateBitmap(104, 16, 1, 32, nullptr);
    m_pOld = m_dc.SelectObject(&m_bitmap);
  }
  // The old bitmap goes back first, because m_bitmap is destroyed before m_dc and GDI doesn't
  // delete a bitmap that is still selected into a DC.
  ~ProgressPixels() { m_dc.SelectObject(m_pOld); }
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld;
};

TEST_F(HostedControls, TheProgressFillStaysInsideItsBar) {
  // The manager is reference counted, so the smart pointer must release it rather than delete it.
  struct Release {
    void operator()(CKTPaintManager* p) const { p->InternalRelease(); }
  };
  std::unique_ptr<CKTPaintManager, Release> manager(CKTPaintManager::CreateTheme(ktThemeDefault));
  manager->RefreshMetrics();
  CKTProgressPaintManager* painter = manager->GetProgressPaintManager();
  // A progress whose rectangle the test gives: 104 x 16 at (0, 0).
  class Bar : public CKTProgressBase {
   public:
    CRect GetProgressRect() override { return CRect(0, 0, 104, 16); }
    // Writes the fields directly, past the clamping in SetPos, so the painter meets positions
    // outside the range and an empty range.
    void Force(int nLower, int nUpper, int nPos) {
      m_nLower = nLower;
      m_nUpper = nUpper;
      m_nPos = nPos;
    }
  };
  const COLORREF highlight = ToolkitColor(COLOR_HIGHLIGHT), face = ToolkitColor(COLOR_BTNFACE);
  struct Row {
    int lower, upper, pos;
    // The fill starts at x = 2 and has 100 pixels of room. A quarter of the range covers x = 2 to
    // 26, the full range x = 2 to 101.
    int filledTo;  // last highlighted x, -1 none
  } rows[] = {
      {0, 10, 50, 101},    // five times the range: the whole inner width
      {0, 10, -20, -1},    // below: nothing
      {7, 7, 7, -1},       // an empty range: nothing
      {0, 100, 25, 26},    // a quarter of 100 from x = 2
  };
  for (const Row& r : rows) {
    Bar bar;
    bar.Force(r.lower, r.upper, r.pos);
    ProgressPixels pixels;
    // A colour that is not expected anywhere, so a pixel the painter leaves out fails the
    // comparison.
    pixels.m_dc.FillSolidRect(0, 0, 104, 16, RGB(1, 2, 3));
    painter->DrawProgress(&pixels.m_dc, &bar);
    for (int x = 0; x < 104; ++x) {
      // Columns 0 and 103 are the frame. Columns 1 and 102 always keep the face colour, a gap of
      // one pixel between frame and fill.
      const COLORREF expected = x == 0 || x == 103 ? ToolkitColor(COLOR_BTNSHADOW)
                                : x >= 2 && x <= r.filledTo ? highlight
                                                            : face;
      // Row 8 is in the middle of the 16, clear of the top and bottom edges. The check is fatal,
      // so a wrong bar reports one column and not a hundred.
      ASSERT_EQ(pixels.m_dc.GetPixel(x, 8), expected) << r.pos << " x " << x;
    }
  }
}

// ---- Custom

TEST_F(HostedControls, AHostedPopupWindowBecomesAChildOfTheBarInsideTheBorders) {
  MakeBar();
  HWND hWnd = MakeHostedPopup();
  CKTControlCustom* custom = Add(CKTControlCustom::CreateControlCustom(CWnd::FromHandle(hWnd)), 0);
  // The control was given no size; 80 x 20 is that of the window it wraps.
  EXPECT_EQ(custom->GetControlSize(), CSize(80, 20));
  custom->SetBorders(2, 3, 4, 1);
  CClientDC dc(toolBar);
  // The borders add to the window's size: 86 x 24.
  EXPECT_EQ(custom->GetSize(&dc), CSize(80 + 2 + 4, 20 + 3 + 1));
  Layout();
  EXPECT_EQ(::GetParent(hWnd), toolBar->m_hWnd);
  // A window with WS_POPUP can't live as a child, so the change of parent must also swap the style
  // bits.
  const LONG nStyle = ::GetWindowLong(hWnd, GWL_STYLE);
  EXPECT_FALSE(nStyle & WS_POPUP);
  EXPECT_TRUE(nStyle & WS_CHILD);
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  // GetWindowRect answers in screen coordinates and the control's rectangle is in those of the
  // bar, so one has to be converted before they are compared.
  toolBar->ScreenToClient(&rcWindow);
  CRect rcExpected = custom->GetRect();
  rcExpected.DeflateRect(2, 3, 4, 1);
  EXPECT_EQ(rcWindow, rcExpected);
  EXPECT_TRUE(::IsWindowVisible(hWnd));

  // Disabling the control disables the window.
  custom->SetEnabled(FALSE);
  // Called by hand after SetEnabled, as this is the step that carries the new state over to the
  // window.
  custom->OnEnabledChanged();
  EXPECT_FALSE(::IsWindowEnabled(hWnd));

  // A dialog control takes its id along.
  HWND hWndChild = MakeHostedChild(3001);
  CKTControlCustom* child = Add(CKTControlCustom::CreateControlCustom(CWnd::FromHandle(hWndChild)), 0);
  // Added with id 0, the control ends up with the window's 3001.
  EXPECT_EQ(child->GetControlId(), 3001);
  Layout();
  EXPECT_EQ(::GetParent(hWndChild), toolBar->m_hWnd);

  // Removed, the window hides; it is not destroyed with the control.
  toolBar->GetControls()->Remove(custom);
  // From here on only the window handle is used, because the control may have gone with its
  // removal.
  EXPECT_FALSE(::IsWindowVisible(hWnd));
  EXPECT_TRUE(::IsWindow(hWnd));
}

TEST_F(HostedControls, AHiddenWindowLeavesTheControlToDrawAndClickAsAButton) {
  MakeBar();
  HWND hWnd = MakeHostedChild(3002);
  CKTControlCustom* custom = Add(CKTControlCustom::CreateControlCustom(CWnd::FromHandle(hWnd)), kFirstCommand + 1);
  Layout();
  toolBar->UpdateWindow();
  // Shown: the bar's click on the control does nothing of its own.
  custom->OnClick(TRUE);
  EXPECT_TRUE(frame->m_commands.empty());
  ::ShowWindow(hWnd, SW_HIDE);
  custom->OnClick(TRUE);
  // The command is the id passed to Add, not the window's 3002. The single entry also confirms
  // that the click before the hiding left nothing behind.
  EXPECT_EQ(frame->m_commands, std::vector<UINT>{kFirstCommand + 1});
  // Without a window it measures as the button it is.
  CKTControlCustom* empty = Add(new CKTControlCustom, kFirstCommand + 2);
  // With the caption style the text counts towards the size, so a button measured this way must
  // have some width.
  empty->SetStyle(ktButtonCaption);
  empty->SetCaption("无窗口");
  CClientDC dc(toolBar);
  EXPECT_GT(empty->GetSize(&dc).cx, 0);
  EXPECT_EQ(empty->GetType(), ktControlButton);
}

// Hiding and replacing act on different flags. The hide option turns the control invisible and
// leaves its window flag alone; the button option keeps the control and drops the window; the keep
// option changes neither.
TEST_F(HostedControls, VerticalOptionsOnALeftDockedToolbar) {
  MakeBar();
  struct Row {
    int option;
    bool controlVisible;
    bool windowShown;
  } rows[] = {{ktCustomVerticalHide, false, true}, {ktCustomVerticalKeep, true, true},
              {ktCustomVerticalButton, true, false}};
  int nId = 3010;
  for (const Row& r : rows) {
    // Each row gets an id of its own, 3011 to 3013, since the windows of earlier rows outlive
    // their removed controls and remain findable.
    HWND hWnd = MakeHostedChild(++nId);
    CKTControlCustom* custom = Add(CKTControlCustom::CreateControlCustom(CWnd::FromHandle(hWnd)), 0);
    custom->SetVerticalPositionOption(r.option);
    Layout();
    // The layout mode is passed in directly, so the toolbar needn't really be docked at the left.
    custom->OnCalcDynamicSize(KT_LAYOUT_VERTDOCK);
    EXPECT_EQ(custom->IsVisible() != FALSE, r.controlVisible) << r.option;
    EXPECT_EQ(custom->IsWindowShown() != FALSE, r.windowShown) << r.option;
    // On screen the window appears only when both flags allow it: the hide row gives false and
    // true, hence nothing to see.
    EXPECT_EQ(::IsWindowVisible(hWnd) != FALSE, r.controlVisible && r.windowShown) << r.option;
    // Back to horizontal: everything shows again.
    custom->OnCalcDynamicSize(KT_LAYOUT_HORZDOCK);
    EXPECT_TRUE(custom->IsVisible());
    EXPECT_TRUE(::IsWindowVisible(hWnd)) << r.option;
    toolBar->GetControls()->Remove(custom);
  }
}

TEST_F(HostedControls, AfterLoadingTheWindowIsFoundOnTheSiteOnABarOrNowhere) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  struct ComScope {
    ~ComScope() { CoUninitialize(); }
  } com;
  MakeBar();
  // One window sits on the frame and the other on the toolbar, so the two places of the search are
  // each tried with an id the other lacks.
  HWND hWndSite = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, frame->m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(4001)), nullptr, nullptr);
  HWND hWndBar = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, toolBar->m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(4002)), nullptr, nullptr);
  struct Row {
    int id;
    HWND found;
  } rows[] = {{4001, hWndSite}, {4002, hWndBar}, {4999, nullptr}};
  for (const Row& r : rows) {
    // The source has an id but no window, so the stored text can't refer to anything but the
    // number.
    CKTControlCustom source;
    source.SetControlId(r.id);
    source.SetBorders(1, 1, 1, 1);
    CKTPropExchangeXMLNode store(FALSE, nullptr, "Controls");
    CKTPropExchange* pSection = store.GetSection("Custom");
    source.DoPropExchange(pSection);
    pSection->InternalRelease();

    CKTPropExchangeXMLNode load(TRUE, nullptr, "Controls");
    ASSERT_TRUE(load.LoadFromText(static_cast<LPCSTR>(store.GetXML())));
    CKTPropExchange* pLoad = load.GetSection("Custom");
    // Added to the bar before loading, because the search needs the command bars to reach the site
    // and the toolbars.
    CKTControlCustom* loaded = Add(new CKTControlCustom, 0);
    loaded->DoPropExchange(pLoad);
    pLoad->InternalRelease();
    EXPECT_EQ(loaded->GetControlId(), r.id);
    EXPECT_EQ(loaded->GetBorders(), CRect(1, 1, 1, 1));
    EXPECT_EQ(loaded->GetControlHwnd(), r.found) << r.id;
    // The search is also asked directly. Id 4999 yields no object, so the result is tested before
    // its handle is read.
    EXPECT_EQ(CKTControlCustom::FindDialogItem(bars, r.id) ? CKTControlCustom::FindDialogItem(bars, r.id)->m_hWnd
                                                            : nullptr,
              r.found);
    toolBar->GetControls()->Remove(loaded);
  }
}

TEST_F(HostedControls, MovesOverTheWindowKeepTheBarsHotControlAndACopyDoesNotListen) {
  MakeBar();
  HWND hWnd = MakeHostedChild(3020);
  CKTControlCustom* custom = Add(CKTControlCustom::CreateControlCustom(CWnd::FromHandle(hWnd)), 0);
  Layout();
  // Fatal, since the forwarded move makes sense only once the window sits in the bar.
  ASSERT_EQ(::GetParent(hWnd), toolBar->m_hWnd);
  // The bar hears a move over the window as one over the control.
  CRect rc;
  ::GetClientRect(hWnd, &rc);
  ::SendMessage(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  EXPECT_EQ(toolBar->GetSelectedIndex(), custom->GetIndex());

  // A copy names the window but does not listen to it: removing the
  // original stops the forwarding.
  CKTControl* pClone = custom->Clone(FALSE);
  ASSERT_TRUE(pClone && pClone->IsKindOf(RUNTIME_CLASS(CKTControlCustom)));
  CKTControlCustom* copy = static_cast<CKTControlCustom*>(pClone);
  EXPECT_EQ(copy->GetControlHwnd(), hWnd);
  EXPECT_EQ(copy->GetControlId(), 3020);
  // The selection is cleared beforehand, so the -1 at the end can't be mistaken for a hot control
  // left from the first move.
  toolBar->SetSelected(-1, 0);
  toolBar->GetControls()->Remove(custom);
  ::ShowWindow(hWnd, SW_SHOW);
  ::SendMessage(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y));
  // The copy is still alive at this point and names the same window, so an unchanged selection
  // shows that it doesn't forward the move. It is released only afterwards.
  EXPECT_EQ(toolBar->GetSelectedIndex(), -1);
  pClone->InternalRelease();
}

}  // namespace
}  // namespace cbtest
