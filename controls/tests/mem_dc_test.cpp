/*
 * Checks that a memory device context keeps one bitmap at a time. Creating it again deletes the
 * earlier handles, and releasing it deletes the last ones. Raw handles are saved before each step,
 * since the object has dropped them afterwards.
 */
#include "controls/mem_dc.h"

#include <gtest/gtest.h>

#include "platform/afx/afx_win.h"

namespace {

TEST(MemoryDC, CreateTwiceLeavesOneSurfaceOfTheSecondSize) {
  CClientDC screen(static_cast<CWnd*>(nullptr));
  CMemoryDC mem;
  EXPECT_FALSE(mem.IsCreated());

  ASSERT_TRUE(mem.Create(&screen, 40, 30));
  const HDC firstDC = mem.m_hDC;
  const HGDIOBJ firstBitmap = mem.Bitmap().GetSafeHandle();
  ASSERT_NE(firstDC, nullptr);
  ASSERT_NE(firstBitmap, nullptr);
  // The bitmap is selected: drawing reaches it.
  mem.FillSolidRect(0, 0, 40, 30, RGB(10, 20, 30));
  EXPECT_EQ(mem.GetPixel(39, 29), RGB(10, 20, 30));

  ASSERT_TRUE(mem.Create(&screen, 70, 50));
  // GetObjectType gives 0 for a handle that names no GDI object any more, so the first pair was
  // deleted, not leaked.
  EXPECT_EQ(GetObjectType(firstDC), 0u);
  EXPECT_EQ(GetObjectType(firstBitmap), 0u);
  BITMAP bm{};
  ASSERT_NE(mem.Bitmap().GetBitmap(&bm), 0);
  EXPECT_EQ(bm.bmWidth, 70);
  EXPECT_EQ(bm.bmHeight, 50);
  EXPECT_EQ(mem.Width(), 70);
  EXPECT_EQ(mem.Height(), 50);
  EXPECT_EQ(::GetCurrentObject(mem.m_hDC, OBJ_BITMAP), mem.Bitmap().GetSafeHandle());

  const HDC secondDC = mem.m_hDC;
  const HGDIOBJ secondBitmap = mem.Bitmap().GetSafeHandle();
  mem.Release();
  EXPECT_FALSE(mem.IsCreated());
  EXPECT_EQ(mem.m_hDC, nullptr);
  EXPECT_EQ(GetObjectType(secondDC), 0u);
  EXPECT_EQ(GetObjectType(secondBitmap), 0u);
  mem.Release();  // nothing left: harmless
}

TEST(MemoryDC, RefusesAMissingTarget) {
  CMemoryDC mem;
  EXPECT_FALSE(mem.Create(nullptr, 10, 10));
  EXPECT_FALSE(mem.IsCreated());
  // A CDC object with no device context behind it, unlike the null pointer above.
  CDC empty;
  EXPECT_FALSE(mem.Create(&empty, 10, 10));
  EXPECT_EQ(mem.m_hDC, nullptr);
}

}  // namespace
