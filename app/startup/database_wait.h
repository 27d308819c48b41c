// Telling the user that the start waits for the database while another
// program holds it: every statement waits up to the busy time-out for
// another program's lock, and at the start nothing else on the screen
// would say why nothing happens. The splash's thread shows it as its
// status; the window thread, between the login and the main window, in a
// small window of its own.
#pragma once

#include <functional>

#include "platform/afx/afx_win.h"

// What the start says while a statement waits for another program, and
// when the database did not open for that reason.
inline constexpr const char* kWaitingForDatabaseText = "正在等待数据库，另一程序正在使用数据库";
// How long a statement has waited before the user is told.
constexpr int kDatabaseWaitNoticeMs = 300;

// While it lives, a statement of the thread that made it calls `onWait`
// once it has waited kDatabaseWaitNoticeMs for another program's lock,
// once for each statement that waits so long. `onWait` must not use the
// database.
//
// The watches of one thread nest: one made while another lives tells the
// waits until it ends, and the one around it tells them again after; a
// wait the inner one told counts as waited for those around it too. A
// watch ends on the thread that made it.
class DatabaseWaitWatch {
 public:
  explicit DatabaseWaitWatch(std::function<void()> onWait);
  ~DatabaseWaitWatch();
  DatabaseWaitWatch(const DatabaseWaitWatch&) = delete;
  DatabaseWaitWatch& operator=(const DatabaseWaitWatch&) = delete;

  // Whether a statement waited that long since the watch was made.
  bool Waited() const { return m_bWaited; }

 private:
  // The thread's listener: tells its innermost watch.
  static void StepOfAWait(int waitedMs);

  std::function<void()> m_onWait;
  DatabaseWaitWatch* m_pOuter;  // the thread's watch around this one
  bool m_bTold = false;  // told for the statement waiting now
  bool m_bWaited = false;
};

// While it lives, a statement of the window thread that waits for another
// program says so in a small window at the middle of the screen, above
// the others and taking no input; it goes once no statement has waited
// for a moment and the thread takes its messages again, and with the
// notice.
class DatabaseWaitNotice {
 public:
  DatabaseWaitNotice();
  ~DatabaseWaitNotice();
  DatabaseWaitNotice(const DatabaseWaitNotice&) = delete;
  DatabaseWaitNotice& operator=(const DatabaseWaitNotice&) = delete;

  // The notice's window while it shows, else null (for tests).
  HWND ShownWindow() const;

 private:
  class NoticeWnd;
  void Show();
  NoticeWnd* m_pWnd = nullptr;
  DatabaseWaitWatch m_watch;
};
