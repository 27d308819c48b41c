// The gateway client against the gateway stub: the two requests as they
// travel, the replies and what the client makes of them, and the failures
// that end a request without a second one.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/timeapi.h"

namespace {

using inetstub::Answer;

// The fake clock, and the client pointed at a stub on this machine.
class SmsHttpClientTest : public ::testing::Test {
 protected:
  // The host, port and account are process-wide globals, so their values are saved before being
  // changed. The client reads them at each call, so pointing them at the stub works although
  // client_ is already built, and a test may change them again midway. User and password stay as
  // they are: the expected bodies rely on both being "qzj", which the stub's account matches.
  void SetUp() override {
    platform::FakeClock::Enable(SYSTEMTIME{2024, 5, 1, 6, 9, 30, 0, 0});
    host_ = g_strSmsHost;
    port_ = g_nSmsPort;
    user_ = g_strSmsUser;
    password_ = g_strSmsPassword;
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = stub_.Port();
    stub_.SetAccount("qzj", "qzj", 57);
  }
  // Runs after a failed ASSERT in the test body too, so changed globals and the fake clock do not
  // leak into the next test.
  void TearDown() override {
    g_strSmsHost = host_;
    g_nSmsPort = port_;
    g_strSmsUser = user_;
    g_strSmsPassword = password_;
    platform::FakeClock::Disable();
  }

  // Moves the fake tick counter on until GetTickCount reads `tick`.
  static void SetTick(uint32_t tick) {
    // The distance is taken modulo 2^32, so a tick below the present one is reached by wrapping
    // round: from 1000 to 123 the step is 4294966419, and 1000 plus that wraps to 123.
    platform::FakeClock::Advance(static_cast<uint32_t>(tick - static_cast<uint32_t>(::GetTickCount())));
    ASSERT_EQ(static_cast<uint32_t>(::GetTickCount()), tick);
  }

  // Declared before client_ and so destroyed after it: the stub still listens while the client
  // goes.
  SmsGatewayStub stub_;
  CSmsHttpClient client_;
  CString host_, user_, password_;
  int port_ = 0;
};

const char* const kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";

TEST_F(SmsHttpClientTest, TheBalanceRequestCarriesTheFormTheHeadersAndNothingElse) {
  // The form's last field is the tick count, so it has to be fixed before the call for the body to
  // be predictable.
  SetTick(123);
  int balance = 0;
  ASSERT_TRUE(client_.GetBalance(balance));
  EXPECT_EQ(balance, 57);
  ASSERT_EQ(stub_.Http().RequestCount(), 1u);
  inetstub::Request r = stub_.Http().RequestAt(0);
  EXPECT_EQ(r.line, "POST /sms/user_getBalance.asp HTTP/1.1");
  EXPECT_EQ(r.body, "u=qzj&p=qzj&t=123\r\n");
  // The length of 19 is the 17 characters of the form plus the CR LF that ends it.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Host", "127.0.0.1:" + std::to_string(stub_.Port())},
      {"Content-Length", "19"},
      {"Accept", "*/*"},
      {"Referer", "http://127.0.0.1/"},
      {"Accept-Language", "zh-cn"},
      {"Content-Type", "application/x-www-form-urlencoded"},
      {"Accept-Encoding", "gzip, deflate"},
      {"User-Agent", kUserAgent},
  };
  // The equal count, together with a single value for each wanted name below, rules out an extra
  // or a repeated header.
  EXPECT_EQ(r.headers.size(), want.size());
  for (const auto& [name, value] : want)
    EXPECT_EQ(r.HeaderValues(name), std::vector<std::string>{value}) << name;
}

