#include "contact/sms_queue_text.h"

#include "platform/base/mbcs.h"

namespace {

// The gateway's refusals it is known to give, and what the failed list
// shows for them.
struct KnownRefusal {
  const char* reply;
  const char* state;
};
constexpr KnownRefusal kKnownRefusals[] = {
    {"-1", "账号错误"},
    {"-2", "余额不足"},
    {"-900", "未激活"},
};
constexpr const char* kStateNoReply = "发送失败";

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
