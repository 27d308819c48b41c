// Two desks on one file at the same moments, round after round: a driver
// run by hand (disabled in the suite's runs), with the gateway answering
// slowly. In each round both desks redeem the card's points at once, save
// the couple's record at once (each a field of its own; the desk that
// comes second is asked, and loads the other's change in even rounds,
// saves over it in odd ones), resend the same failed messages at once and
// then both send at once, and one desk cancels waiting messages at the
// moment the other one's send tick hands them over (the desks take turns,
// the tick coming a little later round after round).
// Another program (the test) tops the card up and queues each round's
// messages before it.
//
// What must hold after each round: no number reaches the gateway twice, a
// number the canceller was told it could not cancel reaches it once and
// one it cancelled never, the card never holds less than 0 and keeps one
// redemption per round, and a field is replaced only where the desk that
// replaced it was asked and chose to. The figures are printed at the end.
//
// From the e2e folder, after a build (TAMS_E2E_ROUNDS sets the number of
// rounds, 20 by default):
//   TAMS_SMS_GATEWAY=127.0.0.1:18625 ../build/test/tests/e2e_tests
//       --gtest_also_run_disabled_tests
//       --gtest_filter=EndToEnd.DISABLED_TwoDesksAtTheSameMoments
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/res/cards_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/desk_actions.h"
#include "e2e/desks.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"
#include "platform/data/sqlquote.h"

namespace e2e {
namespace {

constexpr const char* kOtherHalf = "EndToEndOtherDesk.DISABLED_TwoDesksAtTheSameMoments";
// How long the gateway takes to answer a send, on this desk's clock (about
// a second of real time): a send is under way while the desks act.
constexpr uint32_t kGatewayMs = 10000;
// How much later (real ms) a round's send tick comes than the round before
// (in pairs of rounds, one each way) after a cancel began.
constexpr int kCancelStepMs = 150;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The first line of an answer, and the rest.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The number a box says another program had taken first ("有N条已被"), 0
// when it says none.
int TakenFirst(const std::string& told) {
  const std::string mark = "选中的短信中有";
  const size_t at = told.find(mark);
  return at == std::string::npos ? 0 : std::atoi(told.c_str() + at + mark.size());
}

std::vector<std::string> RoundNumbers(const char* prefix, int round) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= 6; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%s%02d%04d", prefix, round, i);
    numbers.push_back(number);
  }
  return numbers;
}

struct Figures {
  int rounds = 0;
  int numbersQueued = 0;
  int numbersSent = 0;
  int numbersTwice = 0;
  int numbersMissing = 0;
  int redeemStored = 0;
  int redeemRefusedTold = 0;
  int redeemOther = 0;
  long cardLowest = 1 << 30;
  int historyWrong = 0;
  int saveAsked = 0;
  int saveLoaded = 0;
  int saveOver = 0;
  int fieldErasedUntold = 0;
  int resendTold = 0;
  int resendBothOrNone = 0;
  int cancelWon = 0;
  int cancelTold = 0;
  int cancelNotOffered = 0;
  int cancelledButSent = 0;
};

// Queues one text (with the round's number) to the numbers, as another
// program does, in state `state` (0 waiting, 1 failed).
void Queue(StudioFile& file, const std::vector<std::string>& numbers, const char* text, int round, int state) {
  for (const std::string& number : numbers)
    file.Run("insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values ('','','" + number + "'," +
             platform::data::SqlQuote(std::string(text) + std::to_string(round + 1)) + "," + std::to_string(state) +
             ")");
}

