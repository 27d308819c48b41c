// The backstage view: opening over the frame and closing, the left
// column's layout, pages, keys, mouse, pre-translation, the frame's
// messages, handles that went stale, and its pixels in the package.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gdi/color_contrast.h"
#include "platform/user/display_port.h"
#include "toolkit/foundation/hook_manager.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_backstage.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"
#include "toolkit/ribbon/tests/ribbon_picture_fixture.h"

namespace ribbontest {
namespace {

constexpr int kCommandOpen = 901;
constexpr int kTabPrint = 902;
constexpr int kCommandExit = 903;
constexpr int kTabShare = 904;

// A window with children, to stand for a page or for a child of the frame.
HWND MakeWindow(HWND hParent, DWORD dwStyle, const char* lpszClass = "Static", int nId = 0) {
  return ::CreateWindowExA(0, lpszClass, "", dwStyle, 0, 0, 200, 120, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), ::AfxGetInstanceHandle(), nullptr);
}

class RibbonBackstageTest : public RibbonFixture {
 protected:
  void TearDown() override {
    if (view) view->InternalRelease();
    view = nullptr;
    for (HWND hWnd : pages)
      if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
    RibbonFixture::TearDown();
  }

  // A ribbon frame with a system button whose popup is a backstage view of
  // the rows: command 901, tab 902 (a page), command 903, tab 904 (a page).
  bool MakeView(bool bRows = true) {
    frame = MakeRibbonFrame();
    if (!frame) return false;
    ribbon = RibbonOf(frame);
    button = static_cast<CKTRibbonControlSystemButton*>(ribbon->AddSystemButton(700));
    ribbon->AddTab("开始", 1);
    view = CKTRibbonBackstageView::CreateBackstageView(frame->GetCommandBars());
    if (bRows) {
      pages.push_back(MakeWindow(frame->m_hWnd, WS_CHILD, "#32770"));
      pages.push_back(MakeWindow(frame->m_hWnd, WS_POPUP, "#32770"));
      view->AddCommand(kCommandOpen)->SetCaption("打开");
      view->AddTab(CWnd::FromHandle(pages[0]), kTabPrint)->SetCaption("打印");
      view->AddCommand(kCommandExit)->SetCaption("退出");
      view->AddTab(CWnd::FromHandle(pages[1]), kTabShare)->SetCaption("共享");
    }
    frame->GetCommandBars()->RecalcFrameLayout(FALSE);
    wmtest::Pump();
    return button->GetCommandBar() == view;
  }
  bool Open() {
    const BOOL bOpened = button->OnSetPopup(TRUE);
    wmtest::Pump();
    return bOpened && ::IsWindow(view->GetSafeHwnd());
  }
  CKTControl* Row(int nId) const { return view->GetControls()->FindControl(nId); }
  void Key(UINT nKey) { view->SendMessage(WM_KEYDOWN, nKey, 0); }
  int FocusedId() const { return view->GetFocusedItem() ? view->GetFocusedItem()->GetID() : 0; }

  RibbonFrame* frame = nullptr;
  CKTRibbonBar* ribbon = nullptr;
  CKTRibbonControlSystemButton* button = nullptr;
  CKTRibbonBackstageView* view = nullptr;
  std::vector<HWND> pages;
};

TEST_F(RibbonBackstageTest, OpeningCoversTheFrameBelowTheTabsAndClosingShowsTheHiddenChildren) {
  ASSERT_TRUE(MakeView());
  const HWND hChild = MakeWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE, "Static", 4711);
  const HWND hDisabled = MakeWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  HWND hTopDock = ::GetDlgItem(frame->m_hWnd, CKTRibbonBackstageView::kTopDockBarId);
  ASSERT_TRUE(::IsWindowVisible(hTopDock));
  EXPECT_FALSE(ribbon->IsBackstageVisible());

