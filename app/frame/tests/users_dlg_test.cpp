// The user management dialog over a fresh copy of the template database
// (whose one account is admin with every right): what a user with and
// without the right to manage logins may do, adding, passwords, rights,
// deleting, failed writes, a list that cannot be read, and an account's way
// from the dialog to a login.
#include "app/frame/users_dlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/frame/tests/dialog_test_support.h"
#include "app/row_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "app/user_rights.h"
#include "controls/dlg_input.h"
#include "controls/tests/list_input.h"
#include "platform/controls/msgbox.h"
#include "records/tests/records_test_support.h"

namespace {

using dlgtest::Checked;
using dlgtest::ClickRow;
using dlgtest::Enabled;
using dlgtest::Press;

constexpr int kColumns = 6;
constexpr int kBoxes[] = {IDC_USERM_EDIT_CUSTOMERS, IDC_USERM_EXPORT_CUSTOMERS, IDC_USERM_EDIT_CARDS,
                          IDC_USERM_EXPORT_CARDS, IDC_USERM_MANAGE_LOGINS};

// What the user types into the input dialog: the two lines, or Cancel.
struct Typed {
  std::string first, second;
  bool ok = true;
};

// The dialog with the input step answered from a script; it keeps each
// request it was asked.
class ScriptedUsers : public dlg_userm {
 public:
  std::deque<Typed> typed;
  std::vector<InputRequest> asked;

 protected:
  bool RunInput(InputRequest& request) override {
    asked.push_back(request);
    if (typed.empty()) return false;
    Typed t = typed.front();
    typed.pop_front();
    if (!t.ok) return false;
    request.strText[0] = t.first.c_str();
    request.strText[1] = t.second.c_str();
    return true;
  }
};

class UsersDlgTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    dlgtest::StartScreen();
    LogInAs("admin", 0x3F);
  }
  void TearDown() override {
    if (dlg_.GetSafeHwnd()) dlg_.DestroyWindow();
    g_dwRights = 0;
    g_szUserName[0] = '\0';
    GlobalDbTest::TearDown();
  }
  static void LogInAs(const char* name, DWORD rights) {
    std::strcpy(g_szUserName, name);
    g_dwRights = rights;
  }
  // Shows the dialog; its first paint fills the list.
  void Open() {
    ASSERT_TRUE(dlg_.Create(dlg_userm::IDD, nullptr));
    dlg_.ShowWindow(SW_SHOW);
    dlg_.UpdateWindow();
    dlgtest::Pump();
  }
  std::vector<std::string> Rows() { return dlgtest::Rows(dlg_.m_list, kColumns); }
  int RowOf(const std::string& name) {
    for (int i = 0; i < dlg_.m_list.GetItemCount(); ++i)
      if (name == dlg_.m_list.GetItemText(i, 0).GetString()) return i;
    return -1;
  }
  void Select(const std::string& name) {
    int row = RowOf(name);
    ASSERT_GE(row, 0) << name;
    ClickRow(dlg_.m_list, row);
  }
  // Enabled state of add, change password, delete and the five boxes.
  std::string Enables() {
    std::string s;
    for (int id : {IDOK, IDC_USERM_PASSWORD, IDC_USERM_DELETE}) s += Enabled(&dlg_, id) ? '1' : '0';
    s += ' ';
    for (int id : kBoxes) s += Enabled(&dlg_, id) ? '1' : '0';
    return s;
  }
  std::string Checks() {
    std::string s;
    for (int id : kBoxes) s += Checked(&dlg_, id) ? '1' : '0';
    return s;
  }
  static std::string Rights(const char* user) {
    return Value(CString("select * from admin where user='") + user + "'", "权限");
  }
  static std::string Password(const char* user) {
    return Value(CString("select * from admin where user='") + user + "'", "pass");
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> t;
    for (auto& c : boxes_.Calls()) t.push_back(c.text);
    return t;
  }

  ScriptedUsers dlg_;
  platform::MessageBoxRecorder boxes_{IDOK};
};

