// The Office 2007 frame hook on a window whose own procedure records what
// reaches it and answers hit tests as the test says: the caption-button
// layout, hit testing, the non-client size, the region, painting and its
// skipping, a caption-button press, activation, the shared window-event
// hook and its style repair, the package's change notice, the registered
// messages, WM_PRINT, and the frame on the screen by pixel.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/kernel/clock.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/themes/office2007_frame_hook_internal.h"
#include "toolkit/themes/tests/frame_hook_fixture.h"
#include "toolkit/themes/tests/test_colours.h"

namespace themetest {
namespace {

// What the window's own procedure saw.
struct WindowLog {
  LRESULT hitTest = HTNOWHERE;   // its answer to WM_NCHITTEST
  std::vector<WPARAM> sysCommands;
  std::vector<DWORD> calcSizeStyles;  // the style at each WM_NCCALCSIZE
  std::map<UINT, int> counts;
};
// A window procedure has no object of its own to write to, so the log is a global. SetUp replaces
// it, which drops whatever the previous test's window logged while being destroyed.
WindowLog g_log;

// Counts a message before the switch, so the ones answered here without DefWindowProc are counted
// as well.
LRESULT CALLBACK RecordingWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  ++g_log.counts[nMessage];
  switch (nMessage) {
    case WM_NCHITTEST:
      return g_log.hitTest;
    case WM_SYSCOMMAND:
      // The command is kept and swallowed. DefWindowProc would carry it out, and SC_CLOSE would
      // destroy the window in the middle of a test.
      g_log.sysCommands.push_back(wParam);
      return 0;
    case kKTPopupSystemMenu:
      // The system menu would track modally; the test only counts it.
      return 0;
    case WM_NCCALCSIZE:
      // The style is read during the message because the style repair strips it only for the
      // calculation. Once the message has returned, the stripped style can no longer be seen.
      g_log.calcSizeStyles.push_back(static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)));
      break;
    default:
      break;
  }
  return ::DefWindowProc(hWnd, nMessage, wParam, lParam);
}

// A frame painter that counts what the hook asks of it and notes the
// pressed state at each frame drawn.
class CountingFramePainter : public CKTFramePaintManager {
 public:
  using CKTFramePaintManager::CKTFramePaintManager;
  HRGN CalcFrameRegion(CKTOffice2007FrameHook* pHook, int cx, int cy) override {
    ++regions;
    return CKTFramePaintManager::CalcFrameRegion(pHook, cx, cy);
  }
  void DrawFrame(CDC* pDC, CKTOffice2007FrameHook* pHook) override {
    ++frames;
    // Noted before the base draws, so the entry is the state this frame was drawn with. The press
    // test compares the whole sequence.
    pressedAtDraw.push_back(pHook->IsPressed());
    CKTFramePaintManager::DrawFrame(pDC, pHook);
  }
  void RefreshMetrics() override {
    ++refreshes;
    CKTFramePaintManager::RefreshMetrics();
  }
  int regions = 0, frames = 0, refreshes = 0;
  std::vector<BOOL> pressedAtDraw;
};

// An Office 2007 theme that hands out its own counting painter. The painter is a member, so it
// lives exactly as long as the theme, and a hook using it must be gone before the theme is
// released.
class CountingTheme : public CKTOffice2007Theme {
 public:
  CountingTheme() : painter(this) {}
  CKTFramePaintManager* GetFramePaintManager() override { return &painter; }
  // The theme's metrics come first, then the painter's, since the painter was built on this theme.
  void RefreshMetrics() override {
    CKTOffice2007Theme::RefreshMetrics();
    painter.RefreshMetrics();
  }
  CountingFramePainter painter;
};

// Stands in for SHAppBarMessage. Only the state query reports auto-hide; every other request gets
// 0. It is installed through s_pfnAppBarMessage, and TearDown puts the real function back.
UINT_PTR AutoHiddenTaskbar(DWORD dwMessage, PAPPBARDATA) { return dwMessage == ABM_GETSTATE ? ABS_AUTOHIDE : 0; }

