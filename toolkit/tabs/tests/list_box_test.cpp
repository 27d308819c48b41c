// The owner-drawn list box: item height, the colours of each look for a
// selected, a disabled and a hot item, hot tracking, and where the
// owner-draw styles come from.
#include <gtest/gtest.h>

#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/tabs/list_box.h"
#include "toolkit/tabs/tests/sheet_fixture.h"

namespace sheettest {
namespace {

// Gives each test a real list box with two items and a memory bitmap to draw on, so colours can be
// read back pixel by pixel without depending on what the screen shows.
class ListBoxTest : public SheetFixture {
 protected:
  void SetUp() override {
    // The base comes first because the list box is created as a child of the fixture's parent
    // window.
    SheetFixture::SetUp();
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 210, 210), CWnd::FromHandle(parent), 5));
    list.AddString("");
    list.AddString("");
    canvas.CreateCompatibleDC(nullptr);
    LPBYTE bits = nullptr;
    bitmap = CreateBitmap32(nullptr, 120, 40, &bits);
    old = ::SelectObject(canvas.m_hDC, bitmap);
  }
  void TearDown() override {
    ::SelectObject(canvas.m_hDC, old);
    // The old bitmap is selected back before this, since a bitmap still selected into a DC cannot
    // be deleted.
    canvas.DeleteDC();
    ::DeleteObject(bitmap);
    list.DestroyWindow();
    SheetFixture::TearDown();
  }
  // Draws item 0 into the canvas over (0, 0, 100, 20).
  void Draw(UINT state, UINT action = ODA_DRAWENTIRE) {
    // This colour marks untouched pixels. The canvas is larger than the item, so drawing beyond
    // the item's edge shows up as well.
    canvas.FillSolidRect(0, 0, 120, 40, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = list.m_hWnd;
    dis.hDC = canvas.m_hDC;
    dis.rcItem = CRect(0, 0, 100, 20);
    // Calls DrawItem directly instead of waiting for a paint message, so the result can be read at
    // once.
    list.DrawItem(&dis);
  }
  COLORREF At(int x, int y) { return ::GetPixel(canvas.m_hDC, x, y); }
  CKTListBox list;
  CDC canvas;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

TEST_F(ListBoxTest, ItemsAreAMenuHeightLessTwoUnlessSet) {
  MEASUREITEMSTRUCT mis{};
  list.MeasureItem(&mis);
  EXPECT_EQ((int)mis.itemHeight, ::GetSystemMetrics(SM_CYMENU) - 2);
  // A height that was set is reported as it is, with no 2 taken off.
  list.SetItemHeight(30);
  list.MeasureItem(&mis);
  EXPECT_EQ(mis.itemHeight, 30u);
}

// Corner and inside are sampled apart because a framed look differs just there; for the other
// looks both hold the same colour.
TEST_F(ListBoxTest, EachLookColoursTheSelectedItem) {
  const struct {
    const char* what;
    int style;
    BOOL enabled;
    COLORREF corner, inside, text;
  } cases[] = {
      {"standard", ktListStyleStandard, TRUE, ToolkitColor(COLOR_HIGHLIGHT), ToolkitColor(COLOR_HIGHLIGHT),
       ToolkitColor(COLOR_HIGHLIGHTTEXT)},
      {"flat: a frame", ktListStyleFlat, TRUE, ToolkitColor(32), ToolkitColor(31), ToolkitColor(45)},
      {"flat, disabled", ktListStyleFlat, FALSE, ToolkitColor(COLOR_GRAYTEXT), ToolkitColor(COLOR_GRAYTEXT),
       ToolkitColor(COLOR_HIGHLIGHTTEXT)},
      {"image, disabled: no image", ktListStyleImage, FALSE, ToolkitColor(COLOR_GRAYTEXT),
       ToolkitColor(COLOR_GRAYTEXT), ToolkitColor(COLOR_HIGHLIGHTTEXT)},
  };
  for (const auto& c : cases) {
    list.SetListStyle(c.style);
    list.EnableWindow(c.enabled);
    Draw(ODS_SELECTED);
    EXPECT_EQ(At(0, 0), c.corner) << c.what;
    EXPECT_EQ(At(50, 10), c.inside) << c.what;
    EXPECT_EQ(At(110, 10), RGB(1, 2, 3)) << c.what;  // nothing outside the item
    // Checks the colour DrawItem leaves behind in the DC, so restoring it at the end of DrawItem
    // would break this test.
    EXPECT_EQ(canvas.GetTextColor(), c.text) << c.what;
  }
}

TEST_F(ListBoxTest, AnUnselectedItemTakesTheBackColourAndTheFocusFrameComesLast) {
  Draw(0);
  EXPECT_EQ(At(50, 10), ToolkitColor(COLOR_WINDOW));
  // No item: nothing but the focus rectangle.
  canvas.FillSolidRect(0, 0, 120, 40, RGB(1, 2, 3));
  DRAWITEMSTRUCT dis{};
  // An itemID of -1 is what Windows sends for a list box without items, when there is still a
  // focus to show.
  dis.itemID = (UINT)-1;
  dis.itemAction = ODA_DRAWENTIRE | ODA_FOCUS;
  dis.hDC = canvas.m_hDC;
  dis.rcItem = CRect(0, 0, 100, 20);
  list.DrawItem(&dis);
  // The middle keeps the marker colour, so no background was filled, while the changed corner
  // shows that the focus rectangle was drawn.
  EXPECT_EQ(At(50, 10), RGB(1, 2, 3));
  EXPECT_NE(At(0, 0), RGB(1, 2, 3));
}

TEST_F(ListBoxTest, TheImageLookTracksTheHotItemAndRepaintsOnceOnLeave) {
  list.SetListStyle(ktListStyleImage);
  CRect rcItem;
  list.GetItemRect(0, rcItem);
  // The position comes from the item's real rectangle, so the test holds for any item height.
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rcItem.left + 5, rcItem.top + 2));
  EXPECT_EQ(list.GetHotItem(), 0);
  // Clears the update region, so that what GetUpdateRect finds next was caused by the leave
  // message alone.
  list.ValidateRect(nullptr);
  list.SendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(list.GetHotItem(), -1);
  EXPECT_TRUE(::GetUpdateRect(list.m_hWnd, nullptr, FALSE));
  list.ValidateRect(nullptr);
  list.SendMessage(WM_MOUSELEAVE);
  // With no hot item left, a second leave must not invalidate anything, or the list would repaint
  // for nothing.
  EXPECT_FALSE(::GetUpdateRect(list.m_hWnd, nullptr, FALSE));
  // Other looks do not track.
  list.SetListStyle(ktListStyleFlat);
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rcItem.left + 5, rcItem.top + 2));
  EXPECT_EQ(list.GetHotItem(), -1);
}

// Covers both ways a window gets its list box object. SetUp passed no owner-draw style to Create,
// so the styles found there were added by the class.
TEST_F(ListBoxTest, OwnerDrawStylesComeAtSubclassingOrCreation) {
  const DWORD kOwnerDraw = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
  EXPECT_EQ(list.GetStyle() & kOwnerDraw, kOwnerDraw);  // made by Create
  HWND hPlain = ::CreateWindowA("LISTBOX", "", WS_CHILD, 0, 0, 50, 50, parent, nullptr, nullptr, nullptr);
  // Shows that the plain window starts with neither style, so finding both afterwards proves that
  // subclassing set them.
  EXPECT_EQ((DWORD)::GetWindowLongA(hPlain, GWL_STYLE) & kOwnerDraw, 0u);
  CKTListBox fromTemplate;
  ASSERT_TRUE(fromTemplate.SubclassWindow(hPlain));
  EXPECT_EQ(fromTemplate.GetStyle() & kOwnerDraw, kOwnerDraw);
  fromTemplate.DestroyWindow();
}

}  // namespace
}  // namespace sheettest
