// The three statistics pages on what the front desk entered: two shop
// assistants added to the staff lists, three couples with their sources
// and shop assistant entered through the record's edit dialog, then the
// customer-source pies, the staff pies of the shop role and, after a
// restart (the individual page takes its names when it is created), the
// line chart of one assistant. Each chart is read where a user sees it:
// a few pixels of the screen at points of the pies and of the line.
#include <cmath>

#include "app/res/frame_ids.h"
#include "app/res/records_ids.h"
#include "app/res/reports_ids.h"
#include "e2e/driver.h"
#include "e2e/driver_extra.h"
#include "e2e/pages.h"

namespace e2e {
namespace {

// The pies' faces: the first two colour pairs, and the canvas.
constexpr uint32_t kFirstFace = 0xFF1414;
constexpr uint32_t kSecondFace = 0x14FF14;
constexpr uint32_t kCanvas = 0xFFFFFF;
// The line chart's markers.
constexpr uint32_t kMarker = 0xFFB0B0;

// The tab captions and their places in the main panel.
constexpr int kStaffTab = 4, kResultsTab = 5, kSourcesTab = 6;

// Where a pie lies in the chart: in the left (year) or right (month) half,
// as the pages draw it: 30 pixels in, 70 down, half the width less 120
// wide, at most two thirds of that high, and 10 of depth below its face.
struct PieBox {
  double left, top, width, faceHeight;
  double CentreX() const { return left + width / 2; }
  double CentreY() const { return top + faceHeight / 2; }
};
PieBox PieOf(HWND chart, bool month) {
  RECT rc{};
  ::GetClientRect(chart, &rc);
  const int cw = rc.right, ch = rc.bottom;
  const int m = cw / 2 - 120;
  const int ph = static_cast<int>(std::min(m / 1.5, static_cast<double>(ch - 100)));
  return PieBox{static_cast<double>(month ? cw / 2 + 30 : 30), 70, static_cast<double>(m),
                static_cast<double>(ph - 10)};
}

// A point of a pie's face at `degrees` (clockwise from three o'clock), an
// eighth of the pie's size from its centre, well inside the slice lines'
// inner ends.
POINT PiePoint(HWND chart, bool month, double degrees) {
  const PieBox pie = PieOf(chart, month);
  const double a = degrees * 3.14159265 / 180;
  return POINT{static_cast<int>(pie.CentreX() + std::cos(a) * pie.width / 8),
               static_cast<int>(pie.CentreY() + std::sin(a) * pie.faceHeight / 8)};
}

uint32_t PieColour(HWND chart, bool month, double degrees) {
  POINT p = PiePoint(chart, month, degrees);
  return PixelAt(chart, p.x, p.y);
}

// Two sources (or names) counted 2 and 1: the first in the first colour
// over 240 degrees from three o'clock, the second in the second colour
// over the rest.
bool TwoToOne(HWND chart, bool month) {
  return PieColour(chart, month, 90) == kFirstFace && PieColour(chart, month, 180) == kFirstFace &&
         PieColour(chart, month, 300) == kSecondFace;
}
// A pie of one item: one full face of the first colour.
bool OneItem(HWND chart, bool month) {
  return PieColour(chart, month, 90) == kFirstFace && PieColour(chart, month, 300) == kFirstFace;
}
// A pie without data: the canvas inside the face, and the face's grey
// outline at its left edge, level with its centre.
bool Placeholder(HWND chart, bool month) {
  if (PieColour(chart, month, 90) != kCanvas || PieColour(chart, month, 300) != kCanvas) return false;
  const PieBox pie = PieOf(chart, month);
  const int x = static_cast<int>(pie.left), y = static_cast<int>(pie.CentreY());
  for (int dx = -2; dx <= 2; ++dx) {
    const uint32_t p = PixelAt(chart, x + dx, y);
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    if (p != kCanvas && r == g && g == b && r > 0x40) return true;
  }
  return false;
}

// Waits until the chart shows what `shows` reads.
bool ChartShows(HWND chart, const std::function<bool()>& shows) {
  Settle();
  return WaitUntil([&] { return ::IsWindowVisible(chart) && shows(); }, 5000);
}

struct Entry {
  Couple couple;
  const char* shop;
  std::vector<std::string> sources;
};

// One couple through the edit dialog, opened from the customer list's menu:
// its shop assistant, its sources, then the rest as the front desk fills it.
bool EnterRecord(HWND list, const Entry& e, std::vector<Check>& checks) {
  if (!ListMenu(list, -1, 'A')) {
    checks.push_back({"the customer list's menu opens", false});
    return false;
  }
  HWND dialog = WaitForTop("添加新客资料");
  if (!dialog) return false;
  const std::string number = e.couple.number;
  checks.push_back({number + ": the shop assistant is offered",
                    ChooseInCombo(Item(dialog, IDC_EDITLIST_SHOP), e.shop)});
  checks.push_back({number + ": its sources are ticked", TickInList(Item(dialog, IDC_EDITLIST_SOURCES), e.sources)});
  return EnterCouple(dialog, e.couple);
}

// A picker's spin arrows as the skin draws them: at least half of each half
// of its button strip holds something other than the plain white field.
bool ArrowsDrawn(HWND picker) {
  RECT rc{};
  ::GetClientRect(picker, &rc);
  const int left = rc.right - ::GetSystemMetrics(SM_CXVSCROLL), mid = rc.bottom / 2;
  for (const int top : {0, mid}) {
    const int bottom = top ? rc.bottom : mid;
    int drawn = 0, all = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < rc.right; ++x, ++all) drawn += PixelAt(picker, x, y) != 0xFFFFFFu;
    if (all == 0 || drawn * 2 < all) return false;
  }
  return true;
}

// The month field of a "yyyy-MM" picker moved one month back by the keys.
void PreviousMonth(HWND picker) {
  RECT rc{};
  ::GetWindowRect(picker, &rc);
  ClickAt(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
  Key(VK_RIGHT);
  Key(VK_DOWN);
}

TEST(EndToEnd, Statistics) {
  ProgramFolder folder;
  MessageBoxes boxes;
  std::vector<Check> checks;
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();

    // ---- Before any record: the placeholders ----
    HWND sourcesPage = PageOfTab(kSourcesTab);
    HWND sourcesChart = Descendant(sourcesPage, IDC_STATS_CHART);
    checks.push_back({"the source page's chart covers the page", Shown(sourcesChart)});
    checks.push_back({"an empty year shows the no-data pies",
                      ChartShows(sourcesChart, [&] { return Placeholder(sourcesChart, false) && Placeholder(sourcesChart, true); })});

    // ---- Two shop assistants, three couples ----
    checks.push_back({"a shop assistant is added", AddStaffName(frame, ID_MENU_STAFF_SHOP, "门市", "小李")});
    checks.push_back({"a second shop assistant", AddStaffName(frame, ID_MENU_STAFF_SHOP, "门市", "小王")});
    HWND list = Descendant(PageOfTab(0), IDC_CLIENTDATA_LIST, "SysListView32");
    const Entry entries[] = {
        {{"S001", "张伟", "李娜", "13800000001", "3999", true}, "小李", {"朋友介绍"}},
        {{"S002", "王强", "刘芳", "13800000002", "5999", false}, "小李", {"朋友介绍"}},
        {{"S003", "陈杰", "赵敏", "13800000003", "2999", true}, "小王", {"网络"}},
    };
    for (const Entry& e : entries)
      checks.push_back({std::string("the record ") + e.couple.number + " is entered", EnterRecord(list, e, checks)});
    checks.push_back({"three customers listed", WaitUntil([&] { return ListCount(list) == 3; }, 3000)});

    // ---- 客户来源分析: 朋友介绍 twice, 网络 once, in the year and the month ----
    sourcesPage = PageOfTab(kSourcesTab);
    checks.push_back({"the year pie shares 朋友介绍 and 网络 two to one",
                      ChartShows(sourcesChart, [&] { return TwoToOne(sourcesChart, false); })});
    checks.push_back({"and so does the month pie", TwoToOne(sourcesChart, true)});
    checks.push_back({"the month picker shows both spin arrows",
                      WaitUntil([&] { return ArrowsDrawn(Descendant(sourcesPage, IDC_STATS_DATE)); }, 3000)});
    PreviousMonth(Descendant(sourcesPage, IDC_STATS_DATE));
    checks.push_back({"the month before holds no record", ChartShows(sourcesChart, [&] {
                        return Placeholder(sourcesChart, true) && TwoToOne(sourcesChart, false);
                      })});

    // ---- 员工比拼: the role the selector starts with (化妆师) was left
    // 未选择 in every record, which counts as one name ----
    HWND staffPage = PageOfTab(kStaffTab);
    HWND staffChart = Descendant(staffPage, IDC_STATS_CHART);
    checks.push_back({"the staff page opens on a role whose records all read 未选择",
                      ChartShows(staffChart, [&] { return OneItem(staffChart, false); })});
    checks.push_back({"the role selector offers 门市", ChooseInCombo(Descendant(staffPage, IDC_STATS_ROLE), "门市")});
    checks.push_back({"the shop pies share 小李 and 小王 two to one", ChartShows(staffChart, [&] {
                        return TwoToOne(staffChart, false) && TwoToOne(staffChart, true);
                      })});
  });

