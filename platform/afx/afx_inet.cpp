// The internet classes: each holds one handle of the layer below and closes
// it when it is closed or deleted; every failure becomes a
// CInternetException.
#include "platform/afx/afx_inet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/error.h"

// Wraps WinINet handles in a chain: a session opens connections, a connection opens requests, and
// a request sends its body and gives back the reply. Each object closes its own handle, in Close
// or at the latest in its destructor. Opening, sending, reading and writing throw on failure,
// while the option, header and query calls return FALSE. ReadString reads ahead into a buffer that
// Read empties first, so the two can be mixed on one reply.
IMPLEMENT_DYNAMIC(CInternetException, CException)

namespace {

// Bytes ReadString asks the layer below for at a time.
constexpr DWORD kReadChunk = 512;

// Returns null for a code without a text of its own, which makes GetErrorMessage print the number
// instead. The strings are literals and are not freed.
const char* InternetErrorText(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_TIMEOUT:
      return "操作超时";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return "无法解析服务器名称或地址";
    case ERROR_INTERNET_CANNOT_CONNECT:
      return "无法与服务器建立连接";
    case ERROR_INTERNET_CONNECTION_ABORTED:
      return "与服务器的连接意外终止";
    case ERROR_INTERNET_CONNECTION_RESET:
      return "与服务器的连接被重置";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
      return "服务器返回的响应无效或无法识别";
    default:
      return nullptr;
  }
}

}  // namespace

CInternetException::CInternetException(DWORD dwError) : m_dwError(dwError) {}

// The help context is zeroed even when a missing or zero-sized buffer makes the call return FALSE.
// Longer text is cut to fit with its terminator: with nMaxError 8, at most 7 bytes of text are
// stored.
BOOL CInternetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  const char* text = InternetErrorText(m_dwError);
  if (text)
    std::snprintf(lpszError, nMaxError, "%s", text);
  else
    std::snprintf(lpszError, nMaxError, "Internet 错误 %lu", static_cast<unsigned long>(m_dwError));
  return TRUE;
}

void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
  // Read before the allocation below, which could change the last error. Callers that pass no code
  // must come here straight after the failed call.
  if (dwError == 0) dwError = ::GetLastError();
  auto* e = new CInternetException(dwError);
  e->m_dwContext = dwContext;
  throw e;
}

// ---- session ----

CInternetSession::CInternetSession(LPCSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCSTR pstrProxyName, LPCSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext) {
  m_hSession =
      ::InternetOpenA(pstrAgent ? pstrAgent : "", dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
  // The constructor is unfinished when this throws, so ~CInternetSession does not run; the handle
  // is null and nothing is left to close.
  if (!m_hSession) AfxThrowInternetException(dwContext);
}

// Inside a destructor the virtual call resolves to this class's Close, so a derived override is
// not run from here.
CInternetSession::~CInternetSession() { Close(); }

// Clearing the handle makes a second Close, or the destructor after a Close, do nothing.
void CInternetSession::Close() {
  if (m_hSession) ::InternetCloseHandle(m_hSession);
  m_hSession = nullptr;
}

// The connection gets the session's context value and keeps an unowned pointer to the session, so
// GetSession is valid only while the session lives.
CHttpConnection* CInternetSession::GetHttpConnection(LPCSTR pstrServer, INTERNET_PORT nPort,
                                                     LPCSTR pstrUserName, LPCSTR pstrPassword) {
  return new CHttpConnection(this, pstrServer, nPort, pstrUserName, pstrPassword, m_dwContext);
}

// The value is passed as the four bytes of a DWORD, so this suits only options of that type.
BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue) {
  return ::InternetSetOptionA(m_hSession, dwOption, &dwValue, sizeof dwValue);
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
  DWORD size = sizeof dwValue;
  return ::InternetQueryOptionA(m_hSession, dwOption, &dwValue, &size);
}

// ---- connections ----

CInternetConnection::CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                                         DWORD_PTR dwContext)
    : m_pSession(pSession),
      m_strServerName(pstrServer ? pstrServer : ""),
      m_nPort(nPort),
      m_dwContext(dwContext) {}

CInternetConnection::~CInternetConnection() { Close(); }

