// The storage engine: passwords, typing, write-back, errors, compaction.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "platform/data/sqlquote.h"
#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

// Exercises the database layer end to end against a real password-protected file. Each test starts
// with a fixed clock and a new database holding one empty table t, whose columns cover the
// declared types. SQL then goes in through Execute, Run or the Exec helper, rows come back as a
// ResultSet, and some tests write through that result with AddRow, UpdateRow and DeleteRow before
// querying again. Tests that change the clock put the fixed one back at their end, and those that
// need the file closed reset db_ first.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    FixClock();
    path_ = dir_.File("db.mdb");
    DbError err;
    ASSERT_TRUE(Database::Create(path_, "ferned372", &err)) << err.description;
    db_ = Database::Open(path_, "ferned372", &err);
    ASSERT_TRUE(db_) << err.description;
    // Column order matters here: the lookup test expects 名字 at index 1 and n at index 3. TEXT(4)
    // is kept short so that a five-character value overflows it.
    Exec("create table t(ID COUNTER PRIMARY KEY, 名字 TEXT(4), 备注 Memo, n LONG, s SHORT, "
         "b BYTE, d DOUBLE, f SINGLE, c CURRENCY, dt DATETIME, yn YESNO, 日期 TEXT(10))");
  }
  // An ASSERT in a helper returns from the helper only, so a failed statement marks the test as
  // failed but the test body carries on.
  void Exec(const std::string& sql) {
    DbError err;
    long n;
    ASSERT_TRUE(db_->Execute(sql, &n, &err)) << sql << ": " << err.description;
  }
  // Uses EXPECT because ASSERT needs a void function. On failure the null pointer is returned, so
  // a caller that goes on to use the result should check it first.
  std::unique_ptr<ResultSet> Q(const std::string& sql) {
    DbError err;
    auto rs = db_->Query(sql, &err);
    EXPECT_TRUE(rs) << sql << ": " << err.description;
    return rs;
  }
  std::string TextOf(ResultSet& rs, long row, const char* col) {
    std::string s;
    rs.AppendText(row, rs.FindColumn(col), &s);
    return s;
  }

  // Members are destroyed in reverse order, so db_ goes before dir_, the directory its file lives
  // in.
  TempDir dir_;
  std::string path_;
  std::unique_ptr<Database> db_;
};

TEST_F(Engine, PasswordGuardsTheFile) {
  // Drops the fixture's connection, so the opens below are judged on the password alone.
  db_.reset();
  DbError err;
  EXPECT_FALSE(Database::Open(path_, "wrong", &err));
  EXPECT_EQ(err.kind, DbErrorKind::WrongPassword);
  EXPECT_EQ(err.code, kDbErrAuth);
  EXPECT_FALSE(Database::Open(path_, "", &err));
  EXPECT_FALSE(Database::Open(dir_.File("missing.mdb"), "ferned372", &err));
  EXPECT_EQ(err.kind, DbErrorKind::CannotOpen);
  // Creating over an existing database fails even with the right password.
  EXPECT_FALSE(Database::Create(path_, "ferned372", &err));
  // Plain SQLite cannot read it either: the file is encrypted.
  sqlite3* raw = nullptr;
  // sqlite3_open succeeds on almost any file because it reads the contents lazily. The first
  // statement has to read the header and schema, so that is where the encryption shows.
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  // A Windows-form path names the same file.
  std::string windows = "Z:" + path_;
  // For example /tmp/a/db.mdb becomes Z:\tmp\a\db.mdb, which Open must map back to the same file.
  for (char& c : windows)
    if (c == '/') c = '\\';
  EXPECT_TRUE(Database::Open(windows, "ferned372", &err)) << err.description;
}