TEST_F(SmsHttpClientTest, ASendEncodesNumbersTextAndTheAccount) {
  g_strSmsUser = "q.z";
  g_strSmsPassword = "p-w";
  stub_.SetAccount("q.z", "p-w", 10);
  // The fake clock stands still between calls, so the send and the balance request after it both
  // carry 4567.
  SetTick(4567);
  EXPECT_TRUE(client_.Send("13800000001,13900000002", "你好 世界\n"));
  ASSERT_EQ(stub_.Http().RequestCount(), 1u);
  inetstub::Request r = stub_.Http().RequestAt(0);
  EXPECT_EQ(r.line, "POST /sms/send_action.asp HTTP/1.1");
  // 你 C4E3, 好 BAC3, 世 CAC0, 界 BDE7 in GBK; the blank and the line break
  // become "+".
  const std::string body =
      "mobile=13800000001%2C13900000002&content=%C4%E3%BA%C3+%CA%C0%BD%E7+&U=q%2Ez&P=p%2Dw&T=4567\r\n";
  EXPECT_EQ(r.body, body);
  EXPECT_EQ(r.HeaderValues("Content-Length"), std::vector<std::string>{std::to_string(body.size())});
  // The gateway charges per number, not per request: two numbers take the balance from 10 to 8.
  EXPECT_EQ(stub_.Balance("q.z"), 8);

  // The balance request encodes its u and p the same way.
  int balance = 0;
  EXPECT_TRUE(client_.GetBalance(balance));
  EXPECT_EQ(stub_.Http().RequestAt(1).body, "u=q%2Ez&p=p%2Dw&t=4567\r\n");
}

// Values that hold the form's own syntax travel as data: the gateway finds
// the account it knows and exactly the fields the client meant, one of
// each, whatever the password, the numbers or the text hold.
TEST_F(SmsHttpClientTest, NoValueAddsAFieldOrBreaksTheAccount) {
  struct Case {
    const char* user;
    const char* password;
    const char* mobiles;
    const char* content;
  };
  // Sent unescaped, each row would damage the form in its own way: the first password would add a
  // second "mobile" field, the second user a second "u", and "%", "+" or a blank would decode to
  // other characters.
  const Case cases[] = {
      {"qzj", "p%41+b&mobile=13999999999", "13800000001", "x"},
      {"a&u=b", "=", "13800000001", "y"},
      {"q z", "100%", "&content=x", "z"},
      {"qzj", "p+w", "138&P=1,139=2", "a&T=1 b+c%20"},
  };
  SetTick(77);
  // Runs on across the cases: each makes a balance request and then a send, so case i owns
  // requests 2i and 2i+1, the order in which the paths are walked below.
  size_t request = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    g_strSmsUser = c.user;
    g_strSmsPassword = c.password;
    stub_.SetAccount(c.user, c.password, 5);
    int balance = 0;
    EXPECT_TRUE(client_.GetBalance(balance));
    EXPECT_EQ(balance, 5);
    EXPECT_TRUE(client_.Send(c.mobiles, c.content));
    for (const char* path : {kSmsBalancePath, kSmsSendPath}) {
      inetstub::Request r = stub_.Http().RequestAt(request++);
      EXPECT_EQ(r.path, path);
      // Every field once: as many "&" as the form has separators.
      std::string body = r.body.substr(0, r.body.size() - 2);
      // Starts at 1 because n separators part n+1 fields: u, p, t give two "&" and 3 fields, the
      // send's form four "&" and 5. An "&" left raw in a value would raise the count.
      size_t fields = 1;
      for (char ch : body) fields += ch == '&';
      EXPECT_EQ(fields, std::string(path) == kSmsSendPath ? 5u : 3u) << r.body;
      auto form = SmsGatewayStub::ParseForm(r.body);
      if (std::string(path) == kSmsSendPath) {
        EXPECT_EQ(form["U"], c.user);
        EXPECT_EQ(form["P"], c.password);
        EXPECT_EQ(form["mobile"], c.mobiles);
        EXPECT_EQ(form["content"], c.content);
        EXPECT_EQ(form["T"], "77");
      } else {
        EXPECT_EQ(form["u"], c.user);
        EXPECT_EQ(form["p"], c.password);
      }
    }
  }
  const auto sent = stub_.SentMessages();
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].mobiles, std::vector<std::string>{"13800000001"});
  EXPECT_EQ(sent[2].mobiles, std::vector<std::string>{"&content=x"});
  EXPECT_EQ(sent[2].content, "z");
  // A comma still parts numbers once the field is decoded, while "&" and "=" stay inside them, so
  // this one value becomes two entries.
  EXPECT_EQ(sent[3].mobiles, (std::vector<std::string>{"138&P=1", "139=2"}));
  EXPECT_EQ(sent[3].content, "a&T=1 b+c%20");
}

