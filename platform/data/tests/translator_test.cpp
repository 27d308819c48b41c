// The dialect translator and the date arithmetic behind its functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/codepage.h"
#include "platform/data/jetdate.h"
#include "platform/data/jetsql.h"

namespace platform::data {
namespace {

// The translator works on UTF-8; literals here are GBK.
std::string U(const char* gbk) { return platform::GbkToUtf8(gbk); }

TEST(Translator, RewritesTheDialect) {
  // The text must match to the blank. Some forms guard a meaning: "--" would start a comment in
  // SQLite, so the signs stand apart; 7/2 on integers would give 3, hence the cast; true is -1 in
  // the dialect, so IS NULL, which yields 1, is negated. In the joined update, WHERE EXISTS keeps
  // rows without a match from being set to null.
  struct Case {
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"select top 1 * from list", "SELECT * from list LIMIT 1"},
      {"select top 50 * from list order by ID desc", "SELECT * from list order by ID desc LIMIT 50"},
      {"select distinct  * from [my table] where x=\"a\"\"b\"",
       "SELECT DISTINCT * from \"my table\" where x = 'a\"b'"},
      {"select x--5 from t", "SELECT x - - 5 from t"},
      {"select a & b & 1 from t", "SELECT jet_concat(a, b, 1) from t"},
      {"select a & b + 1 from t", "SELECT jet_concat(a, (b + 1)) from t"},
      {"select 7/2, 7\\2, 2^3 from t",
       "SELECT (CAST(7 AS REAL) / 2), jet_idiv(7, 2), jet_pow(2, 3) from t"},
      {"select * from t where d > #2024-3-5# and flag=true", "SELECT * from t where d > 45356.0 and flag = -1"},
      {"select iif(isnull(a), nz(b), left(c,2)) from t",
       "SELECT (CASE WHEN (-((a) IS NULL)) THEN ifnull(b, '') ELSE jet_left(c, 2) END) from t"},
      {"update list,会员卡 set list.推荐人卡号='' where 会员卡.卡名='推荐人' and list.推荐人卡号=会员卡.卡号",
       "UPDATE \"list\" SET \"推荐人卡号\" = (SELECT '' FROM \"会员卡\" WHERE (会员卡.卡名 = '推荐人' and "
       "list.推荐人卡号 = 会员卡.卡号) LIMIT 1) WHERE EXISTS (SELECT 1 FROM \"会员卡\" WHERE "
       "(会员卡.卡名 = '推荐人' and list.推荐人卡号 = 会员卡.卡号))"},
      {"update  会员卡 set 积分=积分+(-5) where 卡号='1'",
       "UPDATE \"会员卡\" SET \"积分\" = 积分 + (- 5) WHERE (卡号 = '1')"},
      {"delete * from t where a=1", "DELETE FROM \"t\" WHERE a = 1"},
      {"alter table list add 先生生日类型 TEXT(4)",
       "ALTER TABLE \"list\" ADD COLUMN \"先生生日类型\" TEXT(4) COLLATE NOCASE CONSTRAINT "
       "\"jet_len_先生生日类型\" CHECK(length(\"先生生日类型\")<=4)"},
      {"create table x(ID COUNTER PRIMARY KEY, n LONG NOT NULL DEFAULT 0, m Memo, y YESNO)",
       "CREATE TABLE \"x\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"n\" LONG NOT NULL DEFAULT 0, "
       "\"m\" LONGTEXT COLLATE NOCASE, \"y\" BIT DEFAULT 0)"},
      {"create unique index ix on t (a, b desc) with disallow null",
       "CREATE UNIQUE INDEX \"ix\" ON \"t\" (\"a\", \"b\" DESC)"},
      {"create index ix on t (substr(a, -6), b, left(c, 2) desc)",
       "CREATE INDEX \"ix\" ON \"t\" (substr(a, - 6), \"b\", jet_left(c, 2) DESC)"},
  };
  for (const Case& c : cases) {
    // Both sides of a pair go through U, because the table holds GBK and the translator gives back
    // UTF-8.
    Translation t = TranslateJetSql(U(c.jet));
    EXPECT_EQ(t.error, "") << U(c.jet);
    EXPECT_EQ(t.sql, U(c.sqlite)) << U(c.jet);
  }
}

TEST(Translator, TellsKeywordsFromNamesThatLookLikeThem) {
  // Keywords in any case; names that begin like a keyword, or that a
  // keyword begins, stay names.
  struct Case {
    // Copied words keep their case (FrOm, oR), while the words the translator writes itself,
    // SELECT and LIMIT, come out in capitals. The bracketed [or] must come out quoted, or SQLite
    // would read it as the operator.
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"SeLeCt ToP 2 a FrOm t", "SELECT a FrOm t LIMIT 2"},
      {"select top 2 orders.a from orders", "SELECT orders.a from orders LIMIT 2"},
      {"select ord, [or], sel from t where o=1 oR ors=2", "SELECT ord, \"or\", sel from t where o = 1 oR ors = 2"},
      {"delete * from tops where id=1 or ID=2", "DELETE FROM \"tops\" WHERE id = 1 or ID = 2"},
      {"update t set ins=1 where ID=3 OR ID=4", "UPDATE \"t\" SET \"ins\" = 1 WHERE (ID = 3 OR ID = 4)"},
  };
  for (const Case& c : cases) {
    Translation t = TranslateJetSql(c.jet);
    EXPECT_EQ(t.error, "") << c.jet;
    EXPECT_EQ(t.sql, c.sqlite) << c.jet;
  }
}

