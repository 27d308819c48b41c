// Resource ids of the startup area (startup.rc): the splash and the login,
// the program's icon and hand cursor, the splash picture and the small icons
// of the application root's image list.
#pragma once

// The splash (the initialisation thread runs behind it).
#define IDD_TAMS_DIALOG 102
#define IDC_SPLASH_WELCOME 1
#define IDC_SPLASH_CANCEL 2
// Its picture, a PNG with alpha (type "PNG").
#define IDR_SPLASH_PNG 247

// The login.
#define IDD_LOGIN 131
#define IDC_LOGIN_USER 1002
#define IDC_LOGIN_PASSWORD 1003
#define IDC_LOGIN_HINT 1048
#define IDC_LOGIN_USER_LABEL 1131
#define IDC_LOGIN_PASSWORD_LABEL 1132
#define IDC_LOGIN_PICTURE 1133
#define IDB_LOGIN 191

// The hand cursor of the print preview.
#define IDC_HAND_CURSOR 164

// The application root's icons: the tree root, a category, an area, the
// costumes by style (男式, 女式, 男女通用), and four marks.
#define IDI_TREE_ROOT 208
#define IDI_TREE_CATEGORY 185
#define IDI_TREE_AREA 207
#define IDI_COSTUME_MALE 205
#define IDI_COSTUME_FEMALE 181
#define IDI_COSTUME_UNISEX 184
#define IDI_MARK_BLUE 210
#define IDI_MARK_GREEN 211
#define IDI_MARK_GREY 182
#define IDI_MARK_RED 254
