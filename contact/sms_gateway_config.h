// Where the SMS web gateway is and the account the program uses there. Set
// at load and not changed while the program runs.
//
// The environment variable TAMS_SMS_GATEWAY, read at load as "host" or
// "host:port", points a run at another gateway (a stub on this machine, for
// instance "127.0.0.1:8080").
#pragma once

#include "platform/base/cstring.h"

extern CString g_strSmsHost;
extern CString g_strSmsUser;
extern CString g_strSmsPassword;
// The gateway's port.
extern int g_nSmsPort;

// The name of the environment variable read at load.
inline constexpr const char* kSmsGatewayVariable = "TAMS_SMS_GATEWAY";
constexpr int kDefaultSmsPort = 80;

// Splits "host" or "host:port" into its parts; false (nothing changed) for
// an empty host or a port that is not a number from 1 to 65535.
bool ParseSmsGatewaySetting(const char* text, CString* host, int* port);
