// Files of the earlier 1 KB cipher pages: they open, convert once into the
// current format keeping every row and object, report how far the
// conversion is, and a conversion killed halfway leaves the old file as it
// was for the next one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/tests/test_support.h"
#include "platform/kernel/tests/store_testutil.h"

namespace platform::data::test {
namespace {

const char kPassword[] = "ferned372";

// A file as earlier versions wrote it: the library's 1 KB pages, keyed with
// the password, holding `rows` rows of a customer-like table (text, dates,
// NULLs, numbers and a long memo that overflows a 1 KB page).
void MakeLegacyFile(const std::string& path, int rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  sqlite3_key(db, kPassword, static_cast<int>(sizeof kPassword - 1));
  std::string script =
      "CREATE TABLE list (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, "
      "day TEXT COLLATE NOCASE, amount INTEGER, memo TEXT); CREATE INDEX list_day ON list(day); "
      "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(rows) +
      ") INSERT INTO list (name, day, amount, memo) SELECT '客户' || i, "
      "CASE WHEN i % 7 = 0 THEN NULL ELSE printf('%04d-%02d-%02d', 2010 + i % 10, 1 + i % 12, 1 + i % 28) END, "
      "i * 3, CASE WHEN i % 5 = 0 THEN NULL ELSE printf('%.1200c', 'x') || i END FROM n; COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Everything the table holds, as one checksum-like text.
std::string Contents(const std::string& path) {
  DbError err;
  auto db = Database::Open(path, kPassword, &err);
  if (!db) return "cannot open: " + err.description;
  sqlite3_stmt* st = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db->Handle(),
                         "SELECT count(*), sum(length(name)), group_concat(day, ''), sum(amount), "
                         "sum(length(memo)), count(memo) FROM list",
                         -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW) {
    out.clear();
    for (int i = 0; i < 6; ++i) {
      const unsigned char* t = sqlite3_column_text(st, i);
      out += (t ? reinterpret_cast<const char*>(t) : "NULL");
      out += '|';
    }
  }
  sqlite3_finalize(st);
  return out;
}

int PageSizeOf(const std::string& path) {
  DbError err;
  auto db = Database::Open(path, kPassword, &err);
  return db ? db->PageSize() : 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(FileFormat, LegacyFileOpensConvertsOnceAndKeepsEveryRow) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 500);
  std::string before = Contents(path);
  ASSERT_EQ(before.substr(0, 4), "500|");
  EXPECT_EQ(PageSizeOf(path), kLegacyFilePageSize);

  DbError err;
  bool converted = false;
  {
    // Not while a connection is open.
    auto open = Database::Open(path, kPassword, &err);
    ASSERT_TRUE(open);
    EXPECT_FALSE(Database::ConvertFileFormat(path, kPassword, &converted, &err));
    EXPECT_EQ(err.kind, DbErrorKind::Busy);
  }
  ASSERT_TRUE(Database::ConvertFileFormat(path, kPassword, &converted, &err)) << err.description;
  EXPECT_TRUE(converted);
  EXPECT_EQ(PageSizeOf(path), kFilePageSize);
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(IntegrityOf(path, kPassword), "ok");
  EXPECT_FALSE(Exists(path + ".compacting"));

  // The index came along and new rows take the next number.
  {
    auto db = Database::Open(path, kPassword, &err);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Execute("insert into list (name) values ('new')", nullptr, &err)) << err.description;
    EXPECT_EQ(db->LastInsertId(), 501);
    auto rs = db->Query("select count(*) from list where day = '2011-02-02'", &err);
    ASSERT_TRUE(rs);
    std::string n;
    rs->AppendText(0, 0, &n);
    EXPECT_NE(n, "0");
  }

  // A current file is left alone.
  ASSERT_TRUE(Database::ConvertFileFormat(path, kPassword, &converted, &err)) << err.description;
  EXPECT_FALSE(converted);

