// tams_sms_gateway_stub: the SMS gateway stub for manual runs. It answers
// the gateway's two requests for one account until it is interrupted, and
// prints each request it gets.
//
//   tams_sms_gateway_stub [--port N] [--balance N] [--user U] [--password P]
//
// The defaults are port 8080, balance 100 and the account the program uses
// (qzj/qzj). Start the program against it with
//   TAMS_SMS_GATEWAY=127.0.0.1:8080 scripts/run
// A balance of -900 makes the account one that is not activated.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "contact/gateway_stub/sms_gateway_stub.h"

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

int Usage() {
  std::fprintf(stderr, "usage: tams_sms_gateway_stub [--port N] [--balance N] [--user U] [--password P]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8080, balance = 100;
  std::string user = "qzj", password = "qzj";
  for (int i = 1; i < argc; ++i) {
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--port") && hasValue)
      port = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--balance") && hasValue)
      balance = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--user") && hasValue)
      user = argv[++i];
    else if (!std::strcmp(argv[i], "--password") && hasValue)
      password = argv[++i];
    else
      return Usage();
  }
  if (port < 0 || port > 65535) return Usage();

  SmsGatewayStub stub(static_cast<uint16_t>(port));
  if (stub.Port() == 0) {
    std::fprintf(stderr, "tams_sms_gateway_stub: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  stub.SetAccount(user, password, balance);
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("SMS gateway stub on 127.0.0.1:%u, account %s, balance %d\n", stub.Port(), user.c_str(),
              balance);
  std::printf("run the program with TAMS_SMS_GATEWAY=127.0.0.1:%u; Ctrl-C ends the stub\n", stub.Port());
  std::fflush(stdout);

  size_t seen = 0;
  while (!g_stop) {
    if (!stub.Http().WaitForRequests(seen + 1, 200)) continue;
    for (; seen < stub.Http().RequestCount(); ++seen) {
      inetstub::Request r = stub.Http().RequestAt(seen);
      std::string body = r.body;
      while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.pop_back();
      std::printf("%s  %s\n", r.line.c_str(), body.c_str());
    }
    std::fflush(stdout);
  }
  return 0;
}
