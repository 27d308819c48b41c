// Posting and retrieving messages: PostMessage and friends, GetMessage and
// PeekMessage with their filters and priorities (sent, posted, input, quit,
// paint, timer), WaitMessage, TranslateMessage, DispatchMessage and
// MsgWaitForMultipleObjects.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/base/codepage.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/thread.h"
#include "platform/user/core.h"
#include "platform/user/input.h"
#include "platform/user/lost_characters.h"
#include "platform/user/port_internal.h"
#include "platform/user/queue.h"
#include "platform/user/queued_input.h"
#include "platform/user/scroll.h"
#include "platform/user/winclass.h"
#include "platform/user/window_commit.h"

namespace platform::user {
namespace {

bool RangeMatches(UINT msg, UINT first, UINT last) {
  if (!first && !last) return true;
  if (first > last) return true;
  return msg >= first && msg <= last;
}

bool HwndMatches(HWND m, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return m == nullptr;
  if (m == filter) return true;
  UserGuard g(UserLock());
  Wnd* f = PeekWnd(filter);
  Wnd* w = PeekWnd(m);
  return f && w && IsDescendant(f, w);
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  return RangeMatches(m.message, first, last) && HwndMatches(m.hwnd, filter);
}

// A wide WM_CHAR retrieved by GetMessageA: a double-byte character becomes
// its lead byte now and its trail byte as the next message.
void SplitForAnsi(MsgQueue* q, MSG* m, bool remove) {
  if (m->message != WM_CHAR && m->message != WM_SYSCHAR && m->message != WM_DEADCHAR &&
      m->message != WM_SYSDEADCHAR)
    return;
  WCHAR ch = static_cast<WCHAR>(m->wParam);
  if (ch < 0x80) return;
  // A character the code page cannot hold arrives as "?": the window keeps
  // a mark of it.
  if (remove && platform::LosesInAnsi(&ch, 1)) platform::MarkLostCharacters(m->hwnd);
  std::string a = Utf16ToGbk(std::u16string(1, ch));
  if (a.empty()) return;
  m->wParam = static_cast<BYTE>(a[0]);
  if (a.size() == 2 && remove) {
    QMsg trail;
    trail.msg = *m;
    trail.msg.wParam = static_cast<BYTE>(a[1]);
    trail.ansi = true;
    std::lock_guard<std::mutex> g(WaitLock());
    q->posted.push_front(trail);
  }
}

// A character message posted in the ANSI form with a byte beyond ASCII.
// Posted messages are otherwise delivered as they came: only characters are
// converted between the forms, and nothing is refused.
bool IsPostedChar(const MSG& m) {
  return (m.message == WM_CHAR || m.message == WM_SYSCHAR || m.message == WM_DEADCHAR ||
          m.message == WM_SYSDEADCHAR) &&
         m.wParam >= 0x80 && m.wParam < 0x100;
}

// Gives a keyboard message taken from the queue its window: the focus, or
// the active window when there is none, whose keys are all system keys.
HWND AssignKeyboardInput(ThreadInfo* ti, MSG* m) {
  HWND target = KeyboardTarget(ti);
  if (!target) return nullptr;
  if (target != ti->focus) {
    if (m->message == WM_KEYDOWN) m->message = WM_SYSKEYDOWN;
    if (m->message == WM_KEYUP) m->message = WM_SYSKEYUP;
  }
  return target;
}

bool PeekCore(MSG* out, HWND filter, UINT first, UINT last, UINT flags, bool ansi) {
  ThreadInfo* ti = CurrentThread();
  MsgQueue* q = ti->queue.get();
  bool remove = (flags & PM_REMOVE) != 0;
  DWORD qs = flags >> 16;
  if (!qs) qs = QS_ALLINPUT;
  for (;;) {
    ProcessSentMessages(ti);
    QMsg found;
    MSG queued{};  // an input message as it waits in the queue
    bool have = false;
    bool isInput = false;
    {
      std::lock_guard<std::mutex> g(WaitLock());
      q->changedBits = 0;
      q->lastCheck = TickNow();
      q->lastLook = q->lastCheck;
    }
    // A look that may find a paint: the thread is not busy elsewhere.
    if (!filter && (qs & QS_PAINT) && RangeMatches(WM_PAINT, first, last)) ThreadLooksForPaints();
    if (qs & QS_POSTMESSAGE) {
      std::unique_lock<std::mutex> g(WaitLock());
      for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
        MSG m = it->msg;
        g.unlock();
        bool ok = Matches(m, filter, first, last);
        g.lock();
        if (ok) {
          // The queue may have changed while unlocked: find it again.
          auto again = std::find_if(q->posted.begin(), q->posted.end(), [&](const QMsg& x) {
            return x.msg.hwnd == m.hwnd && x.msg.message == m.message && x.msg.wParam == m.wParam &&
                   x.msg.lParam == m.lParam && x.msg.time == m.time;
          });
          if (again == q->posted.end()) break;
          found = *again;
          if (remove) q->posted.erase(again);
          have = true;
          break;
        }
      }
    }
    if (!have && (qs & QS_INPUT)) {
      std::unique_lock<std::mutex> g(WaitLock());
      for (size_t i = 0; i < q->input.size(); ++i) {
        MSG m = q->input[i].msg;
        UINT kind = m.message;
        bool mouse = (kind >= WM_MOUSEFIRST && kind <= WM_MOUSELAST);
        if (mouse && !(qs & QS_MOUSE)) continue;
        if (!mouse && !(qs & QS_KEY)) continue;
        g.unlock();
        if (!mouse && !m.hwnd) {
          // Keyboard input goes to the window with the focus now, after the
          // input queued before it has been handled (a click that moved the
          // focus included). With no window to take it, it is dropped; the
          // key state still follows it.
          m.hwnd = AssignKeyboardInput(ti, &m);
          if (!m.hwnd) {
            UpdateKeyStateFromMessage(m);
            g.lock();
            if (i < q->input.size()) q->input.erase(q->input.begin() + static_cast<long>(i));
            --i;
            continue;
          }
        }
        // Mouse messages match the filter by their client or non-client form;
        // the range test uses both. A window filter is matched against the
        // window the message is retrieved for (a see-through window passes
        // it on), so that a look at a message and its removal by the window
        // it named find the same message.
        HWND target = m.hwnd;
        if (mouse && filter && IsWindow(m.hwnd)) target = MouseTarget(ti, m);
        bool ok = HwndMatches(target, filter) &&
                  (RangeMatches(kind, first, last) ||
                   (mouse && RangeMatches(kind - WM_MOUSEMOVE + WM_NCMOUSEMOVE, first, last)));
        g.lock();
        if (ok && i < q->input.size()) {
          found = q->input[i];
          queued = found.msg;
          found.msg = m;  // the keyboard's, with its window now
          if (remove) q->input.erase(q->input.begin() + static_cast<long>(i));
          have = true;
          isInput = true;
          break;
        }
      }
    }
    if (have && isInput) {
      MSG cooked;
      if (!CookInputMessage(ti, found, remove, &cooked)) {
        if (!remove) {
          // Eaten without removal: drop it now so the caller does not spin.
          std::lock_guard<std::mutex> g(WaitLock());
          auto it = std::find_if(q->input.begin(), q->input.end(), [&](const QMsg& x) {
            return x.msg.time == queued.time && x.msg.message == queued.message && x.msg.hwnd == queued.hwnd &&
                   x.msg.wParam == queued.wParam && x.msg.lParam == queued.lParam;
          });
          if (it != q->input.end()) q->input.erase(it);
        }
        continue;
      }
      if (!Matches(cooked, filter, first, last) && !(first == 0 && last == 0)) {
        // The cooked form fell outside the range (client vs non-client).
        if (!remove) return false;
      }
      found.msg = cooked;
    }
    if (!have && (qs & QS_POSTMESSAGE)) {
      std::lock_guard<std::mutex> g(WaitLock());
      if (q->quit && RangeMatches(WM_QUIT, first, last)) {
        found.msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, MessageTime(), CursorPos()};
        if (remove) q->quit = false;
        have = true;
      }
    }
    if (!have && (qs & QS_PAINT) && RangeMatches(WM_PAINT, first, last)) {
      bool any;
      {
        std::lock_guard<std::mutex> g(WaitLock());
        any = q->paintCount > 0;
      }
      if (any) {
        Wnd* w;
        HWND h = nullptr;
        {
          UserGuard g(UserLock());
          w = FindWindowToPaint(ti, filter);
          if (w) h = w->hwnd;
        }
        if (h) {
          found.msg = MSG{h, WM_PAINT, 0, 0, MessageTime(), CursorPos()};
          have = true;
        }
      }
    }
    if (!have && (qs & QS_TIMER) && RangeMatches(WM_TIMER, first, last)) {
      std::unique_lock<std::mutex> g(WaitLock());
      uint64_t now = TickNow();
      // The timer that fell due first goes first.
      QTimer* best = nullptr;
      for (QTimer& t : q->timers) {
        if (t.due > now) continue;
        if (best && t.due >= best->due) continue;
        HWND th = t.hwnd;
        g.unlock();
        bool ok = HwndMatches(th, filter);
        g.lock();
        if (ok) best = &t;
      }
      if (best) {
        found.msg = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc),
                        static_cast<DWORD>(now), CursorPos()};
        if (remove) best->due = now + (best->interval ? best->interval : 1);
        have = true;
      }
    }
    if (!have) {
      CheckMouseHover(ti);
      // Between two messages: what the thread finished drawing shows now.
      CommitThreadDrawing(ThreadDrawingEnd::kFoundNoMessage);
      return false;
    }
    if (!found.ansi && ansi) {
      SplitForAnsi(q, &found.msg, remove);
    } else if (found.ansi && !ansi && IsPostedChar(found.msg)) {
      // GBK bytes posted by an ANSI caller, read in the wide form: a lead
      // byte waits for its trail, and the pair is read as one character.
      BYTE b = static_cast<BYTE>(found.msg.wParam);
      if (remove && !ti->postedLead && b >= 0x81 && b <= 0xFE) {
        ti->postedLead = b;
        continue;
      }
      char two[2] = {static_cast<char>(ti->postedLead), static_cast<char>(b)};
      bool pair = remove && ti->postedLead;
      if (remove) ti->postedLead = 0;
      std::u16string w = GbkToUtf16(pair ? std::string_view(two, 2) : std::string_view(two + 1, 1));
      if (!w.empty()) found.msg.wParam = w[0];
    }
    *out = found.msg;
    if (remove) {
      ti->current = found.msg;
      ti->currentInputOrder = isInput ? found.inputOrder : 0;
      ti->extraInfo = found.extra;
    }
    if (HooksInstalled(WH_GETMESSAGE) && remove) {
      CallHooks(WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(out));
    }
    return true;
  }
}

