// The taskbar strip and its notification area: the reserved work area,
// callbacks on clicks, tips, balloons, and the record forms of
// Shell_NotifyIcon.
#include "platform/user/taskbar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/error.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/modules.h"
#include "platform/user/notifyicon.h"
#include "platform/user/notifyicon_store.h"
#include "platform/user/user.h"
// After user.h: the port's provider methods share names with its A/W macros.
#include "platform/user/display_port.h"

namespace platform::display {
namespace {

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kIconId = 128;

// One callback as the icon's window receives it: wParam carries the icon's id, lParam the mouse or
// balloon message.
struct Callback {
  WPARAM id;
  LPARAM what;
};
// Points at the running fixture's vector. SetUp sets it last and TearDown clears it first, so
// messages sent while the window is created or destroyed are not recorded, and nothing is written
// once the fixture is gone.
std::vector<Callback>* g_callbacks = nullptr;

LRESULT CALLBACK RecordProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCallback && g_callbacks) g_callbacks->push_back({wParam, lParam});
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Empties this thread's queue without waiting; the null window takes messages for any of its
// windows. Tests call it after injecting input and before looking at the result.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// Clears the whole record before filling it, so fields a test does not set are zero. The callback
// message is filled in whatever the flags say; a null tip leaves szTip empty, and a long one is
// cut to fit with its terminator.
NOTIFYICONDATAA Record(HWND hwnd, UINT flags, const char* tip) {
  NOTIFYICONDATAA d;
  std::memset(&d, 0, sizeof(d));
  d.cbSize = 508;
  d.hWnd = hwnd;
  d.uID = kIconId;
  d.uFlags = flags;
  d.uCallbackMessage = kCallback;
  if (tip) std::snprintf(d.szTip, sizeof(d.szTip), "%s", tip);
  return d;
}

class TaskbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResizeScreen(1280, 800);
    InstallTaskbar();
    ResetNotifyIcons();
    // A class name can be registered only once per process, so the first test registers it and
    // later ones reuse the stored result.
    static bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = RecordProc;
      wc.lpszClassName = "TaskbarTestWindow";
      return RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    // WS_OVERLAPPEDWINDOW does not include WS_VISIBLE, so this window stays hidden;
    // ButtonsForApplicationWindows relies on that when it expects no button for it.
    hwnd_ = CreateWindowExA(0, "TaskbarTestWindow", "taskbar test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    g_callbacks = &callbacks_;
  }
  void TearDown() override {
    g_callbacks = nullptr;
    // A test may have destroyed the window itself, as IconsOfDestroyedWindowsGo does.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    ResetNotifyIcons();
    RemoveTaskbar();
    // Drains what the teardown left in the queue, which the next test on this thread would
    // otherwise pump.
    Pump();
  }

  // The mouse messages the icon's window was told of, moves left out.
  std::vector<LPARAM> Clicks() {
    // Pumping first lets callbacks still in the queue be recorded. The list is emptied before
    // returning, so each call reports only what came since the last one.
    Pump();
    std::vector<LPARAM> out;
    for (const Callback& c : callbacks_) {
      EXPECT_EQ(c.id, kIconId);
      if (c.what != WM_MOUSEMOVE) out.push_back(c.what);
    }
    callbacks_.clear();
    return out;
  }

  // Looks the cell up on each call, so it holds after an icon is removed and added again. A cell
  // from 1200 to 1216 gives 1208.
  POINT IconCenter() {
    RECT r = NotifyIconRect(hwnd_, kIconId);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // Moves the pointer there before pressing. Over an icon that move is itself a callback, which is
  // why Clicks() leaves moves out.
  void Click(POINT p, MouseButton b) {
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(b, true, p.x, p.y);
    InjectMouseButton(b, false, p.x, p.y);
  }

  HWND hwnd_ = nullptr;
  std::vector<Callback> callbacks_;
};

TEST_F(TaskbarTest, WorkAreaExcludesTheStrip) {
  RECT strip = TaskbarRect();
  EXPECT_EQ(strip.left, 0);
  EXPECT_EQ(strip.top, 800 - kTaskbarHeight);
  EXPECT_EQ(strip.right, 1280);
  EXPECT_EQ(strip.bottom, 800);
  RECT work = WorkArea();
  EXPECT_EQ(work.bottom, 800 - kTaskbarHeight);
  EXPECT_EQ(work.right, 1280);
  RECT spi{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &spi, 0));
  EXPECT_TRUE(EqualRect(&spi, &work));

