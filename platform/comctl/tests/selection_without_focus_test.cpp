// The look of a list view's selection while another window has the focus
// (LVS_SHOWSELALWAYS): in the face colour where that face stands out from
// the list, in the highlight colours where it does not, so that the rows a
// question or a dialog is about stay visible under it.

#include "platform/comctl/tests/listview_fixture.h"
#include "platform/gdi/color_contrast.h"

using lvtest::ListFixture;

namespace {

class SelectionWithoutFocusTest : public ListFixture {
 protected:
  COLORREF Pixel(int x, int y) {
    HDC dc = GetDC(list);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(list, dc);
    return c;
  }
};

TEST_F(SelectionWithoutFocusTest, TheSelectionKeepsAFillThatStandsOutFromTheList) {
  struct Case {
    const char* what;
    COLORREF background;  // the list's own, CLR_DEFAULT for the window colour
    bool focused;
    int fill;             // the system colour the selected row is filled with
  } const cases[] = {
      // The face on the window colour: 1.5:1 with the system's colours.
      {"on the window colour, without the focus", CLR_DEFAULT, false, COLOR_HIGHLIGHT},
      {"on a dark list, without the focus", RGB(0, 0, 0), false, COLOR_BTNFACE},
      {"with the focus", CLR_DEFAULT, true, COLOR_HIGHLIGHT},
  };
  ASSERT_LT(platform::ContrastRatio(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOW)), 3.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeList(LVS_REPORT | LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT);
    AddColumns(2, 120);
    for (int i = 0; i < 3; ++i) AddItem(u"行");
    SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c.background));
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c.background));
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    SetFocus(c.focused ? list : parent);
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    const RECT chosen = ItemRect(1), other = ItemRect(2);
    const COLORREF fill = Pixel(chosen.right - 3, chosen.top + 2);
    const COLORREF background = Pixel(other.right - 3, other.top + 2);
    EXPECT_EQ(fill, GetSysColor(c.fill));
    EXPECT_GE(platform::ContrastRatio(fill, background), 3.0);
    DestroyWindow(parent);
  }
}

}  // namespace