class FrameHook : public FrameHookFixture {
 protected:
  void SetUp() override {
    FrameHookFixture::SetUp();
    g_log = WindowLog();
    // Registered once for the process.
    static const bool registered = [] {
      // The class is never unregistered, and a second registration under the same name would fail.
      // The static therefore keeps the first result for all later tests.
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = &RecordingWindowProc;
      wc.lpszClassName = "FrameHookTest";
      return ::RegisterClassExA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    counting = new CountingTheme;
    // UseTestFont has to precede RefreshMetrics, so that the metrics are worked out from what it
    // has set. The fixed numbers in the tests, such as a caption height of 26, rest on this.
    UseTestFont(counting);
    counting->RefreshMetrics();
  }
  // The order matters: the hooks go first because they were given both the window and the theme,
  // then the window, then the theme's reference. The pointers are cleared so that the base's
  // TearDown finds nothing already deleted.
  void TearDown() override {
    delete second;
    second = nullptr;
    delete hook;
    hook = nullptr;
    if (window && ::IsWindow(window)) ::DestroyWindow(window);
    CKTOffice2007FrameHook::s_pfnAppBarMessage = &::SHAppBarMessage;
    counting->InternalRelease();
    FrameHookFixture::TearDown();
  }
  // A recording window at (0, 0) with the hook attached (the counting
  // theme's painter draws it).
  HWND MakeWindow(int cx, int cy, DWORD dwStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD dwExStyle = 0) {
    // The window exists before the hook is attached, so its creation messages reach the recording
    // procedure alone. Its place at (0, 0) makes window and screen coordinates the same numbers,
    // which the hit tests rely on.
    window = ::CreateWindowExA(dwExStyle, "FrameHookTest", "Frame", dwStyle, 0, 0, cx, cy, nullptr, nullptr, nullptr,
                               nullptr);
    hook->EnableOffice2007Frame(CWnd::FromHandle(window), counting);
    return window;
  }
  // nId must be one of the caption buttons' command ids, as callers use the result without testing
  // it.
  CKTControl* Button(int nId) {
    CKTControls* buttons = hook->GetCaptionButtons();
    return buttons->GetAt(buttons->IndexOf(nId));
  }
  // Bits are removed before others are added, so a bit named in both ends up set. No frame change
  // is requested here; a test that needs a new layout or region asks for it itself.
  void SetStyle(DWORD dwAdd, DWORD dwRemove = 0) {
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE));
    ::SetWindowLong(window, GWL_STYLE, static_cast<LONG>((dwStyle & ~dwRemove) | dwAdd));
  }
  // WM_NCHITTEST carries screen coordinates. They equal window coordinates here because the window
  // lies at (0, 0).
  LRESULT HitTest(int x, int y) { return ::SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)); }
  // The client rectangle the hook gives a window rectangle of 800 x 600.
  CRect CalcSize() {
    // With wParam FALSE the message takes a plain RECT, window rectangle in and client rectangle
    // out. The 800 x 600 is therefore independent of the window's real size.
    RECT rc = {0, 0, 800, 600};
    ::SendMessage(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    return rc;
  }
  // Messages waiting in the queue are handled.
  static void Pump() {
    // PeekMessage does not wait, so the loop ends once nothing is pending. Timers that have fallen
    // due are handled as well, which the style repair test needs.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }

  CountingTheme* counting = nullptr;
  HWND window = nullptr;
  // Kept in the fixture so that TearDown deletes it even when an assertion ends the test early.
  CKTOffice2007FrameHook* second = nullptr;
};

TEST_F(FrameHook, CaptionButtonsFromTheRightEdgeByTheWindowsState) {
  MakeWindow(800, 600);
  ASSERT_EQ(hook->GetBorderWidth(), 4);
  ASSERT_EQ(hook->GetCaptionHeight(), 26);
  // Slots are counted from the right: 800 less the border of 4 is 796, and each button is 19 wide,
  // giving left edges of 777, 758 and 739.
  const CRect close(777, 4, 796, 23), slot2(758, 4, 777, 23), slot3(739, 4, 758, 23);
  struct Row {
    const char* name;
    DWORD add, remove, exStyle;
    bool close, max, restore, min;
    CRect maxRect, restoreRect, minRect;
    // The help id of the restore button is the hit code it answers with. It is HTMAXBUTTON, except
    // on a minimized window, where the button takes the minimize button's part. It is compared
    // even in rows where the button is hidden.
    int restoreHit;
  } rows[] = {
      {"normal", 0, 0, 0, true, true, false, true, slot2, {}, slot3, HTMAXBUTTON},
      {"maximized", WS_MAXIMIZE, 0, 0, true, false, true, true, {}, slot2, slot3, HTMAXBUTTON},
      {"minimized", WS_MINIMIZE, 0, 0, true, true, true, false, slot2, slot3, {}, HTMINBUTTON},
      {"a tool window", 0, 0, WS_EX_TOOLWINDOW, true, false, false, false, {}, {}, {}, HTMAXBUTTON},
      {"no system menu", 0, WS_SYSMENU, 0, false, false, false, false, {}, {}, {}, HTMAXBUTTON},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Saved here and put back at the end of the row, so that each row changes the same starting
    // style.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(window, GWL_STYLE));
    SetStyle(r.add, r.remove);
    ::SetWindowLong(window, GWL_EXSTYLE, static_cast<LONG>(r.exStyle));
    hook->RepositionCaptionButtons();
    EXPECT_EQ(Button(SC_CLOSE)->IsVisible(0), r.close);
    EXPECT_EQ(Button(SC_MAXIMIZE)->IsVisible(0), r.max);
    EXPECT_EQ(Button(SC_RESTORE)->IsVisible(0), r.restore);
    EXPECT_EQ(Button(SC_MINIMIZE)->IsVisible(0), r.min);
    if (r.close) {
      EXPECT_EQ(Button(SC_CLOSE)->GetRect(), close);
    }
    if (r.max) {
      EXPECT_EQ(Button(SC_MAXIMIZE)->GetRect(), r.maxRect);
    }
    if (r.restore) {
      EXPECT_EQ(Button(SC_RESTORE)->GetRect(), r.restoreRect);
    }
    if (r.min) {
      EXPECT_EQ(Button(SC_MINIMIZE)->GetRect(), r.minRect);
    }
    EXPECT_EQ(Button(SC_RESTORE)->GetHelpId(), r.restoreHit);
    ::SetWindowLong(window, GWL_STYLE, static_cast<LONG>(dwStyle));
    ::SetWindowLong(window, GWL_EXSTYLE, 0);
  }
  // Minimized: the restore button follows the minimize box.
  SetStyle(WS_MINIMIZE, WS_MINIMIZEBOX);
  hook->RepositionCaptionButtons();
  // The minimize box was removed above while the maximize box stayed, so only the restore button
  // is disabled.
  EXPECT_FALSE(Button(SC_RESTORE)->GetEnabled());
  EXPECT_TRUE(Button(SC_MAXIMIZE)->GetEnabled());
  SetStyle(0, WS_MINIMIZE);
  // A grayed SC_CLOSE in the system menu: shown, disabled.
  ::EnableMenuItem(::GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  hook->RepositionCaptionButtons();
  EXPECT_TRUE(Button(SC_CLOSE)->IsVisible(0));
  EXPECT_FALSE(Button(SC_CLOSE)->GetEnabled());
  // (786, 13) is the middle of the close button. The button lookup passes over a disabled button,
  // yet the window's hit test still answers HTCLOSE there, although the window's own procedure
  // says HTNOWHERE.
  EXPECT_EQ(hook->HitTestCaptionButton(786, 13), nullptr);
  EXPECT_EQ(HitTest(786, 13), HTCLOSE);
}

TEST_F(FrameHook, HitTestsInTheCaption) {
  MakeWindow(800, 600);
  hook->RepositionCaptionButtons();
  // The icon width is a system setting, so the columns are derived from it. At 16 pixels, x = 22
  // is the last column of the icon and x = 23 is caption.
  const int icon = ::GetSystemMetrics(SM_CXSMICON);
  struct Row {
    const char* name;
    // The answer of the window's own procedure, which the hook starts from. A border code passes
    // unchanged, while a system button code away from the hook's own buttons becomes caption.
    LRESULT system;
    int x, y;
    LRESULT expected;
  } rows[] = {
      {"the icon's last column", HTNOWHERE, icon + 6, 10, HTSYSMENU},
      {"just past it", HTNOWHERE, icon + 7, 10, HTCAPTION},
      {"below the caption", HTNOWHERE, icon + 6, 30, HTNOWHERE},
      {"the system's close button where none lies", HTCLOSE, 400, 10, HTCAPTION},
      {"the system's help button", HTHELP, 400, 10, HTCAPTION},
      {"a border", HTLEFT, 1, 300, HTLEFT},
      {"the close button", HTCAPTION, 786, 13, HTCLOSE},
      {"the maximize button", HTCAPTION, 767, 13, HTMAXBUTTON},
      {"the minimize button", HTCAPTION, 748, 13, HTMINBUTTON},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    g_log.hitTest = r.system;
    EXPECT_EQ(HitTest(r.x, r.y), r.expected);
  }
  // Without a system menu the icon is caption.
  SetStyle(0, WS_SYSMENU);
  // The loop left HTCAPTION as the procedure's answer. Without this reset the next check would
  // pass merely by handing that answer on.
  g_log.hitTest = HTNOWHERE;
  EXPECT_EQ(HitTest(icon + 6, 10), HTCAPTION);
}

TEST_F(FrameHook, TheClientAreaBesideAStatusBarAndUnderAnAutoHiddenTaskbar) {
  MakeWindow(800, 600);
  // The border of 4 is taken off the left, right and bottom, the caption height of 26 off the top:
  // 800 - 4 = 796 and 600 - 4 = 596.
  EXPECT_EQ(CalcSize(), CRect(4, 26, 796, 596));
  AddStatusBarTo(window);
  // Border 4: one pixel under the status bar.
  EXPECT_EQ(CalcSize(), CRect(4, 26, 796, 599));
  // Maximized: the full border.
  SetStyle(WS_MAXIMIZE);
  EXPECT_EQ(CalcSize().bottom, 596);
  // Maximized with an auto-hidden taskbar: one pixel less.
  CKTOffice2007FrameHook::s_pfnAppBarMessage = &AutoHiddenTaskbar;
  EXPECT_EQ(CalcSize().bottom, 595);
  SetStyle(0, WS_MAXIMIZE);
  // The taskbar is still reported as auto-hidden, but it counts only while the window is
  // maximized, so the bottom is back at 599.
  EXPECT_EQ(CalcSize().bottom, 599);
}

TEST_F(FrameHook, AStatusBarOfTheCommandBarsIsTheOneInTheFrame) {
  MakeWindow(800, 600);
  counting->painter.m_bStatusBarInFrame = TRUE;
  CKTStatusBar statusBar;
  ASSERT_TRUE(statusBar.Create(CWnd::FromHandle(window)));
  statusBar.MoveWindow(0, 500, 792, 22);
  int nHeight = 0;
  EXPECT_TRUE(hook->HasStatusBar(&nHeight));
  // The height comes from the bar's window, 22 as moved above, not from where the bar lies in its
  // parent.
  EXPECT_EQ(nHeight, 22);
  EXPECT_EQ(CalcSize().bottom, 599);
  // Hidden, or the painter not keeping it in the frame: no status bar.
  statusBar.ShowWindow(SW_HIDE);
  EXPECT_FALSE(hook->HasStatusBar());
  statusBar.ShowWindow(SW_SHOW);
  counting->painter.m_bStatusBarInFrame = FALSE;
  EXPECT_FALSE(hook->HasStatusBar());
  // The paint manager without status bars in their visual style: none.
  counting->painter.m_bStatusBarInFrame = TRUE;
  // This switch is on the theme, not on the painter. The painter's flag is set again first, so
  // that only the theme's switch can cause the result.
  counting->m_bStatusBarVisualStyles = FALSE;
  EXPECT_FALSE(hook->HasStatusBar());
  // Destroyed here, while the local object is still alive and before TearDown destroys the parent.
  statusBar.DestroyWindow();
}

TEST_F(FrameHook, ABorderOfSixLeavesThreeUnderTheStatusBar) {
  MakeWindow(800, 600, WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_CLIENTEDGE);
  ASSERT_EQ(hook->GetBorderWidth(), 6);
  AddStatusBarTo(window);
  // 600 - 597 leaves 3 of a border of 6, while a border of 4 leaves 1. Both fit the border less 3,
  // not half of it.
  EXPECT_EQ(CalcSize().bottom, 597);
}

TEST_F(FrameHook, TheRegionFollowsSizeAndStyle) {
  MakeWindow(400, 300);
  CountingFramePainter& painter = counting->painter;
  // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
  // ERROR when the window has no region, which is also how its removal is checked below.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(window, hRgn), ERROR);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(hRgn, 4, 0));
  // An unchanged WM_SIZE keeps the region; WM_STYLECHANGED always rebuilds it.
  int regions = painter.regions;
  ::SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(392, 270));
  // 392 x 270 is the client size the 400 x 300 window already has: 400 - 2 * 4 wide and 300 - 26 -
  // 4 high.
  EXPECT_EQ(painter.regions, regions);
  // Old and new style are equal, so the rebuild checked below cannot come from a difference
  // between them.
  STYLESTRUCT ss = {0, 0};
  ::SendMessage(window, WM_STYLECHANGED, GWL_STYLE, reinterpret_cast<LPARAM>(&ss));
  EXPECT_EQ(painter.regions, regions + 1);
  // Maximized: the rectangle inset by the border.
  SetStyle(WS_MAXIMIZE);
  hook->UpdateFrameRegion();
  CRect box;
  ASSERT_NE(::GetWindowRgn(window, hRgn), ERROR);
  ::GetRgnBox(hRgn, &box);
  EXPECT_EQ(box, CRect(4, 4, 396, 296));
  // A maximized MDI child: no region, no painting of its own.
  ::SetWindowLong(window, GWL_EXSTYLE, WS_EX_MDICHILD);
  // WS_MAXIMIZE is still set from the step before; the region goes because both styles are
  // present.
  hook->UpdateFrameRegion();
  EXPECT_EQ(::GetWindowRgn(window, hRgn), ERROR);
  const int frames = painter.frames;
  EXPECT_EQ(::SendMessage(window, WM_NCPAINT, 1, 0), 0);
  EXPECT_EQ(painter.frames, frames);
  ::DeleteObject(hRgn);
}

TEST_F(FrameHook, AMaximizedWindowWithAClientEdgeIsInsetTwoPixelsLess) {
  MakeWindow(400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_CLIENTEDGE);
  ASSERT_EQ(hook->GetBorderWidth(), 6);
  SetStyle(WS_MAXIMIZE);
  hook->UpdateFrameRegion();
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(window, hRgn), ERROR);
  CRect box;
  ::GetRgnBox(hRgn, &box);
  // The border is 6 and the inset 4, so the box is the same as for a maximized window with a
  // border of 4.
  EXPECT_EQ(box, CRect(4, 4, 396, 296));
  ::DeleteObject(hRgn);
}

