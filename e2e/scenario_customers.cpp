// The customer page as the front desk uses it: three couples entered
// through the record's edit dialog, one of them edited, searches by
// keyword, by shooting date and within the results, the column chooser,
// a deletion, and the daily reminders of the day; and the products of a
// package marked arrived and picked up in the record's grid.
#include <algorithm>

#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "controls/res/input_ids.h"
#include "e2e/driver.h"
#include "e2e/driver_extra.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

TEST(EndToEnd, CustomerRecords) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    ASSERT_TRUE(Shown(list));
    checks.push_back({"a fresh database lists no customer", ListCount(list) == 0});

    // Three couples through the edit dialog, opened from the list's menu.
    // Their numbers have the nine characters the list shows (a shorter one
    // is stored padded with zeros).
    const Couple couples[] = {
        {"260610001", "张伟", "李娜", "13800000001", "3999", true},
        {"260610002", "王强", "刘芳", "13800000002", "5999", false},
        {"260610003", "陈杰", "赵敏", "13800000003", "2999", true},
    };
    for (const Couple& c : couples) {
      const bool opened = ListMenu(list, -1, 'A');
      HWND dialog = opened ? WaitForTop("添加新客资料") : nullptr;
      checks.push_back({std::string("the edit dialog opens for ") + c.number, dialog != nullptr});
      if (!dialog) continue;
      const size_t before = boxes.Count();
      checks.push_back({std::string("the record ") + c.number + " is saved", EnterCouple(dialog, c)});
      checks.push_back({std::string("no message while saving ") + c.number + ": " + boxes.TextsFrom(before),
                        boxes.Count() == before});
      checks.push_back({std::string("the list shows ") + c.number,
                        WaitUntil([&] { return FindRow(list, c.number) >= 0; }, 3000)});
    }
    checks.push_back({"three customers listed", ListCount(list) == 3});

    // One edited through a double click on its row.
    int row = FindRow(list, "260610002");
    if (row >= 0) {
      DoubleClickRow(list, row);
      HWND dialog = WaitForTop("修改新客资料", 3000);
      checks.push_back({"a double click opens the record", dialog != nullptr});
      if (dialog) {
        checks.push_back({"the dialog shows the record's wife",
                          TextOf(Item(dialog, IDC_EDITLIST_WIFE)) == "刘芳"});
        TypeInto(Item(dialog, IDC_EDITLIST_WIFE), "刘芳芳");
        Click(Item(dialog, IDOK));
        checks.push_back({"the edited name is listed",
                          WaitUntil([&] { return FindRow(list, "刘芳芳") >= 0; }, 3000)});
      }
    }

    // The record search pane: a keyword, a shooting-date range, a search
    // within the results.
    HWND strip = Item(page, IDC_CLIENTDATA_TABS);
    ClickStripTab(strip, 1);
    HWND searchPane = ::GetParent(Item(page, IDC_LISTFIND_BY_SHOOT_DATE));
    HWND keyword = Item(searchPane, IDC_LISTFIND_KEYWORD);
    HWND search = Item(searchPane, IDOK);
    checks.push_back({"the search pane shows", Shown(keyword) && Shown(search)});
    checks.push_back({"the search offers the husband's name",
                      ChooseInCombo(Item(searchPane, IDC_LISTFIND_FIELD), "先生姓名")});
    TypeInto(keyword, "张伟");
    Click(search);
    checks.push_back({"the keyword finds its couple",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "260610001") == 0; }, 3000)});

    TypeInto(keyword, "");
    Click(Item(searchPane, IDC_LISTFIND_BY_SHOOT_DATE));
    SetDate(Item(searchPane, IDC_LISTFIND_FROM), 2026, 6, 10);
    SetDate(Item(searchPane, IDC_LISTFIND_TO), 2026, 6, 10);
    Click(search);
    checks.push_back({"the shooting date finds the two shot today",
                      WaitUntil([&] { return ListCount(list) == 2 && FindRow(list, "260610002") < 0; }, 3000)});
    Click(Item(searchPane, IDC_LISTFIND_IN_RESULTS));
    TypeInto(keyword, "陈杰");
    Click(search);
    checks.push_back({"a search within the results narrows them",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "260610003") == 0; }, 3000)});
    Click(Item(searchPane, IDC_LISTFIND_IN_RESULTS));

    // The daily reminders of the day: two shootings, and the button lists them.
    ClickStripTab(strip, 0);
    HWND shoot = Item(page, IDC_REMIND_SHOOT);
    checks.push_back({"the reminders count today's shootings: " + TextOf(shoot),
                      TextOf(shoot).find(" 2 ") != std::string::npos});
    Click(shoot);
    checks.push_back({"the shooting reminder lists its couples",
                      WaitUntil([&] { return ListCount(list) == 2; }, 3000) && FindRow(list, "260610001") >= 0 &&
                          FindRow(list, "260610003") >= 0});
    Click(Item(::GetParent(shoot), IDC_REMIND_RECENT));
    checks.push_back({"the recent customers are all three", WaitUntil([&] { return ListCount(list) == 3; }, 3000)});

    // The column chooser: one column fewer, and the page reloads.
    const std::vector<std::string> columns = ListColumns(list);
    Command(frame, ID_MENU_COLUMNS);
    HWND chooser = WaitForTop("显示列和打印列控制");
    checks.push_back({"the column chooser opens", chooser != nullptr});
    if (chooser && columns.size() > 2) {
      const std::string dropped = columns.back();
      HWND box = DescendantWithText(chooser, dropped.c_str(), "Button");
      checks.push_back({"the chooser offers " + dropped, box != nullptr});
      if (box) Click(box);
      Click(Item(chooser, IDOK));
      WaitGone("显示列和打印列控制");
      checks.push_back({"the list drops " + dropped, WaitUntil([&] {
                          std::vector<std::string> now = ListColumns(list);
                          return now.size() + 1 == columns.size() &&
                                 std::find(now.begin(), now.end(), dropped) == now.end();
                        }, 3000)});
      checks.push_back({"the reloaded list keeps the customers", ListCount(list) == 3});
    }

    // One deleted from the list's menu, confirmed.
    row = FindRow(list, "260610003");
    if (row >= 0) {
      const size_t before = boxes.Count();
      checks.push_back({"the delete command is offered", ListMenu(list, row, 'D')});
      checks.push_back({"the deletion asks first", boxes.WaitForBox(before, 3000)});
      checks.push_back({"the deleted couple goes",
                        WaitUntil([&] { return FindRow(list, "260610003") < 0 && ListCount(list) == 2; }, 3000)});
    }
  });
  ExpectAll(checks);
}

