// Definitions of the application module's globals with their load-time values.
#include "app/app_globals.h"

CString g_strVersion = "7.0.2.2";
CString g_strDbVersion = "未知版本";
