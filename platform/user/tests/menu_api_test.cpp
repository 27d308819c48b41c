// Menu objects: loading from the test program's script, item information
// round trips in both text forms and record versions, the older item calls
// with their search into submenus, item state calls, menu information, and
// the system menu.
#include <cstring>

#include "platform/user/menu.h"
#include "platform/user/tests/data/menu_test.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

// The buffer starts zeroed, so when GetMenuStringW writes nothing the result is an empty string
// and a comparison with real text fails cleanly. The flags say whether item is a position or a
// command id. Text of 128 units or more would be cut to leave room for the terminator.
std::u16string TextOf(HMENU m, UINT item, UINT flags) {
  WCHAR buf[128] = {};
  GetMenuStringW(m, item, buf, 128, flags);
  return std::u16string(buf);
}

TEST(MenuLoad, ScriptMenuBuildsTheTree) {
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  ASSERT_TRUE(bar);
  // A fatal check, because the lines below index the bar by position 0 and 2.
  ASSERT_EQ(GetMenuItemCount(bar), 3);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(TextOf(bar, 0, MF_BYPOSITION), u"文件(&F)");
  // An item that opens a popup has no command id to give, so GetMenuItemID answers -1, seen here
  // as 0xFFFFFFFF in the unsigned type.
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
  // A popup's state carries its item count in the high byte.
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (8u << 8) | MF_POPUP);
  // The same 8 that the state above carries: (8 << 8) | MF_POPUP is 0x0810.
  EXPECT_EQ(GetMenuItemCount(file), 8);
  EXPECT_EQ(GetMenuItemID(file, 0), static_cast<UINT>(ID_FILE_NEW));
  EXPECT_EQ(TextOf(file, ID_FILE_NEW, MF_BYCOMMAND), u"新建(&N)\tCtrl+N");
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(file, ID_FILE_PRINT, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(file, ID_VIEW_TOOLBAR, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // By command the search goes into submenus, from the top menu too.
  EXPECT_EQ(TextOf(bar, ID_RECENT2, MF_BYCOMMAND), u"订单.db");
  // Zero is a real answer: the item was found and is enabled, unchecked and plain text. A missing
  // id gives 0xFFFFFFFF instead, as the next line checks, so the two cannot be confused.
  EXPECT_EQ(GetMenuState(bar, ID_APP_ABOUT, MF_BYCOMMAND), 0u);
  EXPECT_EQ(GetMenuState(bar, 9999, MF_BYCOMMAND), 0xFFFFFFFFu);
  // The help item sits at the right of the bar.
  MENUITEMINFOW help{};
  help.cbSize = MENUITEMINFO_SIZE_FULL;
  help.fMask = MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoW(bar, 2, TRUE, &help));
  EXPECT_EQ(help.fType, static_cast<UINT>(MFT_RIGHTJUSTIFY));
  // The narrow form reads GBK.
  char a[64];
  // The narrow call counts bytes without the terminator: four two-byte characters and ".db" make
  // 11 in GBK. Both comparisons need the literal itself to be compiled as GBK, or its length and
  // bytes would differ.
  EXPECT_EQ(GetMenuStringA(bar, ID_RECENT1, a, sizeof a, MF_BYCOMMAND), static_cast<int>(strlen("客户资料.db")));
  EXPECT_STREQ(a, "客户资料.db");
  // Fetched before the destroy, since file can no longer be asked for its submenu afterwards. With
  // it the test sees that DestroyMenu goes down two levels, from the bar through file to sub.
  HMENU sub = GetSubMenu(file, 3);
  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));
  EXPECT_FALSE(IsMenu(sub));
}

