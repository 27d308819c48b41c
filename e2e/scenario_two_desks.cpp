// Two desks of a studio on one database file (desks.h): this desk and the
// other one, each a whole program, logged in at the same time, do the same
// things one after the other, each before its screen has followed the
// other's work: one compacts the file while the other works, both redeem one card's points, both save one customer
// record, one cancels the messages the other has just handed to the
// gateway, both resend the same failed messages. The desk that comes second
// is told, and neither doubles nor erases the other's work: the card never
// goes below 0 and keeps one history entry, a record's field is replaced
// only by the desk's own choice, and each number reaches the gateway (the
// project's stub at the address the run names, holding its answers to
// sends until let go) once.
//
// The gateway's answer comes while the other desk acts: until then this
// desk's clock stands still (ClockHold), so that the answer it waits for
// does not run out meanwhile.
#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/res/cards_ids.h"
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "contact/gateway_stub/sms_gateway_stub.h"
#include "e2e/desk_actions.h"
#include "e2e/desks.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"

namespace e2e {
namespace {

constexpr const char* kOtherHalf = "EndToEndOtherDesk.DISABLED_TwoDesksOnOneFile";
// The question a save over another desk's change asks.
constexpr const char* kChangedCaption = "记录已被修改";

// The lines of an answer of the other desk: its first `parts` - 1 lines,
// then the rest (the boxes' texts, which may hold line breaks of their own).
std::vector<std::string> LinesOf(const std::string& text, size_t parts = 3) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; lines.size() + 1 < parts && (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    lines.push_back(text.substr(from, end - from));
  lines.push_back(text.substr(from));
  return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How often each of `numbers` reached the gateway, as "number xN" for those
// not once; "" when each came once.
std::string NotOnce(SmsGatewayStub& gateway, const std::vector<std::string>& numbers) {
  const std::map<std::string, int> sent = NumbersSent(gateway);
  std::string wrong;
  for (const std::string& number : numbers) {
    auto it = sent.find(number);
    const int times = it == sent.end() ? 0 : it->second;
    if (times != 1) wrong += number + " x" + std::to_string(times) + " ";
  }
  return wrong;
}

TEST(EndToEnd, TwoDesksOnOneFile) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 1000);
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  MessageBoxes boxes;
  std::vector<Check> checks;
  OtherDesk other(folder, kOtherHalf);
  // The other desk's answer to a step, and whether it took it.
  std::string answer;
  auto ask = [&](const std::string& step) { return other.Do(step, &answer); };

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    std::string why;
    const bool ready = other.Ready(&why);
    checks.push_back({"the other desk logs in on the same file " + why, ready});
    if (!ready) return;

    // ---- A compaction while the other desk works: refused, the file kept
    // (a compaction puts its copy in the file's place) ----
    struct stat was{}, is{};
    const std::string db = folder.File("data/db.mdb");
    ::stat(db.c_str(), &was);
    size_t before = boxes.Count();
    Command(frame, ID_MENU_COMPACT_DB);
    checks.push_back({"a compaction says it failed: " + boxes.TextsFrom(before),
                      boxes.WaitForBox(before) && boxes.Boxes()[before].text == "压缩数据库失败!"});
    checks.push_back({"and leaves the file in its place",
                      ::stat(db.c_str(), &is) == 0 && is.st_ino == was.st_ino && is.st_size == was.st_size});

    // ---- Both redeem the card's 204 points ----
    HWND points = OpenCardPoints(kStudioCard);
    HWND redemption = points ? OpenRedemption(points) : nullptr;
    checks.push_back({"this desk's redemption offers the card's points",
                      redemption && TextOf(Descendant(redemption, IDC_HUIKUI_CURRENT)) == "204"});
    const bool offered = ask("open-redemption");
    checks.push_back({"the other desk's offers them too: " + answer, offered && answer == "204"});
    if (redemption) {
      EnterRedemption(redemption, kStudioCardPoints);
      const Told told = RedeemNow(redemption, boxes);
      checks.push_back({"this desk redeems them: " + told.boxes, told.closed && told.boxes.empty()});
    }
    ClosePointsDialogs();
    const bool redeemed = ask("enter-redemption 204") && ask("redeem-now");
    const std::vector<std::string> second = LinesOf(answer);
    checks.push_back({"the other desk's redemption is refused, and it is told what the card holds: " + answer,
                      redeemed && second.size() == 3 && second[0] == "open" && second[1] == "0" &&
                          Has(second[2], "回馈积分不能大于当前积分!") && Has(second[2], "该卡现有积分 0")});
    ask("close-points");
    const std::string card = std::string("from 会员卡 where 卡号='") + kStudioCard + "'";
    const long held = file.Number("select 积分 " + card), paid = file.Number("select 已回馈积分 " + card);
    const long entries = file.Number(
        std::string("select count(*) from 会员卡积分详情 where 积分类型=2 and 所属会员卡='") + kStudioCard + "'");
    checks.push_back({"the card holds 0 points: " + std::to_string(held), held == 0});
    checks.push_back({"and has paid out 204: " + std::to_string(paid), paid == kStudioCardPoints});
    checks.push_back({"one redemption in its history: " + std::to_string(entries), entries == 1});

