// A stand-in for the SMS web gateway on 127.0.0.1: the scripted HTTP stub
// with a responder that answers the gateway's two requests from a balance
// per account, as the client expects them:
//   /sms/user_getBalance.asp  u, p (form-encoded): "ok" and the balance;
//                             "-900" for an account that is not activated;
//                             "-1" for an unknown account or a wrong password
//   /sms/send_action.asp      mobile, content (form-encoded), U, P: "ok" and
//                             the balance lowered by the number of numbers;
//                             "-1" as above, "-900" not activated, "-2" when
//                             the balance does not cover the numbers, "-3"
//                             without numbers or content
// Any other path is answered 404. Scripted answers (Http().Script) come
// before the responder's.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/inet/stub/http_stub.h"

class SmsGatewayStub {
 public:
  // A message the gateway took: the numbers and the text (GBK), decoded.
  struct Sent {
    std::vector<std::string> mobiles;
    std::string content;
  };

  // Listens at `port`, or at a free port for 0.
  explicit SmsGatewayStub(uint16_t port = 0);
  uint16_t Port() const { return http_.Port(); }
  inetstub::HttpStub& Http() { return http_; }

  // Adds or changes an account; kNotActivated as balance marks an account
  // that is not activated.
  void SetAccount(const std::string& user, const std::string& password, int balance);
  int Balance(const std::string& user) const;
  std::vector<Sent> SentMessages() const;
  // How a send is answered from now on, as a slow gateway answers: after
  // `delayMs` of the platform clock, and, with `hold`, only once
  // Http().Release() lets it go. The text is taken (and counted) when the
  // request arrives. At once by default.
  void PaceSends(uint32_t delayMs, bool hold);

  static constexpr int kNotActivated = -900;

  // The fields of a form-encoded body ("a=1&b=%2C+x\r\n"), decoded.
  static std::map<std::string, std::string> ParseForm(const std::string& body);
  static std::string UrlDecode(const std::string& text);

 private:
  struct Account {
    std::string password;
    int balance = 0;
  };
  inetstub::Answer Answer(const inetstub::Request& request);
  inetstub::Answer Balance(const std::map<std::string, std::string>& form);
  inetstub::Answer Send(const std::map<std::string, std::string>& form);

  mutable std::mutex lock_;
  std::map<std::string, Account> accounts_;
  std::vector<Sent> sent_;
  uint32_t sendDelayMs_ = 0;
  bool holdSends_ = false;
  inetstub::HttpStub http_;  // last: its threads go before the state above
};
