// The database held by another program: a record entered while another
// connection keeps the file in a write transaction is refused with the
// message that the database is busy and stores nothing; once it is let go,
// the same number is refused as taken, as before. And another program
// writing to the file: what it stores shows in the counts this program
// keeps, at the next page shown and the SMS queue's next tick.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>

#include "app/db_file.h"
#include "app/res/cards_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/data/database.h"
#include "platform/kernel/program_presence.h"

namespace e2e {
namespace {

// How long the program's statements wait for the other program's lock while
// it is held here: a refusal comes at once instead of after the usual time.
constexpr int kHeldBusyMs = 200;

// Another program's connection to the program's database, opened when it
// is first used (the program's start-up makes the file).
class OtherProgram {
 public:
  explicit OtherProgram(std::string file) : file_(std::move(file)) {}
  ~OtherProgram() { LetGo(); }
  // Takes the file in a write transaction that keeps every reader out.
  bool Hold() {
    if (!Open() || sqlite3_exec(db_->Handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    held_ = true;
    platform::data::SetBusyTimeout(kHeldBusyMs);
    return true;
  }
  void LetGo() {
    platform::data::SetBusyTimeout(platform::data::kDefaultBusyTimeoutMs);
    if (held_) sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }
  // Runs a statement of the other program's own (UTF-8); false when refused.
  bool Run(const char8_t* sql) {
    return Open() && sqlite3_exec(db_->Handle(), reinterpret_cast<const char*>(sql), nullptr, nullptr, nullptr) ==
                         SQLITE_OK;
  }
  // The customer records carrying a number, -1 when they cannot be read.
  long RecordsNumbered(const char* number) {
    if (!Open()) return -1;
    platform::data::DbError err;
    std::string sql = std::string("select ID from list where 客户编号='") + number + "'";
    auto rows = db_->Query(sql, &err);
    return rows ? rows->RowCount() : -1;
  }

 private:
  bool Open() {
    platform::data::DbError err;
    if (!db_) db_ = platform::data::Database::Open(file_, kDbPassword, &err);
    return db_ != nullptr;
  }

  std::string file_;
  std::unique_ptr<platform::data::Database> db_;
  bool held_ = false;
};

// Fills the open edit dialog with a number, a name and the order date and
// presses the confirmation; the dialog stays open when the save is refused.
void FillAndConfirm(HWND dialog, const char* number, const char* husband) {
  TypeInto(Item(dialog, IDC_EDITLIST_NUMBER), number);
  TypeInto(Item(dialog, IDC_EDITLIST_HUSBAND), husband);
  TypeInto(Item(dialog, IDC_EDITLIST_PACKAGE_AMOUNT), "3999");
  EnterToday(dialog, IDC_EDITLIST_ORDER_DATE, "输入订单日期");
  Click(Item(dialog, IDOK));
}

TEST(EndToEnd, SaveWhileTheDatabaseIsBusy) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  constexpr const char* kNumber = "260610301";
  OtherProgram other(folder.File("data/db.mdb"));
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    HWND dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the edit dialog opens", dialog != nullptr});
    if (!dialog) return;
    checks.push_back({"the first record is saved",
                      EnterCouple(dialog, Couple{kNumber, "吴刚", "郑丽", "13900000031", "4999", false})});
    checks.push_back({"and listed", WaitUntil([&] { return FindRow(list, kNumber) >= 0; }, 3000)});

    // The same number again while another program holds the database.
    dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the edit dialog opens again", dialog != nullptr});
    if (!dialog) return;
    size_t before = boxes.Count();
    const bool held = other.Hold();
    checks.push_back({"another program holds the database", held});
    FillAndConfirm(dialog, kNumber, "冯强");
    const bool told = boxes.WaitForBox(before);
    other.LetGo();
    checks.push_back({"the save says the database is busy: " + boxes.TextsFrom(before),
                      told && boxes.Boxes()[before].text.find("数据库正忙") != std::string::npos});
    Settle();
    checks.push_back({"the dialog stays open", ::IsWindow(dialog) && ::IsWindowVisible(dialog)});

    // Let go, the same number is refused as taken.
    before = boxes.Count();
    Click(Item(dialog, IDOK));
    checks.push_back({"without the lock the number is taken: " + boxes.TextsFrom(before),
                      boxes.WaitForBox(before) && boxes.Boxes()[before].text == "编号重复!"});
    Settle();
    Key(VK_ESCAPE);
    checks.push_back({"the dialog closes", WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); })});
    checks.push_back({"the list shows the record once",
                      WaitUntil([&] {
                        int shown = 0;
                        for (const auto& row : ListRows(list))
                          for (const std::string& cell : row) shown += cell == kNumber;
                        return shown == 1;
                      }, 3000)});
  });
  checks.push_back({"the table holds the number once", other.RecordsNumbered(kNumber) == 1});
  ExpectAll(checks);
}

