// Orders per staff member for each of the ten staff roles: the staff
// comparison page keeps one tally for the picked year and one for the
// picked month, and draws the names of one role from them.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "platform/base/cstring.h"

class TallyRow;
struct StaffList;

// The staff roles: the first ten staff lists.
constexpr int kStaffRoleCount = 10;

// One role's names (in ascending GBK byte order) with their orders.
struct RoleTally {
  RoleTally() = default;
  // The counts below point into this tally's own names.
  RoleTally(const RoleTally&) = delete;
  RoleTally& operator=(const RoleTally&) = delete;

  std::map<CString, int> names;
  CString table;    // the staff list's table, the role's column in `list`
  CString caption;  // shown in the role selector; the same text
  // Each name's count in `names`, found by the name's bytes: a year's pass
  // adds to a few names tens of thousands of times.
  std::unordered_map<std::string, int*> counts;
};

struct StaffOrderTally {
  RoleTally roles[kStaffRoleCount];

  // Takes each role's table and caption from the first ten staff lists
  // (none without lists).
  void TakeRoles(const StaffList* lists);
  // Empties the names of every role.
  void Clear();
  // Adds `amount` to the name the row gives in each role's column; an
  // empty name or a single blank counts nowhere.
  void AddRecord(const TallyRow& row, int amount);
};
