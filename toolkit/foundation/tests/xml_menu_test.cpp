// Menus of an XML resource file become real menus: popups, separators,
// commands and their texts, in the file's order; ids the file lacks come
// from the base manager.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/afx_menu.h"
#include "toolkit/foundation/tests/settings_fixture.h"
#include "toolkit/foundation/xml_resource_manager.h"

namespace {

class XmlMenus : public settingstest::Fixture {};

CString Text(HMENU hMenu, UINT nPos) {
  char sz[64] = {};
  ::GetMenuStringA(hMenu, nPos, sz, sizeof sz, MF_BYPOSITION);
  return sz;
}

TEST_F(XmlMenus, BuildsTheMenuOfTheFile) {
  std::string path = Path("menu.xml");
  // The file's bytes are UTF-8, as its declaration says.
  const char8_t* xml =
      u8"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      u8"<resource LANGID=\"2052\" CompactMode=\"1\"><menu id=\"9977\">"
      u8"<menuitem caption=\"文件\"><menuitem id=\"1\" caption=\"打开\"/><menuitem/>"
      u8"<menuitem caption=\"最近\"><menuitem id=\"7\" caption=\"a.txt\"/></menuitem>"
      u8"<menuitem id=\"3\" caption=\"退出\"/></menuitem>"
      u8"<menuitem id=\"77\" caption=\"Edit\"><menuitem id=\"4\" caption=\"Copy\"/></menuitem>"
      u8"</menu><menu id=\"9978\"/></resource>";
  filetest::WriteHostFile(path, reinterpret_cast<const char*>(xml));
  CKTResourceManagerXML rm(path.c_str());
  ASSERT_TRUE(rm.IsValid());

  CMenu menu;
  ASSERT_TRUE(rm.LoadMenu(&menu, 9977));
  HMENU hMenu = menu.GetSafeHmenu();
  ASSERT_EQ(::GetMenuItemCount(hMenu), 2);
  EXPECT_STREQ(Text(hMenu, 0), "文件");
  EXPECT_STREQ(Text(hMenu, 1), "Edit");

  HMENU hFile = ::GetSubMenu(hMenu, 0);
  ASSERT_NE(hFile, nullptr);
  ASSERT_EQ(::GetMenuItemCount(hFile), 4);
  EXPECT_EQ(::GetMenuItemID(hFile, 0), 1u);
  EXPECT_STREQ(Text(hFile, 0), "打开");
  EXPECT_TRUE(::GetMenuState(hFile, 1, MF_BYPOSITION) & MF_SEPARATOR);
  HMENU hRecent = ::GetSubMenu(hFile, 2);
  ASSERT_NE(hRecent, nullptr);
  EXPECT_EQ(::GetMenuItemCount(hRecent), 1);
  EXPECT_EQ(::GetMenuItemID(hRecent, 0), 7u);
  EXPECT_EQ(::GetMenuItemID(hFile, 3), 3u);
  // A popup's own id is not used, whatever the file says.
  HMENU hEdit = ::GetSubMenu(hMenu, 1);
  ASSERT_NE(hEdit, nullptr);
  EXPECT_EQ(::GetMenuItemID(hEdit, 0), 4u);
  menu.DestroyMenu();

  // An empty menu and an absent one are the base manager's, which has
  // neither; the caller's menu is left alone.
  CMenu other;
  EXPECT_FALSE(rm.LoadMenu(&other, 9978));
  EXPECT_FALSE(rm.LoadMenu(&other, 9979));
  EXPECT_EQ(other.GetSafeHmenu(), nullptr);

  // A menu object that already holds a menu takes no second one.
  CMenu held;
  ASSERT_TRUE(held.CreateMenu());
  HMENU hHeld = held.GetSafeHmenu();
  EXPECT_FALSE(rm.LoadMenu(&held, 9977));
  EXPECT_EQ(held.GetSafeHmenu(), hHeld);
  held.DestroyMenu();
}

}  // namespace
