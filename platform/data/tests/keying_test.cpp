// Connections keyed with the cached derived key produce and read the same
// files as connections keyed with the password by the library itself.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "platform/data/cipher_key.h"
#include "platform/data/kdf.h"
#include "platform/data/tests/test_support.h"

namespace platform::data::test {
namespace {

// A connection keyed the way any SQLCipher tool does: the password and the
// page size (left at the library's default for files the tool makes).
class PlainConnection {
 public:
  // The order matters: the key comes first, then the page size, and both before anything reads the
  // file, because the library decrypts the first page with the settings it has by then.
  PlainConnection(const std::string& path, const std::string& gbkPassword, int pageSize = kFilePageSize) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string pw = platform::GbkToUtf8(gbkPassword);
    sqlite3_key(db_, pw.data(), static_cast<int>(pw.size()));
    if (pageSize != kLegacyFilePageSize) Exec("PRAGMA cipher_page_size = " + std::to_string(pageSize));
  }
  ~PlainConnection() { sqlite3_close(db_); }
  // Runs several statements separated by semicolons and stops at the first that fails; those
  // before it stay done.
  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The rows of a one-column query joined by commas, or "<error>".
  std::string Column(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    // Preparing a query on a table reads the schema, so a wrong key already shows here and not
    // when the connection is opened.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "<error>";
    std::string out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      out += (out.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Finalized on the error path too: sqlite3_close refuses to close a connection that still has
    // a statement.
    sqlite3_finalize(st);
    // The loop also ends on an error, so rows gathered before one are dropped and not passed off
    // as the whole answer.
    return rc == SQLITE_DONE ? out : "<error>";
  }

 private:
  sqlite3* db_ = nullptr;
};

// The engine's counterpart of PlainConnection::Column, joining rows the same way so that both
// sides can be held against the same text.
std::string Column(Database& db, const std::string& sql) {
  DbError err;
  auto rs = db.Query(sql, &err);
  if (!rs) return "<error> " + err.description;
  std::string out;
  for (long r = 0; r < rs->RowCount(); ++r) {
    if (r) out += ",";
    rs->AppendText(r, 0, &out);
  }
  return out;
}

// The first bytes tell the kinds of file apart: SQLCipher keeps the file's random salt there,
// plain SQLite its fixed header text. A file shorter than that gives a shorter string.
std::string Head(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  char buf[kFileSaltSize] = {};
  f.read(buf, sizeof buf);
  return std::string(buf, static_cast<size_t>(f.gcount()));
}

// The characters outside ASCII make the test depend on both sides turning the password into the
// same bytes before deriving the key.
const char kKeyingPassword[] = "ferned372密码";

class Keying : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test reports on files keyed some
  // other way.
  void SetUp() override { ASSERT_TRUE(RawKeyingAvailable()); }
  TempDir dir_;
};

TEST_F(Keying, FileKeyedWithPasswordOpensHereAndStaysReadableThere) {
  std::string path = dir_.File("tool.db");
  {
    // The inner block closes the tool's connection before the engine opens the file; the blocks
    // below alternate the two sides in the same way.
    PlainConnection tool(path, kKeyingPassword, kLegacyFilePageSize);
    ASSERT_TRUE(tool.Exec("CREATE TABLE t(x); INSERT INTO t VALUES ('from tool')"));
  }
  DbError err;
  uint64_t before = FileKeyDerivations();
  {
    // No page size is passed: the engine has to find out by itself that this file has the legacy
    // one.
    auto db = Database::Open(path, kKeyingPassword, &err);
    ASSERT_TRUE(db) << err.description;
    EXPECT_EQ(Column(*db, "select x from t"), "from tool");
    ASSERT_TRUE(db->Execute("insert into t (x) values ('from engine')", nullptr, &err)) << err.description;
    // Another connection to the same file costs no second derivation.
    auto second = Database::Open(path, kKeyingPassword, &err);
    ASSERT_TRUE(second) << err.description;
    EXPECT_EQ(Column(*second, "select x from t"), "from tool,from engine");
  }
  // Read before the open with the wrong password below, since another password is another key to
  // derive.
  EXPECT_EQ(FileKeyDerivations(), before + 1);
  {
    PlainConnection tool(path, kKeyingPassword, kLegacyFilePageSize);
    // The tool still uses the legacy page size, so this also shows that the engine's insert did
    // not change the file's format.
    EXPECT_EQ(tool.Column("SELECT x FROM t"), "from tool,from engine");
  }
  EXPECT_FALSE(Database::Open(path, "ferned373", &err));
  EXPECT_EQ(err.kind, DbErrorKind::WrongPassword);

  // Converted, the file opens in the tool with the current page size.
  bool converted = false;
  ASSERT_TRUE(Database::ConvertFileFormat(path, kKeyingPassword, &converted, &err)) << err.description;
  EXPECT_TRUE(converted);
  PlainConnection tool(path, kKeyingPassword);
  EXPECT_EQ(tool.Column("SELECT x FROM t"), "from tool,from engine");
}

TEST_F(Keying, CreatedFileOpensWithPasswordAloneAfterWritesOnBothSides) {
  std::string path = dir_.File("made.mdb");
  DbError err;
  // Taken before Create, so the single derivation expected below covers both the creation and the
  // open.
  uint64_t before = FileKeyDerivations();
  ASSERT_TRUE(Database::Create(path, kKeyingPassword, &err)) << err.description;
  {
    auto db = Database::Open(path, kKeyingPassword, &err);
    ASSERT_TRUE(db) << err.description;
    ASSERT_TRUE(db->Execute("create table t (x TEXT(20))", nullptr, &err)) << err.description;
    ASSERT_TRUE(db->Execute("insert into t (x) values ('from engine')", nullptr, &err));
  }
  EXPECT_EQ(FileKeyDerivations(), before + 1);  // creation's key served the open
  // The literal has 15 characters, and length 16 takes in its closing zero byte, which is part of
  // SQLite's header.
  EXPECT_NE(Head(path), std::string("SQLite format 3", 16));
  {
    PlainConnection tool(path, kKeyingPassword);
    EXPECT_EQ(tool.Column("SELECT x FROM t"), "from engine");
    EXPECT_TRUE(tool.Exec("INSERT INTO t VALUES ('from tool')"));
    // The file keeps the library's key derivation, with pages of 4 KB.
    EXPECT_EQ(tool.Column("PRAGMA kdf_iter"), std::to_string(kFileKdfIterations));
    EXPECT_EQ(tool.Column("PRAGMA cipher_page_size"), "4096");
    EXPECT_EQ(tool.Column("PRAGMA page_size"), "4096");
  }
  // Opening and keying succeed with any password; only the first read fails, so the query is what
  // tells.
  PlainConnection wrong(path, "ferned373");
  EXPECT_EQ(wrong.Column("SELECT x FROM t"), "<error>");
  auto db = Database::Open(path, kKeyingPassword, &err);
  ASSERT_TRUE(db) << err.description;
  EXPECT_EQ(Column(*db, "select x from t"), "from engine,from tool");

  // Each new file has a salt of its own.
  std::string other = dir_.File("other.mdb");
  ASSERT_TRUE(Database::Create(other, kKeyingPassword, &err)) << err.description;
  // The password is the same for both files, so a shared salt would give them the same key as
  // well.
  EXPECT_NE(Head(path), Head(other));
}

TEST_F(Keying, CompactedFilesOpenWithPasswordAlone) {
  std::string path = dir_.File("src.mdb");
  DbError err;
  ASSERT_TRUE(Database::Create(path, kKeyingPassword, &err)) << err.description;
  {
    auto db = Database::Open(path, kKeyingPassword, &err);
    ASSERT_TRUE(db) << err.description;
    ASSERT_TRUE(db->Execute("create table t (x LONG)", nullptr, &err));
    ASSERT_TRUE(db->Execute("insert into t (x) values (1)", nullptr, &err));
  }
  std::string salt = Head(path);
  ASSERT_TRUE(Database::Compact(path, kKeyingPassword, &err)) << err.description;
  // The head is the salt, so the compacted file has a new key though its password is unchanged; a
  // key kept from before would no longer open it.
  EXPECT_NE(Head(path), salt);
  {
    PlainConnection tool(path, kKeyingPassword);
    EXPECT_EQ(tool.Column("SELECT x FROM t"), "1");
  }
  std::string target = dir_.File("copy.mdb");
  // The copy is keyed with a password of its own. The checks below open it with that one from both
  // sides and see the source's password refused.
  ASSERT_TRUE(Database::CompactTo(path, kKeyingPassword, target, "new密码", &err)) << err.description;
  PlainConnection tool(target, "new密码");
  EXPECT_EQ(tool.Column("SELECT x FROM t"), "1");
  EXPECT_TRUE(tool.Exec("INSERT INTO t VALUES (2)"));
  auto db = Database::Open(target, "new密码", &err);
  ASSERT_TRUE(db) << err.description;
  EXPECT_EQ(Column(*db, "select x from t order by x"), "1,2");
  EXPECT_FALSE(Database::Open(target, kKeyingPassword, &err));
  EXPECT_EQ(err.kind, DbErrorKind::WrongPassword);
}

// Without a password the library leaves the file unencrypted; so does the
// engine, as before.
TEST_F(Keying, EmptyPasswordStillMeansAPlainFile) {
  std::string path = dir_.File("plain.mdb");
  DbError err;
  ASSERT_TRUE(Database::Create(path, "", &err)) << err.description;
  // This header can be read at the start only of an unencrypted file, as an encrypted one has its
  // salt in that place.
  EXPECT_EQ(Head(path), std::string("SQLite format 3", 16));
  EXPECT_TRUE(Database::Open(path, "", &err)) << err.description;
}

}  // namespace
}  // namespace platform::data::test
