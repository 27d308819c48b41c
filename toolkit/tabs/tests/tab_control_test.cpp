// The tab control window in a test parent with three page windows: the
// owner's veto and the order of notifications and page changes, inserting,
// the reposition lock, close buttons, focus, the small rules, and drag-over
// switching on the fake clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/tabs/tab_control.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

// Counts the layouts it really makes.
class CountingTabControl : public CKTTabControl {
 public:
  // Calls made before the window exists or while the lock count is 1 or more still reach the base
  // class but aren't counted, so a test can tell a request for layout from a layout made.
  void Reposition() override {
    if (m_hWnd && GetLockCount() < 1) layouts++;
    CKTTabControl::Reposition();
  }
  int layouts = 0;
};

// The control is a 300 by 200 child of the test parent and is itself the parent of the three
// pages. Notifications and page visibility go into one log, so a test can check their order
// against each other.
class TabControlTest : public TabFixture {
 protected:
  void SetUp() override {
    TabFixture::SetUp();
    MakeParent();
    // Codes from other windows are answered with 0 and stay out of the log. Only the
    // selection-changing code gets the veto value; for the others the result means nothing here.
    answer = [this](NMHDR* nm) -> LRESULT {
      if (nm->hwndFrom != control.m_hWnd) return 0;
      events.push_back("notify " + std::to_string((int)nm->code));
      return (int)nm->code == kTabNotifySelChanging ? veto : 0;
    };
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 310, 210), CWnd::FromHandle(parent),
                               77));
    for (int i = 0; i < 3; ++i) {
      // The hook only watches: it logs showing and hiding, sets no result and returns false. It
      // captures the index by value, because the loop variable is gone by the time messages
      // arrive.
      pages[i] = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, control.m_hWnd,
                      [this, i](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
                        if (m == WM_SHOWWINDOW) events.push_back((w ? "show " : "hide ") + std::to_string(i));
                        return false;
                      });
    }
  }
  void TearDown() override {
    // The window goes first, while the parent and the members its callbacks write to are still
    // there. The pages are its children and are destroyed with it.
    control.DestroyWindow();
    TabFixture::TearDown();
  }
  // Inserting at index 0 selects that tab, so tests start with page 0 showing. The insertions can
  // also log events, which is why tests that compare the log clear it afterwards.
  void InsertThree() {
    control.InsertItem(0, "一", pages[0]);
    control.InsertItem(1, "二", pages[1]);
    control.InsertItem(2, "三", pages[2]);
  }
  CRect PageRect(int i) {
    CRect rc;
    ::GetWindowRect(pages[i], rc);
    // The window rectangle is in screen coordinates; converted to the control's client area it can
    // be compared with what the paint manager computes.
    control.ScreenToClient(rc);
    return rc;
  }

  CountingTabControl control;
  HWND pages[3] = {};
  std::vector<std::string> events;
  // Read afresh at each notification, so a test can turn refusal on midway. Zero permits the
  // change.
  LRESULT veto = 0;
};