void CInternetConnection::Close() {
  if (m_hConnection) ::InternetCloseHandle(m_hConnection);
  m_hConnection = nullptr;
}

CHttpConnection::CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                                 LPCSTR pstrUserName, LPCSTR pstrPassword, DWORD_PTR dwContext)
    : CInternetConnection(pSession, pstrServer, nPort, dwContext) {
  m_hConnection = ::InternetConnectA(pSession ? pSession->m_hSession : nullptr, pstrServer, nPort,
                                     pstrUserName, pstrPassword, INTERNET_SERVICE_HTTP, 0, dwContext);
  // The base part is complete by now, so its destructor runs during the throw and finds a null
  // handle.
  if (!m_hConnection) AfxThrowInternetException(dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(LPCSTR pstrVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCSTR* ppstrAcceptTypes, LPCSTR pstrVersion,
                                        DWORD dwFlags) {
  // Only creates the request; nothing is sent until SendRequest or SendRequestEx, so headers can
  // still be added.
  HINTERNET h = ::HttpOpenRequestA(m_hConnection, pstrVerb, pstrObjectName, pstrVersion, pstrReferer,
                                   ppstrAcceptTypes, dwFlags, dwContext);
  if (!h) AfxThrowInternetException(dwContext);
  return new CHttpFile(h, pstrVerb, pstrObjectName, this, dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCSTR* ppstrAcceptTypes, LPCSTR pstrVersion,
                                        DWORD dwFlags) {
  // Indexed by the HTTP_VERB_ constants, so the order must match them: HTTP_VERB_GET is 1 and
  // picks "GET". A new verb needs an entry here and a new HTTP_VERB_MAX.
  static const char* const kVerbs[] = {"POST", "GET", "HEAD", "PUT", "LINK", "DELETE", "UNLINK"};
  // The throw does not return, so the table is indexed only with 0 to 6.
  if (nVerb < HTTP_VERB_MIN || nVerb > HTTP_VERB_MAX)
    AfxThrowInternetException(dwContext, ERROR_INVALID_PARAMETER);
  return OpenRequest(kVerbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion,
                     dwFlags);
}

// ---- files ----

CInternetFile::CInternetFile(HINTERNET hFile, DWORD_PTR dwContext) : m_hFile(hFile), m_dwContext(dwContext) {}

CInternetFile::~CInternetFile() { Close(); }

void CInternetFile::Close() {
  if (m_hFile) ::InternetCloseHandle(m_hFile);
  m_hFile = nullptr;
}

// With 4 bytes pending and 10 asked for, 4 are copied and 6 more requested at offset 4; if 3
// arrive, the result is 7. A short count is thus not the end of the reply.
UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
  // Bytes ReadString read ahead come first.
  UINT taken = 0;
  if (!m_pending.empty()) {
    taken = static_cast<UINT>(std::min<size_t>(nCount, m_pending.size()));
    std::memcpy(lpBuf, m_pending.data(), taken);
    m_pending.erase(0, taken);
    if (taken == nCount) return taken;
  }
  DWORD n = 0;
  if (!::InternetReadFile(m_hFile, static_cast<char*>(lpBuf) + taken, nCount - taken, &n))
    AfxThrowInternetException(m_dwContext);
  return taken + n;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount) {
  DWORD written = 0;
  // Accepting fewer bytes than given counts as a failure too, so a normal return means the whole
  // block was taken.
  if (!::InternetWriteFile(m_hFile, lpBuf, nCount, &written) || written != nCount)
    AfxThrowInternetException(m_dwContext);
}

// Adds at the end of m_pending and leaves earlier bytes in place, which ReadString relies on when
// it resumes its search by index.
bool CInternetFile::Fill() {
  if (m_bAtEnd) return false;
  char buffer[kReadChunk];
  DWORD n = 0;
  if (!::InternetReadFile(m_hFile, buffer, sizeof buffer, &n)) AfxThrowInternetException(m_dwContext);
  if (n == 0) {
    // A successful read of no bytes marks the end; the flag spares later calls another read.
    m_bAtEnd = true;
    return false;
  }
  m_pending.append(buffer, n);
  return true;
}

// Given "ab\r\ncd", the line feed is at 3 and the carriage return moves end to 2, so "ab" is
// returned and 4 bytes are erased. At the end of the reply the next call returns "cd", and the one
// after that FALSE.
BOOL CInternetFile::ReadString(CString& rString) {
  rString.Empty();
  // Each refill is searched alone: the bytes before it held no line feed.
  size_t searched = 0;
  size_t newline;
  while ((newline = m_pending.find('\n', searched)) == std::string::npos) {
    searched = m_pending.size();
    if (!Fill()) break;
  }
  // The reply ended without a line feed: leftover bytes form the last line, and FALSE means there
  // were none.
  if (newline == std::string::npos) {
    if (m_pending.empty()) return FALSE;
    rString = CString(m_pending.data(), static_cast<int>(m_pending.size()));
    m_pending.clear();
    return TRUE;
  }
  size_t end = newline;
  // Looks in the joined buffer, so a CR LF pair split between two refills is still removed whole.
  // An empty line has end 0 and skips the test.
  if (end > 0 && m_pending[end - 1] == '\r') --end;
  rString = CString(m_pending.data(), static_cast<int>(end));
  m_pending.erase(0, newline + 1);
  return TRUE;
}

CHttpFile::CHttpFile(HINTERNET hFile, LPCSTR pstrVerb, LPCSTR pstrObject, CHttpConnection*,
                     DWORD_PTR dwContext)
    : CInternetFile(hFile, dwContext),
      m_strVerb(pstrVerb ? pstrVerb : ""),
      m_strObject(pstrObject ? pstrObject : "") {}

// The default length of -1 becomes the largest DWORD, which tells the library to measure the
// null-terminated headers itself.
BOOL CHttpFile::AddRequestHeaders(LPCSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen) {
  return ::HttpAddRequestHeadersA(m_hFile, pstrHeaders, static_cast<DWORD>(dwHeadersLen), dwFlags);
}

BOOL CHttpFile::AddRequestHeaders(CString& str, DWORD dwFlags) {
  return AddRequestHeaders(str.GetString(), dwFlags, str.GetLength());
}

// Only the total body length is declared here. The body follows through Write, and EndRequest must
// come before the status or reply is read.
BOOL CHttpFile::SendRequestEx(DWORD dwTotalLen, DWORD dwFlags, DWORD_PTR dwContext) {
  INTERNET_BUFFERSA buffers{};
  buffers.dwStructSize = sizeof buffers;
  buffers.dwBufferTotal = dwTotalLen;
  if (!::HttpSendRequestExA(m_hFile, &buffers, nullptr, dwFlags, dwContext))
    AfxThrowInternetException(dwContext);
  return TRUE;
}

BOOL CHttpFile::EndRequest(DWORD dwFlags, LPINTERNET_BUFFERS lpBuffIn, DWORD_PTR dwContext) {
  if (!::HttpEndRequestA(m_hFile, lpBuffIn, dwFlags, dwContext)) AfxThrowInternetException(dwContext);
  return TRUE;
}

BOOL CHttpFile::SendRequest(LPCSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen) {
  // A zero length beside a header string means it is to be measured; without headers it stays 0.
  if (pstrHeaders && dwHeadersLen == 0) dwHeadersLen = static_cast<DWORD>(std::strlen(pstrHeaders));
  if (!::HttpSendRequestA(m_hFile, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
    AfxThrowInternetException(m_dwContext);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
  DWORD size = sizeof dwStatusCode;
  // The number flag has the library convert the status text, so a 404 arrives as the integer 404.
  return ::HttpQueryInfoA(m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatusCode, &size,
                          nullptr);
}

// Asks twice: the first call, without a buffer, only obtains the size, and the second fills a
// buffer of that size. FALSE means no size was reported or the second call failed.
BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str) const {
  DWORD size = 0;
  ::HttpQueryInfoA(m_hFile, dwInfoLevel, nullptr, &size, nullptr);
  if (size == 0) return FALSE;
  std::string buffer(size, '\0');
  if (!::HttpQueryInfoA(m_hFile, dwInfoLevel, buffer.data(), &size, nullptr)) return FALSE;
  // Copying from c_str stops at the first null, so the terminator and any spare bytes stay out of
  // the result.
  str = buffer.c_str();
  return TRUE;
}
