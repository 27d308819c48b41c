#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/foundation/color_manager.h"

namespace {

COLORREF g_face = 0xC0C0C0;
COLORREF g_text = 0x000000;

COLORREF TestSysColor(int nIndex) {
  switch (nIndex) {
    case COLOR_BTNFACE: return g_face;
    case COLOR_BTNTEXT: return g_text;
    default: return ::GetSysColor(nIndex);
  }
}

class ColorManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CKTColorManager* m = GetColorManager();
    for (int i = 0; i < KT_COLOR_COUNT; ++i) m->SetColor(i, KT_COLOR_NONE);
    g_face = 0xC0C0C0;
    g_text = 0;
    m->SetSystemColorSource(nullptr);
  }
};

TEST_F(ColorManagerTest, BlendUsesPercentBelowHundredAndPerMilleAbove) {
  struct Case { COLORREF a, b; int ratio; COLORREF expected; } cases[] = {
      {0xFFFFFF, 0x000000, 30, 0x4D4D4D},
      {0xFFFFFF, 0x000000, 165, 0x2A2A2A},
      {0x0000FF, 0xFF0000, 50, 0x800080},
      {0x102030, 0x102030, 999, 0x102030},
      {0xFFFFFF, 0x000000, 0, 0x000000},
      {0xFFFFFF, 0x000000, 1000, 0xFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CKTColorManager::BlendColors(c.a, c.b, c.ratio), c.expected) << c.ratio;
}

TEST_F(ColorManagerTest, IndicesAboveTableAreColoursAndOverridesWin) {
  CKTColorManager* m = GetColorManager();
  EXPECT_EQ(m->GetColor(63), 63u);
  EXPECT_EQ(m->GetColor(0x123456), 0x123456u);
  EXPECT_EQ(m->GetColor(0), 0u);
  EXPECT_EQ(m->GetColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
  m->SetColor(0, 0x00FF00);
  EXPECT_EQ(m->GetColor(0), 0x00FF00u);
  int idx[2] = {5, 40};
  COLORREF clr[2] = {0x111111, 0x222222};
  m->SetColors(2, idx, clr);
  EXPECT_EQ(m->GetColor(5), 0x111111u);
  EXPECT_EQ(m->GetColor(40), 0x222222u);
  // Without a visual style the luna table is empty and falls back.
  EXPECT_EQ(m->GetLunaColor(40), 0x222222u);
}

TEST_F(ColorManagerTest, ClassicRefreshDerivesShadesFromSystemColours) {
  CKTColorManager* m = GetColorManager();
  m->RefreshColors();
  EXPECT_EQ(m->GetDetectedSystemTheme(), 0);
  COLORREF face = m->GetColor(15);
  // Index 22 is replaced by the face lightened by 15 per channel.
  EXPECT_EQ(m->GetColor(22), RGB(std::min(GetRValue(face) + 15, 255), std::min(GetGValue(face) + 15, 255),
                                 std::min(GetBValue(face) + 15, 255)));
  EXPECT_EQ(m->GetColor(53), m->GetColor(30));
  EXPECT_EQ(m->GetColor(60), m->GetColor(40));
  COLORREF c31 = m->GetColor(31);
  EXPECT_EQ(m->GetColor(34), RGB(GetRValue(c31) * 3 / 4, GetGValue(c31) * 3 / 4, GetBValue(c31) * 3 / 4));
  // The no-theme gradients.
  EXPECT_EQ((COLORREF)m->grcCaption.clrLight, m->GetColor(16));
  EXPECT_EQ((COLORREF)m->grcDockBar.clrLight, face);
  EXPECT_EQ((COLORREF)m->grcDockBar.clrDark, CKTColorManager::BlendColors(face, m->GetColor(5), 215));
  EXPECT_EQ((COLORREF)m->grcLunaPushed.clrLight, 0x8CD5FFu);
}

TEST_F(ColorManagerTest, CustomBaseColourFeedsLaterRows) {
  CKTColorManager* m = GetColorManager();
  m->SetColor(30, 0x00FF00);
  m->RefreshColors();
  EXPECT_EQ(m->GetColor(53), 0x00FF00u);
  // Step 11: c30 * 50% + c5 * 40% + c13 * 10%.
  COLORREF c5 = m->GetColor(5), c13 = m->GetColor(13);
  int g = 0xFF * 50 / 100 + GetGValue(c5) * 40 / 100 + GetGValue(c13) * 10 / 100;
  EXPECT_EQ(GetGValue(m->GetColor(36)), g);
}

TEST_F(ColorManagerTest, HighContrastSkipsTheBlends) {
  CKTColorManager* m = GetColorManager();
  g_face = 0xFFFFFF;
  g_text = 0x000000;
  m->SetSystemColorSource(TestSysColor);
  EXPECT_EQ(m->GetColor(15), 0xFFFFFFu);
  // The rows of the blend table and the mixed index 36 take the plain
  // system colours.
  EXPECT_EQ(m->GetColor(30), 0xFFFFFFu);
  EXPECT_EQ(m->GetColor(38), 0u);
  EXPECT_EQ(m->GetColor(43), 0u);
  EXPECT_EQ(m->GetColor(36), m->GetColor(13));
  // A grey face is blended.
  g_face = 0xC0C0C0;
  m->RefreshColors();
  EXPECT_EQ(m->GetColor(41), CKTColorManager::BlendColors(0xC0C0C0, m->GetColor(5), 143));
}

TEST_F(ColorManagerTest, DistanceArithmetic) {
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, 0x000000, FALSE, 400));
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, 0x000000, FALSE, 450));
  // A dark first colour doubles the threshold.
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0x000000, 0x202020, FALSE, 40));
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0x000000, 0x202020, TRUE, 40));
  // Ensuring a distance moves the second colour away far enough.
  COLORREF moved = CKTColorManager::EnsureColorDistance(0xC0C0C0, 0xC8C8C8, 50);
  EXPECT_TRUE(CKTColorManager::IsColorDistanceAbove(0xC0C0C0, moved, TRUE, 45));
  // Limiting pulls it back toward the first.
  COLORREF limited = CKTColorManager::LimitColorDistance(0xFFFFFF, 0x000000, 35);
  EXPECT_FALSE(CKTColorManager::IsColorDistanceAbove(0xFFFFFF, limited, TRUE, 36));
}

TEST(PaintManagerColorTest, EffectiveValueAndGradientCopies) {
  CKTPaintManagerColor clr;
  EXPECT_EQ((COLORREF)clr, KT_COLOR_NONE);
  clr.SetStandardValue(0x10);
  EXPECT_EQ((COLORREF)clr, 0x10u);
  clr.SetCustomValue(0x20);
  EXPECT_EQ((COLORREF)clr, 0x20u);
  CKTPaintManagerColorGradient grc(0x1, 0x2);
  grc.SetCustomValue(0x3);
  CKTPaintManagerColorGradient copy;
  copy.CopyFrom(grc);
  EXPECT_EQ(copy.clrLight.GetStandardColor(), 0x3u);
  EXPECT_TRUE(copy.clrLight.IsStandardValue());
  EXPECT_FLOAT_EQ(copy.fGradientFactor, 0.5f);
}

}  // namespace
