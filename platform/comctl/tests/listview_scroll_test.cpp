// Scrolling a report list with the wheel, read back from the screen as a
// display composing at every moment would show it: each step moves the
// rows already drawn and paints only the rows it uncovers, the header is
// left alone, and no frame shows a step half done (rows blank or twice,
// the header blank).
#include <cstdlib>
#include <string>

#include "platform/comctl/tests/listview_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/frame_grabber.h"
#include "platform/user/tests/screen_pixels.h"

using lvtest::ListFixture;

namespace {

constexpr int kRows = 200;
constexpr int kColumnWidth = 120;

// Each row's cells on a colour of its own, so a frame tells which rows it
// shows.
COLORREF RowColour(int row) { return RGB(row % 256, 0x80, 0x40); }
int RowOfColour(COLORREF c) { return GetGValue(c) == 0x80 && GetBValue(c) == 0x40 ? GetRValue(c) : -1; }

// The header's paints.
WNDPROC g_headerProc = nullptr;
int g_headerPaints = 0;
LRESULT CALLBACK CountHeaderPaints(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) ++g_headerPaints;
  return CallWindowProcW(g_headerProc, h, m, w, l);
}

class ListScrollTest : public ListFixture {
 protected:
  void MakeFilledList() {
    MakeList(LVS_REPORT | LVS_NOSORTHEADER, LVS_EX_FULLROWSELECT);
    AddColumns(3, kColumnWidth);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kRows; ++i) {
      AddItem(u"行" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), i);
      SetText(i, 1, u"数据");
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    answers[NM_CUSTOMDRAW] = [this](NMHDR* nm) -> LRESULT {
      if (nm->hwndFrom != list) return CDRF_DODEFAULT;
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
      if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        ++rowsDrawn;
        cd->clrTextBk = RowColour(static_cast<int>(cd->nmcd.dwItemSpec));
      }
      return CDRF_DODEFAULT;
    };
    header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    g_headerProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountHeaderPaints)));
    RECT hr;
    GetWindowRect(header, &hr);
    headerHeight = hr.bottom - hr.top;
    rowHeight = ItemRect(1).top - ItemRect(0).top;
    perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    SetFocus(list);
    InvalidateRect(list, nullptr, TRUE);
    wmtest::Pump();
    screentest::Compose();
  }

  // The rows the screen shows whole, as the first one's number: -1 when a
  // row is not the one after the row above it (blank, or shown twice), or
  // the header is not there.
  int ShownTop() {
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    const int headerY = origin.y + headerHeight / 2;
    int face = 0, dark = 0;
    for (int x = origin.x; x < origin.x + 3 * kColumnWidth; ++x) {
      const COLORREF c = screentest::Pixel(x, headerY);
      face += c == GetSysColor(COLOR_BTNFACE);
      dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
    }
    if (face < kColumnWidth || dark == 0) return -1;
    const int x = origin.x + kColumnWidth - 4;  // right of the first cell's text
    const int first = RowOfColour(screentest::Pixel(x, origin.y + headerHeight + rowHeight / 2));
    if (first < 0) return -1;
    for (int k = 1; k < perPage; ++k)
      if (RowOfColour(screentest::Pixel(x, origin.y + headerHeight + k * rowHeight + rowHeight / 2)) != first + k)
        return -1;
    return first;
  }

  void Wheel(int notches) {
    POINT c{100, 100};
    ClientToScreen(list, &c);
    platform::display::InjectMouseWheel(notches * WHEEL_DELTA, c.x, c.y);
    wmtest::Pump();
  }

  HWND header = nullptr;
  int headerHeight = 0, rowHeight = 0, perPage = 0;
  int rowsDrawn = 0;
};

// Twelve steps of the wheel down and twelve back, as a hand gives them.
TEST_F(ListScrollTest, EachWheelStepShowsWholeAndPaintsOnlyWhatItUncovers) {
  MakeFilledList();
  ASSERT_GT(perPage, 6);
  ASSERT_EQ(ShownTop(), 0);
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int frames = 0;
  std::string halfDone;
  wmtest::FrameGrabber grabber([&](const RECT&) {
    ++frames;
    if (ShownTop() < 0 && halfDone.empty()) halfDone = "a frame at top " + std::to_string(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  });
  for (int step = 0; step < 24; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int before = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    rowsDrawn = 0;
    g_headerPaints = 0;
    Wheel(step < 12 ? -1 : 1);
    const int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    EXPECT_EQ(std::abs(top - before), static_cast<int>(lines));
    // The uncovered rows, and the row cut at the bottom edge.
    EXPECT_GE(rowsDrawn, static_cast<int>(lines));
    EXPECT_LE(rowsDrawn, static_cast<int>(lines) + 1);
    EXPECT_EQ(g_headerPaints, 0);
    platform::display::ComposeCommitted();
    EXPECT_EQ(ShownTop(), top);
  }
  EXPECT_GE(frames, 24);
  EXPECT_EQ(halfDone, "") << "of " << frames << " frames";
  EXPECT_TRUE(platform::SaveScreenForInspection("listview_scrolled_back.png"));
  SetWindowLongPtrW(header, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_headerProc));
}

}  // namespace
