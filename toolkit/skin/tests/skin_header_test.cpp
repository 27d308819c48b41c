// The header object: item states under the mouse, the trailing strip,
// owner-drawn items, sort arrows, images and the filter bar.
#include <gtest/gtest.h>

#include "platform/comctl/ccnotify.h"
#include "platform/comctl/headerctl.h"
#include "platform/comctl/imagelist.h"
#include "platform/user/ownerdraw.h"
#include "toolkit/skin/skin_header.h"
#include "toolkit/skin/tests/skin_control_fixture.h"

using namespace skintest;

namespace {

// Checks what a skinned header control paints. Most tests create a real header under a parent
// window, drive it with mouse or control messages, print it into a canvas and compare single
// pixels with the colour a part should have in a given state. The parent's window procedure shares
// two globals with the tests: the item states it was sent and the answer it gives to WM_DRAWITEM.
// The fixture resets both before each test. The arrow's horizontal position is also checked by
// direct calls, with no window.
constexpr COLORREF kImageColor = RGB(250, 0, 0);

// The background expected of an item: the tests use state 1 at rest, 2 under the mouse and 3 while
// pressed.
COLORREF ItemColor(int state) { return PartColor(kTagHeader, 1, state); }

std::vector<UINT> g_drawItemStates;
bool g_answerDrawItem = true;

// Owner-drawn items are offered to the header's parent, so this has to be the parent's procedure.
// It draws nothing itself, so whatever appears on the item comes from the skin; returning FALSE
// makes the request count as unanswered.
LRESULT CALLBACK HeaderParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType == ODT_HEADER) {
      g_drawItemStates.push_back(dis->itemState);
      return g_answerDrawItem;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

class SkinHeader : public ControlSkinTest {
 protected:
  void SetUp() override {
    ControlSkinTest::SetUp();
    static bool registered = false;
    // A window class name can be registered only once in a process, while SetUp runs for each
    // test.
    if (!registered) {
      WNDCLASSA wc = {};
      wc.lpfnWndProc = &HeaderParentProc;
      wc.lpszClassName = "SkinHeaderParent";
      RegisterClassA(&wc);
      registered = true;
    }
    g_drawItemStates.clear();
    // The owner-draw test leaves this false after its last round.
    g_answerDrawItem = true;
  }
  // A header of 300 x 24 with items of 100 at 0 and 100.
  HWND Header(DWORD style = 0, int fmt0 = HDF_STRING, const char* text0 = "") {
    // The items cover 0 to 200 of the header's 300 pixels, which leaves 200 to 300 as the trailing
    // strip. The texts default to empty so that probes in the middle of an item meet its
    // background and not a glyph.
    HWND parent = Make("SkinHeaderParent", WS_POPUP | WS_VISIBLE, 0, 400, 100);
    HWND header = Track(CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 24, parent,
                                        nullptr, nullptr, nullptr));
    SendMessageA(header, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (int i = 0; i < 2; ++i) {
      HDITEMA item = {};
      item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
      item.cxy = 100;
      item.fmt = i == 0 ? fmt0 : HDF_STRING;
      item.pszText = const_cast<char*>(i == 0 ? text0 : "");
      SendMessageA(header, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    return header;
  }
};

TEST_F(SkinHeader, ItemsAreHotUnderTheMouseAndPressedWhileTheButtonIsDown) {
  Load();
  HWND header = Header();
  Canvas canvas(300, 24);
  Print(header, canvas);
  EXPECT_EQ(canvas.At(50, 12), ItemColor(1));
  EXPECT_EQ(canvas.At(150, 12), ItemColor(1));
  EXPECT_EQ(canvas.At(250, 12), PartColor(kTagHeader, 0, 1));  // the trailing strip
  SendMessageA(header, WM_MOUSEMOVE, 0, MAKELPARAM(150, 12));
  Print(header, canvas);
  EXPECT_EQ(canvas.At(50, 12), ItemColor(1));
  EXPECT_EQ(canvas.At(150, 12), ItemColor(2));
  SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 12));
  Print(header, canvas);
  EXPECT_EQ(canvas.At(150, 12), ItemColor(3));
  // The button goes up before the mouse leaves, so both the press and the hover have ended when
  // the item is expected back in state 1.
  SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(150, 12));
  SendMessageA(header, WM_MOUSELEAVE, 0, 0);
  Print(header, canvas);
  EXPECT_EQ(canvas.At(150, 12), ItemColor(1));
}

