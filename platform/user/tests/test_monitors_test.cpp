// The monitor list tests may install: every monitor function answers from
// it, by name through USER32 as well, and an empty list gives the one
// screen back.
#include "platform/user/test_monitors.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/modules.h"
#include "platform/user/user.h"

namespace {

using platform::user::ScopedTestMonitors;
using platform::user::TestMonitor;

// Two monitors side by side: the primary with a taskbar at its bottom, a
// second one right of it, shorter, with its taskbar at the top.
const std::vector<TestMonitor> kTwoMonitors = {
    {RECT{0, 0, 1024, 768}, RECT{0, 0, 1024, 738}},
    {RECT{1024, 0, 2304, 720}, RECT{1024, 40, 2304, 720}},
};

// cbSize must be set before the call, as GetMonitorInfoA tells the structure's version by it. A
// failed call is recorded but does not stop the test; the zeroed `info` then gives an empty
// rectangle.
RECT MonitorRect(HMONITOR m, bool bWork) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  EXPECT_TRUE(GetMonitorInfoA(m, &info));
  return bWork ? info.rcWork : info.rcMonitor;
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// `data` carries the address of the caller's vector, which must outlive the enumeration. The
// rectangle is copied, since `rc` is only good during the call, and TRUE asks for the next
// monitor.
BOOL CALLBACK CollectMonitor(HMONITOR m, HDC, LPRECT rc, LPARAM data) {
  reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data)->push_back({m, *rc});
  return TRUE;
}

TEST(TestMonitors, PointsAndRectanglesFindTheirMonitor) {
  ScopedTestMonitors monitors(kTwoMonitors);
  // The rectangle 1000..1200 has 24 columns on the primary and 176 on the second, so the larger
  // share picks monitor 2. The one starting at y 730 misses the second, which ends at 720, by 10
  // rows, but lies 476 columns right of the primary: the nearest is 2, while the primary flag
  // gives 1.
  struct Case {
    const char* name;
    RECT rc;
    DWORD flags;
    int nExpected;  // 0 none, else the monitor's number
  } cases[] = {
      {"inside the primary", {10, 10, 20, 20}, MONITOR_DEFAULTTONULL, 1},
      {"on the primary's taskbar", {500, 750, 501, 751}, MONITOR_DEFAULTTONULL, 1},
      {"inside the second", {1500, 100, 1510, 110}, MONITOR_DEFAULTTONULL, 2},
      {"mostly on the second", {1000, 10, 1200, 20}, MONITOR_DEFAULTTONULL, 2},
      {"below the second: none", {1500, 730, 1510, 740}, MONITOR_DEFAULTTONULL, 0},
      {"below the second: primary", {1500, 730, 1510, 740}, MONITOR_DEFAULTTOPRIMARY, 1},
      {"below the second: nearest", {1500, 730, 1510, 740}, MONITOR_DEFAULTTONEAREST, 2},
  };
  for (const Case& c : cases) {
    HMONITOR m = MonitorFromRect(&c.rc, c.flags);
    // Leaves before the lookups below, where 0 would index the list at -1.
    if (c.nExpected == 0) {
      EXPECT_EQ(m, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(m, nullptr) << c.name;
    EXPECT_TRUE(MonitorRect(m, false) == kTwoMonitors[c.nExpected - 1].rcMonitor) << c.name;
    EXPECT_TRUE(MonitorRect(m, true) == kTwoMonitors[c.nExpected - 1].rcWork) << c.name;
    // Only whether a monitor is found is compared: the corner (1000, 10) lies on the primary
    // though its rectangle belongs to the second.
    EXPECT_EQ(MonitorFromPoint(POINT{c.rc.left, c.rc.top}, c.flags) != nullptr, true) << c.name;
  }
}

TEST(TestMonitors, MetricsAndEnumerationFollowTheList) {
  {
    ScopedTestMonitors monitors(kTwoMonitors);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    // The virtual screen is the box around both monitors: 1024 + 1280 columns wide, and as high as
    // the taller primary, 768 and not 720.
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2304);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), 768);
    std::vector<std::pair<HMONITOR, RECT>> seen;
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&seen)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].second == kTwoMonitors[1].rcMonitor);
    MONITORINFOEXA info{};
    // The size of the larger structure is what asks for szDevice too.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(seen[1].first, reinterpret_cast<LPMONITORINFO>(&info)));
    EXPECT_EQ(info.dwFlags, 0u);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY2");
    // A clip leaves out the monitor it misses.
    seen.clear();
    RECT clip{0, 0, 100, 100};
    EnumDisplayMonitors(nullptr, &clip, CollectMonitor, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen.size(), 1u);
  }
  // The empty list gives the one screen back.
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CXSCREEN));
  // This point was on the second monitor; the primary flag gives the one screen even if it is
  // narrower than 1500.
  HMONITOR m = MonitorFromPoint(POINT{1500, 100}, MONITOR_DEFAULTTOPRIMARY);
  EXPECT_TRUE(MonitorRect(m, false) == (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

TEST(TestMonitors, FunctionsBoundByNameSeeTheList) {
  ScopedTestMonitors monitors(kTwoMonitors);
  HMODULE hUser = LoadLibraryA("User32.dll");
  ASSERT_NE(hUser, nullptr);
  // The type must repeat WINAPI and the parameters exactly, as nothing checks them after the
  // casts.
  auto pFromPoint = reinterpret_cast<HMONITOR(WINAPI*)(POINT, DWORD)>(reinterpret_cast<void (*)()>(GetProcAddress(hUser, "MonitorFromPoint")));
  auto pInfo = reinterpret_cast<BOOL(WINAPI*)(HMONITOR, LPMONITORINFO)>(
      reinterpret_cast<void (*)()>(GetProcAddress(hUser, "GetMonitorInfoA")));
  ASSERT_TRUE(pFromPoint && pInfo);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(pInfo(pFromPoint(POINT{2000, 300}, MONITOR_DEFAULTTONULL), &info));
  EXPECT_TRUE(info.rcWork == kTwoMonitors[1].rcWork);
  FreeLibrary(hUser);
}

}  // namespace
