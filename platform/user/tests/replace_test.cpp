// The replaceable-function table: a replacement of DefWindowProc sees the
// default processing of every window, and the original stays callable.
#include "platform/kernel/globalmem.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/originals.h"
#include "platform/user/tests/wm_fixture.h"
#include "platform/user/uxtheme.h"
#include "platform/user/winclass.h"

using namespace wmtest;

namespace {

// Holds the procedure that ReplaceFunction hands back. SkinDefProc forwards through it, so it must
// be set before any message reaches the replacement.
WNDPROC previous = nullptr;
int replacedCalls = 0;

LRESULT CALLBACK SkinDefProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 5) {
    ++replacedCalls;
    // The reply joins both procedures: 77 from here plus the text length from the previous one.
    // With the text "abc" that is 77 + 3 = 80, so 80 proves that the replacement ran and could
    // still call what it replaced.
    return 77 + reinterpret_cast<WNDPROC>(previous)(h, WM_GETTEXTLENGTH, 0, 0);
  }
  return previous(h, m, w, l);
}

// Puts the table back however the test ends, so a repeated run starts clean.
struct RestoreDefWindowProcW {
  ~RestoreDefWindowProcW() { platform::RestoreFunction("user32.dll", "DefWindowProcW"); }
};

TEST_F(WmTest, DefWindowProcReplacementIsReachedAndTheOriginalStillWorks) {
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, u"abc");
  replacedCalls = 0;
  void* prev = nullptr;
  // Declared before the replacement is installed, because a failing ASSERT returns from the test
  // at once and only a destructor still runs then. On the normal path the table is already
  // restored by then, and the second restore's result is ignored.
  RestoreDefWindowProcW restore;
  // The module is named in capitals here and in small letters below: both must find the same
  // entry.
  ASSERT_TRUE(platform::ReplaceFunction("USER32.DLL", "DefWindowProcW", reinterpret_cast<void*>(&SkinDefProc), &prev));
  previous = reinterpret_cast<WNDPROC>(prev);
  EXPECT_EQ(prev, platform::OriginalFunction("user32.dll", "DefWindowProcW"));
  EXPECT_EQ(SendMessageW(w, WM_USER + 5, 0, 0), 80);
  EXPECT_EQ(replacedCalls, 1);
  // The direct call goes around the replacement: the same message gives 0 here, not 80.
  EXPECT_EQ(platform::original::DefWindowProcW(w, WM_USER + 5, 0, 0), 0);  // the layer's own path
  EXPECT_EQ(GetWindowTextLengthW(w), 3);  // default processing still runs through it
  ASSERT_TRUE(platform::RestoreFunction("user32.dll", "DefWindowProcW"));
  EXPECT_EQ(SendMessageW(w, WM_USER + 5, 0, 0), 0);
  // The other entries of this layer are in the table too.
  for (const char* name : {"DefWindowProcA", "CallWindowProcA", "CallWindowProcW", "RegisterClassA", "RegisterClassW",
                           "RegisterClassExA", "RegisterClassExW", "SystemParametersInfoA", "SystemParametersInfoW",
                           "GetSystemMetrics", "AdjustWindowRect", "AdjustWindowRectEx"})
    EXPECT_NE(platform::FindReplaceableSlot("user32.dll", name), nullptr) << name;
  EXPECT_NE(platform::FindReplaceableSlot("uxtheme.dll", "OpenThemeData"), nullptr);
}

TEST_F(WmTest, SubclassingThroughWindowLongAndCallWindowProc) {
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, u"wide");
  // Static because the procedure below is a lambda without captures, the only kind that converts
  // to a plain function pointer, so it cannot reach a local variable.
  static WNDPROC super;
  super = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 9) return 9;
        return CallWindowProcA(super, h, m, wp, lp);
      })));
  EXPECT_EQ(super, &RecordW);
  // Setting the procedure through the A function turns the window into an ANSI one; setting it
  // back through the W function below makes it Unicode again.
  EXPECT_FALSE(IsWindowUnicode(w));
  EXPECT_EQ(SendMessageW(w, WM_USER + 9, 0, 0), 9);
  char buf[16];
  EXPECT_EQ(GetWindowTextA(w, buf, 16), 4);
  EXPECT_STREQ(buf, "wide");
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
  EXPECT_TRUE(IsWindowUnicode(w));
}