  ASSERT_TRUE(Open());
  EXPECT_TRUE(ribbon->IsBackstageVisible());
  EXPECT_TRUE(button->GetPopuped());
  EXPECT_EQ(::GetParent(view->m_hWnd), frame->m_hWnd);
  const DWORD dwStyle = view->GetStyle();
  EXPECT_EQ(dwStyle & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), DWORD(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
  CRect rcFrame, rcView;
  frame->GetClientRect(&rcFrame);
  view->GetWindowRect(&rcView);
  frame->ScreenToClient(&rcView);
  const int nOffset = ribbon->GetTabsHeight() + ribbon->GetCaptionHeight() + ribbon->GetFrameBorderTop() + 1;
  EXPECT_EQ(rcView, CRect(0, nOffset, rcFrame.right, rcFrame.bottom));
  // The frame's other children hid, the top dock bar and disabled ones not.
  EXPECT_FALSE(::IsWindowVisible(hChild));
  EXPECT_TRUE(::IsWindowVisible(hDisabled));
  EXPECT_TRUE(::IsWindowVisible(hTopDock));
  EXPECT_EQ(::GetFocus(), view->m_hWnd);

  view->OnCancel();
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
  EXPECT_FALSE(ribbon->IsBackstageVisible());
  EXPECT_FALSE(button->GetPopuped());
  EXPECT_TRUE(::IsWindowVisible(hChild));
  EXPECT_TRUE(view->GetHiddenWindows().empty());
  EXPECT_EQ(view->GetSystemButton(), nullptr);

  // It opens again, and only a system button opens it.
  ASSERT_TRUE(Open());
  view->OnCancel();
  CKTControlPopup other;
  EXPECT_FALSE(view->Popup(&other));
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
}

// A ribbon control that writes down what the ribbon answers each time it
// is asked to re-evaluate its enabled state.
class EnabledRecorder : public CKTControlButton {
 public:
  void OnEnabledChanged() override {
    CKTRibbonBar* pRibbon = KTGetRibbonBar(GetParent());
    answers.push_back(pRibbon && pRibbon->IsBackstageVisible());
    CKTControlButton::OnEnabledChanged();
  }
  std::vector<bool> answers;
};

TEST_F(RibbonBackstageTest, TheRibbonsControlsReEvaluateWithTheViewShownAndGone) {
  ASSERT_TRUE(MakeView());
  auto* pRecorder = new EnabledRecorder;
  ribbon->GetControls()->AddControl(pRecorder, 990);
  ASSERT_TRUE(Open());
  ASSERT_FALSE(pRecorder->answers.empty());
  EXPECT_TRUE(pRecorder->answers.back()) << "told after the view is up";
  pRecorder->answers.clear();
  view->OnCancel();
  ASSERT_FALSE(pRecorder->answers.empty());
  EXPECT_FALSE(pRecorder->answers.back()) << "told once the view is leaving";
}

// While the view is open the ribbon lends it the screen: only the system
// button, the frame's caption buttons and the controls marked usable with
// the view (Flags 8) keep their own state; the selected tab draws as not
// selected. Closing gives every control its state back.
TEST_F(RibbonBackstageTest, WhileOpenOnlySystemCaptionAndFlaggedControlsStayEnabled) {
  ASSERT_TRUE(MakeView());
  CKTRibbonTab* pTab = ribbon->GetSelectedTab();
  ASSERT_NE(pTab, nullptr);
  CKTRibbonGroup* pGroup = pTab->AddGroup("剪贴板");
  CKTControl* pGroupButton = pGroup->Add(ktControlButton, 41001);
  pGroupButton->SetCaption("粘贴");
  CKTControl* pUsable = ribbon->GetControls()->AddControl(new CKTControlButton, 991);
  pUsable->SetFlags(pUsable->GetFlags() | 0x08);
  CKTControl* pUsableDisabled = ribbon->GetControls()->AddControl(new CKTControlButton, 992);
  pUsableDisabled->SetFlags(pUsableDisabled->GetFlags() | 0x08);
  pUsableDisabled->SetEnabled(FALSE);
  CKTControl* pPlain = ribbon->GetControls()->AddControl(new CKTControlButton, 993);
  ribbon->GetQuickAccessControls()->AddCopy(pGroupButton);
  ribbon->EnableFrameTheme(TRUE);
  ribbon->RecalcLayoutNow();
  wmtest::Pump();
  CKTControl* pCopy = ribbon->GetQuickAccessControls()->GetAt(0);
  ASSERT_NE(pCopy, nullptr);
  std::vector<CKTControl*> captionButtons;
  for (int i = 0; i < ribbon->GetControls()->GetCount(); ++i) {
    CKTControl* pControl = ribbon->GetControls()->GetAt(i);
    if (pControl->IsKindOf(RUNTIME_CLASS(CKTRibbonBarControlCaptionButton))) captionButtons.push_back(pControl);
  }
  ASSERT_FALSE(captionButtons.empty());

  struct Expect {
    const char* name;
    CKTControl* pControl;
    bool bEnabledOpen;
    bool bEnabledClosed;
  };
  const std::vector<Expect> expects = {
      {"system button", button, true, true},
      {"caption button", captionButtons[0], true, true},
      {"Flags 8", pUsable, true, true},
      {"Flags 8, disabled", pUsableDisabled, false, false},
      {"group button", pGroupButton, false, true},
      {"quick-access copy", pCopy, false, true},
      {"customise button", ribbon->GetQuickAccessPopup(), false, true},
      {"plain control", pPlain, false, true},
  };
  auto tabState = [&]() { return KTGetRibbonTabState(pTab); };
  ASSERT_TRUE(tabState().bSelected);

  // Opening repaints the tab row, which stays in sight.
  ribbon->ValidateRect(nullptr);
  ASSERT_TRUE(button->OnSetPopup(TRUE));
  CRect rcUpdate;
  EXPECT_TRUE(::GetUpdateRect(ribbon->m_hWnd, &rcUpdate, FALSE));
  EXPECT_TRUE(CRect().IntersectRect(rcUpdate, pTab->GetRect()));
  wmtest::Pump();
  ASSERT_TRUE(::IsWindow(view->GetSafeHwnd()));
  for (const Expect& e : expects) EXPECT_EQ(!!e.pControl->GetEnabled(), e.bEnabledOpen) << e.name;
  EXPECT_FALSE(tabState().bSelected) << "the selected tab draws as not selected";
  EXPECT_EQ(ribbon->GetSelectedTab(), pTab) << "but stays the selected tab";

  view->OnCancel();
  wmtest::Pump();
  for (const Expect& e : expects) EXPECT_EQ(!!e.pControl->GetEnabled(), e.bEnabledClosed) << e.name;
  EXPECT_TRUE(tabState().bSelected);

  ribbon->EnableFrameTheme(FALSE);
}

TEST_F(RibbonBackstageTest, TheLeftColumnIsAtLeast132WideWithRowsFromTheTop) {
  ASSERT_TRUE(MakeView(false));
  ASSERT_TRUE(Open());
  EXPECT_EQ(view->GetMenuWidth(), 132);
  view->OnCancel();

  // Rows: tabs full width 37 high and 1 apart, commands inset 6, 26 high
  // and 2 apart, from y = 7; a long caption widens the column.
  view->AddCommand(kCommandOpen)->SetCaption("打开");
  view->AddTab(nullptr, kTabPrint)->SetCaption("打印");
  view->AddCommand(kCommandExit)->SetCaption("一个相当长的命令标题用来加宽左边的列");
  ASSERT_TRUE(Open());
  const int w = view->GetMenuWidth();
  EXPECT_GT(w, 132);
  EXPECT_EQ(Row(kCommandOpen)->GetRect(), CRect(6, 7, w - 6, 7 + 26));
  EXPECT_EQ(Row(kTabPrint)->GetRect(), CRect(0, 35, w, 35 + 37));
  EXPECT_EQ(Row(kCommandExit)->GetRect(), CRect(6, 73, w - 6, 73 + 26));
  CClientDC dc(view);
  CFont* pOld = dc.SelectObject(view->GetCommandFont());
  const int nText = dc.GetTextExtent("一个相当长的命令标题用来加宽左边的列").cx;
  dc.SelectObject(pOld);
  EXPECT_EQ(w, nText + 33);
}

// Command and tab rows write their captions in one size: the same caption
// is as wide and as high in either row's font.
TEST_F(RibbonBackstageTest, CommandAndTabRowsShareOneTextSize) {
  ASSERT_TRUE(MakeView(false));
  CClientDC dc(nullptr);
  const char* const kCaptions[] = {"保存", "另存为", "最近使用", "Save As"};
  for (const char* pszCaption : kCaptions) {
    CFont* pOld = dc.SelectObject(view->GetCommandFont());
    const CSize command = dc.GetTextExtent(pszCaption, static_cast<int>(strlen(pszCaption)));
    dc.SelectObject(view->GetTabFont());
    const CSize tab = dc.GetTextExtent(pszCaption, static_cast<int>(strlen(pszCaption)));
    dc.SelectObject(pOld);
    EXPECT_EQ(command, tab) << pszCaption;
  }
}

TEST_F(RibbonBackstageTest, TabsBorrowTheirPagesAndGiveThemBackHidden) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  EXPECT_EQ(view->GetActiveTabWindow(), nullptr);
  view->SetFocusedItem(Row(kTabPrint));
  EXPECT_EQ(view->GetActiveTab(), Row(kTabPrint));
  EXPECT_EQ(view->GetActiveTabWindow(), pages[0]);
  EXPECT_EQ(::GetParent(pages[0]), view->m_hWnd);
  EXPECT_TRUE(::GetWindowLongA(pages[0], GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
  EXPECT_TRUE(::IsWindowVisible(pages[0]));
  CRect rcView, rcPage;
  view->GetClientRect(&rcView);
  ::GetWindowRect(pages[0], &rcPage);
  view->ScreenToClient(&rcPage);
  EXPECT_EQ(rcPage, CRect(view->GetMenuWidth(), 2, rcView.right, rcView.bottom));

  // A popup page becomes a child; the old page goes back to the frame.
  view->SetFocusedItem(Row(kTabShare));
  EXPECT_EQ(::GetParent(pages[1]), view->m_hWnd);
  EXPECT_TRUE(::GetWindowLongA(pages[1], GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(::GetWindowLongA(pages[1], GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(::GetParent(pages[0]), frame->m_hWnd);
  EXPECT_FALSE(::IsWindowVisible(pages[0]));

  // A minimum size larger than the view sets the page's size.
  static_cast<CKTRibbonBackstageTab*>(Row(kTabShare))->SetMinimumPageSize(2000, 1500);
  view->RecalcLayout();
  ::GetWindowRect(pages[1], &rcPage);
  EXPECT_EQ(rcPage.Width(), 2000);
  EXPECT_EQ(rcPage.Height(), 1500);

  // Closing gives the page back to the frame, hidden; the page survives.
  view->OnCancel();
  wmtest::Pump();
  ASSERT_TRUE(::IsWindow(pages[1]));
  EXPECT_EQ(::GetParent(pages[1]), frame->m_hWnd);
  EXPECT_FALSE(::IsWindowVisible(pages[1]));
  EXPECT_EQ(view->GetActiveTab(), nullptr);

  // A page that died is no page.
  ::DestroyWindow(pages[0]);
  ASSERT_TRUE(Open());
  view->SetFocusedItem(Row(kTabPrint));
  EXPECT_EQ(view->GetActiveTab(), Row(kTabPrint));
  EXPECT_EQ(view->GetActiveTabWindow(), nullptr);
  view->OnCancel();
}

TEST_F(RibbonBackstageTest, UpAndDownWrapAroundTheRows) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  struct Step {
    UINT nKey;
    int nFocused;
  } steps[] = {
      {VK_UP, kTabShare},      // nothing focused, no active tab: the last row
      {VK_DOWN, kCommandOpen}, // down from the last: the first
      {VK_UP, kTabShare},      // up from the first: the last
      {VK_UP, kCommandExit},
      {VK_DOWN, kTabShare},
  };
  for (const Step& step : steps) {
    Key(step.nKey);
    EXPECT_EQ(FocusedId(), step.nFocused) << step.nKey;
  }
  EXPECT_EQ(view->GetActiveTab(), Row(kTabShare)) << "a focused tab is the active tab";
  view->OnCancel();

  // Down with nothing focused and no active tab: the first row; with an
  // active tab but no focus, the row after the tab.
  ASSERT_TRUE(Open());
  Key(VK_DOWN);
  EXPECT_EQ(FocusedId(), kCommandOpen);
  view->OnCancel();
  ASSERT_TRUE(Open());
  view->SetActiveTab(Row(kTabPrint));
  Key(VK_DOWN);
  EXPECT_EQ(FocusedId(), kCommandExit);
  Key(VK_ESCAPE);
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
}

TEST_F(RibbonBackstageTest, AReleaseExecutesACommandOnlyWhenThePressWasOnIt) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  const CPoint ptOpen = Row(kCommandOpen)->GetRect().CenterPoint();
  const CPoint ptExit = Row(kCommandExit)->GetRect().CenterPoint();
  frame->notes.clear();
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptOpen.x, ptOpen.y));
  EXPECT_EQ(FocusedId(), kCommandOpen);
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptExit.x, ptExit.y));
  EXPECT_TRUE(::IsWindow(view->GetSafeHwnd()));
  EXPECT_TRUE(frame->notes.empty());
  // A press outside the rows focuses nothing.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptExit.x, 1));
  EXPECT_EQ(view->GetFocusedItem(), nullptr);

  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptExit.x, ptExit.y));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptExit.x, ptExit.y));
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd())) << "the view closes before the command runs";
  ASSERT_EQ(frame->notes.size(), 1u);
  EXPECT_EQ(frame->notes[0].nCode, KT_CONTROL_NOTIFY_EXECUTE);
  EXPECT_EQ(frame->notes[0].pControl, Row(kCommandExit));
}

