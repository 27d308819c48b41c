// A request's life after its opening: headers, the body written in parts,
// the exchange at the end of the request, the status and the reply's bytes.
#include <cstdio>
#include <cstring>

#include "platform/inet/inet_internal.h"
#include "platform/kernel/modules.h"

namespace platform::inet {
namespace {

// Drops blanks and tabs at both ends. The second loop stops at `b`, so a string of blanks gives an
// empty one.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Splits the text into header lines; false when a non-empty line has no
// name before a colon, or a line carries a bare CR or LF.
bool ParseHeaders(const std::string& text, std::vector<Header>* out) {
  // The last line may lack its CR LF, and empty lines are skipped. On failure `out` may already
  // hold the good lines before the bad one, so the caller must discard it.
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 2;
    if (line.empty()) continue;
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string name = Trim(line.substr(0, colon));
    // Blanks around the name were trimmed, so "Name : x" passes, while "Bad Name: x" is refused
    // for the blank inside.
    if (name.empty() || name.find_first_of(" \t") != std::string::npos) return false;
    out->push_back(Header{name, Trim(line.substr(colon + 1))});
  }
  return true;
}

// Returns the first match, as a pointer into the vector; adding a header may move the elements and
// leave it dangling.
Header* FindHeader(std::vector<Header>& headers, const std::string& name) {
  for (Header& h : headers)
    if (SameName(h.name, name)) return &h;
  return nullptr;
}

// Copies `text` with its terminator; FALSE with the needed size when the
// buffer is too small.
BOOL CopyText(const std::string& text, LPVOID buffer, LPDWORD length) {
  // The size needed counts the terminator, but the length reported on success does not: "200"
  // needs 4 and reports 3. `length` must not be null; HttpQueryInfoA checks that.
  DWORD need = static_cast<DWORD>(text.size() + 1);
  if (!buffer || *length < need) {
    *length = need;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(buffer, text.c_str(), need);
  *length = need - 1;
  return TRUE;
}

// The first search skips the status line; each pass then reads the line after the CR LF at `pos`.
// For "HTTP/1.1 200 OK" followed by "Content-Length: 5", pos is 15, then 34, where the block of 36
// bytes ends the loop. The first match wins, and an absent header looks the same as one with an
// empty value.
std::string ReplyHeader(const Reply& reply, const char* name) {
  size_t pos = reply.rawHeaders.find("\r\n");
  while (pos != std::string::npos && pos + 2 < reply.rawHeaders.size()) {
    size_t start = pos + 2;
    size_t end = reply.rawHeaders.find("\r\n", start);
    std::string line = reply.rawHeaders.substr(start, end - start);
    size_t colon = line.find(':');
    if (colon != std::string::npos && SameName(Trim(line.substr(0, colon)), name))
      return Trim(line.substr(colon + 1));
    pos = end;
  }
  return std::string();
}

// Sends the request and keeps its reply; the request can then only be read.
BOOL Complete(Request* request) {
  // Blocks the calling thread until the exchange ends. A failure is final for this handle: the
  // calls that send, write or read require Open, Sending or Done, so another try needs a new
  // request.
  DWORD error = Transfer(request->exchange, &request->reply);
  if (error) {
    request->state = Request::State::Failed;
    return Fail(error);
  }
  request->state = Request::State::Done;
  request->readPos = 0;
  return TRUE;
}

}  // namespace
}  // namespace platform::inet

using namespace platform::inet;

// Headers can be changed only while the request is Open. The text is parsed in full before the
// request is touched, so one malformed line means that none of them is added.
BOOL WINAPI HttpAddRequestHeadersA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                                   DWORD dwModifiers) {
  Request* request = LookupRequest(hRequest);
  if (!request) return FALSE;
  if (!lpszHeaders) return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Open) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // A length of -1 means that the text is null-terminated; other lengths are taken as the exact
  // number of characters.
  std::string text = dwHeadersLength == static_cast<DWORD>(-1) ? std::string(lpszHeaders)
                                                               : std::string(lpszHeaders, dwHeadersLength);
  std::vector<Header> lines;
  if (!ParseHeaders(text, &lines)) return Fail(ERROR_HTTP_INVALID_HEADER);
  bool existed = false;
  std::vector<Header>& headers = request->exchange.headers;
  for (Header& line : lines) {
    Header* present = FindHeader(headers, line.name);
    // Replacing takes precedence over add-if-new, changes the first match in place and appends
    // when there is none. With neither flag the line is appended even if the name is already
    // there. The lookup is repeated for each line because appending may move the headers.
    if (dwModifiers & HTTP_ADDREQ_FLAG_REPLACE) {
      if (present)
        present->value = line.value;
      else
        headers.push_back(line);
    } else if (present && (dwModifiers & HTTP_ADDREQ_FLAG_ADD_IF_NEW)) {
      existed = true;
    } else {
      headers.push_back(line);
    }
  }
  // Failure here does not undo the rest: adding "A: 1" and "B: 2" as new when A exists stores B
  // and still reports that a header exists.
  return existed ? Fail(ERROR_HTTP_HEADER_ALREADY_EXISTS) : TRUE;
}

