// The greeting of a queued message and the cleaning of its texts.
#include "contact/sms_queue_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SmsQueueText, TheGreetingReplacesEveryMark) {
  struct Case {
    const char* husband;
    const char* wife;
    const char* content;
    const char* text;
  } cases[] = {
      {"王", "李", "$K您好", "王先生您好"},
      {"", "李", "$K您好", "李小姐您好"},
      {"", "", "$K您好,$K", "您好,"},
      {"王", "", "$K,照片已到,请$K来取$K", "王先生,照片已到,请王先生来取王先生"},  // twice, once at the end
      {"王", "", "没有称呼", "没有称呼"},
      {"$K", "", "$K好", "$K先生好"},  // the greeting is not scanned again
      {"王", "", "$", "$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_STREQ(FillSmsGreeting(c.content, SmsGreeting(c.husband, c.wife)), c.text);
  }
}

TEST(SmsQueueText, QuotesAreTakenOut) {
  EXPECT_STREQ(WithoutQuotes("'王'先生说\"好\""), "王先生说好");
  EXPECT_STREQ(WithoutQuotes("138'0013\"8000"), "13800138000");
  EXPECT_STREQ(WithoutQuotes("''\"\""), "");
}

TEST(SmsQueueText, ARefusalsStateSaysWhatTheGatewayAnswered) {
  struct Case {
    const char* reply;
    const char* state;
  } cases[] = {
      {"-2", "余额不足"},
      {"-900", "未激活"},
      {"-1", "账号错误"},
      {"", "发送失败"},
      {"-3", "-3"},
      {"-20", "-20"},
      {"error 0123456789abcdef", "error 0123456789"},  // cut at 16 bytes
      {"余额为零请充值后再发送", "余额为零请充值后"},   // 8 characters
      {"x余额为零请充值后再发", "x余额为零请充值"},     // never half of one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_STREQ(SmsRefusalState(c.reply), c.state);
  }
}

// What the table keeps of a refusal, and what a row read back from it says
// after a restart.
TEST(SmsQueueText, ARefusalIsStoredAsItsKindAndReadBackInWords) {
  struct Case {
    const char* reply;
    int stored;
    const char* readBack;
  } cases[] = {
      {"-2", kSmsRefusedNoBalance, "余额不足"},
      {"-1", kSmsRefusedAccount, "账号错误"},
      {"-900", kSmsRefusedNotActivated, "未激活"},
      {"-77 参数错误", kSmsRefused, "网关拒绝"},
      {"", kSmsFailed, ""},  // no answer: nothing to say of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(SmsRefusalStoredState(c.reply), c.stored);
    EXPECT_STREQ(SmsStoredStateText(c.stored, "13900000001"), c.readBack);
  }
  EXPECT_STREQ(SmsStoredStateText(kSmsUnconfirmed, "13900000001"), "未确认");
  EXPECT_STREQ(SmsStoredStateText(kSmsFailed, ""), "无号码");
  EXPECT_STREQ(SmsStoredStateText(kSmsWaiting, "13900000001"), "");
}

}  // namespace