TEST_F(WmTest, SystemAnswersWithoutThemesAndWithFixedMetrics) {
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(OpenThemeData(nullptr, u"BUTTON"), nullptr);
  EXPECT_EQ(DrawThemeBackground(nullptr, nullptr, 1, 1, nullptr, nullptr), E_FAIL);
  // No visual-style flag is set, and a skin can answer in its place.
  EXPECT_FALSE(GetThemeSysBool(nullptr, 1001));
  EXPECT_NE(platform::FindReplaceableSlot("uxtheme.dll", "GetThemeSysBool"), nullptr);
  EXPECT_NE(GetProcAddress(GetModuleHandleA("UxTheme.dll"), "GetThemeSysBool"), nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  NONCLIENTMETRICSA ncm{};
  // The size decides whether the structure is accepted: 340 is filled in, while 344, four bytes
  // more, is refused.
  ncm.cbSize = 340;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 340, &ncm, 0));
  EXPECT_EQ(ncm.iCaptionHeight, 18);
  EXPECT_STREQ(ncm.lfMessageFont.lfFaceName, "宋体");
  ncm.cbSize = 344;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 344, &ncm, 0));
  // Starts as TRUE so that the FALSE below can only come from the call.
  BOOL on = TRUE;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETMENUANIMATION, 0, &on, 0));
  EXPECT_FALSE(on);
  RECT work;
  platform::display::SetWorkAreaReservation(0, 0, 0, 30);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The screen is 800 high and 30 are reserved at the bottom, which leaves 770. The reservation
  // outlives the call, so it is cleared right after for later tests.
  EXPECT_EQ(work.bottom, 770);
  platform::display::SetWorkAreaReservation(0, 0, 0, 0);
  RECT r{0, 0, 100, 100};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_CLIENTEDGE);
  EXPECT_EQ(r.left, -6);
  // The borders take 6, the caption 19 and the menu bar, asked for by TRUE, another 19, so the top
  // moves from 0 to -44.
  EXPECT_EQ(r.top, -6 - 19 - 19);
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 6);
}

TEST_F(WmTest, ClipboardTextConvertsBetweenForms) {
  HWND w = Make(0, u"WmTestW", WS_POPUP, 0, 0, 10, 10);
  ASSERT_TRUE(OpenClipboard(w));
  ASSERT_TRUE(EmptyClipboard());
  const char text[] = "婚纱";
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, sizeof(text));
  memcpy(GlobalLock(g), text, sizeof(text));
  GlobalUnlock(g);
  // Once this succeeds the clipboard owns the memory, so the test does not free it.
  ASSERT_TRUE(SetClipboardData(CF_TEXT, g));
  UINT mine = RegisterClipboardFormatA("TAMS Rows");
  EXPECT_GE(mine, 0xC000u);
  // Format names are compared without regard to case, so the same number comes back.
  EXPECT_EQ(RegisterClipboardFormatA("tams rows"), mine);
  char name[32];
  EXPECT_EQ(GetClipboardFormatNameA(mine, name, 32), 9);
  EXPECT_TRUE(CloseClipboard());
  // Only CF_TEXT was stored; the wide form is offered by conversion, and asking for it needs no
  // open clipboard.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  auto* wtext = static_cast<const WCHAR*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  ASSERT_TRUE(wtext);
  EXPECT_EQ(std::u16string(wtext), u"婚纱");
  UINT f = EnumClipboardFormats(0);
  EXPECT_EQ(f, static_cast<UINT>(CF_TEXT));
  CloseClipboard();
}

}  // namespace
