// The record's edit dialog opened from the customer page: a new record's
// defaults and its row on top, an edit's loading, unmarking and the
// follow-ups' names, the refusals that keep the dialog open, and pick lists
// whose read failed.
#include "records/customer_edit_dlg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "app/package_store.h"
#include "app/row_as_read.h"
#include "app/startup_data.h"
#include "app/tests/held_database.h"
#include "app/tests/other_desk_at_begin.h"
#include "platform/display/inject.h"
#include "records/tests/customer_page_fixture.h"

namespace {

using recordtest::ModalScript;

class CustomerEditDialogTest : public recordtest::PageTest {
 protected:
  void TearDown() override {
    g_ScenicSpots.clear();
    g_bScenicSpotsReadFailed = false;
    PageTest::TearDown();
  }
  static std::string Text(CWnd* dialog, int id) {
    CString text;
    dialog->GetDlgItemText(id, text);
    return text.GetString();
  }
  static bool Visible(CWnd* dialog, int id) { return (dialog->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  static bool StillOpen(CWnd* dialog) {
    CWnd* wnd = CWnd::FromHandlePermanent(dialog->m_hWnd);
    return wnd && wnd->ContinueModal();
  }
  // Another program's statement on the test's file, `id` appended.
  void Other(const char8_t* sql, int id = 0) {
    apptest::OtherConnection(dir_.File("db.mdb")).Exec(id ? apptest::WithNumber(sql, id).c_str() : sql);
  }
  static std::string Stored(int id, const char* field) {
    CString sql;
    sql.Format("select * from list where ID=%d", id);
    return Value(sql, field);
  }
};

TEST_F(CustomerEditDialogTest, NewRecordOpensWithDefaultsAndLandsOnTop) {
  recordtest::AddCustomer({{"客户编号", "000000001"}, {"先生姓名", "甲"}});
  Open();
  g_pStaffLists[0].strNames[0] = "老李";
  g_pStaffLists[0].nCount = 1;
  ModalScript script;
  script.Queue([](CWnd* d) {
    CString caption;
    d->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "添加新客资料");
    EXPECT_EQ(Text(d, IDOK), "(&A)确认添加");
    EXPECT_EQ(Text(d, IDC_EDITLIST_SHOP), "未选择");
    EXPECT_EQ(d->SendDlgItemMessage(IDC_EDITLIST_SHOP, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(d, IDC_EDITLIST_PACKAGE), "未确定");
    EXPECT_EQ(Text(d, IDC_EDITLIST_SATISFACTION), "不满意");
    EXPECT_EQ(Text(d, IDC_EDITLIST_BRIDAL_MAKEUP), "否");
    EXPECT_EQ(Text(d, IDC_EDITLIST_WEDDING_COSTUME_FLAG), "否");
    EXPECT_FALSE(Visible(d, IDC_EDITLIST_WEDDING_COSTUME));
    EXPECT_EQ(Text(d, IDC_EDITLIST_BABY_SEX), "男");
    EXPECT_EQ(Text(d, IDC_EDITLIST_SMS), "都接收");
    EXPECT_EQ(Text(d, IDC_EDITLIST_WIFE_BIRTHDAY_KIND), "公历");
    EXPECT_EQ(Text(d, IDC_EDITLIST_ORDER_DATE), "未填写");
    EXPECT_TRUE(Visible(d, IDC_EDITLIST_LATER_1_5));
    EXPECT_FALSE(Visible(d, IDC_EDITLIST_PAYMENT));
    EXPECT_FALSE(Visible(d, IDC_EDITLIST_PRINT_VOUCHER));
    EXPECT_EQ(g_bCardIssuing, 1);
    // Each date and birthday button asks with its own title (cancelled
    // here, which keeps the button's text).
    for (int id : {IDC_EDITLIST_ORDER_DATE, IDC_EDITLIST_PICKUP_DATE, IDC_EDITLIST_WIFE_BIRTHDAY}) ModalScript::Press(d, id);
    EXPECT_EQ(Text(d, IDC_EDITLIST_ORDER_DATE), "未填写");
    // Refused first: the order date is missing; the dialog stays.
    ModalScript::Press(d, IDOK);
    pagetest::Pump();
    d->SetDlgItemText(IDC_EDITLIST_ORDER_DATE, "2026-05-01");
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "42");
    d->SetDlgItemText(IDC_EDITLIST_HUSBAND, "O'Brien");
    d->SetDlgItemText(IDC_EDITLIST_PACKAGE_AMOUNT, "3000");
    d->SetDlgItemText(IDC_EDITLIST_PAID, "1000");
    EXPECT_EQ(Text(d, IDC_EDITLIST_DEBT), "欠款:2000");
    ModalScript::Press(d, IDOK);
  });
  page_->AddNewRecord();
  EXPECT_EQ(script.Dialogs(),
            (std::vector<std::string>{"添加新客资料", "输入订单日期", "输入取件日期", "输入小姐生日"}));
  EXPECT_EQ(g_bCardIssuing, 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"请输入订单日期!"});
  ASSERT_EQ(List().GetItemCount(), 2);
  EXPECT_STREQ(List().GetItemText(0, 0).GetString(), g_ColCustomer[0].strValue.GetString());
  EXPECT_EQ(recordtest::Count("select * from list where 客户编号='000000042' and 先生姓名='O''Brien'"), 1);
  EXPECT_EQ(g_nPaidThisTime, 1000);
}

// A name GBK cannot hold (an emoji, a CJK extension B character) would be
// stored as "?": the save names the fields and asks, No by default. No
// keeps the dialog open with nothing stored; Yes stores what GBK holds.
TEST_F(CustomerEditDialogTest, ANameOutsideGbkIsAskedAboutBeforeTheSave) {
  Open();
  ModalScript script;
  script.Queue([&](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_ORDER_DATE, "2026-05-01");
    d->SetDlgItemText(IDC_EDITLIST_NUMBER, "7");
    d->SetDlgItemText(IDC_EDITLIST_PACKAGE_AMOUNT, "3000");
    // Typed as a user types, through the input queue and the message loop.
    for (auto [id, text] : {std::pair<int, std::u16string>{IDC_EDITLIST_HUSBAND, u"王\U0001F600"},
                            std::pair<int, std::u16string>{IDC_EDITLIST_REMARK, u"\U00020001"}}) {
      d->GetDlgItem(id)->SetFocus();
      platform::display::TypeTextW(text);
      pagetest::Pump();
    }
    boxes_->QueueAnswer(IDNO);
    ModalScript::Press(d, IDOK);
    pagetest::Pump();
    // No: nothing stored, and the dialog takes the next OK.
    EXPECT_EQ(boxes_->Calls().size(), 1u);
    EXPECT_EQ(recordtest::Count("select * from list where 客户编号='000000007'"), 0);
    boxes_->QueueAnswer(IDYES);
    ModalScript::Press(d, IDOK);
  });
  page_->AddNewRecord();
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  const std::string question = "先生姓名、备注中有无法保存的字符(如表情符号、生僻字)，保存后将显示为\"?\"。\n是否仍然保存?";
  for (const auto& call : boxes_->Calls()) {
    EXPECT_EQ(call.text, question);
    EXPECT_EQ(call.type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  }
  EXPECT_EQ(recordtest::Count("select * from list where 客户编号='000000007' and 先生姓名='王?\?'"), 1);
}

TEST_F(CustomerEditDialogTest, EditLoadsUnmarksAndRenamesFollowUps) {
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"},
                                          {"先生姓名", "甲"},
                                          {"小姐姓名", "乙"},
                                          {"门市", "走了的人"},
                                          {"佳期", "1940-01-01"},
                                          {"咨询日期", "2026-05-01"},
                                          {"订金", "1000"},
                                          {"套系金额", "3000"},
                                          {"客户来源", "A|B"},
                                          {"服装", "婚纱 2 一区 A001<>礼服 1"},
                                          {"套系", "旧套系"},
                                          {"套系内容", "3|照片 × 30|未填写<>1|O''Neil × 1|2026-05-02<>"}});
  CString sql;
  sql.Format("insert into 电话回访 (客户id,先生姓名,小姐姓名) values (%d,'甲','乙')", id);
  g_pDb->Execute(sql);
  Open();
  g_pStaffLists[kStaffListSources].strNames[0] = "A";
  g_pStaffLists[kStaffListSources].nCount = 1;
  Select({0});
  ModalScript script;
  script.Queue([](CWnd* d) {
    CString caption;
    d->GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "修改新客资料");
    EXPECT_EQ(Text(d, IDOK), "(&E)确认修改");
    EXPECT_EQ(Text(d, IDC_EDITLIST_SHOP), "*走了的人");
    EXPECT_EQ(Text(d, IDC_EDITLIST_WEDDING_DATE), "未填写");
    EXPECT_EQ(d->IsDlgButtonChecked(IDC_EDITLIST_TOTAL_ONLY), static_cast<UINT>(BST_CHECKED));
    auto* sources = static_cast<CListCtrl*>(d->GetDlgItem(IDC_EDITLIST_SOURCES));
    ASSERT_EQ(sources->GetItemCount(), 2);
    EXPECT_STREQ(sources->GetItemText(0, 1).GetString(), "B");
    EXPECT_TRUE(sources->GetCheck(0) && sources->GetCheck(1));
    auto* grid = static_cast<ControlListView*>(d->GetDlgItem(IDC_EDITLIST_GRID));
    ASSERT_EQ(grid->GetRowCount(), 2);
    CString date;
    grid->GetCellControl(1, 2)->GetWindowText(date);
    EXPECT_STREQ(date.GetString(), "2026-05-02");
    EXPECT_EQ(Text(d, IDC_EDITLIST_PACKAGE), "*旧套系");
    // The photo row stays; another selected row goes. Restored by choosing
    // the record's own package again.
    auto* editor = static_cast<dlg_editlist*>(d);
    grid->SetRowSelected(0, true);
    grid->SetRowSelected(1, true);
    editor->DeleteSelectedGridRows();
    EXPECT_EQ(grid->GetRowCount(), 1);
    editor->OnPackageChanged();
    EXPECT_EQ(grid->GetRowCount(), 2);
    auto* costumes = static_cast<CListCtrl*>(d->GetDlgItem(IDC_EDITLIST_COSTUMES));
    ASSERT_EQ(costumes->GetItemCount(), 2);
    EXPECT_STREQ(costumes->GetItemText(0, 3).GetString(), "A001");
    d->SetDlgItemText(IDC_EDITLIST_PAYMENT, "500");
    EXPECT_EQ(Text(d, IDC_EDITLIST_PAID), "1500");
    EXPECT_EQ(Text(d, IDC_EDITLIST_DEBT), "欠款:1500");
    d->SetDlgItemText(IDC_EDITLIST_WIFE, "丙");
    ModalScript::Press(d, IDOK);
  });
  page_->EditSelected();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"照片不允许被删除!"});
  CString check;
  check.Format("select * from list where ID=%d and 门市='走了的人' and 订金=1500 and 客户来源='B|A' and 服装='婚纱 2 一区 A001<>礼服 1  '", id);
  EXPECT_EQ(recordtest::Count(check.GetString()), 1);
  EXPECT_EQ(Value("select * from list", "套系内容"), "3|照片 × 30|未填写<>1|O'Neil × 1|2026-05-02<>");
  EXPECT_EQ(Value("select * from list", "套系"), "旧套系");
  EXPECT_EQ(Value("select * from list", "到件数量"), "1");
  EXPECT_EQ(recordtest::Count("select * from 已到产品 where 产品='O''Neil × 1' and 小姐姓名='丙'"), 1);
  check.Format("select * from 电话回访 where 客户id=%d and 小姐姓名='丙'", id);
  EXPECT_EQ(recordtest::Count(check.GetString()), 1);
  EXPECT_EQ(g_bReloadFollowUps, 1);
  EXPECT_EQ(g_nPaidThisTime, 500);
}

