// The prospects page's commands over a database the test fills: the menu by
// selection, adding, editing and deleting through the entry dialog with its
// length checks and failures, passing mobiles to the compose page, and the
// search strip.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/records_ids.h"
#include "app/row_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "contact/lead_entry.h"
#include "contact/lead_page.h"
#include "contact/lead_search.h"
#include "contact/sms_compose_page.h"
#include "contact/tests/dialog_actions.h"
#include "controls/tests/page_test_support.h"
#include "records/tests/records_test_support.h"
#include "platform/controls/msgbox.h"
#include "platform/display/inject.h"
#include "platform/data/database.h"

namespace {

using EntryScript = std::function<void(dlg_zhun_gu_ke_input*)>;

// Each entry dialog opened is handed to the next script (cancelled when none
// is left).
class EntryScripts {
 public:
  std::deque<EntryScript> entries;
  int opened = 0;

  void Run(CWnd* wnd) {
    auto* entry = dynamic_cast<dlg_zhun_gu_ke_input*>(CWnd::FromHandlePermanent(wnd->m_hWnd));
    if (entry) {
      ++opened;
      if (!entries.empty()) {
        EntryScript next = std::move(entries.front());
        entries.pop_front();
        next(entry);
      }
    }
    if (::IsWindow(wnd->m_hWnd) && StillOpen(CWnd::FromHandlePermanent(wnd->m_hWnd))) Press(wnd, IDCANCEL);
  }
};

// Types the four texts and presses OK; the captions and whether the dialog
// stayed open are noted when asked for.
EntryScript Type(std::string husband, std::string wife, std::string hMobile, std::string wMobile, bool* open = nullptr,
                 std::string* captions = nullptr) {
  return [=](dlg_zhun_gu_ke_input* e) {
    if (captions) {
      CString title, ok;
      e->GetWindowText(title);
      e->m_btnOk.GetWindowText(ok);
      *captions = std::string(title.GetString()) + "/" + ok.GetString();
    }
    e->m_editHusband.SetWindowText(husband.c_str());
    e->m_editWife.SetWindowText(wife.c_str());
    e->m_editHusbandMobile.SetWindowText(hMobile.c_str());
    e->m_editWifeMobile.SetWindowText(wMobile.c_str());
    Press(e, IDOK);
    if (open) *open = StillOpen(e);
  };
}

std::string Chinese(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "字";
  return s;
}

class ProspectCommandsTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    FillProspectColumns();
    CreateSharedFonts();
    boxes_ = std::make_unique<platform::MessageBoxRecorder>(IDOK);
    for (int i = 1; i <= 3; ++i) {
      CString sql;
      sql.Format("insert into 准顾客 (先生姓名,小姐姓名,先生手机,小姐手机) values ('先生%d','小姐%d',' 1380000000%d ','1390000000%d')",
                 i, i, i, i);
      Run(sql);
    }
    ASSERT_TRUE(page_.Create(dlg_zhun_gu_ke::IDD, host_.Wnd()));
    ReloadProspectPage();
  }
  void TearDown() override {
    page_.DestroyWindow();
    compose_.DestroyWindow();
    boxes_.reset();
    GlobalDbTest::TearDown();
  }
  CListCtrl& List() { return page_.m_list; }
  void Select(std::initializer_list<int> rows) {
    for (int r = 0; r < List().GetItemCount(); ++r) List().SetItemState(r, 0, LVIS_SELECTED);
    for (int r : rows) List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    List().SetSelectionMark(rows.size() ? *rows.begin() : -1);
  }
  std::string Texts() {
    std::string s;
    for (const auto& c : boxes_->Calls()) s += c.text + ";";
    return s;
  }

  pagetest::PageHost host_{0, 0, 800, 500};
  dlg_zhun_gu_ke page_;
  EntryScripts scripts_;
  recordtest::ModalScript modal_{[this](CWnd* w) { scripts_.Run(w); }};
  dlg_msgsend compose_;
  std::unique_ptr<platform::MessageBoxRecorder> boxes_;
};

TEST_F(ProspectCommandsTest, TheMenuOffersWhatTheSelectionAllows) {
  struct Case {
    std::initializer_list<int> rows;
    bool edit, others;
  };
  const Case cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, false, true}};
  for (const Case& c : cases) {
    Select(c.rows);
    pagetest::MenuScript menu(page_.m_hWnd, 0);
    pagetest::Notify(List(), NM_RCLICK);
    ASSERT_EQ(menu.Shown(), 1);
    EXPECT_TRUE(menu.Enabled(ID_PROSPECT_NEW));
    EXPECT_EQ(menu.Enabled(ID_PROSPECT_EDIT), c.edit);
    EXPECT_EQ(menu.Enabled(ID_PROSPECT_DELETE), c.others);
    EXPECT_EQ(menu.Enabled(ID_PROSPECT_ADD_TO_SMS), c.others);
  }
}