// A send the gateway refused hands its reply back; one without an answer
// hands back nothing.
TEST_F(SmsHttpClientTest, ASendHandsBackTheGatewaysReply) {
  stub_.SetAccount("qzj", "qzj", 0);
  // A leftover value, so that a call which failed to overwrite the reply would show.
  CString reply = "stale";
  EXPECT_FALSE(client_.Send("13800000001", "x", nullptr, &reply));
  EXPECT_EQ(reply, "-2");
  // A scripted answer serves one request only; the send after it is answered from the account
  // again. The body says "ok", but with status 500 neither success nor text comes back.
  stub_.Http().Script(Answer::Text("ok", 500));
  EXPECT_FALSE(client_.Send("13800000001", "x", nullptr, &reply));
  EXPECT_EQ(reply, "");
  stub_.SetAccount("qzj", "qzj", 3);
  EXPECT_TRUE(client_.Send("13800000001", "x", nullptr, &reply));
  EXPECT_EQ(reply, "ok");
}

TEST_F(SmsHttpClientTest, TheTickTurnsNegativePastTwoToTheThirtyFirst) {
  // 0x80000005 is 2147483653, which read as a signed 32-bit number is 2147483653 - 4294967296 =
  // -2147483643.
  SetTick(0x80000005u);
  int balance = 0;
  client_.GetBalance(balance);
  EXPECT_EQ(stub_.Http().RequestAt(0).body, "u=qzj&p=qzj&t=-2147483643\r\n");
}

TEST_F(SmsHttpClientTest, RepliesAndWhatTheClientMakesOfThem) {
  auto gz = [](Answer a) {
    a.gzip = true;
    return a;
  };
  auto ch = [](Answer a) {
    a.chunked = true;
    return a;
  };
  struct BalanceCase {
    const char* name;
    Answer answer;
    bool ok;
    int balance;
  };
  // Success needs "ok" with something after it, and the number is read as far as its digits go:
  // "ok12abc" gives 12, "okabc" gives 0. A reply of 50 bytes (2 + 48) is still accepted, one of 51
  // is not. "-900" fails but is handed to the caller as the balance, while "-9000" leaves 0.
  const BalanceCase balances[] = {
      {"ok57", Answer::Text("ok57"), true, 57},
      {"ok alone", Answer::Text("ok"), false, 0},
      {"ok12abc", Answer::Text("ok12abc"), true, 12},
      {"okabc", Answer::Text("okabc"), true, 0},
      {"ok -3", Answer::Text("ok -3"), true, -3},
      {"-900", Answer::Text("-900"), false, -900},
      {"-9000", Answer::Text("-9000"), false, 0},
      {"51 bytes", Answer::Text("ok" + std::string(49, '1')), false, 0},
      {"50 bytes", Answer::Text("ok" + std::string(48, '0')), true, 0},
      {"two lines", Answer::Lines({"ok", "5"}), true, 5},
      {"status 500", Answer::Text("ok7", 500), false, 0},
      {"gzip", gz(Answer::Text("ok33")), true, 33},
      {"chunked", ch(Answer::Text("ok4455")), true, 4455},
      {"empty", Answer::Text(""), false, 0},
  };
  for (const BalanceCase& c : balances) {
    stub_.Http().Script(c.answer);
    // No case expects 12345, so every call must write the balance, failed ones included.
    int balance = 12345;
    EXPECT_EQ(client_.GetBalance(balance), c.ok) << c.name;
    EXPECT_EQ(balance, c.balance) << c.name;
  }
  struct SendCase {
    const char* name;
    Answer answer;
    bool ok;
  };
  // The send's reply must be exactly "ok", in lower case and with nothing after it but a line
  // break, unlike the balance reply, which needs more text.
  const SendCase sends[] = {
      {"ok", Answer::Text("ok"), true},
      {"OK", Answer::Text("OK"), false},
      {"ok1", Answer::Text("ok1"), false},
      {"empty", Answer::Text(""), false},
      {"ok and a line break", Answer::Text("ok\r\n"), true},
      {"status 500", Answer::Text("ok", 500), false},
      {"gzip", gz(Answer::Text("ok")), true},
      {"chunked", ch(Answer::Text("ok")), true},
  };
  for (const SendCase& c : sends) {
    stub_.Http().Script(c.answer);
    EXPECT_EQ(client_.Send("1", "x"), c.ok) << c.name;
  }
  // One request per call, 14 + 8 = 22: not even a 500 or an empty reply makes the client try
  // again.
  EXPECT_EQ(stub_.Http().RequestCount(), std::size(balances) + std::size(sends));
}

