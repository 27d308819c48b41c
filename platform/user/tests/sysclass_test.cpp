// Built-in classes with an ANSI and a wide procedure: the creating call
// decides the window's form, and the class information answers per form.
#include "platform/user/tests/wm_fixture.h"
#include "platform/user/winclass.h"

using namespace wmtest;

namespace {

LRESULT CALLBACK DualA(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return 'A';
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK DualW(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return 'W';
  return DefWindowProcW(h, m, w, l);
}

void RegisterDual() {
  static const bool done = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpszClassName = u"WmDualForms";
    return platform::RegisterSystemClassAW(&wc, &DualA, &DualW) != 0;
  }();
  ASSERT_TRUE(done);
}

TEST_F(WmTest, SystemClassWithBothFormsGivesEachWindowTheCreatorsForm) {
  RegisterDual();
  HWND a = CreateWindowExA(0, "WmDualForms", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND w = Make(0, u"WmDualForms", WS_POPUP, 0, 0, 10, 10);
  HWND d = platform::CreateWindowExWForAnsi(0, u"WmDualForms", u"对话", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                            nullptr, nullptr);
  made_.push_back(a);
  made_.push_back(d);
  ASSERT_TRUE(a && w && d);
  EXPECT_FALSE(IsWindowUnicode(a));
  EXPECT_TRUE(IsWindowUnicode(w));
  EXPECT_FALSE(IsWindowUnicode(d));
  EXPECT_EQ(SendMessageW(a, WM_USER, 0, 0), 'A');
  EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 'W');
  EXPECT_EQ(SendMessageW(d, WM_USER, 0, 0), 'A');
  char title[16] = {};
  GetWindowTextA(d, title, sizeof(title));
  EXPECT_STREQ(title, "对话");
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), &DualW);
  EXPECT_TRUE(platform::IsSystemWindowProc(&DualA));
  EXPECT_TRUE(platform::IsSystemWindowProc(&DualW));
  EXPECT_TRUE(platform::IsSystemClassName(u"wmdualforms"));

  // Each form's class information names its own procedure, so a superclass
  // registered from it keeps the form.
  WNDCLASSA ia{};
  WNDCLASSW iw{};
  ASSERT_TRUE(GetClassInfoA(nullptr, "WmDualForms", &ia));
  ASSERT_TRUE(GetClassInfoW(nullptr, u"WmDualForms", &iw));
  EXPECT_EQ(ia.lpfnWndProc, &DualA);
  EXPECT_EQ(iw.lpfnWndProc, &DualW);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetClassLongPtrA(a, GCLP_WNDPROC)), &DualA);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetClassLongPtrW(a, GCLP_WNDPROC)), &DualW);

  // Either procedure missing is refused.
  WNDCLASSEXW half{};
  half.cbSize = sizeof(half);
  half.lpszClassName = u"WmHalfForms";
  EXPECT_EQ(platform::RegisterSystemClassAW(&half, &DualA, nullptr), 0);
}

// A wide procedure read and put back through the ANSI slot (as a class
// library does when it releases a subclassed window) stays wide: the next
// window of its class still receives its title in UTF-16.
LRESULT CALLBACK WideOnly(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }
LRESULT CALLBACK AnsiSubclass(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(WmTest, AWideProcedurePutBackThroughTheAnsiSlotStaysWide) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &WideOnly;
  wc.lpszClassName = u"WmWideOnly";
  ASSERT_NE(RegisterClassW(&wc), 0);
  HWND first = CreateWindowA("WmWideOnly", "第一", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  LONG_PTR original = GetWindowLongPtrA(first, GWLP_WNDPROC);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(original), &WideOnly);
  SetWindowLongPtrA(first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnsiSubclass));
  SetWindowLongPtrA(first, GWLP_WNDPROC, original);
  EXPECT_TRUE(IsWindowUnicode(first));
  DestroyWindow(first);

  HWND second = CreateWindowA("WmWideOnly", "第二", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(second, nullptr);
  WCHAR title[16] = {};
  GetWindowTextW(second, title, 16);
  EXPECT_EQ(std::u16string(title), u"第二");
  DestroyWindow(second);
  UnregisterClassW(u"WmWideOnly", nullptr);
}

}  // namespace
