// A template database in a folder of its own for the benchmarks, opened
// with the engine directly so that a fixture can fill it fast.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "platform/data/database.h"

struct BenchTemplateDb {
  std::string dir, path;
  std::unique_ptr<platform::data::Database> db;

  // `tag` names the folder; TMPDIR=/dev/shm leaves the disk's syncs out of
  // the figures. The fixture fills the database through `db` and closes it
  // (db.reset()) before the program's own connection opens the file.
  explicit BenchTemplateDb(const char* tag) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = tmp && *tmp ? tmp : "/tmp";
    tmpl.append("/tams-").append(tag).append("-XXXXXX");
    dir = mkdtemp(tmpl.data());
    path = dir + "/db.mdb";
    std::string schema = std::string(TAMS_SCHEMA_DIR) + "/schema.jet.sql";
    std::string error;
    if (!tams::dbscript::CreateFromScript(schema, path, kDbPassword, &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      abort();
    }
    platform::data::DbError err;
    db = platform::data::Database::Open(path, kDbPassword, &err);
    if (!db) {
      fprintf(stderr, "%s\n", err.description.c_str());
      abort();
    }
  }
  ~BenchTemplateDb() { std::filesystem::remove_all(dir); }
};

// Inserts `rows` customer records into the list table, the columns the
// customer list shows by default filled; `card_of(i)` gives row i's card
// number. Runs in one transaction on the fixture's own connection.
inline void InsertShownCustomers(sqlite3* h, int rows, std::string (*card_of)(int)) {
  auto u8 = [](const char8_t* s) { return reinterpret_cast<const char*>(s); };
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     u8(u8"INSERT INTO list (客户编号,先生姓名,小姐姓名,门市,先生电话,小姐电话,咨询日期,拍摄日期,"
                        u8"套系,套系金额,订金,摄影师,化妆师,卡号) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     -1, &st, nullptr);
  for (int i = 0; i < rows; ++i) {
    std::string n = std::to_string(i);
    sqlite3_bind_text(st, 1, ("K" + n).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, (std::string(u8(u8"张先生")) + n).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, (std::string(u8(u8"李小姐")) + n).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, u8(u8"总店"), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, ("138" + n).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 6, ("139" + n).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 7, "2024-05-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 8, i % 4 ? "2024-06-12" : "1940-01-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 9, u8(u8"浪漫婚纱"), -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 10, 3000 + i % 5000);
    sqlite3_bind_int(st, 11, 500 + i % 1000);
    sqlite3_bind_text(st, 12, u8(u8"老王"), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 13, u8(u8"小美"), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 14, card_of(i).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}