TEST_F(RibbonBackstageTest, TheHotRowFollowsTheMouse) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  const CPoint ptTab = Row(kTabPrint)->GetRect().CenterPoint();
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptTab.x, ptTab.y));
  EXPECT_EQ(view->GetHotItem(), Row(kTabPrint));
  view->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(view->GetHotItem(), nullptr);
  view->OnCancel();
}

// Escape in a page: a multi-line edit hands it to the view, which closes;
// with the view's own cancel button disabled the edit keeps it. In a
// single-line edit the page's dialog keys take it (and send the view its
// IDCANCEL).
TEST_F(RibbonBackstageTest, EscapeInAMultiLineEditOfAPageClosesTheView) {
  struct Case {
    const char* name;
    DWORD dwEditStyle;
    bool bDisabledCancel;
    bool bCloses;
  } cases[] = {
      {"multi-line edit", ES_MULTILINE, false, true},
      {"multi-line edit, disabled cancel", ES_MULTILINE, true, false},
      {"single-line edit", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pages.clear();
    ASSERT_TRUE(MakeView());
    const HWND hEdit = MakeWindow(pages[0], WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.dwEditStyle, "Edit", 50);
    ASSERT_TRUE(Open());
    view->SetFocusedItem(Row(kTabPrint));
    if (c.bDisabledCancel) MakeWindow(view->m_hWnd, WS_CHILD | WS_DISABLED, "Button", IDCANCEL);
    ::SetFocus(hEdit);
    MSG msg{hEdit, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(view->PreTranslateMessage(&msg));
    wmtest::Pump();
    EXPECT_EQ(!::IsWindow(view->GetSafeHwnd()), c.bCloses);
    if (::IsWindow(view->GetSafeHwnd())) view->OnCancel();
    view->InternalRelease();
    view = nullptr;
    ::DestroyWindow(frame->m_hWnd);
    wmtest::Pump();
  }
}

TEST_F(RibbonBackstageTest, TabMovesIntoThePagesFirstTabStop) {
  ASSERT_TRUE(MakeView());
  const HWND hFirst = MakeWindow(pages[0], WS_CHILD | WS_VISIBLE | WS_TABSTOP, "Edit", 51);
  const HWND hSecond = MakeWindow(pages[0], WS_CHILD | WS_VISIBLE | WS_TABSTOP, "Edit", 52);
  ASSERT_TRUE(Open());
  view->SetFocusedItem(Row(kTabPrint));
  EXPECT_EQ(view->SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
  Key(VK_TAB);
  EXPECT_EQ(::GetFocus(), hFirst);
  EXPECT_NE(::GetFocus(), hSecond);
  view->OnCancel();
}

// The whole way by mouse and keyboard: a click on the system button opens
// the view, a click on a tab shows its page, Down moves on, and Escape
// (through the thread's keyboard hook) closes the view.
TEST_F(RibbonBackstageTest, TheViewWorksByMouseAndKeyboard) {
  ASSERT_TRUE(MakeView());
  auto click = [](CWnd* pWnd, CPoint pt) {
    pWnd->ClientToScreen(&pt);
    platform::display::InjectMouseMove(pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, true, pt.x, pt.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::Left, false, pt.x, pt.y);
    wmtest::Pump();
  };
  CRect rcButton = button->GetRect();
  rcButton.top = std::max<LONG>(rcButton.top, 0);
  click(ribbon, rcButton.CenterPoint());
  ASSERT_TRUE(::IsWindow(view->GetSafeHwnd()));
  EXPECT_TRUE(ribbon->IsBackstageVisible());

  click(view, Row(kTabPrint)->GetRect().CenterPoint());
  EXPECT_EQ(view->GetActiveTab(), Row(kTabPrint));
  EXPECT_TRUE(::IsWindowVisible(pages[0]));

  platform::display::InjectKey(VK_DOWN, 0x50, true);
  platform::display::InjectKey(VK_DOWN, 0x50, false);
  wmtest::Pump();
  EXPECT_EQ(FocusedId(), kCommandExit);

  platform::display::InjectKey(VK_ESCAPE, 0x01, true);
  platform::display::InjectKey(VK_ESCAPE, 0x01, false);
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
  EXPECT_FALSE(ribbon->IsBackstageVisible());
  EXPECT_FALSE(button->GetPopuped());
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

// The frame may go while the view is open, whoever still holds the view.
TEST_F(RibbonBackstageTest, DestroyingTheFrameWithTheViewOpenIsSafe) {
  for (bool bHoldView : {false, true}) {
    SCOPED_TRACE(bHoldView ? "the test holds the view" : "only the button holds the view");
    pages.clear();
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(Open());
    view->SetFocusedItem(Row(kTabPrint));
    const HWND hView = view->m_hWnd;
    if (!bHoldView) {
      view->InternalRelease();
      view = nullptr;
    }
    ::DestroyWindow(frame->m_hWnd);
    wmtest::Pump();
    EXPECT_FALSE(::IsWindow(hView));
    if (view) {
      EXPECT_EQ(view->GetSystemButton(), nullptr);
      view->InternalRelease();
      view = nullptr;
    }
  }
}

// The ribbon may lose its system button while the view is open (a loaded
// state replaces it); closing then still gives the old button its state.
TEST_F(RibbonBackstageTest, TheButtonMayLeaveTheRibbonWhileTheViewIsOpen) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  ribbon->GetControls()->Remove(button);
  wmtest::Pump();
  ASSERT_TRUE(::IsWindow(view->GetSafeHwnd()));
  view->OnCancel();
  wmtest::Pump();
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
  EXPECT_EQ(view->GetSystemButton(), nullptr);
  button = nullptr;
}

// Records whether the view still had its window when a frame message got
// past it to the next listener.
class AfterTheView : public CKTHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == WM_CLOSE) viewAlive = ::IsWindow(hView) ? 1 : 0;
    return 0;
  }
  HWND hView = nullptr;
  int viewAlive = -1;
};

