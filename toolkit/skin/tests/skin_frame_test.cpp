// The frame skin object and the schema's frame painting: caption buttons,
// the press loop, the non-client size and hit tests, hover, system
// commands, border counts, button layout and regions.
#include <gtest/gtest.h>

#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/tests/skin_window_fixture.h"

using namespace skintest;

namespace {

std::vector<UINT>& Commands() {
  static std::vector<UINT> commands;
  return commands;
}

// Records its system commands and keeps SC_CLOSE from closing it.
LRESULT CALLBACK CommandProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SYSCOMMAND) {
    Commands().push_back((UINT)(w & 0xFFF0));
    if ((w & 0xFFF0) == SC_CLOSE) return 0;
  }
  if (m == WM_USER + 1 || m == WM_USER + 2) {
    SetCursorPos((int)w, (int)l);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

void RegisterFrameClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpfnWndProc = &CommandProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "SkinFrameTest";
  RegisterClassA(&wc);
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

class SkinFrame : public LoadedSkinTest {
 protected:
  void SetUp() override {
    LoadedSkinTest::SetUp();
    RegisterFrameClass();
    Commands().clear();
  }
  HWND MakeFrame(DWORD style, DWORD ex = 0, int w = 200, int h = 150) {
    HWND hwnd = Make("SkinFrameTest", style, ex, w, h);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    return hwnd;
  }
  // The screen point of a window point.
  static POINT ScreenOf(HWND w, POINT windowPt) {
    RECT wr;
    GetWindowRect(w, &wr);
    return POINT{wr.left + windowPt.x, wr.top + windowPt.y};
  }
  static POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
};

TEST_F(SkinFrame, CaptionButtonSets) {
  Load();
  struct Row {
    const char* what;
    DWORD style, ex;
    std::vector<std::pair<int, int>> buttons;  // hit code, part
  } rows[] = {
      {"a dialog with a system menu and no boxes", kDialogStyle, 0, {{HTCLOSE, WP_CLOSEBUTTON}}},
      {"a tool window", kDialogStyle, WS_EX_TOOLWINDOW, {{HTCLOSE, WP_SMALLCLOSEBUTTON}}},
      {"a tool window with boxes", kDialogStyle | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW,
       {{HTCLOSE, WP_SMALLCLOSEBUTTON}}},
      {"an overlapped window",
       WS_OVERLAPPEDWINDOW,
       0,
       {{HTCLOSE, WP_CLOSEBUTTON}, {HTMAXBUTTON, WP_MAXBUTTON}, {HTMINBUTTON, WP_MINBUTTON}}},
      {"a dialog with context help", kDialogStyle, WS_EX_CONTEXTHELP, {{HTCLOSE, WP_CLOSEBUTTON}, {HTHELP, WP_HELPBUTTON}}},
      {"context help on a tool window", kDialogStyle, WS_EX_CONTEXTHELP | WS_EX_TOOLWINDOW,
       {{HTCLOSE, WP_SMALLCLOSEBUTTON}}},
      {"a caption without a system menu", WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 0, {}},
      {"a minimised window", WS_OVERLAPPEDWINDOW | WS_MINIMIZE, 0,
       {{HTCLOSE, WP_CLOSEBUTTON}, {HTMAXBUTTON, WP_MAXBUTTON}, {HTMINBUTTON, WP_RESTOREBUTTON}}},
      {"a maximised window", WS_OVERLAPPEDWINDOW | WS_MAXIMIZE, 0,
       {{HTCLOSE, WP_CLOSEBUTTON}, {HTMAXBUTTON, WP_RESTOREBUTTON}, {HTMINBUTTON, WP_MINBUTTON}}},
  };
  for (const Row& row : rows) {
    HWND w = Make("SkinFrameTest", row.style, row.ex);
    CKTSkinObjectFrame* frame = FrameOf(w);
    ASSERT_NE(frame, nullptr) << row.what;
    frame->UpdateCaptionButtons();
    std::vector<std::pair<int, int>> got;
    for (const auto& b : frame->GetCaptionButtons()) got.emplace_back(b->m_nHit, b->m_nPart);
    EXPECT_EQ(got, row.buttons) << row.what;
    DestroyWindow(w);
  }
}

// The buttons sit right to left from the caption's right end, 2 pixels
// apart, centred in the caption less its borders; the title ends at the
// leftmost button.
TEST_F(SkinFrame, CaptionButtonLayout) {
  CKTSkinManager* manager = Load();
  HWND w = MakeFrame(WS_OVERLAPPEDWINDOW, 0, 300, 200);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  CKTSkinManagerSchema* schema = manager->GetSchema();
  const CRect B = frame->GetBorders();
  const DWORD style = (DWORD)GetWindowLongA(w, GWL_STYLE), ex = (DWORD)GetWindowLongA(w, GWL_EXSTYLE);
  const int n = schema->CalcBorderCount(style, ex);
  const int h = B.top - n - 5;  // the button height: the caption less the borders and 5
  const int limit = schema->LayoutCaptionButtons(nullptr, frame);
  const auto& buttons = frame->GetCaptionButtons();
  ASSERT_EQ(buttons.size(), 3u);
  // Square button images keep their shape.
  int right = 300 - n - 2;
  for (const auto& b : buttons) {
    EXPECT_EQ(b->m_rc.right, right);
    EXPECT_EQ(b->m_rc.Width(), h);
    EXPECT_EQ(b->m_rc.Height(), h);
    right = b->m_rc.left - 2;
  }
  EXPECT_EQ(limit, buttons.back()->m_rc.left);
}

TEST_F(SkinFrame, PressingMovingOffAndReleasingSendsNothingButComingBackDoes) {
  Load();
  HWND w = MakeFrame(kDialogStyle, 0, 200, 150);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  frame->UpdateCaptionButtons();
  KTSkinManager()->GetSchema()->LayoutCaptionButtons(nullptr, frame);
  const POINT on = ScreenOf(w, Centre(frame->GetCaptionButtons()[0]->m_rc));
  const POINT off = ScreenOf(w, POINT{20, 60});
  for (bool comeBack : {false, true}) {
    Commands().clear();
    SetCursorPos(on.x, on.y);
    ASSERT_TRUE(frame->HandleNcMouseMove(on.x, on.y));
    ASSERT_NE(frame->GetHotButton(), nullptr);
    // The loop reads these in order: the cursor goes off, the mouse moves,
    // (back on, moves,) and the button is released.
    PostMessageA(w, WM_USER + 1, off.x, off.y);
    PostMessageA(w, WM_MOUSEMOVE, 0, 0);
    if (comeBack) {
      PostMessageA(w, WM_USER + 2, on.x, on.y);
      PostMessageA(w, WM_MOUSEMOVE, 0, 0);
    }
    PostMessageA(w, WM_LBUTTONUP, 0, 0);
    frame->TrackCaptionButton();
    EXPECT_EQ(frame->GetHotButton(), nullptr);
    EXPECT_EQ(frame->GetPressedButton(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Commands(), comeBack ? std::vector<UINT>{SC_CLOSE} : std::vector<UINT>{}) << comeBack;
  }
}

TEST_F(SkinFrame, TheHoverTimerStopsWhenTheCursorLeavesTheButtons) {
  Load();
  HWND w = MakeFrame(kDialogStyle, 0, 200, 150);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  frame->UpdateCaptionButtons();
  KTSkinManager()->GetSchema()->LayoutCaptionButtons(nullptr, frame);
  const POINT on = ScreenOf(w, Centre(frame->GetCaptionButtons()[0]->m_rc));
  SetCursorPos(on.x, on.y);
  EXPECT_TRUE(frame->HandleNcMouseMove(on.x, on.y));
  // The timer is there while the cursor stays.
  CKTSkinObjectFrame::OnTimerProc(w, WM_TIMER, kSkinHoverTimer, 0);
  EXPECT_NE(frame->GetHotButton(), nullptr);
  // Into the client area: the tick drops the hot button and the timer.
  const POINT client = ScreenOf(w, POINT{100, 100});
  SetCursorPos(client.x, client.y);
  CKTSkinObjectFrame::OnTimerProc(w, WM_TIMER, kSkinHoverTimer, 0);
  EXPECT_EQ(frame->GetHotButton(), nullptr);
  EXPECT_FALSE(KillTimer(w, kSkinHoverTimer));
  // Out of the window likewise.
  SetCursorPos(on.x, on.y);
  frame->HandleNcMouseMove(on.x, on.y);
  SetCursorPos(1000, 700);
  CKTSkinObjectFrame::OnTimerProc(w, WM_TIMER, kSkinHoverTimer, 0);
  EXPECT_EQ(frame->GetHotButton(), nullptr);
  EXPECT_FALSE(KillTimer(w, kSkinHoverTimer));
}

TEST_F(SkinFrame, NonClientSizeWithScrollBars) {
  CKTSkinManager* manager = Load();
  // The bars take the skin's widths (21 in the scheme), not the system's.
  const int bar = manager->GetMetrics()->m_cxVScroll;
  const int barHeight = manager->GetMetrics()->m_cyHScroll;
  ASSERT_EQ(bar, 21);
  ASSERT_NE(bar, KTSkinOriginal<int (*)(int)>("USER32.DLL", "GetSystemMetrics")(SM_CXVSCROLL));
  struct Row {
    DWORD style, ex;
    int left, right, bottom;  // what the bars add to the borders
  } rows[] = {
      {kDialogStyle | WS_VSCROLL, 0, 0, bar, 0},
      {kDialogStyle | WS_VSCROLL, WS_EX_LEFTSCROLLBAR, bar, 0, 0},
      {kDialogStyle | WS_HSCROLL, 0, 0, 0, barHeight},
  };
  for (const Row& row : rows) {
    HWND w = MakeFrame(row.style, row.ex, 200, 150);
    const RECT b = manager->GetSchema()->CalcWindowBorders(w);
    RECT rc = {0, 0, 200, 150};
    SendMessageA(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
    EXPECT_EQ(rc.left, b.left + row.left) << row.style << " " << row.ex;
    EXPECT_EQ(rc.right, 200 - b.right - row.right) << row.style << " " << row.ex;
    EXPECT_EQ(rc.bottom, 150 - b.bottom - row.bottom) << row.style << " " << row.ex;
    EXPECT_EQ(rc.top, b.top);
    DestroyWindow(w);
  }
}

TEST_F(SkinFrame, HitTests) {
  Load();
  HWND w = MakeFrame(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 200, 150);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  frame->UpdateCaptionButtons();
  KTSkinManager()->GetSchema()->LayoutCaptionButtons(nullptr, frame);
  const CRect B = frame->GetBorders();
  const auto& buttons = frame->GetCaptionButtons();
  ASSERT_EQ(buttons.size(), 3u);  // close, maximise (disabled: no box), minimise
  ASSERT_FALSE(buttons[1]->m_bEnabled);
  auto hit = [&](POINT windowPt) {
    const POINT s = ScreenOf(w, windowPt);
    return SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y));
  };
  struct Row {
    const char* what;
    POINT pt;
    LRESULT expect;
  } rows[] = {
      {"the close button", Centre(buttons[0]->m_rc), HTCLOSE},
      {"the minimise button", Centre(buttons[2]->m_rc), HTMINBUTTON},
      {"a disabled button", Centre(buttons[1]->m_rc), HTCAPTION},
      {"the caption", POINT{60, B.top / 2 + 1}, HTCAPTION},
      {"the client area", POINT{100, 100}, HTCLIENT},
      {"the bottom-right corner", POINT{199, 149}, HTBOTTOMRIGHT},
      {"the left edge", POINT{0, 80}, HTLEFT},
      {"outside", POINT{300, 300}, HTNOWHERE},
  };
  for (const Row& row : rows) EXPECT_EQ(hit(row.pt), row.expect) << row.what;
}

// Alt alone in a window whose top-level window has no menu: the skin takes
// SC_KEYMENU. A child window with a system menu ends the parent walk at
// itself: the key is swallowed there instead of being handed to itself
// again.
TEST_F(SkinFrame, SystemCommandsOfTheMenusAreLeftAloneWithoutThePopupOption) {
  Load(7);
  HWND top = MakeFrame(kDialogStyle, 0, 200, 150);
  HWND child = Make("SkinFrameTest", WS_CHILD | WS_CAPTION | WS_SYSMENU, 0, 80, 60, top);
  for (HWND w : {top, child}) {
    CKTSkinObjectFrame* frame = FrameOf(w);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->HandleSysCommand(SC_KEYMENU, 0));
    EXPECT_FALSE(frame->HandleSysCommand(SC_MOUSEMENU, 0));
    EXPECT_FALSE(frame->HandleSysCommand(SC_DEFAULT, 0));
  }
  // With it, SC_DEFAULT is swallowed and other commands are not taken.
  KTSkinManager()->SetApplyOptions(15);
  EXPECT_TRUE(FrameOf(top)->HandleSysCommand(SC_DEFAULT, 0));
  EXPECT_FALSE(FrameOf(top)->HandleSysCommand(SC_CLOSE, 0));
}

