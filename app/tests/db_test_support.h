// Databases for the tests, built from the schema scripts in a private
// temporary folder, and a view of a database's schema for comparisons.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/db_schema.h"
#include "platform/data/database.h"

#ifndef TAMS_SCHEMA_DIR
#define TAMS_SCHEMA_DIR "../db"
#endif

namespace apptest {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/tams-app-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string SchemaScript(const char* name) { return std::string(TAMS_SCHEMA_DIR) + "/" + name; }

// Makes `file` from a schema script and opens it.
inline std::unique_ptr<platform::data::Database> BuildDatabase(const std::string& script,
                                                               const std::string& file) {
  std::string error;
  if (!tams::dbscript::CreateFromScript(SchemaScript(script.c_str()), file, kDbPassword, &error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  platform::data::DbError err;
  auto db = platform::data::Database::Open(file, kDbPassword, &err);
  if (!db) ADD_FAILURE() << err.description;
  return db;
}

// A fresh copy, at `file`, of the database a script makes; each script runs
// once per test program.
inline bool CopyOfScriptDatabase(const std::string& script, const std::string& file) {
  static TempDir built;
  std::string pristine = built.File(script);
  if (!std::filesystem::exists(pristine) && !BuildDatabase(script, pristine)) return false;
  std::error_code ec;
  std::filesystem::copy_file(pristine, file, std::filesystem::copy_options::overwrite_existing, ec);
  EXPECT_FALSE(ec) << ec.message();
  return !ec;
}

// Runs GBK statements; a failure fails the test.
inline void Exec(platform::data::Database& db, const std::string& sql) {
  platform::data::DbError err;
  EXPECT_TRUE(db.Execute(sql, nullptr, &err)) << sql << ": " << err.description;
}

// The first row's text of a column, or "<no row>".
inline std::string QueryText(platform::data::Database& db, const std::string& sql, const char* column) {
  platform::data::DbError err;
  auto rs = db.Query(sql, &err);
  if (!rs || rs->RowCount() == 0) return "<no row>";
  int col = rs->FindColumn(column);
  if (col < 0) return "<no column>";
  std::string out;
  rs->AppendText(0, col, &out);
  return out;
}

// The version check's view of an engine connection.
using EngineConnection = DatabaseSchemaConnection;

// Tables with their columns (name, declared type, NOT NULL, default, key)
// and indexes with their columns, one line each, in name order (GBK).
inline std::string SchemaOf(platform::data::Database& db) {
  sqlite3* h = db.Handle();
  std::string out;
  auto rows = [&](const std::string& sql, auto&& each) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sqlite3_errmsg(h);
      return;
    }
    while (sqlite3_step(st) == SQLITE_ROW) each(st);
    sqlite3_finalize(st);
  };
  auto text = [](sqlite3_stmt* st, int i) {
    const unsigned char* p = sqlite3_column_text(st, i);
    return std::string(p ? reinterpret_cast<const char*>(p) : "");
  };
  rows("SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name",
       [&](sqlite3_stmt* st) {
         std::string type = text(st, 0), name = text(st, 1);
         out += type + " " + name + " on " + text(st, 2) + ":";
         std::string pragma = type == "table" ? "PRAGMA table_info(\"" + name + "\")"
                                              : "PRAGMA index_info(\"" + name + "\")";
         rows(pragma, [&](sqlite3_stmt* c) {
           if (type == "table")
             out += " " + text(c, 1) + " " + text(c, 2) + (sqlite3_column_int(c, 3) ? " notnull" : "") +
                    " default=" + text(c, 4) + (sqlite3_column_int(c, 5) ? " key" : "") + ",";
           else
             out += " " + text(c, 2);
         });
         out += "\n";
       });
  return platform::Utf8ToGbk(out);
}

}  // namespace apptest
