// The version check over the global database manager, as start-up runs it.
#include "app/db_manager.h"
#include "app/db_schema.h"
#include "platform/data/database.h"
#include "platform/kernel/debug.h"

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
  if (platform::data::Database::ConvertFileFormat(path.GetString(), password.GetString(), &converted, &err,
                                                  progress))
    return converted;
  // The old file stays in place and opens as before, only slower.
  OutputDebugStringA(("The database was not converted: " + err.description + "\n").c_str());
  return false;
}