TEST_F(UsersDlgTest, WithoutTheRightEverythingButCancelIsDisabled) {
  Run("insert into admin ([user],pass,权限) values ('前台','12',3)");
  LogInAs("前台", 0x23);
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"前台|√|√|×|×|×", "admin|√|√|√|√|√"}));
  EXPECT_EQ(Enables(), "000 00000");
  Select("admin");
  EXPECT_EQ(Enables(), "000 00000");
  EXPECT_EQ(Checks(), "00000");
  EXPECT_TRUE(Enabled(&dlg_, IDCANCEL));
  // Commands that reach the dialog all the same change nothing.
  dlg_.typed.push_back({"新人", "12"});
  Press(&dlg_, IDOK);
  Press(&dlg_, IDC_USERM_PASSWORD);
  Press(&dlg_, IDC_USERM_DELETE);
  EXPECT_TRUE(dlg_.asked.empty());
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rights("admin"), "31");
}

// Opened while another program holds the database, the dialog says that
// the accounts could not be read and closes, as the record dialog does,
// instead of showing an empty list.
TEST_F(UsersDlgTest, AListThatCannotBeReadIsSaidAndTheDialogCloses) {
  recordtest::ModalScript script;  // closes the dialog should it open
  ScriptedUsers dialog;
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_EQ(Texts(), std::vector<std::string>{apptest::kBusyReadText});
  EXPECT_TRUE(script.Dialogs().empty());
  EXPECT_TRUE(dialog.m_users.empty());
}

// Another program holds the database: a change of rights, password or
// account says the database is busy, and the screen keeps what is stored.
TEST_F(UsersDlgTest, ABusyDatabaseIsSaidAndTheScreenKeepsWhatIsStored) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  const std::vector<std::string> before = Rows();
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    dlg_.GetDlgItem(IDC_USERM_EXPORT_CARDS)->SendMessage(BM_CLICK);
    dlg_.typed.push_back({"34", "34"});
    Press(&dlg_, IDC_USERM_PASSWORD);
    Press(&dlg_, IDC_USERM_DELETE);
  }
  const char* busy = apptest::kBusySaveText;
  EXPECT_EQ(Texts(), (std::vector<std::string>{busy, busy, "是否删除选定管理员？", busy}));
  EXPECT_FALSE(Checked(&dlg_, IDC_USERM_EXPORT_CARDS));
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Rights("sales"), "2");
  EXPECT_EQ(Password("sales"), "12");
}

TEST_F(UsersDlgTest, OwnRowAllowsOnlyThePasswordAndAddingAnotherRowAllowsAll) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',9)");
  Open();
  EXPECT_EQ(Enables(), "100 00000");  // no selection yet
  Select("admin");
  EXPECT_EQ(Enables(), "110 00000");
  EXPECT_EQ(Checks(), "11111");
  Select("sales");
  EXPECT_EQ(Enables(), "111 11111");
  // 9 = export customers and edit cards.
  EXPECT_EQ(Checks(), "01100");
}

TEST_F(UsersDlgTest, ListShowsTheUsersInReverseLoadOrder) {
  for (const char* name : {"甲一", "乙二", "丙三"})
    Run(CString("insert into admin ([user],pass,权限) values ('") + name + "','12',0)");
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"丙三|×|×|×|×|×", "乙二|×|×|×|×|×", "甲一|×|×|×|×|×",
                                              "admin|√|√|√|√|√"}));
  // The first paint filled the list; it is not filled twice.
  dlg_.Invalidate();
  dlg_.UpdateWindow();
  EXPECT_EQ(Rows().size(), 4u);
}

// The skinned header keeps 9 pixels before a caption and 6 after it; every
// caption still fits whole (the widths of the rights alone cut them to "...").
TEST_F(UsersDlgTest, ColumnCaptionsFitTheirHeaders) {
  Open();
  const char* captions[] = {"用户名", "资编", "资导", "卡编", "卡导", "登管"};
  for (int c = 0; c < kColumns; ++c) {
    LVCOLUMNA column{};
    char text[32] = {};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    ASSERT_TRUE(dlg_.m_list.GetColumn(c, &column));
    EXPECT_STREQ(text, captions[c]);
    EXPECT_GE(dlg_.m_list.GetColumnWidth(c) - 15, dlg_.m_list.GetStringWidth(captions[c])) << captions[c];
  }
}

