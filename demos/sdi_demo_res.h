// Resource ids of the SDI demo (sdi_demo.rc).
#pragma once

#define IDR_SDIDEMO 310
#define IDD_SDIDEMO_PANEL 311
#define IDC_SDIDEMO_NAME 3101
#define IDC_SDIDEMO_PHONE 3102
#define IDC_SDIDEMO_ADD 3103
#define IDC_SDIDEMO_LIST 3104