TEST(Translator, ReportsWhatTheEngineNeeds) {
  TranslateOptions withRowid;
  // Asks for each row's rowid as an extra last column; rowidAppended tells whether the statement
  // allowed it.
  withRowid.appendRowid = true;
  Translation t = TranslateJetSql("select top 1 * from list where a=1", withRowid);
  EXPECT_TRUE(t.rowidAppended);
  EXPECT_EQ(t.table, "list");
  EXPECT_EQ(t.sql, "SELECT *, \"list\".rowid AS __jet_rowid from list where a = 1 LIMIT 1");
  // A rowid would make every row distinct and so undo DISTINCT; with two tables, no single table's
  // rowid identifies the row.
  EXPECT_FALSE(TranslateJetSql("select distinct * from list", withRowid).rowidAppended);
  EXPECT_FALSE(TranslateJetSql("select * from a, b", withRowid).rowidAppended);

  t = TranslateJetSql(U("ALTER TABLE 短信发送队列 ALTER COLUMN 号码 Memo"));
  // SQLite cannot change a column's type in place, so the statement is reported by its kind and
  // the parsed column, for the caller to carry out.
  EXPECT_EQ(t.kind, StatementKind::AlterColumn);
  EXPECT_EQ(t.column.name, U("号码"));
  EXPECT_EQ(t.column.type.type, JetType::Memo);

  // In turn: an open quote, an open parenthesis, a month 13, an unknown type and TOP with a
  // percentage. The message itself is left open.
  for (const char* bad : {"select 'abc from t", "select * from t where (a", "select #2024-13-45#",
                          "create table x(a NOSUCHTYPE)", "select top 5 percent * from t"})
    EXPECT_NE(TranslateJetSql(bad).error, "") << bad;
}

std::string Repeat(const char* text, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += text;
  return r;
}

// Nesting is refused past 200 levels with the translator's error, before
// anything recurses: 10,000 parentheses once overflowed the stack.
TEST(Translator, RefusesNestingDeeperThanItsLimit) {
  struct Case {
    const char* what;
    std::string sql;
    // The limit is tested from both sides: 200 levels pass and 201 fail. A parenthesis or a call
    // counts one level and a sub-select another, so 100 of "(select " make 200 and pass, while 101
    // make 202. Signs and operators add none.
    bool refused;
  } cases[] = {
      {"10,000 parentheses", "select " + Repeat("(", 10000) + "1" + Repeat(")", 10000) + " from t", true},
      {"200 parentheses", "select " + Repeat("(", 200) + "1" + Repeat(")", 200) + " from t", false},
      {"201 parentheses", "select " + Repeat("(", 201) + "1" + Repeat(")", 201) + " from t", true},
      {"200 nested calls", "select " + Repeat("iif(a, ", 200) + "1" + Repeat(", 2)", 200) + " from t", false},
      {"5,000 nested calls", "select " + Repeat("iif(a, ", 5000) + "1" + Repeat(", 2)", 5000) + " from t", true},
      {"100 sub-selects in parentheses", "select " + Repeat("(select ", 100) + "1" + Repeat(")", 100) + " from t",
       false},
      {"101 sub-selects in parentheses", "select " + Repeat("(select ", 101) + "1" + Repeat(")", 101) + " from t",
       true},
      {"a chain of 150 UNIONs", "select 1 from t" + Repeat(" union select 1 from t", 150), false},
      {"10,000 SELECTs", Repeat("select ", 10000) + "1", true},
      {"arithmetic inside 200 parentheses", "select " + Repeat("(", 200) + "-1 & 2" + Repeat(")", 200), false},
  };
  for (const Case& c : cases) {
    Translation t = TranslateJetSql(c.sql);
    // Error and text exclude each other: a refused statement leaves no partial SQL, and an
    // accepted one has text and no error.
    EXPECT_EQ(!t.error.empty(), c.refused) << c.what << ": " << t.error;
    EXPECT_EQ(t.sql.empty(), c.refused) << c.what;
  }
  // One parenthesis of each kind, so counting them is not enough; closing before opening must be
  // caught too.
  EXPECT_EQ(TranslateJetSql("select a) from (t").error, "unbalanced parentheses");
}