TEST_F(ProspectCommandsTest, AddEditAndDeleteThroughTheEntryDialog) {
  bool open[5] = {};
  std::string addCaptions, editCaptions;
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
    Type(Chinese(11), "", "", "", &open[0], &addCaptions)(e);
    Type("", Chinese(11), "", "", &open[1])(e);
    Type("", "", std::string(31, '1'), "", &open[2])(e);
    Type("", "", "", std::string(31, '2'), &open[3])(e);
    Type(Chinese(10), "O'Neil", std::string(30, '1'), "139", &open[4])(e);
  });
  page_.AddProspect();
  EXPECT_EQ(addCaptions, "添加准顾客/(&O)确定添加");
  EXPECT_TRUE(open[0] && open[1] && open[2] && open[3]);
  EXPECT_FALSE(open[4]);
  EXPECT_EQ(Texts(), "先生姓名过长!;小姐姓名过长!;先生手机过长!;小姐手机过长!;");
  ASSERT_EQ(List().GetItemCount(), 4);
  const std::string id = List().GetItemText(0, 0).GetString();
  EXPECT_EQ(id, Value("select ID from 准顾客 where 小姐姓名='O''Neil'", "ID"));
  EXPECT_EQ(std::string(List().GetItemText(0, 1).GetString()), Chinese(10));

  // The new row edits at once, by double click.
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
    CString shown;
    e->m_editWife.GetWindowText(shown);
    EXPECT_EQ(std::string(shown.GetString()), "O'Neil");
    Type("张", "李", "1", "2", nullptr, &editCaptions)(e);
  });
  Select({0});
  pagetest::Notify(List(), NM_DBLCLK);
  EXPECT_EQ(editCaptions, "编辑准顾客/(&O)确定编辑");
  EXPECT_EQ(std::string(List().GetItemText(0, 2).GetString()), "李");
  EXPECT_EQ(Value(("select 小姐姓名 from 准顾客 where ID=" + id).c_str(), "小姐姓名"), "李");

  // Two selected: no edit.
  Select({0, 1});
  page_.EditSelected();
  EXPECT_EQ(scripts_.opened, 2);

  // Delete asks first.
  boxes_->Clear();
  boxes_->QueueAnswer(IDCANCEL);
  page_.DeleteSelected();
  EXPECT_EQ(List().GetItemCount(), 4);
  page_.DeleteSelected();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[0].text, "是否删除选定的准顾客?");
  EXPECT_EQ(boxes_->Calls()[0].caption, "确认删除");
  EXPECT_EQ(List().GetItemCount(), 2);
  EXPECT_EQ(Rows("select * from 准顾客"), 2);
  EXPECT_EQ(Rows(("select * from 准顾客 where ID=" + id).c_str()), 0);
}

