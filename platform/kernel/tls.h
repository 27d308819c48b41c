// Thread-local storage slots (TlsAlloc and friends). A slot's value is null
// on every thread until that thread sets it; freed slots are reused.
#pragma once

#include "platform/base/wintypes.h"

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)
#define TLS_MINIMUM_AVAILABLE 64

DWORD TlsAlloc();
LPVOID TlsGetValue(DWORD dwTlsIndex);
BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);
BOOL TlsFree(DWORD dwTlsIndex);