// Start-up and the page read the pick lists while another program held the
// database: the dialog reads them again when it opens, so that once the
// tables answer it offers what is stored instead of empty lists.
TEST_F(CustomerEditDialogTest, PickListsThatCouldNotBeReadAreReadAgainWhenTheDialogOpens) {
  Run("insert into 门市 (名字) values ('老李')");
  Run("insert into 外景地 (景点) values ('古镇')");
  Run("insert into 套系 (名字) values ('A套')");
  {
    apptest::HeldDatabase held(dir_.File("db.mdb"));
    EXPECT_FALSE(LoadScenicSpots());  // as start-up reads them
    Open();                           // the page reads the staff lists and the packages
  }
  ASSERT_NE(g_pPackageStore, nullptr);
  EXPECT_TRUE(g_pStaffLists[0].bReadFailed);
  EXPECT_TRUE(g_pPackageStore->ReadFailed());
  ModalScript script;
  script.Queue([](CWnd* d) {
    auto offered = [d](int id, const char* text) {
      return d->SendDlgItemMessage(id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) >= 0;
    };
    EXPECT_TRUE(offered(IDC_EDITLIST_SHOP, "老李"));
    EXPECT_TRUE(offered(IDC_EDITLIST_SCENIC_SPOT, "古镇"));
    EXPECT_TRUE(offered(IDC_EDITLIST_PACKAGE, "A套"));
    ModalScript::Press(d, IDCANCEL);
  });
  page_->AddNewRecord();
  EXPECT_EQ(script.Dialogs(), std::vector<std::string>{"添加新客资料"});
  EXPECT_FALSE(g_bScenicSpotsReadFailed);
}

