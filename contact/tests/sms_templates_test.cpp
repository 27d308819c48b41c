// The composer and the template manager on their templates and the template
// database: the counter, picking, the length checks of a message, and adding,
// editing and deleting templates with their checks, rights and failures.
#include "contact/sms_templates.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/row_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "app/user_rights.h"
#include "contact/tests/dialog_actions.h"
#include "controls/fit_to_text.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/msgbox.h"

namespace {

// The template editor as the test finds it while it runs modally.
using EditorScript = std::function<void(Dlg_MsgEdit*)>;

// The composer run modally: `script` once its loop first idles; each template
// editor it opens is handed to the next of `editors` (cancelled when none is
// left).
class ScriptedComposer : public dlg_msg_m {
 public:
  std::function<void(ScriptedComposer*)> script;
  std::deque<EditorScript> editors;
  int editorsOpened = 0;

  LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!ran_) {
      ran_ = true;
      if (script) script(this);
    }
    return FALSE;
  }
  LRESULT OnEnterIdle(WPARAM, LPARAM lParam) {
    HWND editorWnd = reinterpret_cast<HWND>(lParam);
    if (!seen_.insert(editorWnd).second) return 0;
    auto* editor = dynamic_cast<Dlg_MsgEdit*>(CWnd::FromHandlePermanent(editorWnd));
    if (!editor) return 0;
    ++editorsOpened;
    if (editors.empty()) {
      Press(editor, IDCANCEL);
      return 0;
    }
    EditorScript next = std::move(editors.front());
    editors.pop_front();
    next(editor);
    if (StillOpen(editor)) Press(editor, IDCANCEL);
    return 0;
  }

  std::string Names() {
    std::string s;
    for (int i = 0; i < m_listTemplates.GetCount(); ++i) {
      CString t;
      m_listTemplates.GetText(i, t);
      s += std::string(t.GetString()) + ";";
    }
    return s;
  }
  std::string Counter() {
    CString t;
    m_labelCounter.GetWindowText(t);
    return t.GetString();
  }
  void Pick(int index) {
    m_listTemplates.SetCurSel(index);
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MSG_TEMPLATES, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_listTemplates.m_hWnd));
  }

 private:
  bool ran_ = false;
  std::set<HWND> seen_;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScriptedComposer, dlg_msg_m)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

// An editor script: types the title and body and presses OK; `open` (when
// given) tells whether the editor stayed open.
EditorScript Type(std::string title, std::string body, bool* open = nullptr, std::string* caption = nullptr) {
  return [=](Dlg_MsgEdit* e) {
    if (caption) {
      CString ok, window;
      e->m_btnOk.GetWindowText(ok);
      e->GetWindowText(window);
      *caption = std::string(window.GetString()) + "/" + ok.GetString();
    }
    e->m_editTitle.SetWindowText(title.c_str());
    e->m_editContent.SetWindowText(body.c_str());
    Press(e, IDOK);
    if (open) *open = StillOpen(e);
  };
}

class SmsTemplatesTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    InitCommonControls();
    g_dwRights = kRightEditCards | kRightLoggedIn;
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
    // In ID order: the list shows them the other way round.
    Run("INSERT INTO 短信模版 (名称,内容) VALUES('生日祝福','$K生日快乐')");
    Run("INSERT INTO 短信模版 (名称,内容) VALUES('取件通知','您的照片已到')");
    Run("INSERT INTO 短信模版 (名称,内容) VALUES('节日问候','节日快乐')");
  }
  void TearDown() override {
    boxes_.reset();
    g_dwRights = 0;
    GlobalDbTest::TearDown();
  }
  std::string Texts() {
    std::string s;
    for (const auto& c : boxes_->Calls()) s += c.text + ";";
    return s;
  }

  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST(SmsCounterTest, CountsCharactersAndPartsOfTheText) {
  const std::string chinese65 = [] {
    std::string s;
    for (int i = 0; i < 65; ++i) s += "字";
    return s;
  }();
  struct Case {
    std::string text;
    const char* label;
  };
  const Case cases[] = {
      {"", "字数:0 条数:0"},
      {"a", "字数:0.5 条数:1"},
      {std::string(130, 'a'), "字数:65 条数:1"},
      {std::string(131, 'a'), "字数:65.5 条数:2"},
      {std::string(250, 'a'), "字数:125 条数:2"},
      {chinese65, "字数:65 条数:1"},
      {chinese65 + "x", "字数:65.5 条数:2"},
      {"$K", "字数:1 条数:未知"},
      {std::string(200, 'a') + "$K", "字数:101 条数:未知"},
      {"$k", "字数:1 条数:1"},
      {"  ", "字数:1 条数:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(SmsCounterText(c.text.c_str()).GetString(), std::string(c.label)) << c.text;
}

TEST_F(SmsTemplatesTest, TheComposerListsTemplatesPicksThemAndChecksTheLength) {
  ScriptedComposer dlg;
  std::string names, title, counterBefore, picked, counterPicked, typedCounter;
  LRESULT limit = 0;
  std::string afterShort, afterLong;
  dlg.script = [&](ScriptedComposer* d) {
    names = d->Names();
    CString t;
    d->GetWindowText(t);
    title = t.GetString();
    counterBefore = d->Counter();
    limit = d->m_editContent.SendMessage(EM_GETLIMITTEXT, 0, 0);
    d->Pick(d->m_listTemplates.FindStringExact(-1, "生日祝福"));
    d->m_editContent.GetWindowText(t);
    picked = t.GetString();
    counterPicked = d->Counter();
    // Typing recounts (setting a multi-line edit's text does not notify).
    d->m_editContent.SetWindowText("");
    d->m_editContent.SendMessage(WM_CHAR, 'a', 1);
    typedCounter = d->Counter();

    d->m_editContent.SetWindowText("  a \r\n");
    Press(d, IDOK);
    afterShort = StillOpen(d) ? "open" : "closed";
    // The edit holds 250 at most; a longer text can only come from outside.
    d->m_editContent.SendMessage(EM_SETLIMITTEXT, 300, 0);
    d->m_editContent.SetWindowText((std::string(251, 'x')).c_str());
    Press(d, IDOK);
    afterLong = StillOpen(d) ? "open" : "closed";
    d->m_editContent.SendMessage(EM_SETLIMITTEXT, kSmsMaxBytes, 0);
    d->m_editContent.SetWindowText(" 好 ");
    Press(d, IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(names, "节日问候;取件通知;生日祝福;");
  EXPECT_EQ(title, "发送短信");
  EXPECT_EQ(counterBefore, "-");
  EXPECT_EQ(limit, kSmsMaxBytes);
  EXPECT_EQ(picked, "$K生日快乐");
  EXPECT_EQ(counterPicked, "字数:5 条数:未知");
  EXPECT_EQ(typedCounter, "字数:0.5 条数:1");
  EXPECT_EQ(afterShort, "open");
  EXPECT_EQ(afterLong, "open");
  EXPECT_EQ(Texts(), "短信内容过短!;短信内容过长!;");
  EXPECT_EQ(std::string(dlg.m_strContent.GetString()), "好");
}

TEST_F(SmsTemplatesTest, AddingAndEditingCheckTheTemplateAndKeepTheListInPlace) {
  ScriptedComposer dlg;
  bool openShortTitle = false, openShortBody = false, openTaken = false, openRenamedAway = false;
  std::string addCaption, editCaption, afterAdd, afterEdit, editorShows, chosenAfterEdit;
  // Add: a one-character title, a short body, a title in use, then a good one.
  dlg.editors.push_back([&](Dlg_MsgEdit* e) {
    Type("好", "一段内容", &openShortTitle, &addCaption)(e);
    Type("好吗", "ab", &openShortBody)(e);
    Type("取件通知", "一段内容", &openTaken)(e);
    Type(" 阿'姨 ", "O'Neil 您好", nullptr)(e);
  });
  // Edit the new one: to another's title (refused), then to its own title
  // with a new body.
  dlg.editors.push_back([&](Dlg_MsgEdit* e) {
    CString t;
    e->m_editTitle.GetWindowText(t);
    editorShows = t.GetString();
    Type("节日问候", "x'yz", &openRenamedAway, &editCaption)(e);
    Type("阿'姨", "it's new", nullptr)(e);
  });
  dlg.script = [&](ScriptedComposer* d) {
    Press(d, IDC_MSG_ADD);
    afterAdd = d->Names();
    d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "阿'姨"));
    Press(d, IDC_MSG_EDIT);
    afterEdit = d->Names();
    if (d->m_listTemplates.GetCurSel() >= 0) {
      CString text;
      d->m_listTemplates.GetText(d->m_listTemplates.GetCurSel(), text);
      chosenAfterEdit = text.GetString();
    }
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(chosenAfterEdit, "阿'姨");
  EXPECT_EQ(dlg.editorsOpened, 2);
  EXPECT_TRUE(openShortTitle);
  EXPECT_TRUE(openShortBody);
  EXPECT_TRUE(openTaken);
  EXPECT_TRUE(openRenamedAway);
  EXPECT_EQ(addCaption, "添加短信模版/添加");
  EXPECT_EQ(editCaption, "编辑短信模版/确定");
  EXPECT_EQ(editorShows, "阿'姨");
  EXPECT_EQ(Texts(), "模板标题过短!;模板内容过短!;模板标题重复!;模板标题重复!;");
  // The list box sorts what it adds; the edited entry stays where it was,
  // and chosen.
  const std::string sorted = afterAdd;
  EXPECT_NE(sorted.find("阿'姨;"), std::string::npos);
  EXPECT_EQ(afterEdit, afterAdd);
  EXPECT_EQ(Value("select 内容 from 短信模版 where 名称='阿''姨'", "内容"), "it's new");
  EXPECT_EQ(Rows("select * from 短信模版"), 4);
  ASSERT_EQ(dlg.m_templates.size(), 4u);
  EXPECT_EQ(std::string(dlg.m_templates.back()->content.GetString()), "it's new");
  EXPECT_EQ(std::to_string(dlg.m_templates.back()->ID), Value("select ID from 短信模版 where 名称='阿''姨'", "ID"));
}

// Two desks on one template: another program changes 内容 while this
// desk's editor renames it. The desk is asked; Yes loads the other's text
// into the editor (the next OK keeps both), No saves over it, Cancel goes
// back with nothing stored; nothing in between asks nothing. A template
// deleted meanwhile is told, not made anew, and leaves the list.
TEST_F(SmsTemplatesTest, AnEditOverAnotherProgramsChangeIsAskedAboutBeforeTheSave) {
  struct Case {
    const char* what;
    int answer;  // 0: the other program changes nothing
    bool closed;
    const char* contentShown;  // the editor's 内容 after the answer (still open)
    const char* titleStored;
    const char* contentStored;
  } const cases[] = {
      {"nothing in between", 0, true, nullptr, "取件提醒", "您的照片已到"},
      {"load theirs", IDYES, false, "请来取照片", "取件提醒", "请来取照片"},
      {"save over", IDNO, true, nullptr, "取件提醒", "您的照片已到"},
      {"back", IDCANCEL, false, "您的照片已到", "取件通知", "请来取照片"},
  };
  const std::string id = Value("select ID from 短信模版 where 名称='取件通知'", "ID");
  const CString row = ("select * from 短信模版 where ID=" + id).c_str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(("update 短信模版 set 名称='取件通知',内容='您的照片已到' where ID=" + id).c_str());
    boxes_->Clear();
    bool closed = true;
    std::string content;
    ScriptedComposer dlg;
    dlg.editors.push_back([&](Dlg_MsgEdit* e) {
      e->m_editTitle.SetWindowText("取件提醒");
      if (c.answer) {
        apptest::OtherConnection(dir_.File("db.mdb")).Exec(u8"update 短信模版 set 内容='请来取照片' where 名称='取件通知'");
        boxes_->QueueAnswer(c.answer);
      }
      Press(e, IDOK);
      closed = !StillOpen(e);
      if (closed) return;
      CString shown;
      e->m_editContent.GetWindowText(shown);
      content = shown.GetString();
      EXPECT_EQ(Value(row, "名称"), "取件通知");  // nothing stored yet
      if (c.answer == IDYES) Press(e, IDOK);
    });
    dlg.script = [&](ScriptedComposer* d) {
      d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
      Press(d, IDC_MSG_EDIT);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) {
      EXPECT_EQ(content, c.contentShown);
    }
    ASSERT_EQ(boxes_->Calls().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(boxes_->Calls()[0].text.substr(0, boxes_->Calls()[0].text.find("\n\n")),
                "在本程序读取这个短信模版之后，另一程序修改了其中的：\n    内容");
    }
    EXPECT_EQ(Value(row, "名称"), c.titleStored);
    EXPECT_EQ(Value(row, "内容"), c.contentStored);
  }
  boxes_->Clear();
  ScriptedComposer dlg;
  bool open = false;
  std::string before, after;
  dlg.editors.push_back([&](Dlg_MsgEdit* e) {
    apptest::OtherConnection(dir_.File("db.mdb"))
        .Exec((u8"delete from 短信模版 where ID=" + std::u8string(id.begin(), id.end())).c_str());
    Type("取件通知", "照片到了", &open)(e);
  });
  dlg.script = [&](ScriptedComposer* d) {
    before = d->Names();
    d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
    Press(d, IDC_MSG_EDIT);
    after = d->Names();
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_TRUE(open);
  EXPECT_EQ(Texts(), std::string(DeletedElsewhereText("这个短信模版").GetString()) + ";");
  EXPECT_NE(before.find("取件通知;"), std::string::npos);
  EXPECT_EQ(after.find("取件"), std::string::npos) << after;
  EXPECT_EQ(Rows(row), 0);
  EXPECT_EQ(Rows("select * from 短信模版"), 2);
}

// Both fields the template's save writes are compared in the save's
// transaction: the other desk changes one of them alone at the moment this
// desk's save begins its transaction. The box names that field and nothing
// is written over it: loaded by 是, the next save stores the other desk's
// text.
TEST_F(SmsTemplatesTest, EveryFieldTheSaveWritesIsComparedInItsTransaction) {
  struct Case {
    const char* field;
    const char* theirs;
  } const cases[] = {{"名称", "取件告知"}, {"内容", "请来取照片"}};
  const std::string id = Value("select ID from 短信模版 where 名称='取件通知'", "ID");
  const CString row = ("select * from 短信模版 where ID=" + id).c_str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Run(("update 短信模版 set 名称='取件通知',内容='您的照片已到' where ID=" + id).c_str());
    boxes_->Clear();
    bool stored = false;
    ScriptedComposer dlg;
    dlg.editors.push_back([&](Dlg_MsgEdit* e) {
      CString theirs;
      theirs.Format("update 短信模版 set %s='%s' where ID=%s", c.field, c.theirs, id.c_str());
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), theirs.GetString());
      boxes_->QueueAnswer(IDYES);
      Press(e, IDOK);
      stored = other.Stored();
      if (StillOpen(e)) Press(e, IDOK);
    });
    dlg.script = [&](ScriptedComposer* d) {
      d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
      Press(d, IDC_MSG_EDIT);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_TRUE(stored);
    EXPECT_EQ(Value(row, c.field), c.theirs);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout("这个短信模版", c.field));
  }
}

