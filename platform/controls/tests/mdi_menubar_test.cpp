// A maximised document window in its frame's menu bar: its icon with its
// system menu at the bar's left, its minimise, restore and close buttons at
// the right, and their clicks reaching the document as WM_SYSCOMMAND.
#include "platform/controls/controls.h"
#include "platform/gdi/surface.h"
#include "platform/user/menu.h"
#include "platform/user/menubar.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;
using platform::display::InjectMouseButton;
using platform::display::MouseButton;

namespace {

HWND g_client = nullptr;
std::vector<WPARAM> g_sysCommands;

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProcA(h, g_client, m, w, l); }

LRESULT CALLBACK DocProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_SYSCOMMAND) g_sysCommands.push_back(w & 0xFFF0);
  return DefMDIChildProcA(h, m, w, l);
}

class MdiBarTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    static bool registered = false;
    if (!registered) {
      registered = true;
      WNDCLASSA f{};
      f.lpfnWndProc = FrameProc;
      f.lpszClassName = "MdiBarFrame";
      ASSERT_NE(RegisterClassA(&f), 0);
      WNDCLASSA d{};
      d.lpfnWndProc = DocProc;
      d.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      d.lpszClassName = "MdiBarDoc";
      ASSERT_NE(RegisterClassA(&d), 0);
    }
    // Another test may have put its own hook in; this is the one the
    // controls install.
    platform::controls::SetMdiMaximizedHook(&platform::user::ShowMdiChildInMenuBar);
    g_sysCommands.clear();
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 1, "Open");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
    window_ = CreatePopupMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window_), "Window");
    frame_ = CreateWindowExA(0, "MdiBarFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 450, nullptr,
                             bar, nullptr, nullptr);
    made_.push_back(frame_);
    CLIENTCREATESTRUCT ccs{window_, 100};
    g_client = client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                         0, 0, 500, 350, frame_, nullptr, nullptr, &ccs);
    ASSERT_NE(client_, nullptr);
    SetForegroundWindow(frame_);
    Pump();
  }
  void TearDown() override {
    WmTest::TearDown();
    g_client = nullptr;
  }
  HWND Doc(const char* title) {
    MDICREATESTRUCTA mcs{"MdiBarDoc", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 200, 150,
                         WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
    return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  POINT Centre(int pos) {
    RECT r{};
    GetMenuItemRect(frame_, GetMenu(frame_), static_cast<UINT>(pos), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Click(POINT p) {
    InjectMouseButton(MouseButton::Left, true, p.x, p.y);
    InjectMouseButton(MouseButton::Left, false, p.x, p.y);
    Pump();
  }
  HWND frame_ = nullptr, client_ = nullptr;
  HMENU window_ = nullptr;
};

TEST_F(MdiBarTest, MaximisedDocumentShowsItsMenuAndButtonsInTheBar) {
  HWND doc = Doc("Doc");
  ASSERT_NE(doc, nullptr);
  HMENU bar = GetMenu(frame_);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(doc), 0);
  ASSERT_TRUE(IsZoomed(doc));
  ASSERT_EQ(GetMenuItemCount(bar), 6);
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(doc, FALSE));
  EXPECT_EQ(GetMenuItemID(bar, 3), static_cast<UINT>(SC_MINIMIZE));
  EXPECT_EQ(GetMenuItemID(bar, 4), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(GetMenuItemID(bar, 5), static_cast<UINT>(SC_CLOSE));
  // Icon at the bar's left, buttons at its right end.
  RECT icon{}, file{}, close{}, wr{};
  GetMenuItemRect(frame_, bar, 0, &icon);
  GetMenuItemRect(frame_, bar, 1, &file);
  GetMenuItemRect(frame_, bar, 5, &close);
  GetWindowRect(frame_, &wr);
  EXPECT_LT(icon.right, file.left + 1);
  EXPECT_GT(close.right, wr.right - 12);
  // The close button is drawn as a caption button: its face is button-coloured.
  Pump();
  platform::display::InvalidateScreen(wr);
  platform::display::ComposeScreen();
  auto s = platform::ScreenSurface();
  EXPECT_EQ(s->ToColor(s->Get(close.left + 3, close.top + 3)), GetSysColor(COLOR_BTNFACE));

  // The restore button: the document hears SC_RESTORE, and the bar is
  // plain again.
  Click(Centre(4));
  ASSERT_EQ(g_sysCommands.size(), 1u);
  EXPECT_EQ(g_sysCommands[0], static_cast<WPARAM>(SC_RESTORE));
  EXPECT_FALSE(IsZoomed(doc));
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_TRUE(IsMenu(GetSystemMenu(doc, FALSE)));  // taken out, not destroyed

  // Maximised again, the close button closes the document.
  SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(doc), 0);
  ASSERT_EQ(GetMenuItemCount(bar), 6);
  Click(Centre(5));
  EXPECT_EQ(g_sysCommands.back(), static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(doc));
  EXPECT_EQ(GetMenuItemCount(bar), 2);
}

TEST_F(MdiBarTest, TheBarItemsFollowANewFrameMenu) {
  HWND doc = Doc("Doc");
  SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(doc), 0);
  HMENU old = GetMenu(frame_);
  ASSERT_EQ(GetMenuItemCount(old), 6);
  HMENU other = CreateMenu();
  AppendMenuA(other, MF_STRING, 7, "Only");
  SendMessageA(client_, WM_MDISETMENU, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(GetMenu(frame_), other);
  EXPECT_EQ(GetMenuItemCount(old), 2);
  EXPECT_EQ(GetMenuItemCount(other), 5);
  DestroyMenu(old);
  EXPECT_TRUE(IsMenu(GetSystemMenu(doc, FALSE)));
  EXPECT_EQ(GetSubMenu(other, 0), GetSystemMenu(doc, FALSE));
  // The frame going while the document is maximised leaves the document's
  // own menu alone until the document goes.
  DestroyWindow(frame_);
  EXPECT_FALSE(IsWindow(doc));
}

}  // namespace
