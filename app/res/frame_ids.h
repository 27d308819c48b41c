// Resource ids of the frame area (frame.rc): the frame's menu and the two
// dialogs its commands open that belong to the application core, the user
// management and the help window.
#pragma once

// The menu bar (menu IDR_MAINFRAME, 134, in resource.h): the commands in menu
// order.
#define ID_MENU_USERS 32807
#define ID_MENU_COMPACT_DB 32851
#define ID_MENU_EXIT 32776
#define ID_MENU_STAFF_SHOP 32783
#define ID_MENU_STAFF_MAKEUP 32784
#define ID_MENU_STAFF_GOWN 32785
#define ID_MENU_STAFF_PHOTOGRAPHER 32786
#define ID_MENU_STAFF_PROOF 32787
#define ID_MENU_STAFF_LAYOUT 32828
#define ID_MENU_STAFF_RETOUCH 32788
#define ID_MENU_STAFF_MANAGER 32789
#define ID_MENU_STAFF_PICKUP 32790
#define ID_MENU_STAFF_FITTING 32832
#define ID_MENU_PACKAGES 32793
#define ID_MENU_COSTUMES 32830
#define ID_MENU_SOURCES 32823
#define ID_MENU_SERVICES 32842
#define ID_MENU_SCENIC_SPOTS 32846
#define ID_MENU_ARRIVED_PRODUCTS 32827
#define ID_MENU_CARD_LEVELS 32800
#define ID_MENU_POINTS_RATE 32810
#define ID_MENU_SMS_TEMPLATES 32820
#define ID_MENU_SMS_SPEED 32848
#define ID_MENU_SMS_QUEUE 32854
#define ID_MENU_COLUMNS 32808
#define ID_MENU_HELP_TOPICS 40001
#define ID_MENU_ABOUT 40002
// The second help page; the help window serves it, the menu offers no item.
#define ID_MENU_HELP_QYHC 32853

// User management (dlg_userm).
// The About box and its picture (99 by 95 pixels).
#define IDD_ABOUTBOX 100
#define IDB_ABOUT 169
#define IDC_ABOUT_TEXT 1100
#define IDD_DLG_USERM 159
#define IDC_USERM_LIST 1001
#define IDC_USERM_PASSWORD 4
#define IDC_USERM_DELETE 3
#define IDC_USERM_EDIT_CUSTOMERS 1085
#define IDC_USERM_EXPORT_CUSTOMERS 1083
#define IDC_USERM_EDIT_CARDS 1087
#define IDC_USERM_EXPORT_CARDS 1086
#define IDC_USERM_MANAGE_LOGINS 1084

// The help window (dlg_help) with its browser.
#define IDD_DLG_HELP 224
#define IDC_HELP_BROWSER 1135
