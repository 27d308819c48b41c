// The toolbar: custom-draw stages, button rectangles with texts in the list
// style, check groups and WM_COMMAND on clicks, drop-down buttons, hot
// tracking, records in both character sets, and its tooltip.
#include <cstring>

#include "platform/comctl/tests/toolbar_fixture.h"

using bartest::BarFixture;

namespace {

// Builds a toolbar inside the fixture's recording parent, drives it with messages and injected
// mouse input, and compares its answers with what the parent recorded. Btn makes the button
// records, MakeToolbar creates the parent and the bar, and Add puts the records in. Rect then asks
// the bar where a button lies, so clicks and moves follow the current layout. These helpers share
// tb, so MakeToolbar has to run first. Notes and commands pile up until a test clears them, which
// is why some counts cover the whole test so far.
TBBUTTON Btn(int image, int id, BYTE style = BTNS_BUTTON, INT_PTR text = -1, BYTE state = TBSTATE_ENABLED) {
  TBBUTTON b{};
  b.iBitmap = image;
  b.idCommand = id;
  b.fsState = state;
  b.fsStyle = style;
  // Derived from the id so that a test can recognise the record when it reads it back: id 3 gives
  // 30, id 1 gives 10.
  b.dwData = static_cast<DWORD_PTR>(id * 10);
  // Either an index into the strings added with TB_ADDSTRINGW, a pointer to a text cast to a
  // number, or -1 for no text.
  b.iString = text;
  return b;
}

class ToolbarTest : public BarFixture {
 protected:
  HWND MakeToolbar(DWORD style, bool ansiParent = false) {
    MakeParent(ansiParent);
    tb = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 500, 30, parent,
                         reinterpret_cast<HMENU>(300), nullptr, nullptr);
    EXPECT_NE(tb, nullptr);
    SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The control's own standard images. They start at index 0, so the STD_ constants serve
    // directly as image numbers in Btn.
    TBADDBITMAP ab{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    EXPECT_EQ(0, SendMessageW(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)));
    // Added again, the same bitmap answers its first index.
    EXPECT_EQ(0, SendMessageW(tb, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)));
    wmtest::Pump();
    return tb;
  }
  void Add(std::initializer_list<TBBUTTON> buttons) {
    std::vector<TBBUTTON> v(buttons);
    ASSERT_TRUE(SendMessageW(tb, TB_ADDBUTTONSW, v.size(), reinterpret_cast<LPARAM>(v.data())));
    wmtest::Pump();
  }
  RECT Rect(int index) {
    RECT rc{};
    // Takes a position, not a command id, and answers in the bar's client coordinates, which Click
    // and MoveTo expect. A hidden button has no rectangle and the message answers FALSE.
    SendMessageW(tb, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  void ClickButton(int index, int dx = 0) {
    RECT rc = Rect(index);
    // Click also moves the clock past the double-click time, so two calls on one button count as
    // two single clicks.
    Click(tb, (rc.left + rc.right) / 2 + dx, (rc.top + rc.bottom) / 2);
  }
  HWND tb = nullptr;
};

TEST_F(ToolbarTest, CustomDrawStagesComeInOrder) {
  // TBSTYLE_CUSTOMERASE brings the two erase stages; CCS_NORESIZE keeps the bar at the 500 by 30
  // it was created with.
  MakeToolbar(TBSTYLE_FLAT | TBSTYLE_CUSTOMERASE | CCS_NODIVIDER | CCS_NORESIZE);
  // State 0 lacks TBSTATE_ENABLED, so 103 is the disabled button.
  Add({Btn(STD_CUT, 101), Btn(0, 0, BTNS_SEP), Btn(STD_COPY, 102), Btn(STD_PASTE, 103, BTNS_BUTTON, -1, 0)});
  // What comes next depends on these answers: a later stage is sent when the earlier one asked for
  // it. 102 answers CDRF_SKIPDEFAULT without asking for a post-paint, so it has a single entry in
  // the list below.
  answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMTBCUSTOMDRAW*>(nm);
    switch (cd->nmcd.dwDrawStage) {
      case CDDS_PREERASE:
        return CDRF_NOTIFYPOSTERASE;
      case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
      case CDDS_ITEMPREPAINT:
        EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), cd->clrText);
        return cd->nmcd.dwItemSpec == 102 ? CDRF_SKIPDEFAULT : CDRF_NOTIFYPOSTPAINT;
      default:
        return 0;
    }
  };
  notes.clear();
  // RDW_UPDATENOW paints before the call returns, so the notes are complete without a pump.
  RedrawWindow(tb, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  std::vector<std::pair<DWORD, DWORD_PTR>> got;
  // The item number is compared for item stages; for the stages of the whole bar it is replaced by
  // 0.
  for (const auto& n : Of(NM_CUSTOMDRAW)) got.push_back({n.stage, n.stage & CDDS_ITEM ? n.item : 0});
  // Nine entries: two for erasing, two around the painting, two each for 101 and 103, one for 102
  // and none for the separator.
  std::vector<std::pair<DWORD, DWORD_PTR>> want = {
      {CDDS_PREERASE, 0},       {CDDS_POSTERASE, 0},       {CDDS_PREPAINT, 0},
      {CDDS_ITEMPREPAINT, 101}, {CDDS_ITEMPOSTPAINT, 101}, {CDDS_ITEMPREPAINT, 102},
      {CDDS_ITEMPREPAINT, 103}, {CDDS_ITEMPOSTPAINT, 103}, {CDDS_POSTPAINT, 0}};
  EXPECT_EQ(want, got);
  // The disabled button's state says so, and only its.
  for (const auto& n : Of(NM_CUSTOMDRAW)) {
    if (n.stage != CDDS_ITEMPREPAINT) continue;
    EXPECT_EQ(n.item == 103, (n.itemState & CDIS_DISABLED) != 0) << n.item;
  }
  // WM_PRINTCLIENT paints the same way into the DC given.
  notes.clear();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(GetDC(nullptr), 500, 30);
  HGDIOBJ old = SelectObject(dc, bmp);
  SendMessageW(tb, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // The same nine notifications by count; their order and items are not compared here.
  EXPECT_EQ(want.size(), Of(NM_CUSTOMDRAW).size());
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST_F(ToolbarTest, ListStyleButtonsPutTheirTextRightOfTheImage) {
  MakeToolbar(TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER | CCS_NORESIZE);
  // Two strings in one buffer, each ending in a zero; the literal's own zero adds the second one
  // that ends the list. They get the indexes 0 and 1 used below.
  INT_PTR first = SendMessageW(tb, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"新建\0打开会员档案\0"));
  ASSERT_EQ(0, first);
  Add({Btn(STD_FILENEW, 1, BTNS_BUTTON, 0), Btn(STD_FILEOPEN, 2, BTNS_BUTTON, 1), Btn(0, 0, BTNS_SEP),
       Btn(STD_FILESAVE, 3, BTNS_AUTOSIZE, reinterpret_cast<INT_PTR>(u"存"))});
  RECT a = Rect(0), b = Rect(1), sep = Rect(2), c = Rect(3);
  LRESULT size = SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0);
  int textH = 0;
  {
    HDC dc = GetDC(tb);
    HGDIOBJ o = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    textH = tm.tmHeight;
    SelectObject(dc, o);
    ReleaseDC(tb, dc);
  }
  LRESULT pad = SendMessageW(tb, TB_GETPADDING, 0, 0);
  EXPECT_EQ(7, LOWORD(pad));
  EXPECT_EQ(6, HIWORD(pad));
  // The taller of image and text plus the vertical padding: a text 12 high gives 16 + 6 = 22, one
  // 20 high gives 26.
  EXPECT_EQ(std::max(16, textH) + 6, HIWORD(size));
  EXPECT_EQ(0, a.left);
  EXPECT_EQ(a.right, b.left);  // buttons sized alike, side by side
  EXPECT_EQ(a.right - a.left, b.right - b.left);
  EXPECT_EQ(LOWORD(size), a.right - a.left);
  EXPECT_GT(a.right - a.left, 16 + 7 + 4 + 2 * textH);  // room for the longest text
  EXPECT_EQ(b.right, sep.left);
  // For a separator the image field is a width; 0 gives the default of 8.
  EXPECT_EQ(8, sep.right - sep.left);
  EXPECT_EQ(sep.right, c.left);
  EXPECT_LT(c.right - c.left, a.right - a.left);  // autosize: its own text only
  // Texts read back in both sets; a pointer text is the toolbar's own copy.
  char abuf[64] = {};
  // This message takes the command id, unlike TB_GETBUTTON, which takes a position. The length is
  // in bytes: six characters of two bytes make 12.
  EXPECT_EQ(12, SendMessageA(tb, TB_GETBUTTONTEXTA, 2, reinterpret_cast<LPARAM>(abuf)));
  EXPECT_STREQ("打开会员档案", abuf);
  EXPECT_EQ(1, SendMessageW(tb, TB_GETBUTTONTEXTW, 3, 0));
  TBBUTTON got{};
  ASSERT_TRUE(SendMessageW(tb, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(3, got.idCommand);
  EXPECT_EQ(30u, got.dwData);
  EXPECT_EQ(std::u16string(u"存"), reinterpret_cast<const char16_t*>(got.iString));
  EXPECT_EQ(-1, SendMessageW(tb, TB_GETBUTTONTEXTW, 77, 0));
  // Hit tests: a button, a separator, nowhere.
  POINT inA{a.left + 3, a.top + 3}, inSep{sep.left + 2, sep.top + 2}, below{a.left + 3, a.bottom + 40};
  EXPECT_EQ(0, SendMessageW(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&inA)));
  // The separator at position 2 answers -(2 + 1); a point on no button answers -1.
  EXPECT_EQ(-3, SendMessageW(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&inSep)));
  EXPECT_EQ(-1, SendMessageW(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&below)));
  // A hidden button takes no room.
  SendMessageW(tb, TB_HIDEBUTTON, 2, TRUE);
  // Command 2 sits at position 1, so button 0 and the last button now have just the separator's 8
  // pixels between them.
  EXPECT_EQ(Rect(0).right, Rect(3).left - 8);
  EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&a)));
}

