// The tab model: adding and deleting tabs, selection, predefined colours,
// scrolling, captions and markup, hit testing.
#include <gtest/gtest.h>

#include "toolkit/markup/markup_api.h"
#include "toolkit/tabs/tests/tabs_fixture.h"

namespace tabtest {
namespace {

using TabManager = TabFixture;

// The sum is a marker, not a colour; GetPredefinedTabColor translates it for n from 0 to 7. From 8
// on it would come back as it went in, so callers reduce larger numbers first.
COLORREF Predefined(int n) { return GetPredefinedTabColor(KT_TAB_PREDEFINED_COLOR + n); }

TEST_F(TabManager, AddingAtANegativeIndexAppendsWithTheNextPredefinedColour) {
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b", "c"});
  CKTTabManagerItem* pItem = strip->AddItem(-5);
  EXPECT_EQ(pItem->GetIndex(), 3);
  EXPECT_EQ(strip->GetItem(3), pItem);
  // The fourth tab on a fresh paint manager takes the fourth palette entry, since the counter
  // starts anew with the fixture.
  EXPECT_EQ(pItem->GetColor(), RGB(240, 158, 159));
  // An index past the end appends too; one inside inserts.
  EXPECT_EQ(strip->AddItem(99)->GetIndex(), 4);
  // Index 1 lies inside the five tabs, so the new one goes between "a" and "b", and "b" is
  // renumbered from 1 to 2.
  CKTTabManagerItem* pInserted = strip->AddItem(1);
  EXPECT_EQ(pInserted->GetIndex(), 1);
  EXPECT_EQ(strip->GetItem(2)->GetCaption(), CString("b"));
}

TEST_F(TabManager, PredefinedColoursCycleThroughEightAndTheCounterBelongsToThePaintManager) {
  TestStrip* first = MakeStrip();
  TestStrip* second = MakeStrip();
  std::vector<COLORREF> colours, expected;
  // Five tabs go to the first strip and four to the second, yet the colours run on: the second
  // strip starts with entry 5, and the ninth tab (i = 8) is back at entry 0. A counter in the
  // strip would restart at 0 for i = 5.
  for (int i = 0; i < 9; ++i) colours.push_back((i < 5 ? first : second)->AddItem(-1)->GetColor());
  for (int i = 0; i < 9; ++i) expected.push_back(Predefined(i % 8));
  EXPECT_EQ(colours, expected);
  // The palette, and other values unchanged.
  EXPECT_EQ(Predefined(0), RGB(138, 168, 228));
  EXPECT_EQ(Predefined(7), RGB(216, 171, 192));
  EXPECT_EQ(GetPredefinedTabColor(0x123456), 0x123456u);
  // One past the palette: the marker is returned untranslated and not wrapped round to the first
  // colour.
  EXPECT_EQ(GetPredefinedTabColor(KT_TAB_PREDEFINED_COLOR + 8), (COLORREF)(KT_TAB_PREDEFINED_COLOR + 8));
}

// Walks one strip through the places a deletion can touch: out of range, selected last, selected
// middle, before the selection, and the only tab. The steps build on each other, so their order
// matters.
TEST_F(TabManager, DeletingKeepsTheSelectionOnATab) {
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b", "c"});
  EXPECT_FALSE(strip->DeleteItem(3));
  EXPECT_FALSE(strip->DeleteItem(-1));
  EXPECT_EQ(strip->GetItemCount(), 3);

  // The selected last tab: the new last one is selected.
  strip->SetCurSel(2);
  EXPECT_TRUE(strip->DeleteItem(2));
  EXPECT_EQ(strip->GetCurSel(), 1);
  EXPECT_EQ(strip->GetSelectedItem()->GetCaption(), CString("b"));

  // A selected tab in the middle: the tab taking its place.
  strip->Add({"c"});
  // The strip is "a", "b", "c" again. Deleting index 1 moves "c" into that place, and its own
  // index must follow.
  strip->SetCurSel(1);
  EXPECT_TRUE(strip->DeleteItem(1));
  EXPECT_EQ(strip->GetSelectedItem()->GetCaption(), CString("c"));
  EXPECT_EQ(strip->GetItem(1)->GetIndex(), 1);

  // Deleting another tab keeps the selection where it is.
  EXPECT_TRUE(strip->DeleteItem(0));
  // "c" moves down by one when "a" goes; the selection follows the tab and not the number it had.
  EXPECT_EQ(strip->GetSelectedItem()->GetCaption(), CString("c"));

  // The only tab: no selection.
  EXPECT_TRUE(strip->DeleteItem(0));
  EXPECT_EQ(strip->GetSelectedItem(), nullptr);
  EXPECT_EQ(strip->GetCurSel(), -1);
}

TEST_F(TabManager, DeletingTheHotTabClearsIt) {
  TestStrip* strip = MakeStrip();
  pm->m_bHotTracking = TRUE;
  // Mouse handling needs a window, and hosting moves the control to (10, 10), so the tab rectangle
  // is read after this call.
  HWND hwnd = Host(strip, CRect(10, 10, 310, 110));
  strip->Add({"a", "b"});
  CRect rc = strip->GetItem(1)->GetRect();
  strip->PerformMouseMove(hwnd, rc.CenterPoint());
  // An assertion, because without a highlighted tab the null check after the deletion would pass
  // without proving anything.
  ASSERT_EQ(strip->GetHighlightedItem(), strip->GetItem(1));
  strip->DeleteItem(1);
  EXPECT_EQ(strip->GetHighlightedItem(), nullptr);
  strip->DeleteAllItems();
  EXPECT_EQ(strip->GetItemCount(), 0);
  EXPECT_EQ(strip->GetSelectedItem(), nullptr);
}

TEST_F(TabManager, SetCurSelClampsAndSelectingAgainDoesNotReposition) {
  TestStrip* strip = MakeStrip();
  // On an empty strip there is no index to clamp to, so the call must leave the selection null.
  strip->SetCurSel(0);
  EXPECT_EQ(strip->GetSelectedItem(), nullptr);
  strip->Add({"1", "2", "3", "4", "5"});
  strip->SetCurSel(99);
  EXPECT_EQ(strip->GetCurSel(), 4);
  strip->SetCurSel(-3);
  EXPECT_EQ(strip->GetCurSel(), 0);
  // The counter shows whether a layout ran. Selecting the current tab, by index or through the
  // tab, must leave it alone; a real change must raise it, by an amount the test leaves open.
  int before = strip->repositions;
  strip->SetCurSel(0);
  strip->GetItem(0)->Select();
  EXPECT_EQ(strip->repositions, before);
  strip->GetItem(2)->Select();
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_GT(strip->repositions, before);
}

// The search starts one step from the given index, so 4 with -1 looks at tab 3 first and -1 with 1
// looks at tab 0. It stops at the ends: from 1 going up, tab 2 is disabled and tab 3 hidden, and
// the result is null although tab 0 would do.
TEST_F(TabManager, FindNextVisibleItemSkipsHiddenAndDisabledTabs) {
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b", "c", "d"});
  strip->GetItem(3)->SetVisible(FALSE);
  EXPECT_EQ(strip->FindNextVisibleItem(4, -1), strip->GetItem(2));
  strip->GetItem(2)->SetEnabled(FALSE);
  EXPECT_EQ(strip->FindNextVisibleItem(4, -1), strip->GetItem(1));
  EXPECT_EQ(strip->FindNextVisibleItem(-1, 1), strip->GetItem(0));
  EXPECT_EQ(strip->FindNextVisibleItem(1, 1), nullptr);
  strip->GetItem(0)->SetVisible(FALSE);
  strip->GetItem(1)->SetVisible(FALSE);
  EXPECT_EQ(strip->FindNextVisibleItem(4, -1), nullptr);
}

// A step is 20 pixels: TRUE goes from 0 to -20, the first FALSE returns to 0, and the second would
// reach 20 but is held at 0. The strip has no tabs, so -20 stands even where nothing needs
// scrolling.
TEST_F(TabManager, ScrollOffsetsAreNeverPositive) {
  TestStrip* strip = MakeStrip();
  strip->SetScrollOffset(15);
  EXPECT_EQ(strip->GetScrollOffset(), 0);
  strip->OnScroll(TRUE);
  EXPECT_EQ(strip->GetScrollOffset(), -20);
  strip->OnScroll(FALSE);
  strip->OnScroll(FALSE);
  EXPECT_EQ(strip->GetScrollOffset(), 0);
}

TEST_F(TabManager, AnEqualCaptionChangesNothing) {
  TestStrip* strip = MakeStrip();
  strip->Add({"客户"});
  int before = strip->repositions;
  strip->GetItem(0)->SetCaption("客户");
  EXPECT_EQ(strip->repositions, before);
  strip->GetItem(0)->SetCaption("订单");
  // Exactly one layout for a changed caption; an equal one is recognised before any layout is
  // asked for.
  EXPECT_EQ(strip->repositions, before + 1);
  EXPECT_EQ(strip->GetItem(0)->GetCaption(), CString("订单"));
}

TEST_F(TabManager, MarkupLeavesExistingCaptionsPlainUntilTheyChange) {
  TestStrip* strip = MakeStrip();
  strip->Add({"<TextBlock>a</TextBlock>"});
  strip->EnableMarkup(TRUE);
  ASSERT_NE(strip->GetMarkupContext(), nullptr);
  EXPECT_EQ(strip->GetItem(0)->GetMarkupElement(), nullptr);
  // The text must differ from the present caption, since setting an equal one changes nothing and
  // would leave the element null.
  strip->GetItem(0)->SetCaption("<TextBlock>b</TextBlock>");
  EXPECT_NE(strip->GetItem(0)->GetMarkupElement(), nullptr);
  // Enabling again keeps the context and the element.
  CKTMarkupContext* pContext = strip->GetMarkupContext();
  strip->EnableMarkup(TRUE);
  EXPECT_EQ(strip->GetMarkupContext(), pContext);
  EXPECT_NE(strip->GetItem(0)->GetMarkupElement(), nullptr);
  // Turning markup off drops both the context and the elements of the tabs, so pointers fetched
  // earlier must not be used after this.
  strip->EnableMarkup(FALSE);
  EXPECT_EQ(strip->GetMarkupContext(), nullptr);
  EXPECT_EQ(strip->GetItem(0)->GetMarkupElement(), nullptr);
}

TEST_F(TabManager, MovingATabRenumbersAndIgnoresOtherStrips) {
  TestStrip* strip = MakeStrip();
  TestStrip* other = MakeStrip();
  strip->Add({"a", "b", "c"});
  other->Add({"x"});
  // 99 is clamped to the last place, giving "b", "c", "a". SetIndex(0) on the tab then takes the
  // same path back.
  strip->MoveItem(strip->GetItem(0), 99);
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"b", "c", "a"}));
  strip->GetItem(2)->SetIndex(0);
  EXPECT_EQ(strip->Captions(), (std::vector<std::string>{"a", "b", "c"}));
  // A tab of another strip is ignored: neither strip changes, so no tab can end up in two lists.
  strip->MoveItem(other->GetItem(0), 0);
  EXPECT_EQ(strip->GetItemCount(), 3);
  EXPECT_EQ(other->GetItem(0)->GetIndex(), 0);
}