// Blocks until something new arrives for the thread (or a timer falls due).
void WaitForQueue(ThreadInfo* ti, DWORD mask) {
  MsgQueue* q = ti->queue.get();
  {
    std::lock_guard<std::mutex> g(WaitLock());
    q->waitMask = mask | QS_SENDMESSAGE;
    q->waitPresent = false;
  }
  uint64_t due;
  {
    std::lock_guard<std::mutex> g(WaitLock());
    due = q->NextTimerDue();
  }
  ClockDeadline deadline = ClockDeadline::Never();
  if (due != UINT64_MAX) {
    uint64_t now = TickNow();
    deadline = ClockDeadline::After(due > now ? static_cast<DWORD>(std::min<uint64_t>(due - now, 0x7FFFFFFF)) : 0);
  }
  if (ti->trackFlags & TME_HOVER) {
    ClockDeadline hover = ClockDeadline::After(ti->hoverTime);
    if (hover.TickAt() < deadline.TickAt()) deadline = hover;
  }
  Waitable* list[1] = {q};
  CommitThreadDrawing(ThreadDrawingEnd::kWaits);
  IdleWait idle(q);
  WaitForWaitables(list, 1, false, deadline);
}

BOOL GetCore(LPMSG msg, HWND hwnd, UINT first, UINT last, bool ansi) {
  if (!msg) {
    SetLastError(ERROR_NOACCESS);
    return -1;
  }
  if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)) && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  ThreadInfo* ti = CurrentThread();
  for (;;) {
    if (PeekCore(msg, hwnd, first, last, PM_REMOVE, ansi)) return msg->message == WM_QUIT ? FALSE : TRUE;
    WaitForQueue(ti, QS_ALLINPUT);
  }
}

