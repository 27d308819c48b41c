// A picture of the list controls: a list box, a dropped combo box and a
// scrolled window, composed headless and saved for looking at.
#include <sys/stat.h>

#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

// Both tests fill list controls by message inside a visible frame, then compose the screen into
// memory and judge the pixels. Pump comes first so that pending work is done, then
// InvalidateScreen and ComposeScreen, and only then is ScreenSurface read. Item rectangles come
// back in client coordinates, so each sampled point passes through ClientToScreen before the
// lookup. The first test checks one highlighted pixel and saves a picture; the second scans whole
// rows at three font sizes.
TEST_F(WmTest, ListControlsScreenshot) {
  HWND frame = Make(0, u"WmTestA", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 560, 240, nullptr,
                    nullptr, u"列表控件");
  // A negative height asks for a character height of 12 pixels, not a cell height.
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HWND lb = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                            10, 10, 160, 150, frame, reinterpret_cast<HMENU>(1), nullptr, nullptr);
  SendMessageA(lb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const char* s : {"张三", "李四", "王五", "赵六", "Alice", "Bob", "陈七", "周八", "吴九", "郑十", "孙一"})
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  // The index counts sorted positions, not the order of adding: with letters before hanzi and
  // hanzi by pinyin, 3 is 李四, after Alice, Bob and 陈七.
  SendMessageA(lb, LB_SETCURSEL, 3, 0);
  // The height of 200 covers the dropped list as well as the closed box.
  HWND cb = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 190, 10, 160, 200,
                            frame, reinterpret_cast<HMENU>(2), nullptr, nullptr);
  SendMessageA(cb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const char* s : {"金卡会员", "银卡会员", "普通会员", "VIP"}) SendMessageA(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageA(cb, CB_SETCURSEL, 1, 0);
  HWND scrolled = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL |
                                  LBS_NOINTEGRALHEIGHT, 370, 10, 170, 150, frame, reinterpret_cast<HMENU>(3), nullptr, nullptr);
  SendMessageA(scrolled, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (int i = 0; i < 40; ++i) {
    char s[64];
    snprintf(s, sizeof(s), "第 %d 行 —— a rather long line of text", i + 1);
    SendMessageA(scrolled, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // A list box does not work out a horizontal extent from its strings. 400 is wider than the 170
  // pixel control, which gives the scroll to 60 below some range to move in.
  SendMessageA(scrolled, LB_SETHORIZONTALEXTENT, 400, 0);
  SendMessageA(scrolled, LB_SETTOPINDEX, 12, 0);
  SendMessageA(scrolled, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), 0);
  HWND sb = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 180, 340, 17, frame,
                            reinterpret_cast<HMENU>(4), nullptr, nullptr);
  // Range 0 to 99, page 20, position 30. The furthest reachable position is 99 - 20 + 1 = 80, so
  // 30 is kept as given.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 20, 30, 0};
  SetScrollInfo(sb, SB_CTL, &si, TRUE);
  made_.insert(made_.end(), {lb, cb, scrolled, sb});
  SetForegroundWindow(frame);
  SetFocus(cb);
  Pump();
  SendMessageA(cb, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  COMBOBOXINFO info{sizeof(info)};
  // Everything below works on info.hwndList, so a failure here has to end the test.
  ASSERT_TRUE(GetComboBoxInfo(cb, &info));
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  // The rectangle takes in the whole frame, whose far corner is at 40 + 560 = 600 and 40 + 240 =
  // 280.
  platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
  platform::display::ComposeScreen();
  // The dropped list shows its selected item highlighted.
  RECT item;
  SendMessageA(info.hwndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  // Five pixels in from the right edge is clear of the text: four characters of 12 pixels take
  // about 48 of a list some 160 wide. The sample is therefore bare highlight, not a glyph.
  POINT p{item.right - 5, (item.top + item.bottom) / 2};
  ClientToScreen(info.hwndList, &p);
  auto s = platform::ScreenSurface();
  EXPECT_EQ(s->ToColor(s->Get(p.x, p.y)), GetSysColor(COLOR_HIGHLIGHT));
  // Saved before the list is closed again, so that the picture shows it dropped.
  EXPECT_TRUE(platform::SaveScreenForInspection("lists.png"));
  SendMessageA(cb, CB_SHOWDROPDOWN, FALSE, 0);
  DeleteObject(font);
}

TEST_F(WmTest, ListRowsOfHanCharactersAreWholeAndABlankRowApart) {
  // Rows of the same text, as the screen shows them: every row inked alike
  // (none cut short by the row below or the list's bottom edge), and each
  // row's last pixel row blank, so that neighbouring rows do not touch.
  HWND frame = Make(0, u"WmTestA", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 300, 240);
  for (int px : {12, 14, 16}) {
    HFONT font = CreateFontA(-px, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    // No LBS_NOINTEGRALHEIGHT here, so the list has to trim itself. A height of 107 less a 2 pixel
    // edge above and below leaves 103, which is no multiple of 12, 14 or 16.
    HWND lb = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 107, frame,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SendMessageA(lb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (int i = 0; i < 12; ++i) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("黑鼎疆量器国"));
    Pump();
    platform::display::InvalidateScreen(RECT{0, 0, 1280, 800});
    platform::display::ComposeScreen();
    auto s = platform::ScreenSurface();
    // Whatever differs from this colour counts as ink. That works because no item is selected, so
    // no row has a highlight behind it.
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    RECT client;
    GetClientRect(lb, &client);
    const int item = static_cast<int>(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(item, px);
    EXPECT_EQ(client.bottom % item, 0) << px << "px: the list shows whole rows";
    std::string first;
    // At most 107 / 12 = 8 rows fit and the list holds 12 strings, so each index tried has an
    // item.
    for (int i = 0; i < client.bottom / item; ++i) {
      RECT r;
      SendMessageA(lb, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      std::string rows;  // '#' for each pixel row of the item holding ink
      for (int y = r.top; y < r.bottom; ++y) {
        bool ink = false;
        for (int x = r.left; x < r.right && !ink; ++x) {
          POINT p{x, y};
          ClientToScreen(lb, &p);
          ink = s->ToColor(s->Get(p.x, p.y)) != back;
        }
        rows += ink ? '#' : '.';
      }
      if (i == 0) first = rows;
      EXPECT_EQ(rows, first) << px << "px row " << i;
      EXPECT_EQ(rows.back(), '.') << px << "px row " << i << ": " << rows;
      // Wholly blank rows would equal one another and end in '.', passing both checks above, so
      // some ink is required as well.
      EXPECT_NE(rows.find('#'), std::string::npos) << px << "px row " << i;
    }
    // The list goes before the font it draws with, and the next size starts with a fresh list.
    DestroyWindow(lb);
    DeleteObject(font);
  }
}

}  // namespace
