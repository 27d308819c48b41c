// One exchange with the server, over libcurl's multi interface so that the
// wait for the server is ours: the connect and receive time-outs are
// deadlines on the platform clock, and a change of the fake clock wakes the
// wait at once, as a cancellation from another thread (cancel.h) does. The
// request carries exactly the caller's headers (libcurl's
// own Accept, Content-Type and Expect are taken out), goes over a connection
// of its own that is closed afterwards, and follows no redirect.
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/inet/cancel.h"
#include "platform/inet/inet_internal.h"
#include "platform/kernel/clock.h"

namespace platform::inet {
namespace {

// The longest the wait sleeps before it looks at the clock again, in real
// milliseconds; a change of the fake clock wakes it sooner.
constexpr int kPollSliceMs = 200;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasHeader(const std::vector<Header>& headers, const char* name) {
  for (const Header& h : headers)
    if (SameName(h.name, name)) return true;
  return false;
}

// The most a reply may bring: its decoded body and its header block. The
// answers this client reads are a few lines; a reply beyond these (a small
// compressed body that decodes to megabytes, say) is refused as invalid and
// its reading stops there.
constexpr size_t kReplyBodyLimit = 64 * 1024;
constexpr size_t kReplyHeaderLimit = 64 * 1024;

// The whole exchange (connect, send and receive together) ends by the sum
// of its time-outs, however the server paces its bytes (an infinite sum
// when one of them is infinite).
DWORD OverallMs(const Timeouts& t) {
  uint64_t sum = uint64_t(t.connectMs) + t.sendMs + t.receiveMs;
  return static_cast<DWORD>(std::min<uint64_t>(sum, INFINITE));
}

// The reply as it arrives, and the deadlines of the wait. Each callback
// moves the progress deadline itself, before the bytes it reports could
// have been answered, so a clock change the answer waits for always comes
// after it.
struct Received {
  Received(Reply* r, const Timeouts& t)
      : reply(r),
        receiveMs(t.receiveMs),
        deadline(ClockDeadline::After(t.connectMs)),
        overall(ClockDeadline::After(OverallMs(t))) {}
  void Progress() { deadline = ClockDeadline::After(receiveMs); }
  // The deadline that comes first.
  const ClockDeadline& Next() const { return overall.TickAt() < deadline.TickAt() ? overall : deadline; }
  Reply* reply;
  DWORD receiveMs;
  ClockDeadline deadline;
  ClockDeadline overall;
  bool tooLong = false;  // the reply passed a limit
};

// Called when the connection stands, right before the request is written:
// from here the receive time-out runs.
int OnConnected(void* user, char*, char*, int, int) {
  static_cast<Received*>(user)->Progress();
  return CURL_PREREQFUNC_OK;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  if (r->reply->body.size() + size * count > kReplyBodyLimit) {
    r->tooLong = true;
    return 0;  // stops the transfer
  }
  r->reply->body.append(data, size * count);
  r->Progress();
  return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Received*>(user);
  if (r->reply->rawHeaders.size() + size * count > kReplyHeaderLimit) {
    r->tooLong = true;
    return 0;
  }
  std::string line(data, size * count);
  r->Progress();
  // An interim or redirected status starts the header block afresh.
  if (line.rfind("HTTP/", 0) == 0) {
    r->reply->rawHeaders.clear();
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    std::string text = sp2 == std::string::npos ? std::string() : line.substr(sp2 + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    r->reply->statusText = text;
  }
  if (line != "\r\n" && line != "\n") r->reply->rawHeaders += line;
  return size * count;
}

DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_BAD_CONTENT_ENCODING:
      return ERROR_INTERNET_DECODING_FAILED;
    case CURLE_ABORTED_BY_CALLBACK:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

// Wakes the wait of one transfer when the clock changes or the exchange is
// cancelled. The clock may call a listener a moment after it was removed,
// so the transfer's handle is reached through a guard that the transfer
// clears before it goes.
struct Waker {
  std::mutex lock;
  CURLM* multi = nullptr;
  bool cancelled = false;  // under the lock

  void Wake() {
    std::lock_guard<std::mutex> g(lock);
    if (multi) curl_multi_wakeup(multi);
  }
  void Cancel() {
    std::lock_guard<std::mutex> g(lock);
    cancelled = true;
    if (multi) curl_multi_wakeup(multi);
  }
  bool Cancelled() {
    std::lock_guard<std::mutex> g(lock);
    return cancelled;
  }
};

// The wakers of the exchanges under way, for their cancellation. Never
// destroyed: a thread may end its exchange while the process's statics go.
struct UnderWay {
  std::mutex lock;
  std::set<std::shared_ptr<Waker>> wakers;
};
UnderWay& ExchangesUnderWay() {
  static UnderWay* underWay = new UnderWay;
  return *underWay;
}

// Enters the exchange's waker for the length of its wait.
class UnderWayEntry {
 public:
  explicit UnderWayEntry(std::shared_ptr<Waker> waker) : waker_(std::move(waker)) {
    UnderWay& u = ExchangesUnderWay();
    std::lock_guard<std::mutex> g(u.lock);
    u.wakers.insert(waker_);
  }
  ~UnderWayEntry() {
    UnderWay& u = ExchangesUnderWay();
    std::lock_guard<std::mutex> g(u.lock);
    u.wakers.erase(waker_);
  }
  UnderWayEntry(const UnderWayEntry&) = delete;
  UnderWayEntry& operator=(const UnderWayEntry&) = delete;

 private:
  std::shared_ptr<Waker> waker_;
};

class EasyRequest {
 public:
  EasyRequest() : easy_(curl_easy_init()), multi_(curl_multi_init()) {}
  ~EasyRequest() {
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    if (headers_) curl_slist_free_all(headers_);
  }
  EasyRequest(const EasyRequest&) = delete;
  EasyRequest& operator=(const EasyRequest&) = delete;

  bool Ok() const { return easy_ && multi_; }
  CURL* easy() const { return easy_; }
  CURLM* multi() const { return multi_; }
  void AddHeader(const std::string& line) { headers_ = curl_slist_append(headers_, line.c_str()); }
  curl_slist* headers() const { return headers_; }

 private:
  CURL* easy_;
  CURLM* multi_;
  curl_slist* headers_ = nullptr;
};

void Configure(const Exchange& e, EasyRequest& r, Received* received) {
  CURL* c = r.easy();
  std::string url = "http://" + e.host + ":" + std::to_string(e.port) + e.object;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  // Decoding of gzip and deflate; the header that offers them is the
  // caller's, so libcurl adds none of its own.
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(c, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, received);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, received);
  curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, &OnConnected);
  curl_easy_setopt(c, CURLOPT_PREREQDATA, received);

