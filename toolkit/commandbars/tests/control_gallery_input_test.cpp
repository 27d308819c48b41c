// The gallery under the mouse and the keyboard: the notification sequences
// of scripted moves, presses and hovers on the fake clock; keys and their
// next-item searches; the wheel; the popup button; FindItem; tooltips and
// the accessible children.
#include <gtest/gtest.h>

#include "platform/user/display_port.h"
#include "toolkit/commandbars/tests/gallery_fixture.h"
#include "toolkit/commandbars/tool_bar.h"
#include "toolkit/commandbars/tooltip_context.h"

namespace cbtest {
namespace {

using platform::display::MouseButton;

// Shares one gallery of 25 enabled items in five columns: five rows of 20 pixels, 100 high, of
// which 40 show. Item n therefore sits in row n / 5 and column n % 5, and the scroll position runs
// from 0 to 60. The numbers expected in the tests all follow from this layout.
class GalleryInput : public GalleryFixture {
 protected:
  // The items must exist before the gallery is added, and the log is cleared last so that a test
  // sees only the notifications it causes itself.
  void SetUp() override {
    GalleryFixture::SetUp();
    ASSERT_NE(MakeItems(25), nullptr);
    // A 100 x 40 items area: five columns, two rows in view.
    gallery = AddGallery(100 + ::GetSystemMetrics(SM_CXVSCROLL), 40);
    ASSERT_NE(gallery, nullptr);
    frame->log.clear();
  }
  // Injected mouse input takes screen coordinates, while the gallery's rectangles and item centres
  // are in the bar's client coordinates.
  CPoint Screen(CPoint pt) {
    toolBar->ClientToScreen(&pt);
    return pt;
  }

