/*
 * Answers balance and send requests from accounts held in memory. The HTTP stub passes a request
 * to Answer, which decodes the form and picks Balance or Send by path; the result is a short code
 * in the body. The accounts, the messages taken and the pacing of sends are shared between the
 * HTTP side and the public methods, so lock_ guards each access.
 */
#include "contact/gateway_stub/sms_gateway_stub.h"

namespace {

constexpr const char* kBalancePath = "/sms/user_getBalance.asp";
constexpr const char* kSendPath = "/sms/send_action.asp";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A missing field reads as empty, so Send answers an absent "mobile" just as it does an empty one.
std::string Field(const std::map<std::string, std::string>& form, const char* name) {
  auto it = form.find(name);
  return it == form.end() ? std::string() : it->second;
}

}  // namespace

SmsGatewayStub::SmsGatewayStub(uint16_t port) : http_(port) {
  http_.SetResponder([this](const inetstub::Request& r) { return Answer(r); });
}

void SmsGatewayStub::SetAccount(const std::string& user, const std::string& password, int balance) {
  std::lock_guard<std::mutex> g(lock_);
  accounts_[user] = Account{password, balance};
}

// An unknown account gives 0, the same as an account that has used up its balance.
int SmsGatewayStub::Balance(const std::string& user) const {
  std::lock_guard<std::mutex> g(lock_);
  auto it = accounts_.find(user);
  return it == accounts_.end() ? 0 : it->second.balance;
}

// Returns a copy made under the lock, so the caller can walk it while further sends arrive.
std::vector<SmsGatewayStub::Sent> SmsGatewayStub::SentMessages() const {
  std::lock_guard<std::mutex> g(lock_);
  return sent_;
}

void SmsGatewayStub::PaceSends(uint32_t delayMs, bool hold) {
  std::lock_guard<std::mutex> g(lock_);
  sendDelayMs_ = delayMs;
  holdSends_ = hold;
}

// Works on bytes, not characters: "%2C" becomes 2*16+12 = 44, a comma, and a two-byte GBK
// character comes from two such groups. A % without two hex digits after it is kept as it stands,
// so "%4" stays "%4".
std::string SmsGatewayStub::UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::map<std::string, std::string> SmsGatewayStub::ParseForm(const std::string& body) {
  std::string text = body;
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  std::map<std::string, std::string> form;
  size_t pos = 0;
  // The test includes the end of the text: for "a=1&" the second round starts at 4, the size,
  // where substr still gives an empty pair.
  while (pos <= text.size()) {
    size_t amp = text.find('&', pos);
    // The body is split before it is decoded, so an encoded %26 or %3D stays part of its value.
    std::string pair = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
    size_t eq = pair.find('=');
    // Empty pairs are skipped, a name without "=" gets an empty value, and a repeated name keeps
    // its last value.
    if (!pair.empty())
      form[UrlDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : UrlDecode(pair.substr(eq + 1));
    if (amp == std::string::npos) break;
    pos = amp + 1;
  }
  return form;
}

inetstub::Answer SmsGatewayStub::Answer(const inetstub::Request& request) {
  if (request.method != "POST") return inetstub::Answer::Text("not found", 404);
  auto form = ParseForm(request.body);
  if (request.path == kBalancePath) return Balance(form);
  if (request.path != kSendPath) return inetstub::Answer::Text("not found", 404);
  // Send takes lock_ itself and std::mutex is not recursive, so the lock below may be taken only
  // after Send has returned.
  inetstub::Answer answer = Send(form);
  std::lock_guard<std::mutex> g(lock_);
  answer.delayMs = sendDelayMs_;
  answer.hold = holdSends_;
  return answer;
}

inetstub::Answer SmsGatewayStub::Balance(const std::map<std::string, std::string>& form) {
  std::lock_guard<std::mutex> g(lock_);
  auto it = accounts_.find(Field(form, "u"));
  if (it == accounts_.end() || it->second.password != Field(form, "p")) return inetstub::Answer::Text("-1");
  if (it->second.balance == kNotActivated) return inetstub::Answer::Text("-900");
  return inetstub::Answer::Text("ok" + std::to_string(it->second.balance));
}

inetstub::Answer SmsGatewayStub::Send(const std::map<std::string, std::string>& form) {
  Sent message;
  std::string mobiles = Field(form, "mobile");
  for (size_t pos = 0; pos < mobiles.size();) {
    size_t comma = mobiles.find(',', pos);
    std::string one = mobiles.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    if (!one.empty()) message.mobiles.push_back(one);
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  message.content = Field(form, "content");
  std::lock_guard<std::mutex> g(lock_);
  // The account fields are upper case here and lower case in the balance request; the form's
  // lookup distinguishes them.
  auto it = accounts_.find(Field(form, "U"));
  if (it == accounts_.end() || it->second.password != Field(form, "P")) return inetstub::Answer::Text("-1");
  if (it->second.balance == kNotActivated) return inetstub::Answer::Text("-900");
  if (message.mobiles.empty() || message.content.empty()) return inetstub::Answer::Text("-3");
  // A send is taken whole or not at all: with balance 2 and three numbers the answer is "-2" and
  // the balance stays 2.
  if (it->second.balance < static_cast<int>(message.mobiles.size())) return inetstub::Answer::Text("-2");
  // The numbers must be counted before the move below empties the message.
  it->second.balance -= static_cast<int>(message.mobiles.size());
  sent_.push_back(std::move(message));
  return inetstub::Answer::Text("ok");
}