TEST_F(Engine, ValuesReadBackTyped) {
  // Quoted numbers go into LONG and SHORT columns and a whole number into a DOUBLE one: the
  // column's declared type, not the literal's form, decides what is read back. 备注 is left out so
  // that it stays null.
  Exec("insert into t (名字,n,s,b,d,f,c,dt,yn,日期) values ('ab','100','-5',7,100,2.5,"
       "1.23456,'2024-3-5 8:09:10',true,'2024-03-05')");
  auto rs = Q("select * from t");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RowCount(), 1);
  EXPECT_EQ(rs->Kind(0, rs->FindColumn("n")), ValueKind::Integer);
  EXPECT_EQ(TextOf(*rs, 0, "n"), "100");
  EXPECT_EQ(TextOf(*rs, 0, "s"), "-5");
  EXPECT_EQ(rs->Kind(0, rs->FindColumn("d")), ValueKind::Double);
  // A whole number in a DOUBLE column prints with a trailing point, unlike the same 100 in the
  // LONG column above.
  EXPECT_EQ(TextOf(*rs, 0, "d"), "100.");
  EXPECT_EQ(TextOf(*rs, 0, "f"), "2.5");
  EXPECT_EQ(rs->Kind(0, rs->FindColumn("dt")), ValueKind::Date);
  EXPECT_EQ(TextOf(*rs, 0, "dt"), "2024-03-05 08:09:10");
  EXPECT_EQ(TextOf(*rs, 0, "yn"), "T");
  // Text that looks like a date stays text, because the column is declared TEXT.
  EXPECT_EQ(rs->Kind(0, rs->FindColumn("日期")), ValueKind::Text);
  EXPECT_EQ(TextOf(*rs, 0, "日期"), "2024-03-05");
  EXPECT_EQ(TextOf(*rs, 0, "备注"), "");
  // A null also prints as empty text, so IsNull is what identifies it.
  EXPECT_TRUE(rs->IsNull(0, rs->FindColumn("备注")));
  // Catalogue: declared types and sizes.
  EXPECT_EQ(rs->Field(rs->FindColumn("ID")).type.type, JetType::Counter);
  EXPECT_TRUE(rs->Field(rs->FindColumn("id")).autoIncrement);
  EXPECT_EQ(rs->Field(rs->FindColumn("名字")).type.type, JetType::Text);
  EXPECT_EQ(rs->Field(rs->FindColumn("名字")).type.size, 4);
  EXPECT_EQ(rs->Field(rs->FindColumn("yn")).type.type, JetType::YesNo);
  EXPECT_EQ(rs->Field(rs->FindColumn("c")).type.type, JetType::Currency);
}

TEST_F(Engine, TextLongerThanItsColumnIsRefused) {
  DbError err;
  long n;
  // Four characters fit, Chinese or not; five do not.
  EXPECT_TRUE(db_->Execute("insert into t (名字) values ('张三李四')", &n, &err)) << err.description;
  // The limit counts characters, not bytes: the four Chinese characters accepted above already
  // take 12 bytes in UTF-8.
  EXPECT_FALSE(db_->Execute("insert into t (名字) values ('张三李四王')", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::TextTooLong);
  EXPECT_EQ(err.code, kDbErrDataOverflow);
  // The row inserted above matters here: with no row to change, the update would have no value to
  // refuse.
  EXPECT_FALSE(db_->Execute("update t set 名字='abcde'", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::TextTooLong);
  auto rs = Q("select * from t");
  ASSERT_TRUE(rs);
  Value out;
  // ConvertValue applies the same length check without writing anything, and AddRow below reports
  // the refusal as row -1.
  EXPECT_FALSE(rs->ConvertValue(rs->FindColumn("名字"), Value::Text("abcde"), &out, &err));
  EXPECT_EQ(err.kind, DbErrorKind::TextTooLong);
  EXPECT_EQ(rs->AddRow({{rs->FindColumn("名字"), Value::Text("abcde")}}, &err), -1);
  // Only the first insert got through, so none of the refused writes left a row behind.
  EXPECT_EQ(Q("select * from t")->RowCount(), 1);
}

TEST_F(Engine, TextComparesWithoutCase) {
  Exec("insert into t (名字) values ('Abc')");
  Exec("insert into t (名字) values ('ＡＢ')");  // full-width letters
  EXPECT_EQ(Q("select * from t where 名字='aBC'")->RowCount(), 1);
  // Inequality ignores case as well: 'Abc' counts as equal to 'ABC', which leaves only the
  // full-width row.
  EXPECT_EQ(Q("select * from t where 名字<>'ABC'")->RowCount(), 1);
  // Case folding reaches beyond ASCII, to the full-width Latin letters.
  EXPECT_EQ(Q("select * from t where 名字='ａｂ'")->RowCount(), 1);
  EXPECT_EQ(Q("select * from t where 名字 like '%bc%'")->RowCount(), 1);
}

TEST_F(Engine, ColumnsFoundByNameWithoutCase) {
  Exec("create table u(ID COUNTER PRIMARY KEY, n LONG, Tag TEXT(10))");
  Exec("insert into t (n) values (7)");
  Exec("insert into u (n, Tag) values (9, 'x')");
  auto rs = Q("select * from t");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->FindColumn("id"), 0);
  EXPECT_EQ(rs->FindColumn("N"), 3);
  EXPECT_EQ(rs->FindColumn("名字"), 1);
  EXPECT_EQ(rs->FindColumn("nn"), -1);
  EXPECT_TRUE(rs->Updatable());
  // The same name from two tables: the first column is told apart by its
  // table, the second keeps the plain name.
  auto joined = Q("select t.n, u.n, u.Tag from t, u");
  // One row in t and one in u make a cross join of exactly one row, which is why row 0 can be read
  // below.
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->Field(0).name, "t.n");
  EXPECT_EQ(joined->FindColumn("T.N"), 0);
  EXPECT_EQ(joined->FindColumn("n"), 1);
  EXPECT_EQ(joined->FindColumn("TAG"), 2);
  // The second n is known only by its plain name, so qualifying it with its table finds nothing.
  EXPECT_EQ(joined->FindColumn("u.n"), -1);
  EXPECT_EQ(TextOf(*joined, 0, "t.n"), "7");
  EXPECT_EQ(TextOf(*joined, 0, "n"), "9");
  EXPECT_FALSE(joined->Updatable());
}