  CKTControlGallery* gallery = nullptr;
};

// ---- Notification sequences

TEST_F(GalleryInput, ScriptedMovesSendTheirNotificationSequences) {
  // Wait hides the fixture's method of that name inside this test, which is why the call below is
  // written GalleryFixture::Wait.
  enum Kind { Move, Wait, Down, Up, Leave, KeySelect, MoveOff };
  struct Step {
    Kind kind;
    int a = 0;  // an item, a time, a selection
    int dx = 0; // pixels right of the item's centre
    // The exact log of this step alone: notification codes as positive numbers, an executed
    // command as its negated id.
    std::vector<int> log;
    const char* what;
  } steps[] = {
      {Move, 0, 0, {0x1015}, "entering on an item selects it"},
      {Move, 1, 0, {0x1015}, "the next item"},
      {Wait, 199, 0, {}, "not yet"},
      {Wait, 1, 0, {0x1010, 0x1013}, "200 ms of hover start the preview"},
      {Move, 2, 0, {0x1013, 0x1015}, "item to item while previewing: changed only"},
      {Wait, 400, 0, {}, "no second start"},
      {Leave, 0, 0, {0x1013, 0x1011, 0x1015}, "leaving hides and cancels"},
      {Move, 3, 0, {0x1015}, "back on an item"},
      {Wait, 200, 0, {0x1010, 0x1013}, "previewing again"},
      {Down, 3, 0, {}, "a press sends nothing"},
      {Move, 3, 4, {}, "4 pixels: no drag"},
      {Move, 3, 5, {0x1014}, "5 pixels: the drag starts"},
      {Move, 3, 6, {}, "once"},
      {Up, 3, 6, {0x1012, -static_cast<int>(kGalleryCommand)}, "released: applied and executed"},
      {KeySelect, 7, 0, {0x1010, 0x1013, 0x1015}, "a keyboard selection previews at once"},
      {MoveOff, 0, 0, {}, "off the items it stays"},
  };
  // The rows are one continuous session and can't be reordered or run singly: hover time, preview
  // state and the pressed button carry over. The waits of 199 and 1, for instance, add up to the
  // 200 ms that start the preview.
  for (const Step& s : steps) {
    frame->log.clear();
    // Only Move, Down and Up use this point. In a Wait row s.a is a time, so the point means
    // nothing there.
    const CPoint pt = Screen(ItemCentre(gallery, s.a) + CPoint(s.dx, 0));
    switch (s.kind) {
      case Move:
        platform::display::InjectMouseMove(pt.x, pt.y);
        wmtest::Pump();
        break;
      case Wait:
        GalleryFixture::Wait(static_cast<DWORD>(s.a));
        break;
      case Down:
      case Up:
        platform::display::InjectMouseButton(MouseButton::Left, s.kind == Down, pt.x, pt.y);
        wmtest::Pump();
        break;
      case Leave:
        // Tells the gallery directly that the pointer is at no item, without moving the mouse.
        gallery->TrackHotItem(-1, -1);
        break;
      case KeySelect:
        // Goes round the mouse, so no hover time is needed: the preview start, the change and the
        // selection come in one step.
        gallery->SetSelectedItem(s.a);
        break;
      case MoveOff: {
        // The scroll bar's column: in the gallery, off its items.
        const CRect rc = gallery->GetRect();
        MoveOver(toolBar, CPoint(rc.right - 3, rc.top + 20));
        break;
      }
    }
    EXPECT_EQ(frame->log, s.log) << s.what;
  }
  // The last step moved the pointer off the items. The selection made by KeySelect must survive
  // that, unlike one made by hovering, which Leave cancelled.
  EXPECT_EQ(gallery->GetSelectedItem(), 7);
  EXPECT_TRUE(gallery->IsItemSelected());
}

// The hit test answers -1 over a disabled item, so the mouse can't reach it, while the arrow keys
// step onto it like any other.
TEST_F(GalleryInput, DisabledItemsAreNeverHotButTheKeyboardSelectsThem) {
  items->GetItem(1)->SetEnabled(FALSE);
  MoveOver(toolBar, ItemCentre(gallery, 1));
  EXPECT_EQ(gallery->GetSelectedItem(), -1);
  EXPECT_EQ(gallery->HitTestItem(ItemCentre(gallery, 1).x, ItemCentre(gallery, 1).y), -1);
  gallery->SetSelectedItem(0);
  // The gallery needs the focus first: without it the key handler answers 0 and moves nothing.
  gallery->SetSelected(ktSelectedKeyForward);
  EXPECT_EQ(gallery->OnKeyboardHookKeyDown(VK_RIGHT, 0), 1);
  EXPECT_EQ(gallery->GetSelectedItem(), 1);
}

// ---- Keys

TEST_F(GalleryInput, NextItemSearchesInTheListRowColumnAndPage) {
  // With five columns, item 7 is in row 1, column 2: one down the column is 12 and one up is 2.
  // The list and row searches wrap, the column search ends with -1 at either edge.
  struct Row {
    const char* search;
    int from, d, want;
  } rows[] = {
      {"list", 3, +1, 4},    {"list", 24, +1, 0},  // wraps
      {"list", 0, -1, 24},   {"list", -1, +1, 0},   {"list", -1, -1, 24},
      {"row", 2, +1, 3},     {"row", 4, +1, 0},    // within the row
      {"row", 0, -1, 4},     {"row", 3, -1, 2},     {"row", -1, +1, -1},
      {"column", 2, +1, 7},  {"column", 22, +1, -1}, {"column", 7, -1, 2},
      {"column", -1, +1, 0}, {"column", -1, -1, 24},
      {"page", 0, +1, 9},    {"page", 7, +1, 14},   // the last within a page below
      {"page", 14, -1, 5},   {"page", -1, +1, 9},   {"page", 24, +1, 24},
  };
  // A page is the 40 pixels in view, so it reaches one row beyond the starting one: from 7 in row
  // 1 forwards to 14, the end of row 2, and from 14 back to 5, the start of row 1. At 24 the
  // search stays where it is.
  for (const Row& r : rows) {
    const std::string s = r.search;
    const int got = s == "list"     ? gallery->GetNextItem(r.from, r.d)
                    : s == "row"    ? gallery->GetNextItemInRow(r.from, r.d)
                    : s == "column" ? gallery->GetNextItemInColumn(r.from, r.d)
                                    : gallery->GetNextItemPage(r.from, r.d);
    EXPECT_EQ(got, r.want) << r.search << " from " << r.from << " by " << r.d;
  }
  // Forwards from -1 over labels alone there is nothing.
  items->RemoveAll();
  // A label is an entry of the list but can't be selected, so a search must pass over it and end
  // rather than circle for ever.
  items->AddLabel("婚纱");
  EXPECT_EQ(gallery->GetNextItem(-1, +1), -1);
  EXPECT_EQ(gallery->GetNextItem(-1, -1), -1);
}

TEST_F(GalleryInput, KeysMoveTheSelectionAndLeaveTheBarAtItsEdges) {
  toolBar->SetSelected(gallery->GetIndex(), ktSelectedKeyForward);
  ASSERT_TRUE(gallery->IsFocused());
  EXPECT_EQ(gallery->GetSelectedItem(), 0);  // the first item with the focus
  // The answer is 1 when the gallery used the key and 0 when the bar should handle it. Each row
  // starts from the selection the row before it left.
  struct Row {
    UINT key;
    BOOL shift;
    int answer, selected;
  } rows[] = {
      {VK_RIGHT, FALSE, 1, 1}, {VK_DOWN, FALSE, 1, 6},  {VK_NEXT, FALSE, 1, 14}, {VK_END, FALSE, 1, 24},
      {VK_UP, FALSE, 1, 19},   {VK_HOME, FALSE, 1, 0},  {VK_LEFT, FALSE, 1, 4},  {VK_TAB, TRUE, 1, 3},
      {VK_END, FALSE, 1, 24},  {VK_TAB, FALSE, 0, 24},  // Tab on the last item: the bar moves on
      {VK_DOWN, FALSE, 1, 0},  // the only control of its bar: Down wraps
      {'A', FALSE, 0, 0},
  };
  // Traced from item 0: Right 1, Down 6, Page Down 14, End 24, Up 19, Home 0. Left then wraps
  // within the row to 4, whereas Shift+Tab steps back through the list to 3.
  for (const Row& r : rows) {
    // The handler is called directly, so Shift has to be down and pumped beforehand, and released
    // again before the next row.
    if (r.shift) platform::display::InjectKey(VK_SHIFT, 0x2A, true);
    wmtest::Pump();
    EXPECT_EQ(gallery->OnKeyboardHookKeyDown(r.key, 0), r.answer) << r.key;
    if (r.shift) platform::display::InjectKey(VK_SHIFT, 0x2A, false);
    wmtest::Pump();
    EXPECT_EQ(gallery->GetSelectedItem(), r.selected) << r.key;
  }
  // With another control in the bar Down on the last row hands over.
  toolBar->GetControls()->AddByType(ktControlButton, kFirstCommand);
  Relayout();
  toolBar->SetSelected(gallery->GetIndex(), ktSelectedKeyForward);
  // Item 22 is in the last row, so the column search finds nothing below it. With a second control
  // to go to, the key is left to the bar and the selection stays.
  gallery->SetSelectedItem(22);
  EXPECT_EQ(gallery->OnKeyboardHookKeyDown(VK_DOWN, 0), 0);
  EXPECT_EQ(gallery->GetSelectedItem(), 22);

  // Right to left: the arrows swap.
  toolBar->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  // In a mirrored bar Right means the previous item, hence 21 from 22. The style is taken off
  // again so that the checks after it run left to right.
  EXPECT_EQ(gallery->OnKeyboardHookKeyDown(VK_RIGHT, 0), 1);
  EXPECT_EQ(gallery->GetSelectedItem(), 21);
  toolBar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);

