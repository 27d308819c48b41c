// CCheckListBox: checks toggled by the box and the space bar, the parent
// told with CLBN_CHKCHANGE, and the program's item data kept apart.
#include <gtest/gtest.h>

#include "platform/afx/afx_win.h"

namespace {

constexpr UINT IDC_CHECKS = 3001;

class Parent : public CWnd {
 public:
  int m_nChanges = 0;
  void OnCheckChange() { ++m_nChanges; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_CLBN_CHKCHANGE(IDC_CHECKS, OnCheckChange)
END_MESSAGE_MAP()

TEST(AfxCheckListBox, ChecksToggleAndNotify) {
  Parent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CCheckListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 200, 150), &parent, IDC_CHECKS));
  box.SetCheckStyle(BS_AUTOCHECKBOX);
  box.AddString("婚纱照");
  box.AddString("全家福");
  box.SetItemData(1, 0x1234);
  EXPECT_EQ(box.GetItemData(1), 0x1234u);  // the program's data, not the record
  EXPECT_EQ(box.GetCheck(0), 0);

  RECT rc;
  box.GetItemRect(0, &rc);
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2));
  box.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2));
  EXPECT_EQ(box.GetCheck(0), 1);
  EXPECT_EQ(parent.m_nChanges, 1);

  // A click on the text selects without checking.
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 100, (rc.top + rc.bottom) / 2));
  box.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 100, (rc.top + rc.bottom) / 2));
  EXPECT_EQ(box.GetCheck(0), 1);
  EXPECT_EQ(parent.m_nChanges, 1);

  box.SetCaretIndex(1);
  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(box.GetCheck(1), 1);
  EXPECT_EQ(box.GetItemData(1), 0x1234u);
  EXPECT_EQ(parent.m_nChanges, 2);

  box.Enable(1, FALSE);
  box.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(box.GetCheck(1), 1);  // disabled items keep their check

  box.SetCheckStyle(BS_AUTO3STATE);
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 4, (rc.top + rc.bottom) / 2));
  EXPECT_EQ(box.GetCheck(0), 2);
  box.DeleteString(0);
  EXPECT_EQ(box.GetCount(), 1);
  box.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