// Without the popup option a classic menu bar stays the platform's.
TEST_F(SkinFrame, AClassicMenuBarStaysThePlatforms) {
  Load(7);
  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 100, "&File");
  HWND w = Track(CreateWindowExA(0, "SkinFrameTest", "Menu", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, menu,
                                 nullptr, nullptr));
  ShowWindow(w, SW_SHOWNOACTIVATE);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->HasClassicMenuBar());
  EXPECT_FALSE(frame->HandleSysCommand(SC_KEYMENU, 0));
  EXPECT_FALSE(frame->HandleSysCommand(SC_MOUSEMENU, 0));
  // The bar keeps its room below the caption and answers HTMENU.
  const RECT b = KTSkinManager()->GetSchema()->CalcWindowBorders(w);
  RECT client;
  GetClientRect(w, &client);
  RECT wr;
  GetWindowRect(w, &wr);
  const int menuHeight = (wr.bottom - wr.top) - b.top - b.bottom - client.bottom;
  EXPECT_GT(menuHeight, 0);
  const POINT s = ScreenOf(w, POINT{b.left + 5, b.top + menuHeight / 2});
  EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)), HTMENU);
}

TEST_F(SkinFrame, BorderCountsAndBorders) {
  CKTSkinManager* manager = Load();
  CKTSkinManagerSchema* schema = manager->GetSchema();
  ASSERT_EQ(schema->GetMetrics()->m_nBorderMultiplier, 1);
  struct Row {
    DWORD style, ex;
    int count;
  } rows[] = {
      {WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 4},  // edge 2, frame 1, sizing 1
      {WS_POPUP, 0, 0},
      {WS_POPUP | WS_BORDER, 0, 1},
      {WS_POPUP, WS_EX_STATICEDGE, 1},
      {WS_POPUP, WS_EX_DLGMODALFRAME, 1},
      {WS_POPUP | WS_DLGFRAME, WS_EX_WINDOWEDGE, 3},
      {WS_POPUP | WS_THICKFRAME, 0, 1},
  };
  for (const Row& row : rows) EXPECT_EQ(schema->CalcBorderCount(row.style, row.ex), row.count) << row.style;
  const RECT b = schema->CalcFrameBorders(WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE);
  EXPECT_EQ(b.left, 4);
  EXPECT_EQ(b.right, 4);
  EXPECT_EQ(b.bottom, 4);
  EXPECT_EQ(b.top, kSkinCaptionBarHeight + 1 + 4);
  const RECT edge = schema->CalcFrameBorders(WS_POPUP, WS_EX_CLIENTEDGE);
  EXPECT_EQ(edge.left, 2);
  EXPECT_EQ(edge.top, 2);
}

