// The clipboard's text shared with the desktop, through a stand-in for the
// desktop's clipboard: what the program copies reaches it as UTF-8, what
// another program copied is what the program pastes (characters GBK cannot
// hold as the code page gives them), and formats the desktop does not carry
// stay in the process.
#include <cstring>

#include "platform/kernel/globalmem.h"
#include "platform/user/desktop_clipboard.h"
#include "platform/user/tests/wm_fixture.h"

using namespace wmtest;

namespace {

class StandInDesktopBoard : public platform::display::DesktopClipboard {
 public:
  void OfferText(const std::string& utf8) override {
    text = utf8;
    ++offers;
  }
  bool ReadText(std::string* utf8) override {
    if (!readable) return false;
    *utf8 = text;
    return true;
  }
  std::string text;
  int offers = 0;
  bool readable = true;
};

HGLOBAL BlockOf(const void* p, size_t bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes);
  memcpy(GlobalLock(g), p, bytes);
  GlobalUnlock(g);
  return g;
}

HGLOBAL GbkBlock(const std::string& gbk) { return BlockOf(gbk.c_str(), gbk.size() + 1); }
HGLOBAL WideBlock(const std::u16string& w) { return BlockOf(w.c_str(), (w.size() + 1) * sizeof(WCHAR)); }

class DesktopClipboardTest : public WmTest {
 protected:
  void SetUp() override {
    WmTest::SetUp();
    Clear();
    platform::display::SetDesktopClipboard(&desktop);
    owner = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  }
  void TearDown() override {
    platform::display::SetDesktopClipboard(nullptr);
    Clear();
    WmTest::TearDown();
  }
  static void Clear() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
  }
  // Copies as a program does: empty, set each form, close.
  void Copy(std::vector<std::pair<UINT, HANDLE>> forms) {
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    for (auto& [fmt, h] : forms) ASSERT_TRUE(SetClipboardData(fmt, h));
    ASSERT_TRUE(CloseClipboard());
  }
  static std::string PasteGbk() {
    std::string out = "(none)";
    if (!OpenClipboard(nullptr)) return "(not opened)";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      out = static_cast<const char*>(GlobalLock(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  static std::u16string PasteWide() {
    std::u16string out = u"(none)";
    if (!OpenClipboard(nullptr)) return u"(not opened)";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
      out = static_cast<const WCHAR*>(GlobalLock(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  StandInDesktopBoard desktop;
  HWND owner = nullptr;
};

// UTF-8 spelled out, so the expectations do not go through the compiler's
// narrow character set (GBK).
const std::string kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
const std::string kSmileUtf8 = "\xF0\x9F\x98\x80";             // U+1F600, outside GBK
const std::string kExtAUtf8 = "\xE3\x90\x80";                  // U+3400, outside GBK

TEST_F(DesktopClipboardTest, CopiedTextReachesTheDesktopAsUtf8) {
  struct Case {
    const char* what;
    std::function<std::vector<std::pair<UINT, HANDLE>>()> forms;
    std::string desktop;
  } cases[] = {
      {"GBK", [] { return std::vector<std::pair<UINT, HANDLE>>{{CF_TEXT, GbkBlock("中文 abc")}}; },
       kZhongWenUtf8 + " abc"},
      {"UTF-16 outside GBK",
       [] { return std::vector<std::pair<UINT, HANDLE>>{{CF_UNICODETEXT, WideBlock(u"中文\U0001F600\u3400")}}; },
       kZhongWenUtf8 + kSmileUtf8 + kExtAUtf8},
      {"both forms, as an edit copies: the Unicode one is whole",
       [] {
         return std::vector<std::pair<UINT, HANDLE>>{{CF_TEXT, GbkBlock("中文??")},
                                                     {CF_UNICODETEXT, WideBlock(u"中文\U0001F600")}};
       },
       kZhongWenUtf8 + kSmileUtf8},
      {"line ends", [] { return std::vector<std::pair<UINT, HANDLE>>{{CF_TEXT, GbkBlock("a\r\nb\r\n")}}; },
       "a\nb\n"},
      {"a bitmap alone: no text for the desktop",
       [] { return std::vector<std::pair<UINT, HANDLE>>{{CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr)}}; }, ""},
  };
  for (const Case& c : cases) {
    desktop.text = "what another program copied";
    int offers = desktop.offers;
    Copy(c.forms());
    EXPECT_EQ(desktop.text, c.desktop) << c.what;
    EXPECT_EQ(desktop.offers, offers + 1) << c.what;  // once per copy
  }
  // Text the program copied and the desktop holds is the program's still.
  Copy({{CF_UNICODETEXT, WideBlock(u"中文\U0001F600")}});
  DWORD sequence = GetClipboardSequenceNumber();
  EXPECT_EQ(PasteWide(), u"中文\U0001F600");
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_EQ(GetClipboardSequenceNumber(), sequence);
}

TEST_F(DesktopClipboardTest, TextAnotherProgramCopiedIsPasted) {
  struct Case {
    const char* what;
    std::string desktop;
    std::string gbk;
    std::u16string wide;
  } cases[] = {
      {"GBK characters", kZhongWenUtf8 + " abc", "中文 abc", u"中文 abc"},
      {"outside GBK: '?' in the GBK form, each UTF-16 unit", kZhongWenUtf8 + kSmileUtf8 + kExtAUtf8, "中文???",
       u"中文\U0001F600\u3400"},
      {"line ends", "a\nb\r\nc", "a\r\nb\r\nc", u"a\r\nb\r\nc"},
      {"bytes that are not UTF-8", "a\xFF" "b", "a?b", u"a?b"},
  };
  for (const Case& c : cases) {
    Copy({{CF_TEXT, GbkBlock("the program's own")}});
    desktop.text = c.desktop;
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << c.what;
    EXPECT_EQ(PasteGbk(), c.gbk) << c.what;
    EXPECT_EQ(PasteWide(), c.wide) << c.what;
    EXPECT_EQ(GetClipboardOwner(), nullptr) << c.what;
  }
}

TEST_F(DesktopClipboardTest, FormatsTheDesktopDoesNotCarryStayInTheProcess) {
  UINT rows = RegisterClipboardFormatA("TAMS Rows");
  const char row[] = "1\t2";
  Copy({{CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr)}, {rows, BlockOf(row, sizeof(row))}});
  EXPECT_EQ(desktop.text, "");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_TRUE(IsClipboardFormatAvailable(rows));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardOwner(), owner);

  // A desktop that cannot be read leaves the clipboard as it is.
  desktop.text = "x";
  desktop.readable = false;
  EXPECT_TRUE(IsClipboardFormatAvailable(rows));

  // Another program's copy replaces them: the owner is told.
  desktop.readable = true;
  Log().clear();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_FALSE(IsClipboardFormatAvailable(rows));
  EXPECT_EQ(Count(owner, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(PasteGbk(), "x");

  // Without a desktop clipboard (the headless screen) nothing leaves the
  // process and nothing comes in.
  platform::display::SetDesktopClipboard(nullptr);
  int offers = desktop.offers;
  Copy({{CF_TEXT, GbkBlock("own")}});
  desktop.text = "other";
  EXPECT_EQ(PasteGbk(), "own");
  EXPECT_EQ(desktop.offers, offers);
}

}  // namespace
