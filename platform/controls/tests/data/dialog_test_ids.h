// Ids of the dialogs the dialog-manager tests build from their own program.
#define IDD_ORDER 3001
#define IDD_BARE 3002
#define IDD_ACTIVEX 3003
#define IDD_NESTED 3004
#define IDD_PAGE 3005
#define IDC_NAME 3101
#define IDC_PACKAGE 3102
#define IDC_CASH 3103
#define IDC_CARD 3104
#define IDC_POINTS 3105
#define IDC_URGENT 3106
#define IDC_NOTE 3107
#define IDC_CALENDAR 3108
#define IDC_PAGE_EDIT 3109
#define IDC_AFTER 3110
