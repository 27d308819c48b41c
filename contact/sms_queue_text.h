// The texts of a queued short message: the greeting that stands for "$K" in
// a message, and the cleaning of what goes into the queue table.
#pragma once

#include "platform/base/cstring.h"

// The placeholder of the greeting in a message.
inline constexpr const char* kSmsGreetingMark = "$K";

// "<husband>先生" when the husband's name is given, else "<wife>小姐" when
// the wife's is, else empty.
CString SmsGreeting(const CString& husband, const CString& wife);
// The content with every "$K" replaced by the greeting, from the left, one
// at its very end included.
CString FillSmsGreeting(CString content, const CString& greeting);
// The states of a queued message, as the table holds them (已失败). Every
// state above kSmsHandedOver is one of the failed list's: the user resends
// or deletes such a message.
enum SmsStoredState {
  kSmsWaiting = 0,
  kSmsFailed = 1,  // not sent: no number, no answer, or why was not kept
  kSmsHandedOver = 2,
  kSmsUnconfirmed = 3,  // handed over, and no answer came: the gateway may have it
  kSmsRefused = 4,      // the gateway refused it with an answer of its own
  kSmsRefusedNoBalance = 5,
  kSmsRefusedAccount = 6,
  kSmsRefusedNotActivated = 7,
};

// The failed list's words for an unconfirmed message and for one without a
// number.
inline constexpr const char* kSmsStateUnconfirmed = "未确认";
inline constexpr const char* kSmsStateNoNumber = "无号码";

// The failed list's state of a batch the gateway did not take, from the
// gateway's reply to it (empty when there was none): "余额不足", "未激活" or
// "账号错误" for the gateway's known refusals, another reply as it came (at
// most kSmsStateReplyBytes bytes, never half a character), "发送失败" when
// no reply came or it was empty.
inline constexpr int kSmsStateReplyBytes = 16;
CString SmsRefusalState(const CString& reply);
// The state such a batch is stored in: its known refusal's own, else
// kSmsRefused for a reply, kSmsFailed for none.
int SmsRefusalStoredState(const CString& reply);
// The failed list's state of a row read from the table: the known
// refusal's words, "网关拒绝" for another refusal, "未确认", "无号码" for a
// failed row without a number, else nothing (a row of an older version).
CString SmsStoredStateText(int state, const CString& number);

// The text without ' and ", which the queue keeps out of its contents and
// numbers. (Neither byte can be part of a double-byte character.)
CString WithoutQuotes(CString text);