  // A wrong password converts nothing.
  EXPECT_FALSE(Database::ConvertFileFormat(path, "ferned373", &converted, &err));
  EXPECT_EQ(err.kind, DbErrorKind::WrongPassword);
}

// The conversion is killed while it writes the new file: the old file is
// untouched and opens with every row; the next conversion removes what the
// killed one left and succeeds.
TEST(FileFormat, ConversionKilledHalfwayLeavesTheOldFile) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 5000);
  std::string before = Contents(path);
  std::string partial = path + ".compacting";

  storetest::Child child([&](storetest::LinePipe&) {
    DbError err;
    bool converted = false;
    return Database::ConvertFileFormat(path, kPassword, &converted, &err) ? 0 : 1;
  });
  // Stopped as soon as its copy exists, then killed.
  bool seen = false;
  for (;;) {
    if (Exists(partial)) {
      kill(child.Pid(), SIGSTOP);
      seen = true;
      break;
    }
    if (waitpid(child.Pid(), nullptr, WNOHANG) != 0) break;
    usleep(200);
  }
  ASSERT_TRUE(seen) << "the conversion ended before its copy was seen";
  child.Kill();
  EXPECT_TRUE(Exists(partial));
  EXPECT_EQ(PageSizeOf(path), kLegacyFilePageSize);
  EXPECT_EQ(Contents(path), before);

  DbError err;
  bool converted = false;
  ASSERT_TRUE(Database::ConvertFileFormat(path, kPassword, &converted, &err)) << err.description;
  EXPECT_TRUE(converted);
  EXPECT_FALSE(Exists(partial));
  EXPECT_EQ(PageSizeOf(path), kFilePageSize);
  EXPECT_EQ(Contents(path), before);
}


// Converts `path`, noting every percentage heard.
bool ConvertNoting(const std::string& path, std::vector<int>* heard, DbError* err) {
  bool converted = false;
  return Database::ConvertFileFormat(path, kPassword, &converted, err, [&](int p) { heard->push_back(p); }) &&
         converted;
}

// What the file's schema holds, one line per object, in the order made.
std::string SchemaOf(const std::string& path) {
  DbError err;
  auto db = Database::Open(path, kPassword, &err);
  if (!db) return "cannot open: " + err.description;
  sqlite3_stmt* st = nullptr;
  std::string out;
  sqlite3_prepare_v2(db->Handle(), "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", -1,
                     &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < 4; ++i) {
      const unsigned char* t = sqlite3_column_text(st, i);
      out += t ? reinterpret_cast<const char*>(t) : "NULL";
      out += '|';
    }
    out += '\n';
  }
  sqlite3_finalize(st);
  return out;
}

// The percentages come in order, from 0 to 100, with steps between that a
// splash can show; the converted file holds the same rows.
TEST(FileFormat, ConversionTellsItsProgressFromZeroToAHundred) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 5000);
  const std::string before = Contents(path);
  std::vector<int> heard;
  DbError err;
  ASSERT_TRUE(ConvertNoting(path, &heard, &err)) << err.description;
  ASSERT_GE(heard.size(), 10u);
  EXPECT_EQ(heard.front(), 0);
  EXPECT_EQ(heard.back(), 100);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()) &&
              std::adjacent_find(heard.begin(), heard.end()) == heard.end())
      << "each percentage once, rising";
  EXPECT_EQ(PageSizeOf(path), kFilePageSize);
  EXPECT_EQ(Contents(path), before);

  // A file already current converts nothing and says nothing.
  heard.clear();
  bool converted = true;
  ASSERT_TRUE(Database::ConvertFileFormat(path, kPassword, &converted, &err, [&](int p) { heard.push_back(p); }));
  EXPECT_FALSE(converted);
  EXPECT_TRUE(heard.empty());
}