  // Enter executes (and leaves the key to the bar).
  frame->log.clear();
  // The answer 0 doesn't mean that nothing happened: the log shows the item applied and the
  // command executed.
  EXPECT_EQ(gallery->OnKeyboardHookKeyDown(VK_RETURN, 0), 0);
  EXPECT_EQ(frame->log, (std::vector<int>{0x1012, -static_cast<int>(kGalleryCommand)}));
  // Not focused: no key.
  gallery->SetSelected(ktSelectedNone);
  EXPECT_EQ(gallery->OnKeyboardHookKeyDown(VK_RIGHT, 0), 0);
}

TEST_F(GalleryInput, TheWheelScrollsThreeItemHeights) {
  // The program's loop: the frame sees each message first.
  auto pump = [&] {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // A message the frame takes is neither translated nor dispatched.
      if (frame->PreTranslateMessage(&m)) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
  };
  const CPoint pt = Screen(ItemCentre(gallery, 0));
  // A negative delta scrolls down. Three item heights are 3 * 20 = 60, which is already the end of
  // the range, so the second turn changes nothing.
  platform::display::InjectMouseWheel(-WHEEL_DELTA, pt.x, pt.y);
  pump();
  EXPECT_EQ(gallery->GetScrollPos(), 60);
  platform::display::InjectMouseWheel(-WHEEL_DELTA, pt.x, pt.y);
  pump();
  EXPECT_EQ(gallery->GetScrollPos(), 60);  // 100 high, 40 shown
  // Called directly, the hook scrolls back from 60 to 0 and reports the turn as used. Without
  // items there is nothing to scroll and it answers FALSE.
  EXPECT_TRUE(gallery->OnHookMouseWheel(0, WHEEL_DELTA, CPoint(0, 0)));
  EXPECT_EQ(gallery->GetScrollPos(), 0);
  items->RemoveAll();
  EXPECT_FALSE(gallery->OnHookMouseWheel(0, -WHEEL_DELTA, CPoint(0, 0)));
}

TEST_F(GalleryInput, AClickOnThePopupButtonOpensThePopupWithoutSelecting) {
  CKTCommandBar* pPopup = CKTCommandBars::CreatePopupBar(bars);
  pPopup->GetControls()->AddByType(ktControlButton, kFirstCommand);
  gallery->SetCommandBar(pPopup);
  // The test gives up its own reference only after the gallery has been handed the popup.
  pPopup->InternalRelease();
  gallery->SetWidth(116);
  gallery->SetHeight(60);
  Relayout();
  const CRect rc = gallery->GetRect();
  // Checked before the click, so that a change in the scroll bar's layout fails here and not as a
  // popup that didn't open.
  ASSERT_EQ(gallery->HitTestScrollBar(rc.right - 8, rc.bottom - 3), ktScrollPartPopup);
  Click(toolBar->GetSafeHwnd(), rc.right - 8, rc.bottom - 3);
  EXPECT_NE(OpenPopup(toolBar, gallery->GetIndex()), nullptr);
  EXPECT_EQ(gallery->GetSelectedItem(), -1);
  // Closes the popup before the fixture is taken down.
  toolBar->SetPopupControl(-1, FALSE);
  wmtest::Pump();
}

// ---- Search by text

TEST_F(GalleryInput, FindItemComparesWithoutCaseByWholeCharactersAndWraps) {
  const char* captions[] = {"婚纱照", "Wedding", "wedding party", "写真集", "WEDDING"};
  items->RemoveAll();
  for (const char* c : captions) items->AddItem(c);
  // The search begins after the start item and comes round to it last. Exact "wedding" from 1
  // passes over "wedding party" at 2 and finds 4; from 4 it wraps to 1. Without exact, a caption
  // that begins with the text is enough, so "wed" from 1 finds 2.
  struct Row {
    int start;
    const char* text;
    BOOL exact;
    int want;
  } rows[] = {
      {-1, "WEDDING", TRUE, 1},  {1, "wedding", TRUE, 4},  {4, "wedding", TRUE, 1},  // wraps
      {-1, "wed", FALSE, 1},     {1, "wed", FALSE, 2},     {2, "WED", FALSE, 4},
      {-1, "写真", FALSE, 3},    {-1, "写真", TRUE, -1},   {-1, "婚纱照", TRUE, 0},
      {-1, "婚纱照片", FALSE, -1},  // longer than the caption
      {-1, "", FALSE, -1},       {99, "写", FALSE, 3},     // a start outside begins at 0
  };
  for (const Row& r : rows) EXPECT_EQ(gallery->FindItem(r.start, r.text, r.exact), r.want) << r.text << r.start;
  // A null text finds nothing, just as the empty text does.
  EXPECT_EQ(gallery->FindItem(0, nullptr, FALSE), -1);
}

// ---- Tooltips and accessibility

TEST_F(GalleryInput, TheTooltipIdIsTheImageIndexElseTheItemId) {
  items->GetItem(0)->SetToolTip("婚纱");
  CKTControlGalleryItem* pNoIcon = items->AddItem(77);  // item 25, in row 5
  pNoIcon->SetToolTip("相册");
  auto tip = [&](int nIndex, CString* pText) {
    // Item 25 is in the sixth row and starts out of view. Its centre can only be hit once the row
    // has been scrolled into the items area.
    gallery->EnsureVisible(nIndex);
    TOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    const INT_PTR nHit = gallery->OnToolHitTest(ItemCentre(gallery, nIndex), &ti);
    if (pText) *pText = ti.lpszText ? ti.lpszText : "";
    // The text was allocated for the caller, so it is freed here, after being copied.
    // LPSTR_TEXTCALLBACKA is a marker and not an allocation, and must not be passed to free.
    if (ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA) free(ti.lpszText);
    return nHit;
  };
  CString text;
  EXPECT_EQ(tip(0, &text), kFirstGalleryIcon);
  EXPECT_STREQ(text, "婚纱");
  // This item has no image index to give, so its own id 77 identifies the tooltip.
  EXPECT_EQ(tip(25, &text), 77);
  EXPECT_STREQ(text, "相册");
  TOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  const CRect rc = gallery->GetRect();
  EXPECT_EQ(gallery->OnToolHitTest(CPoint(rc.right - 3, rc.top + 3), &ti), 0);  // no item there
}

TEST_F(GalleryInput, AccessibleChildrenAreTheItems) {
  // The ampersand marks a mnemonic; the accessible name checked further down must come without it.
  items->GetItem(2)->SetCaption("婚&纱");
  gallery->SetCheckedItem(items->GetItem(3)->GetID());
  gallery->SetSelectedItem(2);
  LONG nCount = 0;
  EXPECT_EQ(gallery->get_accChildCount(&nCount), S_OK);
  EXPECT_EQ(nCount, 25);
  EXPECT_EQ(gallery->get_accChildCount(nullptr), E_INVALIDARG);
  // Child ids count from 1, so item n is child n + 1, and 0 (CHILDID_SELF) is the gallery itself.
  auto child = [](LONG n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  };
  IDispatch* pChild = reinterpret_cast<IDispatch*>(1);
  // S_FALSE says that the child has no object of its own; callers ask the gallery about it by its
  // id.
  EXPECT_EQ(gallery->get_accChild(child(1), &pChild), S_FALSE);
  // Two different states are easily confused here: the selected item 2 (child 3) is reported as
  // focused, while the checked item 3 (child 4) is reported as selected.
  struct Row {
    LONG child;
    LONG role;
    LONG state;  // -1: not checked here
  } rows[] = {
      {0, ROLE_SYSTEM_LIST, -1},
      {1, ROLE_SYSTEM_LISTITEM, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE},
      {3, ROLE_SYSTEM_LISTITEM, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSED},
      {4, ROLE_SYSTEM_LISTITEM, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED},
  };
  for (const Row& r : rows) {
    VARIANT role, state;
    EXPECT_EQ(gallery->get_accRole(child(r.child), &role), S_OK);
    EXPECT_EQ(role.lVal, r.role) << r.child;
    if (r.state != -1) {
      EXPECT_EQ(gallery->get_accState(child(r.child), &state), S_OK);
      EXPECT_EQ(state.lVal, r.state) << r.child;
    }
  }
  BSTR name = nullptr;
  EXPECT_EQ(gallery->get_accName(child(3), &name), S_OK);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), std::u16string(u"婚纱"));
  ::SysFreeString(name);
  VARIANT role;
  EXPECT_EQ(gallery->get_accRole(child(99), &role), E_INVALIDARG);

  // Locations on screen; the hit test names the item under a point.
  LONG x = 0, y = 0, cx = 0, cy = 0;
  EXPECT_EQ(gallery->accLocation(&x, &y, &cx, &cy, child(2)), S_OK);
  const CPoint ptItem = Screen(gallery->GetItemDrawRect(1).TopLeft());
  // accLocation returns a position and a size, so the right and bottom edges are sums. Child 2 is
  // item 1, 20 by 20 pixels.
  EXPECT_EQ(CRect(x, y, x + cx, y + cy), CRect(ptItem, CSize(20, 20)));
  VARIANT hit;
  const CPoint ptHit = Screen(ItemCentre(gallery, 6));
  EXPECT_EQ(gallery->accHitTest(ptHit.x, ptHit.y, &hit), S_OK);
  EXPECT_EQ(hit.lVal, 7);
  const CRect rc = gallery->GetRect();
  const CPoint ptBar = Screen(CPoint(rc.right - 3, rc.top + 3));
  // Over the scroll bar the point is in the gallery but on no item, so the answer is the gallery
  // itself. Outside the gallery it is S_FALSE.
  EXPECT_EQ(gallery->accHitTest(ptBar.x, ptBar.y, &hit), S_OK);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  EXPECT_EQ(gallery->accHitTest(0, 0, &hit), S_FALSE);

  // The default action selects; a missing item is an error.
  EXPECT_EQ(gallery->accDoDefaultAction(child(10)), S_OK);
  EXPECT_EQ(gallery->GetSelectedItem(), 9);
  // With 25 items the last valid child id is 25.
  EXPECT_EQ(gallery->accDoDefaultAction(child(26)), E_INVALIDARG);

  // A hidden control is nowhere.
  gallery->SetVisible(FALSE);
  // The call succeeds and must write zeros: the four variables still hold the location found
  // earlier.
  EXPECT_EQ(gallery->accLocation(&x, &y, &cx, &cy, child(2)), S_OK);
  EXPECT_EQ(CRect(x, y, cx, cy), CRect(0, 0, 0, 0));
}

}  // namespace
}  // namespace cbtest
