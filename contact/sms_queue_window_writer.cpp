/*
 * Runs queued jobs on one thread and hands their follow-ups back to the window's thread. A job
 * goes from jobs_ through Run to RunJob, which puts its follow-up into ended_ and posts the
 * message; RunDone takes it from there. mutex_ guards both queues and the three flags. changed_
 * works both ways: it wakes the thread for work, and wakes callers waiting for an idle writer or a
 * closed connection.
 */
#include "contact/sms_queue_window_writer.h"

#include "contact/sms_queue_window_internal.h"

SmsQueueWriter::~SmsQueueWriter() { Stop(); }

void SmsQueueWriter::Start(const CString& path, const CString& password, HWND window, UINT message) {
  if (IsStarted()) return;
  path_ = path;
  password_ = password;
  window_ = window;
  message_ = message;
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
}

void SmsQueueWriter::Submit(Work work, Done done) {
  // Matched by ++doneRun_ in RunDone, so Busy stays true between the end of the work and the turn
  // of its follow-up.
  ++given_;
  Job job{std::move(work), std::move(done)};
  if (!IsStarted()) {
    RunJob(job);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  changed_.notify_all();
}

bool SmsQueueWriter::Working() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !jobs_.empty() || working_;
}

void SmsQueueWriter::OpenIfClosed() {
  if (db_.IsOpen()) return;
  db_.m_nCacheKb = sms_queue::kOwnConnectionCacheKb;
  db_.Open(path_, password_);
}

void SmsQueueWriter::RunJob(Job& job) {
  OpenIfClosed();
  if (job.work) job.work(&db_);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_.push_back(std::move(job.done));
  }
  if (window_) ::PostMessageA(window_, message_, 0, 0);
}

void SmsQueueWriter::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !jobs_.empty() || stopping_ || closeWanted_; });
      // Jobs go before a close or a stop: both are looked at only once the queue is empty.
      if (jobs_.empty()) {
        if (closeWanted_) {
          db_.Close();
          closeWanted_ = false;
          changed_.notify_all();
          continue;
        }
        break;  // stopping, and every job given has run
      }
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Set under the lock that popped the job; otherwise WaitForWork could see an empty queue and
      // no work while this job is still to run.
      working_ = true;
    }
    RunJob(job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      working_ = false;
    }
    changed_.notify_all();
  }
  db_.Close();
}

void SmsQueueWriter::RunDone() {
  for (;;) {
    Done done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (ended_.empty()) return;
      done = std::move(ended_.front());
      ended_.pop_front();
    }
    // Counted before the call, so a follow-up no longer finds its own job busy; the lock is
    // released by then, so it may Submit.
    ++doneRun_;
    if (done) done();
  }
}

void SmsQueueWriter::WaitForWork() {
  if (!IsStarted()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return jobs_.empty() && !working_; });
}

void SmsQueueWriter::CloseConnection() {
  if (!IsStarted()) {
    db_.Close();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closeWanted_ = true;
  }
  changed_.notify_all();
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return !closeWanted_; });
}

void SmsQueueWriter::Stop() {
  if (IsStarted()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  } else {
    db_.Close();
  }
  window_ = nullptr;
}