// Two desks on one record: while this dialog is open another program
// writes a note into 备注, and this desk changes 家庭地址 and saves. The
// desk is asked, the field named as the dialog shows it; Yes loads the
// note into the dialog (the next save keeps both), No saves over it,
// Cancel goes back with nothing stored. Without a change in between the
// save asks nothing.
TEST_F(CustomerEditDialogTest, AnotherProgramsChangeSinceTheReadIsAskedAboutBeforeTheSave) {
  struct Case {
    const char* what;
    int answer;  // to the question; 0: the other program changes nothing
    bool asked;
    bool closed;                // the save ended the dialog
    const char* remarkShown;    // the dialog's 备注 after the answer (still open)
    const char* remarkStored;   // once the dialog has ended
    const char* addressStored;
  } const cases[] = {
      {"nothing in between", 0, false, true, nullptr, "", "新址"},
      {"load theirs", IDYES, true, false, "B的备注", "B的备注", "新址"},
      {"save over", IDNO, true, true, nullptr, "", "新址"},
      {"back", IDCANCEL, true, false, "", "B的备注", "旧址"},
  };
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"}, {"先生姓名", "甲"}, {"小姐姓名", "乙"},
                                          {"咨询日期", "2026-05-01"}, {"套系金额", "3000"}});
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("update list set 备注='',家庭地址='旧址'");
    Select({0});
    boxes_->Clear();
    bool closed = true;
    std::string remark, address;
    ModalScript script;
    script.Queue([&](CWnd* d) {
      d->SetDlgItemText(IDC_EDITLIST_ADDRESS, "新址");
      if (c.answer) {
        Other(u8"update list set 备注='B的备注' where ID=", id);
        boxes_->QueueAnswer(c.answer);
      }
      ModalScript::Press(d, IDOK);
      closed = !StillOpen(d);
      if (closed) return;
      remark = Text(d, IDC_EDITLIST_REMARK);
      address = Text(d, IDC_EDITLIST_ADDRESS);
      // Nothing is stored yet.
      EXPECT_EQ(Stored(id, "家庭地址"), "旧址");
      // Loaded: the next save goes through without a question.
      ModalScript::Press(d, c.answer == IDYES ? IDOK : IDCANCEL);
    });
    page_->EditSelected();
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) {
      EXPECT_EQ(remark, c.remarkShown);
      EXPECT_EQ(address, "新址");  // this desk's own input stays
    }
    ASSERT_EQ(BoxTexts().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes_->Calls()[0].caption, kOtherChangeCaption);
      EXPECT_EQ(BoxTexts()[0].substr(0, BoxTexts()[0].find("\n\n")),
                "在本程序读取这条记录之后，另一程序修改了其中的：\n    备注");
      EXPECT_EQ(boxes_->Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    }
    EXPECT_EQ(Stored(id, "备注"), c.remarkStored);
    EXPECT_EQ(Stored(id, "家庭地址"), c.addressStored);
  }
}

