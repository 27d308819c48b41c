// What the files of the internet library share: the handles and the one
// transfer routine.
//
// ---- handles (inet_handles.cpp) ----
// A handle is a heap object of one of three kinds, valid from its opening to
// its closing; every entry point looks a handle up in the table of live
// ones first, so a stale or foreign handle fails with ERROR_INVALID_HANDLE
// instead of being touched. A child copies what it needs of its parent (the
// agent, the server, the time-outs), so the order in which handles are
// closed does not matter.
//
// ---- requests (inet_request.cpp) ----
// Headers, the body written in parts, the end of the request, the status and
// the reading of the decoded reply.
//
// ---- transfer (inet_transfer.cpp) ----
// One exchange with the server over a connection of its own.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/inet/wininet.h"

namespace platform::inet {

struct Timeouts {
  DWORD connectMs = INTERNET_DEFAULT_CONNECT_TIMEOUT_MS;
  DWORD receiveMs = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
  DWORD sendMs = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
};

// The time-outs of the process (set through the option call on no handle).
Timeouts ProcessTimeouts();
void SetProcessTimeouts(const Timeouts& t);

// A header line split at its first colon, blanks around the value dropped.
struct Header {
  std::string name;
  std::string value;
};

// Header names compare without regard to ASCII case.
inline bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

struct Reply {
  DWORD status = 0;
  std::string statusText;
  std::string rawHeaders;  // status line and header lines, CR LF after each
  std::string body;        // decoded
};

// What a request needs of the wire.
struct Exchange {
  std::string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
  std::string verb;
  std::string object;
  std::string agent;
  std::vector<Header> headers;
  std::string body;
  Timeouts timeouts;
};

// Runs one exchange; 0 with the reply, or an ERROR_INTERNET_* code.
DWORD Transfer(const Exchange& exchange, Reply* reply);

enum class Kind { Session, Connection, Request };

struct Handle {
  explicit Handle(Kind k) : kind(k) {}
  virtual ~Handle() = default;
  Kind kind;
  DWORD_PTR context = 0;
  Timeouts timeouts;
};

struct Session : Handle {
  Session() : Handle(Kind::Session) {}
  std::string agent;
};

struct Connection : Handle {
  Connection() : Handle(Kind::Connection) {}
  std::string agent;
  std::string host;
  INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
};

struct Request : Handle {
  Request() : Handle(Kind::Request) {}
  enum class State { Open, Sending, Done, Failed };
  State state = State::Open;
  Exchange exchange;
  DWORD declaredLength = 0;  // from HttpSendRequestEx
  Reply reply;
  size_t readPos = 0;
};

// The live handle `h` of kind `kind`, or null after setting the error
// (ERROR_INVALID_HANDLE, or ERROR_INTERNET_INCORRECT_HANDLE_TYPE).
Handle* Lookup(HINTERNET h);
HINTERNET Register(std::unique_ptr<Handle> handle);

Session* LookupSession(HINTERNET h);
Connection* LookupConnection(HINTERNET h);
Request* LookupRequest(HINTERNET h);

// Sets the thread's last error and answers FALSE.
BOOL Fail(DWORD error);

}  // namespace platform::inet