TEST_F(RibbonBackstageTest, TheFramesCloseClosesTheViewFirst) {
  ASSERT_TRUE(MakeView());
  AfterTheView after;
  GetHookManager()->SetHook(frame->m_hWnd, &after);  // asked after the view's
  ASSERT_TRUE(Open());
  after.hView = view->m_hWnd;
  const HWND hFrame = frame->m_hWnd;
  ::SendMessageA(hFrame, WM_CLOSE, 0, 0);
  wmtest::Pump();
  EXPECT_EQ(after.viewAlive, 0);
  EXPECT_FALSE(::IsWindow(hFrame));
  GetHookManager()->RemoveAll(&after);
}

TEST_F(RibbonBackstageTest, EscapeFromTheKeyboardHookClosesTheViewOtherKeysPass) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  WPARAM wParam = 'A';
  LPARAM lParam = 0;
  LRESULT lResult = 0;
  EXPECT_EQ(view->OnHookMessage(nullptr, WM_KEYDOWN, wParam, lParam, lResult), 2);
  EXPECT_EQ(view->OnHookMessage(nullptr, WM_KEYUP, wParam, lParam, lResult), 2);
  // A disabled frame (a modal dialog is up) keeps the view.
  wParam = VK_ESCAPE;
  frame->EnableWindow(FALSE);
  EXPECT_EQ(view->OnHookMessage(nullptr, WM_KEYDOWN, wParam, lParam, lResult), 2);
  EXPECT_TRUE(::IsWindow(view->GetSafeHwnd()));
  frame->EnableWindow(TRUE);
  EXPECT_EQ(view->OnHookMessage(nullptr, WM_KEYDOWN, wParam, lParam, lResult), 1);
  EXPECT_FALSE(::IsWindow(view->GetSafeHwnd()));
}

