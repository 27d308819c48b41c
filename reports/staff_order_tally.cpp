/*
 * Adds amounts per name and role; TakeRoles must run first, since AddRecord skips a role without a
 * table.
 */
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
  for (RoleTally& role : roles) {
    // Emptied together with names, or these pointers would dangle.
    role.counts.clear();
    role.names.clear();
  }
}

void StaffOrderTally::AddRecord(const TallyRow& row, int amount) {
  for (RoleTally& role : roles) {
    if (role.table.IsEmpty()) continue;
    const CString& name = row.Field(role.table.GetString());
    if (name.IsEmpty() || std::strcmp(name.GetString(), " ") == 0) continue;
    auto [at, added] =
        role.counts.try_emplace(std::string(name.GetString(), static_cast<size_t>(name.GetLength())), nullptr);
    // Map nodes never move, so the pointer outlasts later insertions; a new name starts at 0.
    if (added) at->second = &role.names[name];
    *at->second += amount;
  }
}