TEST_F(FrameHook, OneNonClientPaintIsSkippedPerResize) {
  MakeWindow(400, 300);
  CountingFramePainter& painter = counting->painter;
  // The structure is only sent, and the window keeps its 400 x 300. The 500 x 350 differs from
  // that, which is what marks the next paint to be skipped.
  WINDOWPOS pos{};
  pos.hwnd = window;
  pos.cx = 500;
  pos.cy = 350;
  pos.flags = SWP_NOMOVE | SWP_NOZORDER;
  ::SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  // Counted after the position message, so that a frame drawn while handling it would not disturb
  // the comparison.
  const int frames = painter.frames;
  ::SendMessage(window, WM_NCPAINT, 1, 0);
  EXPECT_EQ(painter.frames, frames);
  ::SendMessage(window, WM_NCPAINT, 1, 0);
  EXPECT_EQ(painter.frames, frames + 1);
  // A move without a new size skips nothing.
  pos.flags = SWP_NOSIZE | SWP_NOZORDER;
  ::SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  ::SendMessage(window, WM_NCPAINT, 1, 0);
  // pos still holds 500 x 350, but SWP_NOSIZE makes the size meaningless, so the very next paint
  // draws.
  EXPECT_EQ(painter.frames, frames + 2);
}

TEST_F(FrameHook, APressOnACaptionButtonSendsItsCommandWhenReleasedOverIt) {
  MakeWindow(800, 600);
  hook->RepositionCaptionButtons();
  CountingFramePainter& painter = counting->painter;
  CKTControl* close = Button(SC_CLOSE);
  // Window points to the client coordinates the captured mouse reports.
  POINT origin = {0, 0};
  ::ClientToScreen(window, &origin);
  // With a client origin of (4, 26), the window point (786, 13) becomes (782, -13). The negative y
  // survives in the 16-bit half of the parameter as long as it is read back as signed.
  auto client = [&origin](int x, int y) { return MAKELPARAM(x - origin.x, y - origin.y); };

  // Press, leave, come back, release over it.
  painter.pressedAtDraw.clear();
  ::PostMessage(window, WM_MOUSEMOVE, MK_LBUTTON, client(700, 13));
  ::PostMessage(window, WM_MOUSEMOVE, MK_LBUTTON, client(786, 13));
  ::PostMessage(window, WM_LBUTTONUP, 0, client(786, 13));
  // TrackCaptionButton runs its own message loop and returns only when the press is over, so the
  // mouse messages have to be in the queue before the call.
  hook->TrackCaptionButton(close);
  // One frame per change: pressed at the start, released on leaving, pressed on coming back, and
  // released at the button-up.
  EXPECT_EQ(painter.pressedAtDraw, (std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE}));
  EXPECT_EQ(g_log.sysCommands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(hook->IsPressed());

  // Released elsewhere: nothing.
  g_log.sysCommands.clear();
  ::PostMessage(window, WM_MOUSEMOVE, MK_LBUTTON, client(700, 13));
  ::PostMessage(window, WM_LBUTTONUP, 0, client(700, 13));
  hook->TrackCaptionButton(close);
  EXPECT_TRUE(g_log.sysCommands.empty());

  // A quit message ends the press and is posted again.
  ::PostQuitMessage(7);
  hook->TrackCaptionButton(close);
  EXPECT_TRUE(g_log.sysCommands.empty());
  EXPECT_EQ(::GetCapture(), nullptr);
  MSG msg;
  // Removing the message checks that it was posted again and also keeps it from ending a later
  // message loop.
  ASSERT_TRUE(::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);

  // Through the non-client message: a press on the minimize button.
  ::PostMessage(window, WM_LBUTTONUP, 0, client(748, 13));
  // The release had to be posted first, because this call returns only after the press has ended.
  // The message itself carries screen coordinates, the posted release client ones.
  EXPECT_EQ(::SendMessage(window, WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(748, 13)), 0);
  EXPECT_EQ(g_log.sysCommands, std::vector<WPARAM>{SC_MINIMIZE});
}