BOOL PostToQueue(const std::shared_ptr<ThreadInfo>& ti, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  QMsg q;
  q.msg = MSG{hwnd, msg, wp, lp, MessageTime(), CursorPos()};
  q.ansi = ansi;
  std::lock_guard<std::mutex> g(WaitLock());
  if (ti->queue->dead) return FALSE;
  if (ti->queue->posted.size() >= 10000) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  ti->queue->posted.push_back(q);
  ti->queue->Added(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  return TRUE;
}

}  // namespace

DWORD MessageTime() { return static_cast<DWORD>(TickNow()); }

bool CarriesPointer(UINT msg) {
  // Control messages by number: this layer sits below the controls.
  enum : UINT {
    kEmGetSel = 0x00B0, kEmGetRect = 0x00B2, kEmSetRect = 0x00B3, kEmSetRectNp = 0x00B4,
    kEmReplaceSel = 0x00C2, kEmGetLine = 0x00C4, kEmSetTabStops = 0x00CB,
    kCbGetEditSel = 0x0140, kCbAddString = 0x0143, kCbDir = 0x0145, kCbGetLbText = 0x0148,
    kCbInsertString = 0x014A, kCbFindString = 0x014C, kCbSelectString = 0x014D,
    kCbGetDroppedControlRect = 0x0152, kCbFindStringExact = 0x0158,
    kLbAddString = 0x0180, kLbInsertString = 0x0181, kLbGetText = 0x0189, kLbSelectString = 0x018C,
    kLbDir = 0x018D, kLbFindString = 0x018F, kLbGetSelItems = 0x0191, kLbSetTabStops = 0x0192,
    kLbGetItemRect = 0x0198, kLbFindStringExact = 0x01A2,
  };
  static constexpr UINT kPointerMessages[] = {
      WM_CREATE,        WM_SETTEXT,          WM_GETTEXT,          WM_WININICHANGE,   WM_DEVMODECHANGE,
      WM_GETMINMAXINFO, WM_DRAWITEM,         WM_MEASUREITEM,      WM_DELETEITEM,     WM_COMPAREITEM,
      WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_COPYDATA,     WM_HELP,           WM_STYLECHANGING,
      WM_STYLECHANGED,  WM_NCCREATE,         WM_NCCALCSIZE,       WM_GETDLGCODE,     kEmGetSel,
      kEmGetRect,       kEmSetRect,          kEmSetRectNp,        kEmReplaceSel,     kEmGetLine,
      kEmSetTabStops,   SBM_GETRANGE,        SBM_SETSCROLLINFO,   SBM_GETSCROLLINFO, SBM_GETSCROLLBARINFO,
      kCbGetEditSel,    kCbAddString,        kCbDir,              kCbGetLbText,      kCbInsertString,
      kCbFindString,    kCbSelectString,     kCbGetDroppedControlRect, kCbFindStringExact, kLbAddString,
      kLbInsertString,  kLbGetText,          kLbSelectString,     kLbDir,            kLbFindString,
      kLbGetSelItems,   kLbSetTabStops,      kLbGetItemRect,      kLbFindStringExact, WM_NEXTMENU,
      WM_SIZING,        WM_MOVING,           WM_MDICREATE,        WM_ASKCBFORMATNAME,
  };
  return std::find(std::begin(kPointerMessages), std::end(kPointerMessages), msg) != std::end(kPointerMessages);
}