TEST(MenuLoad, ExtendedTemplateKeepsTypesStatesAndHelpIds) {
  HMENU m = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_EXT));
  ASSERT_TRUE(m);
  HMENU ctx = GetSubMenu(m, 0);
  ASSERT_TRUE(ctx);
  EXPECT_EQ(GetMenuContextHelpId(ctx), 42u);
  MENUITEMINFOW mi{};
  mi.cbSize = MENUITEMINFO_SIZE_FULL;
  mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
  // One record serves all three reads: cbSize and fMask stay as set, and each successful call
  // overwrites type, state and id.
  ASSERT_TRUE(GetMenuItemInfoW(ctx, 0, TRUE, &mi));
  EXPECT_EQ(mi.fState, static_cast<UINT>(MFS_CHECKED | MFS_DEFAULT));
  EXPECT_EQ(mi.wID, static_cast<UINT>(ID_EDIT_COPY));
  ASSERT_TRUE(GetMenuItemInfoW(ctx, 1, TRUE, &mi));
  EXPECT_EQ(mi.fType, static_cast<UINT>(MFT_SEPARATOR));
  ASSERT_TRUE(GetMenuItemInfoW(ctx, 2, TRUE, &mi));
  EXPECT_EQ(mi.fType, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(mi.fState, static_cast<UINT>(MFS_GRAYED));
  // The default item is not kept apart from the item state: this lookup finds the item that showed
  // MFS_DEFAULT above.
  EXPECT_EQ(GetMenuDefaultItem(ctx, FALSE, 0), static_cast<UINT>(ID_EDIT_COPY));
  DestroyMenu(m);
}

TEST(MenuLoad, IndirectTemplatesAndDamagedOnes) {
  // The standard form: header, then option word, id and text of each item.
  std::vector<WORD> t = {0, 0, MF_POPUP | MF_END};
  for (char16_t c : std::u16string(u"视图")) t.push_back(c);
  // The terminator is what tells the loader where the text stops; the next word is then read as
  // the option word of the popup's first item.
  t.push_back(0);
  t.push_back(MF_CHECKED | MF_END);
  t.push_back(7);
  for (char16_t c : std::u16string(u"状态栏")) t.push_back(c);
  t.push_back(0);
  HMENU m = LoadMenuIndirectW(t.data());
  ASSERT_TRUE(m);
  HMENU view = GetSubMenu(m, 0);
  EXPECT_EQ(GetMenuState(view, 7, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(TextOf(view, 0, MF_BYPOSITION), u"状态栏");
  DestroyMenu(m);
  WORD bad[] = {5, 0, 0, 0};  // an unknown version
  EXPECT_EQ(LoadMenuIndirectW(bad), nullptr);
  // A resource id that does not exist gives a null menu, just as a damaged template does.
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(9999)), nullptr);
}