// Long chains of one operator, and signs in front of an operand, build their
// text in one pass (these once took time quadratic in their length).
TEST(Translator, LongOperatorChainsTranslateWhole) {
  // The & makes the chain an operand that has to be grouped: "1 - 1 - 1 & a" becomes
  // jet_concat(((1 - 1) - 1), a), with all the opening parentheses in front. A chain is not
  // nesting, so 20,000 operators pass the limit of 200 levels.
  Translation t = TranslateJetSql("select 1" + Repeat(" - 1", 20000) + " & a from t");
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.sql, "SELECT jet_concat(" + Repeat("(", 20000) + "1" + Repeat(" - 1)", 20000) + ", a) from t");
  // Each sign wraps what follows it: "- - x & a" gives jet_concat((-(-x)), a).
  t = TranslateJetSql("select " + Repeat("- ", 20000) + "x & a from t");
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.sql, "SELECT jet_concat(" + Repeat("(-", 20000) + "x" + Repeat(")", 20000) + ", a) from t");
  // Mixed levels keep the dialect's precedence and left-to-right grouping.
  t = TranslateJetSql("select 1-2+3 & a, 8/4*2/1 & b, 8\\4\\2 & c, 2^3^2 & d, +-x^2 & e, 1 mod 2 mod 3 & f from t");
  // Powers group from the left, so 2^3^2 is 8^2 = 64 and not 2^9 = 512, and a power binds tighter
  // than a sign: +-x^2 is +(-(x^2)). Each division casts its own left side, so fractions survive
  // in the middle of a chain.
  EXPECT_EQ(t.sql,
            "SELECT jet_concat(((1 - 2) + 3), a), jet_concat((CAST(((CAST(8 AS REAL) / 4) * 2) AS REAL) / 1), b), "
            "jet_concat(jet_idiv(jet_idiv(8, 4), 2), c), jet_concat(jet_pow(jet_pow(2, 3), 2), d), "
            "jet_concat((+(-jet_pow(x, 2))), e), jet_concat(((1 % 2) % 3), f) from t");
}

// A serial counts days, with the time as a fraction: 2024-03-05 is 45356 and noon adds 0.5. The
// check is an EXPECT because ASSERT returns without a value, which a function returning double
// does not allow.
double D(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
  double r = 0;
  EXPECT_TRUE(PartsToSerial({y, m, d, h, n, s}, &r));
  return r;
}

TEST(Dates, DiffCountsBoundariesCrossed) {
  struct Case {
    const char* interval;
    double a, b;
    // Signed, from a to b: March 2024 to May 2023 is -12 + 2 = -10 months. Elapsed time does not
    // matter: one second over midnight counts a day, and 36 hours across two midnights count 2.
    // "ww" counts the Sundays reached, "w" full spans of seven days, so six days give 0 even with
    // a Sunday among them.
    long long expected;
  } cases[] = {
      {"yyyy", D(2023, 12, 31), D(2024, 1, 1), 1},
      {"yyyy", D(2024, 1, 1), D(2024, 12, 31), 0},
      {"m", D(2024, 1, 31), D(2024, 2, 1), 1},
      {"m", D(2024, 2, 1), D(2024, 2, 29), 0},
      {"m", D(2024, 3, 5), D(2023, 5, 1), -10},
      {"d", D(2024, 3, 5, 23, 59, 59), D(2024, 3, 6), 1},
      {"d", D(1899, 12, 29, 18), D(1899, 12, 31, 6), 2},
      {"ww", D(2024, 3, 9), D(2024, 3, 10), 1},  // Saturday to Sunday
      {"w", D(2024, 3, 9), D(2024, 3, 15), 0},
      {"h", D(2024, 3, 5, 10, 59), D(2024, 3, 5, 11, 0), 1},
      {"q", D(2024, 3, 31), D(2024, 4, 1), 1},
  };
  for (const Case& c : cases) {
    long long r = 0;
    ASSERT_TRUE(SerialDateDiff(c.interval, c.a, c.b, &r)) << c.interval;
    EXPECT_EQ(r, c.expected) << c.interval << " " << FormatSerialDate(c.a) << " " << FormatSerialDate(c.b);
  }
  long long r;
  // An unknown interval is refused by the return value; r is not read after it.
  EXPECT_FALSE(SerialDateDiff("x", 0, 0, &r));
}

