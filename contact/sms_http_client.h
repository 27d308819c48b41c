// The client of the SMS web gateway. One object exists for the run (created
// by start-up in g_pSmsGateway); its requests block until the gateway
// answers, so they run on the SMS worker thread only.
#pragma once

#include "platform/afx/afx_sync.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CSmsHttpClient {
 public:
  CSmsHttpClient();
  ~CSmsHttpClient();
  CSmsHttpClient(const CSmsHttpClient&) = delete;
  CSmsHttpClient& operator=(const CSmsHttpClient&) = delete;

  // The gateway needs no connection of its own: the port is not used and
  // the result is the empty text, which callers read as success.
  CString Connect(int port);

 private:
  DWORD m_reserved[2] = {};  // not used by the client itself
  CCriticalSection m_lock;
};