bool PostCore(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool ansi) {
  if (CarriesPointer(msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return false;
  }
  if (hwnd == HWND_BROADCAST) {
    std::vector<std::pair<HWND, std::shared_ptr<ThreadInfo>>> targets;
    {
      UserGuard g(UserLock());
      for (Wnd* w : TopLevels())
        if (!w->destroying) targets.emplace_back(w->hwnd, w->thread);
    }
    for (auto& [h, t] : targets) PostToQueue(t, h, msg, wp, lp, ansi);
    return true;
  }
  if (!hwnd) {
    auto self = ThreadById(CurrentThread()->tid);
    return PostToQueue(self, nullptr, msg, wp, lp, ansi);
  }
  std::shared_ptr<ThreadInfo> t;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (w && w != Desktop()) t = w->thread;
  }
  if (!t) {
    if (platform::display::internal::RemotePost(hwnd, msg, wp, lp)) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return PostToQueue(t, hwnd, msg, wp, lp, ansi);
}

namespace {

// Input that names no window when queued; false when the thread reads no
// more input.
bool QueueUnaddressedInput(const std::shared_ptr<ThreadInfo>& t, const MSG& msg, DWORD bits) {
  if (!t) return false;
  QMsg q;
  q.msg = msg;
  q.msg.hwnd = nullptr;
  std::lock_guard<std::mutex> g(WaitLock());
  if (t->queue->dead) return false;
  q.inputOrder = ++t->queue->inputQueued;
  t->queue->input.push_back(q);
  t->queue->Added(bits);
  return true;
}

}  // namespace

void PostKeyboardInput(const std::shared_ptr<ThreadInfo>& t, const MSG& msg) {
  QueueUnaddressedInput(t, msg, QS_KEY);  // its window: the focus at read time
}

bool PostButtonStateChange(const std::shared_ptr<ThreadInfo>& t, const MSG& msg) {
  // No window: read, it only changes the key state.
  return QueueUnaddressedInput(t, msg, QS_MOUSEBUTTON);
}

std::shared_ptr<ThreadInfo> PostInputMessage(HWND hwnd, const MSG& msg) {
  std::shared_ptr<ThreadInfo> t;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w || w == Desktop()) return nullptr;
    t = w->thread;
  }
  QMsg q;
  q.msg = msg;
  q.msg.hwnd = hwnd;
  std::lock_guard<std::mutex> g(WaitLock());
  if (t->queue->dead) return nullptr;
  q.inputOrder = ++t->queue->inputQueued;
  // Consecutive moves to the same window collapse into the latest one.
  if (msg.message == WM_MOUSEMOVE && !t->queue->input.empty()) {
    QMsg& back = t->queue->input.back();
    if (back.msg.message == WM_MOUSEMOVE && back.msg.hwnd == hwnd) {
      back = q;
      t->queue->Added(QS_MOUSEMOVE);
      return t;
    }
  }
  t->queue->input.push_back(q);
  DWORD bits = msg.message == WM_MOUSEMOVE ? QS_MOUSEMOVE
               : (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ? QS_MOUSEBUTTON
                                                                                : QS_KEY;
  t->queue->Added(bits);
  return t;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return PostCore(hwnd, msg, wp, lp, true) ? TRUE : FALSE; }
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return PostCore(hwnd, msg, wp, lp, false) ? TRUE : FALSE; }