TEST_F(Engine, DateColumnsCompareAsDates) {
  // Three ways of writing a date: a # literal, a quoted string and a computed value. All must be
  // stored in one comparable form.
  Exec("insert into t (dt) values (#2024-3-5 10:00:00#)");
  Exec("insert into t (dt) values ('2024-12-1')");
  Exec("insert into t (dt) values (DateAdd('d', -1, #2024-3-5#))");
  // Compared as text, '2024-12-1' would sort before '2024-3-5'; as dates, December comes last.
  auto rs = Q("select dt from t order by dt");
  ASSERT_EQ(rs->RowCount(), 3);
  EXPECT_EQ(TextOf(*rs, 0, "dt"), "2024-03-04 00:00:00");
  EXPECT_EQ(TextOf(*rs, 1, "dt"), "2024-03-05 10:00:00");
  EXPECT_EQ(TextOf(*rs, 2, "dt"), "2024-12-01 00:00:00");
  // The literal means midnight, so 10:00 on the same day is later than it and counts along with
  // December.
  EXPECT_EQ(Q("select * from t where dt > #2024-3-5#")->RowCount(), 2);
  // The fixed clock stands at 12:00 on 2024-03-05, so the rows for the 4th and for 10:00 on the
  // 5th are earlier.
  EXPECT_EQ(Q("select * from t where dt < now()")->RowCount(), 2);
}

