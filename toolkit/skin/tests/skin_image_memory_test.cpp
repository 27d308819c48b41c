// Skin images when memory runs out: the copies that filtering and
// mirroring make cannot be had, and the image goes on drawing its original
// bitmap. The test binary's non-throwing array allocation can be told to
// fail above a size; the bitmap helpers allocate their pixel copies with it.
#include <gtest/gtest.h>

#include <atomic>
#include <new>

#include "platform/kernel/modules.h"
#include "toolkit/skin/skin_image.h"
#include "toolkit/skin/skin_vocabulary.h"
#include "toolkit/skin/tests/skin_fixture.h"

namespace {
std::atomic<size_t> g_failNothrowArraysAbove{0};
}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  const size_t limit = g_failNothrowArraysAbove.load();
  if (limit && size > limit) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

using namespace skintest;

namespace {

class SwapRedAndBlue : public CKTSkinManagerColorFilter {
 public:
  void ApplyFilter(COLORREF& clr) override { clr = RGB(GetBValue(clr), GetGValue(clr), GetRValue(clr)); }
};

struct FailLargeCopies {
  explicit FailLargeCopies(size_t above) { g_failNothrowArraysAbove = above; }
  ~FailLargeCopies() { g_failNothrowArraysAbove = 0; }
};

class SkinImageMemory : public SkinFixture {};

TEST_F(SkinImageMemory, WhenNoCopyCanBeMadeTheOriginalBitmapIsDrawn) {
  Rgba pixels(8, 8, skintest::Argb(200, 255, 0, 0));
  pixels.Fill(0, 0, 4, 8, Opaque(RGB(255, 0, 0)));
  ModuleBuilder module;
  module.Png(u"IMAGE", pixels);
  WriteBytes(Path("image.res"), module.bytes());
  HMODULE h = LoadLibraryExA(Path("image.res").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(h, nullptr);
  TestSkinManager manager;
  CKTSkinImage image(&manager);
  ASSERT_TRUE(image.LoadResource(h, "IMAGE"));
  FreeLibrary(h);
  ASSERT_TRUE(image.IsAlphaImage());
  const HBITMAP original = image.GetBitmap();
  manager.AddColorFilter(new SwapRedAndBlue);

  FailLargeCopies failing(64);  // the 8 x 8 pixel copies need 256 bytes
  Canvas rtl(8, 8, RGB(255, 255, 255), true);
  image.DrawImage(rtl.dc(), RECT{0, 0, 8, 8}, RECT{0, 0, 8, 8}, RECT{0, 0, 0, 0}, (COLORREF)-1,
                  ktSkinSizingStretch, FALSE);
  // Neither filtered nor flipped, but drawn.
  EXPECT_EQ(image.GetBitmap(), original);
  EXPECT_FALSE(image.IsMirrored());
  EXPECT_EQ(rtl.At(0, 4), RGB(255, 0, 0));
  Canvas ltr(8, 8);
  image.DrawImage(ltr.dc(), RECT{0, 0, 8, 8}, RECT{0, 0, 8, 8}, RECT{0, 0, 0, 0}, (COLORREF)-1,
                  ktSkinSizingStretch, FALSE);
  EXPECT_EQ(ltr.At(0, 4), RGB(255, 0, 0));
}

}  // namespace
