/*
 * Tests the theme wrapper without a real theme: first that calls fall back when nothing can be
 * bound, then that fake functions placed in a private table are called by that wrapper alone. The
 * last case expects the composition calls to fail in the same quiet way.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/theme_wrapper.h"

namespace {

// FakeDraw records its handle and call count in these two globals, because a plain function
// pointer carries no state of its own.
HTHEME g_seenTheme = nullptr;
int g_calls = 0;

HRESULT FakeDraw(HTHEME hTheme, HDC, int, int, const RECT*, const RECT*) {
  g_seenTheme = hTheme;
  ++g_calls;
  return S_OK;
}

// The handle is a mere non-null marker; the fakes never dereference it.
HTHEME FakeOpen(HWND, LPCWSTR) { return (HTHEME)(ULONG_PTR)0x1234; }
HRESULT FakeClose(HTHEME) { return S_OK; }
BOOL FakeThemed() { return TRUE; }

TEST(ThemeWrapperTest, NoThemesMeansFallbacks) {
  CKTWinThemeWrapper wrapper;
  EXPECT_EQ(wrapper.OpenThemeData(nullptr, u"TREEVIEW"), nullptr);
  EXPECT_FALSE(wrapper.HasTheme());
  EXPECT_FALSE(wrapper.IsAppThemed());
  EXPECT_FALSE(wrapper.IsThemeActive());
  EXPECT_FALSE(wrapper.IsModernThemeActive());
  RECT rc{0, 0, 4, 4};
  EXPECT_EQ(wrapper.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), E_FAIL);
  COLORREF clr = 0;
  EXPECT_EQ(wrapper.GetThemeColor(0, 0, 3801, &clr), E_FAIL);
  WCHAR name[260], color[260], size[260];
  EXPECT_TRUE(FAILED(wrapper.GetCurrentThemeName(name, 260, color, 260, size, 260)));
}

TEST(ThemeWrapperTest, PrivateTableReplacesEntriesForOneWrapper) {
  CKTWinThemeWrapper skinned, plain;
  // Must come before SetTableEntry, which writes to whatever table the wrapper uses. Without a
  // private one the fakes would land in the shared table and the plain wrapper would call them
  // too.
  skinned.CreatePrivateTable();
  skinned.SetTableEntry(ThemeEntry::OpenThemeData, (void*)&FakeOpen);
  skinned.SetTableEntry(ThemeEntry::CloseThemeData, (void*)&FakeClose);
  skinned.SetTableEntry(ThemeEntry::DrawThemeBackground, (void*)&FakeDraw);
  skinned.SetTableEntry(ThemeEntry::IsAppThemed, (void*)&FakeThemed);
  // Opening rechecks the module; the private entries must survive while the
  // module stays the same.
  HTHEME h = skinned.OpenThemeData(nullptr, u"BUTTON");
  ASSERT_EQ(h, (HTHEME)(ULONG_PTR)0x1234);
  EXPECT_TRUE(skinned.IsAppThemed());
  RECT rc{0, 0, 4, 4};
  g_calls = 0;
  EXPECT_EQ(skinned.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), S_OK);
  // The caller passes no theme handle to DrawThemeBackground; the wrapper puts in the one that
  // OpenThemeData stored.
  EXPECT_EQ(g_seenTheme, h);
  EXPECT_EQ(plain.DrawThemeBackground(nullptr, 1, 1, &rc, nullptr), E_FAIL);
  EXPECT_EQ(g_calls, 1);
  skinned.CloseThemeData();
  EXPECT_FALSE(skinned.HasTheme());
  // FakeThemed is still in the table and would answer TRUE, but without an open handle the wrapper
  // answers FALSE before asking it.
  EXPECT_FALSE(skinned.IsAppThemed());
}

TEST(ThemeWrapperTest, CompositionIsAbsent) {
  EXPECT_FALSE(CKTWinDwmWrapper::IsCompositionEnabled());
  EXPECT_EQ(CKTWinDwmWrapper::ExtendFrameIntoClientArea(nullptr, 1, 2, 3, 4), E_FAIL);
  LRESULT r = 0;
  EXPECT_EQ(CKTWinDwmWrapper::DefWindowProc(nullptr, 0, 0, 0, &r), E_FAIL);
  POINT pt{};
  EXPECT_FALSE(CKTWinDwmWrapper::LogicalToPhysicalPoint(nullptr, &pt));
}

}  // namespace