BOOL PostThreadMessageW(DWORD tid, UINT msg, WPARAM wp, LPARAM lp) {
  if (CarriesPointer(msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  auto t = ThreadById(tid);
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  QMsg q;
  q.msg = MSG{nullptr, msg, wp, lp, MessageTime(), CursorPos()};
  std::lock_guard<std::mutex> g(WaitLock());
  if (t->queue->dead) return FALSE;
  t->queue->posted.push_back(q);
  t->queue->Added(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  return TRUE;
}

BOOL PostThreadMessageA(DWORD tid, UINT msg, WPARAM wp, LPARAM lp) { return PostThreadMessageW(tid, msg, wp, lp); }

void PostQuitMessage(int code) {
  ThreadInfo* ti = CurrentThread();
  std::lock_guard<std::mutex> g(WaitLock());
  ti->queue->quit = true;
  ti->queue->quitCode = code;
  ti->queue->Added(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) { return GetCore(msg, hwnd, first, last, true); }
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last) { return GetCore(msg, hwnd, first, last, false); }

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  return PeekCore(msg, hwnd, first, last, flags, true) ? TRUE : FALSE;
}
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!msg) return FALSE;
  return PeekCore(msg, hwnd, first, last, flags, false) ? TRUE : FALSE;
}

BOOL WaitMessage() {
  ThreadInfo* ti = CurrentThread();
  ProcessSentMessages(ti);
  {
    std::lock_guard<std::mutex> g(WaitLock());
    if (ti->queue->changedBits & QS_ALLINPUT) return TRUE;
  }
  WaitForQueue(ti, QS_ALLINPUT);
  return TRUE;
}

