// Resource ids of the reports area (reports.rc): the statistics pages, the
// order print list with its preview, and the order and voucher printing.
#pragma once

#include "app/res/commands_ids.h"

// The three statistics pages: staff comparison (Dlg_YuanGongYeJi),
// individual results (dlg_YingLouYeJi) and customer sources
// (dlg_laiyuanfenxi).
#define IDD_DLG_YUANGONGYEJI 212
#define IDD_DLG_YINGLOUYEJI 213
#define IDD_DLG_LAIYUANFENXI 244
#define IDC_STATS_DATE 1126
#define IDC_STATS_CHART 1127
#define IDC_STATS_DATE_LABEL 1130
#define IDC_STATS_ROLE_LABEL 1131
#define IDC_STATS_ROLE 1039
#define IDC_STATS_YEAR_LABEL 1129
#define IDC_STATS_STAFF_LABEL 1130
#define IDC_STATS_STAFF 1128

// The order print list (dlg_printdata) and its preview (PRINT_VIEW).
#define IDD_DLG_PRINTDATA 162
#define IDC_PRINTDATA_LIST 1001

#define IDD_PRINT_VIEW 151
#define IDC_PRINTVIEW_ZOOM_IN 1046
#define IDC_PRINTVIEW_ZOOM_OUT 1047
#define IDC_PRINTVIEW_ZOOM 1085
#define IDC_PRINTVIEW_PAGE 1039
#define IDC_PRINTVIEW_TOTALS 1165

// Order and voucher printing (dlg_print_dingdan).
#define IDD_DLG_PRINT_DINGDAN 240
#define IDC_DINGDAN_ZOOM 1157

// The print list's menu, which the SMS compose page shares.
#define IDR_PRINT_LIST_MENU 163