    // ---- Both save the couple's record: this desk loads the other's
    // change, then saves over another ----
    const std::string couple = std::string("from list where 客户编号='") + kStudioCouple + "'";
    const char* kNote = "客人要求加洗两张";
    const char* kAddress = "幸福路8号";
    HWND record = OpenRecord(kStudioCouple);
    checks.push_back({"this desk opens the record", record != nullptr});
    checks.push_back({"so does the other desk", ask("open-record") && answer == "opened"});
    const bool noted = ask(std::string("type-remark ") + kNote) && ask("save-record");
    checks.push_back({"the other desk writes a remark and saves it: " + answer, noted && LinesOf(answer)[0] == "closed"});
    if (record) {
      TypeInto(Item(record, IDC_EDITLIST_ADDRESS), kAddress);
      // 是: the other desk's remark into the dialog. Answered by its
      // caption, so that a box that does not come leaves no answer behind
      // for another one.
      boxes.AnswerBoxesOf(kChangedCaption, IDYES);
      Told told = SaveRecord(record, boxes);
      checks.push_back({"this desk's save asks, naming the remark the other desk changed: " + told.boxes,
                        !told.closed && Has(told.boxes, "另一程序修改了其中的") && Has(told.boxes, "备注")});
      checks.push_back({"its choice loads the other desk's remark beside the address typed",
                        TextOf(Item(record, IDC_EDITLIST_REMARK)) == kNote &&
                            TextOf(Item(record, IDC_EDITLIST_ADDRESS)) == kAddress});
      if (!told.closed) told = SaveRecord(record, boxes);
      checks.push_back({"saved again, it stores both: " + told.boxes, told.closed && told.boxes.empty()});
    }
    checks.push_back({"the record holds the other desk's remark", file.Text("select 备注 " + couple) == kNote});
    checks.push_back({"and this desk's address", file.Text("select 家庭地址 " + couple) == kAddress});

    const char* kOtherNote = "改为只加洗一张";
    const char* kOtherAddress = "和平街3号";
    record = OpenRecord(kStudioCouple);
    checks.push_back({"both open the record again", record && ask("open-record") && answer == "opened"});
    ask(std::string("type-remark ") + kOtherNote);
    ask("save-record");
    if (record) {
      TypeInto(Item(record, IDC_EDITLIST_ADDRESS), kOtherAddress);
      boxes.AnswerBoxesOf(kChangedCaption, IDNO);  // 否: saved over the other desk's change
      const Told told = SaveRecord(record, boxes);
      boxes.AnswerBoxesOf(kChangedCaption, 0);
      checks.push_back({"asked again, this desk saves over the other's remark: " + told.boxes,
                        told.closed && Has(told.boxes, "备注")});
    }
    checks.push_back({"the record holds this desk's remark and address, as chosen",
                      file.Text("select 备注 " + couple) == kNote && file.Text("select 家庭地址 " + couple) == kOtherAddress});

    // ---- The other desk cancels what this desk has handed over ----
    gateway.PaceSends(0, true);
    const std::vector<std::string> waiting = WaitingNumbers();
    HWND sending = OpenQueueList(0);
    checks.push_back({"this desk's queue lists the waiting messages",
                      sending && WaitUntil([&] { return ListCount(sending) == 6; }, 10000)});
    const bool listedThere = ask("show-queue 0 6");
    checks.push_back({"so does the other desk's: " + answer, listedThere && answer == "6"});
    RunSendTick();
    checks.push_back({"this desk's tick hands them to the gateway, which holds its answer",
                      gateway.Http().WaitForHeld(1, 30000) && file.QueueRows(waiting, 2) == 6});
    {
      ClockHold hold;
      const bool cancelled = ask("on-every-row 0 Q");
      checks.push_back({"the other desk's cancel says none could be cancelled: " + answer,
                        cancelled && Has(answer, "选中的短信中有6条已被另一程序发送或取消，未能取消。")});
      checks.push_back({"the messages stay the gateway's", file.QueueRows(waiting, 2) == 6});
    }
    gateway.Http().Release();
    checks.push_back({"the gateway's answer takes them out of the queue",
                      WaitUntil([&] { return file.QueueRows(waiting) == 0; }, 30000)});
    std::string wrong = NotOnce(gateway, waiting);
    checks.push_back({"each number reached the gateway once " + wrong, wrong.empty()});

