// The application frame's classic menu bar: layout with wrapping and
// right-justification, the client area below it, HTMENU, painting, hover,
// DrawMenuBar, the menu loop from a click and from the keyboard, and the
// caption's context menu.
#include <gtest/gtest.h>

#include "toolkit/skin/tests/skin_menu_fixture.h"

using namespace skintest;

namespace {

// Runs the skin's application frame on real windows and checks its menu bar and system menu
// through item rectangles, window pixels and logged messages. Each test calls Load before it
// creates its window, then usually fetches the frame here; a window without such a frame gives
// null, which the tests assert against. Opening a menu blocks inside SendMessageA until the menu
// closes, so the input is queued in MenuSteps beforehand and anything true only while the menu is
// open is recorded by those steps. MenuLog and OwnerHook show what the owner window received.
CKTSkinObjectApplicationFrame* AppFrameOf(HWND w) {
  CKTSkinObject* object = KTSkinManager()->Lookup(w);
  return dynamic_cast<CKTSkinObjectApplicationFrame*>(object);
}

// Measures with the skin's own menu font, so the widths can be compared with the bar's layout.
// Callers pass the caption without its ampersand, which takes no room on screen.
int TextWidth(const char* text) {
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, metrics->m_fntMenu.GetSafeHandle());
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, (int)strlen(text), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Feeds the side padding that the layout test expects around each caption.
int AveCharWidth() {
  CKTSkinManagerMetrics* metrics = KTSkinManager()->GetMetrics();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, metrics->m_fntMenu.GetSafeHandle());
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return tm.tmAveCharWidth;
}

// Reads through the window DC, whose origin is the window's top left corner including the frame.
// Item and menu rectangles use the same origin, so they need no conversion.
COLORREF WindowPixel(HWND w, int x, int y) {
  HDC dc = GetWindowDC(w);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(w, dc);
  return c;
}

}  // namespace

// Adds the standard four-item bar to the menu fixture.
class SkinApplicationFrame : public MenuSkinTest {
 protected:
  // One item of each kind the layout treats differently: 0 has a popup, 1 is disabled, 2 is a
  // separator and 3 is right-justified. A menu attached to a window is destroyed with it, so tests
  // that hand this bar to a window do not free it.
  HMENU Bar() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&New");
    AppendMenuA(file, MF_STRING, 101, "&Open");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
    AppendMenuA(bar, MF_STRING | MF_GRAYED, 200, "&Edit");
    AppendMenuA(bar, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(bar, MF_STRING | MF_RIGHTJUSTIFY, 300, "&Help");
    return bar;
  }
};

TEST_F(SkinApplicationFrame, LaysTheBarOutBelowTheCaption) {
  Load();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  const CRect menu = frame->GetMenuRect();
  const CRect& B = frame->GetBorders();
  // A caption's item is its text plus two average characters plus 2 pixels: with an average of 6,
  // a 22 pixel text gives 22 + 14 = 36.
  const int h = GetSystemMetrics(SM_CYMENUSIZE), extra = 2 * AveCharWidth() + 2;
  ASSERT_FALSE(menu.IsRectEmpty());
  EXPECT_EQ(menu.TopLeft(), CPoint(B.left, B.top));
  CKTSkinPopupMenu* bar = frame->GetMenuBarLevel();
  const int file = TextWidth("File") + extra, edit = TextWidth("Edit") + extra, help = TextWidth("Help") + extra;
  // The first three items follow each other without gaps, the separator being 6 wide. Help is
  // measured back from the bar's right edge instead, so free space falls before it.
  struct Row {
    int index;
    CRect rc;
  } rows[] = {
      {0, CRect(B.left, B.top, B.left + file, B.top + h)},
      {1, CRect(B.left + file, B.top, B.left + file + edit, B.top + h)},
      {2, CRect(B.left + file + edit, B.top, B.left + file + edit + 6, B.top + h)},
      {3, CRect(menu.right - help, B.top, menu.right, B.top + h)},  // right-justified
  };
  for (const Row& row : rows) EXPECT_EQ(bar->GetItem(row.index)->m_rc, row.rc) << row.index;
  // The bar is one pixel taller than its single row.
  EXPECT_EQ(menu.bottom, B.top + h + 1);
  // The client area starts below the bar.
  CRect client, wr;
  GetClientRect(w, &client);
  GetWindowRect(w, &wr);
  CPoint origin(0, 0);
  ClientToScreen(w, &origin);
  // Both values are distances from the window's top edge: the client origin is converted to screen
  // coordinates and the window's top subtracted.
  EXPECT_EQ(origin.y - wr.top, menu.bottom);
  // HTMENU over the bar.
  const CRect item = bar->GetItem(0)->GetScreenRect();
  // WM_NCHITTEST takes screen coordinates, hence GetScreenRect rather than m_rc.
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y)), HTMENU);
}

