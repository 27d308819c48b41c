// The cross-process provider as the window manager reaches it: FindWindow,
// PostMessage, SetForegroundWindow, SetActiveWindow, ShowWindow and
// IsWindow on a handle of another process. The provider is declared after
// the A/W macros here, as any client would include it.
#include "platform/user/user.h"
#include "platform/user/display_port.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

constexpr uintptr_t kRemote = 0x40000010;

struct FakeProvider : platform::display::RemoteWindowProvider {
  std::vector<std::string> calls;
  HWND FindRemoteWindow(LPCWSTR cls, LPCWSTR title) override {
    calls.push_back("find");
    if (cls && std::u16string(cls) == u"FarFrame" && !title) return reinterpret_cast<HWND>(kRemote);
    return nullptr;
  }
  bool IsWindow(HWND h) override { return reinterpret_cast<uintptr_t>(h) == kRemote; }
  BOOL PostRemoteMessage(HWND h, UINT msg, WPARAM wp, LPARAM) override {
    calls.push_back("post " + std::to_string(msg) + " " + std::to_string(wp));
    return reinterpret_cast<uintptr_t>(h) == kRemote;
  }
  BOOL SetForegroundWindow(HWND) override {
    calls.push_back("foreground");
    return TRUE;
  }
  BOOL SetActiveWindow(HWND) override {
    calls.push_back("active");
    return TRUE;
  }
  BOOL ShowWindow(HWND, int cmd) override {
    calls.push_back("show " + std::to_string(cmd));
    return TRUE;
  }
};

TEST_F(WmTest, WindowsOfAnotherProcessAreReachedThroughTheProvider) {
  FakeProvider p;
  platform::display::SetRemoteWindowProvider(&p);
  struct Reset {
    ~Reset() { platform::display::SetRemoteWindowProvider(nullptr); }
  } reset;
  HWND other = FindWindowA("FarFrame", nullptr);
  ASSERT_EQ(other, reinterpret_cast<HWND>(kRemote));
  EXPECT_TRUE(IsWindow(other));
  EXPECT_TRUE(PostMessageA(other, WM_CLOSE, 0, 0));
  HWND mine = Make(0, u"WmTestW", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20);
  SetActiveWindow(mine);
  EXPECT_EQ(SetActiveWindow(other), mine);  // this thread's active window stays
  EXPECT_EQ(GetActiveWindow(), mine);
  EXPECT_TRUE(SetForegroundWindow(other));
  EXPECT_TRUE(ShowWindow(other, SW_RESTORE));
  EXPECT_EQ(p.calls, (std::vector<std::string>{"find", "post 16 0", "active", "foreground", "show 9"}));
  // Without a provider the handle is simply not a window.
  platform::display::SetRemoteWindowProvider(nullptr);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_EQ(SetActiveWindow(other), nullptr);
}

}  // namespace