// A window the view hid may die, or move to another parent (and its handle
// may then name another window); closing shows only what is still the
// frame's own.
TEST_F(RibbonBackstageTest, ClosingSkipsHiddenWindowsThatAreNoLongerTheFramesChildren) {
  ASSERT_TRUE(MakeView());
  const HWND hKept = MakeWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE);
  const HWND hDying = MakeWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE);
  const HWND hMoving = MakeWindow(frame->m_hWnd, WS_CHILD | WS_VISIBLE);
  const HWND hElsewhere = MakeWindow(nullptr, WS_POPUP);
  pages.push_back(hElsewhere);
  ASSERT_TRUE(Open());
  const std::vector<HWND>& hidden = view->GetHiddenWindows();
  for (HWND h : {hKept, hDying, hMoving})
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), h), hidden.end());
  ::DestroyWindow(hDying);
  ::SetParent(hMoving, hElsewhere);
  view->OnCancel();
  wmtest::Pump();
  EXPECT_TRUE(::IsWindowVisible(hKept));
  EXPECT_FALSE(::IsWindowVisible(hMoving)) << "no longer the frame's: not shown again";
  EXPECT_FALSE(::IsWindow(hDying));
}

TEST_F(RibbonBackstageTest, ControlsThatLeaveAreForgotten) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  view->SetFocusedItem(Row(kTabPrint));
  ASSERT_EQ(view->GetActiveTab(), Row(kTabPrint));
  view->GetControls()->Remove(Row(kTabPrint));
  EXPECT_EQ(view->GetFocusedItem(), nullptr);
  EXPECT_EQ(view->GetActiveTab(), nullptr);
  Key(VK_DOWN);
  EXPECT_EQ(FocusedId(), kCommandOpen);
  view->OnCancel();
}

