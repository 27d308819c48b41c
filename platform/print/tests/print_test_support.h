// A private configuration and print folder per test, and a recorder that
// stands in for the CUPS server.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/kernel/profile.h"
#include "platform/print/print.h"

namespace printtest {

// One recorded print job. CreateJob fills in the destination, title and id; docName, format and
// bytes stay empty until SendDocument finds the job.
struct CupsJob {
  std::string dest, title, docName, format, bytes;
  int id = 0;
};

class CupsRecorder : public platform::print::CupsCalls {
 public:
  // Installs itself as the active CUPS calls and remembers what was there, so the destructor can
  // put it back. Recorders that overlap must therefore be destroyed in reverse order of
  // construction.
  CupsRecorder() { previous_ = platform::print::SetCupsCalls(this); }
  ~CupsRecorder() override { platform::print::SetCupsCalls(previous_); }
  std::vector<platform::print::CupsDestination> Destinations() override { return dests; }
  int CreateJob(const std::string& dest, const std::string& title) override {
    // A refused job leaves no record. Zero can signal refusal because recorded ids start at 1.
    if (refuseJobs) return 0;
    // The size is read before the push, so the first job gets id 1 and the second id 2.
    jobs.push_back(CupsJob{dest, title, "", "", "", static_cast<int>(jobs.size()) + 1});
    return jobs.back().id;
  }
  bool SendDocument(const std::string& dest, int job, const std::string& docName, const char* format,
                    const std::string& bytes) override {
    // Both the id and the destination must match, otherwise the call reports failure. A second
    // document for the same job replaces the first.
    for (CupsJob& j : jobs) {
      if (j.id == job && j.dest == dest) {
        j.docName = docName;
        j.format = format;
        j.bytes = bytes;
        return true;
      }
    }
    return false;
  }
  std::vector<platform::print::CupsDestination> dests;
  std::vector<CupsJob> jobs;
  bool refuseJobs = false;

 private:
  platform::print::CupsCalls* previous_;
};

// No CUPS server, a fresh profile and print folder, for the lifetime of
// the object.
class PrintEnvironment {
 public:
  // The cups member is constructed before this body runs and destroyed after the destructor's
  // body, so the recorder is installed during both.
  PrintEnvironment() {
    // A writable array, because mkdtemp replaces the X's in place with the name it chose.
    char tmpl[] = "/tmp/tams-print-XXXXXX";
    if (!mkdtemp(tmpl)) ADD_FAILURE() << "no temporary folder";
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/config");
    std::filesystem::create_directories(root_ + "/out");
    // Copied into a string before setenv below, which may invalidate the pointer getenv returned.
    oldConfig_ = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("TAMS_PRINT_DIR", (root_ + "/out").c_str(), 1);
  }
  ~PrintEnvironment() {
    if (oldConfig_.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    unsetenv("TAMS_PRINT_DIR");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would remove the same folder and reset the environment variables a second time.
  PrintEnvironment(const PrintEnvironment&) = delete;
  PrintEnvironment& operator=(const PrintEnvironment&) = delete;

  const std::string& Root() const { return root_; }
  // A file of the print folder by its GBK name.
  std::string Out(const std::string& name) const { return root_ + "/out/" + platform::GbkToUtf8(name); }
  // Returns the whole file unchanged, or an empty string if it cannot be opened.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Declares a file printer in the system profile.
  static void Declare(const char* name, int dpi, int marginMm, const std::string& folder) {
    WriteProfileStringA("Devices", name, "winspool,FILE:");
    WriteProfileStringA(name, "Resolution", std::to_string(dpi).c_str());
    WriteProfileStringA(name, "MarginMm", std::to_string(marginMm).c_str());
    // With an empty folder the key is not written at all.
    if (!folder.empty()) WriteProfileStringA(name, "Folder", folder.c_str());
  }
  CupsRecorder cups;  // no destinations unless a test adds them

 private:
  std::string root_, oldConfig_;
};

class PrintFixture : public ::testing::Test {
 protected:
  // A derived fixture that overrides SetUp must call this one first, since Out and cups
  // dereference env_.
  void SetUp() override {
    env_ = std::make_unique<PrintEnvironment>();
    root_ = env_->Root();
  }
  void TearDown() override { env_.reset(); }
  std::string Out(const std::string& name) const { return env_->Out(name); }
  static std::string Read(const std::string& path) { return PrintEnvironment::Read(path); }
  static void Declare(const char* name, int dpi, int marginMm, const std::string& folder) {
    PrintEnvironment::Declare(name, dpi, marginMm, folder);
  }
  std::unique_ptr<PrintEnvironment> env_;
  std::string root_;
  CupsRecorder& cups() { return env_->cups; }
};

}  // namespace printtest