  if (e.verb == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(e.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, e.body.data());
  } else if (e.verb == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, e.verb.c_str());
    if (!e.body.empty()) {
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(e.body.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, e.body.data());
    }
  }
  if (e.verb == "HEAD") curl_easy_setopt(c, CURLOPT_NOBODY, 1L);

  for (const Header& h : e.headers) {
    // Host and Content-Length are the transfer's own.
    if (SameName(h.name, "Host") || SameName(h.name, "Content-Length")) continue;
    r.AddHeader(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  if (!HasHeader(e.headers, "User-Agent") && !e.agent.empty()) r.AddHeader("User-Agent: " + e.agent);
  for (const char* own : {"Accept", "Content-Type", "Expect", "Accept-Encoding"})
    if (!HasHeader(e.headers, own)) r.AddHeader(std::string(own) + ":");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, r.headers());
}

}  // namespace

void CancelExchangesUnderWay() {
  UnderWay& u = ExchangesUnderWay();
  std::lock_guard<std::mutex> g(u.lock);
  for (const std::shared_ptr<Waker>& waker : u.wakers) waker->Cancel();
}

DWORD Transfer(const Exchange& e, Reply* reply) {
  GlobalInit();
  *reply = Reply();
  EasyRequest r;
  if (!r.Ok()) return ERROR_INTERNET_OUT_OF_HANDLES;
  Received received(reply, e.timeouts);
  Configure(e, r, &received);
  if (curl_multi_add_handle(r.multi(), r.easy()) != CURLM_OK) return ERROR_INTERNET_INTERNAL_ERROR;

  auto waker = std::make_shared<Waker>();
  waker->multi = r.multi();
  int listener = AddClockListener([waker] { waker->Wake(); });
  std::optional<UnderWayEntry> underWay(std::in_place, waker);

  // Until the connection stands, the connect time-out runs; then the
  // receive time-out, started when the request goes out and again by every
  // byte that arrives; the overall deadline bounds them all. The callbacks
  // run inside curl_multi_perform on this thread.
  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done) {
    if (waker->Cancelled()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(r.multi(), &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(r.multi(), &left)) {
      if (msg->msg == CURLMSG_DONE) {
        result = msg->data.result;
        done = true;
      }
    }
    if (done) break;
    const ClockDeadline& deadline = received.Next();
    if (deadline.Expired()) {
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    uint64_t left_ms = deadline.Remaining();
    int slice = static_cast<int>(std::min<uint64_t>(left_ms, kPollSliceMs));
    curl_multi_poll(r.multi(), nullptr, 0, std::max(slice, 1), nullptr);
  }

  RemoveClockListener(listener);
  underWay.reset();
  {
    std::lock_guard<std::mutex> g(waker->lock);
    waker->multi = nullptr;
  }
  if (received.tooLong) {
    reply->body.clear();
    return ERROR_HTTP_INVALID_SERVER_RESPONSE;
  }
  if (result != CURLE_OK) return ErrorOf(result);
  long status = 0;
  curl_easy_getinfo(r.easy(), CURLINFO_RESPONSE_CODE, &status);
  reply->status = static_cast<DWORD>(status);
  return 0;
}

}  // namespace platform::inet