TEST_F(TabControlTest, InsertingHidesPagesAndOnlyIndexZeroSelects) {
  // The strip is still empty, so the index asked for lies past its end. The tab is added, but
  // nothing is selected and its page is hidden.
  control.InsertItem(1, "一", pages[1]);
  EXPECT_EQ(control.GetSelectedItem(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(pages[1]));
  control.InsertItem(0, "二", pages[0]);
  EXPECT_EQ(control.GetCurSel(), 0);
  EXPECT_TRUE(::IsWindowVisible(pages[0]));
  EXPECT_EQ(control.GetActivePage(), pages[0]);
}

TEST_F(TabControlTest, SelectionNotifiesAroundThePageSwapAndTheOwnerMayRefuse) {
  InsertThree();
  events.clear();
  control.SetCurSel(2);
  // -552 is sent before the change and may be refused; -551 reports it once done. The old page is
  // hidden before the new one is shown.
  EXPECT_EQ(events, (std::vector<std::string>{"notify -552", "hide 0", "show 2", "notify -551"}));
  // The client size follows from the creation rectangle: 310 - 10 = 300 wide, 210 - 10 = 200 high.
  // The paint manager then takes the tab header off, and the page must fill exactly what is left.
  CRect rcClient(0, 0, 300, 200);
  control.GetPaintManager()->AdjustClientRect(&control, rcClient);
  EXPECT_EQ(PageRect(2), rcClient);
  EXPECT_FALSE(::IsWindowVisible(pages[0]));

  veto = 1;
  events.clear();
  control.SetCurSel(1);
  // A refusal stops everything after the first notification: no page is hidden or shown and no
  // -551 follows.
  EXPECT_EQ(events, (std::vector<std::string>{"notify -552"}));
  EXPECT_EQ(control.GetCurSel(), 2);
  EXPECT_TRUE(::IsWindowVisible(pages[2]));
  EXPECT_FALSE(::IsWindowVisible(pages[1]));
}

TEST_F(TabControlTest, NotificationsGoToTheOwnerWhenOneIsSet) {
  InsertThree();
  std::vector<UINT> ownerCodes;
  HWND owner = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, nullptr, [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_NOTIFY) return false;
    ownerCodes.push_back(reinterpret_cast<NMHDR*>(l)->code);
    *r = 0;
    return true;
  });
  control.SetOwner(CWnd::FromHandle(owner));
  events.clear();
  control.SetCurSel(1);
  EXPECT_EQ(ownerCodes, (std::vector<UINT>{(UINT)kTabNotifySelChanging, (UINT)kTabNotifySelChange}));
  // The parent's handler would have logged "notify" entries here; only the page changes remain, so
  // the owner receives the notifications in the parent's place, not in addition.
  EXPECT_EQ(events, (std::vector<std::string>{"hide 0", "show 1"}));
}

TEST_F(TabControlTest, LockedTwiceUnlockedOnceLaysNothingOut) {
  InsertThree();
  control.layouts = 0;
  control.LockReposition(TRUE);
  control.LockReposition(TRUE);
  control.InsertItem(3, "四");
  // The lock is a count: two locks and one unlock leave it at 1, so the inserted tab waits. The
  // second unlock brings it to 0 and makes a single layout for all that was held back.
  control.LockReposition(FALSE);
  EXPECT_EQ(control.layouts, 0);
  control.LockReposition(FALSE);
  EXPECT_EQ(control.layouts, 1);
}

TEST_F(TabControlTest, CloseButtonsDeleteOnlyClosableTabs) {
  control.SetCloseButtonMode(ktNavigateButtonAlways);
  InsertThree();
  CKTTabManagerNavigateButton* pStripClose = control.GetNavigateButton(ktNavigateButtonClose);
  // The strip's close button acts on the selected tab, here tab 0, and does nothing if that tab
  // isn't closable.
  control.GetItem(0)->SetClosable(FALSE);
  control.OnNavigateButtonClick(pStripClose);
  EXPECT_EQ(control.GetItemCount(), 3);
  control.GetItem(0)->SetClosable(TRUE);
  control.OnNavigateButtonClick(pStripClose);
  EXPECT_EQ(control.GetItemCount(), 2);
  // A tab's own close button deletes that tab, selected or not.
  CKTTabManagerItem* pLast = control.GetItem(1);
  // After the first deletion the tabs are "二" and "三". Index 1 is "三", so "二" is the one left.
  control.OnNavigateButtonClick(pLast->GetNavigateButtons()[0]);
  EXPECT_EQ(control.GetItemCount(), 1);
  EXPECT_EQ(control.GetItem(0)->GetCaption(), CString("二"));
}

TEST_F(TabControlTest, ClickFocusesThePagesFirstTabStopAndDialogCodeFollowsFocus) {
  InsertThree();
  // The tab stop is a child of page 1 only; page 2 has none, which gives the two focus cases
  // below.
  HWND edit = Make(0, u"WmTestW", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10, pages[1]);
  ::SetFocus(parent);
  control.OnItemClick(control.GetItem(1));
  EXPECT_EQ(::GetFocus(), edit);
  // A page without tab stops takes the focus itself.
  ::SetFocus(parent);
  control.OnItemClick(control.GetItem(2));
  EXPECT_EQ(::GetFocus(), pages[2]);

  // The focus is on page 2 at this point, not on the control, so arrow keys aren't claimed yet.
  EXPECT_NE(control.SendMessage(WM_GETDLGCODE), (LRESULT)DLGC_WANTARROWS);
  control.SetFocus();
  EXPECT_EQ(control.SendMessage(WM_GETDLGCODE), (LRESULT)DLGC_WANTARROWS);
  // Focused, but the parent hides focus cues until a key selects a tab.
  ASSERT_TRUE(::SendMessage(parent, WM_QUERYUISTATE, 0, 0) & 1);
  EXPECT_FALSE(control.HasFocus());
  control.OnKeyboardSelect(control.GetItem(0));
  EXPECT_EQ(control.GetCurSel(), 0);
  // Bit 1 of the UI state means focus cues are hidden. Selecting by keyboard clears it on the
  // parent, and only then does HasFocus report the focus the control already held.
  EXPECT_FALSE(::SendMessage(parent, WM_QUERYUISTATE, 0, 0) & 1);
  EXPECT_TRUE(control.HasFocus());
}

