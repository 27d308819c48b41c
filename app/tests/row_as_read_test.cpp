// The row as a dialog read it: its comparison with the stored row after
// another program's change, what counts as a change that a save would
// write over, a deleted row, a read that fails, and the question with its
// answers.
#include "app/row_as_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/columns.h"
#include "app/delete_as_read.h"
#include "app/tests/global_db_fixture.h"
#include "app/tests/held_database.h"
#include "platform/controls/msgbox.h"

namespace {

class RowAsReadTest : public apptest::GlobalDbTest {
 protected:
  void SetUp() override {
    GlobalDbTest::SetUp();
    Fresh();
  }
  // A new prospect, the one the tests read.
  void Fresh() {
    Run("insert into 准顾客 (先生姓名,小姐姓名,先生手机,小姐手机) values ('张三','李四','139','138')");
    id_ = std::stoi(Value("select max(ID) as m from 准顾客", "m"));
    key_.Format("ID=%d", id_);
  }
  // The prospect as a dialog reads it: both names and both mobiles.
  RowAsRead Read() {
    RowAsRead row;
    row.Add("先生姓名", "先生");
    row.Add("小姐姓名", "小姐");
    row.Add("先生手机", "先生手机");
    row.Add("小姐手机", "小姐手机");
    g_pDb->Query("select * from 准顾客 where " + key_);
    row.TakeFromRowSet(g_pDb);
    return row;
  }
  // Another program's statement on the same file.
  void Other(const char8_t* sql) { apptest::OtherConnection(dir_.File("db.mdb")).Exec(sql); }

