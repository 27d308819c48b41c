// The photo-package store: loading, package creation and deletion in the
// database, and the memory-only line operations.
#include "app/package_store.h"

#include <cstring>

#include "app/db_manager.h"
#include "platform/data/sqlquote.h"
#include "records/catalogue_writes.h"

CPackageStore* g_pPackageStore = nullptr;

namespace {

bool SameName(const CString& a, const char* b) { return std::strcmp(a.GetString(), b ? b : "") == 0; }

// The row set's row count, never more than `cap`: the tables may hold more
// rows than the store has room for when they were filled outside the program.
int RowsUpTo(int cap) {
  int n = g_pDb->GetRecordCount();
  if (n < 0) return 0;
  return n < cap ? n : cap;
}

enum class NameCheck { Free, Taken, Failed };

// Whether a stored package has that name.
NameCheck StoredName(const CString& name) {
  if (!FormatSql("select top 1 ID from 套系 where 名字=%s", platform::data::SqlQuote(name.GetString()).c_str()))
    return NameCheck::Failed;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return NameCheck::Failed;
  return g_pDb->GetRecordCount() > 0 ? NameCheck::Taken : NameCheck::Free;
}

}  // namespace

bool CPackageStore::Load() {
  m_nCount = 0;
  m_bReadFailed = false;
  if (!g_pDb) return true;
  m_look.Reading(g_pDb);
  m_bReadFailed = !ReadPackages();
  if (m_bReadFailed) {
    m_nCount = 0;
    m_look.Forget();
  }
  return !m_bReadFailed;
}

bool CPackageStore::Follow() {
  if (!m_bReadFailed && !m_look.Moved(g_pDb)) return true;
  return Load();
}

PackageRecord* CPackageStore::FindStoredPackage(const char* name) {
  Follow();
  return FindPackage(name);
}

bool CPackageStore::ReadPackages() {
  g_pDb->Query("select * from 套系");
  if (!g_pDb->LastSucceeded()) return false;
  int count = RowsUpTo(kMaxPackages);
  for (int i = 0; i < count; ++i) {
    PackageRecord& p = m_packages[i];
    p.nId = g_pDb->GetFieldInt("ID");
    g_pDb->GetFieldString("名字", &p.strName);
    p.nLineCount = 0;
    g_pDb->MoveNext();
  }
  m_nCount = count;

  for (int i = 0; i < m_nCount; ++i) {
    PackageRecord& p = m_packages[i];
    if (!FormatSql("select * from 套系内容 where 所属套系 = %d order by ID", p.nId)) return false;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
    int lines = RowsUpTo(kMaxPackageLines);
    for (int j = 0; j < lines; ++j) {
      PackageContentLine& line = p.lines[j];
      g_pDb->GetFieldString("名称", &line.strName);
      g_pDb->GetFieldString("数量", &line.strQuantity);
      line.nId = g_pDb->GetFieldInt("ID");
      g_pDb->MoveNext();
    }
    p.nLineCount = lines;
  }
  return true;
}

PackageRecord* CPackageStore::FindPackage(const char* name) {
  for (int i = 0; i < m_nCount; ++i)
    if (SameName(m_packages[i].strName, name)) return &m_packages[i];
  return nullptr;
}