// Every kind of object comes along as it was: unique and partial indexes,
// a view, a trigger, and an autonumber counter that stands above the
// highest number kept (its last rows deleted).
TEST(FileFormat, ConversionKeepsEveryObjectAndTheAutonumberCounter) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 300);
  {
    DbError err;
    auto db = Database::Open(path, kPassword, &err);
    ASSERT_TRUE(db) << err.description;
    ASSERT_EQ(sqlite3_exec(db->Handle(),
                           "CREATE UNIQUE INDEX list_name ON list(name); "
                           "CREATE INDEX list_odd ON list(amount) WHERE amount % 2 = 1; "
                           "CREATE VIEW rich AS SELECT name FROM list WHERE amount > 600; "
                           "CREATE TABLE log (what TEXT); "
                           "CREATE TRIGGER list_added AFTER INSERT ON list BEGIN "
                           "INSERT INTO log VALUES (new.name); END; "
                           "DELETE FROM list WHERE ID > 290;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db->Handle());
  }
  const std::string schema = SchemaOf(path);
  const std::string before = Contents(path);
  std::vector<int> heard;
  DbError err;
  ASSERT_TRUE(ConvertNoting(path, &heard, &err)) << err.description;
  EXPECT_EQ(SchemaOf(path), schema);
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(IntegrityOf(path, kPassword), "ok");

  auto db = Database::Open(path, kPassword, &err);
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->Execute("insert into list (name, amount) values ('new', 1001)", nullptr, &err)) << err.description;
  EXPECT_EQ(db->LastInsertId(), 301) << "numbers are not given twice";
  auto count = [&](const char* sql) {
    auto rs = db->Query(sql, &err);
    std::string n;
    if (rs) rs->AppendText(0, 0, &n);
    return n;
  };
  EXPECT_EQ(count("select count(*) from log"), "1") << "the trigger fires";
  EXPECT_EQ(count("select count(*) from rich where name = 'new'"), "1");
  EXPECT_FALSE(db->Execute("insert into list (name) values ('new')", nullptr, &err)) << "the unique index holds";
}

// Makes the legacy file's index of the days say it is of the amounts: it
// keeps the days it holds, so the copy takes it page for page with the
// rows counted right, and only the engine's check sees it does not match.
void MakeIndexUnsound(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_key(db, kPassword, static_cast<int>(sizeof kPassword - 1));
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = "
                         "'CREATE INDEX list_day ON list(amount)' WHERE name = 'list_day'; "
                         "PRAGMA writable_schema = OFF;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
  ASSERT_NE(IntegrityOf(path, kPassword), "ok");
}

// The copy replaces the only database there is, so the engine checks it
// whole before it does: an index that does not match its rows comes along
// page for page with the rows counted right, and only that check sees it.
// Such a file is left as it was, and opens as before.
TEST(FileFormat, ACopyTheEngineFindsUnsoundReplacesNothing) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 3000);
  MakeIndexUnsound(path);
  const std::string before = Contents(path);
  std::vector<int> heard;
  DbError err;
  EXPECT_FALSE(ConvertNoting(path, &heard, &err));
  EXPECT_FALSE(heard.empty() || heard.back() == 100) << "stops short of 100";
  EXPECT_FALSE(Exists(path + ".compacting"));
  EXPECT_EQ(PageSizeOf(path), kLegacyFilePageSize);
  EXPECT_EQ(Contents(path), before);
}

// Whether the file holds an index of that name.
bool HasIndex(const std::string& path, const std::string& name) {
  return SchemaOf(path).find("index|" + name + "|") != std::string::npos;
}

