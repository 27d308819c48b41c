// The SMS worker's listener: carries out each mission against the gateway
// client on the worker thread and puts one result per mission into the
// result ring. It reads nothing of the queue window.
#pragma once

#include "app/worker.h"
#include "contact/sms_missions.h"

using SmsWorkListener = ZV_Common::ThreadSafety::WorkListener<SMS_Mission_S*, SMS_Mission_R*>;
using SmsResultWriter = ZV_Common::ThreadSafety::RingBuffer<SMS_Mission_R*>::Writer;

class SMS_Sender : public SmsWorkListener {
 public:
  // The one listener of the queue windows' workers: it has no state, and
  // lives as long as the process.
  static SMS_Sender& ForWorker();

  // Sends or asks for the balance, commits the result (waiting while the
  // result ring is full), deletes the mission and nulls its slot.
  void Work(SMS_Mission_S*& mission, SmsResultWriter& results) override;
  // The process ends: the request out at the gateway stops at once, a send
  // then left unconfirmed (the gateway may have it).
  void Interrupt() override;
};