// Opens the body phase without sending anything. The total given here is what InternetWriteFile
// and HttpEndRequestA measure the body against; without input buffers it is 0, so the body has to
// be empty.
BOOL WINAPI HttpSendRequestExA(HINTERNET hRequest, LPINTERNET_BUFFERSA lpBuffersIn, LPINTERNET_BUFFERSA,
                               DWORD, DWORD_PTR) {
  Request* request = LookupRequest(hRequest);
  if (!request) return FALSE;
  if (request->state != Request::State::Open) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  request->declaredLength = 0;
  request->exchange.body.clear();
  if (lpBuffersIn) {
    request->declaredLength = lpBuffersIn->dwBufferTotal;
    if (lpBuffersIn->lpcszHeader && lpBuffersIn->dwHeadersLength &&
        !HttpAddRequestHeadersA(hRequest, lpBuffersIn->lpcszHeader, lpBuffersIn->dwHeadersLength,
                                HTTP_ADDREQ_FLAG_ADD))
      return FALSE;
    // These first bytes count towards the total: with a total of 10 and 4 bytes here, 6 remain to
    // be written.
    if (lpBuffersIn->lpvBuffer && lpBuffersIn->dwBufferLength)
      request->exchange.body.assign(static_cast<const char*>(lpBuffersIn->lpvBuffer),
                                    lpBuffersIn->dwBufferLength);
  }
  // The state changes last, because HttpAddRequestHeadersA above needs it Open, and a header
  // failure leaves the request Open for another attempt.
  request->state = Request::State::Sending;
  return TRUE;
}

// Appends to the body in memory; nothing reaches the server until HttpEndRequestA. A write that
// would pass the declared length is refused whole, not shortened: with 8 of 10 bytes held, writing
// 3 adds none.
BOOL WINAPI InternetWriteFile(HINTERNET hFile, LPCVOID lpBuffer, DWORD dwNumberOfBytesToWrite,
                              LPDWORD lpdwNumberOfBytesWritten) {
  if (lpdwNumberOfBytesWritten) *lpdwNumberOfBytesWritten = 0;
  Request* request = LookupRequest(hFile);
  if (!request) return FALSE;
  if (request->state != Request::State::Sending) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (!lpBuffer && dwNumberOfBytesToWrite) return Fail(ERROR_INVALID_PARAMETER);
  std::string& body = request->exchange.body;
  // No more than the length given at the start is ever sent.
  if (body.size() + dwNumberOfBytesToWrite > request->declaredLength) return Fail(ERROR_INVALID_PARAMETER);
  body.append(static_cast<const char*>(lpBuffer), dwNumberOfBytesToWrite);
  if (lpdwNumberOfBytesWritten) *lpdwNumberOfBytesWritten = dwNumberOfBytesToWrite;
  return TRUE;
}

// Runs the whole exchange, so connection and server errors surface here and not in the writes
// before it.
BOOL WINAPI HttpEndRequestA(HINTERNET hRequest, LPINTERNET_BUFFERSA, DWORD, DWORD_PTR) {
  Request* request = LookupRequest(hRequest);
  if (!request) return FALSE;
  if (request->state != Request::State::Sending) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  // A body shorter than announced would leave the server waiting.
  if (request->exchange.body.size() != request->declaredLength) {
    request->state = Request::State::Failed;
    return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  }
  return Complete(request);
}

