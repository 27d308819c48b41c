/*
 * Holds the current user's name and rights word, and tests, sets or clears single bits in
 * whichever rights word the caller passes. The public functions each pick one bit and leave the
 * work to three local helpers, which tolerate a null pointer.
 */
#include "app/user_rights.h"

char g_szUserName[kMaxUserNameBytes + 1] = {};
DWORD g_dwRights = 0;

namespace {
// The masked value is reduced to 0 or 1: 0x0A tested for 0x08 gives 1, not 8.
int Test(const DWORD* rights, DWORD bit) { return rights && (*rights & bit) ? 1 : 0; }
void Set(DWORD* rights, DWORD bit) {
  if (rights) *rights |= bit;
}
void Clear(DWORD* rights, DWORD bit) {
  // The complement leaves the other bits alone: 0x0F without 0x04 becomes 0x0B.
  if (rights) *rights &= ~bit;
}
}  // namespace

int CanExportCustomers(const DWORD* r) { return Test(r, kRightExportCustomers); }
int CanEditCustomers(const DWORD* r) { return Test(r, kRightEditCustomers); }
int CanExportCards(const DWORD* r) { return Test(r, kRightExportCards); }
int CanEditCards(const DWORD* r) { return Test(r, kRightEditCards); }
int CanManageLogins(const DWORD* r) { return Test(r, kRightManageLogins); }

void GrantExportCustomers(DWORD* r) { Set(r, kRightExportCustomers); }
void GrantEditCustomers(DWORD* r) { Set(r, kRightEditCustomers); }
void GrantExportCards(DWORD* r) { Set(r, kRightExportCards); }
void GrantEditCards(DWORD* r) { Set(r, kRightEditCards); }
void GrantManageLogins(DWORD* r) { Set(r, kRightManageLogins); }

void RevokeExportCustomers(DWORD* r) { Clear(r, kRightExportCustomers); }
void RevokeEditCustomers(DWORD* r) { Clear(r, kRightEditCustomers); }
void RevokeExportCards(DWORD* r) { Clear(r, kRightExportCards); }
void RevokeEditCards(DWORD* r) { Clear(r, kRightEditCards); }
void RevokeManageLogins(DWORD* r) { Clear(r, kRightManageLogins); }
