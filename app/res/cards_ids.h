// Resource ids of the cards area (cards.rc): the membership-card and referrer
// pages with their search strips, the card, level, points and redemption
// dialogs, and the card issuing wizard.
#pragma once

#include "app/res/commands_ids.h"

// The card page (dlg_kawnd) and its search strip (dlg_kafind).
#define IDD_DLG_KAWND 142
#define IDC_KAWND_LIST 1001

#define IDD_DLG_KAFIND 150
#define IDC_KAFIND_KEYWORD 1057
#define IDC_KAFIND_FIELD 1068
#define IDC_KAFIND_OPERATOR 1104
#define IDC_KAFIND_RECENT 1071
#define IDC_KAFIND_UPGRADE 1069
#define IDC_KAFIND_REDEEM 1046
#define IDC_KAFIND_RESHOOT 1185

// The referrer page (dlg_tuijianren) and its search strip (dlg_tuijianfind).
#define IDD_DLG_TUIJIANREN 174
#define IDC_TUIJIANREN_LIST 1001

#define IDD_DLG_TUIJIANFIND 175
#define IDC_TUIJIANFIND_KEYWORD 1057
#define IDC_TUIJIANFIND_FIELD 1068
#define IDC_TUIJIANFIND_OPERATOR 1104
#define IDC_TUIJIANFIND_SEARCH 6
#define IDC_TUIJIANFIND_REDEEM 1046
#define IDC_TUIJIANFIND_UPGRADE 1069
#define IDC_TUIJIANFIND_RECENT 1071

// One card (dlg_kaedit).
#define IDD_DLG_KAEDIT 146
#define IDC_KAEDIT_HUSBAND 1056
#define IDC_KAEDIT_WIFE 1057
#define IDC_KAEDIT_CARD 1031
#define IDC_KAEDIT_SERIAL 1091
#define IDC_KAEDIT_HUSBAND_PHONE 1020
#define IDC_KAEDIT_WIFE_PHONE 1017
#define IDC_KAEDIT_LEVEL 1042
#define IDC_KAEDIT_UPGRADE_HINT 1086
#define IDC_KAEDIT_RESHOOT_DATE 1182
#define IDC_KAEDIT_RESHOOT_HINT 1183
#define IDC_KAEDIT_ISSUE 1046

// The card levels (dlg_kaleixing) and one rule (dlg_editup).
#define IDD_DLG_KALEIXING 143
#define IDC_KALEIXING_LIST 1001
#define IDC_KALEIXING_ADD 1124
#define IDC_KALEIXING_DELETE 1048
#define IDC_KALEIXING_EDIT 1049

#define IDD_DLG_EDITUP 145
#define IDC_EDITUP_NAME 1042
#define IDC_EDITUP_POINTS 1052
#define IDC_EDITUP_REFERRALS 1053
#define IDC_EDITUP_SINGLE_AMOUNT 1054

// A card's points history (dlg_ka_zengjian_jifen) and one adjustment
// (dlg_ka_add_jifen).
#define IDD_DLG_KA_ZENGJIAN_JIFEN 233
#define IDC_JIFEN_GROUP 1139
#define IDC_JIFEN_LIST 1001
#define IDC_JIFEN_CARD 1031
#define IDC_JIFEN_HUSBAND 1019
#define IDC_JIFEN_WIFE 1015
#define IDC_JIFEN_POINTS 1052
#define IDC_JIFEN_CARD_LABEL 1142
#define IDC_JIFEN_HUSBAND_LABEL 1140
#define IDC_JIFEN_WIFE_LABEL 1141
#define IDC_JIFEN_POINTS_LABEL 1137
#define IDC_JIFEN_ADD 1138
#define IDC_JIFEN_DEDUCT 1143
#define IDC_JIFEN_REDEEM 1077

#define IDD_DLG_KA_ADD_JIFEN 232
#define IDC_ADDJIFEN_AMOUNT 1140
#define IDC_ADDJIFEN_REASON 1141
#define IDC_ADDJIFEN_REASON_GROUP 1180
#define IDC_ADDJIFEN_DATE 1088
#define IDC_ADDJIFEN_OPERATOR 1089
#define IDC_ADDJIFEN_AMOUNT_LABEL 1179

// A redemption (dlg_huikuiedit).
#define IDD_DLG_HUIKUIEDIT 157
#define IDC_HUIKUI_CARD 1031
#define IDC_HUIKUI_DATE 1074
#define IDC_HUIKUI_KIND 1079
#define IDC_HUIKUI_CASH 1078
#define IDC_HUIKUI_CASH_LABEL 1082
#define IDC_HUIKUI_GOODS 1080
#define IDC_HUIKUI_GOODS_GROUP 1081
#define IDC_HUIKUI_POINTS 1077
#define IDC_HUIKUI_CURRENT 1075
#define IDC_HUIKUI_OPERATOR 1076

// The points rate (dlg_setduihuan).
#define IDD_DLG_SETDUIHUAN 168
#define IDC_SETDUIHUAN_RATE 1087

// The card issuing wizard (dlg_CreateICCard).
#define IDD_DLG_CREATEICCARD 248
#define IDC_ICCARD_NUMBER 1031
#define IDC_ICCARD_HUSBAND 1088
#define IDC_ICCARD_WIFE 1166
#define IDC_ICCARD_MEMBER_COUNT 1167
#define IDC_ICCARD_REFERRER_COUNT 1168

// Right-button menus: the level rules and the card lists.
#define IDR_LEVEL_MENU 144
#define IDR_CARD_MENU 145
#define ID_CARD_POINTS 32821
#define ID_CARD_CONSUMPTION 32825
