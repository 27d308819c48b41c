// Contrast ratios of known pairs, and the choice of a colour that reads on
// one or more faces.
#include <gtest/gtest.h>

#include "platform/gdi/color_contrast.h"

namespace color_contrast_test {

using platform::ContrastRatio;
using platform::LeastContrast;
using platform::ReadableColor;

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kLightBlue = RGB(166, 202, 240), kSilver = RGB(192, 192, 192), kNavy = RGB(10, 36, 106);

TEST(ColorContrast, RatiosOfKnownPairs) {
  const struct {
    COLORREF a, b;
    double ratio;
  } kPairs[] = {
      {kBlack, kWhite, 21.0},               // the most there is
      {kWhite, kBlack, 21.0},               // in either order
      {kSilver, kSilver, 1.0},              // a colour on itself
      {kWhite, kLightBlue, 1.70},           // white on the light caption: unreadable
      {kBlack, kLightBlue, 12.33},          // black on it
      {kWhite, kNavy, 14.25},               // white on navy
      {RGB(212, 208, 200), kSilver, 1.18},  // the grey caption text on silver
  };
  for (const auto& p : kPairs)
    EXPECT_NEAR(ContrastRatio(p.a, p.b), p.ratio, 0.01) << std::hex << p.a << " on " << p.b;
}

TEST(ColorContrast, TheFirstCandidateThatReadsOnEveryFaceIsTaken) {
  const COLORREF light[] = {kLightBlue, kSilver}, dark[] = {kNavy}, both[] = {kLightBlue, kNavy};
  const struct {
    const char* what;
    const COLORREF* faces;
    int count;
    COLORREF expected;
  } kCases[] = {
      {"white on light faces gives way to black", light, 2, kBlack},
      {"white stays on a dark face", dark, 1, kWhite},
      {"no face: the first candidate", nullptr, 0, kWhite},
      // Neither reads on both ends of a light-to-navy face: the better one.
      {"the best least contrast when none reads", both, 2, kWhite},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ReadableColor({kWhite, kBlack}, c.faces, c.count), c.expected) << c.what;
  EXPECT_NEAR(LeastContrast(kWhite, both, 2), 1.70, 0.01);
}

}  // namespace color_contrast_test
