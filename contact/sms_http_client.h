// The client of the SMS web gateway. One object exists for the run (created
// by start-up in g_pSmsGateway); its requests block until the gateway
// answers, so they run on the SMS worker thread only, one at a time.
//
// The gateway speaks plain HTTP: a form-encoded POST to one of two paths,
// answered with a few bytes of text (sms_gateway_config.h says where it is):
//   /sms/user_getBalance.asp  u=<user>&p=<password>&t=<tick count>
//                             "ok" and the balance, or "-900" for an
//                             account that is not activated
//   /sms/send_action.asp      mobile=<numbers joined by ",">&content=<GBK
//                             text>&U=<user>&P=<password>&T=<tick count>
//                             "ok" when the text was accepted
// Every value of both forms is form-encoded (app/text_utils.h, UrlEncode).
// Every body ends with CR LF, which counts in its length. Each request opens
// its own session, connection and request and closes them at the end.
#pragma once

#include <cstdlib>
#include <utility>

#include "platform/afx/afx_sync.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

namespace ZV_Common {

// A reference-counted owner of a class-library object, used on one thread
// only (the count is a plain integer). How the object goes when the last
// holder lets it go is the deleter kind.
template <class T>
class SharedPtr {
 public:
  enum DeleterKind {
    kDelete = 0,  // through its virtual destructor
    kFree = 1,    // with the run-time heap's free
    kKeep = 2,    // not at all: someone else owns it
  };

  SharedPtr() = default;
  SharedPtr(const SharedPtr& other)
      : m_pObject(other.m_pObject), m_pCount(other.m_pCount), m_nKind(other.m_nKind) {
    if (m_pCount) ++*m_pCount;
  }
  SharedPtr& operator=(const SharedPtr& other) {
    SharedPtr copy(other);
    Swap(copy);
    return *this;
  }
  virtual ~SharedPtr() { Release(); }

  // Takes `object` (may be null) with a fresh count of 1; the holder must be
  // empty.
  void Reset(T* object, int kind) {
    Release();
    m_pObject = object;
    m_nKind = kind;
    m_pCount = object ? new int(1) : nullptr;
  }
  // Lets this holder's reference go; the last one disposes of the object.
  void Release() {
    if (m_pCount && --*m_pCount == 0) Dispose();
    m_pObject = nullptr;
    m_pCount = nullptr;
  }
  virtual void Swap(SharedPtr& other) {
    std::swap(m_pObject, other.m_pObject);
    std::swap(m_pCount, other.m_pCount);
    std::swap(m_nKind, other.m_nKind);
  }

  T* Get() const { return m_pObject; }
  T* operator->() const { return m_pObject; }
  int UseCount() const { return m_pCount ? *m_pCount : 0; }

 protected:
  virtual void Dispose() {
    if (m_nKind == kDelete)
      delete m_pObject;
    else if (m_nKind == kFree)
      std::free(m_pObject);
    delete m_pCount;
  }

 private:
  T* m_pObject = nullptr;
  int* m_pCount = nullptr;
  int m_nKind = kDelete;
};

}  // namespace ZV_Common

class CSmsHttpClient {
 public:
  CSmsHttpClient();
  ~CSmsHttpClient();
  CSmsHttpClient(const CSmsHttpClient&) = delete;
  CSmsHttpClient& operator=(const CSmsHttpClient&) = delete;

  // The gateway needs no connection of its own: the port is not used and
  // the result is the empty text, which callers read as success.
  CString Connect(int port);

  // One POST of `body` to `path`. True when the request was made and
  // answered, whatever the status; false when no connection or request
  // could be opened or the internet layer failed. `reply` is emptied first
  // and holds the reply's lines joined without breaks when the status is
  // 200.
  bool Post(const CString& path, const CString& body, CString& reply);
  // The same; on false, *unanswered tells whether the request may have
  // reached the server all the same (it went out and no answer was read,
  // a time-out among others), as opposed to nothing having gone out.
  bool Post(const CString& path, const CString& body, CString& reply, bool* unanswered);
  // True with the balance when the gateway answered "ok" and a number (read
  // as atoi reads it). False otherwise, with -900 when the account is not
  // activated, else 0.
  bool GetBalance(int& balance);
  // True only when the gateway's whole reply is "ok". On false,
  // *unconfirmed (when given) tells whether the gateway may have taken the
  // text all the same: the request went out and no answer came back.
  // *answer (when given) is the gateway's reply when it answered with
  // status 200, else empty.
  bool Send(const CString& mobiles, const CString& content, bool* unconfirmed = nullptr, CString* answer = nullptr);

 private:
  DWORD m_reserved[2] = {};  // not used by the client itself
  CCriticalSection m_lock;
};

// The gateway's paths and replies.
inline constexpr const char* kSmsBalancePath = "/sms/user_getBalance.asp";
inline constexpr const char* kSmsSendPath = "/sms/send_action.asp";
constexpr int kSmsNotActivated = -900;
