// MDI: document windows created, activated, maximised, cycled and destroyed
// through the client, with the frame's window menu and title following.
#include "platform/controls/controls.h"
#include "platform/user/menu.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

// The tests send MDI messages to a client window and check the documents, the window menu and the
// frame title that result. DocProc records each activation change as a document hears it, and a
// hook installed in SetUp records what the frame is told about maximised documents. The records
// are globals because window procedures and the hook are plain functions with no fixture to reach.
// The client handle is global for the same reason: FrameProc has to pass it to DefFrameProcA.
// SetUp empties the records before any window is made.
HWND g_client = nullptr;
std::vector<std::pair<HWND, HWND>> g_activations;  // (deactivated, activated) as a child heard it
// Pairs of frame and maximised document; the second is null once no document is maximised.
std::vector<std::pair<HWND, HWND>> g_hook;
std::vector<std::pair<HWND, HWND>> g_deactivations;  // (deactivated, activated) as the leaving child heard it

// Reads g_client on each call. It is null until SetUp has created the client, so the frame's own
// creation messages are handled without one.
LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefFrameProcA(h, g_client, m, w, l); }

// Both the leaving and the arriving document get WM_MDIACTIVATE, with the leaving one in wParam
// and the arriving one in lParam. Comparing with its own handle tells a window which side it is
// on. The message is still passed on, as the default procedure has its own work to do for it.
LRESULT CALLBACK DocProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MDIACTIVATE && reinterpret_cast<HWND>(l) == h)
    g_activations.emplace_back(reinterpret_cast<HWND>(w), reinterpret_cast<HWND>(l));
  else if (m == WM_MDIACTIVATE && reinterpret_cast<HWND>(w) == h)
    g_deactivations.emplace_back(reinterpret_cast<HWND>(w), reinterpret_cast<HWND>(l));
  return DefMDIChildProcA(h, m, w, l);
}

class MdiTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    // Window classes outlast a single test, and registering the same name twice fails, so this is
    // done once per process.
    static bool registered = false;
    if (!registered) {
      registered = true;
      WNDCLASSA f{};
      f.lpfnWndProc = FrameProc;
      f.lpszClassName = "MdiTestFrame";
      ASSERT_NE(RegisterClassA(&f), 0);
      WNDCLASSA d{};
      d.lpfnWndProc = DocProc;
      d.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
      d.lpszClassName = "MdiTestDoc";
      ASSERT_NE(RegisterClassA(&d), 0);
    }
    g_activations.clear();
    g_hook.clear();
    g_deactivations.clear();
    // The lambda captures nothing, so it can stand in for a plain function; it writes to a global
    // instead. The former hook is kept for TearDown to put back.
    savedHook_ = platform::controls::SetMdiMaximizedHook([](HWND frame, HWND child) { g_hook.emplace_back(frame, child); });
    frame_ = CreateWindowExA(0, "MdiTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 450, nullptr,
                             nullptr, nullptr, nullptr);
    made_.push_back(frame_);
    windowMenu_ = CreatePopupMenu();
    AppendMenuA(windowMenu_, MF_STRING, 1, "Tile");
    // Names the menu that will list the documents and the id of the first one. Further documents
    // take 101, 102 and so on.
    CLIENTCREATESTRUCT ccs{windowMenu_, 100};
    g_client = client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                         0, 0, 500, 350, frame_, nullptr, nullptr, &ccs);
    ASSERT_NE(client_, nullptr);
    SetForegroundWindow(frame_);
    Pump();
  }
  // The hook goes back first, so later tests do not run with this recorder. The menu was never
  // attached to the frame, so no window destroys it and it has to be destroyed here. g_client is
  // cleared last, which leaves it valid for messages that FrameProc handles during the base
  // TearDown.
  void TearDown() override {
    platform::controls::SetMdiMaximizedHook(savedHook_);
    WmTest::TearDown();
    DestroyMenu(windowMenu_);
    g_client = nullptr;
  }
  platform::controls::MdiMaximizedHook savedHook_ = nullptr;
  // Default positions let the client cascade the documents. No style is asked for, so the caption
  // and sizing border checked later are the client's own additions.
  HWND Doc(const char* title) {
    MDICREATESTRUCTA mcs{"MdiTestDoc", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 200, 150, 0, 0};
    return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }
  // Returns the active document, or null when there is none. With a pointer given, it also stores
  // whether that document is maximised.
  HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  HWND frame_ = nullptr, client_ = nullptr;
  HMENU windowMenu_ = nullptr;
};

