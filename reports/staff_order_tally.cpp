#include "reports/staff_order_tally.h"

#include <cstring>

#include "records/staff_lists.h"
#include "reports/tally_pass.h"

void StaffOrderTally::TakeRoles(const StaffList* lists) {
  for (int r = 0; r < kStaffRoleCount; ++r) {
    roles[r].table = lists ? lists[r].szTable : "";
    roles[r].caption = lists ? lists[r].szCaption : "";
  }
}

void StaffOrderTally::Clear() {
  for (RoleTally& role : roles) role.names.clear();
}

void StaffOrderTally::AddRecord(const TallyRow& row, int amount) {
  for (RoleTally& role : roles) {
    if (role.table.IsEmpty()) continue;
    const CString& name = row.Field(role.table.GetString());
    if (name.IsEmpty() || std::strcmp(name.GetString(), " ") == 0) continue;
    role.names[name] += amount;
  }
}
