// Sessions, connections and requests: opening, closing, looking up, and the
// time-out options.
#include <mutex>
#include <set>

#include "platform/base/error.h"
#include "platform/inet/inet_internal.h"
#include "platform/kernel/modules.h"

namespace platform::inet {
namespace {

// One lock guards both the set of live handles and the process time-outs. The set holds raw
// pointers that the table owns from Register until InternetCloseHandle takes them out.
struct Table {
  std::mutex lock;
  std::set<Handle*> live;
  Timeouts process;
};

// Created on first use and never destroyed, so handle calls made while the process's statics are
// torn down still find a table.
Table& TheTable() {
  static Table* t = new Table;
  return *t;
}

bool IsTimeoutOption(DWORD option) {
  return option == INTERNET_OPTION_CONNECT_TIMEOUT || option == INTERNET_OPTION_SEND_TIMEOUT ||
         option == INTERNET_OPTION_RECEIVE_TIMEOUT;
}

// The result points into `t` and lives no longer than it. Callers check IsTimeoutOption first,
// because the default branch would take an unknown option for the receive time-out.
DWORD* TimeoutField(Timeouts& t, DWORD option) {
  switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT:
      return &t.connectMs;
    case INTERNET_OPTION_SEND_TIMEOUT:
      return &t.sendMs;
    default:
      return &t.receiveMs;
  }
}

}  // namespace

Timeouts ProcessTimeouts() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  return t.process;
}

void SetProcessTimeouts(const Timeouts& timeouts) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  t.process = timeouts;
}

BOOL Fail(DWORD error) {
  ::SetLastError(error);
  return FALSE;
}

// Takes ownership. The caller gets the Handle* itself as the opaque value, not a pointer to the
// derived type, so the cast back in Lookup yields the same address.
HINTERNET Register(std::unique_ptr<Handle> handle) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  Handle* h = handle.release();
  t.live.insert(h);
  return h;
}

Handle* Lookup(HINTERNET h) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> g(t.lock);
  // The search compares pointer values and does not dereference `h`, so a closed or made-up handle
  // can be tested without touching its memory.
  auto it = t.live.find(static_cast<Handle*>(h));
  if (it == t.live.end()) {
    Fail(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return *it;
}

namespace {
template <class T>
T* LookupKind(HINTERNET h, Kind kind) {
  Handle* handle = Lookup(h);
  if (!handle) return nullptr;
  // The kind is set by each derived type's constructor, so this check is what makes the downcast
  // below valid.
  if (handle->kind != kind) {
    Fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
    return nullptr;
  }
  return static_cast<T*>(handle);
}
}  // namespace

Session* LookupSession(HINTERNET h) { return LookupKind<Session>(h, Kind::Session); }
Connection* LookupConnection(HINTERNET h) { return LookupKind<Connection>(h, Kind::Connection); }
Request* LookupRequest(HINTERNET h) { return LookupKind<Request>(h, Kind::Request); }

}  // namespace platform::inet

using namespace platform::inet;