// Every field the save writes is compared in the save's transaction: the
// other desk changes that field alone, at the moment this desk's save
// begins its transaction (after OK). The box names that field and nothing
// is written over it: loaded by 是, the next save stores the other desk's
// text. The fields the save computes (the grid's counts, the totals, the
// card's level name) follow the compared ones they are made from. The
// record's later payments are kept as a total here, as a record whose
// single payments are 0 opens.
TEST_F(CustomerEditDialogTest, EveryFieldTheSaveWritesIsComparedInItsTransaction) {
  struct Case {
    const char* field;
    const char* caption;  // as the box names it
    const char* theirs;   // the other desk's value, as SQL
    const char* stored;   // the field's text once this desk saved after loading it
  } const cases[] = {
      {"客户编号", "客户编号", "'000000099'", "000000099"},
      {"先生姓名", "先生姓名", "'丙'", "丙"},
      {"小姐姓名", "小姐姓名", "'丁'", "丁"},
      {"门市", "门市", "'老王'", "老王"},
      {"化妆师", "化妆师", "'老王'", "老王"},
      {"礼服师", "礼服师", "'老王'", "老王"},
      {"摄影师", "摄影师", "'老王'", "老王"},
      {"看样师", "看样师", "'老王'", "老王"},
      {"数码修片师", "数码修片师", "'老王'", "老王"},
      {"客户经理", "客户经理", "'老王'", "老王"},
      {"取件师", "取件师", "'老王'", "老王"},
      {"小姐生日", "小姐生日", "'1991-02-03'", "1991-02-03"},
      {"先生生日", "先生生日", "'1988-02-03'", "1988-02-03"},
      {"小姐电话", "小姐电话", "'137'", "137"},
      {"先生电话", "先生电话", "'136'", "136"},
      {"咨询日期", "订单日期", "'2026-05-03'", "2026-05-03"},
      {"拍摄日期", "拍摄日期", "'2026-06-02'", "2026-06-02"},
      {"看样日期", "看样日期", "'2026-06-12'", "2026-06-12"},
      {"宝宝姓名", "宝宝姓名", "'大宝'", "大宝"},
      {"套系", "套系", "'B套'", "B套"},
      {"套系内容", "套系内容", "'0|照片 × 20|未填写<>1|相册 × 1|2026-05-02<>'",
       "0|照片 × 20|未填写<>1|相册 × 1|2026-05-02<>"},
      {"套系金额", "套系金额", "3500", "3500"},
      {"订金", "累计付款", "1500", "1500"},
      {"佳期", "婚期", "'2026-10-02'", "2026-10-02"},
      {"家庭地址", "家庭地址", "'新址'", "新址"},
      {"后期内容", "后期内容", "'相框'", "相框"},
      {"一点五次", "1.5次", "150", "150"},
      {"二次", "2次", "250", "250"},
      {"三次", "3次", "350", "350"},
      {"后期经额", "后期消费总合", "300", "300"},
      {"备注", "备注", "'乙的备注'", "乙的备注"},
      {"卡号", "卡号", "'000000007'", "000000007"},
      {"推荐人卡号", "推荐人卡号", "'000000008'", "000000008"},
      {"看版师", "看版师", "'老王'", "老王"},
      {"试装师", "试装师", "'老王'", "老王"},
      {"服装", "服装", "'礼服 1 二区 B7'", "礼服 1 二区 B7"},
      {"送婚期服装否", "送婚期服装否", "'否'", "否"},
      {"婚期服装", "婚期服装", "'B7'", "B7"},
      {"其它服务", "其它服务", "'婚礼主持'", "婚礼主持"},
      {"外景地", "外景地", "'海滨公园'", "海滨公园"},
      {"看版日期", "看版日期", "'2026-06-22'", "2026-06-22"},
      {"试装日期", "试装日期", "'2026-09-22'", "2026-09-22"},
      {"取件日期", "取件日期", "'2026-07-22'", "2026-07-22"},
      {"客户满意度", "客户满意度", "'满意度90%'", "满意度90%"},
      {"不满意原因", "不满意原因", "'太贵'", "太贵"},
      {"客户来源", "客户来源", "'网络'", "网络"},
      {"新娘装", "送新娘妆", "'是'", "是"},
      {"宝宝性别", "宝宝性别", "'女'", "女"},
      {"宝宝生日", "宝宝生日", "'2027-02-03'", "2027-02-03"},
      {"_QQ", "先生QQ", "'54321'", "54321"},
      {"_QQ1", "小姐QQ", "'65432'", "65432"},
      {"_MSN", "先生MSN", "'c@d'", "c@d"},
      {"_MSN1", "小姐MSN", "'e@f'", "e@f"},
      {"接收短信", "接收短信", "'否'", "否"},
      {"先生生日类型", "先生生日类型", "'农历'", "农历"},
      {"小姐生日类型", "小姐生日类型", "'农历'", "农历"},
      {"宝宝生日类型", "宝宝生日类型", "'农历'", "农历"},
  };
  Run("insert into 会员卡 (卡号,卡名) values ('000000007','金卡')");
  Run("insert into 会员卡 (卡号,卡名) values ('000000008','银卡')");
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"}});
  CString asRead;
  asRead.Format(
      "update list set 客户编号='000000005',先生姓名='甲',小姐姓名='乙',门市='老李',化妆师='老李',礼服师='老李',"
      "摄影师='老李',看样师='老李',数码修片师='老李',客户经理='老李',取件师='老李',小姐生日='1990-01-02',"
      "先生生日='1989-01-02',小姐电话='138',先生电话='139',咨询日期='2026-05-01',拍摄日期='2026-06-01',"
      "看样日期='2026-06-11',宝宝姓名='小宝',套系='A套',套系内容='0|照片 × 30|未填写<>',套系金额=3000,订金=1000,"
      "佳期='2026-10-01',家庭地址='旧址',后期内容='相册',一点五次=0,二次=0,三次=0,后期经额=200,前后期总额=3200,"
      "备注='甲的备注',卡号='',推荐人卡号='',看版师='老李',试装师='老李',服装='婚纱 2 一区 A001',送婚期服装否='是',"
      "婚期服装='A001',其它服务='婚车',外景地='古镇',看版日期='2026-06-21',试装日期='2026-09-21',"
      "取件日期='2026-07-21',客户满意度='满意度80%%',不满意原因='等太久',客户来源='路过',新娘装='否',宝宝性别='男',"
      "宝宝生日='2027-01-02',_QQ='12345',_QQ1='23456',_MSN='a@b',_MSN1='b@c',接收短信='是',先生生日类型='公历',"
      "小姐生日类型='公历',宝宝生日类型='公历' where ID=%d",
      id);
  Open();
  // The table holds every field the dialog shows, which is what its save
  // writes (the later payments in either of their forms).
  std::set<std::string> shown;
  Run(asRead);
  Select({0});
  {
    ModalScript fields;
    fields.Queue([&](CWnd* d) {
      auto* editor = static_cast<dlg_editlist*>(d);
      for (const UINT totalOnly : {BST_CHECKED, BST_UNCHECKED}) {
        d->CheckDlgButton(IDC_EDITLIST_TOTAL_ONLY, totalOnly);
        editor->OnTotalOnlyToggled();
        for (int c = 1; c < kColCustomerCount; ++c)
          if (editor->m_nColumnControl[c]) shown.insert(g_ColCustomer[c].szField);
      }
      ModalScript::Press(d, IDCANCEL);
    });
    page_->EditSelected();
  }
  std::set<std::string> listed;
  for (const Case& c : cases) listed.insert(c.field);
  EXPECT_EQ(listed, shown);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Run(asRead);
    Select({0});
    boxes_->Clear();
    bool stored = false;
    ModalScript script;
    script.Queue([&](CWnd* d) {
      CString theirs;
      theirs.Format("update list set %s=%s where ID=%d", c.field, c.theirs, id);
      apptest::OtherDeskAtBegin other(dir_.File("db.mdb"), theirs.GetString());
      boxes_->QueueAnswer(IDYES);
      ModalScript::Press(d, IDOK);
      stored = other.Stored();
      // Loaded: the next save stores what the dialog now shows.
      if (StillOpen(d)) ModalScript::Press(d, IDOK);
      if (StillOpen(d)) ModalScript::Press(d, IDCANCEL);
    });
    page_->EditSelected();
    EXPECT_TRUE(stored);
    EXPECT_EQ(Stored(id, c.field), c.stored);
    EXPECT_EQ(apptest::QuestionAsked(*boxes_), apptest::QuestionAbout("这条记录", c.caption));
  }
}