    // ---- Both resend the same failed messages ----
    const std::vector<std::string> failed = FailedNumbers();
    HWND failedList = OpenQueueList(1);
    checks.push_back({"this desk's failed list lists the failed messages",
                      failedList && WaitUntil([&] { return ListCount(failedList) == 6; }, 10000)});
    const bool failedThere = ask("show-queue 1 6");
    checks.push_back({"so does the other desk's: " + answer, failedThere && answer == "6"});
    if (failedList) {
      const Told told = OnEveryRow(failedList, 'R', boxes);
      checks.push_back({"this desk resends them: " + told.boxes, told.boxes == "是否确定重发选中短信?"});
    }
    // The resend is stored by the queue's writer, a moment after the click.
    checks.push_back({"they wait again", WaitUntil([&] { return file.QueueRows(failed, 0) == 6; }, 10000)});
    RunSendTick();
    checks.push_back({"this desk's tick hands them to the gateway, which holds its answer",
                      gateway.Http().WaitForHeld(1, 30000) && file.QueueRows(failed, 2) == 6});
    {
      ClockHold hold;
      const bool resent = ask("on-every-row 1 R");
      checks.push_back({"the other desk's resend says it resent none: " + answer,
                        resent && Has(answer, "选中的短信中有6条已被另一程序重发或删除，未再重发。")});
      checks.push_back({"the messages stay the gateway's", file.QueueRows(failed, 2) == 6});
      checks.push_back({"the other desk's tick comes", ask("tick")});
    }
    gateway.Http().Release(true);
    checks.push_back({"the gateway's answer takes them out of the queue",
                      WaitUntil([&] { return file.QueueRows(failed) == 0; }, 30000)});
    checks.push_back({"every request the gateway got is answered", WaitUntil([&] {
                        return gateway.Http().AnswersDone() == gateway.Http().RequestCount();
                      }, 30000)});
    wrong = NotOnce(gateway, failed);
    checks.push_back({"each number reached the gateway once " + wrong, wrong.empty()});

    other.Dismiss();
  });
  checks.push_back({"the other desk ends well", other.Finish()});
  ExpectAll(checks);
}

// The other desk starts while this desk has messages out at a gateway slow
// to answer: its start, and its queue window's, leave them as they are (a
// stopped program's messages handed over are marked unconfirmed only while
// no other desk runs). Its failed list holds only what had failed, and each
// number reaches the gateway once. Run by hand (disabled in the suite's
// runs, for their time: the second start waits for the first, some nine
// seconds in all), from the e2e folder after a build:
//   TAMS_SMS_GATEWAY=127.0.0.1:18625 ../build/test/tests/e2e_tests
//       --gtest_also_run_disabled_tests
//       --gtest_filter=EndToEnd.DISABLED_ADeskStartsWhileTheOtherHasMessagesOut
TEST(EndToEnd, DISABLED_ADeskStartsWhileTheOtherHasMessagesOut) {
  const uint16_t port = LocalGatewayPort();
  ASSERT_NE(port, 0) << "the run names no gateway address on 127.0.0.1 (TAMS_SMS_GATEWAY)";
  SmsGatewayStub gateway(port);
  gateway.SetAccount("qzj", "qzj", 1000);
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  const std::vector<std::string> waiting = WaitingNumbers();
  MessageBoxes boxes;
  std::vector<Check> checks;
  std::unique_ptr<OtherDesk> other;
  std::string answer;

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    gateway.PaceSends(0, true);
    RunSendTick();
    checks.push_back({"this desk's tick hands the waiting messages to the gateway, which holds its answer",
                      gateway.Http().WaitForHeld(1, 30000) && file.QueueRows(waiting, 2) == 6});
    {
      // The answer waits on this desk's clock while the other desk starts.
      ClockHold hold;
      other = std::make_unique<OtherDesk>(folder, kOtherHalf);
      std::string why;
      const bool ready = other->Ready(&why);
      checks.push_back({"the other desk starts and logs in on the same file " + why, ready});
      if (!ready) return;
      const bool listed = other->Do("show-queue 1 6", &answer);
      checks.push_back({"its failed list holds the failed messages, none of this desk's out: " + answer,
                        listed && answer == "6"});
      checks.push_back({"this desk's messages stay the gateway's", file.QueueRows(waiting, 2) == 6});
    }
    gateway.Http().Release(true);
    checks.push_back({"the gateway's answer takes them out of the queue",
                      WaitUntil([&] { return file.QueueRows(waiting) == 0; }, 30000)});
    const std::string wrong = NotOnce(gateway, waiting);
    checks.push_back({"each number reached the gateway once " + wrong, wrong.empty()});
    other->Dismiss();
  });
  checks.push_back({"the other desk ends well", other && other->Finish()});
  ExpectAll(checks);
}

// The other desk's half: its steps, taken as the first desk asks. Disabled,
// so that only the other desk runs it (desks.h).
TEST(EndToEndOtherDesk, DISABLED_TwoDesksOnOneFile) { RunAsOtherDesk(OtherDeskSteps); }

}  // namespace
}  // namespace e2e
