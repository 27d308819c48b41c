// The queue window's writes that no user waits for (a batch handed over, a
// result stored, the rows a stopped run left, a resend from the failed
// list): each is one job on a thread of their own, through a connection of
// their own to the same file, so that neither the disk's waits for a
// commit nor another program's lock ever hold up the user-interface
// thread. Jobs run one at a time, in the order given; once a job's work
// has ended, the window is posted a message and runs the job's `done` on
// its own thread, in the same order: there the lists follow what the work
// stored.
//
// While a job runs, the window's own connection keeps off the file
// (TryAccess): the window's reads would otherwise wait for the job's commit
// on the user's time. What the window could not read then, it reads once
// the job's `done` has run.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "app/db_manager.h"
#include "platform/afx/afx_win.h"

class SmsQueueWriter {
 public:
  // Runs on the writer's thread with its connection, which may have failed
  // to open (its outcome then says why: every statement fails).
  using Work = std::function<void(CDbManager* db)>;
  // Runs on the window's thread once the work has ended.
  using Done = std::function<void()>;

  SmsQueueWriter() = default;
  // Stops; the done of the jobs left goes unrun.
  ~SmsQueueWriter();
  SmsQueueWriter(const SmsQueueWriter&) = delete;
  SmsQueueWriter& operator=(const SmsQueueWriter&) = delete;

  // Starts the thread for the file; its connection opens with the first
  // job (and again with the next after a failed open or a close). `window`
  // is posted `message` after each job.
  void Start(const CString& path, const CString& password, HWND window, UINT message);
  bool IsStarted() const { return thread_.joinable(); }
  // Queues a job. Without a thread the job's work runs at once on the
  // caller's thread, on a connection of its own, and its done waits for
  // RunDone as well.
  void Submit(Work work, Done done);
  // On the window's thread: the done of every job whose work has ended, in
  // order (a done may queue more jobs).
  void RunDone();
  // A job given whose done has not run.
  bool Busy() const { return given_ != doneRun_; }
  // Waits until every job given has ended its work (their done is left to
  // RunDone): the window's end, a compaction.
  void WaitForWork();
  // Closes the connection once every job given has ended (the file is
  // compacted meanwhile); the next job opens it again.
  void CloseConnection();
  // Ends the jobs given, then the thread. Their done is left to RunDone.
  void Stop();

  // While the returned lock does not own the access, a job is running: a
  // read of the window's own connection now could wait for its commit.
  // Held, it keeps the next job from beginning; the window's thread may
  // take it again while it holds it.
  using AccessLock = std::unique_lock<std::recursive_mutex>;
  AccessLock TryAccess() { return AccessLock(access_, std::try_to_lock); }
  // The same, waiting for the job to end: for the user's own actions, which
  // the user waits for anyway.
  AccessLock Access() { return AccessLock(access_); }

  // For tests: jobs of any writer of the process whose done has not run,
  // and a wait (at most `ms` of real time) until every job given to any
  // writer has ended its work. False when the time ran out.
  static long Undone();
  static bool WaitForAllWork(int ms);

 private:
  struct Job {
    Work work;
    Done done;
  };
  void Run();
  void RunJob(Job& job);
  void OpenIfClosed();

  CString path_, password_;
  HWND window_ = nullptr;
  UINT message_ = 0;
  std::thread thread_;
  CDbManager db_;
  std::recursive_mutex access_;  // held by the thread while a job runs

  std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::deque<Done> ended_;
  bool working_ = false;
  bool stopping_ = false;
  bool closeWanted_ = false;
  // On the window's thread only.
  unsigned long long given_ = 0;
  unsigned long long doneRun_ = 0;
};