TEST_F(UsersDlgTest, NewUserComesOnTopWithOnlyCustomerEditing) {
  Open();
  dlg_.typed.push_back({"新人", "abc"});
  Press(&dlg_, IDOK);
  ASSERT_EQ(dlg_.asked.size(), 1u);
  const InputRequest& r = dlg_.asked[0];
  EXPECT_STREQ(r.strTitle, "添加管理员");
  EXPECT_STREQ(r.strText[0], "管理员:");
  EXPECT_STREQ(r.strText[1], "密码:");
  EXPECT_STREQ(r.strText[2], "(&O)添加");
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"新人|√|×|×|×|×", "admin|√|√|√|√|√"}));
  EXPECT_EQ(Rights("新人"), "2");
  EXPECT_EQ(Password("新人"), "abc");
  // Cancel in the input adds nothing.
  dlg_.typed.push_back({"", "", false});
  Press(&dlg_, IDOK);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(UsersDlgTest, NamesAndPasswordsAreCheckedByTheirBytes) {
  const std::string twenty(20, 'n'), twentyOne(21, 'n');
  struct Case {
    std::string name, password;
    const char* message;  // null: added
  } cases[] = {
      {"ab", "pw", nullptr},
      {"甲", "pw", nullptr},  // one Chinese character is two bytes
      {twenty, "pw", nullptr},
      {"c1", "密", nullptr},
      {"c2", std::string(20, 'p'), nullptr},
      {"a", "pw", "名字过短！"},
      {twentyOne, "pw", "名字过长！"},
      {twentyOne, "p", "名字过长！"},  // the name is checked first
      {"c3", "p", "密码过短！"},
      {"c4", std::string(21, 'p'), "密码过长！"},
      {"admin", "pw", "名字重复！"},
      {"ab", "pw", "名字重复！"},  // one added above
  };
  Open();
  size_t rows = Rows().size();
  for (const Case& c : cases) {
    boxes_.Clear();
    dlg_.typed.push_back({c.name, c.password});
    Press(&dlg_, IDOK);
    if (c.message) {
      EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.name << " / " << c.password;
    } else {
      EXPECT_TRUE(Texts().empty()) << c.name;
      EXPECT_EQ(Rights(c.name.c_str()), "2") << c.name;
      ++rows;
    }
    EXPECT_EQ(Rows().size(), rows) << c.name;
  }
  EXPECT_EQ(GlobalDbTest::Rows("select * from admin"), static_cast<int>(rows));
}

