// CMenu: handle maps, items, and menu handlers receiving CMenu objects.
#include <gtest/gtest.h>

#include "platform/afx/afx_win.h"

namespace {

// Sends WM_INITMENUPOPUP to a window to see which CMenu its handler receives, then builds a menu
// and reads it back. The handler stores what it saw in public members, which are ready as soon as
// SendMessage returns, so no message loop is needed. The second case keeps one menu from the first
// append to DestroyMenu, and its later checks rely on the order of the items.
class MenuOwner : public CWnd {
 public:
  CMenu* m_pPopupSeen = nullptr;
  // Copied while the handler runs, since the CMenu may be a temporary that is freed later.
  HMENU m_hPopupSeen = nullptr;
  // No message here sends 99, so another value shows that the handler ran.
  UINT m_nIndexSeen = 99;
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL) {
    m_pPopupSeen = pPopupMenu;
    m_hPopupSeen = pPopupMenu ? pPopupMenu->m_hMenu : nullptr;
    m_nIndexSeen = nIndex;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

TEST(AfxMenu, HandlersGetTheMenuObject) {
  MenuOwner wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "menus", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  // The low word is the popup's position, the high word the system-menu flag.
  wnd.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), MAKELPARAM(2, FALSE));
  EXPECT_EQ(wnd.m_pPopupSeen, &popup);  // the attached object itself
  EXPECT_EQ(wnd.m_nIndexSeen, 2u);
  HMENU hLoose = ::CreatePopupMenu();
  wnd.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hLoose), 0);
  ASSERT_NE(wnd.m_pPopupSeen, nullptr);  // a temporary for a menu nobody attached
  EXPECT_EQ(wnd.m_hPopupSeen, hLoose);
  EXPECT_EQ(CMenu::FromHandlePermanent(hLoose), nullptr);
  CMenu::DeleteTempMap();
  EXPECT_TRUE(::IsMenu(hLoose));  // freeing temporaries leaves the menu
  ::DestroyMenu(hLoose);
  wnd.DestroyWindow();
}

TEST(AfxMenu, ItemsAndOwnership) {
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 100, "打开(&O)");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 101, "保存");
  CMenu sub;
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 200, "最近");
  // Detach leaves the submenu to its new parent, which destroys it along with itself; otherwise
  // sub's destructor would destroy it too.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "更多");
  EXPECT_EQ(menu.GetMenuItemCount(), 4u);
  CString text;
  // The length is in bytes: two Chinese characters of two bytes each and the four of "(&O)".
  EXPECT_EQ(menu.GetMenuString(100, text, MF_BYCOMMAND), 8);
  EXPECT_STREQ(text, "打开(&O)");
  EXPECT_TRUE(menu.GetMenuState(101, MF_BYCOMMAND) & MF_GRAYED);
  menu.EnableMenuItem(101, MF_ENABLED);
  EXPECT_FALSE(menu.GetMenuState(101, MF_BYCOMMAND) & MF_GRAYED);
  menu.CheckMenuRadioItem(100, 101, 101, MF_BYCOMMAND);
  EXPECT_TRUE(menu.GetMenuState(101, MF_BYCOMMAND) & MF_CHECKED);
  CMenu* pSub = menu.GetSubMenu(3);
  ASSERT_NE(pSub, nullptr);
  EXPECT_EQ(pSub->GetMenuItemID(0), 200u);
  menu.SetDefaultItem(100);
  EXPECT_EQ(menu.GetDefaultItem(0), 100u);
  HMENU h = menu.m_hMenu;
  EXPECT_EQ(CMenu::FromHandlePermanent(h), &menu);
  EXPECT_TRUE(menu.DestroyMenu());
  EXPECT_FALSE(::IsMenu(h));
  EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);
  // Frees the wrapper GetSubMenu made, whose menu went with its parent.
  CMenu::DeleteTempMap();
}

}  // namespace