TEST_F(TabControlTest, AdjustRectRoundTripsAtEveryPosition) {
  InsertThree();
  for (int position = 0; position < 4; ++position) {
    SCOPED_TRACE(position);
    control.GetPaintManager()->SetPosition(position);
    CRect rc(20, 30, 220, 180);
    control.AdjustRect(FALSE, rc);
    // Guards the round trip: if neither call changed the rectangle, the last comparison would pass
    // without proving anything.
    EXPECT_NE(rc, CRect(20, 30, 220, 180));
    control.AdjustRect(TRUE, rc);
    EXPECT_EQ(rc, CRect(20, 30, 220, 180));
  }
  control.AdjustRect(TRUE, nullptr);  // nothing happens
}

TEST_F(TabControlTest, ParentBackgroundComesFromTheParentsStaticBrush) {
  HBRUSH brush = ::CreateSolidBrush(RGB(10, 200, 30));
  // Captured by reference, so the same host can first hand out a brush and later answer with none.
  bool give = true;
  HWND host = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                   [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
                     if (m != WM_CTLCOLORSTATIC) return false;
                     *r = give ? (LRESULT)brush : 0;
                     return true;
                   });
  CKTTabControl other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), CWnd::FromHandle(host), 5));
  Clear();
  EXPECT_TRUE(other.DrawParentBackground(&dc, CRect(0, 0, 5, 5)));
  EXPECT_EQ(At(2, 2), RGB(10, 200, 30));
  give = false;
  // Without a brush from the parent nothing is drawn, and the return value tells the caller so.
  EXPECT_FALSE(other.DrawParentBackground(&dc, CRect(0, 0, 5, 5)));
  other.DestroyWindow();
  ::DeleteObject(brush);
}

TEST_F(TabControlTest, DragOverSwitchesNeverAtOnceOrAfterARest) {
  InsertThree();
  CKTTabControl::CTabControlDropTarget* target = control.GetDropTarget();
  CWnd* pWnd = &control;
  auto center = [&](int i) { return control.GetItem(i)->GetRect().CenterPoint(); };

  // Mode 0 never switches, however long the cursor rests; mode 1 switches on the first report;
  // mode 2 needs a rest of more than 300 ms on one point.
  control.GetPaintManager()->m_nDragOverSwitching = 0;
  EXPECT_EQ(target->OnDragOver(pWnd, nullptr, 0, center(1)), DROPEFFECT_NONE);
  Wait(1000);
  target->OnDragOver(pWnd, nullptr, 0, center(1));
  EXPECT_EQ(control.GetCurSel(), 0);

  control.GetPaintManager()->m_nDragOverSwitching = 1;
  EXPECT_EQ(target->OnDragOver(pWnd, nullptr, 0, center(1)), DROPEFFECT_NONE);
  EXPECT_EQ(control.GetCurSel(), 1);
  target->OnDragLeave(pWnd);

  control.GetPaintManager()->m_nDragOverSwitching = 2;
  target->OnDragOver(pWnd, nullptr, 0, center(2));
  Wait(300);
  target->OnDragOver(pWnd, nullptr, 0, center(2));
  EXPECT_EQ(control.GetCurSel(), 1);  // 300 ms is not more than 300
  // A one-pixel move restarts the wait.
  target->OnDragOver(pWnd, nullptr, 0, center(2) + CPoint(1, 0));
  Wait(301);
  target->OnDragOver(pWnd, nullptr, 0, center(2) + CPoint(1, 0));
  // The report that finds the wait over only marks it as elapsed. The switch comes with the next
  // report, even though the cursor has moved a pixel again by then.
  EXPECT_EQ(control.GetCurSel(), 1);
  EXPECT_EQ(target->m_dwHoverStart, CKTTabControl::CTabControlDropTarget::kElapsed);
  EXPECT_EQ(target->OnDragOver(pWnd, nullptr, 0, center(2)), DROPEFFECT_NONE);
  EXPECT_EQ(control.GetCurSel(), 2);
  // Afterwards every tab crossed is selected at once...
  target->OnDragOver(pWnd, nullptr, 0, center(0));
  EXPECT_EQ(control.GetCurSel(), 0);
  // ...until the cursor is over no tab.
  target->OnDragOver(pWnd, nullptr, 0, CPoint(150, 150));
  EXPECT_EQ(target->m_dwHoverStart, 0u);
  target->OnDragOver(pWnd, nullptr, 0, center(1));
  // Leaving the tabs cleared the elapsed mark, so this tab starts a new wait instead of being
  // selected at once.
  EXPECT_EQ(control.GetCurSel(), 0);
  // Leaving resets the state.
  target->OnDragLeave(pWnd);
  EXPECT_EQ(target->m_dwHoverStart, 0u);
  EXPECT_EQ(target->m_ptLast, CPoint(-1, -1));
}

}  // namespace
}  // namespace tabtest