TEST_F(UsersDlgTest, PasswordChangeNeedsTheSameTextTwice) {
  Run("insert into admin ([user],pass,权限) values ('sales','old',2)");
  Open();
  Select("sales");
  struct Case {
    std::string first, second;
    const char* message;
    const char* stored;
  } cases[] = {
      {"a", "a", "密码过短!", "old"},
      {std::string(21, 'p'), std::string(21, 'p'), "密码过长!", "old"},
      {"ab", "ac", "两次输入密码不一致!", "old"},
      {"ab", "ab", nullptr, "ab"},
      {std::string(20, 'q'), std::string(20, 'q'), nullptr, "qqqqqqqqqqqqqqqqqqqq"},
  };
  for (const Case& c : cases) {
    boxes_.Clear();
    dlg_.typed.push_back({c.first, c.second});
    Press(&dlg_, IDC_USERM_PASSWORD);
    EXPECT_EQ(Texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.first;
    EXPECT_EQ(Password("sales"), c.stored) << c.first;
  }
  const InputRequest& r = dlg_.asked.back();
  EXPECT_STREQ(r.strTitle, "更改密码");
  EXPECT_STREQ(r.strText[0], "新密码:");
  EXPECT_STREQ(r.strText[1], "重输密码:");
  EXPECT_STREQ(r.strText[2], "(&E)更改");
  // One's own password may be changed too.
  Select("admin");
  dlg_.typed.push_back({"mine", "mine"});
  Press(&dlg_, IDC_USERM_PASSWORD);
  EXPECT_EQ(Password("admin"), "mine");
}

TEST_F(UsersDlgTest, TogglingARightWritesOnlyTheFiveBits) {
  // 0x40 is no right of this program; the word written back drops it.
  Run("insert into admin ([user],pass,权限) values ('sales','12',66)");
  Open();
  Select("sales");
  EXPECT_EQ(Checks(), "10000");
  struct Case {
    int box;
    const char* rights;
    const char* row;
  } cases[] = {
      {IDC_USERM_EXPORT_CARDS, "6", "sales|√|×|×|√|×"},
      {IDC_USERM_EDIT_CUSTOMERS, "4", "sales|×|×|×|√|×"},
      {IDC_USERM_MANAGE_LOGINS, "20", "sales|×|×|×|√|√"},
      {IDC_USERM_EXPORT_CUSTOMERS, "21", "sales|×|√|×|√|√"},
      {IDC_USERM_EDIT_CARDS, "29", "sales|×|√|√|√|√"},
      {IDC_USERM_EXPORT_CARDS, "25", "sales|×|√|√|×|√"},
  };
  for (const Case& c : cases) {
    dlg_.GetDlgItem(c.box)->SendMessage(BM_CLICK);
    EXPECT_EQ(Rights("sales"), c.rights);
    EXPECT_EQ(Rows()[RowOf("sales")], c.row);
  }
  EXPECT_TRUE(Texts().empty());
}

// Two desks on one account: another program changes its rights or its
// password after this list was read. This desk's change asks, naming the
// field; Yes keeps the other program's (shown), No writes over it; once
// answered, the next change asks nothing. An account another program
// deleted is told and leaves the list.
TEST_F(UsersDlgTest, AChangeOverAnotherProgramsChangeAsksWhichToKeep) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  apptest::OtherConnection other(dir_.File("db.mdb"));
  auto question = [this] {
    EXPECT_EQ(boxes_.Calls().size(), 1u);
    if (boxes_.Calls().empty()) return std::string();
    const std::string text = boxes_.Calls()[0].text;
    EXPECT_EQ(boxes_.Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    boxes_.Clear();
    return text.substr(0, text.find("\n\n"));
  };
  const std::string rightsChanged = "在本程序读取管理员“sales”之后，另一程序修改了其中的：\n    权限";
  // Rights: theirs kept and shown, then this desk's written over theirs.
  other.Exec(u8"update admin set 权限=6 where user='sales'");
  boxes_.QueueAnswer(IDYES);
  dlg_.GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_EQ(question(), rightsChanged);
  EXPECT_EQ(Rights("sales"), "6");
  EXPECT_EQ(Rows()[RowOf("sales")], "sales|√|×|×|√|×");
  EXPECT_EQ(Checks(), "10010");
  other.Exec(u8"update admin set 权限=4 where user='sales'");
  boxes_.QueueAnswer(IDNO);
  dlg_.GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_EQ(question(), rightsChanged);
  EXPECT_EQ(Rights("sales"), "14");
  EXPECT_EQ(Rows()[RowOf("sales")], "sales|√|×|√|√|×");
  dlg_.GetDlgItem(IDC_USERM_EXPORT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Rights("sales"), "10");
  // The password: the same two answers.
  const std::string passwordChanged = "在本程序读取管理员“sales”之后，另一程序修改了其中的：\n    密码";
  for (int answer : {IDYES, IDNO}) {
    other.Exec(answer == IDYES ? u8"update admin set pass='theirs' where user='sales'"
                               : u8"update admin set pass='theirs2' where user='sales'");
    boxes_.QueueAnswer(answer);
    dlg_.typed.push_back({"mine", "mine"});
    Press(&dlg_, IDC_USERM_PASSWORD);
    EXPECT_EQ(question(), passwordChanged);
    EXPECT_EQ(Password("sales"), answer == IDYES ? "theirs" : "mine");
  }
  // Deleted meanwhile: told, and the row goes.
  other.Exec(u8"delete from admin where user='sales'");
  dlg_.GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_EQ(Texts(), std::vector<std::string>{DeletedElsewhereText("管理员“sales”").GetString()});
  EXPECT_EQ(Rows(), std::vector<std::string>{"admin|√|√|√|√|√"});
  EXPECT_EQ(Rights("sales"), "<no row>");
}

// Both fields an account's changes write are compared in the write's
// transaction: the other desk changes the account's rights, or its
// password, at the moment this desk's change begins its transaction. The
// box names that field and nothing is written over it: 是 keeps the other
// desk's.
TEST_F(UsersDlgTest, EveryFieldAChangeWritesIsComparedInItsTransaction) {
  struct Case {
    const char* caption;
    const char* theirs;  // the other desk's statement
    bool password;       // this desk changes the password, else a right
  } const cases[] = {
      {"权限", "update admin set 权限=6 where user='sales'", false},
      {"密码", "update admin set pass='theirs' where user='sales'", true},
  };
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    bool stored = false;
    boxes_.Clear();
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), c.theirs);
      boxes_.QueueAnswer(IDYES);
      if (c.password) {
        dlg_.typed.push_back({"mine", "mine"});
        Press(&dlg_, IDC_USERM_PASSWORD);
      } else {
        dlg_.GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);
      }
      stored = other.Stored();
    }
    EXPECT_TRUE(stored);
    EXPECT_EQ(c.password ? Password("sales") : Rights("sales"), c.password ? "theirs" : "6");
    EXPECT_EQ(apptest::QuestionAsked(boxes_), apptest::QuestionAbout("管理员“sales”", c.caption));
  }
}

