// The records the SMS queue window and its worker thread exchange through
// the worker's rings: missions (what the thread is to do) go out, results
// (what came of it) come back. Both are heap objects, told apart by their
// type code and deleted through their virtual destructors by whoever
// consumes them: the listener deletes each mission after carrying it out,
// the window each result after handling it.
//
// A send carries its batch's row snapshots: per queued message an array of
// kColSmsQueueCount ColumnDef records (new[]) whose values are the row's
// cells in the lists' column order. The pointers pass from the batch to the
// mission and on to the result; neither frees them: the window frees them
// when it handles the result.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "app/columns.h"

class CSmsHttpClient;

// Type codes; a mission and its result carry the same one.
enum SmsMissionType {
  kSmsMissionSend = 0,
  kSmsMissionBalance = 1,
};

class SMS_Mission_S {
 public:
  virtual int GetType() = 0;
  virtual ~SMS_Mission_S() = default;
};

class SMS_Mission_R {
 public:
  virtual int GetType() = 0;
  virtual ~SMS_Mission_R() = default;
};

// One queued message's cells, kColSmsQueueCount records made with new[].
using SmsRowSnapshot = ColumnDef*;
using SmsRowList = std::list<SmsRowSnapshot>;

// Frees every snapshot of the list and empties it.
void FreeSmsRowSnapshots(SmsRowList& rows);
// A mission or result nobody will handle, with its snapshots.
void DropSmsMission(SMS_Mission_S* mission);
void DropSmsResult(SMS_Mission_R* result);

// One text to a batch of numbers.
class SMSAC_SEND_S : public SMS_Mission_S {
 public:
  int GetType() override { return kSmsMissionSend; }

  uint64_t number = 0;                // the mission's number among those its window queued
  SmsRowList rows;                    // the batch's snapshots, in the order it took them
  std::vector<long> ids;              // the batch's rows in the table, in the same order
  std::string mobiles;                // the numbers joined by ","
  std::string content;                // the text as stored in the table (GBK)
  CSmsHttpClient* gateway = nullptr;  // not owned
};

class SMSAC_SEND_R : public SMS_Mission_R {
 public:
  int GetType() override { return kSmsMissionSend; }

  uint64_t number = 0;  // the mission's
  SmsRowList rows;
  std::vector<long> ids;
  bool success = false;      // the gateway accepted the text
  bool unconfirmed = false;  // no answer after the request went out: the gateway may have it
  std::string reply;         // the gateway's reply to a status 200, else empty
};

// A question for the account's balance.
class SMSAC_GetBalance_S : public SMS_Mission_S {
 public:
  int GetType() override { return kSmsMissionBalance; }

  CSmsHttpClient* gateway = nullptr;  // not owned
};

class SMSAC_GetBalance_R : public SMS_Mission_R {
 public:
  int GetType() override { return kSmsMissionBalance; }

  int balance = 0;       // remaining messages, or -900: not activated
  bool success = false;  // a balance is there to show (-900 included)
};
