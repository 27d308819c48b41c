/*
 * Checks the column tables that describe the fields of each list: names, captions, widths, kinds,
 * print widths and flags, compared with literal expectations. The tables are global arrays, which
 * the fixture fills once through their Fill functions before the first test runs. The tests then
 * read the same arrays by position, so an inserted or reordered entry shows up as a mismatch. The
 * last test writes to the tables and runs three of the fillers again, so it has to put back what
 * those fillers leave alone.
 */
#include "app/columns.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Columns : public ::testing::Test {
 protected:
  // Runs once for the whole suite, not before each test, so a change one test makes to a table is
  // still there for the next. A failed ASSERT_TRUE returns at once and leaves the tables after it
  // unfilled.
  static void SetUpTestSuite() {
    ASSERT_TRUE(FillProspectColumns());
    ASSERT_TRUE(FillPointsDetailColumns());
    ASSERT_TRUE(FillFollowUpColumns());
    ASSERT_TRUE(FillRedeemColumns());
    ASSERT_TRUE(FillCardLevelColumns());
    ASSERT_TRUE(FillCardColumns());
    ASSERT_TRUE(FillCustomerColumns());
    ASSERT_TRUE(FillProductColumns());
    ASSERT_TRUE(FillSmsQueueColumns());
  }
};

// Copies the first n field names in table order, so one comparison checks spelling, order and
// count together. Nothing checks n against the array, so pass the table's own count constant.
std::vector<std::string> FieldNames(const ColumnDef* t, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.emplace_back(t[i].szField);
  return v;
}

TEST_F(Columns, EveryTableIndexedWithKeyFirst) {
  struct Table {
    const ColumnDef* t;
    int n;
    // The key's spelling is listed per table because EXPECT_STREQ is case-sensitive: the customer
    // and card tables use "id", the others "ID".
    const char* key;
  } tables[] = {{g_ColCustomer, kColCustomerCount, "id"},     {g_ColCard, kColCardCount, "id"},
                {g_ColFollowUp, kColFollowUpCount, "ID"},     {g_ColProspect, kColProspectCount, "ID"},
                {g_ColPointsDetail, kColPointsDetailCount, "ID"},
                {g_ColCardLevel, kColCardLevelCount, "ID"},   {g_ColRedeem, kColRedeemCount, "ID"},
                {g_ColProduct, kColProductCount, "ID"},       {g_ColSmsQueue, kColSmsQueueCount, "ID"}};
  for (const auto& tb : tables) {
    EXPECT_STREQ(tb.t[0].szField, tb.key);
    // The key column has width 0 in every table.
    EXPECT_EQ(tb.t[0].nWidth, 0);
    for (int i = 0; i < tb.n; ++i) {
      // Each entry stores its own zero-based position, so moving an entry without renumbering it
      // fails here.
      EXPECT_EQ(tb.t[i].nIndex, i);
      EXPECT_GT(std::strlen(tb.t[i].szCaption), 0u);
      // strlen counts bytes, not characters, so a Chinese caption uses up the limit of 20 faster
      // than its length suggests.
      EXPECT_LE(std::strlen(tb.t[i].szCaption), 20u);
      EXPECT_GT(std::strlen(tb.t[i].szField), 0u);
      EXPECT_LE(std::strlen(tb.t[i].szField), 20u);
    }
  }
  // The longest names fit whole.
  EXPECT_STREQ(g_ColCustomer[9].szField, "数码修片师");
  EXPECT_STREQ(g_ColCardLevel[4].szCaption, "一次消费大于");
}

TEST_F(Columns, CustomerDefaultShownSet) {
  std::vector<int> shown;
  for (int i = 0; i < kColCustomerCount; ++i)
    if (g_ColCustomer[i].bShown) shown.push_back(i);
  // Positions rather than names, in ascending order because the loop above collects them that way.
  // Showing or hiding a customer column by default means changing both this list and the count
  // below.
  std::vector<int> expected = {0, 1, 2, 3, 4, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24,
                               25, 26, 27, 28, 29, 30, 31, 33, 34, 51};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(shown.size(), 26u);
}