TEST_F(SmsHttpClientTest, FailuresEndTheRequestWithoutASecondOne) {
  Answer close;
  close.end = Answer::End::kClose;
  Answer redirect = Answer::Text("moved", 302);
  redirect.headers.push_back({"Location", "/sms/send_action.asp"});
  for (const Answer& a : {close, redirect}) {
    // A new stub for each answer, so its request count starts at zero and can be compared with 2
    // below.
    inetstub::HttpStub http;
    http.Script(a);
    g_nSmsPort = http.Port();
    CString reply = "stale";
    bool posted = client_.Post(kSmsSendPath, "x\r\n", reply);
    EXPECT_EQ(posted, a.status == 302);  // a 3xx is an answer, not a 200
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(client_.Send("1", "x"));
    // One request from Post and one from Send; following the Location header would have made a
    // third.
    EXPECT_EQ(http.RequestCount(), 2u);  // one per call, none followed
  }

  // Nothing listens: the stub's port once it is gone.
  uint16_t dead;
  {
    inetstub::HttpStub gone;
    dead = gone.Port();
  }
  // The port was just in use by a stub that is now closed, so the connection is refused at once
  // rather than waiting for a time-out.
  g_nSmsPort = dead;
  int balance = 7;
  EXPECT_FALSE(client_.GetBalance(balance));
  EXPECT_EQ(balance, 0);

  // The top-level name "invalid" is reserved and never resolves, so this fails at the name lookup,
  // before any connection.
  g_strSmsHost = "no-such-gateway.invalid";
  EXPECT_FALSE(client_.Send("1", "x"));
}

TEST_F(SmsHttpClientTest, NoAnswerFailsWhenTheReceiveTimeOutHasPassed) {
  Answer silent;
  silent.end = Answer::End::kSilent;
  stub_.Http().Script(silent);
  // Send blocks until the fake clock moves, so it runs on another thread while this one moves the
  // time.
  auto sent = std::async(std::launch::async, [&] { return client_.Send("1", "x"); });
  // The jump must come after the request is out. Made earlier, it would pass before the client
  // began to wait, and with nothing else moving the clock sent.get() would hang.
  ASSERT_TRUE(stub_.Http().WaitForRequests(1));
  platform::FakeClock::Advance(INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS + 1);
  EXPECT_FALSE(sent.get());
  EXPECT_EQ(stub_.Http().RequestCount(), 1u);
}

TEST(SmsSharedPtr, CountsHoldersAndDisposesByItsKind) {
  // Static because a local class cannot use an automatic variable of the function around it.
  static int destroyed;
  destroyed = 0;  // a repeated run counts afresh
  struct Tracked {
    virtual ~Tracked() { ++destroyed; }
  };
  {
    ZV_Common::SharedPtr<Tracked> a;
    a.Reset(new Tracked, ZV_Common::SharedPtr<Tracked>::kDelete);
    ZV_Common::SharedPtr<Tracked> b(a);
    EXPECT_EQ(a.UseCount(), 2);
    // Giving up one of two holders only lowers the count; the object goes when b, the last one,
    // leaves the scope.
    a.Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(b.UseCount(), 1);
  }
  EXPECT_EQ(destroyed, 1);
  Tracked kept;
  {
    ZV_Common::SharedPtr<Tracked> c;
    // The object lives on the stack, so the last holder must leave it alone: destroyed stays at 1
    // after c is gone.
    c.Reset(&kept, ZV_Common::SharedPtr<Tracked>::kKeep);
  }
  EXPECT_EQ(destroyed, 1);
  {
    ZV_Common::SharedPtr<char> d;
    d.Reset(static_cast<char*>(std::malloc(8)), ZV_Common::SharedPtr<char>::kFree);
    ZV_Common::SharedPtr<char> e;
    // The swap has to carry the way of disposal along with the pointer: e now owns memory from
    // malloc, which must end in free and not in delete.
    e.Swap(d);
    EXPECT_EQ(d.Get(), nullptr);
    EXPECT_EQ(e.UseCount(), 1);
  }
}

