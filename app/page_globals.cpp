/*
 * Defines the variables the pages share, with the values they hold before start-up or a page
 * changes them: null pointers, cleared guards and three of the four reload flags set.
 */
#include "app/page_globals.h"

int g_nCurrentTab = 0;
BYTE g_bReloadCustomers = 0;
BYTE g_bReloadCards = 1;
BYTE g_bReloadFollowUps = 1;
BYTE g_bReloadProspects = 1;
BYTE g_bCardIssuing = 0;
BYTE g_bTimerBusy = 0;
CSmsHttpClient* g_pSmsGateway = nullptr;
int g_nSmsModemPort = -1;

CListCtrl* g_pCustomerList = nullptr;
CListCtrl* g_pCardList = nullptr;
CListCtrl* g_pReferrerList = nullptr;
CListCtrl* g_pFollowUpList = nullptr;
CListCtrl* g_pProspectList = nullptr;
dlg_msgsend* g_pSmsComposePage = nullptr;
StaffList* g_pStaffLists = nullptr;

int g_bPrintReceipt = 0;
int g_bPrintOrder = 0;
int g_bSmsToReferrer = 0;
int g_bPrintVoucher = 0;
