// The command bar's painting cache and fades: plain buffered paints, the
// cache and its size, redraws that change nothing, the six fade steps on the
// fake clock, fades dropped or clipped by later redraws, a fade whose images
// cannot be made, and the redraw lock.
#include "platform/kernel/clock.h"
#include "toolkit/commandbars/command_bar_animation.h"
#include "toolkit/commandbars/tests/commandbars_fixture.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/themes/paint_manager.h"

namespace cbtest {
namespace {

constexpr COLORREF kOld = RGB(200, 100, 0);
constexpr COLORREF kNew = RGB(0, 100, 200);
constexpr COLORREF kThird = RGB(40, 220, 60);
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// A bar that fills what it is asked to draw with one colour.
class FillBar : public TestBar {
 public:
  COLORREF m_color = kOld;
  std::vector<CRect> m_clips;  // the clip rectangle of each rendering
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override {
    ++m_nPaints;
    m_clips.push_back(rcClipBox);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcFill;
    if (rcFill.IntersectRect(rcClient, rcClipBox)) pDC->FillSolidRect(rcFill, m_color);
  }
};

// The colour a fade step shows between two colours at a weight.
COLORREF Blend(COLORREF clrOld, COLORREF clrNew, int w) {
  auto mix = [w](int o, int n) { return (n * w + o * (255 - w)) >> 8; };
  return RGB(mix(GetRValue(clrOld), GetRValue(clrNew)), mix(GetGValue(clrOld), GetGValue(clrNew)),
             mix(GetBValue(clrOld), GetBValue(clrNew)));
}

class CommandBarAnimationTest : public CommandBarsFixture {
 protected:
  void SetUp() override {
    CommandBarsFixture::SetUp();
    MakeParent(true);
    ASSERT_TRUE(bar.Make(CWnd::FromHandle(parent), ktBarTop, CRect(10, 10, 110, 36)));
    wmtest::Pump();
  }
  void TearDown() override {
    SetCreateBitmap32TestFilter(nullptr);
    if (bar.m_hWnd) bar.DestroyWindow();
    CommandBarsFixture::TearDown();
  }
  CKTCommandBarAnimation* anim() { return bar.GetAnimation(); }
  COLORREF At(int x, int y) {
    CClientDC dc(&bar);
    return ::GetPixel(dc.m_hDC, x, y);
  }
  void Mark(int x, int y) {
    CClientDC dc(&bar);
    ::SetPixel(dc.m_hDC, x, y, kSentinel);
  }
  // Animation on, the whole bar painted into a fresh cache in kOld.
  void StartCached() {
    bar.EnableAnimation(TRUE);
    bar.UpdateWindow();
    ASSERT_NE(anim()->GetCache(), nullptr);
    ASSERT_FALSE(anim()->IsDirty());
    ASSERT_EQ(At(50, 10), kOld);
  }
  void Tick(int ms = CKTCommandBarAnimation::kTimerPeriod) {
    platform::FakeClock::Advance(ms);
    wmtest::Pump();
  }