TEST_F(SkinApplicationFrame, ANarrowWindowWrapsTheBarAndKeepsRightJustifiedItemsLast) {
  Load();
  HMENU bar = CreateMenu();
  // The five items share command 1, which does no harm as the test finds items by index.
  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) AppendMenuA(bar, MF_STRING, 1, name);
  AppendMenuA(bar, MF_STRING | MF_RIGHTJUSTIFY, 2, "Help");
  HWND w = Track(CreateWindowExA(0, "SkinMenuOwner", "Narrow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 160, 300,
                                 nullptr, bar, nullptr, nullptr));
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  const CRect menu = frame->GetMenuRect();
  CKTSkinPopupMenu* level = frame->GetMenuBarLevel();
  const int h = GetSystemMetrics(SM_CYMENUSIZE);
  const int count = level->GetItemCount();
  const CRect last = level->GetItem(count - 1)->m_rc;
  // A last item lying lower than the bar's top proves that wrapping took place in the 160 pixel
  // wide window.
  EXPECT_GT(last.top, menu.top) << "more than one row";
  EXPECT_EQ(last.right, menu.right);
  // The height follows the last row, again with one extra pixel below it.
  EXPECT_EQ(menu.bottom, last.top + h + 1);
  for (int i = 0; i < count; ++i) EXPECT_LE(level->GetItem(i)->m_rc.right, menu.right) << i;
}

TEST_F(SkinApplicationFrame, PaintsTheBarAndTracksHover) {
  Load();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  CKTSkinPopupMenu* bar = frame->GetMenuBarLevel();
  const CRect menu = frame->GetMenuRect();
  const CRect file = bar->GetItem(0)->m_rc, edit = bar->GetItem(1)->m_rc;
  // A wParam of 1 asks for the whole frame to be painted, not just an update region.
  SendMessageA(w, WM_NCPAINT, 1, 0);
  EXPECT_EQ(WindowPixel(w, file.left + 1, file.top + 1), kSkinFace);
  // The bar's last pixel row lies below the items and has the window colour instead of the face
  // colour.
  EXPECT_EQ(WindowPixel(w, menu.left + 1, menu.bottom - 1), kSkinWindow);
  // Some pixel of the disabled caption is grey text.
  bool grey = false;
  // Searches the item's whole rectangle, since where the glyphs fall depends on the font; it stops
  // at the first match.
  for (int x = edit.left; x < edit.right && !grey; ++x)
    for (int y = edit.top; y < edit.bottom && !grey; ++y) grey = WindowPixel(w, x, y) == kClrGrayText;
  EXPECT_TRUE(grey);
  // Hover makes the item hot and starts the hover timer.
  const CRect screen = bar->GetItem(0)->GetScreenRect();
  EXPECT_TRUE(frame->HandleNcMouseMove(screen.left + 2, screen.top + 3));
  EXPECT_EQ(bar->m_nHot, 0);
  EXPECT_EQ(WindowPixel(w, file.left + 1, file.top + 1), kClrHighlight);
  // KillTimer succeeds only if the timer exists, so this line both proves that hovering started it
  // and stops it before the pointer moves away.
  EXPECT_TRUE(KillTimer(w, kSkinHoverTimer));
  // A point outside the bar clears the hot item. The pixel check that follows shows that the item
  // is redrawn without another WM_NCPAINT.
  frame->HandleNcMouseMove(-1, -1);
  EXPECT_EQ(bar->m_nHot, -1);
  EXPECT_EQ(WindowPixel(w, file.left + 1, file.top + 1), kSkinFace);
}

TEST_F(SkinApplicationFrame, DrawMenuBarShowsAModifiedItem) {
  Load();
  HMENU bar = Bar();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, bar);
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  // Only the width is kept, not the item: the level and item are fetched again after DrawMenuBar.
  const int before = frame->GetMenuBarLevel()->GetItem(1)->m_rc.Width();
  ModifyMenuA(bar, 1, MF_BYPOSITION | MF_STRING, 200, "A much longer caption");
  DrawMenuBar(w);
  const int after = frame->GetMenuBarLevel()->GetItem(1)->m_rc.Width();
  // The padding is the same before and after, so it cancels out and the difference is that of the
  // two texts alone.
  EXPECT_EQ(after - before, TextWidth("A much longer caption") - TextWidth("Edit"));
}

