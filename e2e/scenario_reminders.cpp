// The daily reminders with a date typed into their picker: a couple shot
// today, then another day typed field by field (year, Right, month with its
// leading zero, Right, day) and the counts of that day, then today typed
// back and its count again; then a month typed into the source analysis's
// picker. A picker keeps the field the user moved to while its page
// recounts on every change.
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"

namespace e2e {
namespace {

// The number in a reminder button's text ("有 2 个拍照客户 [察看]"), -1 when
// it has none.
int CountIn(const std::string& text) {
  int n = -1;
  return std::sscanf(text.c_str(), "有 %d", &n) == 1 ? n : -1;
}

TEST(EndToEnd, DailyRemindersOfATypedDate) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND page = PageOfTab(0);
    HWND list = Descendant(page, IDC_CLIENTDATA_LIST, "SysListView32");
    const bool opened = ListMenu(list, -1, 'A');
    HWND dialog = opened ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the edit dialog opens", dialog != nullptr});
    if (dialog)
      checks.push_back({"a couple shot today is saved",
                        EnterCouple(dialog, Couple{"260610201", "吴磊", "郑洁", "13700000001", "3999", true})});

    ClickStripTab(Item(page, IDC_CLIENTDATA_TABS), 0);
    HWND picker = Item(page, IDC_REMIND_DATE);
    HWND shoot = Item(page, IDC_REMIND_SHOOT);
    checks.push_back({"today's shootings count the couple: " + TextOf(shoot),
                      WaitUntil([&] { return CountIn(TextOf(shoot)) == 1; }, 3000)});

    // Another day, typed: every count is of that day.
    SetDate(picker, 2026, 9, 25);
    checks.push_back({"the picker shows the day typed: " + TextOf(picker), TextOf(picker) == "2026-09-25"});
    // The counts of a day come a moment after it is chosen (counted apart
    // from the user's thread).
    checks.push_back({"no shooting on the day typed: " + TextOf(shoot),
                      WaitUntil([&] { return CountIn(TextOf(shoot)) == 0; }, 3000)});

    // Today typed back: its shooting again, and the button lists it.
    SetDate(picker, 2026, 6, 10);
    checks.push_back({"the picker shows today typed: " + TextOf(picker), TextOf(picker) == "2026-06-10"});
    checks.push_back({"today's shooting counted again: " + TextOf(shoot),
                      WaitUntil([&] { return CountIn(TextOf(shoot)) == 1; }, 3000)});
    Click(shoot);
    checks.push_back({"the shooting reminder lists the couple",
                      WaitUntil([&] { return ListCount(list) == 1 && FindRow(list, "260610201") == 0; }, 3000)});

    // The source analysis's month picker (year and month) takes a typed
    // month the same way while its charts are redrawn.
    HWND sources = PageOfTab(6);
    HWND month = Item(sources, IDC_STATS_DATE);
    checks.push_back({"the source analysis shows its month picker", Shown(month)});
    if (Shown(month)) {
      RECT rc{};
      ::GetWindowRect(month, &rc);
      ClickAt(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
      platform::display::TypeText("2025");
      Key(VK_RIGHT);
      platform::display::TypeText("06");
      Settle();
      checks.push_back({"the month picker shows the month typed: " + TextOf(month), TextOf(month) == "2025-06"});
    }
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