  FillBar bar;
};

TEST_F(CommandBarAnimationTest, APlainPaintRendersThroughABufferAndKeepsNoCache) {
  // A memory DC the test can read: the paint touches only its rectangle.
  CClientDC screen(&bar);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  LPBYTE bits = nullptr;
  HBITMAP hbm = CreateBitmap32(screen.m_hDC, 100, 26, &bits);
  ASSERT_NE(hbm, nullptr);
  HGDIOBJ old = ::SelectObject(mem.m_hDC, hbm);
  mem.FillSolidRect(0, 0, 100, 26, kSentinel);
  for (int round = 0; round < 2; ++round) {
    bar.m_nPaints = 0;
    anim()->OnPaint(&mem, CRect(20, 0, 60, 26));
    EXPECT_EQ(bar.m_nPaints, 1);
    EXPECT_EQ(::GetPixel(mem.m_hDC, 30, 5), kOld);
    EXPECT_EQ(::GetPixel(mem.m_hDC, 10, 5), kSentinel);
    EXPECT_EQ(::GetPixel(mem.m_hDC, 60, 5), kSentinel);
    EXPECT_EQ(anim()->GetCache(), nullptr);
    EXPECT_FALSE(anim()->IsDirty());
  }
  ::SelectObject(mem.m_hDC, old);
  ::DeleteObject(hbm);

  // A redraw only invalidates, without erasing.
  bar.Redraw(CRect(5, 5, 15, 15));
  EXPECT_TRUE(anim()->IsDirty());
  CRect rcUpdate;
  EXPECT_TRUE(bar.GetUpdateRect(&rcUpdate, FALSE));
  EXPECT_EQ(rcUpdate, CRect(5, 5, 15, 15));
  EXPECT_EQ(anim()->GetFadeCount(), 0);
}

TEST_F(CommandBarAnimationTest, TheCacheServesCleanPaintsAndFollowsTheBarSize) {
  bar.SetAnimationOption(TRUE);  // keep the cache without fading
  bar.m_nPaints = 0;
  bar.m_clips.clear();
  bar.InvalidateRect(CRect(0, 0, 10, 10), FALSE);
  bar.UpdateWindow();
  // No cache yet: the whole client area is rendered into a new one.
  ASSERT_EQ(bar.m_clips, std::vector<CRect>{CRect(0, 0, 100, 26)});
  BITMAP bm = {};
  ::GetObject(anim()->GetCache(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 100);
  EXPECT_EQ(bm.bmHeight, 26);

  // Exposure copies the cache: nothing is rendered again.
  bar.m_color = kNew;
  bar.InvalidateRect(nullptr, FALSE);
  bar.UpdateWindow();
  EXPECT_EQ(bar.m_nPaints, 1);
  EXPECT_EQ(At(50, 10), kOld);

  // A resized bar gets a new cache of its new size at its next paint.
  bar.m_clips.clear();
  bar.SetWindowPos(nullptr, 0, 0, 150, 30, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  bar.InvalidateRect(CRect(0, 0, 5, 5), FALSE);
  bar.UpdateWindow();
  ASSERT_FALSE(bar.m_clips.empty());
  EXPECT_EQ(bar.m_clips.back(), CRect(0, 0, 150, 30));
  ::GetObject(anim()->GetCache(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 150);
  EXPECT_EQ(bm.bmHeight, 30);
  EXPECT_EQ(At(120, 20), kNew);
}

TEST_F(CommandBarAnimationTest, AWholeBarRedrawDropsTheCacheAndNeverFades) {
  StartCached();
  bar.m_color = kNew;
  bar.Redraw(nullptr, TRUE);
  EXPECT_EQ(anim()->GetCache(), nullptr);
  EXPECT_TRUE(anim()->IsDirty());
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_EQ(anim()->GetTimer(), 0u);
  CRect rcUpdate;
  EXPECT_TRUE(bar.GetUpdateRect(&rcUpdate, FALSE));
  EXPECT_EQ(rcUpdate, CRect(0, 0, 100, 26));
  bar.UpdateWindow();
  EXPECT_EQ(At(50, 10), kNew);
  EXPECT_NE(anim()->GetCache(), nullptr);
}

TEST_F(CommandBarAnimationTest, ARedrawOfTheSamePixelsQueuesNothingAndLeavesTheWindowAlone) {
  StartCached();
  Mark(30, 10);
  bar.m_nPaints = 0;
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  EXPECT_EQ(bar.m_nPaints, 1);
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_EQ(anim()->GetTimer(), 0u);
  EXPECT_EQ(At(30, 10), kSentinel);
  CRect rcUpdate;
  EXPECT_FALSE(bar.GetUpdateRect(&rcUpdate, FALSE));
}

TEST_F(CommandBarAnimationTest, AFadeShowsSixStepsFiftyMillisecondsApart) {
  StartCached();
  bar.m_color = kNew;
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  ASSERT_EQ(anim()->GetFadeCount(), 1);
  EXPECT_NE(anim()->GetTimer(), 0u);
  EXPECT_EQ(At(30, 10), Blend(kOld, kNew, 42));  // step 1 at once
  EXPECT_EQ(At(10, 10), kOld);                    // outside the rectangle
  Tick(CKTCommandBarAnimation::kTimerPeriod - 1);
  EXPECT_EQ(At(30, 10), Blend(kOld, kNew, 42));
  Tick(1);
  for (int w : {85, 127, 170, 212}) {
    EXPECT_EQ(At(30, 10), Blend(kOld, kNew, w)) << w;
    Tick();
  }
  // Step 6 copies the cache: the final image, and the timer stops.
  EXPECT_EQ(At(30, 10), kNew);
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_EQ(anim()->GetTimer(), 0u);
  EXPECT_EQ(At(10, 10), kOld);
}

TEST_F(CommandBarAnimationTest, TheBlendWeighsAllFourBytes) {
  const BYTE oldBits[8] = {0, 255, 100, 255, 10, 20, 30, 0};
  const BYTE newBits[8] = {255, 0, 100, 0, 250, 240, 230, 255};
  struct Row {
    int weight;
    BYTE expected[8];
  } rows[] = {
      {0, {0, 254, 99, 254, 9, 19, 29, 0}},
      {42, {41, 212, 99, 212, 49, 56, 62, 41}},
      {255, {254, 0, 99, 0, 249, 239, 229, 254}},
  };
  for (const Row& r : rows) {
    BYTE out[8] = {};
    CKTCommandBarAnimation::AlphaBlendBits(out, oldBits, 2, 1, newBits, r.weight);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(out[i], (newBits[i] * r.weight + oldBits[i] * (255 - r.weight)) >> 8);
      EXPECT_EQ(out[i], r.expected[i]) << r.weight << " byte " << i;
    }
  }
}

TEST_F(CommandBarAnimationTest, LaterRedrawsDropFadesInsideThemAndClipTheOthers) {
  // A new fade over an earlier one wholly inside it replaces it.
  StartCached();
  bar.m_color = kNew;
  bar.Redraw(CRect(20, 0, 40, 26), TRUE);
  bar.m_color = kThird;
  bar.Redraw(CRect(10, 0, 50, 26), TRUE);
  ASSERT_EQ(anim()->GetFadeCount(), 1);
  EXPECT_EQ(anim()->GetFade(0)->rc, CRect(10, 0, 50, 26));
  // One that only overlaps runs on beside it.
  bar.m_color = kNew;
  bar.Redraw(CRect(40, 0, 80, 26), TRUE);
  ASSERT_EQ(anim()->GetFadeCount(), 2);

  // A direct redraw drops the fades inside it and fences off the others.
  bar.m_color = kOld;
  bar.Redraw(CRect(30, 0, 90, 26), FALSE);
  ASSERT_EQ(anim()->GetFadeCount(), 1);
  EXPECT_EQ(anim()->GetFade(0)->rc, CRect(10, 0, 50, 26));
  EXPECT_EQ(anim()->GetFade(0)->exclusions, std::vector<CRect>{CRect(30, 0, 90, 26)});
  EXPECT_EQ(At(35, 10), kOld);
  Tick();
  EXPECT_EQ(At(35, 10), kOld);  // never painted over
  EXPECT_EQ(At(15, 10), Blend(kOld, kThird, 85));
  for (int i = 0; i < 4; ++i) Tick();
  EXPECT_EQ(At(15, 10), kThird);
  EXPECT_EQ(At(35, 10), kOld);
  EXPECT_EQ(anim()->GetTimer(), 0u);
}

TEST_F(CommandBarAnimationTest, WithoutItsImagesAFadeBecomesADirectRedraw) {
  StartCached();
  SetCreateBitmap32TestFilter([](int, int) -> BOOL { return FALSE; });
  bar.m_color = kNew;
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_EQ(anim()->GetTimer(), 0u);
  EXPECT_EQ(At(30, 10), kNew);
  SetCreateBitmap32TestFilter(nullptr);
  // The cache took the new rendering too.
  bar.InvalidateRect(nullptr, FALSE);
  bar.m_color = kThird;
  bar.UpdateWindow();
  EXPECT_EQ(At(30, 10), kNew);
  EXPECT_EQ(At(10, 10), kOld);

  // Only the step image missing: that step is not drawn, the fade goes on.
  bar.m_color = kThird;
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  ASSERT_EQ(anim()->GetFadeCount(), 1);
  SetCreateBitmap32TestFilter([](int, int) -> BOOL { return FALSE; });
  Tick();
  EXPECT_EQ(At(30, 10), Blend(kNew, kThird, 42));  // step 2 left undrawn
  SetCreateBitmap32TestFilter(nullptr);
  Tick();
  EXPECT_EQ(At(30, 10), Blend(kNew, kThird, 127));
}

TEST_F(CommandBarAnimationTest, EachRenderingIntoTheCacheStartsFromAFreshDcState) {
  // A bar that leaves its DC changed after drawing: another colour, origin,
  // mode and clip. What one rendering leaves must not reach the next.
  struct Untidy : FillBar {
    std::vector<COLORREF> textColors;
    std::vector<CPoint> origins;
    void DrawCommandBar(CDC* pDC, CRect rcClipBox) override {
      textColors.push_back(pDC->GetTextColor());
      origins.push_back(pDC->GetViewportOrg());
      FillBar::DrawCommandBar(pDC, rcClipBox);
      pDC->SetTextColor(RGB(9, 9, 9));
      pDC->SetViewportOrg(7, 3);
      pDC->SetBkMode(TRANSPARENT);
      pDC->IntersectClipRect(0, 0, 1, 1);
    }
  };
  bar.DestroyWindow();
  Untidy untidy;
  ASSERT_TRUE(untidy.Make(CWnd::FromHandle(parent), ktBarTop, CRect(10, 10, 110, 36)));
  wmtest::Pump();
  untidy.SetAnimationOption(TRUE);
  untidy.Redraw(CRect(0, 0, 100, 26), FALSE);
  untidy.UpdateWindow();
  const HBITMAP hCache = untidy.GetAnimation()->GetCache();
  ASSERT_NE(hCache, nullptr);
  untidy.m_color = kNew;
  untidy.Redraw(CRect(0, 0, 100, 26), FALSE);
  untidy.UpdateWindow();
  ASSERT_GE(untidy.textColors.size(), 2u);
  EXPECT_EQ(untidy.textColors.back(), untidy.textColors.front());
  EXPECT_EQ(untidy.origins.back(), CPoint(0, 0));
  // The whole second rendering reached the window, not one clipped pixel.
  CClientDC dc(&untidy);
  EXPECT_EQ(::GetPixel(dc.m_hDC, 90, 20), kNew);
  // Destroying the bar really frees its cache bitmap.
  untidy.DestroyWindow();
  EXPECT_EQ(::GetObjectType(hCache), 0u);
}

TEST_F(CommandBarAnimationTest, TheSwitchesTheLockAndDestruction) {
  // The paint manager's switch counts as the bar's own.
  CKTPaintManager* pm = bar.GetPaintManager();
  ASSERT_NE(pm, nullptr);
  EXPECT_FALSE(anim()->IsAnimationEnabled());
  pm->m_bAnimatedRedraw = TRUE;
  EXPECT_TRUE(anim()->IsAnimationEnabled());
  EXPECT_FALSE(bar.IsAnimationEnabled());
  pm->m_bAnimatedRedraw = FALSE;

  StartCached();
  EXPECT_TRUE(bar.IsAnimationEnabled());
  // Under the lock a redraw is only noted.
  bar.m_color = kNew;
  bar.LockRedraw();
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_FALSE(anim()->IsDirty());
  EXPECT_EQ(At(30, 10), kOld);
  EXPECT_EQ(bar.GetDelayedWork(), DWORD(CKTCommandBar::delayRedraw));
  bar.UnlockRedraw();

  // Destroying the window ends the fades and the timer and drops the cache.
  bar.Redraw(CRect(20, 0, 60, 26), TRUE);
  ASSERT_EQ(anim()->GetFadeCount(), 1);
  bar.DestroyWindow();
  EXPECT_EQ(anim()->GetFadeCount(), 0);
  EXPECT_EQ(anim()->GetTimer(), 0u);
  EXPECT_EQ(anim()->GetCache(), nullptr);
}

}  // namespace
}  // namespace cbtest