// A send that fails says whether the gateway may have taken the text all
// the same: it may when the request went out and no answer was read; it
// cannot when nothing could connect or the gateway answered.
TEST_F(SmsHttpClientTest, AFailedSendTellsWhetherTheGatewayMayHaveTheTextAfterAll) {
  DWORD shortWait = 1000;
  // A null handle sets the default for the whole process, so the usual value is put back at the
  // end; other tests count on it.
  InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &shortWait, sizeof shortWait);
  Answer closed = Answer::Text("");
  closed.end = Answer::End::kClose;
  Answer held = Answer::Text("ok");
  held.hold = true;
  struct Case {
    const char* what;
    bool noServer;
    Answer answer;
    bool sent;
    bool unconfirmed;
  };
  // A refusal or a 500 is an answer, so those sends are certain to have failed. Only the last two,
  // where the request went out and nothing was read, are unconfirmed.
  const Case cases[] = {
      {"accepted", false, Answer::Text("ok"), true, false},
      {"refused by the gateway", false, Answer::Text("-2"), false, false},
      {"answered 500", false, Answer::Text("ok", 500), false, false},
      {"nobody listening", true, Answer::Text("ok"), false, false},
      {"closed without an answer", false, closed, false, true},
      {"no answer within the time-out", false, held, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.noServer) {
      uint16_t gone = 0;
      {
        inetstub::HttpStub closedStub;
        gone = closedStub.Port();
      }
      g_nSmsPort = gone;
    } else {
      // Set for every case, since the one with nobody listening leaves the port pointing at a
      // closed stub.
      g_nSmsPort = stub_.Port();
      stub_.Http().Script(c.answer);
    }
    auto call = std::async(std::launch::async, [this] {
      bool unconfirmed = true;  // the call sets it either way
      bool sent = client_.Send("13900000001", "x", &unconfirmed);
      return std::make_pair(sent, unconfirmed);
    });
    // A held answer waits until the client's time-out has passed.
    while (call.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
      if (stub_.Http().Held() > 0) platform::FakeClock::Advance(100);
    auto [sent, unconfirmed] = call.get();
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(unconfirmed, c.unconfirmed);
    // Lets the held answer go once the client has given up on it, so that the stub is free for
    // what follows.
    stub_.Http().Release();
  }
  DWORD usual = INTERNET_DEFAULT_RECEIVE_TIMEOUT_MS;
  InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &usual, sizeof usual);
}

TEST(SmsGatewaySetting, HostAndPortFromTheEnvironmentsText) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // Without a colon the port is 80, but a colon must be followed by a whole number from 1 to
  // 65535: "h:" and "h:8x" are refused, not given the default. An empty host or one with a blank
  // is refused too.
  const Case cases[] = {
      {"127.0.0.1:8080", true, "127.0.0.1", 8080},
      {"gateway.example", true, "gateway.example", 80},
      {"h:65535", true, "h", 65535},
      {"h:0", false, "", 0},
      {"h:65536", false, "", 0},
      {"h:", false, "", 0},
      {":80", false, "", 0},
      {"", false, "", 0},
      {"h:8x", false, "", 0},
      {"a b:80", false, "", 0},
  };
  for (const Case& c : cases) {
    CString host = "unchanged";
    int port = -1;
    EXPECT_EQ(ParseSmsGatewaySetting(c.text, &host, &port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    } else {
      // A refused text leaves the caller's host as it was, so a value set beforehand survives.
      EXPECT_EQ(host, "unchanged") << c.text;
    }
  }
}

}  // namespace
