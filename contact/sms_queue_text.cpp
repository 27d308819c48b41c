#include "contact/sms_queue_text.h"

#include "platform/base/mbcs.h"

namespace {

// The gateway's refusals it is known to give, and what the failed list
// shows for them.
struct KnownRefusal {
  const char* reply;
  const char* state;
  int stored;  // the table's state for it
};
constexpr KnownRefusal kKnownRefusals[] = {
    {"-1", "账号错误", kSmsRefusedAccount},
    {"-2", "余额不足", kSmsRefusedNoBalance},
    {"-900", "未激活", kSmsRefusedNotActivated},
};
constexpr const char* kStateNoReply = "发送失败";
// What a row read from the table shows for the states that keep no words.
constexpr const char* kStateRefused = "网关拒绝";


}  // namespace

CString SmsGreeting(const CString& husband, const CString& wife) {
  CString greeting;
  if (!husband.IsEmpty())
    greeting.Format("%s先生", husband.GetString());
  else if (!wife.IsEmpty())
    greeting.Format("%s小姐", wife.GetString());
  return greeting;
}

CString FillSmsGreeting(CString content, const CString& greeting) {
  content.Replace(kSmsGreetingMark, greeting);
  return content;
}

CString WithoutQuotes(CString text) {
  text.Remove('\'');
  text.Remove('"');
  return text;
}

CString SmsRefusalState(const CString& reply) {
  if (reply.IsEmpty()) return kStateNoReply;
  for (const KnownRefusal& known : kKnownRefusals)
    if (reply == known.reply) return known.state;
  // Any other reply as it came, cut on a character's boundary.
  const char* text = reply.GetString();
  int length = 0;
  while (text[length]) {
    int step = IsDBCSLeadByte(static_cast<BYTE>(text[length])) && text[length + 1] ? 2 : 1;
    if (length + step > kSmsStateReplyBytes) break;
    length += step;
  }
  return CString(text, length);
}

int SmsRefusalStoredState(const CString& reply) {
  if (reply.IsEmpty()) return kSmsFailed;
  for (const KnownRefusal& known : kKnownRefusals)
    if (reply == known.reply) return known.stored;
  return kSmsRefused;
}

CString SmsStoredStateText(int state, const CString& number) {
  for (const KnownRefusal& known : kKnownRefusals)
    if (state == known.stored) return known.state;
  switch (state) {
    case kSmsRefused: return kStateRefused;
    case kSmsUnconfirmed: return kSmsStateUnconfirmed;
    case kSmsFailed: return number.IsEmpty() ? kSmsStateNoNumber : "";
    default: return "";
  }
}
