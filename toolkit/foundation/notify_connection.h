// The toolkit's publish/subscribe link: an object that raises events owns a
// connection, objects that want them derive from CKTNotifySink and advise the
// connection for one event code at a time. A send calls every sink advised
// for the code in advising order; it is re-entrant and tolerates sinks that
// unadvise, or are advised, while it walks the list.
#pragma once

#include "platform/afx/afx.h"
#include "platform/afx/afx_sync.h"
#include "platform/afx/afx_templ.h"
#include "platform/afx/afx_win.h"

class CKTNotifySink;

// Connection ids are the descriptors' addresses, so they are pointer-sized
// here: unique for as long as the descriptor lives, on every connection.
typedef DWORD_PTR KTNOTIFY_CONNECTION_ID;

class CKTNotifyConnection : public CCmdTarget {
 public:
  struct KTConnectionEntry {
    DWORD dwEvent;
    CKTNotifySink* pSink;
    KTNOTIFY_CONNECTION_ID dwConnectionId;
  };

  // A lock that locks nothing: the single-thread connection's guard.
  class CEmptySyncObject : public CSyncObject {
   public:
    CEmptySyncObject() : CSyncObject("KTEmptySyncObject") {}
    BOOL Lock(DWORD = INFINITE) override { return TRUE; }
    BOOL Unlock() override { return TRUE; }
    BOOL Unlock(LONG, LPLONG = nullptr) override { return TRUE; }
  };

  CKTNotifyConnection();
  ~CKTNotifyConnection() override;

  // 0 when the descriptor cannot be allocated.
  KTNOTIFY_CONNECTION_ID Advise(DWORD dwEvent, CKTNotifySink* pSink);
  void Unadvise(KTNOTIFY_CONNECTION_ID dwConnectionId);
  int FindConnection(KTNOTIFY_CONNECTION_ID dwConnectionId);
  void RemoveAll();
  // TRUE when some sink was advised for the code when the send began.
  BOOL SendEvent(DWORD dwEvent, DWORD dwParam1 = 0, DWORD dwParam2 = 0, DWORD dwParam3 = 0);

  virtual CSyncObject* GetSyncObject() { return &m_noLock; }

  INT_PTR GetConnectionCount() const { return m_connections.GetSize(); }

 protected:
  CArray<KTConnectionEntry*, KTConnectionEntry*> m_connections;
  CArray<KTConnectionEntry, const KTConnectionEntry&> m_sendQueue;
  int m_sendQueueCount = 0;
  CEmptySyncObject m_noLock;
};

// The connection for several threads: its lists are guarded by a critical
// section; sinks are still called on the sending thread, with the lock free.
class CKTNotifyConnectionMT : public CKTNotifyConnection {
 public:
  CKTNotifyConnectionMT() = default;
  CSyncObject* GetSyncObject() override { return &m_cs; }

 protected:
  CCriticalSection m_cs;
};

class CKTNotifySink {
 public:
  struct ADVISE_DESCRIPTOR {
    DWORD dwEvent;
    CKTNotifyConnection* pConnection;
    KTNOTIFY_CONNECTION_ID dwConnectionId;
  };

  CKTNotifySink() = default;
  virtual ~CKTNotifySink();
  CKTNotifySink(const CKTNotifySink&) = delete;
  CKTNotifySink& operator=(const CKTNotifySink&) = delete;

  virtual void OnEvent(DWORD dwEvent, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3) = 0;

  // Keeps a reference on the connection for as long as the advice holds.
  KTNOTIFY_CONNECTION_ID Advise(CKTNotifyConnection* pConnection, DWORD dwEvent);
  BOOL Unadvise(KTNOTIFY_CONNECTION_ID dwConnectionId);
  void UnadviseAll();

 protected:
  CMap<KTNOTIFY_CONNECTION_ID, KTNOTIFY_CONNECTION_ID, ADVISE_DESCRIPTOR, const ADVISE_DESCRIPTOR&>
      m_adviseSinks;
};

// The ready-made sink an owner embeds as a member: each event code maps to a
// method of the owner, called with the code and the first two parameters.
template <class TOwner>
class CKTNotifySinkImpl : public CKTNotifySink {
 public:
  typedef void (TOwner::*HANDLER)(DWORD dwEvent, DWORD dwParam1, DWORD dwParam2);

  explicit CKTNotifySinkImpl(TOwner* pOwner = nullptr) : m_pOwner(pOwner) {}
  void SetOwner(TOwner* pOwner) { m_pOwner = pOwner; }

  KTNOTIFY_CONNECTION_ID Advise(CKTNotifyConnection* pConnection, DWORD dwEvent, HANDLER pfnHandler) {
    m_handlers.SetAt(dwEvent, pfnHandler);
    return CKTNotifySink::Advise(pConnection, dwEvent);
  }

  void OnEvent(DWORD dwEvent, DWORD dwParam1, DWORD dwParam2, DWORD) override {
    HANDLER pfn = nullptr;
    if (m_pOwner && m_handlers.Lookup(dwEvent, pfn) && pfn) (m_pOwner->*pfn)(dwEvent, dwParam1, dwParam2);
  }

 protected:
  TOwner* m_pOwner;
  CMap<DWORD, DWORD, HANDLER, HANDLER> m_handlers;
};

// The registered message of thread-delivering sinks.
extern const UINT KT_WM_SINK_EVENT_POSTED;

// The hidden window a thread-delivering sink posts its events to; the sink
// supplies the handler.
class CKTNotifySinkImplMTMsgWnd : public CWnd {
 public:
  CKTNotifySinkImplMTMsgWnd() = default;

  virtual LRESULT OnInterThreadEvent(WPARAM wParam, LPARAM lParam) = 0;
  virtual BOOL CreateMsgWnd();

  DECLARE_MESSAGE_MAP()
};