TEST_F(FrameHook, MouseOverACaptionButtonMakesItHotAndTheRightButtonOpensTheSystemMenu) {
  MakeWindow(800, 600);
  hook->RepositionCaptionButtons();
  ::SendMessage(window, WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(786, 13));
  EXPECT_EQ(hook->GetHotButton(), Button(SC_CLOSE));
  EXPECT_TRUE(Button(SC_CLOSE)->GetSelected());
  ::SendMessage(window, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(400, 13));
  EXPECT_EQ(hook->GetHotButton(), nullptr);
  ::SendMessage(window, WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(786, 13));
  const int before = g_log.counts[kKTPopupSystemMenu];
  EXPECT_EQ(::SendMessage(window, WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(400, 13)), 0);
  EXPECT_EQ(hook->GetHotButton(), nullptr);
  // The count rises before SendMessage returns, without any pumping, so the menu message is sent
  // and not left in the queue.
  EXPECT_EQ(g_log.counts[kKTPopupSystemMenu], before + 1);
}

TEST_F(FrameHook, ActivationKeepsTheStayActiveFlagAndADisabledFrameIsInactive) {
  // A real MFC frame is needed here, since WF_STAYACTIVE lives in its m_nFlags and the plain
  // recording window has none.
  MakeFrame(400, 300);
  hook->EnableOffice2007Frame(frame, counting);
  frame->m_nFlags |= WF_STAYACTIVE;
  ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_TRUE(hook->IsActive());
  frame->m_nFlags &= ~WF_STAYACTIVE;
  ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, FALSE, 0);
  EXPECT_FALSE(hook->IsActive());
  ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_TRUE(hook->IsActive());
  ::EnableWindow(frame->GetSafeHwnd(), FALSE);
  ::SendMessage(frame->GetSafeHwnd(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_FALSE(hook->IsActive());
  ::EnableWindow(frame->GetSafeHwnd(), TRUE);
  // The thick frame is back after the activation.
  EXPECT_TRUE(frame->GetStyle() & WS_THICKFRAME);
}

TEST_F(FrameHook, TwoHooksShareOneWindowEventHook) {
  // The count is shared by the whole process. It is zero only if each earlier test has detached
  // its hooks, which deleting them in TearDown is there to ensure.
  ASSERT_EQ(CKTOffice2007FrameHook::GetWinEventHookUsers(), 0);
  MakeWindow(400, 300);
  ASSERT_EQ(CKTOffice2007FrameHook::GetWinEventHookUsers(), 1);
  HWINEVENTHOOK hEvents = CKTOffice2007FrameHook::GetWinEventHookHandle();
  ASSERT_NE(hEvents, nullptr);
  HWND other = ::CreateWindowExA(0, "FrameHookTest", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
  second = new CKTOffice2007FrameHook;
  second->EnableOffice2007Frame(CWnd::FromHandle(other), counting);
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookUsers(), 2);
  // The second hook raises the count and reuses the handle. The handle goes back to null only when
  // the last user detaches.
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookHandle(), hEvents);
  second->DetachFrame();
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookUsers(), 1);
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookHandle(), hEvents);
  hook->DetachFrame();
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookUsers(), 0);
  EXPECT_EQ(CKTOffice2007FrameHook::GetWinEventHookHandle(), nullptr);
  ::DestroyWindow(other);
}

