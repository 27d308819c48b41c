// The database file two desks share, as the scenarios with two desks see
// it: made before the first start as an earlier day left it (a card with
// points, a couple, messages waiting and failed in the SMS queue, a slow
// send speed, so that a desk's send tick comes only when its clock is
// moved on to it), and read on a connection of the test's own to check
// what the desks stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "e2e/driver.h"

namespace platform::data {
class Database;
}

namespace e2e {

// What the earlier day left.
constexpr const char* kStudioCard = "000000888";   // as the card list shows it
constexpr int kStudioCardPoints = 204;
constexpr const char* kStudioCouple = "260610501";  // a customer number
// The send speed, in seconds: a tick comes when a desk's clock is moved on
// by it (the fake clock runs it in some twelve real minutes).
constexpr int kStudioSendSeconds = 7200;
// The SMS queue's messages: waiting, and failed (state 1), each of one text
// to its numbers.
constexpr const char* kWaitingText = "本周六样片已到，请来店选片";
constexpr const char* kFailedText = "婚纱照已修好，请来店取件";
std::vector<std::string> WaitingNumbers();
std::vector<std::string> FailedNumbers();

// The program folder's database made from its template, as the first start
// makes it, and opened; null when either failed.
std::unique_ptr<platform::data::Database> DatabaseFromTemplate(const ProgramFolder& folder);

class StudioFile {
 public:
  // Makes the program folder's database from its template, as the first
  // start makes it, with what the earlier day left; false when it failed.
  static bool Seed(const ProgramFolder& folder);

  explicit StudioFile(const ProgramFolder& folder);
  ~StudioFile();
  // The first column of the first row a query gives (GBK), "" for none;
  // -1 for a number that cannot be read.
  std::string Text(const std::string& sql);
  long Number(const std::string& sql);
  // Runs a statement (GBK); false when refused.
  bool Run(const std::string& sql);
  // The queue's rows of these numbers in state `state` (-1: any state).
  long QueueRows(const std::vector<std::string>& numbers, int state = -1);

 private:
  bool Open();
  std::string file_;
  std::unique_ptr<platform::data::Database> db_;
};

}  // namespace e2e