TEST(MenuItems, ItemInfoRoundTripsEveryMask) {
  HMENU m = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  // The menu only refers to these bitmaps. They stay with the test, which deletes them at the end,
  // after the menu that shows them is gone.
  HBITMAP on = CreateBitmap(13, 13, 1, 1, nullptr), off = CreateBitmap(13, 13, 1, 1, nullptr);
  HBITMAP pic = CreateBitmap(16, 16, 1, 32, nullptr);
  // The item goes in through the narrow record and comes out through the wide one, so the text
  // must be converted while handles, flags and data pass through unchanged.
  MENUITEMINFOA in{};
  in.cbSize = MENUITEMINFO_SIZE_FULL;
  in.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_STRING | MIIM_BITMAP | MIIM_FTYPE;
  in.fType = MFT_RADIOCHECK | MFT_MENUBREAK;
  in.fState = MFS_CHECKED | MFS_DEFAULT;
  in.wID = 77;
  // From the insert on, sub belongs to m; destroying m at the end destroys it too, so the test has
  // no DestroyMenu for it.
  in.hSubMenu = sub;
  in.hbmpChecked = on;
  in.hbmpUnchecked = off;
  in.dwItemData = 0x12345678;
  in.dwTypeData = const_cast<LPSTR>("客户(&C)");
  in.hbmpItem = pic;
  ASSERT_TRUE(InsertMenuItemA(m, 0, TRUE, &in));

  MENUITEMINFOW out{};
  out.cbSize = MENUITEMINFO_SIZE_FULL;
  out.fMask = in.fMask;
  WCHAR buf[32];
  out.dwTypeData = buf;
  // On input cch is the room in the buffer, on output the length of the text. It goes in as 32 and
  // comes back as 6: two Chinese characters and the four of "(&C)", without the terminator.
  out.cch = 32;
  ASSERT_TRUE(GetMenuItemInfoW(m, 77, FALSE, &out)) << "by command finds the popup item by its id";
  EXPECT_EQ(out.fType, in.fType);
  EXPECT_EQ(out.fState, in.fState);
  EXPECT_EQ(out.wID, 77u);
  EXPECT_EQ(out.hSubMenu, sub);
  EXPECT_EQ(out.hbmpChecked, on);
  EXPECT_EQ(out.hbmpUnchecked, off);
  EXPECT_EQ(out.dwItemData, 0x12345678u);
  EXPECT_EQ(std::u16string(buf), u"客户(&C)");
  EXPECT_EQ(out.cch, 6u);
  EXPECT_EQ(out.hbmpItem, pic);

  // Without a buffer the length comes back; a short buffer is cut and ended.
  out.fMask = MIIM_STRING;
  out.dwTypeData = nullptr;
  out.cch = 0;
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
  EXPECT_EQ(out.cch, 6u);
  char small[4];
  MENUITEMINFOA sa{};
  sa.cbSize = MENUITEMINFO_SIZE_FULL;
  sa.fMask = MIIM_STRING;
  sa.dwTypeData = small;
  sa.cch = sizeof small;
  ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &sa));
  // The text is 8 bytes in GBK. A four-byte buffer takes three of them and the ending zero at
  // index 3, and cch reports the three bytes copied, not the full length.
  EXPECT_EQ(sa.cch, 3u);
  EXPECT_EQ(small[3], 0);

  // The older record has no hbmpItem: it is neither read nor written.
  MENUITEMINFOW old{};
  old.cbSize = MENUITEMINFO_SIZE_OLD;
  old.fMask = MIIM_BITMAP | MIIM_ID;
  // A marker value that is compared but never used as a bitmap. If the read ignored the record
  // size, it would be replaced by pic.
  old.hbmpItem = reinterpret_cast<HBITMAP>(0x5555);
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &old));
  EXPECT_EQ(old.hbmpItem, reinterpret_cast<HBITMAP>(0x5555));
  // The record goes back with wID still 77 from the read, so writing MIIM_ID changes nothing. The
  // null picture would wipe pic if the write did not respect the smaller size; the read through
  // the full record below shows that pic survived.
  old.hbmpItem = nullptr;
  ASSERT_TRUE(SetMenuItemInfoW(m, 0, TRUE, &old));
  out.fMask = MIIM_BITMAP;
  ASSERT_TRUE(GetMenuItemInfoW(m, 0, TRUE, &out));
  EXPECT_EQ(out.hbmpItem, pic);

  // MIIM_TYPE: a bitmap item's picture travels in dwTypeData.
  MENUITEMINFOW bt{};
  bt.cbSize = MENUITEMINFO_SIZE_FULL;
  bt.fMask = MIIM_TYPE | MIIM_ID;
  bt.fType = MFT_BITMAP;
  bt.dwTypeData = reinterpret_cast<LPWSTR>(pic);
  bt.wID = 5;
  ASSERT_TRUE(InsertMenuItemW(m, 1, TRUE, &bt));
  // GetMenuState mixes type bits into the state, so an enabled, unchecked bitmap item answers
  // MF_BITMAP and not 0.
  EXPECT_EQ(GetMenuState(m, 5, MF_BYCOMMAND), static_cast<UINT>(MF_BITMAP));
  MENUITEMINFOW bo{};
  bo.cbSize = MENUITEMINFO_SIZE_FULL;
  bo.fMask = MIIM_TYPE;
  ASSERT_TRUE(GetMenuItemInfoW(m, 5, FALSE, &bo));
  EXPECT_EQ(bo.fType, static_cast<UINT>(MFT_BITMAP));
  EXPECT_EQ(reinterpret_cast<HBITMAP>(bo.dwTypeData), pic);

  // Refused records: too small, unknown mask bits, both ways of typing.
  MENUITEMINFOW bad{};
  bad.cbSize = 40;
  bad.fMask = MIIM_ID;
  EXPECT_FALSE(GetMenuItemInfoW(m, 0, TRUE, &bad));
  bad.cbSize = MENUITEMINFO_SIZE_FULL;
  // MIIM_TYPE covers an item's kind and content in one bit, while MIIM_STRING, MIIM_BITMAP and
  // MIIM_FTYPE split them up. A record that uses both forms is ambiguous and is refused whole.
  bad.fMask = MIIM_TYPE | MIIM_STRING;
  EXPECT_FALSE(SetMenuItemInfoW(m, 0, TRUE, &bad));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // The record is valid this time; the call fails because m has two items and none at position 99.
  bad.fMask = MIIM_ID;
  EXPECT_FALSE(GetMenuItemInfoW(m, 99, TRUE, &bad));
  // A menu cannot become its own submenu.
  bad.fMask = MIIM_SUBMENU;
  // Searches by command and DestroyMenu both walk down the submenus, so a menu that contained
  // itself would send them round in a circle.
  bad.hSubMenu = m;
  EXPECT_FALSE(SetMenuItemInfoW(m, 0, TRUE, &bad));
  DestroyMenu(m);
  EXPECT_FALSE(IsMenu(sub));
  DeleteObject(on);
  DeleteObject(off);
  DeleteObject(pic);
}

