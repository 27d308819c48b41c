// Sends copy the matching descriptors onto a shared stack first and call the
// sinks from the copies, checking before each call that the advice still
// holds: a handler may unadvise any sink, advise new ones or send again, and
// a nested send takes the stack entries above the outer one's.
#include "toolkit/foundation/notify_connection.h"

#include <new>

#include "toolkit/foundation/registered_messages.h"

const UINT KT_WM_SINK_EVENT_POSTED = KTGetNotifySinkMessage();

namespace {

// Holds the connection's lock for a scope.
class ScopedLock {
 public:
  // Locks nest on one thread: Unadvise holds one while FindConnection takes another, so the object
  // behind p must allow that, as a critical section does.
  explicit ScopedLock(CSyncObject* p) : p_(p) { p_->Lock(); }
  ~ScopedLock() { p_->Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CSyncObject* p_;
};

}  // namespace

// ---- Connection

CKTNotifyConnection::CKTNotifyConnection() = default;

// During destruction the virtual GetSyncObject resolves to this class's version, so RemoveAll
// takes the empty lock; a derived class's lock member is already gone.
CKTNotifyConnection::~CKTNotifyConnection() { RemoveAll(); }

KTNOTIFY_CONNECTION_ID CKTNotifyConnection::Advise(DWORD dwEvent, CKTNotifySink* pSink) {
  ScopedLock lock(GetSyncObject());
  KTConnectionEntry* pDesc = new (std::nothrow) KTConnectionEntry;
  if (!pDesc) return 0;
  pDesc->dwEvent = dwEvent;
  pDesc->pSink = pSink;
  // The entry's address serves as its id. Advising the same sink twice for one event makes two
  // entries, and the sink is called twice.
  pDesc->dwConnectionId = reinterpret_cast<KTNOTIFY_CONNECTION_ID>(pDesc);
  try {
    m_connections.Add(pDesc);
  } catch (CException* e) {
    e->Delete();
    // The array did not take the entry, so it is still owned here.
    delete pDesc;
    return 0;
  }
  return pDesc->dwConnectionId;
}

void CKTNotifyConnection::Unadvise(KTNOTIFY_CONNECTION_ID dwConnectionId) {
  ScopedLock lock(GetSyncObject());
  try {
    int i = FindConnection(dwConnectionId);
    if (i < 0) return;
    delete m_connections[i];
    m_connections.RemoveAt(i);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

int CKTNotifyConnection::FindConnection(KTNOTIFY_CONNECTION_ID dwConnectionId) {
  ScopedLock lock(GetSyncObject());
  // Compares stored ids and never follows the one passed in, so an id whose entry has been deleted
  // may be asked about.
  for (INT_PTR i = 0; i < m_connections.GetSize(); ++i)
    if (m_connections[i]->dwConnectionId == dwConnectionId) return (int)i;
  return -1;
}

void CKTNotifyConnection::RemoveAll() {
  ScopedLock lock(GetSyncObject());
  for (INT_PTR i = 0; i < m_connections.GetSize(); ++i) delete m_connections[i];
  m_connections.RemoveAll();
}

BOOL CKTNotifyConnection::SendEvent(DWORD dwEvent, DWORD dwParam1, DWORD dwParam2, DWORD dwParam3) {
  CSyncObject* pLock = GetSyncObject();
  int nStart, nEnd;
  {
    ScopedLock lock(pLock);
    // A sink may drop the last outside reference while it is called.
    InternalAddRef();
    const INT_PTR n = m_connections.GetSize();
    // Makes room for the case that every connection matches: with 3 entries in use and 5
    // connections it grows to 8. It never shrinks here.
    if (m_sendQueue.GetSize() < n + m_sendQueueCount) m_sendQueue.SetSize(n + m_sendQueueCount);
    nStart = m_sendQueueCount;
    for (INT_PTR i = 0; i < n; ++i) {
      if (m_connections[i]->dwEvent != dwEvent) continue;
      m_sendQueue[m_sendQueueCount++] = *m_connections[i];
    }
    // With nStart 3 and two matches, the copies are at 3 and 4 and nEnd is 4; a nested send starts
    // at 5. Without a match nEnd is nStart - 1, so the loop does not run and the result is FALSE.
    nEnd = m_sendQueueCount - 1;
  }

  for (int j = nStart; j <= nEnd; ++j) {
    KTConnectionEntry desc;
    {
      ScopedLock lock(pLock);
      // Copied out under the lock, because a nested send may resize the queue and move its entries
      // while the sink runs.
      desc = m_sendQueue[j];
      if (FindConnection(desc.dwConnectionId) < 0) continue;
    }
    try {
      // An exception from one sink is swallowed, so the remaining sinks are still called and the
      // queue count and reference are still given back.
      desc.pSink->OnEvent(dwEvent, dwParam1, dwParam2, dwParam3);
    } catch (CException* e) {
      e->Delete();
    } catch (...) {
    }
  }

  {
    ScopedLock lock(pLock);
    m_sendQueueCount = nStart;
  }
  // May delete this object, so only locals are used after it.
  InternalRelease();
  return nEnd >= nStart;
}

// ---- Sink

CKTNotifySink::~CKTNotifySink() { UnadviseAll(); }

KTNOTIFY_CONNECTION_ID CKTNotifySink::Advise(CKTNotifyConnection* pConnection, DWORD dwEvent) {
  if (!pConnection) return 0;
  KTNOTIFY_CONNECTION_ID id = pConnection->Advise(dwEvent, this);
  if (!id) return 0;
  // One reference for each advice, given back by Unadvise or UnadviseAll.
  pConnection->InternalAddRef();
  ADVISE_DESCRIPTOR desc = {dwEvent, pConnection, id};
  m_adviseSinks.SetAt(id, desc);
  return id;
}

BOOL CKTNotifySink::Unadvise(KTNOTIFY_CONNECTION_ID dwConnectionId) {
  ADVISE_DESCRIPTOR desc;
  if (!m_adviseSinks.Lookup(dwConnectionId, desc)) return FALSE;
  m_adviseSinks.RemoveKey(dwConnectionId);
  desc.pConnection->Unadvise(dwConnectionId);
  // Comes last, since it may destroy the connection.
  desc.pConnection->InternalRelease();
  return TRUE;
}

void CKTNotifySink::UnadviseAll() {
  // Taken out of the map first: releasing may delete a connection whose
  // destruction reaches back into this sink.
  CArray<ADVISE_DESCRIPTOR, const ADVISE_DESCRIPTOR&> all;
  POSITION pos = m_adviseSinks.GetStartPosition();
  while (pos) {
    KTNOTIFY_CONNECTION_ID id;
    ADVISE_DESCRIPTOR desc;
    m_adviseSinks.GetNextAssoc(pos, id, desc);
    all.Add(desc);
  }
  m_adviseSinks.RemoveAll();
  for (INT_PTR i = 0; i < all.GetSize(); ++i) {
    all[i].pConnection->Unadvise(all[i].dwConnectionId);
    // A connection advised for three events appears three times and is released three times,
    // matching its references.
    all[i].pConnection->InternalRelease();
  }
}

// ---- Message window

BEGIN_MESSAGE_MAP(CKTNotifySinkImplMTMsgWnd, CWnd)
ON_REGISTERED_MESSAGE(KT_WM_SINK_EVENT_POSTED, OnInterThreadEvent)
END_MESSAGE_MAP()

BOOL CKTNotifySinkImplMTMsgWnd::CreateMsgWnd() {
  static const char kClassName[] = "KTNotificationSinkMT_MsgWndClass";
  HINSTANCE hInstance = ::AfxGetInstanceHandle();
  WNDCLASSA wc = {};
  // The class is registered by the first window created; later ones find it and go straight to
  // CreateEx.
  if (!::GetClassInfoA(hInstance, kClassName, &wc)) {
    wc = WNDCLASSA{};
    wc.style = 0;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.lpszClassName = kClassName;
    if (!::AfxRegisterClass(&wc)) return FALSE;
  }
  // Without WS_VISIBLE and with an empty rectangle the window stays hidden. MFC subclasses it
  // during creation, which brings messages to the message map although the class names
  // DefWindowProcA.
  return CreateEx(0, kClassName, "KTNotificationSinkMT_MsgWnd", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
}
