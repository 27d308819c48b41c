// Column records: per list grid a table that names each database column,
// its caption, widths, kind of value and whether the list shows it. The list
// loaders, the column chooser, the edit dialogs and printing all work from
// these tables; the current values carry one record between a page and its
// edit dialog.
#pragma once

#include "platform/base/cstring.h"

// Kinds of value a column holds; they decide how the edit dialog enters it.
enum ColumnKind {
  kColText = 0,
  kColNumber = 1,
  kColDate = 2,      // yyyy-mm-dd; 1940-01-01 means never entered
  kColPickList = 3,
  kColPackage = 4,   // the package's content lines
  kColLookupSet = 5, // several lookup names joined by "|"
  kColCostume = 6,
};

// One column of a list.
struct ColumnDef {
  int nIndex = 0;
  char szCaption[21] = {};
  char szField[21] = {};
  int nWidth = 0;       // list width in pixels; 0 keeps the key column out of sight
  int nKind = 0;        // ColumnKind
  int bShown = 0;
  int nPrintWidth = 0;  // width in the print list
  CString strValue;     // the current record's value of this column
  int bEarlyStage = 0;  // customer table: column of the ordering and shooting stage
};

constexpr int kColCustomerCount = 60;
constexpr int kColCardCount = 13;
constexpr int kColFollowUpCount = 8;
constexpr int kColProspectCount = 5;
constexpr int kColPointsDetailCount = 6;
constexpr int kColCardLevelCount = 5;
constexpr int kColRedeemCount = 9;
constexpr int kColProductCount = 6;
constexpr int kColSmsQueueCount = 6;

extern ColumnDef g_ColCustomer[kColCustomerCount];        // list
extern ColumnDef g_ColCard[kColCardCount];                // 会员卡
extern ColumnDef g_ColFollowUp[kColFollowUpCount];        // 电话回访
extern ColumnDef g_ColProspect[kColProspectCount];        // 准顾客
extern ColumnDef g_ColPointsDetail[kColPointsDetailCount];// 会员卡积分详情
extern ColumnDef g_ColCardLevel[kColCardLevelCount];      // 升级需求
extern ColumnDef g_ColRedeem[kColRedeemCount];            // 回馈记录
extern ColumnDef g_ColProduct[kColProductCount];          // 已到产品
extern ColumnDef g_ColSmsQueue[kColSmsQueueCount];        // 短信发送队列

// The start-up thread's fillers, each writing every field it owns of every
// entry of its table; true on success. Running one twice leaves the same
// table.
bool FillProspectColumns();
bool FillPointsDetailColumns();
bool FillFollowUpColumns();
bool FillRedeemColumns();
bool FillCardLevelColumns();
bool FillCardColumns();
bool FillCustomerColumns();
// The two tables that their windows fill when they are created: the
// arrived-products query and the SMS queue window.
bool FillProductColumns();
bool FillSmsQueueColumns();
