// The logged-in user and the rights word that decides, everywhere in the
// program, what that user may export, edit and manage. Written once by the
// login.
#pragma once

#include "platform/base/wintypes.h"

// Bits of the rights word.
enum UserRight : DWORD {
  kRightExportCustomers = 0x01,
  kRightEditCustomers = 0x02,
  kRightExportCards = 0x04,
  kRightEditCards = 0x08,
  kRightManageLogins = 0x10,
  // Set for everybody who logged in, so that the word is never 0 then.
  kRightLoggedIn = 0x20,
};

// Longest user name in bytes (GBK); the field holds it with its terminator.
constexpr int kMaxUserNameBytes = 20;

extern char g_szUserName[kMaxUserNameBytes + 1];
extern DWORD g_dwRights;

// Each gives its bit of *rights as 0 or 1.
int CanExportCustomers(const DWORD* rights);
int CanEditCustomers(const DWORD* rights);
int CanExportCards(const DWORD* rights);
int CanEditCards(const DWORD* rights);
int CanManageLogins(const DWORD* rights);

void GrantExportCustomers(DWORD* rights);
void GrantEditCustomers(DWORD* rights);
void GrantExportCards(DWORD* rights);
void GrantEditCards(DWORD* rights);
void GrantManageLogins(DWORD* rights);

void RevokeExportCustomers(DWORD* rights);
void RevokeEditCustomers(DWORD* rights);
void RevokeExportCards(DWORD* rights);
void RevokeEditCards(DWORD* rights);
void RevokeManageLogins(DWORD* rights);