TEST_F(SkinApplicationFrame, AClickOnTheBarOpensItsPopupAndChoosesACommand) {
  Load();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  const CPoint p = frame->GetMenuBarLevel()->GetItem(0)->GetScreenRect().CenterPoint();
  size_t seen = 0;
  // The first step runs with the popup open and releases the button, which must leave it open for
  // the two keys.
  MenuSteps() = {[&] {
                   seen = Popups().size();
                   PostMessageA(w, WM_LBUTTONUP, 0, 0);  // the click's release
                 },
                 [w] { PostKey(w, VK_DOWN); },
                 [w] { PostKey(w, VK_RETURN); }};
  SetCursorPos(p.x, p.y);
  SendMessageA(w, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(seen, 1u);
  // Dispatches what is still queued before the log is checked for the command.
  Pump();
  ASSERT_GT(CountOf(WM_COMMAND), 0);
  // Down lands on the first entry, "&New" with 100. Had that entry been hot on opening, Down would
  // have moved on to 101.
  EXPECT_EQ(LOWORD(MenuLog().back().wp), 100);  // opened by the mouse, nothing is hot until Down
}

TEST_F(SkinApplicationFrame, KeysMoveAlongTheBarAndIntoTheSystemMenu) {
  Load();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  std::vector<std::pair<UINT, UINT>> selections;
  OwnerHook() = [&](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    // A wParam of 0xFFFF0000 with no menu handle reports that the menu closed, which is not a
    // selection. MF_SYSMENU is kept to tell the system menu from the bar.
    if (msg == WM_MENUSELECT && wp != 0xFFFF0000) selections.emplace_back(LOWORD(wp), HIWORD(wp) & MF_SYSMENU);
    return false;
  };
  // Alt alone selects File; Left wraps past the start into the system menu.
  MenuSteps() = {[w] { PostKey(w, VK_LEFT); }, [w] { PostKey(w, VK_ESCAPE); }};
  SendMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
  ASSERT_GE(selections.size(), 2u);
  EXPECT_EQ(selections[0], std::make_pair(0u, 0u));  // File by position (it has a popup)
  EXPECT_EQ(selections[1].second, (UINT)MF_SYSMENU);
}

TEST_F(SkinApplicationFrame, AltSpaceWithoutABarOpensTheSystemMenu) {
  Load();
  HWND w = Owner();
  size_t popups = 0;
  MenuSteps() = {[&] {
    popups = Popups().size();
    PostKey(w, VK_ESCAPE);
  }};
  // With SC_KEYMENU the lParam holds the key pressed along with Alt; a space stands for the system
  // menu.
  SendMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  EXPECT_EQ(popups, 1u);
  EXPECT_TRUE(Popups().empty());
  EXPECT_GT(CountOf(WM_INITMENUPOPUP), 0);
  for (const MenuRec& r : MenuLog())
    if (r.msg == WM_INITMENUPOPUP) {
      EXPECT_EQ(r.wp, (WPARAM)GetSystemMenu(w, FALSE));
      // The high word of WM_INITMENUPOPUP's lParam is 1 when the popup is the window's system
      // menu.
      EXPECT_EQ(HIWORD(r.lp), 1);
    }
}

TEST_F(SkinApplicationFrame, TheCaptionsContextMenuDefaultsByPlace) {
  Load();
  HWND w = Owner();
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  CRect wr;
  GetWindowRect(w, &wr);
  const CRect& B = frame->GetBorders();
  const CPoint caption(wr.left + wr.Width() / 2 - 30, wr.top + B.top / 2);
  const CPoint icon(wr.left + B.left + 4, wr.top + B.top / 2);
  // The default entry depends on the place and on the window's state: a normal window offers
  // Maximize on the caption and Close on the icon, a maximised one Restore.
  struct Row {
    const char* what;
    CPoint pt;
    int show;
    UINT want;
  } rows[] = {
      {"caption", caption, SW_SHOWNORMAL, SC_MAXIMIZE},
      {"icon", icon, SW_SHOWNORMAL, SC_CLOSE},
      {"maximised", caption, SW_SHOWMAXIMIZED, SC_RESTORE},
  };
  for (const Row& row : rows) {
    ShowWindow(w, row.show);
    GetWindowRect(w, &wr);
    CPoint pt = row.pt;
    // The points in the table were taken from the normal window, so the maximised row works out
    // its own from the rectangle just read.
    if (row.show == SW_SHOWMAXIMIZED) pt = CPoint(wr.left + wr.Width() / 2 - 30, wr.top + B.top / 2 + 1);
    UINT got = 0;
    MenuSteps() = {[&] {
      // Read inside the step, while the menu is open. The FALSE asks for the command identifier
      // rather than the position.
      got = GetMenuDefaultItem(GetSystemMenu(w, FALSE), FALSE, 0);
      PostKey(w, VK_ESCAPE);
    }};
    SendMessageA(w, WM_CONTEXTMENU, (WPARAM)w, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(got, row.want) << row.what;
    // Puts the window back so that the next row starts from the normal state.
    ShowWindow(w, SW_SHOWNORMAL);
  }
}

TEST_F(SkinApplicationFrame, WithoutThePopupOptionThePlatformKeepsTheBar) {
  Load(7);
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  // The frame still knows that the window has a classic bar but reserves no room for it, and
  // returning false for SC_KEYMENU leaves the keyboard to the platform.
  EXPECT_TRUE(frame->GetMenuRect().IsRectEmpty());
  EXPECT_TRUE(frame->HasClassicMenuBar());
  EXPECT_FALSE(frame->HandleSysCommand(SC_KEYMENU, 0));
}

namespace {

// A bar as an MDI frame's with a maximised child: the child's icon (its
// system menu), two menus, and the minimise, restore and close buttons.
HMENU MdiBar(HWND child) {
  HMENU bar = CreateMenu();
  MENUITEMINFOA mi = {};
  mi.cbSize = sizeof mi;
  // The icon item carries a bitmap, a submenu and, as item data, the child window's handle.
  mi.fMask = MIIM_BITMAP | MIIM_SUBMENU | MIIM_DATA | MIIM_ID;
  mi.hbmpItem = HBMMENU_SYSTEM;
  mi.hSubMenu = CreatePopupMenu();
  AppendMenuA(mi.hSubMenu, MF_STRING, SC_CLOSE, "Close");
  mi.dwItemData = reinterpret_cast<ULONG_PTR>(child);
  InsertMenuItemA(bar, 0, TRUE, &mi);
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 100, "&New");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "&File");
  AppendMenuA(bar, MF_STRING, 200, "&View");
  // The buttons share one bitmap handle and differ in their commands. They become items 3, 4 and
  // 5, after the icon, File and View.
  for (UINT id : {(UINT)SC_MINIMIZE, (UINT)SC_RESTORE, (UINT)SC_CLOSE})
    AppendMenuA(bar, MF_BITMAP | MF_RIGHTJUSTIFY, id, reinterpret_cast<LPCSTR>(HBMMENU_MBAR_RESTORE));
  return bar;
}

}  // namespace