// Another program records a payment while this desk types one: loading
// its total puts this desk's payment on top of it, so neither is lost.
TEST_F(CustomerEditDialogTest, APaymentTypedOverAnotherProgramsPaymentGoesOnTopOfItsTotal) {
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"}, {"咨询日期", "2026-05-01"},
                                          {"套系金额", "3000"}, {"订金", "1000"}});
  Open();
  Select({0});
  std::string paid;
  ModalScript script;
  script.Queue([&](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_PAYMENT, "300");
    Other(u8"update list set 订金=1500 where ID=", id);
    boxes_->QueueAnswer(IDYES);
    ModalScript::Press(d, IDOK);
    paid = Text(d, IDC_EDITLIST_PAID);
    ModalScript::Press(d, IDOK);
  });
  page_->EditSelected();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("    累计付款\n"), std::string::npos) << BoxTexts()[0];
  EXPECT_EQ(paid, "1800");
  EXPECT_EQ(Stored(id, "订金"), "1800");
}

// A record another program deleted is told, when the dialog opens as when
// it saves, and never made anew.
TEST_F(CustomerEditDialogTest, ARecordAnotherProgramDeletedIsToldAndNotMadeAnew) {
  const int id = recordtest::AddCustomer({{"客户编号", "000000005"}, {"咨询日期", "2026-05-01"}, {"套系金额", "3000"}});
  Open();
  Select({0});
  bool open = false;
  ModalScript script;
  script.Queue([&](CWnd* d) {
    d->SetDlgItemText(IDC_EDITLIST_ADDRESS, "新址");
    Other(u8"delete from list where ID=", id);
    ModalScript::Press(d, IDOK);
    open = StillOpen(d);
    ModalScript::Press(d, IDCANCEL);
  });
  page_->EditSelected();
  EXPECT_TRUE(open);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这条记录").GetString()});
  EXPECT_EQ(recordtest::Count("select * from list"), 0);
  // The list still shows it; opening it says so and opens no dialog.
  boxes_->Clear();
  Select({0});
  page_->EditSelected();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DeletedElsewhereText("这条记录", false).GetString()});
  EXPECT_EQ(script.Dialogs().size(), 1u);
  EXPECT_EQ(recordtest::Count("select * from list"), 0);
}

}  // namespace
