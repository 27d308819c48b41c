// The login's fade-in: the window's alpha climbs in steps of 50 to 255.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_api.h"

namespace {

std::vector<int> g_applied;
BOOL WINAPI RecordAlpha(HWND, COLORREF, BYTE alpha, DWORD flags) {
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
  g_applied.push_back(alpha);
  return TRUE;
}
BOOL WINAPI RefuseAlpha(HWND, COLORREF, BYTE, DWORD) { return FALSE; }

TEST(FadeIn, StepsOf50UpTo255) {
  PFN_SetLayeredWindowAttributes saved = g_pfnSetLayeredWindowAttributes;
  g_pfnSetLayeredWindowAttributes = RecordAlpha;
  g_applied.clear();
  BYTE alpha = 0;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(FadeInStep(nullptr, &alpha));
  EXPECT_EQ(g_applied, (std::vector<int>{50, 100, 150, 200, 250, 255}));
  alpha = 205;
  g_applied.clear();
  FadeInStep(nullptr, &alpha);
  EXPECT_EQ(alpha, 255);
  EXPECT_EQ(g_applied, (std::vector<int>{255}));

  // A window that refuses its alpha cannot fade; without the function
  // nothing moves.
  g_pfnSetLayeredWindowAttributes = RefuseAlpha;
  alpha = 0;
  EXPECT_FALSE(FadeInStep(nullptr, &alpha));
  g_pfnSetLayeredWindowAttributes = nullptr;
  alpha = 0;
  EXPECT_FALSE(FadeInStep(nullptr, &alpha));
  EXPECT_EQ(alpha, 0);
  g_pfnSetLayeredWindowAttributes = saved;
}

}  // namespace
