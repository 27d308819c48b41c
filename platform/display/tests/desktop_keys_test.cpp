// The keys of the display server's keyboard as the program's window hears
// them, on the display ctest gives these tests (skipped, saying why, where
// none could be had): each key's characters come once, from the key's own
// translation, as on the platform (Alt+S one WM_SYSCHAR and no WM_CHAR,
// which a dialog would take as its mnemonic a second time). This test
// binary starts itself again as the program with the desktop window; the
// test sends the keys to that window.
// Compiled alone: the display server's headers define None, Bool and Status as macros.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/tests/desktop_test_support.h"
#include "platform/user/user.h"
// After the platform's headers: the display server's define None, Bool and
// Status as macros.
#include "platform/display/tests/desktop_server_view.h"

namespace platform::display {
namespace {

constexpr char kKeysChildVariable[] = "TAMS_DESKTOP_KEYS_CHILD";
constexpr char kKeysTitle[] = "tams-keys-test";
// The key that ends a case: it types nothing.
constexpr UINT kEndKey = VK_F9;

// The window says each character message it gets ("char 115", "syschar
// 115"), "end" when the end key is released, and quits on Pause. Keys do
// nothing else: no menu for Alt, no beep.
LRESULT CALLBACK KeysChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CHAR:
    case WM_SYSCHAR:
      std::printf("%s %u\n", msg == WM_CHAR ? "char" : "syschar", static_cast<unsigned>(wParam));
      std::fflush(stdout);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wParam == kEndKey) {
        std::printf("end\n");
        std::fflush(stdout);
      }
      if (wParam == VK_PAUSE) PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// The program: one window over its desktop with the focus, and the
// platform's message loop.
TEST(DesktopKeysChild, SayCharacters) {
  if (!std::getenv(kKeysChildVariable)) GTEST_SKIP() << "runs as the program of DesktopKeys";
  std::string error;
  if (!StartChildDesktop(kKeysTitle, 320, 240, &error)) GTEST_SKIP() << error;
  WNDCLASSA wc{};
  wc.lpfnWndProc = KeysChildProc;
  wc.lpszClassName = "DesktopKeysChild";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND w = CreateWindowExA(0, "DesktopKeysChild", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  SetActiveWindow(w);
  SetFocus(w);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  DestroyWindow(w);
  Stop();
}

bool KeysChildLine(const std::string& line) {
  return line == "ready" || line == "nodisplay" || line == "end" || line.rfind("char ", 0) == 0 ||
         line.rfind("syschar ", 0) == 0;
}

TEST(DesktopKeys, EachKeyTypesItsCharactersOnce) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  ServerView server;
  ASSERT_TRUE(server.Open()) << "the display " << std::getenv("DISPLAY") << " does not open";
  DesktopChild child(KeysChildLine);
  ASSERT_TRUE(child.Spawn(kKeysChildVariable, "DesktopKeysChild.SayCharacters"));
  ASSERT_EQ(child.Line(), "ready") << "the program's display did not open";
  ASSERT_TRUE(server.Find(kKeysTitle));

  struct Case {
    const char* what;
    std::vector<KeySym> modifiers;
    KeySym key;
    const char* heard;  // the character messages, in order
  };
  const Case cases[] = {
      {"s", {}, XK_s, "char 115"},
      {"Shift+S", {XK_Shift_L}, XK_s, "char 83"},
      // A dialog's access key: the system character alone.
      {"Alt+S", {XK_Alt_L}, XK_s, "syschar 115"},
      {"Alt+Shift+S", {XK_Alt_L, XK_Shift_L}, XK_s, "syschar 83"},
      // Ctrl gives the control character; the server gives no text for it.
      {"Ctrl+S", {XK_Control_L}, XK_s, "char 19"},
      {"Enter", {}, XK_Return, "char 13"},
      // A key of no character gives none.
      {"Alt+F2", {XK_Alt_L}, XK_F2, ""},
  };
  for (const Case& c : cases) {
    server.Key(c.modifiers, c.key);
    server.Key({}, XK_F9);
    std::string heard;
    for (std::string line = child.Line(); line != "end"; line = child.Line()) {
      if (line.empty()) {
        heard += "(no end)";
        break;
      }
      heard += (heard.empty() ? "" : ", ") + line;
    }
    EXPECT_EQ(heard, c.heard) << c.what;
  }
  server.Key({}, XK_Pause);
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace platform::display