TEST_F(TabManager, HitTestNeedsTheControlAndANonEmptyHeader) {
  TestStrip* strip = MakeStrip();
  strip->Add({"a", "b"});
  CRect rcA = strip->GetItem(0)->GetRect();
  // An empty rectangle would make the centre point meaningless and the hit tests below with it.
  ASSERT_FALSE(rcA.IsRectEmpty());
  EXPECT_EQ(strip->HitTest(rcA.CenterPoint()), strip->GetItem(0));
  // Outside the control rectangle: nothing, even where a tab rectangle lies.
  strip->rcControl = CRect(200, 0, 300, 100);
  strip->Reposition();
  // Reposition has moved the tab into the new control, so the old rectangle is put back by hand.
  // The point then lies in the tab but left of x = 200, and the control check alone has to refuse
  // it.
  strip->GetItem(0)->SetRect(rcA);
  EXPECT_EQ(strip->HitTest(rcA.CenterPoint()), nullptr);
  // A disabled tab is not hit.
  strip->rcControl = CRect(0, 0, 300, 100);
  strip->Reposition();
  strip->GetItem(0)->SetEnabled(FALSE);
  EXPECT_EQ(strip->HitTest(strip->GetItem(0)->GetRect().CenterPoint()), nullptr);
  // Inside the control but outside the header.
  EXPECT_EQ(strip->HitTest(CPoint(5, 90)), nullptr);
}

}  // namespace
}  // namespace tabtest