// Another program stores cards with points, couples shot today and
// messages it is sending (it runs meanwhile: its messages out at the
// gateway are not taken for the leftovers of a program that ended): the
// card page shown next counts the cards, the customer page shown next the
// couples and the messages; once the other program's messages went, the
// queue's next tick shows it.
TEST(EndToEnd, AnotherProgramsWritesShowInTheKeptCounts) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  OtherProgram other(folder.File("data/db.mdb"));
  RunProgram(folder, [&] {
    ASSERT_TRUE(LogIn());
    Settle();
    HWND redeem = Descendant(PageOfTab(1), IDC_KAFIND_REDEEM);
    checks.push_back({"no card to redeem at first: " + TextOf(redeem), TextOf(redeem) == "有 0 张卡可以回馈 [察看]"});
    HWND customers = PageOfTab(0);
    HWND shoot = Descendant(customers, IDC_REMIND_SHOOT);
    HWND waiting = Descendant(customers, IDC_REMIND_SMS_WAITING);
    checks.push_back({"no shooting today at first: " + TextOf(shoot), TextOf(shoot) == "有 0 个拍照客户 [察看]"});

    checks.push_back({"another program stores two cards with points",
                      other.Run(u8"insert into 会员卡 (卡名,卡号,编号,积分) values ('银卡','000000801','801',5),"
                                u8"('银卡','000000802','802',9)")});
    checks.push_back({"and two couples shot today",
                      other.Run(u8"insert into list (客户编号,拍摄日期,照片情况) values ('260610801','2026-06-10',0),"
                                u8"('260610802','2026-06-10',0)")});
    // A program sending messages runs: the rows it handed to the gateway
    // are its own, not the leftovers of one that ended.
    auto sender = std::make_unique<platform::ProgramPresence>(folder.File("data/db.mdb"));
    checks.push_back({"another program runs", sender->Held()});
    checks.push_back({"and two messages it is sending",
                      other.Run(u8"insert into 短信发送队列 (先生,小姐,号码,内容,已失败) values "
                                u8"('','','13900000801','A',2),('','','13900000802','A',2)")});
    PageOfTab(1);
    checks.push_back({"the card page shown next counts the cards: " + TextOf(redeem),
                      WaitUntil([&] { return TextOf(redeem) == "有 2 张卡可以回馈 [察看]"; }, 3000)});
    PageOfTab(0);
    checks.push_back({"the customer page shown next counts the couples: " + TextOf(shoot),
                      WaitUntil([&] { return TextOf(shoot) == "有 2 个拍照客户 [察看]"; }, 3000)});
    checks.push_back({"and the messages: " + TextOf(waiting),
                      WaitUntil([&] { return TextOf(waiting) == "2 条待发"; }, 3000)});
    checks.push_back({"the gateway took the other program's messages",
                      other.Run(u8"delete from 短信发送队列 where 已失败=2")});
    sender.reset();
    checks.push_back({"the queue's next tick shows it: " + TextOf(waiting),
                      WaitUntil([&] { return TextOf(waiting) == "0 条待发"; }, 20000)});
    checks.push_back({"no message box: " + boxes.TextsFrom(0), boxes.Count() == 0});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
