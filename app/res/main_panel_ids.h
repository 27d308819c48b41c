// Resource ids of the main panel area (main_panel.rc): the panel that fills
// the frame's view, its banner picture and the tray icon's menu.
#pragma once

#define IDD_DLG_MAIN 129
#define IDC_MAIN_BANNER 1100
#define IDC_MAIN_FLASH 1109
#define IDC_MAIN_NEW_SMS 1115
#define IDC_MAIN_TABS 1000
#define IDC_MAIN_READER 1165
#define IDC_MAIN_GATEWAY 1166
#define IDC_MAIN_BALANCE 1191
// The banner across the top, 780 by 69 pixels.
#define IDB_MAIN_BANNER 170

// The tray icon's menu: its first pop-up holds exit and maximise.
#define IDR_TRAY_MENU 152
#define ID_TRAY_EXIT 32806
#define ID_TRAY_MAXIMIZE 32805
