// A scripted HTTP/1.1 server on 127.0.0.1, for tests, benchmarks and manual
// runs. It listens on a free port, reads each request whole (request line,
// headers, a body of Content-Length bytes), records it and signals its
// arrival, and answers it from a script: the next scripted answer, or the
// responder's answer when the script is empty. An answer may be delayed (on
// the platform clock, so a test on the fake clock advances it), held until
// the owner releases it, replaced by a close without an answer, or never
// given. Every connection is closed after its one answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace inetstub {

struct Request {
  std::string line;  // "POST /path HTTP/1.1"
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string body;                                          // the bytes Content-Length announced

  // Values of every header of that name (case-insensitive), in order.
  std::vector<std::string> HeaderValues(const std::string& name) const;
};

struct Answer {
  enum class End {
    kAnswer,  // send the answer
    kClose,   // close the connection without an answer
    kSilent,  // keep the connection open and never answer
  };
  int status = 200;
  std::string reason;                                        // "OK" etc.; from the status when empty
  std::string body;                                          // sent as given
  bool gzip = false;                                         // body sent gzip-compressed (Content-Encoding)
  bool deflate = false;                                      // body sent zlib-compressed
  bool chunked = false;                                      // body sent in chunks of a few bytes
  std::vector<std::pair<std::string, std::string>> headers;  // extra headers
  uint32_t delayMs = 0;                                      // platform-clock wait before answering
  bool hold = false;                                         // wait for Release() before answering
  End end = End::kAnswer;

  // An answer whose body is the lines joined by CR LF.
  static Answer Lines(std::vector<std::string> lines, int status = 200);
  static Answer Text(std::string body, int status = 200);
};

class HttpStub {
 public:
  using Responder = std::function<Answer(const Request&)>;

  // Starts listening on 127.0.0.1 at `port`, or at a free port for 0;
  // Port() is 0 when that failed. The default responder answers 404.
  explicit HttpStub(uint16_t port = 0);
  // Stops listening, ends held and silent connections and joins every
  // thread.
  ~HttpStub();
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  uint16_t Port() const;

  // Answers for the next requests, in order.
  void Script(Answer answer);
  void SetResponder(Responder responder);

  // Requests recorded so far, in order of arrival.
  size_t RequestCount() const;
  Request RequestAt(size_t index) const;
  std::vector<Request> Requests() const;
  // Waits until `count` requests have arrived; false after `realLimitMs` of
  // real time (a guard against a hanging test, not a pace).
  bool WaitForRequests(size_t count, int realLimitMs = 20000) const;
  // Answers finished (sent, closed or abandoned).
  size_t AnswersDone() const;
  bool WaitForAnswers(size_t count, int realLimitMs = 20000) const;

  // Lets every held answer go, and answers that are held later too when
  // `forever`.
  void Release(bool forever = false);
  // Answers held right now.
  size_t Held() const;
  // Waits until `count` answers are held; false after `realLimitMs`.
  bool WaitForHeld(size_t count, int realLimitMs = 20000) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The bytes of an answer on the wire (status line, headers, body).
std::string Serialize(const Answer& answer);

}  // namespace inetstub