// The window's region leaves out the caption image's transparent corners;
// a window narrower than the caption's sizing margins gets a region of its
// own width that is not cached.
TEST_F(SkinFrame, RegionsCutFromTheTransparentPixels) {
  CKTSkinManager* manager = Load();
  HWND w = MakeFrame(kDialogStyle, 0, 200, 150);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->HasRegion());
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(w, region), ERROR);
  struct Row {
    POINT pt;
    bool inside;
  } rows[] = {
      {{0, 0}, false},
      {{kCornerWidth - 1, kCornerHeight - 1}, false},
      {{kCornerWidth, 0}, true},
      {{0, kCornerHeight}, true},
      {{199, 0}, false},
      {{200 - kCornerWidth, kCornerHeight - 1}, false},
      {{200 - kCornerWidth - 1, 0}, true},
      {{100, 75}, true},
      {{199, 149}, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(PtInRegion(region, row.pt.x, row.pt.y) != FALSE, row.inside) << row.pt.x << "," << row.pt.y;
  DeleteObject(region);
  const size_t cached = manager->GetSchema()->GetFrameRegionCount();
  EXPECT_GE(cached, 1u);
  // Narrower than the caption's margins (8 + 8).
  HRGN narrow = manager->GetSchema()->CalcFrameRegion(frame, 12, 150);
  ASSERT_NE(narrow, nullptr);
  EXPECT_FALSE(PtInRegion(narrow, 0, 0));
  EXPECT_TRUE(PtInRegion(narrow, 6, 0));
  DeleteObject(narrow);
  EXPECT_EQ(manager->GetSchema()->GetFrameRegionCount(), cached);
}

// The caption is drawn from the skin's image, in the active and the
// inactive frame, and the close button from its image.
TEST_F(SkinFrame, TheCaptionAndButtonsComeFromTheImages) {
  Load();
  HWND w = MakeFrame(kDialogStyle, 0, 200, 150);
  CKTSkinObjectFrame* frame = FrameOf(w);
  ASSERT_NE(frame, nullptr);
  for (BOOL active : {TRUE, FALSE}) {
    SendMessageA(w, WM_NCACTIVATE, active, 0);
    Canvas canvas(200, 150, RGB(0, 0, 0));
    SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(canvas.hdc()), PRF_NONCLIENT);
    const CRect B = frame->GetBorders();
    EXPECT_EQ(canvas.At(60, B.top - 3), active ? kSkinCaption : kSkinInactiveCaption) << active;
    EXPECT_EQ(canvas.At(1, 80), kSkinFrame) << active;
    const POINT button = Centre(frame->GetCaptionButtons()[0]->m_rc);
    EXPECT_EQ(canvas.At(button.x, button.y), RGB(30, 160, 40 + (active ? 1 : 5))) << active;
  }
}

