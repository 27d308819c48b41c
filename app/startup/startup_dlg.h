// The splash shown while the program starts: a borderless layered window
// that fades in over the splash image with one line of status text, while
// the initialisation thread prepares everything the program needs. It ends
// with IDOK once the thread is done (after at least 3 seconds and fully
// faded in) or with IDCANCEL when the thread failed. Only the window's
// thread draws the splash: the threads that show a status hand it over.
// The picture is made ready off that thread (splash_picture.h), and the
// splash is drawn anew only when its text changes: a fade step changes
// the alpha of the picture on the screen.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <zthread/Cancelable.h>
#include <zthread/Mutex.h>

#include "app/singleton.h"
#include "platform/afx/afx_win.h"

class SplashPicture;

// The state the initialisation thread shares with the splash: "done" under
// its mutex, and the abort flag, set once by the thread when it failed and
// read by the splash's timer.
class ThreadVariables : public ZThread::Cancelable {
 public:
  ThreadVariables() = default;
  ~ThreadVariables() override = default;
  // The thread stops (successfully or not).
  void cancel() override;
  bool isCanceled() override;

  bool m_bDone = false;
  ZThread::Mutex m_lock;
  std::atomic<bool> m_bAbort{false};

  // The thread's very last act; the splash waits for it before it goes, so
  // that a splash closed early is never drawn on by a thread still running.
  void finish();
  void waitFinished();
  bool isFinished();

 private:
  std::mutex m_finishLock;
  std::condition_variable m_finishedSignal;
  bool m_bFinished = false;
};

class CTAMSDlg : public CDialog, public ZV_Common::Singleton<CTAMSDlg> {
 public:
  enum { IDD = 102 };
  explicit CTAMSDlg(CWnd* parent = nullptr);
  ~CTAMSDlg() override;

  // Shows a status text, from any thread (the initialisation thread, the
  // conversion's): the text is handed to the splash's window, whose thread
  // takes a copy of its own and draws the splash with it before this
  // returns, then the caller pauses 50 ms so that the text can be read.
  void SetStatus(const char* text);
  // Shows a text that changes often (a percentage) without drawing, without
  // the pause and without waiting for the window: the text is left for the
  // splash's timer, which draws it at its next tick; a text left before the
  // last one was taken replaces it. The calling thread (a conversion's)
  // takes no memory for it and sends nothing: memory a thread of the
  // conversion takes and another frees could keep that thread's heap from
  // giving back what the conversion freed.
  void SetProgressStatus(const char* text);
  // Draws the image, the status text and the next fade step into the
  // layered window. The window's own thread alone draws; a call from
  // another thread, or before the picture is ready, does nothing.
  void DrawSplash();
  CString GetStatus();

  // Shared with the initialisation thread: a failing start ends the splash
  // as soon as the failure is flagged, and the thread may still be finishing
  // with the variables after the splash is gone.
  std::shared_ptr<ThreadVariables> m_vars = std::make_shared<ThreadVariables>();

  // Tests: sees every status text as it is shown, in the order the texts
  // were handed over (a percentage replaced before it was taken is not),
  // on the window's thread; and can leave the thread out so that a test
  // drives m_vars itself.
  static std::function<void(const char*)> s_statusObserver;
  static bool s_startThread;

  // Process-wide fade state of the splash.
  static std::atomic<int> s_alpha;
  static int s_ticks;
  static int s_inTimer;

 protected:
  BOOL OnInitDialog() override;
  // Enter and Esc must not end the splash: only the timer does.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnStatusHandedOver(WPARAM, LPARAM text);
  afx_msg LRESULT OnPictureReady(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // On the window's thread: the text becomes the status text, told to the
  // observer.
  void Take(const char* text);
  // On the window's thread: the percentage left since it was last taken;
  // whether there was one.
  bool TakeProgress();
  // The next fade step; with `picture`, the picture and the status text
  // are drawn anew, otherwise the layered window keeps the picture it has
  // and only its alpha changes.
  void Draw(bool picture);
  // The minimum time of the splash has passed since its window was made.
  bool ShownLongEnough() const;

  std::unique_ptr<SplashPicture> m_picture;
  // The layered window has been given its picture.
  bool m_bPictureShown = false;
  ULONGLONG m_madeAt = 0;
  // The window the texts are handed to: a thread that hands one over before
  // the window can draw it waits until it can (so that a text shows for
  // its whole pause), and hands nothing over once the window is gone.
  enum class HandOverState { kNotYet, kOpen, kClosed };
  void SetHandOver(HandOverState state);
  std::mutex m_handOverLock;
  std::condition_variable m_handOverChanged;
  HandOverState m_handOver = HandOverState::kNotYet;
  // The percentage left for the timer, under m_handOverLock.
  static constexpr size_t kProgressBytes = 128;
  char m_progress[kProgressBytes] = {};
  bool m_bProgressLeft = false;
  // Guards the status text, which GetStatus may read from any thread.
  std::mutex m_statusLock;
  CString m_strStatus;
  // The window is set up and its picture is ready: it may be drawn.
  std::atomic<bool> m_bReady{false};
  // The initialisation thread, joined when the splash goes.
  std::thread m_thread;
  HICON m_hIcon = nullptr;
};