TEST_F(SmsTemplatesTest, RightsSelectionAndConfirmationGuardTheCommands) {
  struct Case {
    DWORD rights;
    bool select;
    int command;
    const char* box;
  };
  const Case cases[] = {
      {kRightLoggedIn, true, IDC_MSG_ADD, "你无权执行该操作"},
      {kRightLoggedIn, true, IDC_MSG_EDIT, "你无权执行该操作"},
      {kRightLoggedIn, true, IDC_MSG_DELETE, "你无权执行该操作"},
      {kRightEditCards, false, IDC_MSG_EDIT, "请选择一个短信模版!"},
      {kRightEditCards, false, IDC_MSG_DELETE, "请选择一个短信模版!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    g_dwRights = c.rights;
    boxes_->Clear();
    ScriptedComposer dlg;
    dlg.script = [&](ScriptedComposer* d) {
      if (c.select) d->m_listTemplates.SetCurSel(0);
      Press(d, c.command);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(dlg.editorsOpened, 0);
    EXPECT_EQ(Texts(), std::string(c.box) + ";");
    EXPECT_EQ(Rows("select * from 短信模版"), 3);
  }
}

TEST_F(SmsTemplatesTest, DeletingAsksFirstAndRemovesTheRow) {
  ScriptedComposer dlg;
  std::string afterRefused, afterDeleted;
  boxes_->QueueAnswer(IDCANCEL);
  dlg.script = [&](ScriptedComposer* d) {
    d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
    Press(d, IDC_MSG_DELETE);
    afterRefused = d->Names();
    Press(d, IDC_MSG_DELETE);
    afterDeleted = d->Names();
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[0].text, "是否删除选定短信模版?");
  EXPECT_EQ(boxes_->Calls()[0].caption, "确认删除");
  EXPECT_EQ(boxes_->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(afterRefused, "节日问候;取件通知;生日祝福;");
  EXPECT_EQ(afterDeleted, "节日问候;生日祝福;");
  EXPECT_EQ(Rows("select * from 短信模版 where 名称='取件通知'"), 0);
  EXPECT_EQ(dlg.m_templates.size(), 2u);
}

// The other desk changed a template's text after this dialog read it: the
// delete asks, naming it; 否 keeps it, and the list holds the templates as
// stored (the other desk's new one on top), the kept one still chosen.
TEST_F(SmsTemplatesTest, ADeleteAsksAboutATemplateTheOtherDeskChanged) {
  ScriptedComposer dlg;
  std::string kept, chosen;
  dlg.script = [&](ScriptedComposer* d) {
    ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                    .Exec(u8"update 短信模版 set 内容='样片已到' where 名称='取件通知';"
                          u8"INSERT INTO 短信模版 (名称,内容) VALUES('开业酬宾','八折')"));
    d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDNO);
    Press(d, IDC_MSG_DELETE);
    kept = d->Names();
    CString text;
    if (d->m_listTemplates.GetCurSel() >= 0) d->m_listTemplates.GetText(d->m_listTemplates.GetCurSel(), text);
    chosen = text.GetString();
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[1].caption, "记录已被修改");
  EXPECT_NE(boxes_->Calls()[1].text.find("在本程序读取短信模版“取件通知”之后，另一程序修改了其中的：\n    内容\n"),
            std::string::npos)
      << boxes_->Calls()[1].text;
  EXPECT_EQ(kept, "开业酬宾;节日问候;取件通知;生日祝福;");
  EXPECT_EQ(chosen, "取件通知");
  EXPECT_EQ(Rows("select * from 短信模版 where 内容='样片已到'"), 1);
}

TEST_F(SmsTemplatesTest, ManagementModeShowsOnlyTheTemplatesAndStillEdits) {
  ScriptedComposer dlg;
  dlg.m_bSendMode = 0;
  std::string title;
  int width = 0;
  bool editVisible = true, sendVisible = true;
  dlg.editors.push_back(Type("取件通知", "照片已经到店", nullptr));
  dlg.script = [&](ScriptedComposer* d) {
    CString t;
    d->GetWindowText(t);
    title = t.GetString();
    CRect r;
    d->GetWindowRect(&r);
    width = r.Width();
    editVisible = d->m_editContent.IsWindowVisible();
    sendVisible = d->m_btnSend.IsWindowVisible();
    d->m_listTemplates.SetCurSel(1);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MSG_TEMPLATES, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(d->m_listTemplates.m_hWnd));
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(title, "短信模板");
  // Cut to the template group: as wide as the manager's width, and wider
  // by what the template buttons' captions took.
  EXPECT_GE(width, kTemplateManagerWidth);
  EXPECT_LT(width, kTemplateManagerWidth + 40);
  EXPECT_FALSE(editVisible);
  EXPECT_FALSE(sendVisible);
  EXPECT_EQ(dlg.editorsOpened, 1);
  EXPECT_EQ(Value("select 内容 from 短信模版 where 名称='取件通知'", "内容"), "照片已经到店");
}

// In the program's font each template button holds its caption with a
// button's room on either side, and the three stay apart and inside the
// template group, which management mode keeps whole and which in the
// composer stays clear of the content group beside it.
TEST_F(SmsTemplatesTest, TheTemplateButtonsHoldTheirCaptionsInsideTheirGroup) {
  for (const BOOL sendMode : {FALSE, TRUE}) {
    SCOPED_TRACE(sendMode ? "composer" : "management");
    ScriptedComposer dlg;
    dlg.m_bSendMode = sendMode;
    std::vector<CRect> buttons;
    std::vector<int> needs;
    CRect group, content, client;
    dlg.script = [&](ScriptedComposer* d) {
      d->GetClientRect(&client);
      for (int id : {IDC_MSG_ADD, IDC_MSG_EDIT, IDC_MSG_DELETE}) {
        CWnd* b = d->GetDlgItem(id);
        CRect r;
        b->GetWindowRect(&r);
        d->ScreenToClient(&r);
        buttons.push_back(r);
        CString caption;
        b->GetWindowText(caption);
        needs.push_back(TextExtentIn(b->m_hWnd, caption).cx + 2 * kButtonCaptionRoom);
      }
      for (CWnd* w = d->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        CString text;
        w->GetWindowText(text);
        CRect* into = text == "短信模板" ? &group : text == "短信内容" ? &content : nullptr;
        if (!into) continue;
        w->GetWindowRect(into);
        d->ScreenToClient(into);
      }
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_FALSE(group.IsRectEmpty());
    EXPECT_LE(group.right, client.right);
    if (sendMode) {
      EXPECT_GT(content.left, group.right);
      EXPECT_LE(content.right, client.right);
    }
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_GE(buttons[i].Width(), needs[i]) << i;
      EXPECT_GT(buttons[i].left, group.left) << i;
      EXPECT_LT(buttons[i].right, group.right - 1) << i;
      if (i > 0) {
        EXPECT_GT(buttons[i].left, buttons[i - 1].right) << i;
      }
    }
  }
}

// Only the title check's read fails (another program held the database
// just then and let go before the write): the editor stays open, the user
// is told that the database was busy, and no second template takes the
// title, whether added or given by an edit.
TEST_F(SmsTemplatesTest, ATitleCheckThatCouldNotRunStoresNothing) {
  struct Case {
    const char* what;
    int command;
  } const cases[] = {{"adding", IDC_MSG_ADD}, {"editing", IDC_MSG_EDIT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_->Clear();
    ScriptedComposer dlg;
    bool open = false;
    int refused = 0;
    dlg.editors.push_back([&](Dlg_MsgEdit* e) {
      apptest::RefusedStatements check("SELECT TOP 1 ID FROM 短信模版 WHERE 名称=");
      Type("取件通知", "另一段内容", &open)(e);
      refused = check.Refused();
    });
    dlg.script = [&](ScriptedComposer* d) {
      d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "生日祝福"));
      Press(d, c.command);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(dlg.editorsOpened, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(open);
    EXPECT_NE(Texts().find("数据库正忙"), std::string::npos) << Texts();
    EXPECT_EQ(Rows("select * from 短信模版 where 名称='取件通知'"), 1);
    EXPECT_EQ(Rows("select * from 短信模版 where 名称='生日祝福'"), 1);
    EXPECT_EQ(Rows("select * from 短信模版"), 3);
  }
}

// Two desks add a template of one title at once: the other program's add of
// the title (its check that the title is free and its insert) comes just
// before each statement of this desk's add in turn, and after it. The title
// is stored once however their steps fall: the other program's add comes
// first, and this desk is told the title is taken with its editor left
// open; or it is refused while this desk's add holds the file, and this
// desk's add is stored.
TEST_F(SmsTemplatesTest, TwoDesksAddingOneTitleStoreItOnceHoweverTheirStepsInterleave) {
  const char8_t* otherAdd = u8"INSERT INTO 短信模版 (名称,内容) SELECT '新品通知','新品到店' "
                            u8"WHERE NOT EXISTS (SELECT 1 FROM 短信模版 WHERE 名称='新品通知')";
  int otherFirst = 0, thisFirst = 0;
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_LT(step, 20) << "an add takes fewer statements";
    Run("DELETE FROM 短信模版 WHERE 名称='新品通知'");
    boxes_->Clear();
    bool open = false, otherRan = false, otherStored = false;
    ScriptedComposer dlg;
    dlg.editors.push_back([&](Dlg_MsgEdit* e) {
      apptest::AnotherProgramsStep other(dir_.File("db.mdb"), step, otherAdd);
      Type("新品通知", "新品到店，欢迎选购", &open)(e);
      otherRan = other.Ran();
      otherStored = other.Stored();
    });
    dlg.script = [&](ScriptedComposer* d) {
      Press(d, IDC_MSG_ADD);
      Press(d, IDCANCEL);
    };
    dlg.DoModal();
    EXPECT_EQ(Rows("select * from 短信模版 where 名称='新品通知'"), 1);
    if (otherStored) {
      ++otherFirst;
      EXPECT_TRUE(open);
      EXPECT_EQ(Texts(), "模板标题重复!;");
      EXPECT_EQ(dlg.m_templates.size(), 3u);
    } else {
      ++thisFirst;
      EXPECT_FALSE(open);
      EXPECT_EQ(Texts(), "");
      EXPECT_EQ(Value("select 内容 from 短信模版 where 名称='新品通知'", "内容"), "新品到店，欢迎选购");
    }
    if (!otherRan) break;
  }
  EXPECT_GT(otherFirst, 0);
  EXPECT_GT(thisFirst, 1) << "the other program's add never fell inside this desk's";
}

// Another program held the database while the dialog read its templates:
// the user is told, instead of an empty list without a word. The manager,
// which shows nothing else, closes; the composer stays for a message typed
// without a template. Opened again once the database answers, both list
// every template.
TEST_F(SmsTemplatesTest, TemplatesThatCouldNotBeReadAreSaid) {
  struct Case {
    const char* what;
    BYTE sendMode;
    INT_PTR result;
  } const cases[] = {{"composer", 1, IDOK}, {"manager", 0, IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_->Clear();
    std::string names = "<not run>";
    INT_PTR result = 0;
    {
      apptest::HeldDatabase held(dir_.File("db.mdb"));
      ScriptedComposer dlg;
      dlg.m_bSendMode = c.sendMode;
      dlg.script = [&](ScriptedComposer* d) {
        names = d->Names();
        d->m_editContent.SetWindowText("今天到店");
        Press(d, IDOK);
        if (StillOpen(d)) Press(d, IDCANCEL);
      };
      result = dlg.DoModal();
      EXPECT_TRUE(dlg.m_templates.empty());
    }
    EXPECT_EQ(Texts(), std::string(apptest::kBusyReadText) + ";");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(names, c.sendMode ? "" : "<not run>");

    ScriptedComposer again;
    again.m_bSendMode = c.sendMode;
    again.script = [&](ScriptedComposer* d) {
      names = d->Names();
      Press(d, IDCANCEL);
    };
    again.DoModal();
    EXPECT_EQ(names, "节日问候;取件通知;生日祝福;");
  }
}

// The delete is refused while another program holds the database: the user
// is told that it was busy, and the template stays in the list, in memory
// and in the table.
TEST_F(SmsTemplatesTest, ADeleteTheDatabaseRefusesKeepsTheTemplate) {
  ScriptedComposer dlg;
  std::string names;
  dlg.script = [&](ScriptedComposer* d) {
    d->m_listTemplates.SetCurSel(d->m_listTemplates.FindStringExact(-1, "取件通知"));
    {
      apptest::HeldDatabase held(dir_.File("db.mdb"));
      Press(d, IDC_MSG_DELETE);
    }
    names = d->Names();
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_EQ(Texts(), "是否删除选定短信模版?;数据库正忙，删除失败!\n另一程序正在使用数据库，请稍后再试。;");
  EXPECT_EQ(names, "节日问候;取件通知;生日祝福;");
  EXPECT_EQ(dlg.m_templates.size(), 3u);
  EXPECT_EQ(Rows("select * from 短信模版 where 名称='取件通知'"), 1);
}

TEST_F(SmsTemplatesTest, AnAddTheDatabaseRefusesKeepsTheEditorOpen) {
  ScriptedComposer dlg;
  bool open = false;
  dlg.editors.push_back([&](Dlg_MsgEdit* e) {
    Run("DROP TABLE 短信模版");
    Type("新的模板", "新的内容", &open)(e);
  });
  dlg.script = [&](ScriptedComposer* d) {
    Press(d, IDC_MSG_ADD);
    Press(d, IDCANCEL);
  };
  dlg.DoModal();
  EXPECT_TRUE(open);
  EXPECT_EQ(Texts(), "保存失败!;");
  EXPECT_EQ(dlg.m_templates.size(), 3u);
}

}  // namespace
