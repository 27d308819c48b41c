// The send-interval dialog on its template and the template database: what
// it shows, what it refuses, what it saves, and that Enter saves nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/startup_data.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "contact/sms_send_speed_dlg.h"
#include "contact/tests/dialog_actions.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"

namespace {

// The dialog, scripted once its modal loop first idles.
class ScriptedSpeedDialog : public dlg_msgsendspeedset {
 public:
  std::function<void(ScriptedSpeedDialog*)> script;
  LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!ran_) {
      ran_ = true;
      if (script) script(this);
    }
    return FALSE;
  }

 private:
  bool ran_ = false;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScriptedSpeedDialog, dlg_msgsendspeedset)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class SmsSendSpeedTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    InitCommonControls();
    // As start-up leaves a fresh database.
    if (Rows("select * from dbset where 变量名='短信发送速度'") == 0)
      Run("INSERT INTO dbset (变量名,值) VALUES('短信发送速度','10')");
    saved_ = g_nSmsInterval;
    g_nSmsInterval = 10;
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
  }
  void TearDown() override {
    boxes_.reset();
    g_nSmsInterval = saved_;
    GlobalDbTest::TearDown();
  }
  std::string Stored() { return Value("select 值 from dbset where 变量名='短信发送速度'", "值"); }

  int saved_ = 0;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(SmsSendSpeedTest, ShowsTheIntervalAndSavesOnlyFiveOrMoreThroughTheButton) {
  struct Case {
    const char* typed;
    bool saved;
    int interval;  // afterwards
  };
  const Case cases[] = {
      {"4", false, 10}, {"", false, 10}, {"x7", false, 10},
      {"5", true, 5},   {"7x", true, 7}, {"999", true, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    g_nSmsInterval = 10;
    Run("UPDATE dbset SET 值='10' WHERE 变量名='短信发送速度'");
    boxes_->Clear();
    ScriptedSpeedDialog dlg;
    std::string shown;
    bool openAfter = true;
    dlg.script = [&](ScriptedSpeedDialog* d) {
      CString text;
      d->GetDlgItemText(IDC_SPEED_SECONDS, text);
      shown = text.GetString();
      d->SetDlgItemText(IDC_SPEED_SECONDS, c.typed);
      Press(d, IDC_SPEED_OK);
      openAfter = StillOpen(d);
      if (openAfter) Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(shown, "10");
    EXPECT_EQ(openAfter, !c.saved);
    EXPECT_EQ(g_nSmsInterval, c.interval);
    EXPECT_EQ(Stored(), std::to_string(c.interval));
    if (c.saved) {
      EXPECT_TRUE(boxes_->Calls().empty());
    } else {
      ASSERT_EQ(boxes_->Calls().size(), 1u);
      EXPECT_EQ(boxes_->Calls()[0].text, "速度过快，必须大于等于5秒");
      EXPECT_EQ(boxes_->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
  }
}

TEST_F(SmsSendSpeedTest, TakesThreeCharactersAndEnterClosesWithoutSaving) {
  ScriptedSpeedDialog dlg;
  LRESULT limit = 0;
  dlg.script = [&](ScriptedSpeedDialog* d) {
    limit = d->SendDlgItemMessage(IDC_SPEED_SECONDS, EM_GETLIMITTEXT, 0, 0);
    d->SetDlgItemText(IDC_SPEED_SECONDS, "30");
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // Enter
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(limit, 3);
  EXPECT_EQ(g_nSmsInterval, 10);
  EXPECT_EQ(Stored(), "10");
  EXPECT_TRUE(boxes_->Calls().empty());
}

// The database refuses the save: the statement itself fails, or another
// program holds the file past the busy time-out. The user is told, the
// dialog stays open, and neither the stored nor the running interval
// changes. A setting row start-up could not add is added by the save.
TEST_F(SmsSendSpeedTest, ASaveTheDatabaseRefusedIsSaidAndChangesNothing) {
  struct Case {
    const char* what;
    bool held;            // another program holds the file
    const char* refused;  // the statement that fails, else none
    bool withoutRow;      // the setting has no row yet
    const char* box;      // "" when saved
    const char* stored;   // afterwards
  } const cases[] = {
      {"update refused", false, "UPDATE dbset SET 值=", false, apptest::kBusySaveText, "10"},
      {"file held", true, nullptr, false, apptest::kBusySaveText, "10"},
      {"no row, insert refused", false, "INSERT INTO dbset", true, apptest::kBusySaveText, "<no row>"},
      {"no row", false, nullptr, true, "", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_nSmsInterval = 10;
    Run("DELETE FROM dbset WHERE 变量名='短信发送速度'");
    if (!c.withoutRow) Run("INSERT INTO dbset (变量名,值) VALUES('短信发送速度','10')");
    boxes_->Clear();
    bool openAfter = false;
    ScriptedSpeedDialog dlg;
    dlg.script = [&](ScriptedSpeedDialog* d) {
      d->SetDlgItemText(IDC_SPEED_SECONDS, "30");
      {
        std::optional<apptest::RefusedStatements> refused;
        if (c.refused) refused.emplace(c.refused);
        std::optional<apptest::HeldDatabase> held;
        if (c.held) held.emplace(dir_.File("db.mdb"));
        Press(d, IDC_SPEED_OK);
      }
      openAfter = StillOpen(d);
      if (openAfter) Press(d, IDCANCEL);
    };
    dlg.DoModal();
    const bool saved = *c.box == 0;
    EXPECT_EQ(openAfter, !saved);
    EXPECT_EQ(g_nSmsInterval, saved ? 30 : 10);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(Rows("select * from dbset where 变量名='短信发送速度'"), *c.stored == '<' ? 0 : 1);
    if (saved) {
      EXPECT_TRUE(boxes_->Calls().empty());
    } else {
      ASSERT_EQ(boxes_->Calls().size(), 1u);
      EXPECT_EQ(boxes_->Calls()[0].text, c.box);
    }
  }
}

}  // namespace