TEST_F(MdiTest, ChildrenAreCreatedActivatedAndListed) {
  HWND a = Doc("Doc A");
  // The second document comes through the API function instead of WM_MDICREATE, so both ways of
  // creating one are covered.
  HWND b = CreateMDIWindowA("MdiTestDoc", "Doc B", 0, CW_USEDEFAULT, CW_USEDEFAULT, 200, 150, client_, nullptr, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(GetWindowLongA(a, GWL_STYLE) & (WS_CAPTION | WS_CHILD | WS_THICKFRAME),
            WS_CAPTION | WS_CHILD | WS_THICKFRAME);
  EXPECT_EQ(GetDlgCtrlID(a), 100);
  EXPECT_EQ(GetDlgCtrlID(b), 101);
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(GetFocus(), b);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  EXPECT_GT(rb.top, ra.top);  // cascaded

  SendMessageA(client_, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), a);
  ASSERT_FALSE(g_activations.empty());
  EXPECT_EQ(g_activations.back(), std::make_pair(b, a));
  // GW_CHILD gives the child at the top of the Z order, so this shows that activation also raised
  // the window.
  EXPECT_EQ(GetWindow(client_, GW_CHILD), a);  // on top

  // The window menu lists the documents after a separator, the active one checked.
  ASSERT_EQ(GetMenuItemCount(windowMenu_), 4);
  // The four positions are the fixture's own "Tile", the separator, "Doc A" and "Doc B".
  EXPECT_TRUE(GetMenuState(windowMenu_, 1, MF_BYPOSITION) & MF_SEPARATOR);
  char item[64] = {};
  GetMenuStringA(windowMenu_, 100, item, sizeof(item), MF_BYCOMMAND);
  EXPECT_STREQ(item, "&1 Doc A");
  EXPECT_TRUE(GetMenuState(windowMenu_, 100, MF_BYCOMMAND) & MF_CHECKED);

  // Choosing a document from the menu goes through the frame's default procedure.
  SendMessageA(frame_, WM_COMMAND, 101, 0);
  EXPECT_EQ(Active(), b);
  // With no window given, the step starts from the active document; with only two open it leads
  // from b to a.
  SendMessageA(client_, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(), a);

  g_deactivations.clear();
  SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), b);
  // The active window was told it lost the activation before it went.
  ASSERT_EQ(g_deactivations.size(), 1u);
  EXPECT_EQ(g_deactivations[0], std::make_pair(a, b));
  EXPECT_EQ(GetDlgCtrlID(b), 100);  // ids stay dense
  // "Tile", the separator and the one document left.
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 3);

  // The last one, destroyed directly, hears it too, with nobody to follow.
  g_deactivations.clear();
  DestroyWindow(b);
  ASSERT_EQ(g_deactivations.size(), 1u);
  EXPECT_EQ(g_deactivations[0], std::make_pair(b, HWND(nullptr)));
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, AMaximisedChildFillsTheClientAndPassesItOn) {
  HWND a = Doc("Doc A");
  HWND b = Doc("Doc B");
  SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_TRUE(IsZoomed(b));
  BOOL maximized = FALSE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  RECT cc, bc;
  GetClientRect(client_, &cc);
  GetClientRect(b, &bc);
  EXPECT_EQ(bc.right, cc.right);
  EXPECT_EQ(bc.bottom, cc.bottom);
  POINT origin{0, 0};
  // Together with the equal sizes above, this means the document's client area covers the MDI
  // client exactly, with its caption and borders outside the visible part.
  MapWindowPoints(b, client_, &origin, 1);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  ASSERT_FALSE(g_hook.empty());
  EXPECT_EQ(g_hook.back(), std::make_pair(frame_, b));
  char title[64] = {};
  GetWindowTextA(frame_, title, sizeof(title));
  EXPECT_STREQ(title, "Frame - [Doc B]");

  // The next document comes up maximised, the previous one restored.
  SendMessageA(client_, WM_MDINEXT, 0, 0);
  EXPECT_EQ(Active(&maximized), a);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  GetWindowTextA(frame_, title, sizeof(title));
  EXPECT_STREQ(title, "Frame - [Doc A]");

  SendMessageA(client_, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_FALSE(IsZoomed(a));
  // Only the last record is looked at, as changing from one maximised document to another may add
  // several.
  EXPECT_EQ(g_hook.back(), std::make_pair(frame_, static_cast<HWND>(nullptr)));
  GetWindowTextA(frame_, title, sizeof(title));
  EXPECT_STREQ(title, "Frame");

  SendMessageA(client_, WM_MDITILE, MDITILE_VERTICAL, 0);
  RECT ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  // Vertical tiling puts the two side by side: different left edges, the same top.
  EXPECT_NE(ra.left, rb.left);
  EXPECT_EQ(ra.top, rb.top);

  // Ctrl+F4 closes the active document.
  MSG msg{frame_, WM_KEYDOWN, VK_F4, 0, 0, {0, 0}};
  // The message below carries only F4. Ctrl is read from the key state, so it must be down and
  // pumped through before TranslateMDISysAccel is called.
  platform::display::InjectKey(VK_CONTROL, 0x1D, true);
  Pump();
  EXPECT_TRUE(TranslateMDISysAccel(client_, &msg));
  platform::display::InjectKey(VK_CONTROL, 0x1D, false);
  Pump();
  // IsWindow gives 1 for a living window, so a sum of 1 means that exactly one document was
  // closed.
  EXPECT_EQ(IsWindow(a) + IsWindow(b), 1);
}

}  // namespace
