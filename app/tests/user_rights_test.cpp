/*
 * Runs each right's test, grant and revoke functions against its expected bit, to catch a function
 * wired to the wrong bit.
 */
#include <gtest/gtest.h>

#include "app/user_rights.h"

namespace {

TEST(UserRights, EachBitHasItsTestSetterAndClearer) {
  struct Right {
    int (*can)(const DWORD*);
    void (*grant)(DWORD*);
    void (*revoke)(DWORD*);
    DWORD bit;
  } rights[] = {
      {CanExportCustomers, GrantExportCustomers, RevokeExportCustomers, 0x01},
      {CanEditCustomers, GrantEditCustomers, RevokeEditCustomers, 0x02},
      {CanExportCards, GrantExportCards, RevokeExportCards, 0x04},
      {CanEditCards, GrantEditCards, RevokeEditCards, 0x08},
      {CanManageLogins, GrantManageLogins, RevokeManageLogins, 0x10},
  };
  for (auto& r : rights) {
    // The logged-in bit is set from the start so that a grant or revoke that overwrites the whole
    // word shows up.
    DWORD word = kRightLoggedIn;
    EXPECT_EQ(r.can(&word), 0);
    r.grant(&word);
    EXPECT_EQ(word, kRightLoggedIn | r.bit);
    // The answer is exactly 1, not the masked bit, even for 0x10.
    EXPECT_EQ(r.can(&word), 1);
    for (auto& other : rights) {
      if (&other != &r) {
        EXPECT_EQ(other.can(&word), 0);
      }
    }
    r.revoke(&word);
    EXPECT_EQ(word, static_cast<DWORD>(kRightLoggedIn));
  }
}

}  // namespace