TEST_F(SkinFrame, AFrameChangedWhileHiddenShowsTheChangeOnceShown) {
  // A frame off the screen is not drawn when its title or icon changes; it
  // shows both when it shows, as a frame changed while on the screen does.
  Load();
  HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));
  HWND hidden = Make("SkinFrameTest", kDialogStyle, 0, 200, 150);
  SetWindowTextA(hidden, "MMMM WWWW");
  SendMessageA(hidden, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ShowWindow(hidden, SW_SHOWNOACTIVATE);
  UpdateWindow(hidden);
  HWND shown = MakeFrame(kDialogStyle, 0, 200, 150);
  SetWindowTextA(shown, "MMMM WWWW");
  SendMessageA(shown, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  UpdateWindow(shown);
  Pump();
  const CRect B = FrameOf(shown)->GetBorders();
  HDC a = GetWindowDC(hidden), b = GetWindowDC(shown);
  int differ = 0, titled = 0;
  for (int y = 0; y < B.top; ++y)
    for (int x = 0; x < 200; ++x) {
      const COLORREF shownPixel = GetPixel(b, x, y);
      differ += GetPixel(a, x, y) != shownPixel;
      titled += shownPixel == RGB(255, 255, 255) || shownPixel == RGB(200, 200, 200);
    }
  ReleaseDC(hidden, a);
  ReleaseDC(shown, b);
  EXPECT_GT(titled, 0) << "the title is drawn in a caption text's colour";
  EXPECT_EQ(differ, 0);
}
