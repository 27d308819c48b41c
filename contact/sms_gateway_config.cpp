/*
 * Fills the gateway globals during static initialization from one parse of the environment
 * variable, kept in a function-local static so that host and port come from the same reading; a
 * missing or refused setting leaves both at their defaults.
 */
#include "contact/sms_gateway_config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The gateway's host is ours to choose; the account is the studio's default.
constexpr const char* kDefaultSmsHost = "sms.lumora-velvetline.cn";

// The setting of the environment, when it is a valid one.
struct GatewaySetting {
  GatewaySetting() {
    const char* text = std::getenv(kSmsGatewayVariable);
    if (text) set = ParseSmsGatewaySetting(text, &host, &port);
  }
  bool set = false;
  CString host;
  int port = kDefaultSmsPort;
};

const GatewaySetting& Setting() {
  static const GatewaySetting setting;
  return setting;
}

}  // namespace

bool ParseSmsGatewaySetting(const char* text, CString* host, int* port) {
  if (!text) return false;
  std::string s(text);
  size_t colon = s.rfind(':');
  std::string name = colon == std::string::npos ? s : s.substr(0, colon);
  int number = kDefaultSmsPort;
  if (colon != std::string::npos) {
    std::string digits = s.substr(colon + 1);
    // At most five digits keeps atoi within int; 99999 passes here and fails the range test below.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    number = std::atoi(digits.c_str());
    if (number < 1 || number > 65535) return false;
  }
  if (name.empty() || name.find_first_of(" \t/\\@") != std::string::npos) return false;
  *host = name.c_str();
  *port = number;
  return true;
}

CString g_strSmsHost = Setting().set ? Setting().host : CString(kDefaultSmsHost);
CString g_strSmsUser = "qzj";
CString g_strSmsPassword = "qzj";
int g_nSmsPort = Setting().port;
