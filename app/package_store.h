// The photo packages (套系) with their content lines, held in memory for the
// customer-record dialog and the package dialogs. Whole packages are created
// and deleted here in the database too; single content lines are written by
// the package dialogs, and the store only keeps its copy in step.
#pragma once

#include "app/stored_copy_look.h"
#include "platform/base/cstring.h"

constexpr int kMaxPackages = 60;
constexpr int kMaxPackageLines = 90;

// Results of AddPackage / AddLine.
constexpr int kStoreFull = 0;        // 60 packages, or 90 lines in the package
constexpr int kStoreDuplicate = 1;   // the name is taken
constexpr int kStoreNoPackage = 2;   // AddLine: no package of that name
constexpr int kStoreAdded = 3;
constexpr int kStoreWriteFailed = 4;  // AddPackage: the database refused a row
constexpr int kStoreReadFailed = 5;   // AddPackage: the packages could not be read to check the name

// One content line: a row of 套系内容.
struct PackageContentLine {
  int nId = 0;
  CString strName;      // 名称
  CString strQuantity;  // 数量, kept as text
};

// One package: a row of 套系 with its lines in ascending ID order.
struct PackageRecord {
  int nId = 0;
  CString strName;  // 名字
  PackageContentLine lines[kMaxPackageLines];
  int nLineCount = 0;
};

class CPackageStore {
 public:
  // Replaces the memory copy with the packages of the database, at most
  // 60 packages of at most 90 lines each. False when a statement failed:
  // the store is then empty, never half read, and ReadFailed says so until
  // a read succeeds.
  bool Load();
  bool ReadFailed() const { return m_bReadFailed; }
  // Another program may share the database file: the packages are read
  // again when another connection changed the file since they were read
  // (or the last read failed), so that a dialog lists them, and an order
  // copies a package's lines, as stored. False when that read failed.
  // Pointers into the store are then no longer valid.
  bool Follow();
  // Exact byte comparison of names; null when none.
  PackageRecord* FindPackage(const char* name);
  // The same after Follow: the package as stored now, for a copy of its
  // lines.
  PackageRecord* FindStoredPackage(const char* name);
  // Adds the package and its default line "照片" × "35" to the database and
  // the store; *added = the new record. kStoreFull / kStoreDuplicate /
  // kStoreAdded, or kStoreWriteFailed when either row was refused: the store
  // is then as it was and no package row is left behind. While the last
  // read failed the packages are read first; kStoreReadFailed when they
  // still cannot be, since the name cannot be checked. A name another
  // program stored meanwhile is a duplicate too, and 60 packages stored
  // (another program's among them) are full: the store is then read again.
  int AddPackage(const char* name, PackageRecord** added);
  // Deletes the package and its lines in the database and the store; the
  // later packages keep their order. False, with the store unchanged, when
  // there is no such package or the database refused to delete its row.
  bool DeletePackage(const char* name);
  // Memory only: removes the package (its rows deleted by the caller); the
  // later packages keep their order.
  void ForgetPackage(const char* name);
  // Memory only: appends a copy of line (ID, name, quantity).
  // kStoreNoPackage / kStoreFull / kStoreDuplicate / kStoreAdded.
  int AddLine(const char* packageName, const PackageContentLine* line, PackageContentLine** added);
  // Memory only: removes the first line with that ID, the later lines move up.
  void RemoveLine(const char* packageName, int lineId);

  PackageRecord m_packages[kMaxPackages];
  int m_nCount = 0;

 private:
  bool ReadPackages();

  bool m_bReadFailed = false;
  StoredCopyLook m_look;
};

// The one store, owned by the customer page; null while that page does not exist.
extern CPackageStore* g_pPackageStore;