TEST_F(FrameHook, AReorderedWindowWithADialogFrameHasItsStylesStrippedAfterATenthOfASecond) {
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 12;
  now.wDay = 12;
  // Enabled before the window exists, so that a timer started later runs on the fake clock and
  // moves only through Advance.
  platform::FakeClock::Enable(now);
  MakeWindow(400, 300);
  // Creating the window and attaching the hook have already recorded calculations; only those
  // caused by the reorder event may count.
  g_log.calcSizeStyles.clear();
  ::NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_WINDOW, CHILDID_SELF);
  Pump();
  // The event has been handled but the clock has not moved, so the repair is still waiting for its
  // 100 ms.
  EXPECT_TRUE(g_log.calcSizeStyles.empty());
  platform::FakeClock::Advance(100);
  Pump();
  ASSERT_FALSE(g_log.calcSizeStyles.empty());
  // The size was calculated without the caption's dialog frame; the style
  // is whole again afterwards, and the timer gone.
  EXPECT_FALSE(g_log.calcSizeStyles.back() & WS_DLGFRAME);
  EXPECT_TRUE(::GetWindowLong(window, GWL_STYLE) & WS_DLGFRAME);
  const size_t n = g_log.calcSizeStyles.size();
  platform::FakeClock::Advance(500);
  Pump();
  EXPECT_EQ(g_log.calcSizeStyles.size(), n);
  platform::FakeClock::Disable();
}

