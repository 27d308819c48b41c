// Process-wide state through which the pages reach one another: the reload
// flags a page sets when it changed data another page shows, the card-reader
// and timer guards of the main panel, and the pointers to the pages' lists
// and side windows, which stay null until the page that owns them has
// initialised and are null again once it is gone.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CListCtrl;
class CSmsHttpClient;
class dlg_msgsend;
struct StaffList;

// ---- main panel ----
// Index of the tab the main panel showed last.
extern int g_nCurrentTab;
// Set by whoever changes data a page shows; the panel clears a flag and
// reloads its page when the page's tab is shown. The customer page loads
// itself once after its creation, the other three start flagged.
extern BYTE g_bReloadCustomers;
extern BYTE g_bReloadCards;
extern BYTE g_bReloadFollowUps;
extern BYTE g_bReloadProspects;
// A dialog owns the card reader: the panel's poll stays idle while set.
extern BYTE g_bCardIssuing;
// Re-entry guard of the panel's timer handler.
extern BYTE g_bTimerBusy;
// The SMS gateway object, created by start-up.
extern CSmsHttpClient* g_pSmsGateway;
// Settings key 短信猫端口 as read at start, -1 when missing.
extern int g_nSmsModemPort;

// ---- lists and windows the pages publish at their initialisation ----
// The loaders reach the customer and card pages themselves through their
// singletons (dlg_clientdata, dlg_kawnd).
extern CListCtrl* g_pCustomerList;  // customer page
extern CListCtrl* g_pCardList;      // card page
extern CListCtrl* g_pReferrerList;  // referrer page
extern CListCtrl* g_pFollowUpList;  // follow-up page
extern CListCtrl* g_pProspectList;  // prospects page
extern dlg_msgsend* g_pSmsComposePage;
// The twelve staff and lookup lists, allocated by start-up.
extern StaffList* g_pStaffLists;

// ---- option flags of dbset, read by start-up ----
// 打印小票, 打印订单, 给推荐人短信, 打印凭证: the defaults of the customer
// dialog's print and message options; 0 when their rows are missing.
extern int g_bPrintReceipt;
extern int g_bPrintOrder;
extern int g_bSmsToReferrer;
extern int g_bPrintVoucher;