  // The strip follows the screen's size.
  ResizeScreen(1024, 768);
  strip = TaskbarRect();
  EXPECT_EQ(strip.top, 768 - kTaskbarHeight);
  EXPECT_EQ(strip.right, 1024);
  EXPECT_EQ(WorkArea().bottom, 768 - kTaskbarHeight);
  ResizeScreen(1280, 800);

  // TearDown removes the taskbar again, so a second removal has to be harmless.
  RemoveTaskbar();
  EXPECT_EQ(WorkArea().bottom, 800);
  // TaskbarRect returns by value and a temporary's address cannot be taken, hence the assignment
  // inside the call.
  EXPECT_TRUE(IsRectEmpty(&(strip = TaskbarRect())));
}

TEST_F(TaskbarTest, ClicksOnAnIconReachItsWindow) {
  NOTIFYICONDATAA d = Record(hwnd_, NIF_MESSAGE | NIF_ICON | NIF_TIP, "客户管理V未知版本");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  RECT cell = NotifyIconRect(hwnd_, kIconId);
  RECT strip = TaskbarRect();
  ASSERT_FALSE(IsRectEmpty(&cell));
  EXPECT_EQ(cell.right - cell.left, 16);
  EXPECT_EQ(cell.bottom - cell.top, 16);
  EXPECT_GE(cell.top, strip.top);
  EXPECT_LE(cell.bottom, strip.bottom);
  EXPECT_GT(cell.left, strip.right / 2);  // the notification area is at the right

  POINT p = IconCenter();
  InjectMouseMove(p.x, p.y);
  Pump();
  ASSERT_FALSE(callbacks_.empty());
  EXPECT_EQ(callbacks_.back().what, WM_MOUSEMOVE);
  EXPECT_EQ(TaskbarTipText(), u"客户管理V未知版本");
  callbacks_.clear();

  Click(p, MouseButton::Left);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  // A second click at once is the double click.
  Click(p, MouseButton::Left);
  // The double click message replaces the second button-down, not the button-up, so two quick
  // clicks give down, up, double click, up.
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  // Changing the button breaks the click sequence, so this press is a plain button-down and not
  // another double click.
  Click(p, MouseButton::Right);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{WM_RBUTTONDOWN, WM_RBUTTONUP}));
  // A click hides the tip (the menu it opens is not covered by it); moving
  // over the icon again shows it.
  EXPECT_EQ(TaskbarTipText(), u"");
  // One pixel right of the centre is offset 9 in a 16-pixel cell, still on the icon.
  InjectMouseMove(p.x + 1, p.y);
  Pump();
  EXPECT_EQ(TaskbarTipText(), u"客户管理V未知版本");

  // Elsewhere on the strip nobody is told, and the tip goes.
  Click(POINT{strip.left + 300, strip.top + 10}, MouseButton::Left);
  // The click was at x = 300, left of the middle (640), while the icon's cell was checked to lie
  // right of it.
  EXPECT_TRUE(Clicks().empty());
  EXPECT_EQ(TaskbarTipText(), u"");

  // Without NIF_MESSAGE an icon's window is not told at all.
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
  // uCallbackMessage still holds kCallback, so the missing flag alone must silence the icon. The
  // icon was deleted first because adding the same window and id twice fails.
  d.uFlags = NIF_ICON;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  Click(IconCenter(), MouseButton::Left);
  EXPECT_TRUE(Clicks().empty());
}

TEST_F(TaskbarTest, VersionThreeIconsAlsoGetSelectAndContextMenu) {
  NOTIFYICONDATAA d = Record(hwnd_, NIF_MESSAGE | NIF_TIP, "v3");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  // The version is set on an icon that already exists, so NIM_ADD has to come first. It adds one
  // message after the button-up: NIN_SELECT for the left button, WM_CONTEXTMENU for the right.
  d.uVersion = NOTIFYICON_VERSION;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
  Click(IconCenter(), MouseButton::Left);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT}));
  Click(IconCenter(), MouseButton::Right);
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));
}