TEST_F(FrameHook, RegisteredMessagesAndThePackagesChangeNotice) {
  // Registering the same string gives the same id everywhere, so the test and the hook agree on
  // the number without sharing a constant.
  const UINT update = ::RegisterWindowMessageA("WM_SKINFRAMEWORK_UPDATESTATE");
  MakeWindow(400, 300);
  EXPECT_EQ(g_log.counts[update], 1);
  EXPECT_EQ(::SendMessage(window, ::RegisterWindowMessageA("WM_GETFRAMEHOOK"), 0, 0),
            reinterpret_cast<LRESULT>(hook));
  EXPECT_EQ(::SendMessage(window, ::RegisterWindowMessageA("WM_SKINFRAMEWORK_QUERYSTATE"), 0, 0), 1);
  // The package's change notice: metrics again and the frame redrawn.
  CountingFramePainter& painter = counting->painter;
  const int refreshes = painter.refreshes, frames = painter.frames;
  GetResourceImages()->GetConnection()->SendEvent(KT_EVENT_RESOURCE_IMAGES_CHANGED, 0, 0, 0);
  EXPECT_EQ(painter.refreshes, refreshes + 1);
  EXPECT_EQ(painter.frames, frames + 1);
  // Any other event id must be ignored; the id one above the change notice leaves the refresh
  // count as it was.
  hook->OnImagesChanged(KT_EVENT_RESOURCE_IMAGES_CHANGED + 1, 0, 0);
  EXPECT_EQ(painter.refreshes, refreshes + 1);
  // Detaching: the update-state message again, no region, messages no
  // longer answered.
  hook->DetachFrame();
  EXPECT_EQ(g_log.counts[update], 2);
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(window, hRgn), ERROR);
  ::DeleteObject(hRgn);
  // Once detached, the message falls through to DefWindowProc, which answers 0 to a registered
  // message it does not know.
  EXPECT_EQ(::SendMessage(window, ::RegisterWindowMessageA("WM_GETFRAMEHOOK"), 0, 0), 0);
}

