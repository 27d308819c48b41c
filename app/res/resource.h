// Resource ids of the program's own resources (tams.rc). Later parts add
// their dialogs, menus, icons and images here.
#pragma once

// The COM server's registry script (type "REGISTRY").
#define IDR_TAMS 103
// The icon of the frame, the main panel and the tray.
#define IDR_APPICON 128
// The single-document template: the frame's menu and document strings.
#define IDR_MAINFRAME 134

// The class library's standard strings the program uses.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_ALLFILTER 0xF002

// The dialog demo.
#define IDD_DEMO_DIALOG 200
#define IDC_DEMO_GROOM 1001
#define IDC_DEMO_BRIDE 1002
#define IDC_DEMO_PACKAGE 1003
#define IDC_DEMO_SOLAR 1004
#define IDC_DEMO_LUNAR 1005
#define IDC_DEMO_SMS 1006

// The areas' own resources.
#include "controls/res/controls_ids.h"
#include "controls/res/input_ids.h"
#include "controls/res/progress_ids.h"
#include "app/res/startup_ids.h"
#include "app/res/commands_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/main_panel_ids.h"
#include "app/res/records_ids.h"
#include "app/res/cards_ids.h"
#include "app/res/contact_ids.h"
#include "app/res/reports_ids.h"