// The cell controls of a class in the record's product grid, top row
// first: the status drop-downs ("ComboBox") and the arrival-date buttons
// ("Button").
std::vector<HWND> GridControls(HWND grid, const char* cls) {
  std::vector<HWND> combos;
  for (HWND h = ::GetWindow(grid, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (ClassOf(h) == cls) combos.push_back(h);
  std::sort(combos.begin(), combos.end(), [](HWND a, HWND b) {
    RECT ra{}, rb{};
    ::GetWindowRect(a, &ra);
    ::GetWindowRect(b, &rb);
    return ra.top < rb.top;
  });
  return combos;
}

// A product's arrival date set to today through the date input its button
// opens.
bool ArrivedToday(HWND dateButton) {
  Click(dateButton);
  HWND input = WaitForTop("输入到件日期", 3000);
  if (!input) return false;
  Click(Descendant(input, IDC_DATEINPUT_TODAY));
  return WaitGone("输入到件日期", 3000) && TextOf(dateButton) != "未填写";
}

bool Dropped(HWND combo) { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// The open list of a drop-down starts at the lower edge of its field.
bool ListUnderField(HWND combo) {
  COMBOBOXINFO info{sizeof(info)};
  if (!::GetComboBoxInfo(combo, &info)) return false;
  RECT field{}, list{};
  ::GetWindowRect(combo, &field);
  ::GetWindowRect(info.hwndList, &list);
  return ::IsWindowVisible(info.hwndList) && list.top == field.bottom && list.left == field.left;
}

// A package line added in the package manager through its line editor.
bool AddPackageLine(HWND packages, const char* name, const char* quantity) {
  Click(Item(packages, IDC_TAOXI_ADD_LINE));
  HWND line = WaitForTop("添加套系内容", 3000);
  if (!line) return false;
  TypeInto(Item(line, IDC_TAOXIEDIT_NAME), name);
  TypeInto(Item(line, IDC_TAOXIEDIT_QUANTITY), quantity);
  Click(Item(line, IDOK));
  return WaitGone("添加套系内容", 3000);
}

// A package of a photo line and three products; a couple ordering it has
// one product marked arrived and one picked up in the record's grid, by
// the mouse and by the keyboard, as the desk does. The record is then due
// for pick-up and its products are among the arrived ones.
TEST(EndToEnd, ProductStatesInTheRecordGrid) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();

    Command(frame, ID_MENU_PACKAGES);
    HWND packages = WaitForTop("套系管理");
    ASSERT_TRUE(packages);
    Click(Item(packages, IDC_TAOXI_NEW));
    checks.push_back({"a package is named", AnswerInput("新建套系", "经典套系")});
    checks.push_back({"the package is chosen", ChooseInCombo(Item(packages, IDC_TAOXI_PACKAGE), "经典套系")});
    for (const auto& [name, quantity] : {std::pair{"照片", "35"}, std::pair{"水晶相册", "1"}, std::pair{"放大框画", "2"},
                                         std::pair{"MV光盘", "1"}})
      checks.push_back({std::string("the package gets ") + name, AddPackageLine(packages, name, quantity)});
    Key(VK_ESCAPE);
    checks.push_back({"the packages close", WaitGone("套系管理")});

    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    HWND dialog = ListMenu(list, -1, 'A') ? WaitForTop("添加新客资料") : nullptr;
    ASSERT_TRUE(dialog);
    TypeInto(Item(dialog, IDC_EDITLIST_NUMBER), "260610009");
    TypeInto(Item(dialog, IDC_EDITLIST_HUSBAND), "周杰");
    TypeInto(Item(dialog, IDC_EDITLIST_WIFE), "吴雪");
    TypeInto(Item(dialog, IDC_EDITLIST_PACKAGE_AMOUNT), "4999");
    TypeInto(Item(dialog, IDC_EDITLIST_PAID), "1000");
    EnterToday(dialog, IDC_EDITLIST_ORDER_DATE, "输入订单日期");
    checks.push_back({"the record takes the package", ChooseInCombo(Item(dialog, IDC_EDITLIST_PACKAGE), "经典套系")});
    HWND grid = Item(dialog, IDC_EDITLIST_GRID);
    const std::vector<HWND> combos = GridControls(grid, "ComboBox");
    checks.push_back({"each line has its status drop-down", combos.size() == 4});
    if (combos.size() == 4) {
      // Each field lies in its own row: above the next row's.
      bool inRows = true;
      for (size_t i = 0; i + 1 < combos.size(); ++i) {
        RECT a{}, b{};
        ::GetWindowRect(combos[i], &a);
        ::GetWindowRect(combos[i + 1], &b);
        inRows &= a.bottom <= b.top && b.top - a.top <= 22;
      }
      checks.push_back({"the drop-downs lie within their rows", inRows});

      // The album's status by the mouse: its own list opens under its cell.
      Click(combos[1]);
      checks.push_back({"a click opens the album's list", Dropped(combos[1]) && !Dropped(combos[0])});
      checks.push_back({"the album's list opens under its cell", ListUnderField(combos[1])});
      Key(VK_DOWN);
      Key(VK_RETURN);
      checks.push_back({"the album is marked arrived: " + TextOf(combos[1]), TextOf(combos[1]) == "已到件"});
      checks.push_back({"the photos keep their status: " + TextOf(combos[0]), TextOf(combos[0]) == "未拍摄"});

      // The frame's status by the keyboard: Tab to the next row, Alt+Down.
      Key(VK_TAB);
      Key(VK_DOWN, platform::display::kModAlt);
      checks.push_back({"Tab and Alt+Down open the frame's list", Dropped(combos[2]) && ListUnderField(combos[2])});
      for (int i = 0; i < 3; ++i) Key(VK_DOWN);
      Key(VK_RETURN);
      checks.push_back({"the frame is marked picked up: " + TextOf(combos[2]), TextOf(combos[2]) == "已取件"});

      // The disc by F4 after a Tab.
      Key(VK_TAB);
      Key(VK_F4);
      checks.push_back({"F4 opens the disc's list", Dropped(combos[3]) && ListUnderField(combos[3])});
      Key(VK_DOWN);
      Key(VK_RETURN);
      checks.push_back({"the disc is marked arrived: " + TextOf(combos[3]), TextOf(combos[3]) == "已到件"});
      checks.push_back({"the photos still keep their status", TextOf(combos[0]) == "未拍摄"});
      // What has come in has its arrival date.
      const std::vector<HWND> dates = GridControls(grid, "Button");
      checks.push_back({"each product has its date button", dates.size() == 3});
      for (HWND date : dates) checks.push_back({"an arrival date is entered", ArrivedToday(date)});
    }
    EnterToday(dialog, IDC_EDITLIST_PICKUP_DATE, "输入取件日期");
    const size_t before = boxes.Count();
    Click(Item(dialog, IDOK));
    checks.push_back({"the record is saved", WaitUntil([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); })});
    checks.push_back({"no message while saving: " + boxes.TextsFrom(before), boxes.Count() == before});

    // Every product is in and one is still to be picked up: due today.
    HWND strip = Item(page, IDC_CLIENTDATA_TABS);
    ClickStripTab(strip, 0);
    HWND pickup = Item(page, IDC_REMIND_PICKUP);
    checks.push_back({"the pick-up reminder counts the couple: " + TextOf(pickup),
                      WaitUntil([&] { return TextOf(pickup).find(" 1 ") != std::string::npos; }, 3000)});
    Click(pickup);
    checks.push_back({"the pick-up reminder lists the couple",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "260610009") == 0; }, 3000)});

    Command(frame, ID_MENU_ARRIVED_PRODUCTS);
    HWND arrived = WaitForTop("已到产品查询");
    checks.push_back({"the arrived products open", arrived != nullptr});
    if (arrived) {
      HWND products = Item(arrived, IDC_CHANPINGFIND_LIST);
      const auto rows = ListRows(products);
      auto has = [&](const char* product, const char* state) {
        return std::any_of(rows.begin(), rows.end(), [&](const std::vector<std::string>& row) {
          return std::find(row.begin(), row.end(), product) != row.end() &&
                 std::find(row.begin(), row.end(), state) != row.end() &&
                 std::find(row.begin(), row.end(), "周杰") != row.end();
        });
      };
      checks.push_back({"three products arrived", rows.size() == 3});
      checks.push_back({"the album is listed as arrived", has("水晶相册 × 1", "已到件")});
      checks.push_back({"the frame is listed as picked up", has("放大框画 × 2", "已取件")});
      checks.push_back({"the disc is listed as arrived", has("MV光盘 × 1", "已到件")});
      Key(VK_ESCAPE);
      WaitGone("已到产品查询");
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