// Select-list expressions the dialect types as dates are Date/Time fields,
// wherever they stand among the columns; other expressions keep the type
// of their values.
TEST_F(Engine, DateExpressionsAreDateFields) {
  Exec("insert into t (名字, dt) values ('ab', #2024-3-5 10:00:00#)");
  struct Case {
    const char* sql;
    const char* column;
    ValueKind kind;
    // Null skips the text check, so only the kind and field type are tested.
    const char* text;
  } cases[] = {
      {"select now() as x from t", "x", ValueKind::Date, "2024-03-05 12:00:00"},
      {"select date() as x from t", "x", ValueKind::Date, "2024-03-05 00:00:00"},
      {"select #2024-02-29# as x", "x", ValueKind::Date, "2024-02-29 00:00:00"},
      {"select DateAdd('d', 1, dt) as x from t", "x", ValueKind::Date, "2024-03-06 10:00:00"},
      {"select DateSerial(2024, 2, 29) as x", "x", ValueKind::Date, "2024-02-29 00:00:00"},
      {"select cdate('2024-3-5 8:09:10') as x", "x", ValueKind::Date, "2024-03-05 08:09:10"},
      {"select 名字, now() as x, n from t", "x", ValueKind::Date, "2024-03-05 12:00:00"},
      {"select *, now() as x from t", "x", ValueKind::Date, "2024-03-05 12:00:00"},
      {"select now() as x, * from t", "x", ValueKind::Date, "2024-03-05 12:00:00"},
      {"select t.*, DateAdd('yyyy', 1, dt) as x from t", "x", ValueKind::Date, "2025-03-05 10:00:00"},
      {"select DateDiff('d', dt, now()) as x from t", "x", ValueKind::Integer, "0"},  // a number, not a date
      {"select year(now()) as x", "x", ValueKind::Integer, "2024"},
      {"select now() + 1 as x", "x", ValueKind::Double, nullptr},  // arithmetic on a date: a number
  };
  for (const Case& c : cases) {
    auto rs = Q(c.sql);
    ASSERT_TRUE(rs) << c.sql;
    // t holds a single row, and a select without a table also yields one, so row 0 exists in each
    // case.
    ASSERT_EQ(rs->RowCount(), 1) << c.sql;
    int col = rs->FindColumn(c.column);
    ASSERT_GE(col, 0) << c.sql;
    EXPECT_EQ(rs->Kind(0, col), c.kind) << c.sql;
    // Checks both directions: a date value needs a DateTime field, and a value of another kind
    // must not have one.
    EXPECT_EQ(rs->Field(col).type.type == JetType::DateTime, c.kind == ValueKind::Date) << c.sql;
    if (c.text) {
      EXPECT_EQ(TextOf(*rs, 0, c.column), c.text) << c.sql;
    }
    // The table's own columns keep their types beside it.
    int dt = rs->FindColumn("dt");
    // FindColumn gives -1 when the select list has no such column, and those cases skip this
    // check.
    if (dt >= 0) {
      EXPECT_EQ(rs->Kind(0, dt), ValueKind::Date) << c.sql;
    }
    int name = rs->FindColumn("名字");
    if (name >= 0) {
      EXPECT_EQ(rs->Kind(0, name), ValueKind::Text) << c.sql;
    }
  }
}

TEST_F(Engine, RowsWrittenBackAndAutonumberVisible) {
  // An empty result still carries its columns and its link to the table, which is what lets AddRow
  // work on it.
  auto rs = Q("select top 1 * from t");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RowCount(), 0);
  ASSERT_TRUE(rs->Updatable());
  DbError err;
  // The first row of an empty table, then one with every kind of value.
  long row = rs->AddRow({}, &err);
  ASSERT_EQ(row, 0) << err.description;
  // The generated ID and the column defaults can be read from the result at once, without another
  // query.
  EXPECT_EQ(rs->Int(row, rs->FindColumn("ID")), 1);
  EXPECT_EQ(TextOf(*rs, row, "yn"), "F");
  row = rs->AddRow({{rs->FindColumn("名字"), Value::Text("张三")},
                    {rs->FindColumn("n"), Value::Text("12.5")},
                    {rs->FindColumn("d"), Value::Text("100")},
                    {rs->FindColumn("dt"), Value::Text("2024-03-05 10:20:30")},
                    {rs->FindColumn("yn"), Value::Text("T")},
                    {rs->FindColumn("备注"), Value::Null()}},
                   &err);
  ASSERT_EQ(row, 1) << err.description;
  EXPECT_EQ(TextOf(*rs, row, "ID"), "2");
  EXPECT_EQ(TextOf(*rs, row, "n"), "12");  // half to even
  EXPECT_EQ(TextOf(*rs, row, "d"), "100.");
  EXPECT_EQ(TextOf(*rs, row, "yn"), "T");

  Value out;
  EXPECT_FALSE(rs->ConvertValue(rs->FindColumn("n"), Value::Text("abc"), &out, &err));
  EXPECT_EQ(err.kind, DbErrorKind::TypeMismatch);
  // A BYTE column holds 0 to 255, so 256 is the first value too large.
  EXPECT_FALSE(rs->ConvertValue(rs->FindColumn("b"), Value::Text("256"), &out, &err));
  EXPECT_EQ(err.kind, DbErrorKind::Overflow);
  // The autonumber column takes no value from the caller, even a valid integer.
  EXPECT_FALSE(rs->ConvertValue(rs->FindColumn("ID"), Value::Text("5"), &out, &err));

  auto edit = Q("SELECT * FROM t WHERE ID=2");
  ASSERT_EQ(edit->RowCount(), 1);
  ASSERT_TRUE(edit->UpdateRow(0, {{edit->FindColumn("名字"), Value::Text("李四")}}, &err))
      << err.description;
  EXPECT_EQ(TextOf(*Q("select * from t where ID=2"), 0, "名字"), "李四");
  ASSERT_TRUE(edit->DeleteRow(0, &err));
  // The row with ID 2 is gone; the blank row added first, ID 1, remains.
  EXPECT_EQ(Q("select * from t")->RowCount(), 1);

  // Not every result is writable.
  auto joined = Q("select count(*) from t");
  EXPECT_FALSE(joined->Updatable());
  EXPECT_EQ(joined->AddRow({}, &err), -1);
  EXPECT_EQ(err.kind, DbErrorKind::NotUpdatable);
  // Filtered and sorted single-table results are writable.
  auto sorted = Q("select * from t where ID>0 order by 名字 desc");
  EXPECT_TRUE(sorted->Updatable());
}

