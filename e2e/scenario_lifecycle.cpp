// The program's life around the data: a record entered, the database
// compacted from the menu, the window minimised into the tray and brought
// back by the tray icon, a close refused and then confirmed, and a restart
// that finds everything entered.
#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "e2e/driver.h"
#include "e2e/pages.h"
#include "platform/display/inject.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/taskbar.h"

namespace e2e {
namespace {

// The program's icon in the tray: its cell on the taskbar strip.
RECT TrayIconCell() {
  for (const platform::display::NotifyIconEntry& icon : platform::display::NotifyIcons())
    if (!icon.hidden && ::IsWindow(icon.hwnd)) return platform::display::NotifyIconRect(icon.hwnd, icon.id);
  return RECT{};
}

TEST(EndToEnd, CompactTrayCloseAndRestart) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    const bool opened = ListMenu(list, -1, 'A');
    HWND dialog = opened ? WaitForTop("添加新客资料") : nullptr;
    checks.push_back({"the edit dialog opens", dialog != nullptr});
    if (dialog) EnterCouple(dialog, Couple{"260610101", "孙亮", "周婷", "13900000001", "4999", false});
    checks.push_back({"the record is listed", WaitUntil([&] { return FindRow(list, "260610101") >= 0; }, 3000)});

    // Compaction from the menu.
    size_t before = boxes.Count();
    Command(frame, ID_MENU_COMPACT_DB);
    checks.push_back({"compaction reports success: " + boxes.TextsFrom(before),
                      boxes.WaitForBox(before) && boxes.Boxes()[before].text == "成功压缩数据库"});
    checks.push_back({"the program goes on after the compaction", FindRow(list, "260610101") >= 0});

    // Minimised into the tray, back by a double click on the icon.
    ::PostMessageA(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    checks.push_back({"minimising hides the window", WaitUntil([&] { return !::IsWindowVisible(frame); }, 3000)});
    RECT cell = TrayIconCell();
    checks.push_back({"the tray shows the program's icon", !::IsRectEmpty(&cell)});
    if (!::IsRectEmpty(&cell)) {
      Settle();
      platform::display::DoubleClickAt((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
      checks.push_back({"the tray icon brings the window back",
                        WaitUntil([&] { return ::IsWindowVisible(frame) && ::IsZoomed(frame); }, 3000)});
    }

    // A close refused, then confirmed.
    before = boxes.Count();
    boxes.QueueAnswer(IDCANCEL);
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    checks.push_back({"closing asks", boxes.WaitForBox(before)});
    Settle();
    checks.push_back({"Cancel keeps the program", ProgramRunning() && ::IsWindow(frame)});
    ::PostMessageA(frame, WM_CLOSE, 0, 0);
    checks.push_back({"OK ends it", WaitUntil([] { return !ProgramRunning(); })});
  });

  RunProgram(folder, [&] {
    HWND frame = LogIn();
    checks.push_back({"the program starts again", frame != nullptr});
    if (!frame) return;
    Settle();
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    checks.push_back({"the record entered before is there",
                      WaitUntil([&] { return FindRow(list, "260610101") >= 0; }, 3000)});
    const int row = FindRow(list, "260610101");
    const auto rows = ListRows(list);
    checks.push_back({"with its names",
                      row >= 0 && std::find(rows[row].begin(), rows[row].end(), "周婷") != rows[row].end()});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