TEST_F(SkinHeader, ItemsPastTheRightEdgeAreNeitherDrawnNorMeasured) {
  Load();
  HWND header = Header();
  // The header ends inside the second item: no strip after it; shrunk to
  // the first item, the second is outside and the strip starts at 100.
  SetWindowPos(header, nullptr, 0, 0, 150, 24, SWP_NOMOVE | SWP_NOZORDER);
  Canvas canvas(150, 24);
  Print(header, canvas);
  EXPECT_EQ(canvas.At(149, 12), ItemColor(1));
  SetWindowPos(header, nullptr, 0, 0, 100, 24, SWP_NOMOVE | SWP_NOZORDER);
  Canvas narrow(100, 24);
  Print(header, narrow);
  EXPECT_EQ(narrow.At(99, 12), ItemColor(1));
}

TEST_F(SkinHeader, AnAnsweredDrawItemKeepsOnlyTheSkinnedBackground) {
  Load();
  for (bool answer : {true, false}) {
    g_answerDrawItem = answer;
    g_drawItemStates.clear();
    HWND header = Header(0, HDF_OWNERDRAW | HDF_SORTUP, "WWWWWW");
    SendMessageA(header, WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 12));
    Canvas canvas(300, 24);
    Print(header, canvas);
    // Only item 0 has HDF_OWNERDRAW, so one print gives one request. The comparison below is
    // exact: a further state bit beside ODS_SELECTED would fail it.
    ASSERT_EQ(g_drawItemStates.size(), 1u);
    EXPECT_EQ(g_drawItemStates[0], (UINT)ODS_SELECTED);
    // Counts the pixels of item 0 that are not the pressed background. An answered request must
    // leave none, although the item has both a caption and a sort arrow.
    int other = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 100; ++x) other += canvas.At(x, y) != ItemColor(3);
    // Unanswered, the item gets its caption and arrow.
    EXPECT_EQ(other == 0, answer) << answer;
    // Ends the press, so that the next round's header does not start with this one still held.
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(50, 12));
  }
}

TEST_F(SkinHeader, SortArrowsStayWithinTheItem) {
  // Caption, then six edges and nine pixels; at most 12 from the right,
  // at least 6 from the left.
  struct Row {
    int left, right, caption, x;
  } rows[] = {
      {0, 200, 30, 51},    // after the caption
      {0, 60, 30, 48},     // pushed back to right - 12
      {100, 110, 30, 106},  // never left of left + 6
      {0, 200, 0, 21},
  };
  // The last argument is the edge width, 2, so the first row gives 0 + 30 + 6 * 2 + 9 = 51. In the
  // third row 100 + 30 + 21 = 151 is cut to 110 - 12 = 98 and then raised to 106: the left limit
  // wins when an item is too narrow for both.
  for (const Row& row : rows)
    EXPECT_EQ(KTSkinHeaderSortArrowX(row.left, row.right, row.caption, 2), row.x) << row.right << " " << row.caption;
}

