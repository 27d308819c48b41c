// The gateway's two requests and the one POST they share.
#include "contact/sms_http_client.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/text_utils.h"
#include "contact/sms_gateway_config.h"
#include "platform/afx/afx_inet.h"
#include "platform/kernel/timeapi.h"

namespace {

// The headers of every request; %s is the gateway's host.
constexpr const char* kHeaderFormat =
    "Accept: */*\r\nReferer: http://%s/\r\nAccept-Language: zh-cn\r\n"
    "Content-Type: application/x-www-form-urlencoded\r\nAccept-Encoding: gzip, deflate\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322; .NET "
    "CLR "
    "2.0.50727)";
constexpr const char* kBalanceBodyFormat = "u=%s&p=%s&t=%d\r\n";
constexpr const char* kSendBodyFormat = "mobile=%s&content=%s&U=%s&P=%s&T=%d\r\n";
// A balance reply outside these lengths is no balance.
constexpr int kBalanceReplyMin = 3;
constexpr int kBalanceReplyMax = 50;

CString Encoded(const CString& text) { return CString(UrlEncode(text.GetString()).c_str()); }

// The tick count as the gateway takes it: signed, so it turns negative after
// about 24.8 days of uptime.
int TickStamp() { return static_cast<int>(::GetTickCount()); }

// The number at the start of the text as atoi reads it (blanks, a sign,
// digits; 0 when there are none), held to the range of an int.
int LeadingNumber(const char* text) {
  long long value = std::strtoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

CSmsHttpClient::CSmsHttpClient() : m_lock() {}

CSmsHttpClient::~CSmsHttpClient() = default;

CString CSmsHttpClient::Connect(int) { return CString(); }

namespace {

// Failures that leave no doubt that nothing reached the server.
bool NothingWentOut(DWORD error) {
  return error == ERROR_INTERNET_CANNOT_CONNECT || error == ERROR_INTERNET_NAME_NOT_RESOLVED;
}

}  // namespace

bool CSmsHttpClient::Post(const CString& path, const CString& body, CString& reply) {
  return Post(path, body, reply, nullptr);
}

bool CSmsHttpClient::Post(const CString& path, const CString& body, CString& reply, bool* unanswered) {
  reply.Empty();
  if (unanswered) *unanswered = false;
  // Set once the request may have reached the server: the exchange goes out
  // when the request is ended, the body having been gathered before.
  bool wentOut = false;
  CString data = body;
  CString headers;
  headers.Format(kHeaderFormat, g_strSmsHost.GetString());
  bool result = false;
  try {
    CInternetSession session("session", 0, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr,
                             INTERNET_FLAG_DONT_CACHE);
    {
      ZV_Common::SharedPtr<CHttpConnection> connection;
      ZV_Common::SharedPtr<CHttpFile> file;
      try {
        connection.Reset(
            session.GetHttpConnection(g_strSmsHost, static_cast<INTERNET_PORT>(g_nSmsPort), nullptr, nullptr),
            ZV_Common::SharedPtr<CHttpConnection>::kDelete);
        if (connection.Get()) {
          file.Reset(connection->OpenRequest("POST", path, nullptr, 1, nullptr, nullptr,
                                             INTERNET_FLAG_EXISTING_CONNECT),
                     ZV_Common::SharedPtr<CHttpFile>::kDelete);
        }
        if (file.Get()) {
          file->AddRequestHeaders(headers, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
          file->SendRequestEx(static_cast<DWORD>(data.GetLength()), HSR_INITIATE, 1);
          file->Write(data.GetString(), static_cast<UINT>(data.GetLength()));
          wentOut = true;
          file->EndRequest(0, nullptr, 1);
          DWORD status = 0;
          file->QueryInfoStatusCode(status);
          if (status == HTTP_STATUS_OK) {
            CString line;
            while (file->ReadString(line)) reply += line;
          }
          result = true;
        }
      } catch (CInternetException* e) {
        if (wentOut && unanswered && !NothingWentOut(e->m_dwError)) *unanswered = true;
        e->Delete();
        result = false;
      }
    }
    session.Close();
  } catch (CInternetException* e) {
    e->Delete();
    result = false;
  }
  // A reply cut off by a failure is no reply.
  if (!result) reply.Empty();
  return result;
}

bool CSmsHttpClient::GetBalance(int& balance) {
  balance = 0;
  CString body, reply;
  body.Format(kBalanceBodyFormat, Encoded(g_strSmsUser).GetString(), Encoded(g_strSmsPassword).GetString(),
              TickStamp());
  if (!Post(kSmsBalancePath, body, reply)) return false;
  if (reply.GetLength() < kBalanceReplyMin || reply.GetLength() > kBalanceReplyMax) return false;
  if (std::strncmp(reply.GetString(), "ok", 2) == 0) {
    balance = LeadingNumber(reply.GetString() + 2);
    return true;
  }
  if (reply == "-900") balance = kSmsNotActivated;
  return false;
}

bool CSmsHttpClient::Send(const CString& mobiles, const CString& content, bool* unconfirmed, CString* answer) {
  CString body, reply;
  // Every value is encoded, the account's too: a "&", "=", "+" or "%" in a
  // password or a number must travel as data, never as the form's syntax.
  body.Format(kSendBodyFormat, Encoded(mobiles).GetString(), Encoded(content).GetString(),
              Encoded(g_strSmsUser).GetString(), Encoded(g_strSmsPassword).GetString(), TickStamp());
  bool unanswered = false;
  bool answered = Post(kSmsSendPath, body, reply, &unanswered);
  if (unconfirmed) *unconfirmed = !answered && unanswered;
  if (answer) *answer = reply;
  return answered && reply == "ok";
}
