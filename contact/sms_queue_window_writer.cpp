#include "contact/sms_queue_window_writer.h"

#include <chrono>

#include "contact/sms_queue_window_internal.h"

namespace {

// Every writer of the process: jobs whose work has not ended, and jobs
// whose done has not run.
struct WriterCounts {
  std::mutex mutex;
  std::condition_variable changed;
  long unended = 0;
  long undone = 0;
};

WriterCounts& Counts() {
  static WriterCounts* counts = new WriterCounts;
  return *counts;
}

void CountJob(long unended, long undone) {
  WriterCounts& counts = Counts();
  {
    std::lock_guard<std::mutex> lock(counts.mutex);
    counts.unended += unended;
    counts.undone += undone;
  }
  counts.changed.notify_all();
}

}  // namespace

long SmsQueueWriter::Undone() {
  WriterCounts& counts = Counts();
  std::lock_guard<std::mutex> lock(counts.mutex);
  return counts.undone;
}

bool SmsQueueWriter::WaitForAllWork(int ms) {
  WriterCounts& counts = Counts();
  std::unique_lock<std::mutex> lock(counts.mutex);
  return counts.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return counts.unended == 0; });
}

SmsQueueWriter::~SmsQueueWriter() {
  Stop();
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < ended_.size(); ++i) CountJob(0, -1);
  ended_.clear();
}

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
  ++given_;
  CountJob(1, 1);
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

void SmsQueueWriter::OpenIfClosed() {
  if (db_.IsOpen()) return;
  db_.m_nCacheKb = sms_queue::kOwnConnectionCacheKb;
  db_.Open(path_, password_);
}

void SmsQueueWriter::RunJob(Job& job) {
  {
    std::lock_guard<std::recursive_mutex> access(access_);
    OpenIfClosed();
    if (job.work) job.work(&db_);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_.push_back(std::move(job.done));
  }
  // Posted before the job counts as ended: whoever waited for it finds the
  // message there.
  if (window_) ::PostMessageA(window_, message_, 0, 0);
  CountJob(-1, 0);
}

void SmsQueueWriter::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return !jobs_.empty() || stopping_ || closeWanted_; });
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
  std::deque<Done> ended;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ended.swap(ended_);
  }
  for (Done& done : ended) {
    ++doneRun_;
    CountJob(0, -1);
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
