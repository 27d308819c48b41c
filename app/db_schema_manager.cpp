// The version check over the global database manager, as start-up runs it,
// and the conversion of a file of the earlier format with the filter
// indexes made on its copy.
#include "app/db_manager.h"
#include "app/db_schema.h"
#include "platform/data/database.h"
#include "platform/data/resultset.h"
#include "platform/kernel/debug.h"

#include <memory>
#include <string>

namespace {

// The manager seen through the version check's interface.
class ManagerConnection : public SchemaConnection {
 public:
  explicit ManagerConnection(CDbManager& db) : db_(db) {}
  bool QueryText(const CString& sql, const char* column, CString* value) override {
    db_.Query(sql);
    if (!db_.LastSucceeded() || db_.GetRecordCount() < 1) return false;
    db_.GetFieldString(column, value);
    return true;
  }
  SchemaExec Execute(const CString& sql) override {
    db_.Execute(sql);
    switch (db_.LastFailure()) {
      case DbFailure::None: return SchemaExec::Done;
      case DbFailure::AlreadyExists:
        // The step's work is in place: that is no failure of the step.
        db_.ExcuseLastFailure();
        return SchemaExec::AlreadyExists;
      default: return SchemaExec::Failed;
    }
  }
  bool BeginStep() override { return db_.BeginTransaction(); }
  bool EndStep(bool keep) override {
    if (keep) return db_.CommitTransaction();
    db_.RollbackTransaction();
    return true;
  }

 private:
  CDbManager& db_;
};

}  // namespace

bool DatabaseSchemaConnection::QueryText(const CString& sql, const char* column, CString* value) {
  platform::data::DbError err;
  std::unique_ptr<platform::data::ResultSet> rs = db_.Query(sql.GetString(), &err);
  const int col = rs ? rs->FindColumn(column) : -1;
  if (col < 0 || rs->RowCount() < 1) return false;
  std::string text;
  rs->AppendText(0, col, &text);
  *value = text.c_str();
  return true;
}

SchemaExec DatabaseSchemaConnection::Execute(const CString& sql) {
  platform::data::DbError err;
  if (db_.Execute(sql.GetString(), nullptr, &err)) return SchemaExec::Done;
  return err.kind == platform::data::DbErrorKind::AlreadyExists ? SchemaExec::AlreadyExists : SchemaExec::Failed;
}

bool DatabaseSchemaConnection::BeginStep() {
  platform::data::DbError err;
  return db_.BeginTransaction(nullptr, &err);
}

bool DatabaseSchemaConnection::EndStep(bool keep) {
  platform::data::DbError err;
  return keep ? db_.CommitTransaction(&err) : db_.RollbackTransaction(&err);
}

std::string CheckDatabaseVersion(const FilterIndexProgress& progress) {
  // Without a manager there is no database to check.
  if (!g_pDb) return kMsgVersionMismatch;
  ManagerConnection conn(*g_pDb);
  return CheckDatabaseVersion(conn, progress);
}

void EnsureFilterIndexes(const FilterIndexProgress& progress) {
  if (!g_pDb) return;
  ManagerConnection conn(*g_pDb);
  EnsureFilterIndexes(conn, progress);
}

bool WriteDatabaseVersion(CString version) {
  if (!g_pDb) return false;
  ManagerConnection conn(*g_pDb);
  return WriteDatabaseVersion(conn, version);
}

bool ConvertDatabaseFile(const CString& path, const CString& password, const std::function<void(int)>& progress) {
  platform::data::DbError err;
  if (platform::data::Database::FilePageSize(path.GetString(), password.GetString(), &err) ==
      platform::data::kFilePageSize)
    return false;
  if (err.kind == platform::data::DbErrorKind::CannotOpen) return false;  // seeding failed; the open says so
  bool converted = false;
  // The filter indexes the earlier files lack are made on the copy while
  // the engine checks it, on a connection that is closed before the start
  // opens its own: the start then finds them in place, and its connection
  // holds only what it reads, as at any later start.
  auto addFilterIndexes = [](platform::data::Database& copy) {
    DatabaseSchemaConnection conn(copy);
    EnsureFilterIndexes(conn);
  };
  if (platform::data::Database::ConvertFileFormat(path.GetString(), password.GetString(), &converted, &err,
                                                  progress, addFilterIndexes))
    return converted;
  // The old file stays in place and opens as before, only slower.
  OutputDebugStringA(("The database was not converted: " + err.description + "\n").c_str());
  return false;
}
