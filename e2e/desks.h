// Two desks of a studio on one database file: two whole programs, each
// started as its executable starts it, both on the same program folder and
// logged in. The first desk runs in the test's process as every scenario
// does; the other desk is this test program started again as a child
// process, running a case of its own (its half of the scenario), whose
// program takes steps from the first desk one at a time through a channel
// between the two processes (a socket pair: a line asks for a step, a line
// answers it), so that the steps of the two desks come in the order the
// scenario gives. Every wait on the channel is bounded.
//
// Two programs coexist on one machine as they would on two: each has user
// folders of its own (the configuration, the card store, the folder of the
// single-instance guard and of the instance channel, the print folder), as
// a second machine has, and only the program folder with its database file
// is shared. Given the same folders, the second program would find the
// first one's guard and hand over to it instead of starting.
//
// A step of the other desk is a name, a blank and an argument; its answer is
// a text of the step's own (often what the desk was told). Steps of a half
// are a table of functions run on the other desk's script thread, which may
// use every tool of the driver there.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#include "e2e/driver.h"

namespace e2e {

// The longest a step of the other desk may take.
constexpr int kDeskStepMs = 120000;

// One end of the channel between the desks: lines of text, each a step or
// an answer (a line break inside a text crosses escaped).
class DeskLink {
 public:
  explicit DeskLink(int fd) : fd_(fd) {}
  ~DeskLink();
  DeskLink(const DeskLink&) = delete;
  DeskLink& operator=(const DeskLink&) = delete;
  bool Send(const std::string& line);
  // The next line; false when none came within the time (real) or the
  // other end has gone.
  bool Receive(std::string* line, int timeoutMs);

 private:
  int fd_;
  std::string pending_;
};

// The first desk's side: the other desk's process.
class OtherDesk {
 public:
  // Starts this test program again as the other desk, running the case
  // `half` ("Suite.Name") on the program folder of `folder`, with user
  // folders of its own; its output goes to a file beside `folder`, shown
  // when it does not end well. Its program starts at once.
  OtherDesk(const ProgramFolder& folder, const std::string& half);
  // Ends it as Finish does, when that was not done.
  ~OtherDesk();
  OtherDesk(const OtherDesk&) = delete;
  OtherDesk& operator=(const OtherDesk&) = delete;

  // Waits for the other desk to be logged in; false with the reason.
  bool Ready(std::string* why, int timeoutMs = 180000);
  // Has the other desk take a step and waits for its answer; false (the
  // reason in *answer) when it refused the step or gave no answer in time.
  bool Do(const std::string& step, std::string* answer = nullptr, int timeoutMs = kDeskStepMs);
  // The same in two halves, so that the first desk acts at the moment the
  // other one does: Begin sends the step, End waits for its answer.
  bool Begin(const std::string& step);
  bool End(std::string* answer = nullptr, int timeoutMs = kDeskStepMs);
  // Tells the other desk that the run is over, without waiting: its
  // program closes while this desk's does.
  void Dismiss();
  // Ends the other desk's run (its program closed as its scenario's end
  // closes it) and waits for its process; true when it ended well, its
  // case passed. A process that has not ended in time is killed.
  bool Finish(int timeoutMs = 120000);

 private:
  pid_t pid_ = -1;
  DeskLink* link_ = nullptr;
  std::string log_;
  bool dismissed_ = false;
  bool finished_ = false;
};

// The other desk's side. The steps of a half, by name: each takes the
// step's argument and answers with a text.
using DeskSteps = std::map<std::string, std::function<std::string(const std::string& argument)>>;
// Runs the other desk's program on the shared program folder, logs in,
// then takes the first desk's steps until it says the run is over. The
// steps are made once the message boxes are watched. A half's case is
// disabled, as the other desk alone runs it (the first desk starts it with
// disabled cases let in); run otherwise, it is skipped.
void RunAsOtherDesk(const std::function<DeskSteps(MessageBoxes& boxes)>& makeSteps);

}  // namespace e2e
