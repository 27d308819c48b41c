// The screen's changed parts: which rectangles are kept apart, which join,
// and that nothing added is ever lost, even past the list's bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/screen_damage.h"

namespace {

using platform::user::ScreenDamage;

// RECT has no equality operator, so lists are compared as text, which also makes a failure
// readable. The order of the rectangles counts.
std::string DamageText(const std::vector<RECT>& rects) {
  std::string s;
  for (const RECT& r : rects)
    s += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
  return s;
}

// One part must hold the whole of `r`; a rectangle covered only by two parts together counts as
// lost.
bool DamageCovers(const std::vector<RECT>& parts, const RECT& r) {
  for (const RECT& p : parts)
    if (p.left <= r.left && p.top <= r.top && p.right >= r.right && p.bottom >= r.bottom) return true;
  return false;
}

struct DamageCase {
  const char* what;
  std::vector<RECT> added;
  std::vector<RECT> kept;
};

TEST(ScreenDamage, KeepsFarPartsApartAndJoinsNearOnes) {
  // Whether parts join depends on more than touching. The crossing strips overlap but stay two,
  // since their common box would be the whole 1280 by 800 screen, while the two small squares join
  // across a gap of 20. In the three-part case the last rectangle joins the first into
  // {0,0,100,200}, which then touches the second, giving {0,0,100,210}.
  const DamageCase cases[] = {
      {"an empty rectangle changes nothing", {{5, 5, 5, 10}, {9, 9, 3, 20}}, {}},
      {"adjacent list rows join", {{0, 0, 900, 20}, {0, 20, 900, 40}}, {{0, 0, 900, 40}}},
      {"a caret and the taskbar clock stay apart",
       {{10, 10, 12, 26}, {1200, 770, 1270, 790}},
       {{10, 10, 12, 26}, {1200, 770, 1270, 790}}},
      {"a part inside another is dropped", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
      {"a part over others takes their place",
       {{10, 10, 20, 20}, {80, 80, 90, 90}, {0, 0, 100, 100}},
       {{0, 0, 100, 100}}},
      {"a window's old and new place join",
       {{100, 100, 400, 300}, {120, 110, 420, 310}},
       {{100, 100, 420, 310}}},
      {"a join that comes to touch a third part takes it too",
       {{0, 0, 100, 10}, {0, 200, 100, 210}, {0, 10, 100, 200}},
       {{0, 0, 100, 210}}},
      {"two crossing strips stay two",
       {{0, 100, 1280, 120}, {600, 0, 620, 800}},
       {{0, 100, 1280, 120}, {600, 0, 620, 800}}},
      {"small parts a little apart join", {{0, 0, 10, 10}, {30, 0, 40, 10}}, {{0, 0, 40, 10}}},
  };
  for (const DamageCase& c : cases) {
    ScreenDamage damage;
    for (const RECT& r : c.added) damage.Add(r);
    EXPECT_EQ(DamageText(damage.Rects()), DamageText(c.kept)) << c.what;
    EXPECT_EQ(damage.Empty(), c.kept.empty()) << c.what;
  }
}

// Past the bound the closest parts join: the list stays short and every
// rectangle added is still covered.
TEST(ScreenDamage, StaysWithinItsBoundWithoutLosingAPart) {
  ScreenDamage damage;
  std::vector<RECT> added;
  for (int i = 0; i < 60; ++i) {
    // The steps wrap around at different widths and scatter the squares: the first lie at (0,0),
    // (211,97) and (422,194).
    const int x = (i * 211) % 1200, y = (i * 97) % 760;
    added.push_back(RECT{x, y, x + 6, y + 6});
    damage.Add(added.back());
    // Checked after each addition, so that a list which grows too long for a moment also fails.
    ASSERT_LE(damage.Rects().size(), ScreenDamage::kMaxRects) << "after " << i + 1;
  }
  for (const RECT& r : added) EXPECT_TRUE(DamageCovers(damage.Rects(), r)) << DamageText({r});
}

TEST(ScreenDamage, TakesPartsCutToTheScreenAndEmpties) {
  ScreenDamage damage;
  damage.Add(RECT{-50, -50, 10, 10});
  damage.Add(RECT{1270, 790, 1400, 900});
  damage.Add(RECT{2000, 2000, 2100, 2100});
  // The bounds are not cut to the screen: they span all three parts, even the one wholly outside.
  EXPECT_EQ(DamageText({damage.Bounds()}), DamageText({RECT{-50, -50, 2100, 2100}}));
  // Taking cuts each part to the given area: the first loses its negative side, the second ends at
  // 1280 and 800, and the third vanishes.
  EXPECT_EQ(DamageText(damage.Take(RECT{0, 0, 1280, 800})),
            DamageText({RECT{0, 0, 10, 10}, RECT{1270, 790, 1280, 800}}));
  // The part outside the area is dropped too, not kept for a later call.
  EXPECT_TRUE(damage.Empty());
  EXPECT_TRUE(damage.Take(RECT{0, 0, 1280, 800}).empty());
}

}  // namespace
