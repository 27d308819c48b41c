// The clipboard shared with the desktop through SDL, on the display ctest
// gives these tests (skipped, saying why, where none could be had). This test binary starts itself
// again as a program with a desktop window; the test process is the other
// program on the desktop, reading and setting SDL's clipboard itself.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/tests/desktop_test_support.h"
#include "platform/kernel/globalmem.h"
#include "platform/user/user.h"

namespace platform::display {
namespace {

constexpr char kClipboardChildVariable[] = "TAMS_SDL_CLIPBOARD_CHILD";

std::string HexOf(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof(two), "%02x", c);
    out += two;
  }
  return out;
}

// UTF-8 spelled out: 婚纱, U+1F600 and U+3400 (both outside GBK).
const std::string kHunShaUtf8 = "\xE5\xA9\x9A\xE7\xBA\xB1";
const std::string kSmileUtf8 = "\xF0\x9F\x98\x80";
const std::string kExtAUtf8 = "\xE3\x90\x80";

// The program: copies text outside GBK, then pastes what the other program
// copied, writing it as hex lines.
TEST(SdlClipboardChild, CopyThenPaste) {
  if (!std::getenv(kClipboardChildVariable)) GTEST_SKIP() << "runs as the program of SdlClipboard.RoundTrip";
  std::string error;
  if (!StartChildDesktop(nullptr, 0, 0, &error)) GTEST_SKIP() << error;
  ASSERT_EQ(ActiveBackend(), Backend::Desktop);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::u16string copied = u"婚纱\U0001F600\u3400\r\nx";
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (copied.size() + 1) * sizeof(WCHAR));
  memcpy(GlobalLock(g), copied.c_str(), (copied.size() + 1) * sizeof(WCHAR));
  GlobalUnlock(g);
  ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, g));
  CloseClipboard();
  std::printf("copied\n");
  std::fflush(stdout);

  char line[64];
  ASSERT_TRUE(std::fgets(line, sizeof(line), stdin));  // the other program copied
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::string gbk, wide;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    gbk = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    auto* w = static_cast<const WCHAR*>(GlobalLock(h));
    for (; *w; ++w) wide += std::to_string(*w) + ",";
    GlobalUnlock(h);
  }
  CloseClipboard();
  std::printf("gbk %s\nwide %s\n", HexOf(gbk).c_str(), wide.c_str());
  std::fflush(stdout);
  Stop();
}

// The program's lines.
bool ClipboardChildLine(const std::string& line) {
  return line == "copied" || line == "nodisplay" || line.rfind("gbk ", 0) == 0 || line.rfind("wide ", 0) == 0;
}

TEST(SdlClipboard, RoundTrip) {
  if (const std::string why = WhyNoDisplay(); !why.empty()) GTEST_SKIP() << "no display: " << why;
  // SDL's events are pumped while the program's lines are awaited, so this
  // process answers the program's requests for the text it owns.
  DesktopChild child(ClipboardChildLine, 20000, [] {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
  });
  ASSERT_TRUE(child.Spawn(kClipboardChildVariable, "SdlClipboardChild.CopyThenPaste"));
  ASSERT_EQ(child.Line(), "copied") << "the program's display did not open";
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();

  // The program's copy, on the desktop as UTF-8 with the desktop's line end.
  char* text = SDL_GetClipboardText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), kHunShaUtf8 + kSmileUtf8 + kExtAUtf8 + "\nx");
  SDL_free(text);

  // Another program's copy, pasted in the program: GBK with "?" for each
  // UTF-16 unit GBK cannot hold, UTF-16 whole.
  ASSERT_EQ(SDL_SetClipboardText((kHunShaUtf8 + kSmileUtf8 + kExtAUtf8 + "\ny").c_str()), 0);
  child.Say("go\n");
  EXPECT_EQ(child.Line(), "gbk " + HexOf("婚纱???\r\ny"));
  std::string wide;
  for (char16_t c : std::u16string(u"婚纱\U0001F600\u3400\r\ny")) wide += std::to_string(c) + ",";
  EXPECT_EQ(child.Line(), "wide " + wide);
  EXPECT_EQ(child.Wait(), 0);
  SDL_Quit();
}

}  // namespace
}  // namespace platform::display
