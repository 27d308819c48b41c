// Resource ids of the contact area (contact.rc): the follow-up page with its
// searches and entry dialog, the SMS compose page, templates, queue window
// and speed setting, and the prospects page with its search and entry dialog.
#pragma once

#include "app/res/commands_ids.h"

// The follow-up page (dlg_dianhuahuifang) and the entry of one call
// (dlg_dianhuahuifanginput).
#define IDD_DLG_DIANHUAHUIFANG 176
#define IDC_DIANHUA_LIST 1001

#define IDD_DLG_DIANHUAHUIFANGINPUT 179
#define IDC_DIANHUAINPUT_HUSBAND 1099
#define IDC_DIANHUAINPUT_WIFE 1057
#define IDC_DIANHUAINPUT_CALLER 1088
#define IDC_DIANHUAINPUT_CONTENT 1096
#define IDC_DIANHUAINPUT_OPINION 1097
#define IDC_DIANHUAINPUT_REMARK 1098

// The follow-up search (dlg_dianhuafind) and the follow-up coverage search
// (dlg_listcallfind) share the period controls.
#define IDD_DLG_DIANHUAFIND 178
#define IDD_DLG_LISTCALLFIND 180
#define IDC_CALLFIND_TO_TIME 1049
#define IDC_CALLFIND_FROM_TIME 1069
#define IDC_CALLFIND_TO_DATE 1048
#define IDC_CALLFIND_FROM_DATE 1067
#define IDC_CALLFIND_KEYWORD 1057
#define IDC_CALLFIND_FIELD 1068
#define IDC_CALLFIND_SEARCH 3
#define IDC_CALLFIND_RECENT 1071
#define IDC_CALLFIND_CALLED 3
#define IDC_CALLFIND_NOT_CALLED 4

// The SMS compose page (dlg_msgsend).
#define IDD_DLG_MSGSEND 198
#define IDC_MSGSEND_LIST 1001
#define IDC_MSGSEND_DELETE 1119

// The SMS templates and composer (dlg_msg_m) and one template (Dlg_MsgEdit).
#define IDD_DLG_MSG_M 202
#define IDC_MSG_TEMPLATES 1116
#define IDC_MSG_CONTENT 1117
#define IDC_MSG_ADD 1092
#define IDC_MSG_EDIT 1070
#define IDC_MSG_DELETE 1093
#define IDC_MSG_COUNTER 1192

#define IDD_DLG_MSGEDIT 203
#define IDC_MSGEDIT_CONTENT 1117
#define IDC_MSGEDIT_TITLE 1118

// The SMS queue window (dlg_ShortMsgDengDai) and its menus.
#define IDD_DLG_SHORTMSGDENGDAI 249
#define IDC_SMSQUEUE_SENDING 1001
#define IDC_SMSQUEUE_FAILED 1171
#define IDC_SMSQUEUE_TABS 1000
#define IDC_SMSQUEUE_NOTE 1002
#define IDR_SMSQUEUE_MENU 250
#define ID_SMSQUEUE_CANCEL 32844
#define ID_SMSQUEUE_RESEND 32845
#define ID_SMSQUEUE_DELETE 3

// The SMS send interval (dlg_msgsendspeedset).
#define IDD_DLG_MSGSENDSPEEDSET 252
#define IDC_SPEED_SECONDS 1087
#define IDC_SPEED_OK 1174

// The prospects page (dlg_zhun_gu_ke), its search (dlg_zhun_gu_ke_find) and
// one prospect (dlg_zhun_gu_ke_input).
#define IDD_DLG_ZHUN_GU_KE 257
#define IDC_PROSPECT_LIST 1001

#define IDD_DLG_ZHUN_GU_KE_FIND 258
#define IDC_PROSPECTFIND_KEYWORD 1057
#define IDC_PROSPECTFIND_FIELD 1068
#define IDC_PROSPECTFIND_RECENT 1064

#define IDD_DLG_ZHUN_GU_KE_INPUT 259
#define IDC_PROSPECTINPUT_HUSBAND 1019
#define IDC_PROSPECTINPUT_WIFE 1015
#define IDC_PROSPECTINPUT_HUSBAND_MOBILE 1089
#define IDC_PROSPECTINPUT_WIFE_MOBILE 1090

// The follow-up list's menu: delete, add to the print list.
#define IDR_FOLLOW_UP_MENU 164
#define ID_FOLLOW_UP_ADD_TO_PRINT 32813
