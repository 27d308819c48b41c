// The customer page as the front desk uses it: three couples entered
// through the record's edit dialog, one of them edited, searches by
// keyword, by shooting date and within the results, the column chooser,
// a deletion, and the daily reminders of the day.
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"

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

}  // namespace
}  // namespace e2e
