// The class library's internet classes over "WININET.dll": a session, an
// HTTP connection opened from it, and an HTTP file (one request) opened from
// the connection. Failures of the layer below are thrown as
// CInternetException pointers, which the catcher deletes with Delete().
//
// Here are the parts a plain HTTP client uses: a request's headers, a body
// written in parts (SendRequestEx, Write, EndRequest) or sent at once
// (SendRequest), the status, and the reply read in bytes or line by line.
// FTP, gopher, the cache, cookies and status callbacks are not here.
#pragma once

#include <string>

#include "platform/afx/afx_exception.h"
#include "platform/afx/afx_object.h"
#include "platform/base/cstring.h"
#include "platform/inet/wininet.h"

#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#define LOCAL_INTERNET_ACCESS INTERNET_OPEN_TYPE_DIRECT

class CInternetException : public CException {
  DECLARE_DYNAMIC(CInternetException)
 public:
  explicit CInternetException(DWORD dwError);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  DWORD_PTR m_dwContext = 0;
  DWORD m_dwError;
};

// Throws a CInternetException with the error, or with the thread's last
// error when it is 0.
[[noreturn]] void AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

class CHttpConnection;

class CInternetSession : public CObject {
 public:
  explicit CInternetSession(LPCSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                            DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCSTR pstrProxyName = nullptr,
                            LPCSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
  ~CInternetSession() override;
  CInternetSession(const CInternetSession&) = delete;
  CInternetSession& operator=(const CInternetSession&) = delete;

  // A connection to the server; the caller deletes it. Throws on failure.
  CHttpConnection* GetHttpConnection(LPCSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                     LPCSTR pstrUserName = nullptr, LPCSTR pstrPassword = nullptr);
  BOOL SetOption(DWORD dwOption, DWORD dwValue);
  BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;
  virtual void Close();

  HINTERNET m_hSession = nullptr;
  DWORD_PTR m_dwContext;
};

class CInternetConnection : public CObject {
 public:
  ~CInternetConnection() override;
  CInternetConnection(const CInternetConnection&) = delete;
  CInternetConnection& operator=(const CInternetConnection&) = delete;

  CInternetSession* GetSession() const { return m_pSession; }
  CString GetServerName() const { return m_strServerName; }
  virtual void Close();

  HINTERNET m_hConnection = nullptr;

 protected:
  CInternetConnection(CInternetSession* pSession, LPCSTR pstrServer, INTERNET_PORT nPort,
                      DWORD_PTR dwContext);
  CInternetSession* m_pSession;
  CString m_strServerName;
  INTERNET_PORT m_nPort;
  DWORD_PTR m_dwContext;
};

class CHttpFile;

class CHttpConnection : public CInternetConnection {
 public:
  enum {
    HTTP_VERB_MIN = 0,
    HTTP_VERB_POST = 0,
    HTTP_VERB_GET = 1,
    HTTP_VERB_HEAD = 2,
    HTTP_VERB_PUT = 3,
    HTTP_VERB_LINK = 4,
    HTTP_VERB_DELETE = 5,
    HTTP_VERB_UNLINK = 6,
    HTTP_VERB_MAX = 6
  };

  // Opens the connection; throws on failure.
  CHttpConnection(CInternetSession* pSession, LPCSTR pstrServer,
                  INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER, LPCSTR pstrUserName = nullptr,
                  LPCSTR pstrPassword = nullptr, DWORD_PTR dwContext = 1);

  // A request on the connection; the caller deletes it. Throws on failure.
  CHttpFile* OpenRequest(LPCSTR pstrVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCSTR* ppstrAcceptTypes = nullptr,
                         LPCSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
  CHttpFile* OpenRequest(int nVerb, LPCSTR pstrObjectName, LPCSTR pstrReferer = nullptr,
                         DWORD_PTR dwContext = 1, LPCSTR* ppstrAcceptTypes = nullptr,
                         LPCSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
};

// A request and its reply. The reply is read through Read and ReadString.
class CInternetFile : public CObject {
 public:
  ~CInternetFile() override;
  CInternetFile(const CInternetFile&) = delete;
  CInternetFile& operator=(const CInternetFile&) = delete;

  // Bytes of the reply; 0 at its end. Throws on failure.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Bytes of the request's body, between SendRequestEx and EndRequest.
  virtual void Write(const void* lpBuf, UINT nCount);
  // The next line of the reply without its line break (LF or CR LF); FALSE
  // when no byte is left. Throws on failure.
  virtual BOOL ReadString(CString& rString);
  virtual void Close();

  HINTERNET m_hFile = nullptr;

 protected:
  CInternetFile(HINTERNET hFile, DWORD_PTR dwContext);
  DWORD_PTR m_dwContext;

 private:
  // Bytes read ahead by ReadString.
  std::string m_pending;
  bool m_bAtEnd = false;
  // Reads more of the reply into m_strPending; false at the end.
  bool Fill();
};

class CHttpFile : public CInternetFile {
 public:
  CHttpFile(HINTERNET hFile, LPCSTR pstrVerb, LPCSTR pstrObject, CHttpConnection* pConnection,
            DWORD_PTR dwContext);

  BOOL AddRequestHeaders(LPCSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW,
                         int dwHeadersLen = -1);
  BOOL AddRequestHeaders(CString& str, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  // Starts a request whose body of dwTotalLen bytes follows through Write.
  BOOL SendRequestEx(DWORD dwTotalLen, DWORD dwFlags = HSR_INITIATE, DWORD_PTR dwContext = 1);
  // Sends the request and reads its reply. Throws on failure.
  BOOL EndRequest(DWORD dwFlags = 0, LPINTERNET_BUFFERS lpBuffIn = nullptr, DWORD_PTR dwContext = 1);
  BOOL SendRequest(LPCSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0, LPVOID lpOptional = nullptr,
                   DWORD dwOptionalLen = 0);
  BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;
  BOOL QueryInfo(DWORD dwInfoLevel, CString& str) const;
  CString GetVerb() const { return m_strVerb; }
  CString GetObject() const { return m_strObject; }

 private:
  CString m_strVerb;
  CString m_strObject;
};