  // ---- 个人业绩, after a restart: one assistant's months ----
  RunProgram(folder, [&] {
    HWND frame = LogIn();
    ASSERT_TRUE(frame);
    Settle();
    HWND page = PageOfTab(kResultsTab);
    HWND chart = Descendant(page, IDC_STATS_CHART);
    checks.push_back({"the results page offers 门市*->小李",
                      ChooseInCombo(Descendant(page, IDC_STATS_STAFF), "门市*->小李")});
    // Twelve month slots right of a one-digit scale (28 pixels), the plot
    // from 30 pixels down to 30 above the bottom; 小李's two orders of
    // June top the scale, May lies on the base line.
    RECT rc{};
    ::GetClientRect(chart, &rc);
    const double slot = (rc.right - 28 - 10) / 12.0;
    auto centre = [&](int month) { return static_cast<int>(28 + slot / 2 + (month - 1) * slot); };
    checks.push_back({"June's marker stands at the top of the scale",
                      ChartShows(chart, [&] { return PixelAt(chart, centre(6), 30) == kMarker; })});
    checks.push_back({"May's marker lies on the base line", PixelAt(chart, centre(5), rc.bottom - 30) == kMarker});
    checks.push_back({"no marker above May", PixelAt(chart, centre(5), 30) != kMarker});
  });
  ExpectAll(checks);
}

}  // namespace
}  // namespace e2e