TEST(EndToEnd, DISABLED_TwoDesksAtTheSameMoments) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  const char* roundsSetting = std::getenv("TAMS_E2E_ROUNDS");
  const int rounds = roundsSetting ? std::atoi(roundsSetting) : 20;
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 100000);
  gateway.PaceSends(kGatewayMs, false);
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  // The earlier day's messages are not this driver's.
  ASSERT_TRUE(file.Run("delete from 短信发送队列"));
  MessageBoxes boxes;
  std::vector<Check> checks;
  Figures f;
  OtherDesk other(folder, kOtherHalf);
  std::string answer;
  auto ask = [&](const std::string& step) { return other.Do(step, &answer); };
  const std::string card = std::string(" from 会员卡 where 卡号='") + kStudioCard + "'";
  const std::string topUp =
      "update 会员卡 set 积分=" + std::to_string(kStudioCardPoints) + " where 卡号='" + kStudioCard + "'";
  const std::string couple = std::string(" from list where 客户编号='") + kStudioCouple + "'";
  const std::string history =
      std::string("select count(*) from 会员卡积分详情 where 积分类型=2 and 所属会员卡='") + kStudioCard + "'";

  RunProgram(folder, [&] {
    ASSERT_TRUE(LogIn());
    Settle();
    std::string why;
    ASSERT_TRUE(other.Ready(&why)) << why;
    for (int round = 0; round < rounds; ++round) {
      const std::string r = "round " + std::to_string(round + 1) + ": ";
      ++f.rounds;

      // ---- Redeem at once ----
      checks.push_back({r + "the card is topped up", file.Run(topUp)});
      const long historyBefore = file.Number(history);
      HWND points = OpenCardPoints(kStudioCard);
      HWND redemption = points ? OpenRedemption(points) : nullptr;
      const bool otherOpened = ask("open-redemption") && answer == "204";
      checks.push_back({r + "both redemptions offer the card's points", redemption && otherOpened});
      if (!redemption || !otherOpened) break;
      EnterRedemption(redemption, kStudioCardPoints);
      ask("enter-redemption " + std::to_string(kStudioCardPoints));
      other.Begin("redeem-now");
      const Told mine = RedeemNow(redemption, boxes);
      other.End(&answer);
      const bool theirsStored = FirstLine(answer) == "closed";
      const bool theirsTold = Has(answer, "该卡现有积分 0");
      const bool mineTold = Has(mine.boxes, "该卡现有积分 0");
      f.redeemStored += mine.closed + theirsStored;
      if ((mine.closed && theirsTold) || (theirsStored && mineTold))
        ++f.redeemRefusedTold;
      else
        ++f.redeemOther;
      ClosePointsDialogs();
      ask("close-points");
      const long held = file.Number("select 积分" + card);
      f.cardLowest = std::min(f.cardLowest, held);
      const long redemptions = file.Number(history) - historyBefore;
      f.historyWrong += redemptions != 1;
      checks.push_back({r + "one redemption stored, the other desk told (this desk: " + mine.boxes + "; the other: " +
                            answer + ")",
                        held == 0 && redemptions == 1 && mine.closed != theirsStored && (mineTold || theirsTold)});

      // ---- Save the record at once ----
      const bool over = round % 2 == 1;
      const int choice = over ? IDNO : IDYES;
      boxes.AnswerBoxesOf("记录已被修改", choice);
      ask("answer-change " + std::to_string(choice));
      const std::string remarkBefore = file.Text("select 备注" + couple);
      const std::string addressBefore = file.Text("select 家庭地址" + couple);
      const std::string address = "幸福路" + std::to_string(round + 1) + "号";
      const std::string remark = "第" + std::to_string(round + 1) + "轮的备注";
      HWND record = OpenRecord(kStudioCouple);
      const bool otherRecord = ask("open-record") && answer == "opened";
      checks.push_back({r + "both open the record", record && otherRecord});
      if (!record || !otherRecord) break;
      TypeInto(Item(record, IDC_EDITLIST_ADDRESS), address);
      ask("type-remark " + remark);
      other.Begin("save-record");
      Told mySave = SaveRecord(record, boxes);
      other.End(&answer);
      std::string theirSave = answer;
      const bool myAsk = Has(mySave.boxes, "另一程序修改了其中的");
      const bool theirAsk = Has(theirSave, "另一程序修改了其中的");
      f.saveAsked += myAsk + theirAsk;
      // A desk that loaded the other's change saves again.
      if (myAsk && !over) mySave = SaveRecord(record, boxes);
      if (theirAsk && !over && ask("save-record")) theirSave = answer;
      (over ? f.saveOver : f.saveLoaded) += myAsk + theirAsk;
      CloseRecord();
      ask("close-record");
      const std::string storedRemark = file.Text("select 备注" + couple);
      const std::string storedAddress = file.Text("select 家庭地址" + couple);
      // A field not as its desk typed it: only where the other desk was
      // asked and saved over it.
      const bool remarkLost = storedRemark != remark && !(myAsk && over && storedRemark == remarkBefore);
      const bool addressLost = storedAddress != address && !(theirAsk && over && storedAddress == addressBefore);
      f.fieldErasedUntold += remarkLost + addressLost;
      checks.push_back({r + "no field replaced without its desk's choice (remark " + storedRemark + ", address " +
                            storedAddress + "; this desk: " + mySave.boxes + "; the other: " + theirSave + ")",
                        !remarkLost && !addressLost && (myAsk || theirAsk)});

      // ---- Resend at once, then send at once ----
      const std::vector<std::string> failed = RoundNumbers("13740", round);
      const std::vector<std::string> waiting = RoundNumbers("13730", round);
      Queue(file, failed, kFailedText, round, 1);
      f.numbersQueued += 6;
      HWND failedList = OpenQueueList(1);
      const bool listed = failedList && WaitUntil([&] { return ListCount(failedList) == 6; }, 10000);
      const bool otherListed = ask("show-queue 1 6") && answer == "6";
      checks.push_back({r + "both failed lists show the failed messages", listed && otherListed});
      if (!listed || !otherListed) break;
      other.Begin("on-every-row 1 R");
      const Told myResend = OnEveryRow(failedList, 'R', boxes);
      other.End(&answer);
      const int myTaken = TakenFirst(myResend.boxes), theirTaken = TakenFirst(answer);
      if ((myTaken == 6) != (theirTaken == 6))
        ++f.resendTold;
      else
        ++f.resendBothOrNone;
      other.Begin("tick");
      RunSendTick();
      other.End();
      checks.push_back({r + "the resent messages go", WaitUntil([&] { return file.QueueRows(failed) == 0; }, 60000)});

      // ---- A send tick on one desk at the moment the other cancels ----
      const bool iCancel = round % 2 == 1;
      Queue(file, waiting, kWaitingText, round, 0);
      f.numbersQueued += 6;
      HWND sending = OpenQueueList(0);
      const bool shown = sending && WaitUntil([&] { return ListCount(sending) == 6; }, 10000);
      const bool otherShown = ask("show-queue 0 6") && answer == "6";
      checks.push_back({r + "both sending lists show the waiting messages", shown && otherShown});
      if (!shown || !otherShown) break;
      // The tick comes later and later after the cancel began, from at
      // once to past the cancel's question, so that each may come first.
      const int late = round / 2 % 5 * kCancelStepMs;
      std::string cancel;
      if (iCancel) {
        other.Begin("tick " + std::to_string(late));
        cancel = OnEveryRow(sending, 'Q', boxes).boxes;
        other.End();
      } else {
        other.Begin("on-every-row 0 Q");
        std::this_thread::sleep_for(std::chrono::milliseconds(late));
        RunSendTick();
        other.End(&cancel);
      }
      // The list may already show them being sent: then no cancel is
      // offered, and all of them go.
      const bool offered = Has(cancel, "是否确定取消发送选定的短信?");
      const int taken = offered ? TakenFirst(cancel) : 6;
      (!offered ? f.cancelNotOffered : taken ? f.cancelTold : f.cancelWon) += 1;
      checks.push_back({r + "the waiting messages are sent or cancelled",
                        WaitUntil([&] { return file.QueueRows(waiting) == 0; }, 60000)});
      const std::map<std::string, int> sent = NumbersSent(gateway);
      auto times = [&](const std::string& number) {
        auto it = sent.find(number);
        return it == sent.end() ? 0 : it->second;
      };
      int cancelledSent = 0, sentHere = 0;
      for (const std::string& number : waiting) sentHere += times(number) > 0;
      // Those not taken were cancelled: none of them may go.
      if (sentHere != taken) cancelledSent = sentHere - taken;
      f.cancelledButSent += cancelledSent > 0 ? cancelledSent : 0;
      int twice = 0, missing = 0;
      for (const std::string& number : failed) {
        twice += times(number) > 1;
        missing += times(number) == 0;
      }
      for (const std::string& number : waiting) twice += times(number) > 1;
      f.numbersTwice += twice;
      f.numbersMissing += missing;
      checks.push_back({r + "each resent number once, each cancelled one never, the others once (" +
                            std::to_string(twice) + " twice, " + std::to_string(missing) + " resent and not sent, " +
                            std::to_string(sentHere) + " of the waiting sent, " + std::to_string(taken) +
                            " told taken)",
                        twice == 0 && missing == 0 && sentHere == taken});
      ask("close-queue");
      CloseQueue();
    }
    for (const auto& [number, count] : NumbersSent(gateway)) f.numbersSent += count;
    other.Dismiss();
  });
  checks.push_back({"the other desk ends well", other.Finish()});
  std::cout << "[ figures ] rounds " << f.rounds << "; numbers queued " << f.numbersQueued << ", sent "
            << f.numbersSent << ", twice " << f.numbersTwice << ", resent and never sent " << f.numbersMissing
            << "; redemptions stored " << f.redeemStored << ", refused and told " << f.redeemRefusedTold
            << ", other outcomes " << f.redeemOther << ", lowest points held " << f.cardLowest
            << ", rounds without exactly one history entry " << f.historyWrong << "; saves asked about the other's "
            << "change " << f.saveAsked << " (loaded " << f.saveLoaded << ", saved over " << f.saveOver
            << "), fields replaced without the desk's choice " << f.fieldErasedUntold << "; resends told taken "
            << f.resendTold << ", both or neither " << f.resendBothOrNone << "; cancels that won " << f.cancelWon
            << ", told the other desk's tick took them " << f.cancelTold << ", not offered (already being sent) "
            << f.cancelNotOffered << ", cancelled and still sent " << f.cancelledButSent << "\n";
  ExpectAll(checks);
}

TEST(EndToEndOtherDesk, DISABLED_TwoDesksAtTheSameMoments) {
  RunAsOtherDesk(OtherDeskSteps);
}

}  // namespace
}  // namespace e2e