// Texts that repeat from row to row are stored once and shared by their
// cells: each cell still reads its own text, one that looks alike to the
// sharing (same length, same first and last bytes) is not taken for it, and
// a row written back takes new bytes without changing its neighbours.
TEST_F(Engine, RepeatedTextsReadBackCellByCell) {
  const std::string texts[] = {
      "是", "公历", "张三", "",
      "一二三四五六七八",      // eight characters, the longest shared
      "一二三五四六七八",      // the same but in the middle
      "一二三四五六七八九",    // one more: converted every time
      "abc", "a是b", "公历 ",
  };
  constexpr int kRows = 60;
  for (int r = 0; r < kRows; ++r) {
    // Multiplying by 7, which shares no factor with 10, visits all ten texts in every ten rows:
    // rows 0, 1, 2, 3 take entries 0, 7, 4, 1. Equal texts are therefore ten rows apart. 名字 takes
    // only the first three entries, which fit its four characters.
    const std::string& text = texts[(r * 7) % std::size(texts)];
    Exec("insert into t (备注,名字) values ('" + text + "','" + texts[r % 3] + "')");
  }
  // Recomputes the expected text from the row number, so it needs a result in ID order with the
  // original values in place.
  auto expect = [&](ResultSet& rs) {
    for (int r = 0; r < kRows; ++r) {
      EXPECT_EQ(rs.Text(r, rs.FindColumn("备注")), texts[(r * 7) % std::size(texts)]) << "row " << r;
      EXPECT_EQ(rs.Text(r, rs.FindColumn("名字")), texts[r % 3]) << "row " << r;
    }
  };
  auto rs = Q("select * from t order by ID");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->RowCount(), kRows);
  expect(*rs);

  // Row 3 shares its text with rows 13, 23...; writing it changes row 3 only.
  DbError err;
  ASSERT_TRUE(rs->UpdateRow(3, {{rs->FindColumn("名字"), Value::Text("李四")}}, &err)) << err.description;
  EXPECT_EQ(rs->Text(3, rs->FindColumn("名字")), "李四");
  // Row 6 held the same 名字 as row 3, both being multiples of 3, and must not follow its change.
  EXPECT_EQ(rs->Text(6, rs->FindColumn("名字")), "是");
  // IDs start at 1, so row 3 has ID 4. Restoring its text lets the same check run over a fresh
  // result.
  Exec("update t set 名字='" + texts[0] + "' where ID=4");
  expect(*Q("select * from t order by ID"));
}