TEST_F(TaskbarTest, IconsOfDestroyedWindowsGo) {
  NOTIFYICONDATAA d = Record(hwnd_, NIF_MESSAGE, nullptr);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  DestroyWindow(hwnd_);
  // No NIM_DELETE is sent; once a tick has run after the window's end, its icon must be gone from
  // the store.
  TaskbarTick();
  EXPECT_TRUE(NotifyIcons().empty());
}

TEST_F(TaskbarTest, BalloonShowsAndTimesOut) {
  SYSTEMTIME st{2024, 5, 0, 20, 9, 30, 0, 0};
  // From here time passes only through Advance, so the balloon's age at each tick is exact.
  FakeClock::Enable(st);
  NOTIFYICONDATAA d = Record(hwnd_, NIF_MESSAGE, nullptr);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  d.uVersion = NOTIFYICON_VERSION;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
  // Only the balloon is modified. The callback message given at NIM_ADD must survive this, or the
  // balloon messages below would not arrive.
  d.uFlags = NIF_INFO;
  std::snprintf(d.szInfo, sizeof(d.szInfo), "%s", "新短信已发送");
  std::snprintf(d.szInfoTitle, sizeof(d.szInfoTitle), "%s", "提示");
  // In the Windows record uTimeout and uVersion share one union, so this overwrites the version,
  // which NIM_SETVERSION has already handed over.
  d.uTimeout = 1000;  // raised to the shell's 10 seconds
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  Pump();
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{NIN_BALLOONSHOW}));
  // 5000 ms is past the requested 1000 but short of 10000, so silence here shows that the minimum
  // is applied.
  FakeClock::Advance(5000);
  TaskbarTick();
  EXPECT_TRUE(Clicks().empty());
  // 5000 + 6000 = 11000 ms, now past the 10000.
  FakeClock::Advance(6000);
  TaskbarTick();
  EXPECT_EQ(Clicks(), (std::vector<LPARAM>{NIN_BALLOONTIMEOUT}));
  FakeClock::Disable();
}

// Runs without the fixture: no taskbar is installed and no window exists, so only the icon store
// and the return values are tested. The owner handle merely identifies the icons.
TEST(ShellNotifyIcon, RecordsAndMessages) {
  ResetNotifyIcons();
  HWND owner = reinterpret_cast<HWND>(0x1234);  // never called back here
  NOTIFYICONDATAA d = Record(owner, NIF_TIP, nullptr);
  // Leaves the last byte zero from the memset in Record, giving a tip of 127 characters.
  std::memset(d.szTip, 'x', sizeof(d.szTip) - 1);

  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
  d.cbSize = 40;  // no known form
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The first form: a 64-byte tip, nothing after it is read.
  d.cbSize = NOTIFYICONDATAA_V1_SIZE;
  // NIF_STATE is set although the first form ends before the state fields, so the hidden state
  // must be ignored. The tip has no terminator within its 64 bytes, so the field's size has to
  // bound the read.
  d.uFlags = NIF_TIP | NIF_STATE;
  d.dwState = d.dwStateMask = NIS_HIDDEN;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  ASSERT_EQ(NotifyIcons().size(), 1u);
  EXPECT_EQ(NotifyIcons()[0].tip.size(), 64u);
  EXPECT_FALSE(NotifyIcons()[0].hidden);
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d));           // already there
  EXPECT_FALSE(Shell_NotifyIconA(NIM_SETVERSION, &d));    // the first form has none

  // The full form: a 128-byte tip, state and version.
  d.cbSize = 508;
  // Only cbSize has changed since the add; the same bytes now yield the longer tip and the hidden
  // state.
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  EXPECT_EQ(NotifyIcons()[0].tip.size(), 127u);
  EXPECT_TRUE(NotifyIcons()[0].hidden);
  d.uVersion = 4;  // not known to the pinned shell
  EXPECT_FALSE(Shell_NotifyIconA(NIM_SETVERSION, &d));
  d.uVersion = 3;
  EXPECT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_SETFOCUS, &d));
  EXPECT_FALSE(Shell_NotifyIconA(77, &d));

  // Wide records, with their own first-form size.
  NOTIFYICONDATAW w;
  std::memset(&w, 0, sizeof(w));
  w.cbSize = NOTIFYICONDATAW_V1_SIZE;
  w.hWnd = owner;
  w.uID = 9;
  w.uFlags = NIF_TIP;
  std::u16string tip = u"会员卡提醒";
  // Copies the terminator too: 5 characters and the zero, 12 bytes.
  std::memcpy(w.szTip, tip.c_str(), (tip.size() + 1) * sizeof(WCHAR));
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &w));
  // The owner is the same but the id is 9, not 128, so this is a second icon, stored after the
  // first.
  ASSERT_EQ(NotifyIcons().size(), 2u);
  EXPECT_EQ(NotifyIcons()[1].tip, tip);

  EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &d));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d));
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &w));
  EXPECT_TRUE(NotifyIcons().empty());

  // The shell library exports the entry points.
  HMODULE shell = LoadLibraryA("SHELL32.dll");
  ASSERT_NE(shell, nullptr);
  EXPECT_NE(GetProcAddress(shell, "Shell_NotifyIconA"), nullptr);
  EXPECT_NE(GetProcAddress(shell, "Shell_NotifyIconW"), nullptr);
}

}  // namespace
}  // namespace platform::display

