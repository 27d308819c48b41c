// Two desks on one database file (desks.h), the catalogues and a delete:
// this desk starts first and reads the photo packages; the other desk,
// started after it, adds a line (放大框B × 2) to 浪漫套系 in its 套系管理.
// This desk's new record, opened afterwards, lists the package's three
// lines when 浪漫套系 is picked, and the order it saves holds them. Then
// the other desk changes the couple's address while this desk's customer
// list still shows the old one: this desk's delete of the couple asks
// first, naming the address, and 否 keeps the record, shown as stored.
#include <memory>
#include <string>
#include <vector>

#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "e2e/desk_actions.h"
#include "e2e/desks.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "e2e/studio_file.h"

namespace e2e {
namespace {

constexpr const char* kOtherHalf = "EndToEndOtherDesk.DISABLED_TwoDesksOnOneFileCatalogue";
constexpr const char* kPackage = "浪漫套系";
constexpr const char* kNewAddress = "幸福路8号";

// The rows the record dialog's package grid holds: one status box a row.
int GridRows(HWND record) {
  HWND grid = Item(record, IDC_EDITLIST_GRID);
  int rows = 0;
  for (HWND child = grid ? ::GetWindow(grid, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (ClassOf(child) == "ComboBox") ++rows;
  return rows;
}

// The texts of the package dialog's line list, "名称x数量" joined by " ".
std::string LinesOf(HWND packages) {
  std::string out;
  for (const auto& row : ListRows(Item(packages, IDC_TAOXI_LINES)))
    if (row.size() > 2) out += (out.empty() ? "" : " ") + row[1] + "x" + row[2];
  return out;
}

// The other desk's steps:
//   add-line NAME QUANTITY   in 套系管理, a line added to 浪漫套系; the lines
//                            listed afterwards
//   change-address TEXT      the couple's record opened, its address typed,
//                            saved; the boxes
DeskSteps CatalogueDeskSteps(MessageBoxes& boxes) {
  DeskSteps steps;
  steps["add-line"] = [](const std::string& argument) {
    const size_t blank = argument.find(' ');
    Command(MainWindow(), ID_MENU_PACKAGES);
    HWND packages = WaitForTop("套系管理");
    if (!packages) return std::string("no package dialog");
    ChooseInCombo(Item(packages, IDC_TAOXI_PACKAGE), kPackage);
    Click(Item(packages, IDC_TAOXI_ADD_LINE));
    HWND line = WaitForTop("添加套系内容");
    if (!line) return std::string("no line dialog");
    TypeInto(Item(line, IDC_TAOXIEDIT_NAME), argument.substr(0, blank));
    TypeInto(Item(line, IDC_TAOXIEDIT_QUANTITY), argument.substr(blank + 1));
    Click(Item(line, IDOK));
    WaitGone("添加套系内容");
    const std::string lines = LinesOf(packages);
    Key(VK_ESCAPE);
    WaitGone("套系管理");
    return lines;
  };
  steps["change-address"] = [&boxes](const std::string& text) {
    HWND record = OpenRecord(kStudioCouple);
    if (!record) return std::string("no record dialog");
    TypeInto(Item(record, IDC_EDITLIST_ADDRESS), text);
    return SaveRecord(record, boxes).boxes;
  };
  return steps;
}

TEST(EndToEnd, TwoDesksOnOneFileCatalogue) {
  ProgramFolder folder;
  ASSERT_TRUE(StudioFile::Seed(folder));
  StudioFile file(folder);
  ASSERT_TRUE(file.Run(std::string("INSERT INTO 套系 (名字) VALUES ('") + kPackage + "')"));
  const std::string package = file.Text(std::string("select ID from 套系 where 名字='") + kPackage + "'");
  for (const char* line : {"'照片','35',", "'水晶相册','1',"})
    ASSERT_TRUE(file.Run(std::string("INSERT INTO 套系内容 (名称,数量,所属套系) VALUES (") + line + package + ")"));
  MessageBoxes boxes;
  std::vector<Check> checks;
  std::unique_ptr<OtherDesk> other;
  std::string answer;

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    // The other desk starts after this one read its catalogues.
    other = std::make_unique<OtherDesk>(folder, kOtherHalf);
    std::string why;
    const bool ready = other->Ready(&why);
    checks.push_back({"the other desk starts and logs in on the same file " + why, ready});
    if (!ready) return;

    // ---- The other desk's package line, in this desk's new order ----
    const bool added = other->Do("add-line 放大框B 2", &answer);
    checks.push_back({"the other desk adds 放大框B x 2 to the package: " + answer,
                      added && answer == "照片x35 水晶相册x1 放大框Bx2"});
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    HWND record = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"this desk opens a new record", record != nullptr});
    if (record) {
      const bool picked = ChooseInCombo(Item(record, IDC_EDITLIST_PACKAGE), kPackage);
      Settle();
      const int rows = GridRows(record);
      checks.push_back({"picking the package lists its three lines: " + std::to_string(rows), picked && rows == 3});
      EnterToday(record, IDC_EDITLIST_ORDER_DATE, "输入订单日期");
      TypeInto(Item(record, IDC_EDITLIST_NUMBER), "77");
      TypeInto(Item(record, IDC_EDITLIST_PACKAGE_AMOUNT), "3000");
      const size_t before = boxes.Count();
      Click(Item(record, IDOK));
      const bool saved = WaitGone("添加新客资料", 10000);
      checks.push_back({"and saves it: " + boxes.TextsFrom(before), saved});
    }
    const std::string order = file.Text("select 套系内容 from list where 客户编号='000000077'");
    checks.push_back({"the order holds the three lines: " + order,
                      order.find("照片 × 35") != std::string::npos && order.find("水晶相册 × 1") != std::string::npos &&
                          order.find("放大框B × 2") != std::string::npos});

    // ---- A delete of a record the other desk changed since the list read it ----
    const bool changed = other->Do(std::string("change-address ") + kNewAddress, &answer);
    checks.push_back({"the other desk saves a new address: " + answer, changed && answer.empty()});
    const int row = FindRow(list, kStudioCouple);
    checks.push_back({"this desk's list still shows the couple", row >= 0});
    if (row >= 0) {
      const size_t before = boxes.Count();
      boxes.QueueAnswer(IDOK);  // 是否删除选定记录…
      boxes.QueueAnswer(IDNO);  // keep it
      ListMenu(list, row, 'D');
      Settle();
      const std::vector<MessageBoxes::Box> told = boxes.Boxes();
      const bool asked = told.size() == before + 2 && told[before + 1].caption == "记录已被修改" &&
                         told[before + 1].text.find("家庭地址") != std::string::npos;
      checks.push_back({"the delete asks, naming the address: " + boxes.TextsFrom(before), asked});
      checks.push_back({"否 keeps the record", file.Number(std::string("select count(*) from list where 客户编号='") +
                                                          kStudioCouple + "'") == 1});
      const int kept = FindRow(list, kStudioCouple);
      checks.push_back({"and shows it as stored", kept >= 0 && FindRow(list, kNewAddress) == kept});
    }
    other->Dismiss();
  });
  checks.push_back({"the other desk ends well", other && other->Finish()});
  ExpectAll(checks);
}

// The other desk's half: its steps, taken as the first desk asks. Disabled,
// so that only the other desk runs it (desks.h).
TEST(EndToEndOtherDesk, DISABLED_TwoDesksOnOneFileCatalogue) { RunAsOtherDesk(CatalogueDeskSteps); }

}  // namespace
}  // namespace e2e