TEST_F(FrameHook, WMPrintDrawsTheFrameOnceOverTheWindowsOwnPainting) {
  MakeWindow(300, 180);
  hook->RepositionCaptionButtons();
  const int before = g_log.counts[WM_PRINT];
  Clear();
  EXPECT_EQ(::SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_NONCLIENT), 0);
  EXPECT_EQ(g_log.counts[WM_PRINT], before + 1);
  // (150, 12) is the middle of the 300-pixel-wide caption, far from the corners and buttons, so
  // the top centre image shows there with its frame 0.
  EXPECT_EQ(At(150, 12), FrameFill("FRAMETOPCENTER", 0, 2));
  // Without PRF_NONCLIENT the frame is not drawn.
  Clear();
  ::SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
  // The window's own procedure still gets the message; only the frame on top depends on the flag.
  EXPECT_EQ(g_log.counts[WM_PRINT], before + 2);
  EXPECT_NE(At(150, 12), FrameFill("FRAMETOPCENTER", 0, 2));
}

TEST_F(FrameHook, OnTheScreenTheCornerLiesOutsideTheRegionAndTheCloseGlyphIsAtTheButtonsCentre) {
  MakeWindow(300, 180);
  ::RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(window, hRgn), ERROR);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, 1, 1));
  ::DeleteObject(hRgn);
  // The window DC covers the non-client area and starts at the window's corner, so frame pixels
  // are read in window coordinates.
  HDC hdc = ::GetWindowDC(window);
  // The rounded corner stays unpainted; the caption beside it is drawn.
  EXPECT_NE(::GetPixel(hdc, 0, 0), FrameBorder("FRAMETOPLEFT", 0, 2));
  EXPECT_NE(::GetPixel(hdc, 0, 0), FrameFill("FRAMETOPLEFT", 0, 2));
  EXPECT_EQ(::GetPixel(hdc, 4, 0), FrameBorder("FRAMETOPLEFT", 0, 2));
  // The close button {277,4,296,23}: glyph 11 x 11 of frame 0 at its centre.
  const CRect close = Button(SC_CLOSE)->GetRect();
  // The same slot as in the wide window, counted from the right edge: 300 - 4 = 296 and 296 - 19 =
  // 277.
  ASSERT_EQ(close, CRect(277, 4, 296, 23));
  // The centre is (286, 13), inside the glyph's one-pixel border, so the flat fill is expected
  // there.
  EXPECT_EQ(::GetPixel(hdc, close.CenterPoint().x, close.CenterPoint().y), FrameFill("FRAMECAPTIONCLOSE17", 0, 5));
  ::ReleaseDC(window, hdc);
}

}  // namespace
}  // namespace themetest