namespace tabtest {
namespace {

// A three-image list: image i a solid square of kImageColors[i].
const COLORREF kImageColors[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(20, 40, 220)};

// The caller owns the list and must destroy it.
HIMAGELIST MakeImageList() {
  HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR32, 3, 1);
  for (COLORREF clr : kImageColors) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LPBYTE bits = nullptr;
    HBITMAP hBitmap = CreateBitmap32(nullptr, 16, 16, &bits);
    HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
    dc.FillSolidRect(0, 0, 16, 16, clr);
    ::SelectObject(dc.m_hDC, hOld);
    // The bitmap must be out of the DC before it is added, since a selected bitmap can't be used
    // by the list. The list keeps its own copy, so the bitmap is deleted straight after.
    ImageList_Add(hList, hBitmap, nullptr);
    ::DeleteObject(hBitmap);
  }
  return hList;
}

// Looks for an exact match, with the right and bottom edges of the rectangle left out.
bool HasColor(CDC& dc, const CRect& rc, COLORREF clr) {
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x)
      if (::GetPixel(dc.m_hDC, x, y) == clr) return true;
  return false;
}

TEST_F(TabControlTest, ClicksSwitchPagesAndAPressOnTheSelectedTabFocusesOnlyATabStop) {
  InsertThree();
  wmtest::Pump();
  CRect rc1 = control.GetItem(1)->GetRect();
  Click(control.m_hWnd, rc1.CenterPoint().x, rc1.CenterPoint().y);
  EXPECT_EQ(control.GetCurSel(), 1);
  EXPECT_TRUE(::IsWindowVisible(pages[1]));
  EXPECT_FALSE(::IsWindowVisible(pages[0]));

  ::SetFocus(parent);
  Click(control.m_hWnd, rc1.CenterPoint().x, rc1.CenterPoint().y);
  // The tab was already selected, so no page changes; the press only moves the focus, and the
  // control may take it because it is a tab stop.
  EXPECT_EQ(::GetFocus(), control.m_hWnd);
  // Without the tab stop the control never takes it; the click hands it
  // to the page instead.
  control.ModifyStyle(WS_TABSTOP, 0);
  ::SetFocus(parent);
  Click(control.m_hWnd, rc1.CenterPoint().x, rc1.CenterPoint().y);
  EXPECT_EQ(::GetFocus(), pages[1]);
}

TEST_F(TabControlTest, ImagesFromAListShowOnTheirTabs) {
  HIMAGELIST hList = MakeImageList();
  control.SetImageList(hList);
  control.InsertItem(0, "一", pages[0], 2);
  control.InsertItem(1, "二", pages[1], -1);
  Clear();
  control.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.m_hDC, PRF_CLIENT);
  EXPECT_TRUE(HasColor(dc, control.GetItem(0)->GetRect(), kImageColors[2]));
  // Index -1 means no image, so none of the list's colours may appear on the second tab.
  for (COLORREF clr : kImageColors) EXPECT_FALSE(HasColor(dc, control.GetItem(1)->GetRect(), clr));
  ImageList_Destroy(hList);
}

