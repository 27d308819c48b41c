// Where the SMS web gateway is and the account the program uses there. Set
// at load and not changed while the program runs.
#pragma once

#include "platform/base/cstring.h"

extern CString g_strSmsHost;
extern CString g_strSmsUser;
extern CString g_strSmsPassword;