TEST_F(UsersDlgTest, DeletingAsksFirstAndTakesTheRowAway) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  boxes_.QueueAnswer(IDCANCEL);
  Press(&dlg_, IDC_USERM_DELETE);
  ASSERT_EQ(boxes_.Calls().size(), 1u);
  EXPECT_EQ(boxes_.Calls()[0].text, "是否删除选定管理员？");
  EXPECT_EQ(boxes_.Calls()[0].caption, "确认删除");
  EXPECT_EQ(boxes_.Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(Rows().size(), 2u);
  Press(&dlg_, IDC_USERM_DELETE);
  EXPECT_EQ(Rows(), std::vector<std::string>{"admin|√|√|√|√|√"});
  EXPECT_EQ(Rights("sales"), "<no row>");
  // Nothing is selected any more: only adding is left.
  EXPECT_EQ(Enables(), "100 00000");
  // The name is free again.
  dlg_.typed.push_back({"sales", "34"});
  Press(&dlg_, IDOK);
  EXPECT_EQ(Rights("sales"), "2");
}

// The other desk changed an account's rights after this dialog read it:
// the delete asks, naming them; 否 keeps the account, listed as stored. An
// account the other desk deleted is said.
TEST_F(UsersDlgTest, ADeleteAsksAboutAnAccountTheOtherDeskChanged) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Run("insert into admin ([user],pass,权限) values ('front','12',2)");
  Open();
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"update admin set 权限=10 where user='sales'; delete from admin where user='front'"));
  Select("front");
  Press(&dlg_, IDC_USERM_DELETE);
  ASSERT_EQ(boxes_.Calls().size(), 2u);
  EXPECT_EQ(boxes_.Calls()[1].caption, "记录已被删除");
  EXPECT_EQ(boxes_.Calls()[1].text, "在本程序读取管理员“front”之后，另一程序已将它删除。");
  // The list is read again: the other desk's rights show.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sales|√|×|√|×|×", "admin|√|√|√|√|√"}));

  Run("update admin set 权限=2 where user='sales'");
  boxes_.Clear();
  Select("sales");
  boxes_.QueueAnswer(IDOK);
  boxes_.QueueAnswer(IDNO);
  Press(&dlg_, IDC_USERM_DELETE);
  ASSERT_EQ(boxes_.Calls().size(), 2u);
  EXPECT_EQ(boxes_.Calls()[1].caption, "记录已被修改");
  EXPECT_NE(boxes_.Calls()[1].text.find("在本程序读取管理员“sales”之后，另一程序修改了其中的：\n    权限\n"),
            std::string::npos)
      << boxes_.Calls()[1].text;
  EXPECT_EQ(Rights("sales"), "2");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"sales|√|×|×|×|×", "admin|√|√|√|√|√"}));
  Select("sales");
  Press(&dlg_, IDC_USERM_DELETE);
  EXPECT_EQ(Rights("sales"), "<no row>");
}