TEST_F(TabControlTest, PrintClientGivesThePaintedPixels) {
  InsertThree();
  control.SetCurSel(1);
  // Paints at once, so the window's pixels are current before they are compared with the printed
  // ones.
  control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Clear();
  control.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.m_hDC, PRF_CLIENT);
  CClientDC dcWindow(&control);
  // Only the header is compared; the rest of the client area is covered by the page window.
  CRect header = control.GetHeaderRect();
  int differ = 0;
  for (int y = header.top; y < header.bottom; ++y)
    for (int x = header.left; x < header.right; ++x)
      if (::GetPixel(dcWindow.m_hDC, x, y) != At(x, y)) differ++;
  EXPECT_EQ(differ, 0);
}

TEST_F(TabControlTest, ATemplateItemOfTheClassIsLaidOutWhenSubclassed) {
  // The window is made by class name with no C++ object attached, as a dialog template does. It
  // already has its size when it is subclassed, so attaching must do the layout itself.
  HWND hItem = ::CreateWindowA("KTTabControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 240, 120, parent, nullptr,
                               ::GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hItem, nullptr);
  CKTTabControl other;
  ASSERT_TRUE(other.SubclassWindow(hItem));
  EXPECT_EQ(other.GetControlRect(), CRect(0, 0, 240, 120));
  other.DestroyWindow();
}

TEST_F(TabControlTest, ARealDragOverATabSelectsItAndIsNeverDropped) {
  InsertThree();
  control.GetPaintManager()->m_nDragOverSwitching = 1;
  wmtest::Pump();
  EXPECT_FALSE(control.GetDropTarget()->Register(&control));  // registered by Create
  CPoint pt = control.GetItem(2)->GetRect().CenterPoint();
  control.ClientToScreen(&pt);
  using platform::display::MouseButton;
  // The press is on the parent, away from the control.
  POINT start{400, 300};
  ::ClientToScreen(parent, &start);
  // The press has to be handled before the drag begins, because the drag loop runs while the
  // button is down.
  platform::display::InjectMouseButton(MouseButton::Left, true, start.x, start.y);
  wmtest::Pump();
  // Entering, then a key that makes the loop report the drag over again
  // (consecutive moves in the queue merge into one).
  platform::display::InjectMouseMove(pt.x, pt.y);
  platform::display::InjectKey(VK_SHIFT, 1, true);
  platform::display::InjectKey(VK_SHIFT, 1, false);
  // All input is queued in advance: DoDragDrop runs its own loop and returns only when the drag
  // ends, so nothing could be injected in between.
  platform::display::InjectMouseButton(MouseButton::Left, false, pt.x, pt.y);
  COleDataSource source;
  HGLOBAL hData = ::GlobalAlloc(GMEM_MOVEABLE, 5);
  std::memcpy(::GlobalLock(hData), "tams", 5);
  ::GlobalUnlock(hData);
  // The data source takes over the memory, so it isn't freed here.
  source.CacheGlobalData(CF_TEXT, hData);
  // The control reports no drop effect even while it switches tabs, so the release over it ends
  // without a drop.
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), (DROPEFFECT)DROPEFFECT_NONE);
  EXPECT_EQ(control.GetCurSel(), 2);
  EXPECT_TRUE(::IsWindowVisible(pages[2]));
  wmtest::Pump();
}

TEST_F(TabControlTest, TruncatedCaptionsReachTheTooltipRecord) {
  control.SetTooltipMode(ktTabToolTipTruncated);
  control.GetPaintManager()->SetLayout(ktTabLayoutSizeToFit);
  control.MoveWindow(10, 10, 120, 100);
  control.InsertItem(0, "一个很长很长的标签标题", pages[0])->SetTooltip("一个很长很长的标签标题");
  control.InsertItem(1, "二", pages[1])->SetTooltip("二");
  CRect rc0 = control.GetItem(0)->GetRect(), rc1 = control.GetItem(1)->GetRect();
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  EXPECT_NE(control.OnToolHitTest(rc0.CenterPoint(), &ti), -1);
  ASSERT_NE(ti.lpszText, nullptr);
  EXPECT_STREQ(ti.lpszText, "一个很长很长的标签标题");
  // The hit test allocates the text for the caller, who must free it.
  free(ti.lpszText);
  TOOLINFOA ti2{};
  ti2.cbSize = TTTOOLINFOA_V1_SIZE;
  // The second tab has a tooltip too, but its caption fits, and in this mode only cut captions
  // give one.
  EXPECT_EQ(control.OnToolHitTest(rc1.CenterPoint(), &ti2), -1);
}

}  // namespace
}  // namespace tabtest