// Two desks on one prospect: another program changes 小姐手机 while this
// desk changes 先生姓名. The desk is asked; Yes loads the other's mobile
// into the dialog (the next save keeps both), No saves over it, Cancel
// goes back with nothing stored; nothing in between asks nothing. A
// prospect deleted meanwhile is told and not made anew.
TEST_F(ProspectCommandsTest, AnotherProgramsChangeSinceTheReadIsAskedAboutBeforeTheSave) {
  Select({0});
  const std::string id = List().GetItemText(0, 0).GetString();
  const CString row = ("select * from 准顾客 where ID=" + id).c_str();
  auto other = [&](const char8_t* sql) {
    apptest::OtherConnection(dir_.File("db.mdb")).Exec((sql + std::u8string(id.begin(), id.end())).c_str());
  };
  struct Case {
    const char* what;
    int answer;  // 0: the other program changes nothing
    bool closed;
    const char* mobileShown;  // the dialog's 小姐手机 after the answer (still open)
    const char* mobileStored;
    const char* husbandStored;
  } const cases[] = {
      {"nothing in between", 0, true, nullptr, "138", "王"},
      {"load theirs", IDYES, false, "137", "137", "王"},
      {"save over", IDNO, true, nullptr, "138", "王"},
      {"back", IDCANCEL, false, "138", "137", "张"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("update 准顾客 set 先生姓名='张',小姐手机='138' where ID=" + CString(id.c_str()));
    boxes_->Clear();
    bool closed = true;
    std::string mobile;
    scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
      e->m_editHusband.SetWindowText("王");
      if (c.answer) {
        other(u8"update 准顾客 set 小姐手机='137' where ID=");
        boxes_->QueueAnswer(c.answer);
      }
      Press(e, IDOK);
      closed = !StillOpen(e);
      if (closed) return;
      CString shown;
      e->m_editWifeMobile.GetWindowText(shown);
      mobile = shown.GetString();
      EXPECT_EQ(Value(row, "先生姓名"), "张");  // nothing stored yet
      if (c.answer == IDYES) Press(e, IDOK);
    });
    page_.EditSelected();
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) {
      EXPECT_EQ(mobile, c.mobileShown);
    }
    ASSERT_EQ(boxes_->Calls().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(boxes_->Calls()[0].text.substr(0, boxes_->Calls()[0].text.find("\n\n")),
                "在本程序读取这位准顾客之后，另一程序修改了其中的：\n    小姐手机");
    }
    EXPECT_EQ(Value(row, "小姐手机"), c.mobileStored);
    EXPECT_EQ(Value(row, "先生姓名"), c.husbandStored);
  }
  // Deleted meanwhile: told, and not made anew.
  boxes_->Clear();
  bool open = false;
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
    other(u8"delete from 准顾客 where ID=");
    Type("赵", "钱", "1", "2", &open)(e);
  });
  page_.EditSelected();
  EXPECT_TRUE(open);
  EXPECT_EQ(Texts(), std::string(DeletedElsewhereText("这位准顾客").GetString()) + ";");
  EXPECT_EQ(Rows(row), 0);
  EXPECT_EQ(Rows("select * from 准顾客 where 先生姓名='赵'"), 0);
}

// Every field the prospect's save writes is compared in the save's
// transaction: the other desk changes that field alone at the moment this
// desk's save begins its transaction. The box names that field and nothing
// is written over it: loaded by 是, the next save stores the other desk's
// text.
TEST_F(ProspectCommandsTest, EveryFieldTheSaveWritesIsComparedInItsTransaction) {
  struct Case {
    const char* field;
    const char* theirs;
  } const cases[] = {{"先生姓名", "王五"}, {"小姐姓名", "赵六"}, {"先生手机", "131"}, {"小姐手机", "132"}};
  std::set<std::string> written, listed;
  for (int c = 1; c < kColProspectCount; ++c) written.insert(g_ColProspect[c].szField);
  for (const Case& c : cases) listed.insert(c.field);
  EXPECT_EQ(listed, written);
  Select({0});
  const std::string id = List().GetItemText(0, 0).GetString();
  const CString row = ("select * from 准顾客 where ID=" + id).c_str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Run("update 准顾客 set 先生姓名='张',小姐姓名='李',先生手机='139',小姐手机='138' where ID=" + CString(id.c_str()));
    ReloadProspectPage();
    Select({0});
    boxes_->Clear();
    bool stored = false;
    scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
      CString theirs;
      theirs.Format("update 准顾客 set %s='%s' where ID=%s", c.field, c.theirs, id.c_str());
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), theirs.GetString());
      boxes_->QueueAnswer(IDYES);
      Press(e, IDOK);
      stored = other.Stored();
      if (StillOpen(e)) Press(e, IDOK);
    });
    page_.EditSelected();
    EXPECT_TRUE(stored);
    EXPECT_EQ(Value(row, c.field), c.theirs);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout("这位准顾客", c.field));
  }
}

// The selected prospects go together or not at all: one the database
// refuses half-way keeps every one of them, listed, and says so.
TEST_F(ProspectCommandsTest, ARefusedDeletionKeepsEverySelectedProspect) {
  const std::string second = Value("select ID from 准顾客 where 先生姓名='先生2'", "ID");
  {
    platform::data::DbError err;
    auto raw = platform::data::Database::Open(dir_.File("db.mdb"), kDbPassword, &err);
    ASSERT_TRUE(raw) << err.description;
    const std::string sql = reinterpret_cast<const char*>(u8"CREATE TRIGGER keep_second BEFORE DELETE ON \"准顾客\" "
                                                          u8"WHEN old.ID = ") +
                            second + " BEGIN SELECT RAISE(ABORT, 'kept'); END;";
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(raw->Handle(), sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message ? message : "");
  }
  Select({0, 1, 2});
  boxes_->Clear();
  page_.DeleteSelected();
  EXPECT_EQ(Texts(), "是否删除选定的准顾客?;删除失败!;");
  EXPECT_EQ(List().GetItemCount(), 3);
  EXPECT_EQ(Rows("select * from 准顾客"), 3);
  EXPECT_TRUE(List().IsWindowVisible());
}

