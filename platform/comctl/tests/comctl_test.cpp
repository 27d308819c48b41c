/*
 * Checks the common-controls library from a caller's side: its version query, its exports by name
 * and by ordinal, and the registrations run on initialisation. The first two tests look functions
 * up through the module handle, while the last calls the linked functions directly. That one
 * counts callback runs in g_listInits, so it sets the counter to zero before it registers the
 * callback.
 */
#include <gtest/gtest.h>

#include "platform/comctl/commctrl.h"

namespace {

int g_listInits = 0;
void CountListInit() { ++g_listInits; }

TEST(Comctl, DllGetVersionAnswersVersionSix) {
  HMODULE lib = LoadLibraryA("comctl32.dll");
  ASSERT_NE(nullptr, lib);
  auto get = reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(lib, "DllGetVersion")));
  ASSERT_NE(nullptr, get);

  DLLVERSIONINFO v{};
  // cbSize tells the callee which structure it was given: 20 bytes are the five DWORDs of
  // DLLVERSIONINFO, and 32 add a flags DWORD and the 64-bit version. The 24 used below matches
  // neither and must be refused.
  v.cbSize = 20;
  ASSERT_EQ(S_OK, get(&v));
  EXPECT_EQ(6u, v.dwMajorVersion);
  EXPECT_EQ(0u, v.dwMinorVersion);
  EXPECT_EQ(2900u, v.dwBuildNumber);
  EXPECT_EQ((DWORD)DLLVER_PLATFORM_NT, v.dwPlatformID);

  DLLVERSIONINFO2 v2{};
  v2.info1.cbSize = 32;
  ASSERT_EQ(S_OK, get(&v2.info1));
  EXPECT_EQ(6u, v2.info1.dwMajorVersion);
  // The 64-bit version packs four 16-bit fields with the major number on top, hence the shift by
  // 48 here and by 16 for the build.
  EXPECT_EQ(6ull, (v2.ullVersion & DLLVER_MAJOR_MASK) >> 48);
  EXPECT_EQ(2900ull, (v2.ullVersion & DLLVER_BUILD_MASK) >> 16);

  DLLVERSIONINFO bad{};
  bad.cbSize = 24;
  EXPECT_EQ(E_INVALIDARG, get(&bad));
  EXPECT_EQ(E_POINTER, get(nullptr));
}

TEST(Comctl, ExportsAreThoseOfTheLibrary) {
  HMODULE lib = GetModuleHandleA("COMCTL32.dll");
  ASSERT_NE(nullptr, lib);
  for (const char* name : {"InitCommonControlsEx", "ImageList_Create", "ImageList_DrawIndirect", "ImageList_Read",
                           "ImageList_Write", "ImageList_LoadImageA", "ImageList_SetDragCursorImage"})
    EXPECT_NE(nullptr, GetProcAddress(lib, name)) << name;
  // Macros on the platform, not exports.
  for (const char* name : {"ImageList_AddIcon", "ImageList_LoadBitmap", "ImageList_ExtractIcon"})
    EXPECT_EQ(nullptr, GetProcAddress(lib, name)) << name;
  // Ordinal 17 has to lead to the very function the program links to, so addresses are compared.
  EXPECT_EQ(reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&InitCommonControls)),
            GetProcAddress(lib, MAKEINTRESOURCEA(17)));
}

TEST(Comctl, InitialisationRunsEachControlsRegistrationOnce) {
  g_listInits = 0;
  platform::AddCommonControlsInit(ICC_LISTVIEW_CLASSES, &CountListInit);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  // Asking for the tab classes alone must not run a callback registered for the list view.
  EXPECT_EQ(0, g_listInits);
  icc.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES;
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  // A further initialisation must leave the count at 1.
  InitCommonControls();
  EXPECT_EQ(1, g_listInits);
  // The structure is two DWORDs, 8 bytes, so a size of 12 is rejected.
  icc.dwSize = 12;
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

}  // namespace