TEST_F(SkinApplicationFrame, AMaximisedMdiChildsIconAndButtonsAreInTheBar) {
  Load();
  HWND child = Owner();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, MdiBar(child));
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  CKTSkinPopupMenu* bar = frame->GetMenuBarLevel();
  const CRect menu = frame->GetMenuRect();
  const int h = GetSystemMetrics(SM_CYMENUSIZE);
  ASSERT_EQ(bar->GetItemCount(), 6);
  EXPECT_EQ(bar->GetItem(0)->m_rc.Width(), 20);
  // Buttons are squares of side h packed against the right edge: with h at 19, item 3 ends 38
  // pixels before it, item 4 ends 19 before and item 5 on it.
  for (int i = 3; i < 6; ++i) {
    EXPECT_EQ(bar->GetItem(i)->m_rc.Width(), h) << i;
    EXPECT_EQ(bar->GetItem(i)->m_rc.right, menu.right - (5 - i) * h) << i;
  }
  // The restore button in its normal and hot states.
  const CRect restore = bar->GetItem(4)->m_rc;
  SendMessageA(w, WM_NCPAINT, 1, 0);
  // The blue value tells the button's states apart in these checks: 41 normal, 42 hot and 44
  // disabled.
  EXPECT_EQ(WindowPixel(w, restore.left + 2, restore.top + 2), RGB(30, 160, 41));
  const CRect screen = bar->GetItem(4)->GetScreenRect();
  frame->HandleNcMouseMove(screen.left + 2, screen.top + 2);
  EXPECT_EQ(WindowPixel(w, restore.left + 2, restore.top + 2), RGB(30, 160, 42));
  // The pointer has not moved away, so this also shows that the disabled look takes precedence
  // over the hot one.
  EnableMenuItem(GetMenu(w), SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
  SendMessageA(w, WM_NCPAINT, 1, 0);
  EXPECT_EQ(WindowPixel(w, restore.left + 2, restore.top + 2), RGB(30, 160, 44));
  EnableMenuItem(GetMenu(w), SC_RESTORE, MF_BYCOMMAND | MF_ENABLED);
  // Stops the hover timer and clears the hot item, so that the keyboard part starts from a bar at
  // rest.
  KillTimer(w, kSkinHoverTimer);
  frame->HandleNcMouseMove(-1, -1);

  // The keys pass over the buttons: from the system menu, Left reaches
  // "View", not the close button.
  std::vector<UINT> selected;
  OwnerHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    // The child is an owner window too, so the handle is compared to keep just the frame's
    // selections.
    if (h == w && msg == WM_MENUSELECT && wp != 0xFFFF0000) selected.push_back(LOWORD(wp));
    return false;
  };
  MenuSteps() = {[w] { PostKey(w, VK_LEFT); }, [w] { PostKey(w, VK_LEFT); }, [w] { PostKey(w, VK_ESCAPE); }};
  SendMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
  ASSERT_GE(selected.size(), 3u);
  // Entry 0 is the selection on opening, and entries 1 and 2 follow the two Left keys; 200 is
  // View.
  EXPECT_EQ(selected[2], 200u);

  // A click on the restore button sends its command.
  MenuLog().clear();
  OwnerHook() = nullptr;
  const CPoint p = screen.CenterPoint();
  SetCursorPos(p.x, p.y);
  MenuSteps() = {[w] { PostMessageA(w, WM_LBUTTONUP, 0, 0); }};
  SendMessageA(w, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(p.x, p.y));
  Pump();
  bool restored = false;
  // The button's system command value arrives as the identifier of a WM_COMMAND.
  for (const MenuRec& r : MenuLog()) restored |= r.msg == WM_COMMAND && LOWORD(r.wp) == SC_RESTORE;
  EXPECT_TRUE(restored);
}