TEST(MenuItems, OlderCallsSearchSubmenusAndOwnTheirSubmenus) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 1, u"一");
  AppendMenuW(file, MF_STRING, 3, u"三");
  // With MF_POPUP the id argument carries the submenu's handle, which is why file is cast to an
  // integer. The bar owns file from here on, and the final DestroyMenu(bar) covers both.
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"文件");
  // Inserting before a command finds it in the submenu.
  ASSERT_TRUE(InsertMenuW(bar, 3, MF_BYCOMMAND | MF_STRING, 2, u"二"));
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 1), 2u);
  // An unknown command id makes the insert fail rather than append, unlike a position past the
  // end, which the next call shows.
  EXPECT_FALSE(InsertMenuW(bar, 42, MF_BYCOMMAND, 4, u"四"));
  // Position beyond the end appends.
  ASSERT_TRUE(InsertMenuW(file, 100, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  // The call replaces id, text and state together. The item is reached from the bar by its old id
  // 2 and afterwards answers only to 20, so the lines below look for 20.
  ASSERT_TRUE(ModifyMenuW(bar, 2, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 20, u"贰"));
  EXPECT_EQ(TextOf(file, 20, MF_BYCOMMAND), u"贰");
  EXPECT_EQ(GetMenuState(file, 20, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  // RemoveMenu keeps the submenu; DeleteMenu destroys it.
  HMENU keep = CreatePopupMenu();
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(keep), u"子");
  // Position 4 is the new popup item: file holds 1, 20, 3 and the separator at positions 0 to 3.
  ASSERT_TRUE(RemoveMenu(file, 4, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(keep));
  // The detached submenu is still a valid menu, so it can be attached again for the DeleteMenu
  // case.
  AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(keep), u"子");
  ASSERT_TRUE(DeleteMenu(file, 4, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(keep));
  // Again found in the submenu through the bar, so file shrinks from four items to three. The
  // second try below fails because the id is gone.
  ASSERT_TRUE(DeleteMenu(bar, 1, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_FALSE(DeleteMenu(bar, 1, MF_BYCOMMAND));
  // Unknown handles fail with the menu error.
  SetLastError(0);
  // A bad handle counts as -1, which keeps it apart from an empty menu's 0.
  EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(0x1234)), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(DestroyMenu(reinterpret_cast<HMENU>(0x1234)));
  DestroyMenu(bar);
}

TEST(MenuItems, StateCallsReturnThePreviousState) {
  HMENU m = CreatePopupMenu();
  // Ids 10 to 14 take positions 0 to 4, so position 1 is id 11 and position 3 is id 13. The calls
  // below switch between the two ways of naming an item.
  for (UINT id = 10; id < 15; ++id) AppendMenuW(m, MF_STRING, id, u"项");
  EXPECT_EQ(EnableMenuItem(m, 10, MF_GRAYED), MF_ENABLED);
  // Each call returns what the call before it set: grayed, then disabled, then enabled. The three
  // calls must stay in this order.
  EXPECT_EQ(EnableMenuItem(m, 10, MF_DISABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(m, 10, MF_ENABLED), MF_DISABLED);
  EXPECT_EQ(EnableMenuItem(m, 99, MF_GRAYED), -1);
  EXPECT_EQ(CheckMenuItem(m, 1, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  // Id 11 is the item checked by position one line earlier, so its previous state is checked.
  EXPECT_EQ(CheckMenuItem(m, 11, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(m, 99, MF_CHECKED), 0xFFFFFFFFu);
  // One radio choice in a range; the rest lose their check.
  CheckMenuItem(m, 12, MF_CHECKED);
  ASSERT_TRUE(CheckMenuRadioItem(m, 11, 13, 13, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED, 0u);
  MENUITEMINFOW mi{};
  mi.cbSize = MENUITEMINFO_SIZE_FULL;
  mi.fMask = MIIM_FTYPE | MIIM_STATE;
  GetMenuItemInfoW(m, 13, FALSE, &mi);
  EXPECT_EQ(mi.fType & MFT_RADIOCHECK, static_cast<UINT>(MFT_RADIOCHECK));
  EXPECT_EQ(mi.fState & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
  // The range runs backwards, from 13 to 11, and is refused.
  EXPECT_FALSE(CheckMenuRadioItem(m, 13, 11, 12, MF_BYCOMMAND));
  // One default item; a disabled default counts only when asked.
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 0xFFFFFFFFu);
  ASSERT_TRUE(SetMenuDefaultItem(m, 14, FALSE));
  // Position 3 is id 13. Making it the default takes the default away from 14, and the two reads
  // below return the same item once as id 13 and once as position 3.
  ASSERT_TRUE(SetMenuDefaultItem(m, 3, TRUE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 13u);
  EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 3u);
  EnableMenuItem(m, 13, MF_GRAYED);
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 13u);
  ASSERT_TRUE(SetMenuDefaultItem(m, 0xFFFFFFFF, FALSE));
  // Asked with GMDI_USEDISABLED on purpose: item 13 is still grayed, so without the flag the
  // answer would be -1 even if the default had not been cleared.
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, GMDI_USEDISABLED), 0xFFFFFFFFu);
  EXPECT_FALSE(SetMenuDefaultItem(m, 77, FALSE));
  EXPECT_EQ(GetMenuCheckMarkDimensions(), MAKELONG(13, 13));
  DestroyMenu(m);
}

TEST(MenuItems, MenuInfoAppliesToSubmenusWhenAsked) {
  HMENU top = CreateMenu(), sub = CreatePopupMenu();
  AppendMenuW(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"子");
  MENUINFO mi{};
  mi.cbSize = 28;
  mi.fMask = MIM_STYLE | MIM_MENUDATA | MIM_MAXHEIGHT | MIM_BACKGROUND;
  mi.dwStyle = MNS_NOTIFYBYPOS | MNS_CHECKORBMP;
  mi.dwMenuData = 99;
  mi.cyMax = 300;
  mi.hbrBack = GetSysColorBrush(COLOR_WINDOW);
  ASSERT_TRUE(SetMenuInfo(top, &mi));
  MENUINFO got{};
  got.cbSize = 28;
  got.fMask = MIM_STYLE | MIM_MENUDATA | MIM_MAXHEIGHT | MIM_BACKGROUND;
  // Nothing was asked for the submenus yet, so the first SetMenuInfo must have left sub with its
  // zero style.
  ASSERT_TRUE(GetMenuInfo(sub, &got));
  EXPECT_EQ(got.dwStyle, 0u);
  // The record still holds 99 and 300, but only masked members are applied. The style therefore
  // reaches sub while its menu data stays 0, and top keeps the data and height from the first
  // call.
  mi.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  ASSERT_TRUE(SetMenuInfo(top, &mi));
  ASSERT_TRUE(GetMenuInfo(sub, &got));
  EXPECT_EQ(got.dwStyle, static_cast<DWORD>(MNS_NOTIFYBYPOS | MNS_CHECKORBMP));
  EXPECT_EQ(got.dwMenuData, 0u);
  ASSERT_TRUE(GetMenuInfo(top, &got));
  EXPECT_EQ(got.dwMenuData, 99u);
  EXPECT_EQ(got.cyMax, 300u);
  EXPECT_EQ(got.hbrBack, GetSysColorBrush(COLOR_WINDOW));
  // The size is checked before anything is read: 28 was accepted above, 12 is refused.
  got.cbSize = 12;
  EXPECT_FALSE(GetMenuInfo(top, &got));
  DestroyMenu(top);
}

TEST_F(WmTest, SystemMenuHasTheChineseCommandsTrimmedToTheFrame) {
  HWND frame = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
  HMENU sys = GetSystemMenu(frame, FALSE);
  ASSERT_TRUE(sys);
  // The window keeps one menu of its own and hands out the same handle each time, so edits through
  // sys are edits to that menu.
  EXPECT_EQ(GetSystemMenu(frame, FALSE), sys);
  ASSERT_EQ(GetMenuItemCount(sys), 7);
  struct {
    UINT id;
    const char16_t* text;
  } expected[] = {{SC_RESTORE, u"还原(&R)"}, {SC_MOVE, u"移动(&M)"},     {SC_SIZE, u"大小(&S)"},
                  {SC_MINIMIZE, u"最小化(&N)"}, {SC_MAXIMIZE, u"最大化(&X)"}, {SC_CLOSE, u"关闭(&C)\tAlt+F4"}};
  for (auto& e : expected) EXPECT_EQ(TextOf(sys, e.id, MF_BYCOMMAND), e.text) << e.id;
  EXPECT_EQ(GetMenuDefaultItem(sys, FALSE, 0), static_cast<UINT>(SC_CLOSE));
  // Changes stay until the menu is reverted.
  AppendMenuW(sys, MF_STRING, 0x10, u"关于...");
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(frame, FALSE)), 8);
  // Reverting returns null and destroys the window's copy, which makes sys invalid. The next call
  // with FALSE builds a fresh one with seven items, without the added eighth.
  EXPECT_EQ(GetSystemMenu(frame, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(sys));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(frame, FALSE)), 7);
  // A fixed dialog frame moves and closes only; no system menu without WS_SYSMENU.
  HWND dlg = Make(WS_EX_DLGMODALFRAME, u"WmTestW", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100);
  HMENU dsys = GetSystemMenu(dlg, FALSE);
  ASSERT_EQ(GetMenuItemCount(dsys), 3);
  EXPECT_EQ(GetMenuItemID(dsys, 0), static_cast<UINT>(SC_MOVE));
  EXPECT_EQ(GetMenuItemID(dsys, 2), static_cast<UINT>(SC_CLOSE));
  HWND bare = Make(0, u"WmTestW", WS_POPUP, 0, 0, 50, 50);
  EXPECT_EQ(GetSystemMenu(bare, FALSE), nullptr);
  // The window takes its system menu along when it goes.
  HMENU fsys = GetSystemMenu(frame, FALSE);
  // Fetched again just above because the handle in sys died with the revert.
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(fsys));
}

TEST_F(WmTest, MenuBarTakesRowsAndGoesWithItsWindow) {
  HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MAIN));
  HWND frame = Make(0, u"WmTestW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300);
  RECT before;
  GetClientRect(frame, &before);
  ASSERT_TRUE(SetMenu(frame, bar));
  EXPECT_EQ(GetMenu(frame), bar);
  RECT with;
  GetClientRect(frame, &with);
  // The window keeps its outer size, so the row for the bar comes out of the client area: exactly
  // SM_CYMENU pixels less height.
  EXPECT_EQ(before.bottom - with.bottom, GetSystemMetrics(SM_CYMENU));
  // Items lie left to right on one row; the help item at the right end.
  RECT wr, r0, r1, r2;
  GetWindowRect(frame, &wr);
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &r0));
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 1, &r1));
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 2, &r2));
  EXPECT_EQ(r0.top, r1.top);
  EXPECT_EQ(r1.left, r0.right);
  // Items 0 and 1 touch each other; a gap of more than 100 pixels before item 2 shows that it is
  // pushed to the right and not just next in line.
  EXPECT_GT(r2.left, r1.right + 100);
  EXPECT_LE(r2.right, wr.right - 4);
  EXPECT_EQ(MenuItemFromPoint(frame, bar, POINT{(r1.left + r1.right) / 2, (r1.top + r1.bottom) / 2}), 1);
  POINT mid{(r1.left + r1.right) / 2, (r1.top + r1.bottom) / 2};
  // WM_NCHITTEST takes screen coordinates, the same space GetMenuItemRect answers in, so the
  // middle of the item can be used as it is.
  EXPECT_EQ(SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(mid.x, mid.y)), HTMENU);
  MENUBARINFO mbi{};
  mbi.cbSize = 32;
  // GetMenuBarInfo counts items from 1 and keeps 0 for the whole bar, so item 2 here is position 1
  // and its rectangle must equal r1.
  ASSERT_TRUE(GetMenuBarInfo(frame, OBJID_MENU, 2, &mbi));
  EXPECT_EQ(mbi.hMenu, bar);
  EXPECT_TRUE(EqualRect(&mbi.rcBar, &r1));
  // Too narrow: a second row, and the client area gives way.
  SetWindowPos(frame, nullptr, 0, 0, 160, 300, SWP_NOMOVE | SWP_NOZORDER);
  RECT narrow;
  GetClientRect(frame, &narrow);
  // The rectangles are read again because the resize laid the bar out anew.
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 2, &r2));
  ASSERT_TRUE(GetMenuItemRect(frame, bar, 0, &r0));
  EXPECT_GT(r2.top, r0.top);
  RECT adjusted{0, 0, 160, 300};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, TRUE, 0);
  // AdjustWindowRectEx allows for one menu row only, so what it adds to the 300 pixels of client
  // height is the frame with a single-row bar.
  int oneRowFrame = (adjusted.bottom - adjusted.top) - 300;
  // The second row costs one pixel less than SM_CYMENU. With SM_CYMENU at 20, for example, the
  // client height is 300 less the one-row frame less 19.
  EXPECT_EQ(narrow.bottom, 300 - oneRowFrame - (GetSystemMetrics(SM_CYMENU) - 1));
  // Child windows have no menu bar.
  HWND child = Make(0, u"WmTestW", WS_CHILD, 0, 0, 10, 10, frame);
  // The refused call must leave the bar with the frame, which still takes it along when it is
  // destroyed.
  EXPECT_FALSE(SetMenu(child, bar));
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(bar));
}

TEST_F(WmTest, TopLevelWindowsStartWithTheirClassMenu) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"MenuClassTest";
  wc.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN);
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND top = Make(0, u"MenuClassTest", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  HMENU bar = GetMenu(top);
  ASSERT_TRUE(IsMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  // Children never have one; an explicit menu wins over the class's.
  HWND child = Make(0, u"MenuClassTest", WS_CHILD, 0, 0, 10, 10, top);
  EXPECT_EQ(GetMenu(child), nullptr);
  HMENU own = CreateMenu();
  // Created directly so that the menu argument can be passed, and then entered in made_ by hand.
  // The handle must be own itself, not a menu loaded from the class.
  HWND other = CreateWindowExW(0, u"MenuClassTest", u"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, own, nullptr,
                               nullptr);
  made_.push_back(other);
  EXPECT_EQ(GetMenu(other), own);
  DestroyWindow(top);
  EXPECT_FALSE(IsMenu(bar));
  DestroyWindow(child);
  DestroyWindow(other);
  // A class can be unregistered only when no window of it is left, so the three windows have to go
  // first.
  EXPECT_TRUE(UnregisterClassW(u"MenuClassTest", nullptr));
}

}  // namespace
