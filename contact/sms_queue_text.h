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
// The failed list's state of a batch the gateway did not take, from the
// gateway's reply to it (empty when there was none): "余额不足", "未激活" or
// "账号错误" for the gateway's known refusals, another reply as it came (at
// most kSmsStateReplyBytes bytes, never half a character), "发送失败" when
// no reply came or it was empty.
inline constexpr int kSmsStateReplyBytes = 16;
CString SmsRefusalState(const CString& reply);

// The text without ' and ", which the queue keeps out of its contents and
// numbers. (Neither byte can be part of a double-byte character.)
CString WithoutQuotes(CString text);
