// The desktop back end's part of the clipboard: text goes to and comes from
// SDL's clipboard (the desktop's). SDL wants its video calls on the display
// thread, so a request from another thread is carried out there while the
// caller waits.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/display/display_internal.h"
#include "platform/user/desktop_clipboard.h"

namespace platform::display::detail {
namespace {

// How long a caller waits for a busy display thread before it gives up (the
// clipboard then stays the process's own for that call).
constexpr auto kClipboardRequestWait = std::chrono::seconds(2);

struct ClipboardRequest {
  bool offer = false;
  std::string text;  // offered, or read
  bool done = false;
  bool ok = false;
};

class SdlClipboard : public DesktopClipboard {
 public:
  void Start(std::function<void()> wake) {
    {
      std::lock_guard<std::mutex> g(lock_);
      wake_ = std::move(wake);
      thread_ = std::this_thread::get_id();
      running_ = true;
    }
    SetDesktopClipboard(this);
  }

  void Stop() {
    SetDesktopClipboard(nullptr);
    std::lock_guard<std::mutex> g(lock_);
    running_ = false;
    for (auto& r : queue_) r->done = true;  // not carried out: failed
    queue_.clear();
    done_.notify_all();
  }

  void Serve() {
    for (;;) {
      std::shared_ptr<ClipboardRequest> r;
      {
        std::lock_guard<std::mutex> g(lock_);
        if (queue_.empty()) return;
        r = queue_.front();
        queue_.pop_front();
      }
      CarryOut(*r);
      std::lock_guard<std::mutex> g(lock_);
      r->done = true;
      done_.notify_all();
    }
  }

  void OfferText(const std::string& utf8) override {
    auto r = std::make_shared<ClipboardRequest>();
    r->offer = true;
    r->text = utf8;
    Run(r);
  }

  bool ReadText(std::string* utf8) override {
    auto r = std::make_shared<ClipboardRequest>();
    if (!Run(r)) return false;
    *utf8 = std::move(r->text);
    return true;
  }

 private:
  static void CarryOut(ClipboardRequest& r) {
    if (r.offer) {
      r.ok = SDL_SetClipboardText(r.text.c_str()) == 0;
      return;
    }
    char* text = SDL_GetClipboardText();
    r.ok = text != nullptr;
    if (text) {
      r.text = text;
      SDL_free(text);
    }
  }

  bool Run(const std::shared_ptr<ClipboardRequest>& r) {
    std::function<void()> wake;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (!running_) return false;
      if (std::this_thread::get_id() == thread_) {
        CarryOut(*r);
        return r->ok;
      }
      queue_.push_back(r);
      wake = wake_;
    }
    wake();
    std::unique_lock<std::mutex> g(lock_);
    if (!done_.wait_for(g, kClipboardRequestWait, [&] { return r->done; })) {
      queue_.erase(std::remove(queue_.begin(), queue_.end(), r), queue_.end());
      return false;
    }
    return r->ok;
  }

  std::mutex lock_;
  std::condition_variable done_;
  std::deque<std::shared_ptr<ClipboardRequest>> queue_;
  std::function<void()> wake_;
  std::thread::id thread_;
  bool running_ = false;
};

SdlClipboard& TheSdlClipboard() {
  static SdlClipboard* c = new SdlClipboard;
  return *c;
}

}  // namespace

void StartSdlClipboard(std::function<void()> wake) { TheSdlClipboard().Start(std::move(wake)); }
void ServeSdlClipboard() { TheSdlClipboard().Serve(); }
void StopSdlClipboard() { TheSdlClipboard().Stop(); }

}  // namespace platform::display::detail