// The one-step form: it goes from Open straight to Done or Failed and does not use declaredLength.
// The body is copied, and without a body pointer its length is ignored.
BOOL WINAPI HttpSendRequestA(HINTERNET hRequest, LPCSTR lpszHeaders, DWORD dwHeadersLength, LPVOID lpOptional,
                             DWORD dwOptionalLength) {
  Request* request = LookupRequest(hRequest);
  if (!request) return FALSE;
  if (request->state != Request::State::Open) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (lpszHeaders && dwHeadersLength &&
      !HttpAddRequestHeadersA(hRequest, lpszHeaders, dwHeadersLength, HTTP_ADDREQ_FLAG_ADD))
    return FALSE;
  request->exchange.body.assign(lpOptional ? static_cast<const char*>(lpOptional) : "",
                                lpOptional ? dwOptionalLength : 0);
  return Complete(request);
}

// The low 16 bits of the level choose the item and the higher bits carry flags. The item is built
// as text first, then either copied out or, with the number flag, converted to a DWORD, so status
// 404 comes back as "404" or 404.
BOOL WINAPI HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, LPVOID lpBuffer, LPDWORD lpdwBufferLength,
                           LPDWORD) {
  Request* request = LookupRequest(hRequest);
  if (!request) return FALSE;
  if (!lpdwBufferLength) return Fail(ERROR_INVALID_PARAMETER);
  if (request->state != Request::State::Done) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  const Reply& reply = request->reply;
  bool number = (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
  std::string text;
  switch (dwInfoLevel & 0xFFFF) {
    case HTTP_QUERY_STATUS_CODE:
      text = std::to_string(reply.status);
      break;
    case HTTP_QUERY_STATUS_TEXT:
      text = reply.statusText;
      break;
    case HTTP_QUERY_RAW_HEADERS_CRLF:
      // The stored block leaves out the blank line that ends the headers, so it is put back here.
      text = reply.rawHeaders + "\r\n";
      break;
    case HTTP_QUERY_CONTENT_LENGTH:
      // This is the length the server stated. The body is kept decoded, so for a compressed reply
      // it can differ from the bytes InternetReadFile delivers.
      text = ReplyHeader(reply, "Content-Length");
      if (text.empty()) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
      break;
    default:
      return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  }
  if (!number) return CopyText(text, lpBuffer, lpdwBufferLength);
  if (!lpBuffer || *lpdwBufferLength < sizeof(DWORD)) {
    *lpdwBufferLength = sizeof(DWORD);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  *static_cast<DWORD*>(lpBuffer) = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
  *lpdwBufferLength = sizeof(DWORD);
  return TRUE;
}

// Hands out the stored reply from readPos onwards. The end of the body is a success with 0 bytes:
// reading 10 bytes through a buffer of 4 gives 4, 4, 2 and then 0.
BOOL WINAPI InternetReadFile(HINTERNET hFile, LPVOID lpBuffer, DWORD dwNumberOfBytesToRead,
                             LPDWORD lpdwNumberOfBytesRead) {
  if (!lpdwNumberOfBytesRead) return Fail(ERROR_INVALID_PARAMETER);
  *lpdwNumberOfBytesRead = 0;
  Request* request = LookupRequest(hFile);
  if (!request) return FALSE;
  if (request->state != Request::State::Done) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
  if (!lpBuffer && dwNumberOfBytesToRead) return Fail(ERROR_INVALID_PARAMETER);
  const std::string& body = request->reply.body;
  // readPos grows only by what was copied, so it never passes the body's size and the subtraction
  // cannot wrap.
  size_t n = std::min<size_t>(dwNumberOfBytesToRead, body.size() - request->readPos);
  if (n) std::memcpy(lpBuffer, body.data() + request->readPos, n);
  request->readPos += n;
  *lpdwNumberOfBytesRead = static_cast<DWORD>(n);
  return TRUE;
}

PLATFORM_EXPORT("WININET.dll", "HttpAddRequestHeadersA", &HttpAddRequestHeadersA);
PLATFORM_EXPORT("WININET.dll", "HttpSendRequestExA", &HttpSendRequestExA);
PLATFORM_EXPORT("WININET.dll", "HttpSendRequestA", &HttpSendRequestA);
PLATFORM_EXPORT("WININET.dll", "InternetWriteFile", &InternetWriteFile);
PLATFORM_EXPORT("WININET.dll", "HttpEndRequestA", &HttpEndRequestA);
PLATFORM_EXPORT("WININET.dll", "HttpQueryInfoA", &HttpQueryInfoA);
PLATFORM_EXPORT("WININET.dll", "InternetReadFile", &InternetReadFile);
