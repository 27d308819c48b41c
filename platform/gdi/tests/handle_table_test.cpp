// The handle table as seen from threads that looked a handle up a moment
// before: a handle deleted meanwhile is refused, and a handle value that
// comes round again names the new object, never the one looked up before.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

COLORREF BrushColour(HGDIOBJ h) {
  LOGBRUSH lb{};
  if (GetObjectA(h, sizeof lb, &lb) != (int)sizeof lb) return CLR_INVALID;
  return lb.lbColor;
}

TEST(HandleTable, AHandleDeletedAfterItWasLookedUpIsRefused) {
  HBRUSH hBrush = CreateSolidBrush(RGB(10, 20, 30));
  ASSERT_EQ(BrushColour(hBrush), RGB(10, 20, 30));
  ASSERT_TRUE(DeleteObject(hBrush));
  EXPECT_EQ(GetObjectType(hBrush), 0u);
  EXPECT_EQ(BrushColour(hBrush), CLR_INVALID);
}

TEST(HandleTable, AHandleDeletedByAnotherThreadIsRefusedHere) {
  HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_EQ(BrushColour(hBrush), RGB(1, 2, 3));
  std::thread other([hBrush] { DeleteObject(hBrush); });
  other.join();
  EXPECT_EQ(GetObjectType(hBrush), 0u);
}

TEST(HandleTable, AHandleValueThatComesRoundAgainNamesTheNewObject) {
  HBRUSH hFirst = CreateSolidBrush(RGB(0, 0, 1));
  ASSERT_EQ(BrushColour(hFirst), RGB(0, 0, 1));
  ASSERT_TRUE(DeleteObject(hFirst));
  // A freed slot is the next one given out, under a new generation, until
  // the generations wrap and the first value is handed out again.
  constexpr int kMostTries = 1000;
  HBRUSH hAgain = nullptr;
  for (int i = 2; i < kMostTries && !hAgain; ++i) {
    const COLORREF clr = RGB(0, i / 256, i % 256);
    HBRUSH h = CreateSolidBrush(clr);
    ASSERT_EQ(BrushColour(h), clr);
    if (h == hFirst) {
      hAgain = h;
      break;
    }
    ASSERT_TRUE(DeleteObject(h));
  }
  ASSERT_NE(hAgain, nullptr) << "the first handle's value never came round again";
  EXPECT_NE(BrushColour(hAgain), RGB(0, 0, 1));
  EXPECT_EQ(GetObjectType(hAgain), (DWORD)OBJ_BRUSH);
  DeleteObject(hAgain);
}

// Many objects alive at once, looked up in turns that make their handles
// share and take over a thread's remembered look-ups: every look-up names
// its own object, and a deleted one is refused whichever handle took its
// place since.
TEST(HandleTable, ManyLiveHandlesEachNameTheirOwnObject) {
  constexpr int kBrushes = 700;  // more than a thread remembers
  std::vector<HBRUSH> brushes;
  for (int i = 0; i < kBrushes; ++i) brushes.push_back(CreateSolidBrush(RGB(i % 256, i / 256, 7)));
  const struct { int nFirst, nStep; } orders[] = {{0, 1}, {kBrushes - 1, -1}, {0, 256}, {3, 255}, {5, 257}};
  for (const auto& order : orders) {
    for (int k = 0, i = order.nFirst; k < kBrushes;
         ++k, i = ((i + order.nStep) % kBrushes + kBrushes) % kBrushes)
      ASSERT_EQ(BrushColour(brushes[static_cast<size_t>(i)]), RGB(i % 256, i / 256, 7))
          << "brush " << i << ", step " << order.nStep;
  }
  for (int i = 0; i < kBrushes; i += 2) ASSERT_TRUE(DeleteObject(brushes[static_cast<size_t>(i)]));
  for (int i = 0; i < kBrushes; ++i) {
    const HBRUSH h = brushes[static_cast<size_t>(i)];
    if (i % 2 == 0) {
      EXPECT_EQ(GetObjectType(h), 0u) << i;
    } else {
      EXPECT_EQ(BrushColour(h), RGB(i % 256, i / 256, 7)) << i;
      DeleteObject(h);
    }
  }
}

// Selecting the object a DC already has changes nothing: deleted while
// selected, it lives until the DC lets it go, however often it was
// selected again, and then leaves the table.
TEST(HandleTable, AnObjectSelectedAgainLeavesWhenTheDcLetsItGo) {
  struct Case {
    const char* what;
    HGDIOBJ (*make)();
  } cases[] = {
      {"pen", [] { return (HGDIOBJ)CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }},
      {"brush", [] { return (HGDIOBJ)CreateSolidBrush(RGB(4, 5, 6)); }},
      {"font", [] { return (HGDIOBJ)CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "TamsTest"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ h = c.make();
    HGDIOBJ old = SelectObject(dc, h);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(SelectObject(dc, h), h);
    EXPECT_EQ(SelectObject(dc, h), h);
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_NE(GetObjectType(h), 0u);  // still selected
    EXPECT_EQ(SelectObject(dc, old), h);
    EXPECT_EQ(GetObjectType(h), 0u);
    DeleteDC(dc);
  }
}

}  // namespace
