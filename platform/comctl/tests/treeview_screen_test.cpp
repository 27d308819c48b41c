// A screenshot of the tree, tab, status, progress, up-down and trackbar
// controls together, with Chinese texts, as a headless PNG.
#include <sys/stat.h>

#include <cstring>

#include "platform/comctl/tests/treeview_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/user/tests/screen_pixels.h"

namespace {

using cctest::CcFixture;

// Lays out the controls in one frame, composes the screen and checks chosen pixels before saving
// the picture. The controls are made and filled first, then the tree takes the focus, the messages
// are pumped, and Compose builds the image that the ClientCount and ClientPixel calls read. State
// set after that would not be in the picture. The colour checks stay clear of borders and block
// edges, so they hold without fixing the exact layout.
TEST_F(CcFixture, ScreenshotOfTreeTabStatusProgressUpDownTrackbar) {
  HWND frame = Make(0, u"WmTestA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 660, 470, nullptr, nullptr,
                    u"客户资料 - 通用控件");
  // MakeChild creates under parent, so this stands in for MakeParent. The frame has no callback,
  // so no notifications are recorded here.
  parent = frame;
  // The tree placed over the tab is its sibling, not its child; WS_CLIPSIBLINGS keeps the tab from
  // painting over it.
  HWND tab = MakeChild(WC_TABCONTROLW, WS_CLIPSIBLINGS, 8, 8, 300, 300, 10);
  for (const char16_t* t : {u"基本资料", u"订单", u"回访记录"}) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPWSTR>(t);
    // An index past the end appends, so 100 keeps the tabs in the order of the list.
    SendMessageW(tab, TCM_INSERTITEMW, 100, reinterpret_cast<LPARAM>(&it));
  }
  SendMessageW(tab, TCM_SETCURSEL, 1, 0);
  // The tab's own rectangle in frame coordinates: 8 + 300 = 308. With FALSE, TCM_ADJUSTRECT
  // shrinks it to the display area, which can place the tree directly because both controls share
  // one parent.
  RECT area{8, 8, 308, 308};
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));

  tree = MakeChild(WC_TREEVIEWW, WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                   area.left, area.top, area.right - area.left, area.bottom - area.top, 11);
  auto add = [&](const char16_t* text, HTREEITEM under) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = under;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  };
  HTREEITEM all = add(u"全部客户", TVI_ROOT);
  HTREEITEM y2009 = add(u"二〇〇九年", all);
  add(u"张伟 & 李娜", y2009);
  HTREEITEM pick = add(u"王强 & 刘芳", y2009);
  add(u"陈杰 & 杨丽", y2009);
  HTREEITEM y2008 = add(u"二〇〇八年", all);
  add(u"赵磊 & 周敏", y2008);
  add(u"会员卡", TVI_ROOT);
  add(u"短信回访", TVI_ROOT);
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(all));
  // The year above this item was never expanded by hand; selecting the item opens it. The other
  // year stays closed, but its own row is on show and serves below as the unselected sample.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(pick));

  HWND progress = MakeChild(PROGRESS_CLASSW, 0, 324, 30, 300, 18, 12);
  // The range is left at its default of 0 to 100, so positions read as percentages.
  SendMessageW(progress, PBM_SETPOS, 65, 0);
  HWND smooth = MakeChild(PROGRESS_CLASSW, PBS_SMOOTH, 324, 56, 300, 18, 13);
  SendMessageW(smooth, PBM_SETPOS, 40, 0);
  SendMessageW(smooth, PBM_SETBARCOLOR, 0, RGB(0, 128, 0));

  // Must come right before the up-down: UDS_AUTOBUDDY takes the window that precedes it as its
  // buddy, and UDS_SETBUDDYINT then writes the position into it.
  HWND edit = MakeChild(WC_EDITW, WS_BORDER, 324, 90, 100, 22, 14);
  MakeChild(UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 22, 15);
  // The 32-bit form is needed because 100000 does not fit in the 16-bit halves of UDM_SETRANGE.
  SendMessageW(GetDlgItem(frame, 15), UDM_SETRANGE32, 0, 100000);
  SendMessageW(GetDlgItem(frame, 15), UDM_SETPOS32, 0, 12800);
  (void)edit;

  HWND track = MakeChild(TRACKBAR_CLASSW, TBS_AUTOTICKS | TBS_ENABLESELRANGE, 324, 130, 300, 40, 16);
  SendMessageW(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
  SendMessageW(track, TBM_SETSEL, TRUE, MAKELPARAM(4, 12));
  SendMessageW(track, TBM_SETPOS, TRUE, 8);
  HWND vtrack = MakeChild(TRACKBAR_CLASSW, TBS_VERT | TBS_BOTH | TBS_AUTOTICKS, 324, 180, 40, 130, 17);
  SendMessageW(vtrack, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessageW(vtrack, TBM_SETPOS, TRUE, 3);

  HWND buttons = MakeChild(WC_TABCONTROLW, TCS_BUTTONS, 380, 190, 240, 60, 18);
  for (const char16_t* t : {u"日", u"周", u"月", u"年"}) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPWSTR>(t);
    SendMessageW(buttons, TCM_INSERTITEMW, 100, reinterpret_cast<LPARAM>(&it));
  }

  // Zero position and size are fine, since a status bar places itself along the bottom of its
  // parent.
  HWND status = MakeChild(STATUSCLASSNAMEW, SBARS_SIZEGRIP, 0, 0, 0, 0, 19, u"就绪");
  // Right edges of the parts, not widths; -1 runs the last part to the end of the bar.
  int edges[] = {200, 400, -1};
  SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
  SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"客户：1,024 位"));
  // The part index and the drawing style share wParam, so this is part 2 drawn raised. The leading
  // tab centres the text.
  SendMessageW(status, SB_SETTEXTW, 2 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"\t2009-03-14"));

  // Without the focus, TVS_SHOWSELALWAYS would draw the selection in a duller colour and the
  // highlight counts below would fail.
  SetFocus(tree);
  wmtest::Pump();
  screentest::Compose();

  // The selected item of the focused tree: highlighted, with its text over
  // the highlight; an item not selected keeps the window colour under its
  // text. (Text is smoothed, so it is counted as what differs from the fill.)
  auto textRect = [&](HTREEITEM item) {
    RECT rc{};
    std::memcpy(&rc, &item, sizeof item);  // the item goes in where the rectangle comes back
    // TRUE asks for the text's rectangle and not the whole row, so lines and buttons stay out of
    // the counts.
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rc)));
    return rc;
  };
  RECT sel = textRect(pick);
  int selArea = (sel.right - sel.left) * (sel.bottom - sel.top);
  // The letters cover part of the highlight, so more than half of the area is asked for, not the
  // whole. The 20 other pixels on the next line show that text was drawn.
  EXPECT_GT(screentest::ClientCount(tree, sel, GetSysColor(COLOR_HIGHLIGHT)), selArea / 2);
  EXPECT_GT(screentest::ClientCountOther(tree, sel, GetSysColor(COLOR_HIGHLIGHT)), 20);
  RECT other = textRect(y2008);
  EXPECT_EQ(screentest::ClientCount(tree, other, GetSysColor(COLOR_HIGHLIGHT)), 0);
  EXPECT_GT(screentest::ClientCountOther(tree, other, GetSysColor(COLOR_WINDOW)), 20);

  // The smooth bar is green to 40 % of its inside and no further.
  RECT bar;
  GetClientRect(smooth, &bar);
  int midY = (bar.top + bar.bottom) / 2;
  // For a client 300 wide the samples are at x = 60 and x = 180, well to either side of the fill's
  // end near 120, so the border cannot tip the result.
  EXPECT_EQ(screentest::ClientPixel(smooth, bar.right * 20 / 100, midY), RGB(0, 128, 0));
  EXPECT_NE(screentest::ClientPixel(smooth, bar.right * 60 / 100, midY), RGB(0, 128, 0));
  // The stepped bar shows blocks in the highlight colour up to 65 %.
  GetClientRect(progress, &bar);
  // The blocks have gaps between them, so a single pixel could miss; an area is counted instead.
  // Stopping at 60 % and starting again at 70 % leaves room for the block that lies across 65 %.
  EXPECT_GT(screentest::ClientCount(progress, RECT{0, 0, bar.right * 60 / 100, bar.bottom},
                                    GetSysColor(COLOR_HIGHLIGHT)),
            0);
  EXPECT_EQ(screentest::ClientCount(progress, RECT{bar.right * 70 / 100, 0, bar.right, bar.bottom},
                                    GetSysColor(COLOR_HIGHLIGHT)),
            0);

  // The status bar's second part holds its text.
  RECT part{};
  SendMessageW(status, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
  // Takes off the part's border, whose light and dark lines would otherwise be counted as text.
  InflateRect(&part, -2, -2);
  EXPECT_GT(screentest::ClientCountOther(status, part, GetSysColor(COLOR_BTNFACE)), 20);
  EXPECT_TRUE(platform::SaveScreenForInspection("treetab.png"));
}

}  // namespace