// 否 on the delete of an account the other desk changed shows the account
// as stored at once: its row keeps the choice, and the boxes show the
// rights stored, without another click; the list is read again with the
// chosen row where it was.
TEST_F(UsersDlgTest, NoToADeleteShowsTheAccountAsStoredAtOnce) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  EXPECT_EQ(Checks(), "10000");
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"update admin set 权限=13 where user='sales';"
                        u8"insert into admin ([user],pass,权限) values ('front','12',2)"));
  boxes_.QueueAnswer(IDOK);
  boxes_.QueueAnswer(IDNO);
  Press(&dlg_, IDC_USERM_DELETE);
  ASSERT_EQ(boxes_.Calls().size(), 2u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"front|√|×|×|×|×", "sales|×|√|√|√|×", "admin|√|√|√|√|√"}));
  EXPECT_EQ(listinput::ChosenIds(dlg_.m_list), "sales ");
  EXPECT_EQ(listinput::MarkId(dlg_.m_list), "sales");
  EXPECT_EQ(Checks(), "01110");
  EXPECT_EQ(Enables(), "111 11111");
  dlgtest::Pump();
  dlgtest::SaveScreen("users_after_no.png");
}

TEST_F(UsersDlgTest, QuotesInNamesAndPasswordsAreStoredAsTyped) {
  Open();
  dlg_.typed.push_back({"O'Neil", "a'b"});
  Press(&dlg_, IDOK);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Password("O''Neil"), "a'b");
  Select("O'Neil");
  dlg_.GetDlgItem(IDC_USERM_EDIT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_EQ(Rights("O''Neil"), "10");
  dlg_.typed.push_back({"c'd", "c'd"});
  Press(&dlg_, IDC_USERM_PASSWORD);
  EXPECT_EQ(Password("O''Neil"), "c'd");
  EXPECT_EQ(Password("admin"), "ptkq5140");  // no other row touched
  EXPECT_EQ(Rights("admin"), "31");
  Press(&dlg_, IDC_USERM_DELETE);
  EXPECT_EQ(Texts(), std::vector<std::string>{"是否删除选定管理员？"});
  EXPECT_EQ(Rights("O''Neil"), "<no row>");
  EXPECT_EQ(GlobalDbTest::Rows("select * from admin"), 1);
}

TEST_F(UsersDlgTest, AFailedWriteChangesNothingOnScreen) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  const std::vector<std::string> before = Rows();
  g_pDb->Close();

  dlg_.typed.push_back({"新人", "12"});
  Press(&dlg_, IDOK);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保存失败!"});
  EXPECT_EQ(Rows(), before);

  boxes_.Clear();
  dlg_.GetDlgItem(IDC_USERM_EXPORT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保存失败!"});
  EXPECT_FALSE(Checked(&dlg_, IDC_USERM_EXPORT_CARDS));  // the box is put back
  EXPECT_EQ(Rows(), before);

  boxes_.Clear();
  Press(&dlg_, IDC_USERM_DELETE);  // OK to the question, then the failure
  EXPECT_EQ(Texts(), (std::vector<std::string>{"是否删除选定管理员？", "保存失败!"}));
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Enables(), "111 11111");  // still selected

  boxes_.Clear();
  dlg_.typed.push_back({"34", "34"});
  Press(&dlg_, IDC_USERM_PASSWORD);
  EXPECT_EQ(Texts(), std::vector<std::string>{"保存失败!"});

  // The entries kept in step: once the database is back, a toggle writes
  // the rights the screen shows.
  ASSERT_EQ(g_pDb->Reopen(), 1);
  boxes_.Clear();
  dlg_.GetDlgItem(IDC_USERM_EXPORT_CARDS)->SendMessage(BM_CLICK);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(Rights("sales"), "6");
  EXPECT_EQ(Rights("新人"), "<no row>");
}

