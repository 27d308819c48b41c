// A template database in a folder of its own for the benchmarks, opened
// with the engine directly so that a fixture can fill it fast.
#pragma once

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