// now(), date() and time() in a statement's conditions read the clock once
// per run of the statement, however many rows it goes through: every row is
// tested against the same moment. The next run of the same statement reads
// it again.
TEST_F(Engine, TheClockIsReadOncePerRunOfAStatement) {
  Exec("begin transaction");
  // Days run from 1 to 9 in turn over 40 rows, so the 1st to the 4th get five rows each and the
  // 5th to the 9th get four.
  for (int i = 0; i < 40; ++i) Exec("insert into t (dt, 日期) values (#2024-03-0" + std::to_string(1 + i % 9) + "#, '2024-03-01')");
  Exec("commit");
  // Shared ownership keeps the counter and the moment alive inside the installed clock, even if an
  // ASSERT leaves the test early.
  auto reads = std::make_shared<int>(0);
  auto moment = std::make_shared<double>(0);
  PartsToSerial({2024, 3, 5, 12, 0, 0}, moment.get());
  SetSerialDateClock([reads, moment] {
    ++*reads;
    return *moment;
  });
  struct Case {
    const char* sql;
    // The expected number of reads per run: one for each call written, not one for each of the 40
    // rows. In the case with "or", rows dated the 1st fail the first condition, since that day is
    // not before itself, so the second now() matters too.
    int sites;  // the clock's calls written in it
  } const cases[] = {
      {"select count(*) as n from t where DateDiff('d', dt, now()) > 2", 1},
      {"select * from t where cdate(日期) < DateAdd('yyyy', int(DateDiff('m', dt, now())/12), dt) or dt > now()", 2},
      {"select count(*) as n from t where dt < date() + time()", 2},
      {"update t set 日期 = '2024-03-09' where dt < now()", 1},
      {"delete from t where dt > DateAdd('d', 30, now())", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    *reads = 0;
    DbError err;
    long rows = 0;
    std::unique_ptr<ResultSet> rs;
    ASSERT_TRUE(db_->Run(c.sql, &rows, &rs, &err)) << err.description;
    EXPECT_EQ(*reads, c.sites);
  }
  // Run again later, the cached statement reads the clock again.
  PartsToSerial({2024, 3, 5, 13, 30, 0}, moment.get());
  *reads = 0;
  // Twenty rows for the 1st to the 4th plus four at midnight on the 5th make 24. The update above
  // touched only 日期 and the delete matched nothing, so dt is still as inserted.
  EXPECT_EQ(TextOf(*Q("select count(*) as n from t where dt < now()"), 0, "n"), "24");
  EXPECT_EQ(TextOf(*Q("select count(*) as n from t where dt < now()"), 0, "n"), "24");
  // Two runs with one call each: the second run did not reuse the first one's moment.
  EXPECT_EQ(*reads, 2);
  Exec("update t set dt = now() where ID = 1");
  EXPECT_EQ(TextOf(*Q("select dt from t where ID = 1"), 0, "dt"), "2024-03-05 13:30:00");
  // The stored moment must equal a later now() exactly, with nothing lost between writing and
  // comparing.
  EXPECT_EQ(TextOf(*Q("select count(*) as n from t where dt = now()"), 0, "n"), "1");
  FixClock();
}

// A default of now() is taken per row from the clock at the time of the
// insert, and a column rebuild (ALTER COLUMN) keeps it, with the literal
// defaults beside it.
TEST_F(Engine, NowDefaultIsTakenPerRowAndSurvivesARebuild) {
  // Mixes a function default with a number, a text and a negative number, since the rebuild has to
  // carry over each form.
  Exec("create table q(ID COUNTER PRIMARY KEY, 号码 TEXT(255), 时间 DATETIME DEFAULT now(), "
       "已失败 LONG DEFAULT 0, 状态 TEXT(10) DEFAULT '否', 差 LONG DEFAULT -1)");
  // Builds a clock stopped at the given time on 2024-03-05, for example at(13, 30) for 13:30.
  auto at = [](int hour, int minute) {
    return [hour, minute] {
      double d = 0;
      PartsToSerial({2024, 3, 5, hour, minute, 0}, &d);
      return d;
    };
  };
  Exec("insert into q (号码) values ('1')");
  SetSerialDateClock(at(13, 30));
  DbError err;
  auto rs = Q("select top 1 * from q");
  ASSERT_TRUE(rs && rs->Updatable());
  // This row goes in through the result set rather than SQL, and must take its default from the
  // clock in the same way.
  ASSERT_GE(rs->AddRow({{rs->FindColumn("号码"), Value::Text("2")}}, &err), 0) << err.description;

  Exec("ALTER TABLE q ALTER COLUMN 号码 Memo");
  SetSerialDateClock(at(14, 45));
  // Inserted after the rebuild, so its time of 14:45 shows that the default is still evaluated and
  // was not frozen to a value.
  Exec("insert into q (号码) values ('3')");
  FixClock();

  // The first two rows must keep the times they were inserted with; the rebuild copies them and
  // does not stamp them again.
  auto all = Q("select * from q order by ID");
  ASSERT_EQ(all->RowCount(), 3);
  const char* times[] = {"2024-03-05 12:00:00", "2024-03-05 13:30:00", "2024-03-05 14:45:00"};
  for (long r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(TextOf(*all, r, "时间"), times[r]);
    EXPECT_EQ(TextOf(*all, r, "已失败"), "0");
    EXPECT_EQ(TextOf(*all, r, "状态"), "否");
    EXPECT_EQ(TextOf(*all, r, "差"), "-1");
  }
  EXPECT_EQ(all->Field(all->FindColumn("号码")).type.type, JetType::Memo);
}

TEST_F(Engine, ErrorsAreClassified) {
  DbError err;
  long n;
  EXPECT_FALSE(db_->Execute("create table t(a LONG)", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::AlreadyExists);
  EXPECT_FALSE(db_->Execute("select * from nosuch", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::NotFound);
  // An unknown column is reported with the same kind as an unknown table.
  EXPECT_FALSE(db_->Execute("select nosuch from t", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::NotFound);
  EXPECT_FALSE(db_->Execute("selec * from t", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::Syntax);
  // The quote is never closed, so the statement cannot be split into complete tokens.
  EXPECT_FALSE(db_->Execute("select * from t where 名字='abc", &n, &err));
  EXPECT_EQ(err.kind, DbErrorKind::Syntax);
  EXPECT_NE(err.code, 0);
}

TEST_F(Engine, QuotedValueRoundTrips) {
  const std::string value = "O'Brien's \"店\" '' x--5";
  // SqlQuote supplies the surrounding quotes itself, while SqlEscape below only doubles the inner
  // ones and leaves the outer pair to the caller.
  Exec("insert into t (备注) values (" + SqlQuote(value) + ")");
  EXPECT_EQ(Q("select * from t where 备注='" + SqlEscape(value) + "'")->RowCount(), 1);
  EXPECT_EQ(TextOf(*Q("select 备注 from t"), 0, "备注"), value);
  EXPECT_EQ(SqlQuote("a'b"), "'a''b'");
}

TEST_F(Engine, CompactionKeepsDataAndPassword) {
  // About 25,000 characters of text, nearly all deleted next, so that compaction has space to give
  // back.
  for (int i = 0; i < 50; ++i) Exec("insert into t (备注) values ('" + std::string(500, 'x') + "')");
  Exec("delete from t where ID>3");
  Exec("create index ix on t (n)");
  DbError err;
  // Refused while a connection is open; the file stays.
  EXPECT_FALSE(Database::Compact(path_, "ferned372", &err));
  EXPECT_EQ(err.kind, DbErrorKind::Busy);
  // Taken after the delete, so the later drop in size comes from compaction and not from removing
  // rows.
  auto before = std::filesystem::file_size(path_);
  db_.reset();
  // A wrong password must fail before the file is altered; an unchanged size is the sign checked
  // here.
  EXPECT_FALSE(Database::Compact(path_, "wrong", &err));
  EXPECT_EQ(std::filesystem::file_size(path_), before);
  ASSERT_TRUE(Database::Compact(path_, "ferned372", &err)) << err.description;
  EXPECT_LT(std::filesystem::file_size(path_), before);
  // No working file may be left beside the database after success.
  EXPECT_FALSE(std::filesystem::exists(path_ + ".compacting"));
  EXPECT_FALSE(Database::Open(path_, "wrong", &err));
  db_ = Database::Open(path_, "ferned372", &err);
  ASSERT_TRUE(db_) << err.description;
  EXPECT_EQ(Q("select * from t")->RowCount(), 3);
  // Types, constraints and the autonumber's high-water mark survive.
  DbError e2;
  long n;
  EXPECT_FALSE(db_->Execute("insert into t (名字) values ('abcde')", &n, &e2));
  EXPECT_EQ(e2.kind, DbErrorKind::TextTooLong);
  auto rs = Q("select top 1 * from t");
  long row = rs->AddRow({}, &err);
  // The highest ID left is 3, but 50 was handed out before the delete, so the next is 51. The
  // refused insert above used up no number.
  EXPECT_EQ(rs->Int(row, rs->FindColumn("ID")), 51);
}

}  // namespace
}  // namespace platform::data::test