TEST(Dates, AddParseAndFormat) {
  double r = 0;
  // February has no 31st, so the day is cut to the month's last, the 29th in a leap year.
  ASSERT_TRUE(SerialDateAdd("m", 1, D(2024, 1, 31), &r));
  EXPECT_EQ(FormatSerialDate(r), "2024-02-29 00:00:00");
  // The day is cut to the 28th, and the time of day stays.
  ASSERT_TRUE(SerialDateAdd("yyyy", -1, D(2024, 2, 29, 8, 30), &r));
  EXPECT_EQ(FormatSerialDate(r), "2023-02-28 08:30:00");
  // "n" is minutes, "m" being months; going back 90 from midnight crosses into the day before.
  ASSERT_TRUE(SerialDateAdd("n", -90, D(2024, 3, 5), &r));
  EXPECT_EQ(FormatSerialDate(r), "2024-03-04 22:30:00");

  // A year may stand first or last, and with slashes and the year last the month leads: 3/5/2024
  // is March 5. Two digits are completed (24 is 2024), three are taken as they are (100), and a
  // bare number is read as a serial.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"2024-3-5", "2024-03-05 00:00:00"},       {" 2024/03/05 8:09 ", "2024-03-05 08:09:00"},
      {"3/5/2024", "2024-03-05 00:00:00"},       {"2024-03-05 11:30:00 PM", "2024-03-05 23:30:00"},
      {"2024年3月5日", "2024-03-05 00:00:00"},   {"24-3-5", "2024-03-05 00:00:00"},
      {"1940-01-01", "1940-01-01 00:00:00"},     {"45356", "2024-03-05 00:00:00"},
      {"100-1-1", "0100-01-01 00:00:00"},        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
  };
  for (const Case& c : cases) {
    // Stops at the first failure, since r is shared and could still hold the result of the case
    // before.
    ASSERT_TRUE(ParseDateText(c.text, &r)) << c.text;
    EXPECT_EQ(FormatSerialDate(r), c.expected) << c.text;
  }
  // An impossible day is refused here, not cut to the month's end as SerialDateAdd does; text left
  // over after the time is refused too.
  for (const char* bad : {"", "abc", "2024-2-30", "2024-13-1", "2024-3-5 25:00", "2024-3-5x"})
    EXPECT_FALSE(ParseDateText(bad, &r)) << bad;
}

// Stored dates ("yyyy-mm-dd" exactly) are read by a shortcut; a leading
// blank sends the same text the general way, and both must agree on every
// day and non-day.
TEST(Dates, StoredDayShortcutAgreesWithTheGeneralReading) {
  auto agree = [](const std::string& text) {
    double fast = -1, general = -1;
    bool okFast = ParseDateText(text, &fast);
    bool okGeneral = ParseDateText(" " + text, &general);
    EXPECT_EQ(okFast, okGeneral) << text;
    // The values are compared only when both readings succeed; after a refusal the result carries
    // no meaning.
    if (okFast && okGeneral) {
      EXPECT_EQ(fast, general) << text;
    }
  };
  char buf[16];
  // The years mix leap years (2000, 2024) with century years that are not (1900, 2100), and add
  // short ones padded to four digits. Months 0 and 13 and days 0 and 32 step just outside each
  // range.
  for (int y : {99, 100, 999, 1900, 1940, 2000, 2023, 2024, 2100, 9999})
    for (int m = 0; m <= 13; ++m)
      for (int d = 0; d <= 32; ++d) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        agree(buf);
      }
  // Each is ten characters long, like a stored date, so length alone cannot send it the general
  // way: the shortcut has to check every digit and both hyphens.
  for (const char* odd : {"2024-0a-05", "2024/03/05", "2024-03-5 ", "+024-03-05", "2024-03-0 "}) agree(odd);
}

}  // namespace
}  // namespace platform::data