namespace platform::display {
namespace {

TEST_F(TaskbarTest, ButtonsForApplicationWindows) {
  HWND a = CreateWindowExA(0, "TaskbarTestWindow", "甲窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, "TaskbarTestWindow", "乙窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
  HWND tool = CreateWindowExA(WS_EX_TOOLWINDOW, "TaskbarTestWindow", "tool", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                              60, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND owned = CreateWindowExA(0, "TaskbarTestWindow", "owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 200, 100,
                               a, nullptr, nullptr, nullptr);
  Pump();
  // ra is read once and reused for the clicks below, so a's button must keep its place while a is
  // activated, minimised and restored.
  RECT ra = TaskbarButtonRect(a), rb = TaskbarButtonRect(b), r;
  ASSERT_FALSE(IsRectEmpty(&ra));
  ASSERT_FALSE(IsRectEmpty(&rb));
  // Means ra.right <= rb.left: the buttons may touch but not overlap.
  EXPECT_LT(ra.right, rb.left + 1);  // in order of appearance
  EXPECT_TRUE(IsRectEmpty(&(r = TaskbarButtonRect(tool))));
  EXPECT_TRUE(IsRectEmpty(&(r = TaskbarButtonRect(owned))));
  EXPECT_TRUE(IsRectEmpty(&(r = TaskbarButtonRect(hwnd_))));  // hidden

  // Puts b in front first, because a click on the button of the window already active would
  // minimise it.
  SetForegroundWindow(b);
  Pump();
  Click(POINT{(ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2}, MouseButton::Left);
  Pump();
  EXPECT_EQ(GetForegroundWindow(), a);
  // The active window's button minimises it.
  Click(POINT{(ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2}, MouseButton::Left);
  Pump();
  EXPECT_TRUE(IsIconic(a));
  Click(POINT{(ra.left + ra.right) / 2, (ra.top + ra.bottom) / 2}, MouseButton::Left);
  Pump();
  EXPECT_FALSE(IsIconic(a));

  // A window that hides into the notification area loses its button.
  ShowWindow(b, SW_HIDE);
  SetWindowLongA(b, GWL_EXSTYLE, GetWindowLongA(b, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  // Nothing is pumped after the style change, so the answer must reflect the window's present
  // state.
  EXPECT_TRUE(IsRectEmpty(&(r = TaskbarButtonRect(b))));
  // The owned window goes before its owner a, since destroying an owner destroys the windows it
  // owns and would leave a dead handle in the list.
  for (HWND h : {owned, tool, b, a}) DestroyWindow(h);
}

}  // namespace
}  // namespace platform::display