// The package's colours read back from the view's window.
class RibbonBackstagePixelsTest : public RibbonBackstageTest {
 protected:
  void SetUp() override {
    RibbonBackstageTest::SetUp();
    GetResourceImages()->SetHandle(::AfxGetInstanceHandle(), "OFFICE2007BLUE_INI", FALSE);
  }
  void TearDown() override {
    RibbonBackstageTest::TearDown();
    GetResourceImages()->SetHandle(nullptr, nullptr, FALSE);
  }
  static COLORREF FrameFill(const char* lpszName, int nFrame, int nFrames) {
    CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
    if (!pImage) return CLR_INVALID;
    const CRect rc = pImage->GetSource(nFrame, nFrames);
    DWORD dw = 0;
    if (!pImage->GetPixel(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2, dw)) return CLR_INVALID;
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
  }
  static COLORREF PixelOf(const char* lpszName, int x, int y) {
    CKTResourceImage* pImage = GetResourceImages()->LoadImage(lpszName);
    DWORD dw = 0;
    if (!pImage || !pImage->GetPixel(x, y, dw)) return CLR_INVALID;
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
  }
  COLORREF At(CPoint pt) const {
    CClientDC dc(view);
    return dc.GetPixel(pt);
  }
};

TEST_F(RibbonBackstagePixelsTest, TheLeftColumnAndTheRowsShowTheirPictures) {
  ASSERT_TRUE(GetResourceImages()->IsValid());
  const COLORREF clrMenu = FrameFill("BackstageMenuBackground", 0, 1);
  ASSERT_NE(clrMenu, CLR_INVALID);
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  view->SetFocusedItem(Row(kTabPrint));
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(Row(kCommandExit)->GetRect().left + 1, Row(kCommandExit)->GetRect().top + 1));
  view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  wmtest::Pump();
  const int w = view->GetMenuWidth();
  CRect rcView;
  view->GetClientRect(&rcView);
  // The column below the rows (the picture stretched over it: its middle),
  // and beside it the page.
  const int yFree = (Row(kTabShare)->GetRect().bottom + rcView.bottom) / 2;
  EXPECT_EQ(At(CPoint(w / 2, yFree)), clrMenu);
  EXPECT_NE(At(CPoint(w + 20, yFree)), clrMenu);
  // The top border: two rows of the picture's (border-coloured) edge.
  EXPECT_EQ(At(CPoint(w / 2, 0)), PixelOf("BackstageTopBorder", 3, 0));
  // The active tab: "BackstageMenuPage" frame 1 of 4; the focused command
  // frame 0 of 3.
  const CRect rcTab = Row(kTabPrint)->GetRect();
  EXPECT_EQ(At(CPoint(rcTab.left + 8, rcTab.top + 4)), FrameFill("BackstageMenuPage", 1, 4));
  const CRect rcExit = Row(kCommandExit)->GetRect();
  EXPECT_EQ(At(CPoint(rcExit.left + 4, rcExit.top + 4)), FrameFill("BackstageMenuCommand", 0, 3));
  // The other command is neither hot nor focused: the column shows.
  const CRect rcOpen = Row(kCommandOpen)->GetRect();
  EXPECT_EQ(At(CPoint(w / 2, rcOpen.CenterPoint().y)), clrMenu);
  view->OnCancel();
}