TEST_F(ToolbarTest, NonListTextGoesBelowTheImage) {
  MakeToolbar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE);
  Add({Btn(STD_PRINT, 1, BTNS_BUTTON, reinterpret_cast<INT_PTR>(u"打印"))});
  LRESULT size = SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0);
  EXPECT_GT(HIWORD(size), 16 + 6 + 8);
  // Images only: 16 + 7 by 16 + 6.
  TBBUTTONINFOW info{};
  info.cbSize = TBBUTTONINFO_SIZE;
  info.dwMask = TBIF_TEXT;
  info.pszText = const_cast<LPWSTR>(u"");
  ASSERT_TRUE(SendMessageW(tb, TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&info)));
  size = SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0);
  EXPECT_EQ(23, LOWORD(size));
  EXPECT_EQ(22, HIWORD(size));
  // The cbSize marker is checked.
  info.cbSize = 8;
  EXPECT_FALSE(SendMessageW(tb, TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&info)));
  info.cbSize = TBBUTTONINFO_SIZE;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_LPARAM | TBIF_SIZE;
  // With TBIF_BYINDEX the 0 is a position, and the answer is that position too, so 0 means success
  // here.
  EXPECT_EQ(0, SendMessageW(tb, TB_GETBUTTONINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(1, info.idCommand);
  EXPECT_EQ(10u, info.lParam);
  EXPECT_EQ(23, info.cx);
}

TEST_F(ToolbarTest, ClicksCheckGroupsAndSendCommands) {
  MakeToolbar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE);
  // The three neighbouring BTNS_CHECKGROUP buttons at positions 2 to 4 form one group.
  Add({Btn(STD_CUT, 11), Btn(STD_COPY, 12, BTNS_CHECK), Btn(STD_UNDO, 21, BTNS_CHECKGROUP),
       Btn(STD_REDOW, 22, BTNS_CHECKGROUP), Btn(STD_DELETE, 23, BTNS_CHECKGROUP),
       Btn(STD_HELP, 31, BTNS_BUTTON, -1, 0)});
  ClickButton(0);
  ClickButton(1);
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 12, 0));
  ClickButton(1);
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 12, 0));
  ClickButton(3);
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 22, 0));
  ClickButton(4);
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 22, 0));
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 23, 0));
  ClickButton(4);  // a checked group button stays checked
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 23, 0));
  ClickButton(5);  // disabled: nothing
  // The clicks on positions 0, 1, 1, 3, 4 and 4; the repeated click on 23 sends its command
  // although the check does not change.
  std::vector<UINT> want = {MAKEWPARAM(11, 0), MAKEWPARAM(12, 0), MAKEWPARAM(12, 0), MAKEWPARAM(22, 0),
                            MAKEWPARAM(23, 0), MAKEWPARAM(23, 0)};
  EXPECT_EQ(want, commands);
  // Each click: the drag notifications around it, then NM_CLICK.
  EXPECT_EQ(6u, Of(TBN_BEGINDRAG).size());
  EXPECT_EQ(6u, Of(TBN_ENDDRAG).size());
  ASSERT_EQ(6u, Of(NM_CLICK).size());
  EXPECT_EQ(11u, Of(NM_CLICK)[0].item);
  // Pressed and released outside: no command.
  commands.clear();
  RECT rc = Rect(0);
  POINT down{rc.left + 4, rc.top + 4}, up{rc.left + 4, rc.bottom + 30};
  ClientToScreen(tb, &down);
  ClientToScreen(tb, &up);
  using platform::display::MouseButton;
  // Click presses and releases at one point, so this drag is injected by hand, with a pump in
  // between to read the pressed state.
  platform::display::InjectMouseMove(down.x, down.y);
  platform::display::InjectMouseButton(MouseButton::Left, true, down.x, down.y);
  wmtest::Pump();
  EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONPRESSED, 11, 0));
  platform::display::InjectMouseMove(up.x, up.y);
  platform::display::InjectMouseButton(MouseButton::Left, false, up.x, up.y);
  wmtest::Pump();
  EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONPRESSED, 11, 0));
  EXPECT_TRUE(commands.empty());
  // Right click.
  Click(tb, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, true);
  ASSERT_EQ(1u, Of(NM_RCLICK).size());
  EXPECT_EQ(11u, Of(NM_RCLICK)[0].item);
  // The owner may be changed.
  HWND other = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  // The answer is the owner so far. The bar stays where it is, but its commands now go to the new
  // window.
  EXPECT_EQ(parent, reinterpret_cast<HWND>(SendMessageW(tb, TB_SETPARENT, reinterpret_cast<WPARAM>(other), 0)));
  commands.clear();
  ClickButton(0);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(1, wmtest::Count(other, WM_COMMAND));
}