TEST_F(Columns, CustomerCaptionsThatDifferFromFields) {
  struct Case {
    int i;
    const char* caption;
    const char* field;
  } cases[] = {{16, "订单日期", "咨询日期"}, {23, "累计付款", "订金"}, {24, "婚期", "佳期"},
               {27, "1.5次", "一点五次"},   {28, "2次", "二次"},     {29, "3次", "三次"},
               {30, "后期消费总合", "后期经额"}, {49, "送新娘妆", "新娘装"}, {52, "先生QQ", "_QQ"},
               {53, "小姐QQ", "_QQ1"},      {54, "先生MSN", "_MSN"}, {55, "小姐MSN", "_MSN1"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(g_ColCustomer[c.i].szCaption, c.caption) << c.i;
    EXPECT_STREQ(g_ColCustomer[c.i].szField, c.field) << c.i;
  }
  // The cases above only prove that the listed entries differ. Counting every mismatch closes the
  // other side: with 12 cases and 12 differences, each remaining customer column must have a
  // caption equal to its field name.
  int differing = 0;
  for (int i = 0; i < kColCustomerCount; ++i)
    differing += std::strcmp(g_ColCustomer[i].szCaption, g_ColCustomer[i].szField) != 0;
  EXPECT_EQ(differing, 12);
}

// The entries the pages and dialogs address by position, and the kinds
// that decide their edit controls.
TEST_F(Columns, CustomerEntriesUsedByPosition) {
  // Inserting a column in the middle shifts every later position, so this table fails from that
  // point on. Code that addresses the entries by number has to change along with it.
  struct Case {
    int i;
    const char* field;
    int kind;
    int print;
    int early;
  } cases[] = {{0, "id", kColNumber, 0, 1},         {1, "客户编号", kColText, 100, 1},
               {2, "先生姓名", kColText, 100, 1},   {3, "小姐姓名", kColText, 100, 1},
               {8, "看样师", kColPickList, 80, 0},  {12, "小姐生日", kColDate, 80, 1},
               {21, "套系内容", kColPackage, 100, 1}, {22, "套系金额", kColNumber, 60, 1},
               {31, "前后期总额", kColNumber, 90, 0}, {33, "卡号", kColText, 80, 0},
               {34, "推荐人卡号", kColText, 80, 0}, {35, "卡名称", kColText, 80, 0},
               {38, "服装", kColCostume, 80, 1},    {41, "其它服务", kColLookupSet, 80, 1},
               {48, "客户来源", kColLookupSet, 100, 1}, {51, "宝宝生日", kColDate, 80, 1},
               {59, "宝宝生日类型", kColText, 80, 1}};
  for (const auto& c : cases) {
    const ColumnDef& d = g_ColCustomer[c.i];
    EXPECT_STREQ(d.szField, c.field) << c.i;
    EXPECT_EQ(d.nKind, c.kind) << c.i;
    EXPECT_EQ(d.nPrintWidth, c.print) << c.i;
    EXPECT_EQ(d.bEarlyStage, c.early) << c.i;
  }
  EXPECT_EQ(g_ColCustomer[27].nWidth, 50);
  EXPECT_EQ(g_ColCustomer[1].nWidth, 80);
}

TEST_F(Columns, OtherTables) {
  using V = std::vector<std::string>;
  EXPECT_EQ(FieldNames(g_ColCard, kColCardCount),
            (V{"id", "先生姓名", "小姐姓名", "卡名", "卡号", "积分", "总积分", "介绍对数", "编号",
               "先生电话", "小姐电话", "发卡日期", "重消费日期"}));
  for (int i = 0; i < kColCardCount; ++i) {
    EXPECT_EQ(g_ColCard[i].bShown, 1);
    // Entry 0, the key, is left out of the caption comparison; only its field name is checked, by
    // the list above.
    if (i > 0) {
      EXPECT_STREQ(g_ColCard[i].szCaption, g_ColCard[i].szField);
    }
  }
  EXPECT_EQ(g_ColCard[3].nKind, kColPickList);
  EXPECT_EQ(g_ColCard[5].nKind, kColNumber);
  EXPECT_EQ(g_ColCard[12].nKind, kColDate);

  EXPECT_EQ(FieldNames(g_ColFollowUp, kColFollowUpCount),
            (V{"ID", "先生姓名", "小姐姓名", "回访工作员", "回访内容", "客户意见", "回访时间", "备注"}));
  EXPECT_EQ(g_ColFollowUp[6].nPrintWidth, 150);
  EXPECT_EQ(g_ColFollowUp[7].nPrintWidth, 0);

  EXPECT_EQ(FieldNames(g_ColProspect, kColProspectCount), (V{"ID", "先生姓名", "小姐姓名", "先生手机", "小姐手机"}));
  EXPECT_EQ(FieldNames(g_ColPointsDetail, kColPointsDetailCount),
            (V{"ID", "积分类型", "积分时间", "积分理由", "增加积分", "操作员"}));
  // Width 0 is not reserved for the key: this second column has it too.
  EXPECT_EQ(g_ColPointsDetail[1].nWidth, 0);
  // Caption and field of this key differ only in case, so both are pinned separately.
  EXPECT_STREQ(g_ColCardLevel[0].szCaption, "id");
  EXPECT_STREQ(g_ColCardLevel[0].szField, "ID");
  EXPECT_EQ(FieldNames(g_ColRedeem, kColRedeemCount),
            (V{"ID", "卡号", "回馈时间", "回馈方式", "返现", "返物品", "回馈积分", "经手人", "备注"}));
  EXPECT_EQ(FieldNames(g_ColProduct, kColProductCount),
            (V{"ID", "产品", "到件日期", "产品状态", "先生姓名", "小姐姓名"}));
  EXPECT_EQ(g_ColProduct[2].nKind, kColDate);
  EXPECT_EQ(FieldNames(g_ColSmsQueue, kColSmsQueueCount), (V{"ID", "先生", "小姐", "号码", "内容", "时间"}));
  EXPECT_STREQ(g_ColSmsQueue[3].szCaption, "手机号");
  EXPECT_EQ(g_ColSmsQueue[4].nWidth, 220);
}

// Fillers overwrite what they own, leave the rest, and run twice alike.
TEST_F(Columns, FillersAreIdempotentAndKeepOthersFields) {
  // Plants values that a filler either resets or keeps. Customer column 5 is outside the default
  // shown set, so a refill must bring its flag from 1 back to 0.
  g_ColCustomer[5].bShown = 1;
  g_ColCustomer[5].strValue = "张三";
  g_ColProspect[1].bShown = 1;
  g_ColCard[2].strValue = "card";
  // The suite setup already filled these tables, so this is the second run for each of the three.
  ASSERT_TRUE(FillCustomerColumns());
  ASSERT_TRUE(FillProspectColumns());
  ASSERT_TRUE(FillCardColumns());
  EXPECT_EQ(g_ColCustomer[5].bShown, 0);
  // The customer filler clears values, while the card filler checked below keeps them.
  EXPECT_TRUE(g_ColCustomer[5].strValue.IsEmpty());
  EXPECT_EQ(g_ColProspect[1].bShown, 1) << "the prospect filler does not set shown";
  EXPECT_STREQ(g_ColCard[2].strValue, "card") << "the card filler keeps values";
  // Undone by hand, since refilling has just been shown not to reset these two, and the shared
  // tables would carry them into any test that runs later.
  g_ColProspect[1].bShown = 0;
  g_ColCard[2].strValue.Empty();
}

}  // namespace