// The other desk changed a listed prospect's mobile after this list read
// it: the delete asks, naming it, and 是 deletes it all the same.
TEST_F(ProspectCommandsTest, ADeleteAsksAboutAProspectTheOtherDeskChanged) {
  ASSERT_TRUE(apptest::OtherConnection(dir_.File("db.mdb"))
                  .Exec(u8"update 准顾客 set 小姐手机='13700000001' where 先生姓名='先生1'"));
  int row = -1;
  for (int r = 0; r < List().GetItemCount(); ++r)
    if (List().GetItemText(r, 1) == "先生1") row = r;
  ASSERT_GE(row, 0);
  Select({row});
  boxes_->Clear();
  boxes_->QueueAnswer(IDOK);
  boxes_->QueueAnswer(IDYES);
  page_.DeleteSelected();
  EXPECT_EQ(Texts(),
            "是否删除选定的准顾客?;在本程序读取准顾客先生1、小姐1之后，另一程序修改了其中的：\n    小姐手机\n\n"
            "是：仍然删除（另一程序对这一项的修改一并删除）\n否：不删除，显示另一程序保存的内容;");
  EXPECT_EQ(Rows("select * from 准顾客"), 2);
  EXPECT_EQ(List().GetItemCount(), 2);
}

// Every column the prospect list shows, changed by the other desk as this
// desk's delete begins its transaction, is asked about by its name; 否
// keeps the prospect as stored, so that the next change is asked about
// alone.
TEST_F(ProspectCommandsTest, ADeleteAsksAboutEveryListedColumnTheOtherDeskChangedAsItBegan) {
  const long id = std::atol(List().GetItemText(0, 0).GetString());
  const std::vector<apptest::StoredColumn> columns =
      apptest::ListedColumns(dir_.File("db.mdb"), "准顾客", g_ColProspect, kColProspectCount);
  ASSERT_EQ(columns.size(), static_cast<size_t>(kColProspectCount - 1));
  for (const apptest::StoredColumn& column : columns) {
    SCOPED_TRACE(column.name);
    Select({0});
    boxes_->Clear();
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), apptest::ChangeOfColumn("准顾客", column, id));
      page_.DeleteSelected();
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(*boxes_, 1), column.caption);
    ASSERT_EQ(Rows("select * from 准顾客"), 3);
    EXPECT_EQ(List().GetItemText(0, column.entry).GetString(),
              Value(CString("select * from 准顾客 where ID=") + std::to_string(id).c_str(), column.name.c_str()));
  }
}

// A file whose prospects hold a column the list does not show (one a
// later program added): the other desk's change to it as this desk's
// delete begins is asked about by its name, and with a shown column
// changed too, both are named; 否 keeps the prospect.
TEST_F(ProspectCommandsTest, ADeleteAsksAboutAColumnTheListDoesNotShowAndNamesEveryChange) {
  Run("alter table 准顾客 add 来源 TEXT(50)");
  ReloadProspectPage();
  const long id = std::atol(List().GetItemText(0, 0).GetString());
  const std::string where = " where ID=" + std::to_string(id);
  const struct {
    std::string change;
    const char* named;
  } cases[] = {
      {"update 准顾客 set 来源='婚博会'" + where, "来源"},
      {"update 准顾客 set 来源='朋友介绍',小姐手机='13700000009'" + where, "小姐手机、来源"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Select({0});
    boxes_->Clear();
    boxes_->QueueAnswer(IDOK);
    boxes_->QueueAnswer(IDNO);
    {
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), c.change);
      page_.DeleteSelected();
      EXPECT_TRUE(other.Stored());
    }
    EXPECT_EQ(apptest::FieldsNamed(*boxes_, 1), c.named);
    ASSERT_EQ(Rows("select * from 准顾客"), 3);
  }
}

TEST_F(ProspectCommandsTest, AnAddTheDatabaseRefusesKeepsTheDialogOpenAndAddsNoRow) {
  bool open = false;
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
    Run("DROP TABLE 准顾客");
    Type("张", "李", "1", "2", &open)(e);
  });
  page_.AddProspect();
  EXPECT_TRUE(open);
  EXPECT_EQ(Texts(), "保存失败!;");
  EXPECT_EQ(List().GetItemCount(), 3);
}

