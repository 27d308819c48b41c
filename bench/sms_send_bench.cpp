// Sending short messages: the whole path of one message (EnqueueMessage,
// a tick's batches built directly and their steps handled, the worker thread, the gateway client over
// HTTP, the gateway stub, the result drained and its row deleted), over 200
// distinct texts, beside 200 plain libcurl POSTs of the same bodies to the
// same stub, each on a fresh connection, in the same run. The figure to read
// is the time per message of each. (The first sent batch of an iteration
// queues one balance question, which the worker asks within the next
// iteration's wait.)
//
//   build/bench/bench_sms_send_bench
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/db/jet_script.h"
#include "app/db_file.h"
#include "app/page_globals.h"
#include "app/program_paths.h"
#include "app/text_utils.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "contact/sms_gateway_config.h"
#include "contact/sms_http_client.h"
#include "contact/sms_queue_window.h"
#include "contact/tests/sms_queue_test_view.h"
#include "contact/sms_queue_window_writer.h"
#include "platform/comctl/commctrl.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/timeapi.h"

namespace {

constexpr int kMessages = 200;

SmsGatewayStub& Gateway() {
  static SmsGatewayStub* g = [] {
    auto* stub = new SmsGatewayStub;
    stub->SetAccount("qzj", "qzj", 1000000000);
    return stub;
  }();
  return *g;
}

// A program folder with data\db.mdb made from the schema script.
std::string Folder() {
  static std::string dir = [] {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tams-smss-XXXXXX";
    std::string d = mkdtemp(tmpl.data());
    std::filesystem::create_directories(d + "/data");
    std::string error;
    if (!tams::dbscript::CreateFromScript(std::string(TAMS_SCHEMA_DIR) + "/schema.jet.sql",
                                          d + "/data/db.mdb", kDbPassword, &error)) {
      fprintf(stderr, "%s\n", error.c_str());
      abort();
    }
    return d;
  }();
  return dir;
}

// The window as the main panel makes it, hidden, sending to the stub.
// Made on first use; main deletes it.
dlg_ShortMsgDengDai* g_window = nullptr;

dlg_ShortMsgDengDai& Window() {
  static dlg_ShortMsgDengDai* w = g_window = [] {
    g_strSmsHost = "127.0.0.1";
    g_nSmsPort = Gateway().Port();
    g_pSmsGateway = new CSmsHttpClient;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&icc);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    SetProgramFolderForTesting(Folder().c_str());
    static CWnd owner;
    owner.Attach(CreateWindowExA(0, "STATIC", "main panel", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr));
    auto* window = new dlg_ShortMsgDengDai;
    if (!window->Create(dlg_ShortMsgDengDai::IDD, &owner) || !Q(*window).db()) {
      fprintf(stderr, "the queue window did not open\n");
      abort();
    }
    return window;
  }();
  return *w;
}

// Waits until the worker has carried out every queued mission: asleep
// until the stub has given `answers` answers, then spinning for the last
// result's commit.
void WaitForWorker(dlg_ShortMsgDengDai& w, size_t answers) {
  Gateway().Http().WaitForAnswers(answers, 60000);
  while (w.m_missions.ReadIndex() != w.m_missions.WriteIndex()) std::this_thread::yield();
}

// Handles this thread's messages (the window's steps, the writer's word
// that a job was stored, the worker's results) until done() holds.
template <class Done>
void PumpUntil(Done done) {
  MSG msg;
  while (!done()) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      std::this_thread::yield();
    }
  }
}

// No batch under way, none with the worker, every result stored.
bool Settled(dlg_ShortMsgDengDai& w) {
  return Q(w).batch().stage == SmsQueueWindowTestView::Stage::None && Q(w).sendsOut().empty() &&
         Q(w).resultParts().empty() && Q(w).WriterIdle();
}

std::string Text(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "王先生您好,您的照片已到,请来店取件 %d", i);
  return text;
}

void BM_WholePath(benchmark::State& state) {
  dlg_ShortMsgDengDai& w = Window();
  PumpUntil([&] { return Settled(w); });
  size_t before = Gateway().Http().RequestCount();
  size_t answers = Gateway().Http().AnswersDone();
  // Where the time goes, per message: queuing, building the batches, the
  // worker's HTTP exchanges, handling the results.
  using Clock = std::chrono::steady_clock;
  double queue = 0, build = 0, worker = 0, drain = 0;
  auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kMessages; ++i) {
      CString number;
      number.Format("138%08d", i);
      w.EnqueueMessage("王", "", number, Text(i).c_str());
    }
    auto t1 = Clock::now();
    // A batch a text, begun by a tick: each read, handed over and given to
    // the worker in its steps. A batch waits while the writer stores the
    // last one's part; it is begun again.
    const auto missions = Q(w).missionsQueued() + kMessages;
    for (long tries = 0; Q(w).missionsQueued() < missions; ++tries) {
      if (tries > 100L * kMessages) {
        std::fprintf(stderr, "the batches did not go out\n");
        std::abort();
      }
      w.SendMessage(WM_TIMER, dlg_ShortMsgDengDai::kSendTimer, 0);
      PumpUntil([&] {
        return Q(w).batch().stage == SmsQueueWindowTestView::Stage::None && Q(w).WriterIdle();
      });
    }
    auto t2 = Clock::now();
    answers += kMessages;
    WaitForWorker(w, answers);
    auto t3 = Clock::now();
    PumpUntil([&] { return Settled(w); });
    auto t4 = Clock::now();
    queue += seconds(t0, t1);
    build += seconds(t1, t2);
    worker += seconds(t2, t3);
    drain += seconds(t3, t4);
  }
  double perMessageUs = 1e6 / (static_cast<double>(state.iterations()) * kMessages);
  state.counters["queue_us"] = queue * perMessageUs;
  state.counters["batch_us"] = build * perMessageUs;
  state.counters["worker_us"] = worker * perMessageUs;
  state.counters["drain_us"] = drain * perMessageUs;
  size_t requests = Gateway().Http().RequestCount() - before;
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["per_message"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMessages,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholePath)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_RawCurl(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  std::string url = "http://127.0.0.1:" + std::to_string(Gateway().Port()) + kSmsSendPath;
  std::vector<std::string> bodies;
  for (int i = 0; i < kMessages; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "138%08d", i);
    bodies.push_back("mobile=" + UrlEncode(number) + "&content=" + UrlEncode(Text(i)) +
                     "&U=qzj&P=qzj&T=" + std::to_string(static_cast<int>(::GetTickCount())) + "\r\n");
  }
  for (auto _ : state) {
    for (const std::string& body : bodies) {
      CURL* c = curl_easy_init();
      curl_easy_setopt(c, CURLOPT_URL, url.c_str());
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
      curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Discard);
      curl_easy_perform(c);
      curl_easy_cleanup(c);
    }
  }
  state.counters["per_message"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kMessages,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawCurl)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

// The window goes before the process ends: its end stops and joins the
// worker thread, before any static destructor runs.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete g_window;
  g_window = nullptr;
  return 0;
}