  int id_ = 0;
  CString key_;
};

TEST_F(RowAsReadTest, TheReadTakesEveryFieldsStoredText) {
  const RowAsRead row = Read();
  ASSERT_EQ(row.Count(), 4);
  EXPECT_STREQ(row.Field(1).strValue, "李四");
  EXPECT_STREQ(row.Field(1).strCaption, "小姐");
  EXPECT_EQ(row.Find("小姐手机"), 3);
  EXPECT_EQ(row.Find("备注"), -1);
}

// What the other program changed, and what this save writes: only a field
// whose stored text the save would replace by another counts.
TEST_F(RowAsReadTest, AChangeCountsOnlyWhereTheSaveWouldWriteOverIt) {
  const CString husband = "张三", wife = "李五", typed = "李六";
  struct Case {
    const char* what;
    const char8_t* other;            // the other program's change, null: none
    std::vector<const CString*> written;  // what the save writes, null: not that field
    RowState state;
    std::vector<int> changed;
  } const cases[] = {
      {"no change", nullptr, {&husband, &typed, nullptr, nullptr}, RowState::AsRead, {}},
      {"a field the save writes otherwise", u8"update 准顾客 set 小姐姓名='李五'", {&husband, &typed, nullptr, nullptr},
       RowState::Changed, {1}},
      {"the same text both ways", u8"update 准顾客 set 小姐姓名='李五'", {&husband, &wife, nullptr, nullptr},
       RowState::AsRead, {}},
      {"a field the save does not write", u8"update 准顾客 set 小姐手机='137'", {&husband, &typed, nullptr, nullptr},
       RowState::AsRead, {}},
      {"two fields", u8"update 准顾客 set 小姐姓名='李五',先生姓名='王五'", {&husband, &typed, nullptr, nullptr},
       RowState::Changed, {0, 1}},
      {"deleted", u8"delete from 准顾客", {&husband, &typed, nullptr, nullptr}, RowState::Deleted, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const RowAsRead row = Read();
    if (c.other) Other(c.other);
    const RowCheck check =
        row.ReadAndCompare(g_pDb, "准顾客", key_, [&c](int index) { return c.written[index]; });
    EXPECT_EQ(check.state, c.state);
    EXPECT_EQ(check.changed, c.changed);
    if (c.state == RowState::Changed) {
      ASSERT_EQ(check.stored.size(), 4u);
      EXPECT_STREQ(check.stored[1], "李五");
    }
  }
}

// Without a list of what the save writes, every field compares.
TEST_F(RowAsReadTest, WithoutWhatTheSaveWritesEveryFieldCompares) {
  RowAsRead row = Read();
  Other(u8"update 准顾客 set 小姐手机='137'");
  g_pDb->Query("select * from 准顾客 where " + key_);
  RowCheck check = row.CompareWithRowSet(g_pDb);
  EXPECT_EQ(check.state, RowState::Changed);
  EXPECT_EQ(check.changed, std::vector<int>{3});
  // Accepted, the stored row is the row as read: no change any more.
  row.Accept(check);
  EXPECT_STREQ(row.Field(3).strValue, "137");
  g_pDb->Query("select * from 准顾客 where " + key_);
  EXPECT_EQ(row.CompareWithRowSet(g_pDb).state, RowState::AsRead);
}

TEST_F(RowAsReadTest, AReadThatFailsIsNeitherChangedNorDeleted) {
  const RowAsRead row = Read();
  apptest::RefusedStatements refused("select 先生姓名");
  EXPECT_EQ(row.ReadAndCompare(g_pDb, "准顾客", key_).state, RowState::Unreadable);
  EXPECT_EQ(refused.Refused(), 1);
}

// The question names the changed fields by their captions; Yes loads the
// other program's texts, No saves over them, Cancel goes back; a box
// without Cancel is asked where the input has already closed.
TEST_F(RowAsReadTest, TheQuestionNamesTheFieldsAndItsAnswersAreTheChoices) {
  RowAsRead row = Read();
  Other(u8"update 准顾客 set 小姐姓名='李五',小姐手机='137'");
  const RowCheck check = row.ReadAndCompare(g_pDb, "准顾客", key_);
  ASSERT_EQ(check.state, RowState::Changed);
  platform::MessageBoxRecorder boxes;
  struct Case {
    int answer;
    bool offerBack;
    OtherChangeChoice choice;
  } const cases[] = {
      {IDYES, true, OtherChangeChoice::LoadTheirs}, {IDNO, true, OtherChangeChoice::SaveOver},
      {IDCANCEL, true, OtherChangeChoice::Back},    {IDYES, false, OtherChangeChoice::LoadTheirs},
      {IDNO, false, OtherChangeChoice::SaveOver},
  };
  for (const Case& c : cases) {
    boxes.Clear();
    boxes.QueueAnswer(c.answer);
    EXPECT_EQ(AskAboutOtherChange(nullptr, row, check, "这位准顾客", c.offerBack), c.choice) << c.answer;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, kOtherChangeCaption);
    EXPECT_EQ(boxes.Calls()[0].type & MB_TYPEMASK, static_cast<UINT>(c.offerBack ? MB_YESNOCANCEL : MB_YESNO));
    // Enter keeps the other program's work: Cancel where it is offered, else Yes.
    EXPECT_EQ(boxes.Calls()[0].type & MB_DEFMASK, static_cast<UINT>(c.offerBack ? MB_DEFBUTTON3 : MB_DEFBUTTON1));
  }
  EXPECT_EQ(std::string(OtherChangeText(row, check, "这位准顾客", true)),
            "在本程序读取这位准顾客之后，另一程序修改了其中的：\n"
            "    小姐、小姐手机\n\n"
            "是：载入另一程序保存的内容（这几项中您的输入将被替换）\n"
            "否：仍然保存，用您的内容覆盖另一程序的修改\n"
            "取消：返回，暂不保存");
  EXPECT_EQ(std::string(DeletedElsewhereText("这位准顾客")),
            "在本程序读取这位准顾客之后，另一程序已将它删除，您的输入没有保存。");
  EXPECT_EQ(std::string(DeletedElsewhereText("这位准顾客", false)), "在本程序读取这位准顾客之后，另一程序已将它删除。");
}

// The save's box and the delete's name the changed fields on lines of
// their own, each indented and short enough that no box wraps it (a box on
// the smallest screen holds some 70 half-width characters on a line): a
// long list keeps its indent from line to line. One field is spoken of as
// one.
TEST_F(RowAsReadTest, TheChangedFieldsStandOnIndentedLinesAndOneFieldIsSpokenOfAsOne) {
  FillCustomerColumns();
  RowAsRead every;  // the record dialog's captions, the longest there are
  for (int c = 1; c < kColCustomerCount; ++c) every.Add(g_ColCustomer[c].szField, g_ColCustomer[c].szCaption);
  constexpr size_t kIndent = 4, kMostOnALine = 44;
  struct Case {
    const char* what;
    bool deleting;  // the delete's box, else the save's
    std::vector<int> changed;
    const char* answer;  // the words of the Yes answer
    bool severalLines;
  } const cases[] = {
      {"one, saving", false, {34}, "（这一项中您的输入将被替换）", false},
      {"two, saving", false, {2, 3}, "（这几项中您的输入将被替换）", false},
      {"every field, saving", false, {}, "（这几项中您的输入将被替换）", true},
      {"one, deleting", true, {34}, "（另一程序对这一项的修改一并删除）", false},
      {"two, deleting", true, {2, 3}, "（另一程序对这几项的修改一并删除）", false},
      {"every field, deleting", true, {}, "（另一程序对这几项的修改一并删除）", true},
  };
  platform::MessageBoxRecorder boxes(IDCANCEL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RowCheck check;
    check.state = RowState::Changed;
    check.changed = c.changed;
    if (check.changed.empty())
      for (int i = 0; i < every.Count(); ++i) check.changed.push_back(i);
    boxes.Clear();
    if (c.deleting)
      AskDeleteAnyway(nullptr, every, check, "这条记录");
    else
      AskAboutOtherChange(nullptr, every, check, "这条记录");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string& text = boxes.Calls()[0].text;
    const size_t from = text.find('\n') + 1, to = text.find("\n\n");
    ASSERT_LT(from, to);
    std::string names;
    size_t lines = 0;
    for (size_t at = from; at < to; ++lines) {
      const size_t end = std::min(text.find('\n', at), to);
      const std::string line = text.substr(at, end - at);
      EXPECT_EQ(line.substr(0, kIndent), "    ") << line;
      EXPECT_NE(line[kIndent], ' ') << line;
      EXPECT_LE(line.size(), kMostOnALine) << line;
      names += line.substr(kIndent);
      at = end + 1;
    }
    std::string expected;
    for (size_t i = 0; i < check.changed.size(); ++i)
      expected += (i ? "、" : "") + std::string(every.Field(check.changed[i]).strCaption.GetString());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(lines > 1, c.severalLines) << lines;
    EXPECT_NE(text.find(c.answer), std::string::npos) << text;
  }
}

// The guarded save: saving over asks again when the row changed once more
// before the next try; each answer leaves the row as read as it says.
TEST_F(RowAsReadTest, SavingOverAsksAgainWhenTheRowChangedOnceMore) {
  RowAsRead row = Read();
  const CString typed = "李六";
  int tries = 0, accepted = 0, loaded = 0;
  // Another program writes the wife's name before each of the first two
  // tries; the save writes this desk's name over what it read.
  auto save = [&](RowCheck* check) {
    ++tries;
    if (tries == 1) Other(u8"update 准顾客 set 小姐姓名='李五'");
    if (tries == 2) Other(u8"update 准顾客 set 小姐姓名='李七'");
    *check = row.ReadAndCompare(g_pDb, "准顾客", key_, [&](int index) { return index == 1 ? &typed : nullptr; });
    if (check->state != RowState::AsRead) return false;
    CString sql;
    sql.Format("update 准顾客 set 小姐姓名='%s' where %s", typed.GetString(), key_.GetString());
    Run(sql);
    return true;
  };
  auto load = [&](const RowCheck&) { ++loaded; };
  auto accept = [&](const RowCheck&) { ++accepted; };
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(IDNO);
  boxes.QueueAnswer(IDNO);
  EXPECT_EQ(SaveAskingAboutOthers(nullptr, row, "这位准顾客", true, save, load, accept), GuardedSave::Saved);
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(loaded, 0);
  EXPECT_STREQ(row.Field(1).strValue, "李七");
  EXPECT_EQ(Value("select * from 准顾客 where " + key_, "小姐姓名"), "李六");

  // Loading takes the stored row as read; going back leaves it.
  Fresh();
  struct Case {
    int answer;
    GuardedSave result;
    const char* asRead;
  } const cases[] = {{IDYES, GuardedSave::Loaded, "李五"}, {IDCANCEL, GuardedSave::Back, "李四"}};
  for (const Case& c : cases) {
    Fresh();
    row = Read();
    tries = accepted = loaded = 0;
    boxes.Clear();
    boxes.QueueAnswer(c.answer);
    EXPECT_EQ(SaveAskingAboutOthers(nullptr, row, "这位准顾客", true, save, load, accept), c.result);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(loaded, c.answer == IDYES ? 1 : 0);
    EXPECT_EQ(accepted, loaded);
    EXPECT_STREQ(row.Field(1).strValue, c.asRead);
  }
  // Deleted: told here, and nothing tried again.
  Fresh();
  row = Read();
  tries = 0;
  boxes.Clear();
  auto gone = [&](RowCheck* check) {
    ++tries;
    Other(u8"delete from 准顾客");
    *check = row.ReadAndCompare(g_pDb, "准顾客", key_);
    return false;
  };
  EXPECT_EQ(SaveAskingAboutOthers(nullptr, row, "这位准顾客", true, gone, load), GuardedSave::Deleted);
  EXPECT_EQ(tries, 1);
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, std::string(DeletedElsewhereText("这位准顾客").GetString()));
}

}  // namespace