namespace {
LRESULT DispatchCore(const MSG* msg, bool ansi) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // A TIMERPROC runs only for a timer that is still set.
    bool live = false;
    ThreadInfo* ti = CurrentThread();
    {
      std::lock_guard<std::mutex> g(WaitLock());
      for (const QTimer& t : ti->queue->timers)
        if (t.hwnd == msg->hwnd && t.id == msg->wParam && reinterpret_cast<LPARAM>(t.proc) == msg->lParam)
          live = true;
    }
    if (!live) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(TickNow()));
    return 0;
  }
  if (!msg->hwnd) return 0;
  WNDPROC proc;
  bool uni;
  {
    UserGuard g(UserLock());
    Wnd* w = FindWnd(msg->hwnd);
    if (!w) return 0;
    if (w->tid != GetCurrentThreadId()) {
      SetLastError(ERROR_MESSAGE_SYNC_ONLY);
      return 0;
    }
    proc = w->proc;
    uni = w->unicode;
  }
  LRESULT r = CallProcConverted(proc, uni, msg->hwnd, msg->message, msg->wParam, msg->lParam, ansi);
  if (msg->message == WM_PAINT) {
    // A window that ignored WM_PAINT keeps its non-client and erase debts
    // only; the client area counts as painted so the loop does not spin.
    {
      UserGuard g(UserLock());
      Wnd* w = PeekWnd(msg->hwnd);
      if (w && (w->internalPaint || !w->update.Empty()) && !w->inPaint) {
        w->internalPaint = false;
      }
    }
    SettleFrameAfterPaint(msg->hwnd);
  }
  return r;
}
}  // namespace

LRESULT DispatchMessageA(const MSG* msg) { return DispatchCore(msg, true); }
LRESULT DispatchMessageW(const MSG* msg) { return DispatchCore(msg, false); }

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return m == WM_KEYUP || m == WM_SYSKEYUP;
  BYTE* state = SyncKeyState();
  WCHAR buf[4];
  UINT scan = (msg->lParam >> 16) & 0xFF;
  int n = ToUnicode(static_cast<UINT>(msg->wParam), scan, state, buf, 4, 0);
  if (n == 0) return FALSE;
  bool alt = (msg->lParam & (1 << 29)) != 0 && !(state[VK_CONTROL] & 0x80);
  UINT charMsg = m == WM_SYSKEYDOWN && alt ? WM_SYSCHAR : WM_CHAR;
  if (n < 0) {
    charMsg = charMsg == WM_SYSCHAR ? WM_SYSDEADCHAR : WM_DEADCHAR;
    n = 1;
  }
  for (int i = 0; i < n; ++i) PostCore(msg->hwnd, charMsg, buf[i], msg->lParam, false);
  return TRUE;
}

DWORD GetMessagePos() {
  ThreadInfo* ti = CurrentThread();
  return static_cast<DWORD>(static_cast<WORD>(ti->current.pt.x)) |
         (static_cast<DWORD>(static_cast<WORD>(ti->current.pt.y)) << 16);
}

LONG GetMessageTime() { return static_cast<LONG>(CurrentThread()->current.time); }

namespace platform::user {

bool HandlingQueuedMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const MSG& current = CurrentThread()->current;
  return current.hwnd == hwnd && current.message == msg && current.wParam == wParam && current.lParam == lParam;
}

uint64_t InputQueuedSoFar() {
  ThreadInfo* ti = CurrentThread();
  std::lock_guard<std::mutex> g(WaitLock());
  return ti->queue->inputQueued;
}

uint64_t HandledInputOrder(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return HandlingQueuedMessage(hwnd, msg, wParam, lParam) ? CurrentThread()->currentInputOrder : 0;
}

}  // namespace platform::user
LPARAM GetMessageExtraInfo() { return CurrentThread()->extraInfo; }
LPARAM SetMessageExtraInfo(LPARAM info) {
  ThreadInfo* ti = CurrentThread();
  LPARAM old = ti->extraInfo;
  ti->extraInfo = info;
  return old;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddNamedAtom(name);
}

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return AddNamedAtom(platform::GbkToUtf16(name));
}

