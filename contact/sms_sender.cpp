#include "contact/sms_sender.h"

#include "contact/sms_http_client.h"
#include "platform/inet/cancel.h"

void FreeSmsRowSnapshots(SmsRowList& rows) {
  for (SmsRowSnapshot row : rows) delete[] row;
  rows.clear();
}

void DropSmsMission(SMS_Mission_S* mission) {
  if (mission && mission->GetType() == kSmsMissionSend) FreeSmsRowSnapshots(static_cast<SMSAC_SEND_S*>(mission)->rows);
  delete mission;
}

void DropSmsResult(SMS_Mission_R* result) {
  if (result && result->GetType() == kSmsMissionSend) FreeSmsRowSnapshots(static_cast<SMSAC_SEND_R*>(result)->rows);
  delete result;
}

SMS_Sender& SMS_Sender::ForWorker() {
  // Made once and never destroyed: a worker thread that finishes its last
  // mission after its window has gone still returns into it.
  static SMS_Sender* sender = new SMS_Sender;
  return *sender;
}

void SMS_Sender::Work(SMS_Mission_S*& mission, SmsResultWriter& results) {
  if (!mission) return;
  switch (mission->GetType()) {
    case kSmsMissionSend: {
      auto* send = static_cast<SMSAC_SEND_S*>(mission);
      auto* result = new SMSAC_SEND_R;
      results.Slot() = result;
      CString reply;
      result->success = send->gateway && send->gateway->Send(send->mobiles.c_str(), send->content.c_str(),
                                                             &result->unconfirmed, &reply);
      result->reply = reply.GetString();
      result->number = send->number;
      result->rows = send->rows;
      result->ids = send->ids;
      break;
    }
    case kSmsMissionBalance: {
      auto* ask = static_cast<SMSAC_GetBalance_S*>(mission);
      auto* result = new SMSAC_GetBalance_R;
      results.Slot() = result;
      result->success = ask->gateway && ask->gateway->GetBalance(result->balance);
      // "Not activated" is a balance to show.
      if (result->balance == kSmsNotActivated) result->success = true;
      break;
    }
    default:
      // No other kind exists; a stray one is dropped without a result.
      delete mission;
      mission = nullptr;
      return;
  }
  results.Commit();
  delete mission;
  mission = nullptr;
}

void SMS_Sender::Interrupt() { platform::inet::CancelExchangesUnderWay(); }