TEST_F(ToolbarTest, DropDownButtonsNotifyInsteadOfCommanding) {
  MakeToolbar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE);
  SendMessageW(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  Add({Btn(STD_PRINT, 41, BTNS_DROPDOWN), Btn(STD_FIND, 42, BTNS_WHOLEDROPDOWN), Btn(STD_HELP, 43)});
  RECT split = Rect(0), whole = Rect(1), plain = Rect(2);
  // The image button's 16 + 7 plus 14 for the arrow part: 37 in all.
  EXPECT_EQ(23 + 14, split.right - split.left);
  EXPECT_GT(whole.right - whole.left, 23);
  EXPECT_EQ(23, plain.right - plain.left);
  // The arrow part drops down; the face is a button.
  Click(tb, split.right - 4, 10);
  ASSERT_EQ(1u, Of(TBN_DROPDOWN).size());
  EXPECT_EQ(41, Of(TBN_DROPDOWN)[0].iItem);
  EXPECT_TRUE(commands.empty());
  // Six pixels from the left lies on the 23 wide face; the click before, four from the right edge,
  // fell within the 14 of the arrow.
  Click(tb, split.left + 6, 10);
  EXPECT_EQ(std::vector<UINT>{MAKEWPARAM(41, 0)}, commands);
  // A whole drop-down drops down wherever it is clicked.
  commands.clear();
  Click(tb, whole.left + 4, 10);
  EXPECT_EQ(2u, Of(TBN_DROPDOWN).size());
  EXPECT_TRUE(commands.empty());
  // Without the arrows, a drop-down button the owner treats as pressed
  // becomes a click.
  SendMessageW(tb, TB_SETEXTENDEDSTYLE, 0, 0);
  answer = [](NMHDR* nm) -> LRESULT { return nm->code == TBN_DROPDOWN ? TBDDRET_TREATPRESSED : 0; };
  // The zero mask above replaced the whole extended style, arrows included, so the rectangle is
  // asked for again.
  Click(tb, Rect(0).left + 4, 10);
  EXPECT_EQ(3u, Of(TBN_DROPDOWN).size());
  EXPECT_EQ(std::vector<UINT>{MAKEWPARAM(41, 0)}, commands);
}