// The session copies the process time-outs as they are now; a later change to them reaches new
// sessions but not this one. Asynchronous use is refused, as calls here finish before they return.
HINTERNET WINAPI InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR, LPCSTR, DWORD dwFlags) {
  if (dwFlags & INTERNET_FLAG_ASYNC) {
    Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Every access type connects directly (see the header).
  (void)dwAccessType;
  auto session = std::make_unique<Session>();
  session->agent = lpszAgent ? lpszAgent : "";
  session->timeouts = ProcessTimeouts();
  return Register(std::move(session));
}

// The handle is checked first, then the service, then the server name, which decides the error
// reported when several are wrong. No network traffic happens here: the host and port are only
// stored for the requests to copy.
HINTERNET WINAPI InternetConnectA(HINTERNET hInternet, LPCSTR lpszServerName, INTERNET_PORT nServerPort,
                                  LPCSTR, LPCSTR, DWORD dwService, DWORD, DWORD_PTR dwContext) {
  Session* session = LookupSession(hInternet);
  if (!session) return nullptr;
  if (dwService != INTERNET_SERVICE_HTTP) {
    Fail(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return nullptr;
  }
  if (!lpszServerName || !*lpszServerName) {
    Fail(ERROR_INTERNET_INVALID_URL);
    return nullptr;
  }
  auto connection = std::make_unique<Connection>();
  connection->agent = session->agent;
  connection->host = lpszServerName;
  // INTERNET_INVALID_PORT_NUMBER means that the caller leaves the choice of port open.
  connection->port = nServerPort == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_HTTP_PORT : nServerPort;
  connection->context = dwContext;
  connection->timeouts = session->timeouts;
  return Register(std::move(connection));
}

HINTERNET WINAPI HttpOpenRequestA(HINTERNET hConnect, LPCSTR lpszVerb, LPCSTR lpszObjectName, LPCSTR, LPCSTR,
                                  LPCSTR*, DWORD, DWORD_PTR dwContext) {
  Connection* connection = LookupConnection(hConnect);
  if (!connection) return nullptr;
  auto request = std::make_unique<Request>();
  Exchange& e = request->exchange;
  e.host = connection->host;
  e.port = connection->port;
  e.agent = connection->agent;
  e.verb = lpszVerb && *lpszVerb ? lpszVerb : "GET";
  e.object = lpszObjectName && *lpszObjectName ? lpszObjectName : "/";
  // The transfer joins host, port and object into one URL, so the object must start with a slash:
  // "a.txt" becomes "/a.txt".
  if (e.object[0] != '/') e.object.insert(e.object.begin(), '/');
  request->context = dwContext;
  request->timeouts = connection->timeouts;
  // The time-outs are held twice: the handle's copy answers option queries, the exchange's copy
  // drives the transfer. InternetSetOptionA keeps the two equal.
  e.timeouts = connection->timeouts;
  return Register(std::move(request));
}

// The handle leaves the table under the lock and is deleted after it, so of two closes of the same
// handle one deletes it and the other fails. Deleting through the base pointer works because
// Handle's destructor is virtual.
BOOL WINAPI InternetCloseHandle(HINTERNET hInternet) {
  Table& t = TheTable();
  Handle* handle = nullptr;
  {
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.live.find(static_cast<Handle*>(hInternet));
    if (it == t.live.end()) return Fail(ERROR_INVALID_HANDLE);
    handle = *it;
    t.live.erase(it);
  }
  delete handle;
  return TRUE;
}

// Without a handle this changes the process time-outs, which sessions opened later copy. On a
// session or connection it likewise affects children opened afterwards, not those that already
// exist.
BOOL WINAPI InternetSetOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer, DWORD dwBufferLength) {
  if (!IsTimeoutOption(dwOption)) return Fail(ERROR_INTERNET_INVALID_OPTION);
  if (!lpBuffer || dwBufferLength < sizeof(DWORD)) return Fail(ERROR_INTERNET_BAD_OPTION_LENGTH);
  DWORD value = *static_cast<const DWORD*>(lpBuffer);
  if (!hInternet) {
    Timeouts t = ProcessTimeouts();
    *TimeoutField(t, dwOption) = value;
    SetProcessTimeouts(t);
    return TRUE;
  }
  Handle* handle = Lookup(hInternet);
  if (!handle) return FALSE;
  *TimeoutField(handle->timeouts, dwOption) = value;
  if (handle->kind == Kind::Request) static_cast<Request*>(handle)->exchange.timeouts = handle->timeouts;
  return TRUE;
}

// A missing or short buffer fails but reports the needed size, so a caller can ask for the size
// first. That check comes before the handle lookup, so such a probe does not tell whether the
// handle is valid.
BOOL WINAPI InternetQueryOptionA(HINTERNET hInternet, DWORD dwOption, LPVOID lpBuffer,
                                 LPDWORD lpdwBufferLength) {
  if (!IsTimeoutOption(dwOption)) return Fail(ERROR_INTERNET_INVALID_OPTION);
  if (!lpdwBufferLength) return Fail(ERROR_INVALID_PARAMETER);
  if (!lpBuffer || *lpdwBufferLength < sizeof(DWORD)) {
    *lpdwBufferLength = sizeof(DWORD);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  Timeouts t = ProcessTimeouts();
  if (hInternet) {
    Handle* handle = Lookup(hInternet);
    if (!handle) return FALSE;
    t = handle->timeouts;
  }
  *static_cast<DWORD*>(lpBuffer) = *TimeoutField(t, dwOption);
  *lpdwBufferLength = sizeof(DWORD);
  return TRUE;
}

PLATFORM_EXPORT("WININET.dll", "InternetOpenA", &InternetOpenA);
PLATFORM_EXPORT("WININET.dll", "InternetConnectA", &InternetConnectA);
PLATFORM_EXPORT("WININET.dll", "HttpOpenRequestA", &HttpOpenRequestA);
PLATFORM_EXPORT("WININET.dll", "InternetCloseHandle", &InternetCloseHandle);
PLATFORM_EXPORT("WININET.dll", "InternetSetOptionA", &InternetSetOptionA);
PLATFORM_EXPORT("WININET.dll", "InternetQueryOptionA", &InternetQueryOptionA);
