#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/startup/login_dlg.h"
#include "app/user_rights.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "platform/controls/msgbox.h"
#include "platform/display/display.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_manager.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

#ifndef TAMS_SKINS_FOLDER
#define TAMS_SKINS_FOLDER "../../../build/bin/skins"
#endif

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

// A login another program keeps from being checked (it holds the
// database) is not called wrong: the user hears that the database is busy
// and may try again, and logs in once it is let go.
TEST_F(LoginTest, ALoginTheDatabaseKeptFromBeingCheckedSaysThatItIsBusy) {
  platform::MessageBoxRecorder boxes;
  auto held = std::make_unique<apptest::HeldDatabase>(dir_.File("db.mdb"));
  class LetGoAfterFirstTry : public ScriptedLogin {
   public:
    LetGoAfterFirstTry(std::unique_ptr<apptest::HeldDatabase>& held)
        : ScriptedLogin(Attempts{{"admin", "ptkq5140"}, {"admin", "ptkq5140"}}), held_(held) {}

   protected:
    void OnOK() override {
      ScriptedLogin::OnOK();
      held_.reset();
    }

   private:
    std::unique_ptr<apptest::HeldDatabase>& held_;
  } login(held);
  EXPECT_EQ(login.DoModal(), IDOK);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, "数据库正忙，登录失败!\n另一程序正在使用数据库，请稍后再试。");
  EXPECT_EQ(g_dwRights, 0x3Fu);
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

// ---- The login with the program's skin ----

namespace {

// The package as the program names it, in Windows form.
std::string SkinPackagePath() {
  std::string path = std::string("Z:") + TAMS_SKINS_FOLDER + "/Tarnwell.twstyles";
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Prints the dialog's default button while the dialog is up, then cancels.
class PrintedLogin : public dlg_login {
 public:
  explicit PrintedLogin(skintest::Canvas* canvas) : canvas_(canvas) {}
  SIZE buttonSize = {0, 0};

 protected:
  BOOL OnInitDialog() override {
    BOOL r = dlg_login::OnInitDialog();
    const UINT id = LOWORD(SendMessage(DM_GETDEFID, 0, 0));
    HWND button = ::GetDlgItem(m_hWnd, (int)id);
    RECT rc = {};
    ::GetClientRect(button, &rc);
    buttonSize = SIZE{rc.right, rc.bottom};
    ::SendMessageA(button, WM_PRINTCLIENT, (WPARAM)canvas_->hdc(), PRF_CLIENT);
    OnCancel();
    return r;
  }

 private:
  skintest::Canvas* canvas_;
};

}  // namespace

// The login's default button is the package's push button in its default
// state: its corners (copied one to one from the image's sizing margins)
// are the image's fifth frame.
TEST_F(LoginTest, TheDefaultButtonIsDrawnFromTheSkinPackage) {
  CKTSkinManager* manager = KTSkinManager();
  ASSERT_TRUE(manager->LoadSkin(SkinPackagePath().c_str(), "NormalRed.ini"));
  skintest::Canvas canvas(200, 100, RGB(255, 0, 255));
  PrintedLogin login(&canvas);
  login.DoModal();
  ASSERT_GT(login.buttonSize.cx, 10);
  CKTSkinManagerClass* button = manager->GetSkinClass("BUTTON");
  ASSERT_NE(button, nullptr);
  CKTSkinImage* image = button->GetImage(button->GetBackgroundImageFile(BP_PUSHBUTTON, 5));
  ASSERT_NE(image, nullptr);
  const int frames = button->GetThemeInt(BP_PUSHBUTTON, 5, TMT_IMAGECOUNT, 1);
  const int frameHeight = image->GetHeight() / frames;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image->GetBitmap());
  const int w = login.buttonSize.cx, h = login.buttonSize.cy, iw = image->GetWidth();
  struct Corner {
    int x, y, ix, iy;
  } corners[] = {{4, 4, 4, 4}, {w - 5, 4, iw - 5, 4}, {4, h - 5, 4, frameHeight - 5}};
  for (const Corner& c : corners) {
    const COLORREF expected = GetPixel(dc, c.ix, 4 * frameHeight + c.iy);
    // The image is premultiplied against black where it is translucent;
    // compare where it is opaque.
    EXPECT_EQ(canvas.At(c.x, c.y), expected) << c.x << "," << c.y;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  CKTSkinManager::DestroySkinManager();
}
