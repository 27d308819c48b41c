// The internet classes against the scripted HTTP stub: one request made the
// way a client of the library makes it, the reply read line by line, and a
// failure thrown as CInternetException.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/afx_inet.h"
#include "platform/inet/stub/http_stub.h"

namespace {

using inetstub::Answer;

struct Result {
  DWORD status = 0;
  std::vector<std::string> lines;
  DWORD error = 0;  // of the exception, 0 when none
};

Result PostAndReadLines(const char* host, INTERNET_PORT port, const std::string& body) {
  Result r;
  CInternetSession session("session", 0, PRE_CONFIG_INTERNET_ACCESS, nullptr, nullptr,
                           INTERNET_FLAG_DONT_CACHE);
  CHttpConnection* connection = nullptr;
  CHttpFile* file = nullptr;
  try {
    connection = session.GetHttpConnection(host, port);
    file =
        connection->OpenRequest("POST", "/p", nullptr, 1, nullptr, nullptr, INTERNET_FLAG_EXISTING_CONNECT);
    CString headers = "Accept: */*\r\nContent-Type: text/plain";
    file->AddRequestHeaders(headers, HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    file->SendRequestEx(static_cast<DWORD>(body.size()), HSR_INITIATE, 1);
    file->Write(body.data(), static_cast<UINT>(body.size()));
    file->EndRequest(0, nullptr, 1);
    file->QueryInfoStatusCode(r.status);
    CString line;
    while (file->ReadString(line)) r.lines.push_back(line.GetString());
  } catch (CInternetException* e) {
    r.error = e->m_dwError;
    e->Delete();
  }
  delete file;
  delete connection;
  session.Close();
  return r;
}

TEST(AfxInternet, ReadStringGivesEachLineWithoutItsBreak) {
  struct Case {
    std::string body;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ok", {"ok"}},   {"ok\r\n5", {"ok", "5"}},
      {"ok\n", {"ok"}}, {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"", {}},         {std::string(1200, 'x') + "\r\ny", {std::string(1200, 'x'), "y"}},
      // Breaks on the edges of the 512-byte refills: CR and LF split
      // between two, a line feed as the first byte of the next.
      {std::string(511, 'x') + "\r\ny", {std::string(511, 'x'), "y"}},
      {std::string(512, 'x') + "\nz\n", {std::string(512, 'x'), "z"}},
      // A reply without a line feed, as long as a reply may be: one line.
      {std::string(64 * 1024, 'x'), {std::string(64 * 1024, 'x')}},
  };
  for (const Case& c : cases) {
    inetstub::HttpStub stub;
    stub.Script(Answer::Text(c.body));
    Result r = PostAndReadLines("127.0.0.1", stub.Port(), "body\r\n");
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(r.status, 200u);
    EXPECT_EQ(r.lines, c.lines) << c.body.substr(0, 20);
    ASSERT_EQ(stub.RequestCount(), 1u);
    EXPECT_EQ(stub.RequestAt(0).body, "body\r\n");
    EXPECT_EQ(stub.RequestAt(0).HeaderValues("Content-Type"), std::vector<std::string>{"text/plain"});
  }
}

// A reply longer than a reply may be (here a small gzip body that decodes
// to a byte too many) fails the request instead of being kept in memory.
TEST(AfxInternet, AReplyBeyondTheLimitIsThrownAsInvalid) {
  inetstub::HttpStub stub;
  Answer bomb = Answer::Text(std::string(64 * 1024 + 1, '\0'));
  bomb.gzip = true;
  stub.Script(bomb);
  Result r = PostAndReadLines("127.0.0.1", stub.Port(), "x");
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  EXPECT_TRUE(r.lines.empty());
}

TEST(AfxInternet, AFailureOfTheLayerBelowIsThrownWithItsCode) {
  inetstub::HttpStub stub;
  Answer close;
  close.end = Answer::End::kClose;
  stub.Script(close);
  Result r = PostAndReadLines("127.0.0.1", stub.Port(), "x");
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  char text[64];
  CInternetException e(ERROR_INTERNET_TIMEOUT);
  EXPECT_TRUE(e.GetErrorMessage(text, sizeof text));
  EXPECT_STRNE(text, "");
}

}  // namespace
