// Work on the user's thread that lets messages through while it runs: a
// list's fill, a count of the statistics, a search with its recount, a
// deletion with its recomputation, the cards' points recomputed in one
// transaction, thousands of SMS rows stored in one. Such work holds things
// a message's handler could take away or change under it (a window, the
// connection with its transaction or row set, the list being filled, a
// page's figures), so it holds a RunningWork for as long as it holds them,
// and what its pump may let in asks first:
// - the close waits until no work runs: the progress window says what it
//   finishes ("...，完成后退出"), and the program closes once the work has
//   ended, without asking again (CloseWaiting, told to the frame by a
//   message each time the last work ends);
// - a compaction and the frame's menu commands are refused with a word
//   (RefusalText), the card poll and a page switch wait for their next time;
// - another work that comes in through a running one's pump is refused
//   (Admitted false): its caller returns at once, and a work the user asked
//   for says RefusalText once the last work has ended (AdmittedOrSaid), so
//   that no box stops the running one. A work the running one starts
//   itself (a list loaded after a recount, a count of a page being shown)
//   is part of it and runs. Work the program starts on its own (a page's
//   first load) is never refused: through a pump it is put off until the
//   last work has ended (AfterWork);
// - the close a pump lets in asks its question once the last work has
//   ended (CloseAsked, said by the progress window meanwhile).
//
// The pumps of the work tell that they dispatch (Pumping): the progress's
// steps (PeekAndPump, PumpWaitingMessages). The state belongs to the
// thread that runs the work, the user's.
#pragma once

#include <functional>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class RunningWork {
 public:
  // `what` says what the work does, as the progress window would
  // ("正在提交短信到发送队列"); it must outlive the object.
  explicit RunningWork(const char* what);
  ~RunningWork();
  RunningWork(const RunningWork&) = delete;
  RunningWork& operator=(const RunningWork&) = delete;

  // False when the work came in through the pump of one already running:
  // it must not run, and holds nothing.
  bool Admitted() const { return m_admitted; }
  // The same, and a work refused tells the user RefusalText in a box over
  // `owner` once the last work has ended: for a work the user asked for.
  bool AdmittedOrSaid(HWND owner) const;

  // Whether a work runs on this thread.
  static bool Any();
  // Whether what runs now came in through a running work's pump: a work
  // started now would be refused.
  static bool InPump();
  // `run` runs once no work runs on this thread any more, from a message
  // posted when the last one ends (taken by whatever loop runs then), in
  // the order given; with `anchor`, only while that window is still there.
  // For work the program starts itself that came in through a pump, and
  // for what is said to the user after the work.
  static void AfterWork(HWND anchor, std::function<void()> run);
  // What the innermost running work says; empty when none runs.
  static const char* What();
  // For the user, why something waits for the work or was refused:
  // "<what, without its trailing dots>，请等它完成后再试。".
  static CString RefusalText();
  // `text` without the dots that end it ("正在读取数据..." -> "正在读取数据").
  static CString WithoutTrailingDots(const char* text);

  // ---- the close that waits ----
  // The close asked for while a work runs: `window` is posted `message`
  // each time the last running work ends, until ClearCloseWaiting.
  static void SetCloseWaiting(HWND window, UINT message);
  static void ClearCloseWaiting();
  static bool CloseWaiting();
  // A close was asked for through a work's pump: its question waits for
  // the work's end (the progress window says so meanwhile).
  static void SetCloseAsked(bool asked);
  static bool CloseAsked();

  // Held by a pump of the work's for as long as it takes and dispatches
  // messages: a work one of them starts came in through the running one.
  class Pumping {
   public:
    Pumping();
    ~Pumping();
    Pumping(const Pumping&) = delete;
    Pumping& operator=(const Pumping&) = delete;
  };

 private:
  const char* m_what;
  RunningWork* m_outer = nullptr;
  // How many pumps were dispatching when the work began.
  int m_pumpsAtStart = 0;
  bool m_admitted = false;
};
