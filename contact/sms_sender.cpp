#include "contact/sms_sender.h"

#include "contact/sms_http_client.h"

void FreeSmsRowSnapshots(SmsRowList& rows) {
  for (SmsRowSnapshot row : rows) delete[] row;
  rows.clear();
}

void SMS_Sender::Work(SMS_Mission_S*& mission, SmsResultWriter& results) {
  if (!mission) return;
  switch (mission->GetType()) {
    case kSmsMissionSend: {
      auto* send = static_cast<SMSAC_SEND_S*>(mission);
      auto* result = new SMSAC_SEND_R;
      results.Slot() = result;
      result->success = send->gateway && send->gateway->Send(send->mobiles.c_str(), send->content.c_str());
      result->rows = send->rows;
      result->condition = send->condition;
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
