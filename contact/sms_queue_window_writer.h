// The queue window's writes that no user waits for (a batch handed over, a
// result stored, the rows a stopped run left, a resend from the failed
// list): each is one job on a thread of their own, through a connection of
// their own to the same file, so that neither the disk's waits for a
// commit nor another program's lock ever hold up the user-interface
// thread. Jobs run one at a time, in the order given; once a job's work
// has ended, the window is posted a message and runs the job's `done` (its
// follow-up) on its own thread, in the order the jobs ended: there the
// lists follow what the work stored.
//
// The thread never waits for the window's: nothing of the window's is
// taken by a job, so the window may wait for the writer (its end, a
// compaction) at any moment, even inside a message loop of its own. The
// window keeps its own reads off the file while a job is under way
// (Working), as they would wait for the job's commit.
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
  // Stops; the follow-ups of the jobs left go unrun.
  ~SmsQueueWriter();
  SmsQueueWriter(const SmsQueueWriter&) = delete;
  SmsQueueWriter& operator=(const SmsQueueWriter&) = delete;

  // Starts the thread for the file; its connection opens with the first
  // job (and again with the next after a failed open or a close). `window`
  // is posted `message` after each job.
  void Start(const CString& path, const CString& password, HWND window, UINT message);
  bool IsStarted() const { return thread_.joinable(); }
  // Queues a job. Without a thread the job's work runs at once on the
  // caller's thread, on a connection of its own, and its follow-up waits
  // for RunDone as well.
  void Submit(Work work, Done done);
  // A job given whose work has not ended.
  bool Working();
  // A job given whose follow-up has not run.
  bool Busy() const { return given_ != doneRun_; }
  // On the window's thread: the follow-up of every job whose work has
  // ended, oldest first, one at a time (one may give more jobs).
  void RunDone();
  // Waits until every job given has ended its work (their follow-ups are
  // left to RunDone): the window's end, a compaction, a store of the user's.
  void WaitForWork();
  // Closes the connection once every job given has ended (the file is
  // compacted meanwhile); the next job opens it again.
  void CloseConnection();
  // Ends the jobs given, then the thread. Their follow-ups are left to
  // RunDone.
  void Stop();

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
