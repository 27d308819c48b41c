// The twelve staff and lookup lists: per role the names of the studio's
// staff, and the customer sources and other services, which the record
// dialog offers in its pick lists. Start-up allocates them, the customer
// page fills them and the list editors keep them in step with their tables.
#pragma once

#include "app/stored_copy_look.h"
#include "platform/base/cstring.h"

constexpr int kStaffListCount = 12;
// Names one list holds; its editor keeps each table at this many rows.
constexpr int kStaffListCapacity = 30;

// Indexes of the two lookup lists after the ten staff roles.
constexpr int kStaffListSources = 10;
constexpr int kStaffListServices = 11;

struct StaffList {
  char szTable[21] = {};    // the database table
  char szCaption[21] = {};  // shown caption (the table's name)
  CString strNames[kStaffListCapacity];
  int nCount = 0;
  // The last read of the table failed: the list is empty, not what is stored.
  bool bReadFailed = false;
  // The file as it was when the list was read.
  StoredCopyLook look;
};

// The tables by index: 门市, 化妆师, 礼服师, 摄影师, 看样师, 看版师,
// 数码修片师, 客户经理, 取件师, 试装师, 客户来源, 其它服务.
extern const char* const kStaffListTables[kStaffListCount];

// The array of twelve (declared with the pages' globals as g_pStaffLists).
// Allocates it empty; null when memory runs out.
StaffList* AllocateStaffLists();
void FreeStaffLists(StaffList* lists);

// Fills one record from its table through the global database manager:
// table and caption, then the `名字` of each row in table order. Rows beyond
// the capacity are left out, so the count never exceeds it. False when the
// table could not be read: the list is then empty and marked so.
bool LoadStaffList(StaffList* list, int index);
// Reads again each of the lists first..last (indexes) whose last read
// failed, or that another program may have changed since it was read
// (another connection changed the file), so that a dialog lists the names
// as stored; false when one of them cannot be read.
bool FollowStaffLists(StaffList* lists, int first, int last);
