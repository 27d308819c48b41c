// An account made in the user management dialog, typed in through the real
// input dialog, logs in with the rights ticked there until it is deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/frame/users_dlg.h"
#include "app/startup/login_dlg.h"
#include "app/tests/global_db_fixture.h"
#include "app/user_rights.h"
#include "controls/dlg_input.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"

namespace {

void Press(CWnd* dlg, int id) {
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg->GetDlgItem(id)->GetSafeHwnd()));
}

void ClickRow(CListCtrl& list, int row) {
  CRect r;
  ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_LABEL));
  LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  list.SendMessage(WM_LBUTTONUP, 0, at);
}

// Types into the input dialog titled `title` once its modal loop runs: a
// message posted before the button is pressed reaches it from that loop.
class TypeIntoInput : public CWnd {
 public:
  std::string title, first, second;
  bool masked = false;
  void Arm() {
    if (!m_hWnd) CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    tries_ = 0;
    masked = false;
    PostMessage(WM_APP);
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg != WM_APP) return CWnd::WindowProc(msg, wp, lp);
    HWND input = ::FindWindowA(nullptr, title.c_str());
    if (!input) {
      if (++tries_ < 100) PostMessage(WM_APP);
      return 0;
    }
    masked = ::SendDlgItemMessageA(input, IDC_INPUT_EDIT1, EM_GETPASSWORDCHAR, 0, 0) != 0 ||
             ::SendDlgItemMessageA(input, IDC_INPUT_EDIT2, EM_GETPASSWORDCHAR, 0, 0) != 0;
    ::SetDlgItemTextA(input, IDC_INPUT_EDIT1, first.c_str());
    ::SetDlgItemTextA(input, IDC_INPUT_EDIT2, second.c_str());
    ::SendMessageA(input, WM_COMMAND, IDOK, 0);
    return 0;
  }

 private:
  int tries_ = 0;
};

class UsersLoginTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
  }
  void TearDown() override {
    g_dwRights = 0;
    g_szUserName[0] = '\0';
    GlobalDbTest::TearDown();
  }
};

TEST_F(UsersLoginTest, AnAccountMadeInTheDialogLogsInWithItsRightsUntilDeleted) {
  platform::MessageBoxRecorder boxes(IDOK);
  g_dwRights = static_cast<DWORD>(LoginQuery("admin", "ptkq5140"));
  std::strcpy(g_szUserName, "admin");
  ASSERT_TRUE(CanManageLogins(&g_dwRights));

  // On the heap, as the menu command makes it.
  auto owned = std::make_unique<dlg_userm>();
  dlg_userm* dlg = owned.get();
  ASSERT_TRUE(dlg->Create(dlg_userm::IDD, nullptr));
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
  TypeIntoInput typist;

  typist.title = "添加管理员";
  typist.first = "小王";
  typist.second = "wang1";
  typist.Arm();
  Press(dlg, IDOK);
  EXPECT_TRUE(typist.masked);
  EXPECT_EQ(Value("select * from admin where user='小王'", "权限"), "2");

  ASSERT_STREQ(dlg->m_list.GetItemText(0, 0), "小王");
  ClickRow(dlg->m_list, 0);
  dlg->GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);

  typist.title = "更改密码";
  typist.first = typist.second = "wang2";
  typist.Arm();
  Press(dlg, IDC_USERM_PASSWORD);
  EXPECT_TRUE(typist.masked);
  EXPECT_TRUE(boxes.Calls().empty());

  EXPECT_EQ(LoginQuery("小王", "wang1"), 0);
  EXPECT_EQ(LoginQuery("小王", "wang2"), 0x2A);  // 资编, 卡编 and the logged-in bit

  // A quote in a name or password is stored as typed and logs in.
  typist.title = "添加管理员";
  typist.first = "O'Neil";
  typist.second = "a'b";
  typist.Arm();
  Press(dlg, IDOK);
  EXPECT_EQ(LoginQuery("O'Neil", "a'b"), 0x22);

  ClickRow(dlg->m_list, 1);
  ASSERT_STREQ(dlg->m_list.GetItemText(1, 0), "小王");
  Press(dlg, IDC_USERM_DELETE);
  EXPECT_EQ(LoginQuery("小王", "wang2"), 0);
  EXPECT_EQ(LoginQuery("O'Neil", "a'b"), 0x22);
  EXPECT_EQ(LoginQuery("admin", "ptkq5140"), 0x3F);
  dlg->DestroyWindow();
  typist.DestroyWindow();
}

}  // namespace