TEST_F(ToolbarTest, HotItemFollowsTheMouseUnlessTheOwnerRefuses) {
  MakeToolbar(TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE);
  Add({Btn(STD_CUT, 1), Btn(STD_COPY, 2), Btn(STD_PASTE, 3, BTNS_BUTTON, -1, 0)});
  EXPECT_EQ(-1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  RECT b = Rect(1);
  MoveTo(tb, b.left + 5, b.top + 5);
  EXPECT_EQ(1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  auto hot = Of(TBN_HOTITEMCHANGE);
  ASSERT_EQ(1u, hot.size());
  // The notification names the command id 2, while TB_GETHOTITEM answers the position 1.
  EXPECT_EQ(2, hot[0].iItem);
  // The fixture keeps this notification's flags in stage. HICF_ENTERING says no button was hot
  // before.
  EXPECT_EQ(static_cast<DWORD>(HICF_MOUSE | HICF_ENTERING), hot[0].stage);
  // A disabled button is not hot.
  RECT c = Rect(2);
  MoveTo(tb, c.left + 5, c.top + 5);
  EXPECT_EQ(-1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  // A non-zero answer refuses the change.
  answer = [](NMHDR* nm) -> LRESULT { return nm->code == TBN_HOTITEMCHANGE ? 1 : 0; };
  MoveTo(tb, b.left + 5, b.top + 5);
  EXPECT_EQ(-1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  answer = nullptr;
  // Answers the previous hot position, and -1 confirms that the refused move left none.
  EXPECT_EQ(-1, SendMessageW(tb, TB_SETHOTITEM, 0, 0));
  EXPECT_EQ(0, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  // Leaving the bar clears it.
  MoveTo(tb, b.left + 6, b.top + 5);
  EXPECT_EQ(1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
  MoveTo(parent, 300, 300);
  EXPECT_EQ(-1, SendMessageW(tb, TB_GETHOTITEM, 0, 0));
}

TEST_F(ToolbarTest, ItsTooltipHasAToolPerButtonAndAsksTheOwner) {
  for (bool ansi : {false, true}) {
    SCOPED_TRACE(ansi ? "ANSI owner" : "Unicode owner");
    notes.clear();
    // An ANSI owner writes into the record's own buffer; a wide one hands back a pointer, so its
    // text is static to outlive the call.
    answer = [](NMHDR* nm) -> LRESULT {
      if (nm->code == TTN_GETDISPINFOA) std::strcpy(reinterpret_cast<NMTTDISPINFOA*>(nm)->szText, "剪切");
      if (nm->code == TTN_GETDISPINFOW) {
        static char16_t text[] = u"剪切";
        reinterpret_cast<NMTTDISPINFOW*>(nm)->lpszText = text;
      }
      return 0;
    };
    MakeToolbar(TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE, ansi);
    HWND tip = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(1u, Of(NM_TOOLTIPSCREATED).size());
    Add({Btn(STD_CUT, 51), Btn(0, 0, BTNS_SEP), Btn(STD_COPY, 52)});
    EXPECT_EQ(2, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    // A tool is named by its window and id: the bar and the button's command id.
    ti.hwnd = tb;
    ti.uId = 52;
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
    RECT rc = Rect(2);
    EXPECT_TRUE(EqualRect(&rc, &ti.rect));
    RECT first = Rect(0);
    MoveTo(tb, first.left + 5, first.top + 5);
    Wait(GetDoubleClickTime());
    ASSERT_TRUE(IsWindowVisible(tip));
    char16_t shown[32] = {};
    GetWindowTextW(tip, shown, 32);
    EXPECT_EQ(std::u16string(u"剪切"), shown);
    EXPECT_EQ(1u, Of(ansi ? TBN_GETINFOTIPA : TBN_GETINFOTIPW).size());
    auto asked = Of(ansi ? TTN_GETDISPINFOA : TTN_GETDISPINFOW);
    ASSERT_EQ(1u, asked.size());
    // The owner sees the tip as the sender and the command id as the id, although the tool belongs
    // to the bar.
    EXPECT_EQ(tip, asked[0].from);
    EXPECT_EQ(51u, asked[0].id);
    // The next pass builds its bar in the same place, so the pointer is moved off first and the
    // tip given time to go.
    platform::display::InjectMouseMove(1200, 700);
    Wait(300);
    DestroyWindow(tb);
    EXPECT_FALSE(IsWindow(tip));
    DestroyWindow(parent);
  }
}

// Whatever changes where the buttons go also moves their tools: after a new
// padding, hovering the part of a button that was not there before shows
// that button's tip.
TEST_F(ToolbarTest, TipsFollowTheButtonsWhenTheLayoutChanges) {
  answer = [](NMHDR* nm) -> LRESULT {
    if (nm->code == TTN_GETDISPINFOW) {
      auto* di = reinterpret_cast<NMTTDISPINFOW*>(nm);
      static char16_t cut[] = u"剪切", copy[] = u"复制";
      di->lpszText = nm->idFrom == 51 ? cut : copy;
    }
    return 0;
  };
  MakeToolbar(TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE);
  HWND tip = reinterpret_cast<HWND>(SendMessageW(tb, TB_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tip, nullptr);
  Add({Btn(STD_CUT, 51), Btn(STD_COPY, 52)});
  RECT before = Rect(1);
  // An image button is 16 plus the padding wide, so both go from 23 to 56 and the second from
  // 23..46 to 56..112.
  SendMessageW(tb, TB_SETPADDING, 0, MAKELPARAM(40, 20));
  RECT after = Rect(1);
  ASSERT_GT(after.right, before.right + 30);  // the second button moved right and grew
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = tb;
  ti.uId = 52;
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_TRUE(EqualRect(&after, &ti.rect));

  notes.clear();
  // Right of where the button used to end (109 against 46), so a tool left at its old rectangle
  // would show nothing.
  MoveTo(tb, after.right - 3, (after.top + after.bottom) / 2);
  Wait(GetDoubleClickTime());
  ASSERT_TRUE(IsWindowVisible(tip));
  char16_t shown[32] = {};
  GetWindowTextW(tip, shown, 32);
  EXPECT_EQ(std::u16string(u"复制"), shown);
  auto asked = Of(TTN_GETDISPINFOW);
  ASSERT_EQ(1u, asked.size());
  EXPECT_EQ(52u, asked[0].id);

  // A new bitmap size moves them as well.
  platform::display::InjectMouseMove(1200, 700);
  Wait(300);
  SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(40, 40));
  RECT bigger = Rect(1);
  ASSERT_GT(bigger.right, after.right);
  ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_TRUE(EqualRect(&bigger, &ti.rect));
  DestroyWindow(tb);
}

}  // namespace
