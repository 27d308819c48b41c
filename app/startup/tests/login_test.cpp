#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/startup/login_dlg.h"
#include "app/user_rights.h"
#include "app/tests/global_db_fixture.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"

namespace {

class LoginTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    std::string error;
    platform::display::DisplayOptions options;
    options.headless = true;
    ASSERT_TRUE(platform::display::Start(options, &error)) << error;
    g_dwRights = 0;
    g_szUserName[0] = '\0';
  }
};

TEST_F(LoginTest, QueryGivesTheRightsWithTheLoggedInBit) {
  Run("insert into admin ([user],pass,权限) values ('前台','123',0)");
  struct Case {
    const char* user;
    const char* pass;
    int rights;
  } cases[] = {
      {"admin", "ptkq5140", 31 | 0x20},
      {"admin", "wrong", 0},
      {"前台", "123", 0x20},  // no rights at all, but logged in
      {"nobody", "123", 0},
      {"admin", "' or ''='", 0},        // the password cannot widen the statement
      {"' or ''='", "' or ''='", 0},
      {"admin' --", "x", 0},
  };
  for (auto& c : cases) EXPECT_EQ(LoginQuery(c.user, c.pass), c.rights) << c.user << " / " << c.pass;
}

// Runs the login dialog with the given attempts typed in turn (each then
// confirmed as the login button does); the dialog is cancelled when they
// are used up without success.
using Attempts = std::vector<std::pair<std::string, std::string>>;

class ScriptedLogin : public dlg_login {
 public:
  explicit ScriptedLogin(Attempts attempts)
      : attempts_(std::move(attempts)) {}
  std::string initialUser, initialPassword, hint;

 protected:
  BOOL OnInitDialog() override {
    BOOL r = dlg_login::OnInitDialog();
    CString text;
    GetDlgItemText(1002, text);
    initialUser = text.GetString();
    GetDlgItemText(1003, text);
    initialPassword = text.GetString();
    GetDlgItemText(1048, text);
    hint = text.GetString();
    for (auto& [user, pass] : attempts_) {
      SetDlgItemText(1002, user.c_str());
      SetDlgItemText(1003, pass.c_str());
      OnOK();
      if (g_dwRights) return r;
    }
    OnCancel();
    return r;
  }

 private:
  Attempts attempts_;
};

TEST_F(LoginTest, OpensWithTheInitialAccountThatLogsInOnAFreshDatabase) {
  platform::MessageBoxRecorder boxes;
  ScriptedLogin login(Attempts{{"admin", "ptkq5140"}});
  EXPECT_EQ(login.DoModal(), IDOK);
  EXPECT_EQ(login.initialUser, "admin");
  EXPECT_EQ(login.initialPassword, "ptkq5140");
  EXPECT_EQ(login.hint, "初始密码: ptkq5140");
  EXPECT_EQ(g_dwRights, 0x3Fu);
  EXPECT_STREQ(g_szUserName, "admin");
  EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(LoginTest, EmptyFieldsAndWrongPasswordsKeepTheDialogOpenForRetries) {
  platform::MessageBoxRecorder boxes;
  ScriptedLogin login(Attempts{{"", "x"}, {"admin", ""}, {"admin", "bad"}, {"admin", "bad2"}, {"admin", "ptkq5140"}});
  EXPECT_EQ(login.DoModal(), IDOK);
  ASSERT_EQ(boxes.Calls().size(), 4u);
  EXPECT_EQ(boxes.Calls()[0].text, "请输入用户名和密码！");
  EXPECT_EQ(boxes.Calls()[1].text, "请输入用户名和密码！");
  EXPECT_EQ(boxes.Calls()[2].text, "错误的用户名或密码！");
  EXPECT_EQ(boxes.Calls()[3].text, "错误的用户名或密码！");
  EXPECT_NE(g_dwRights, 0u);
}

TEST_F(LoginTest, InjectionAndOverlongNamesAreRefused) {
  // An account whose name is the first 20 bytes of a longer one: the long
  // name must not log in under the short name.
  Run("insert into admin ([user],pass,权限) values ('abcdefghijklmnopqrst','pw',1)");
  platform::MessageBoxRecorder boxes;
  ScriptedLogin login(Attempts{{"admin", "' or ''='"}, {"abcdefghijklmnopqrstuvwxyz", "pw"}});
  EXPECT_EQ(login.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.Calls().size(), 2u);
  for (auto& call : boxes.Calls()) EXPECT_EQ(call.text, "错误的用户名或密码！");
  EXPECT_EQ(g_dwRights, 0u);
  EXPECT_LE(std::string(g_szUserName).size(), 20u);
}

}  // namespace