// Characters GBK cannot hold (an emoji, a CJK extension B character) would
// be stored as "?": the save asks first, naming the fields, No by default;
// No keeps the dialog open with nothing stored, Yes stores as GBK holds it.
TEST_F(ProspectCommandsTest, AFieldThatWouldLoseCharactersIsNamedBeforeTheSave) {
  bool open[2] = {};
  // Typed as a user types, through the input queue and the message loop.
  auto typeInto = [](CWnd& edit, const std::u16string& text) {
    edit.SetWindowText("");
    edit.SetFocus();
    platform::display::TypeTextW(text);
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  };
  auto typeWide = [&](dlg_zhun_gu_ke_input* e, bool* stillOpen) {
    typeInto(e->m_editHusband, u"王\U0001F600");
    typeInto(e->m_editWife, u"李\U00020001");
    typeInto(e->m_editHusbandMobile, u"138");
    Press(e, IDOK);
    *stillOpen = StillOpen(e);
  };
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) {
    boxes_->QueueAnswer(IDNO);
    typeWide(e, &open[0]);
    boxes_->QueueAnswer(IDYES);
    typeWide(e, &open[1]);
  });
  page_.AddProspect();
  EXPECT_TRUE(open[0]);
  EXPECT_FALSE(open[1]);
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  const auto& ask = boxes_->Calls()[0];
  EXPECT_EQ(ask.text, "先生姓名、小姐姓名中有无法保存的字符(如表情符号、生僻字)，保存后将显示为\"?\"。\n是否仍然保存?");
  EXPECT_EQ(ask.type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(ask.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  // Only the second answer stored a row.
  ASSERT_EQ(List().GetItemCount(), 4);
  EXPECT_EQ(Value("select count(*) as n from 准顾客 where 先生手机='138'", "n"), "1");

  // Texts GBK holds ask nothing.
  boxes_->Clear();
  scripts_.entries.push_back([&](dlg_zhun_gu_ke_input* e) { Type("王", "李", "1", "2", &open[0])(e); });
  page_.AddProspect();
  EXPECT_FALSE(open[0]);
  EXPECT_EQ(Texts(), "");
}

TEST_F(ProspectCommandsTest, SelectedProspectsPutTheirMobilesOnTheComposePage) {
  ASSERT_TRUE(compose_.Create(dlg_msgsend::IDD, host_.Wnd()));
  CString h = "13800000002", w;
  compose_.AddRecipients("先生2", "", h, w, "先生电话");  // already listed
  Run("UPDATE 准顾客 SET 小姐手机='' WHERE 先生姓名='先生1'");
  Select({0, 1, 2});
  page_.SendToComposePage();
  EXPECT_TRUE(compose_.IsWindowVisible());
  EXPECT_EQ(List().GetSelectedCount(), 0u);
  // Five numbers: one listed before, one empty skipped.
  EXPECT_EQ(compose_.m_list.GetItemCount(), 5);
  const std::string numbers = pagetest::ColumnTexts(compose_.m_list, 2);
  for (const char* n : {"13800000001", "13800000002", "13800000003", "13900000002", "13900000003"})
    EXPECT_NE(numbers.find(n), std::string::npos) << n;
}

TEST_F(ProspectCommandsTest, TheSearchStripFindsByAFieldAndReloads) {
  dlg_zhun_gu_ke_find* strip = page_.m_pFindDlg;
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->m_comboField.GetCount(), kColProspectCount - 1);
  Run("UPDATE 准顾客 SET 先生姓名='O''Neil' WHERE 先生姓名='先生3'");
  auto search = [&](const char* field, const char* keyword) {
    strip->m_comboField.SetCurSel(strip->m_comboField.FindStringExact(-1, field));
    strip->m_editKeyword.SetWindowText(keyword);
    List().DeleteAllItems();
    Press(strip, IDOK);
    return List().GetItemCount();
  };
  EXPECT_EQ(search("小姐手机", "9000"), 3);
  EXPECT_EQ(Texts(), "找到3条;");
  EXPECT_EQ(search("小姐手机", "00002"), 1);
  EXPECT_EQ(search("先生姓名", "'N"), 1);
  List().DeleteAllItems();
  Press(strip, IDC_PROSPECTFIND_RECENT);
  EXPECT_EQ(List().GetItemCount(), 3);
  // On a page 300 high the strip sits 90 above the bottom.
  page_.MoveWindow(0, 0, 640, 300);
  CRect r;
  strip->GetWindowRect(&r);
  page_.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 210, 630, 300));
  pagetest::SaveScreen("lead_page_strip.png");
}

}  // namespace
