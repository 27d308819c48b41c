/*
 * Mirrors the list tables in one array whose index picks the table. LoadStaffList refills an entry
 * from scratch, and FollowStaffLists calls it for entries marked failed or moved.
 */
#include "records/staff_lists.h"

#include <cstring>
#include <new>

#include "app/db_manager.h"

const char* const kStaffListTables[kStaffListCount] = {
    "门市", "化妆师", "礼服师", "摄影师", "看样师", "看版师",
    "数码修片师", "客户经理", "取件师", "试装师", "客户来源", "其它服务",
};

StaffList* AllocateStaffLists() { return new (std::nothrow) StaffList[kStaffListCount]; }

void FreeStaffLists(StaffList* lists) { delete[] lists; }

bool LoadStaffList(StaffList* list, int index) {
  if (!list || index < 0 || index >= kStaffListCount) return false;
  // The last byte stays zero from the struct's initialiser, ending the text.
  std::strncpy(list->szTable, kStaffListTables[index], sizeof list->szTable - 1);
  std::strncpy(list->szCaption, kStaffListTables[index], sizeof list->szCaption - 1);
  // Old names stay in strNames; only those below nCount are valid.
  list->nCount = 0;
  list->bReadFailed = false;
  // Without a database the list is empty but not marked failed.
  if (!g_pDb || !g_szSql) return true;
  list->look.Reading(g_pDb);
  const bool formatted = FormatSql("select * from %s", list->szTable);
  if (formatted) g_pDb->Query(g_szSql);
  if (!formatted || !g_pDb->LastSucceeded()) {
    list->bReadFailed = true;
    list->look.Forget();
    return false;
  }
  int rows = g_pDb->GetRecordCount();
  for (int i = 0; i < rows && list->nCount < kStaffListCapacity; ++i) {
    g_pDb->GetFieldString("名字", &list->strNames[list->nCount]);
    ++list->nCount;
    g_pDb->MoveNext();
  }
  return true;
}

bool FollowStaffLists(StaffList* lists, int first, int last) {
  if (!lists) return true;
  bool read = true;
  // One failure does not stop the loop: later lists are still tried.
  for (int i = first; i <= last && i < kStaffListCount; ++i)
    if ((lists[i].bReadFailed || lists[i].look.Moved(g_pDb)) && !LoadStaffList(&lists[i], i)) read = false;
  return read;
}