DWORD GetQueueStatus(UINT flags) {
  ThreadInfo* ti = CurrentThread();
  std::lock_guard<std::mutex> g(WaitLock());
  DWORD present = ti->queue->PresentBits() & flags;
  DWORD changed = ti->queue->changedBits & flags;
  ti->queue->changedBits &= ~flags;
  return (present << 16) | changed;
}

BOOL GetInputState() {
  ThreadInfo* ti = CurrentThread();
  std::lock_guard<std::mutex> g(WaitLock());
  return (ti->queue->PresentBits() & (QS_INPUT)) ? TRUE : FALSE;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD ms, DWORD mask, DWORD flags) {
  if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  ThreadInfo* ti = CurrentThread();
  std::vector<std::shared_ptr<platform::Waitable>> keep;
  std::vector<platform::Waitable*> list;
  for (DWORD i = 0; i < count; ++i) {
    auto obj = platform::LookupWaitable(handles[i]);
    if (!obj) return WAIT_FAILED;
    list.push_back(obj.get());
    keep.push_back(std::move(obj));
  }
  MsgQueue* q = ti->queue.get();
  CommitThreadDrawing(ThreadDrawingEnd::kWaits);
  IdleWait idle(q);
  bool waitAll = (flags & MWMO_WAITALL) != 0;
  ClockDeadline deadline = ClockDeadline::After(ms);
  for (;;) {
    ProcessSentMessages(ti);
    {
      std::lock_guard<std::mutex> g(WaitLock());
      q->waitMask = mask;
      q->waitPresent = (flags & MWMO_INPUTAVAILABLE) != 0;
      q->lastCheck = std::min(q->lastCheck, TickNow());
    }
    if (waitAll) {
      // All objects, and then input.
      DWORD r = count ? platform::WaitForWaitables(list.data(), count, true, deadline) : WAIT_OBJECT_0;
      if (r == WAIT_TIMEOUT || r == WAIT_FAILED) return r;
      platform::Waitable* qlist[1] = {q};
      r = platform::WaitForWaitables(qlist, 1, false, deadline);
      if (r == WAIT_TIMEOUT) return r;
      if (!q->sent.empty() && !(mask & QS_SENDMESSAGE)) continue;
      return WAIT_OBJECT_0 + count;
    }
    list.push_back(q);
    // Timers of the thread may fall due before the caller's deadline.
    ClockDeadline d = deadline;
    uint64_t due;
    {
      std::lock_guard<std::mutex> g(WaitLock());
      due = q->NextTimerDue();
    }
    if ((mask & QS_TIMER) && due != UINT64_MAX && due < d.TickAt()) {
      uint64_t now = TickNow();
      d = ClockDeadline::After(due > now ? static_cast<DWORD>(due - now) : 0);
    }
    DWORD r = platform::WaitForWaitables(list.data(), count + 1, false, d);
    list.pop_back();
    if (r == WAIT_OBJECT_0 + count) {
      bool onlySent;
      {
        std::lock_guard<std::mutex> g(WaitLock());
        onlySent = !(mask & QS_SENDMESSAGE) && !q->sent.empty() &&
                   !((q->changedBits | (q->waitPresent ? q->PresentBits() : 0)) & mask);
      }
      if (onlySent) continue;  // sent messages were handled; keep waiting
      return r;
    }
    if (r == WAIT_TIMEOUT && !deadline.Expired()) {
      // Woken for a timer: report it if it is in the mask.
      if (mask & QS_TIMER) return WAIT_OBJECT_0 + count;
      continue;
    }
    return r;
  }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms, DWORD mask) {
  return MsgWaitForMultipleObjectsEx(count, handles, ms, mask, waitAll ? MWMO_WAITALL : 0);
}

