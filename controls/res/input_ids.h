// Resource ids of the input area (input.rc).
#pragma once

// The one- or two-line text input.
#define IDD_INPUT 137
#define IDC_INPUT_PROMPT1 1034
#define IDC_INPUT_PROMPT2 1035
#define IDC_INPUT_EDIT1 1036
#define IDC_INPUT_EDIT2 1037

// The date input.
#define IDD_DATEINPUT 141
#define IDC_DATEINPUT_EXTRA 1046
#define IDC_DATEINPUT_PICKER 1047
#define IDC_DATEINPUT_PROMPT 1048
#define IDC_DATEINPUT_TODAY 1184

// The pick-from-list input.
#define IDD_INPUT_COMBOBOX 242
#define IDC_INPUT_COMBOBOX_LIST 1039
#define IDC_INPUT_COMBOBOX_PROMPT 1161

// The birthday input (solar or lunar).
#define IDD_INPUT_SHENGRI 255
#define IDC_SHENGRI_PICKER 1047
#define IDC_SHENGRI_CALENDAR 1069
#define IDC_SHENGRI_KIND 1188
#define IDC_SHENGRI_NOT_FILLED 1189