int CPackageStore::AddPackage(const char* name, PackageRecord** added) {
  // Without the stored packages the name cannot be checked.
  if (m_bReadFailed && !Load()) return kStoreReadFailed;
  if (m_nCount >= kMaxPackages) return kStoreFull;
  if (FindPackage(name)) return kStoreDuplicate;

  PackageRecord fresh;
  fresh.strName = name ? name : "";
  PackageContentLine photos;
  photos.strName = "照片";
  photos.strQuantity = "35";
  if (g_pDb) {
    // The package and its photo line are stored together.
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen()) return kStoreWriteFailed;
    // Another program may have stored the name since the packages were
    // read: checked under the write lock the add holds, and the store then
    // holds the packages as stored.
    switch (StoredName(fresh.strName)) {
      case NameCheck::Free: break;
      case NameCheck::Failed: return kStoreWriteFailed;
      case NameCheck::Taken:
        transaction.Rollback();
        Load();
        return kStoreDuplicate;
    }
    // Likewise the last package room, taken by another program: only so
    // many packages are ever read.
    int stored = 0;
    if (!ReadRowCount("套系", CString(), &stored)) return kStoreWriteFailed;
    if (stored >= kMaxPackages) {
      transaction.Rollback();
      Load();
      return kStoreFull;
    }
    g_pDb->Query("select top 1 * from 套系");
    std::strcpy(g_SqlFieldNames[0], "名字");
    g_SqlValues[0] = fresh.strName;
    g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, 1);
    if (!g_pDb->LastSucceeded()) return kStoreWriteFailed;
    fresh.nId = g_pDb->GetFieldInt("ID");
    if (fresh.nId == 0) return kStoreWriteFailed;

    g_pDb->Query("select top 1 * from 套系内容");
    std::strcpy(g_SqlFieldNames[0], "名称");
    std::strcpy(g_SqlFieldNames[1], "数量");
    std::strcpy(g_SqlFieldNames[2], "所属套系");
    g_SqlValues[0] = photos.strName;
    g_SqlValues[1] = photos.strQuantity;
    g_SqlValues[2].Format("%d", fresh.nId);
    g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, 3);
    if (g_pDb->LastSucceeded()) photos.nId = g_pDb->GetFieldInt("ID");
    // A package without its photo line is not kept.
    if (!g_pDb->LastSucceeded() || photos.nId == 0 || !transaction.Commit()) return kStoreWriteFailed;
  }

  PackageRecord& p = m_packages[m_nCount++];
  p = fresh;
  p.lines[0] = photos;
  p.nLineCount = 1;
  if (added) *added = &p;
  return kStoreAdded;
}

// The package row and its lines go in one transaction: when the database
// refuses either nothing has changed.
bool CPackageStore::DeletePackage(const char* name) {
  PackageRecord* p = FindPackage(name);
  if (!p) return false;
  if (g_pDb) {
    CDbTransaction transaction(g_pDb);
    if (!transaction.IsOpen() || !FormatSql("delete from 套系 where ID=%d", p->nId)) return false;
    g_pDb->Execute(g_szSql);
    if (!g_pDb->LastSucceeded() || !FormatSql("delete from 套系内容 where 所属套系=%d", p->nId)) return false;
    g_pDb->Execute(g_szSql);
    if (!g_pDb->LastSucceeded() || !transaction.Commit()) return false;
  }
  ForgetPackage(name);
  return true;
}

void CPackageStore::ForgetPackage(const char* name) {
  PackageRecord* p = FindPackage(name);
  if (!p) return;
  for (int i = static_cast<int>(p - m_packages); i + 1 < m_nCount; ++i) m_packages[i] = m_packages[i + 1];
  --m_nCount;
  m_packages[m_nCount] = PackageRecord();
}

int CPackageStore::AddLine(const char* packageName, const PackageContentLine* line, PackageContentLine** added) {
  PackageRecord* p = FindPackage(packageName);
  if (!p) return kStoreNoPackage;
  if (p->nLineCount >= kMaxPackageLines) return kStoreFull;
  if (!line) return kStoreDuplicate;
  for (int j = 0; j < p->nLineCount; ++j)
    if (SameName(p->lines[j].strName, line->strName)) return kStoreDuplicate;
  PackageContentLine& dst = p->lines[p->nLineCount++];
  dst = *line;
  if (added) *added = &dst;
  return kStoreAdded;
}

void CPackageStore::RemoveLine(const char* packageName, int lineId) {
  PackageRecord* p = FindPackage(packageName);
  if (!p) return;
  for (int j = 0; j < p->nLineCount; ++j) {
    if (p->lines[j].nId != lineId) continue;
    for (int k = j; k + 1 < p->nLineCount; ++k) p->lines[k] = p->lines[k + 1];
    --p->nLineCount;
    return;
  }
}
