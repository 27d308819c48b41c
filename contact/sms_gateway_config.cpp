#include "contact/sms_gateway_config.h"

// The gateway's host is ours to choose; the account is the studio's default.
CString g_strSmsHost = "sms.lumora-velvetline.cn";
CString g_strSmsUser = "qzj";
CString g_strSmsPassword = "qzj";