TEST_F(SkinHeader, SortArrowPointsTheWayOfTheSort) {
  Load();
  const COLORREF shadow = KTSkinManager()->GetMetrics()->GetColor(COLOR_BTNSHADOW);
  // No caption: the arrow's tip at x = 21, its centre y = (0 + 24 - 2) / 2.
  for (int fmt : {HDF_SORTUP, HDF_SORTDOWN}) {
    HWND header = Header(0, HDF_STRING | fmt);
    Canvas canvas(300, 24);
    Print(header, canvas);
    const bool up = fmt == HDF_SORTUP;
    // The up arrow has its tip at (21, 9) and reaches x = 18 three rows lower, at y = 12; the down
    // arrow mirrors this about y = 11, from 13 to 10. The last check fails for an arrow pointing
    // the wrong way.
    EXPECT_EQ(canvas.At(21, up ? 9 : 13), shadow) << fmt;
    EXPECT_EQ(canvas.At(18, up ? 12 : 10), shadow) << fmt;
    EXPECT_NE(canvas.At(18, up ? 10 : 12), shadow) << fmt;
    DestroyWindow(header);
  }
}

TEST_F(SkinHeader, ImagesKeepTheirMargins) {
  Load();
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r = {0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(kImageColor);
    FillRect(dc, &r, red);
    DeleteObject(red);
    // The bitmap must be out of the DC before the image list can read it.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  ImageList_Add(images, bitmap, nullptr);
  // ImageList_Add copies the pixels, so the bitmap is no longer needed.
  DeleteObject(bitmap);
  struct Row {
    // A margin of 0 means that none is set and the default of three edges, 6, applies. On the
    // right the image starts at two margins plus 9, the caption being empty: 2 * 6 + 9 = 21, or 2
    // * 3 + 9 = 15.
    int fmt, margin, imageLeft;
  } rows[] = {
      {HDF_IMAGE, 0, 6},                          // three edges
      {HDF_IMAGE, 3, 3},
      {HDF_IMAGE | HDF_BITMAP_ON_RIGHT, 0, 21},   // after two margins and the caption
      {HDF_IMAGE | HDF_BITMAP_ON_RIGHT, 3, 15},
  };
  for (const Row& row : rows) {
    HWND header = Header(0, HDF_STRING | row.fmt);
    HDITEMA item = {};
    item.mask = HDI_IMAGE;
    item.iImage = 0;
    SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageA(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    if (row.margin) SendMessageA(header, HDM_SETBITMAPMARGIN, row.margin, 0);
    Canvas canvas(300, 24);
    Print(header, canvas);
    EXPECT_EQ(canvas.At(row.imageLeft, 12), kImageColor) << row.fmt << " " << row.margin;
    // The pixels just before and just after the image pin both its position and its width of 16.
    EXPECT_EQ(canvas.At(row.imageLeft - 1, 12), ItemColor(1)) << row.fmt << " " << row.margin;
    EXPECT_EQ(canvas.At(row.imageLeft + 16, 12), ItemColor(1)) << row.fmt << " " << row.margin;
    DestroyWindow(header);
  }
  // The rows share one list, so it goes only after the last header is destroyed.
  ImageList_Destroy(images);
}

TEST_F(SkinHeader, AFilterBarLeavesTheLowerHalfToTheControl) {
  Load();
  for (DWORD version : {0x60000u, 0x50000u}) {
    ManagerSystem::Set(KTSkinManager(), version, false);
    HWND header = Header(HDS_FILTERBAR);
    SetWindowPos(header, nullptr, 0, 0, 300, 40, SWP_NOMOVE | SWP_NOZORDER);
    Canvas canvas(300, 40);
    Print(header, canvas);
    EXPECT_EQ(canvas.At(50, 5), ItemColor(1)) << version;
    // From 5.80 items end at (40 - 1) / 2; below, the filters are the
    // control's.
    EXPECT_EQ(canvas.At(50, 18), ItemColor(1)) << version;
    // At height 40 the items end at 39 / 2 = 19, so row 18 is their last and row 19 the first
    // below them. With version 0x50000 the item background is expected to run on through rows 19
    // and 30.
    EXPECT_EQ(canvas.At(50, 19) == ItemColor(1), version < kSkinComCtlVersionFilterBar) << version;
    EXPECT_EQ(canvas.At(50, 30) == ItemColor(1), version < kSkinComCtlVersionFilterBar) << version;
    DestroyWindow(header);
  }
}