// Only the name check's read fails (another program held the database just
// then and let go before the write): the user is told that the database was
// busy, and a name the table holds (stored after the list was read) is not
// added a second time.
TEST_F(UsersDlgTest, ANameCheckThatCouldNotRunAddsNothing) {
  Open();
  Run("insert into admin ([user],pass,权限) values ('前台','12',2)");
  const std::vector<std::string> before = Rows();
  {
    apptest::RefusedStatements refused("select * from admin where user=");
    dlg_.typed.push_back({"前台", "34"});
    Press(&dlg_, IDOK);
    EXPECT_EQ(refused.Refused(), 1);
  }
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find("数据库正忙"), std::string::npos) << Texts()[0];
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(GlobalDbTest::Rows("select * from admin where user='前台'"), 1);
  EXPECT_EQ(Password("前台"), "12");
}

// Two desks add an account of one name at once: the other program's add of
// the name (its check that the name is free and its insert) comes just
// before each statement of this desk's add in turn, and after it. The name
// is stored once however their steps fall: the other program's add comes
// first, and this desk is told the name is taken; or it is refused while
// this desk's add holds the file, and this desk's account is stored.
TEST_F(UsersDlgTest, TwoDesksAddingOneNameStoreItOnceHoweverTheirStepsInterleave) {
  Open();
  int otherFirst = 0, thisFirst = 0;
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_LT(step, 20) << "an add takes fewer statements";
    // A name of its own each round, which the dialog's list does not hold.
    const std::string digits = std::to_string(step);
    const std::string name = "前台" + digits;
    const std::u8string otherAdd = u8"INSERT INTO admin (user,pass,权限) SELECT '前台" +
                                   std::u8string(digits.begin(), digits.end()) +
                                   u8"','12',2 WHERE NOT EXISTS (SELECT 1 FROM admin WHERE user='前台" +
                                   std::u8string(digits.begin(), digits.end()) + u8"')";
    boxes_.Clear();
    bool otherRan = false, otherStored = false;
    {
      apptest::AnotherProgramsStep other(dir_.File("db.mdb"), step, otherAdd.c_str());
      dlg_.typed.push_back({name, "34"});
      Press(&dlg_, IDOK);
      otherRan = other.Ran();
      otherStored = other.Stored();
    }
    EXPECT_EQ(GlobalDbTest::Rows(("select * from admin where user='" + name + "'").c_str()), 1);
    if (otherStored) {
      ++otherFirst;
      EXPECT_EQ(Texts(), std::vector<std::string>{"名字重复！"});
      EXPECT_EQ(Password(name.c_str()), "12");
      EXPECT_EQ(RowOf(name), -1);
    } else {
      ++thisFirst;
      EXPECT_TRUE(Texts().empty());
      EXPECT_EQ(Password(name.c_str()), "34");
      EXPECT_EQ(RowOf(name), 0);
    }
    if (!otherRan) break;
  }
  EXPECT_GT(otherFirst, 0);
  EXPECT_GT(thisFirst, 1) << "the other program's add never fell inside this desk's";
}

TEST_F(UsersDlgTest, TheListShowsItsRows) {
  Run("insert into admin ([user],pass,权限) values ('sales','12',2)");
  Open();
  Select("sales");
  CRect row;
  ASSERT_TRUE(dlg_.m_list.GetItemRect(RowOf("admin"), &row, LVIR_BOUNDS));
  dlg_.m_list.ClientToScreen(&row);
  dlgtest::SaveScreen("users_dlg.png");
  // The admin row's text is drawn; the space below the last row is empty.
  EXPECT_GT(dlgtest::DarkPixels(row), 20);
  CRect below = row;
  below.OffsetRect(0, row.Height() * 2);
  EXPECT_EQ(dlgtest::DarkPixels(below), 0);
}

TEST(UserRightsWord, EntriesAndWordsConvertBothWays) {
  struct Case {
    DWORD stored;
    DWORD written;
  } cases[] = {{0, 0}, {0x1F, 0x1F}, {0x3F, 0x1F}, {0x42, 0x02}, {0x15, 0x15}, {0xFFFFFFFF, 0x1F}};
  for (const Case& c : cases) EXPECT_EQ(RightsFromEntry(EntryFromRights("x", c.stored)), c.written) << c.stored;
  UserEntry e = EntryFromRights("x", 0x0A);
  EXPECT_EQ(e.bEditCustomers, 1);
  EXPECT_EQ(e.bEditCards, 1);
  EXPECT_EQ(e.bExportCustomers + e.bExportCards + e.bManageLogins, 0);
}

}  // namespace