TEST_F(SkinApplicationFrame, ASecondClickOnTheOpenBarItemClosesTheMenu) {
  Load();
  HWND w = Owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, Bar());
  CKTSkinObjectApplicationFrame* frame = AppFrameOf(w);
  ASSERT_NE(frame, nullptr);
  const CPoint p = frame->GetMenuBarLevel()->GetItem(0)->GetScreenRect().CenterPoint();
  SetCursorPos(p.x, p.y);
  size_t open = 0;
  // The first step ends the opening click. The second notes that the popup is still open, then
  // presses and releases on the same item, using non-client messages because the bar lies outside
  // the client area.
  MenuSteps() = {[w] { PostMessageA(w, WM_LBUTTONUP, 0, 0); },
                 [&] {
                   open = Popups().size();
                   PostMessageA(w, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(p.x, p.y));
                   PostMessageA(w, WM_NCLBUTTONUP, HTMENU, MAKELPARAM(p.x, p.y));
                 }};
  SendMessageA(w, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(p.x, p.y));
  EXPECT_EQ(open, 1u);
  EXPECT_TRUE(Popups().empty());
  // No steps left means that the menu stayed open until the second click was made; otherwise the
  // popup could have closed too early and the check above would still pass.
  EXPECT_TRUE(MenuSteps().empty());
  // Exactly one exit shows that the second click did not start the menu again.
  EXPECT_EQ(CountOf(WM_EXITMENULOOP), 1);
}

TEST_F(SkinApplicationFrame, TheSystemMenuShowsTheWindowsState) {
  Load();
  HWND w = Owner();
  HMENU sys = GetSystemMenu(w, FALSE);
  // The flags say which commands are enabled: a normal window cannot be restored, a maximised one
  // can be neither maximised nor moved.
  struct Row {
    int show;
    bool restore, maximize, move;
  } rows[] = {{SW_SHOWNORMAL, false, true, true}, {SW_SHOWMAXIMIZED, true, false, false}};
  for (const Row& row : rows) {
    ShowWindow(w, row.show);
    UINT restore = 0, maximize = 0, move = 0;
    // The states are read while the menu is open, so they are the ones the user would see.
    MenuSteps() = {[&] {
      restore = GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND);
      maximize = GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND);
      move = GetMenuState(sys, SC_MOVE, MF_BYCOMMAND);
      PostKey(w, VK_ESCAPE);
    }};
    SendMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    // A missing entry would make GetMenuState return all bits set and so count as greyed.
    EXPECT_EQ(!(restore & MF_GRAYED), row.restore) << row.show;
    EXPECT_EQ(!(maximize & MF_GRAYED), row.maximize) << row.show;
    EXPECT_EQ(!(move & MF_GRAYED), row.move) << row.show;
  }
  ShowWindow(w, SW_SHOWNORMAL);
}