// The tab rows' text reads on their pictures in the colours the rows give
// it: the active tab's white and the hot tab's column colour, each at the
// contrast at which text reads comfortably against its picture's fill.
TEST_F(RibbonBackstagePixelsTest, TheActiveAndTheHotTabsTextReadsOnItsPicture) {
  ASSERT_TRUE(MakeView());
  ASSERT_TRUE(Open());
  view->SetFocusedItem(Row(kTabPrint));
  ASSERT_EQ(view->GetActiveTab(), Row(kTabPrint));
  // The mouse rests on another tab: it stays hot.
  CPoint ptShare = Row(kTabShare)->GetRect().CenterPoint();
  view->ClientToScreen(&ptShare);
  platform::display::InjectMouseMove(ptShare.x, ptShare.y);
  wmtest::Pump();
  ASSERT_EQ(view->GetHotItem(), Row(kTabShare));
  view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const COLORREF clrColumn = GetResourceImages()->GetImageColor("Ribbon", "BackstageMenuTextColor", CLR_INVALID);
  ASSERT_NE(clrColumn, CLR_INVALID);
  const struct {
    int nId;
    int nFrame;
    COLORREF clrText;
    const char* what;
  } rows[] = {{kTabPrint, 1, RGB(255, 255, 255), "active"}, {kTabShare, 0, clrColumn, "hot"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const COLORREF clrFace = FrameFill("BackstageMenuPage", row.nFrame, 4);
    ASSERT_NE(clrFace, CLR_INVALID);
    // The text's area, short of the active tab's wedge at the row's end.
    const CRect rc = Row(row.nId)->GetRect();
    CClientDC dc(view);
    // The caption's strongest pixel against the fill is its own colour.
    int nFace = 0;
    COLORREF clrStrongest = clrFace;
    for (int y = rc.top + 3; y < rc.bottom - 3; ++y)
      for (int x = rc.left + 21; x < rc.right - 12; ++x) {
        const COLORREF clr = dc.GetPixel(x, y);
        nFace += clr == clrFace;
        if (platform::ContrastRatio(clr, clrFace) > platform::ContrastRatio(clrStrongest, clrFace))
          clrStrongest = clr;
      }
    EXPECT_GT(nFace, 20) << "the row shows its picture";
    EXPECT_EQ(clrStrongest, row.clrText) << "the caption is drawn in the row's text colour";
    EXPECT_GE(platform::ContrastRatio(row.clrText, clrFace), platform::kReadableContrast);
  }
  view->OnCancel();
}

// The selected tab drawn from the package: its "RIBBONTAB" picture, none
// while the view is open, and again once it closed.
class RibbonBackstageTabPictureTest : public RibbonPictureFixture {};

TEST_F(RibbonBackstageTabPictureTest, NoTabDrawsAsSelectedWhileTheViewIsOpen) {
  CKTRibbonTab* pHome = pRibbon->AddTab("开始", 1);
  pRibbon->AddTab("插入", 2);
  auto* pButton = static_cast<CKTRibbonControlSystemButton*>(pRibbon->AddSystemButton(700));
  CKTRibbonBackstageView* pView = CKTRibbonBackstageView::CreateBackstageView(pFrame->GetCommandBars());
  pView->AddCommand(kCommandOpen)->SetCaption("打开");
  pFrame->GetCommandBars()->RecalcFrameLayout(FALSE);
  wmtest::Pump();
  ASSERT_EQ(pRibbon->GetSelectedTab(), pHome);
  auto tabPixel = [&]() {
    const CRect rc = pHome->GetRect();
    Canvas canvas(800, 200);
    pPainter->DrawRibbonTab(canvas.dc(), pHome);
    return canvas.At(rc.left + 3, rc.CenterPoint().y);
  };
  const COLORREF clrSelected = FrameFill("RIBBONTAB", 3, 6);
  ASSERT_NE(clrSelected, CLR_INVALID);
  EXPECT_EQ(tabPixel(), clrSelected);

  ASSERT_TRUE(pButton->OnSetPopup(TRUE));
  wmtest::Pump();
  ASSERT_TRUE(pRibbon->IsBackstageVisible());
  EXPECT_EQ(tabPixel(), kCanvas);

  pView->OnCancel();
  wmtest::Pump();
  EXPECT_EQ(tabPixel(), clrSelected);
  pView->InternalRelease();
}

}  // namespace
}  // namespace ribbontest