namespace platform::user {
namespace {

// Whether the threads of the process that own a visible top-level window
// (the caller's own aside) all wait for messages with nothing there for
// them: no sent, posted or input message and no window to paint. Timers do
// not count: a timer falling due wakes a thread that had nothing to do.
bool WindowThreadsIdle() {
  std::vector<DWORD> tids;
  {
    UserGuard g(UserLock());
    for (Wnd* t : TopLevels())
      if ((t->style & WS_VISIBLE) && !t->destroying && t->tid != GetCurrentThreadId() &&
          std::find(tids.begin(), tids.end(), t->tid) == tids.end())
        tids.push_back(t->tid);
  }
  for (DWORD tid : tids) {
    std::shared_ptr<ThreadInfo> ti = ThreadById(tid);
    if (!ti || !ti->queue) continue;
    std::lock_guard<std::mutex> g(WaitLock());
    const MsgQueue* q = ti->queue.get();
    if (q->dead) continue;
    if (q->idle == 0 || !q->posted.empty() || !q->input.empty() || !q->sent.empty() || q->paintCount > 0)
      return false;
  }
  return true;
}

}  // namespace
}  // namespace platform::user

// For the own process: waits until its window threads have handled all
// their input and wait for more (seen twice a moment apart, so that a
// thread between two messages is not taken for idle). Another process has
// no input of ours to handle: at once.
DWORD WaitForInputIdle(HANDLE process, DWORD ms) {
  if (process != GetCurrentProcess()) return 0;
  platform::ClockDeadline deadline = platform::ClockDeadline::After(ms);
  for (int seen = 0;;) {
    seen = platform::user::WindowThreadsIdle() ? seen + 1 : 0;
    if (seen == 2) return 0;
    if (deadline.Expired()) return WAIT_TIMEOUT;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

long BroadcastSystemMessageA(DWORD, LPDWORD, UINT msg, WPARAM wp, LPARAM lp) {
  return PostCore(HWND_BROADCAST, msg, wp, lp, true) ? 1 : -1;
}

PLATFORM_EXPORT("USER32.dll", "PostMessageA", &PostMessageA);
PLATFORM_EXPORT("USER32.dll", "PostMessageW", &PostMessageW);
PLATFORM_EXPORT("USER32.dll", "PostThreadMessageA", &PostThreadMessageA);
PLATFORM_EXPORT("USER32.dll", "PostThreadMessageW", &PostThreadMessageW);
PLATFORM_EXPORT("USER32.dll", "PostQuitMessage", &PostQuitMessage);
PLATFORM_EXPORT("USER32.dll", "GetMessageA", &GetMessageA);
PLATFORM_EXPORT("USER32.dll", "GetMessageW", &GetMessageW);
PLATFORM_EXPORT("USER32.dll", "PeekMessageA", &PeekMessageA);
PLATFORM_EXPORT("USER32.dll", "PeekMessageW", &PeekMessageW);
PLATFORM_EXPORT("USER32.dll", "WaitMessage", &WaitMessage);
PLATFORM_EXPORT("USER32.dll", "DispatchMessageA", &DispatchMessageA);
PLATFORM_EXPORT("USER32.dll", "DispatchMessageW", &DispatchMessageW);
PLATFORM_EXPORT("USER32.dll", "TranslateMessage", &TranslateMessage);
PLATFORM_EXPORT("USER32.dll", "GetMessagePos", &GetMessagePos);
PLATFORM_EXPORT("USER32.dll", "GetMessageTime", &GetMessageTime);
PLATFORM_EXPORT("USER32.dll", "GetMessageExtraInfo", &GetMessageExtraInfo);
PLATFORM_EXPORT("USER32.dll", "SetMessageExtraInfo", &SetMessageExtraInfo);
PLATFORM_EXPORT("USER32.dll", "RegisterWindowMessageA", &RegisterWindowMessageA);
PLATFORM_EXPORT("USER32.dll", "RegisterWindowMessageW", &RegisterWindowMessageW);
PLATFORM_EXPORT("USER32.dll", "GetQueueStatus", &GetQueueStatus);
PLATFORM_EXPORT("USER32.dll", "GetInputState", &GetInputState);
PLATFORM_EXPORT("USER32.dll", "MsgWaitForMultipleObjects", &MsgWaitForMultipleObjects);
PLATFORM_EXPORT("USER32.dll", "MsgWaitForMultipleObjectsEx", &MsgWaitForMultipleObjectsEx);
PLATFORM_EXPORT("USER32.dll", "WaitForInputIdle", &WaitForInputIdle);
PLATFORM_EXPORT("USER32.dll", "BroadcastSystemMessageA", &BroadcastSystemMessageA);