// What the caller adds (an index, here) is made on a connection of the
// copy's own, which holds every row, and reaches the file with the copy
// once the engine has found it sound; a statement of it that fails leaves
// the others. An unsound copy takes nothing anywhere, and additions that
// end the transaction they are given fail the conversion: their writes
// could reach the copy before the check was done.
TEST(FileFormat, AdditionsReachTheFileOnlyWithACopyFoundSound) {
  struct Case {
    const char* what;
    bool unsound;         // the engine's check fails
    bool endTransaction;  // the additions commit their transaction
    bool converted;
  } const cases[] = {
      {"a sound copy takes the additions", false, false, true},
      {"an unsound copy takes nothing", true, false, false},
      {"additions that end their transaction fail it", false, true, false},
  };
  const int busyTimeout = BusyTimeout();
  SetBusyTimeout(200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.File("db.mdb");
    MakeLegacyFile(path, 3000);
    if (c.unsound) MakeIndexUnsound(path);
    const std::string before = Contents(path);
    const std::string schema = SchemaOf(path);
    std::string madeOn;
    int pageSize = 0;
    std::string rowsSeen;
    auto additions = [&](Database& copy) {
      madeOn = copy.Path();
      pageSize = copy.PageSize();
      DbError e;
      if (auto rs = copy.Query("select count(*) from list", &e)) rs->AppendText(0, 0, &rowsSeen);
      EXPECT_FALSE(copy.Execute("create index list_day on list(day)", nullptr, &e)) << "in place already";
      EXPECT_TRUE(copy.Execute("create index list_amount on list(amount)", nullptr, &e)) << e.description;
      if (c.endTransaction) copy.CommitTransaction(&e);
    };
    bool converted = !c.converted;
    DbError err;
    EXPECT_EQ(Database::ConvertFileFormat(path, kPassword, &converted, &err, {}, additions), c.converted)
        << err.description;
    EXPECT_EQ(converted, c.converted);
    EXPECT_NE(madeOn, std::filesystem::canonical(path).string()) << "made on the copy";
    EXPECT_EQ(pageSize, kFilePageSize);
    EXPECT_EQ(rowsSeen, "3000");
    EXPECT_EQ(PageSizeOf(path), c.converted ? kFilePageSize : kLegacyFilePageSize);
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(HasIndex(path, "list_amount"), c.converted);
    if (c.converted) {
      EXPECT_EQ(IntegrityOf(path, kPassword), "ok");
    } else {
      EXPECT_EQ(SchemaOf(path), schema);
    }
    EXPECT_FALSE(Exists(path + ".compacting"));
    EXPECT_FALSE(Exists(path + ".compacting-journal"));
  }
  SetBusyTimeout(busyTimeout);
}

// A start killed in the middle of the conversion (here at 50%, by the
// progress it reports) leaves the old file whole and usable; the next
// start converts it again, with nothing lost.
TEST(FileFormat, StartKilledInTheMiddleOfTheConversionConvertsAgainAtTheNext) {
  TempDir dir;
  std::string path = dir.File("db.mdb");
  MakeLegacyFile(path, 5000);
  const std::string before = Contents(path);

  storetest::Child child([&](storetest::LinePipe&) {
    DbError err;
    bool converted = false;
    Database::ConvertFileFormat(path, kPassword, &converted, &err, [](int percent) {
      if (percent >= 50) raise(SIGKILL);
    });
    return 0;
  });
  EXPECT_EQ(child.Wait(), -1) << "the conversion was killed";
  EXPECT_TRUE(Exists(path + ".compacting")) << "killed while writing its copy";
  EXPECT_EQ(PageSizeOf(path), kLegacyFilePageSize);
  EXPECT_EQ(Contents(path), before);
  EXPECT_EQ(IntegrityOf(path, kPassword), "ok");

  std::vector<int> heard;
  DbError err;
  ASSERT_TRUE(ConvertNoting(path, &heard, &err)) << err.description;
  EXPECT_EQ(heard.back(), 100);
  EXPECT_FALSE(Exists(path + ".compacting"));
  EXPECT_EQ(PageSizeOf(path), kFilePageSize);
  EXPECT_EQ(Contents(path), before);
}

}  // namespace
}  // namespace platform::data::test
