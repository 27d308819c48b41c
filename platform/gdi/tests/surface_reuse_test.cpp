// Surfaces made right after others were freed: whatever memory the heap
// hands out again, or a mapping of a large surface's own, a new surface
// starts zero-filled, with its own size and stride, and never shares bits
// with a surface still alive. A large new surface is zero without its
// pages being touched: they are taken only where something draws.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>
#include <thread>

#include "platform/gdi/surface.h"

namespace {

bool ReusedBitsAllZero(const platform::Surface& s) {
  for (int y = 0; y < s.height; ++y) {
    const uint8_t* row = s.Row(y);
    for (int x = 0; x < s.stride; ++x)
      if (row[x]) return false;
  }
  return true;
}

void ScribbleOverBits(platform::Surface& s) { std::memset(s.bits, 0xAB, static_cast<size_t>(s.stride) * s.height); }

struct ReuseCase {
  const char* what;
  int firstWidth, firstHeight;   // made, scribbled on and freed
  int secondWidth, secondHeight; // made next
  int bpp;
};

const ReuseCase kReuseCases[] = {
    {"the same size again", 300, 200, 300, 200, 32},
    {"a little smaller", 300, 200, 280, 190, 32},
    {"a little larger than the freed one", 300, 200, 310, 200, 32},
    {"another row layout over the same bytes", 300, 200, 400, 150, 32},
    {"a smaller depth", 640, 480, 640, 480, 24},
    {"too small to be kept", 16, 16, 16, 16, 32},
    {"a window the size of the screen, twice", 1288, 778, 1288, 778, 32},
    {"a page at 300 dpi after a screen-sized window", 1288, 778, 2480, 3508, 32},
    {"a heap-sized surface after a screen-sized one", 1288, 778, 700, 500, 32},
    {"a screen's size again", 1600, 1000, 1600, 1000, 32},
};

TEST(SurfaceReuse, ANewSurfaceStartsZeroFilledWhateverTheFreedOneHeld) {
  for (const ReuseCase& c : kReuseCases) {
    SCOPED_TRACE(c.what);
    {
      auto first = platform::NewSurface(c.firstWidth, c.firstHeight, c.bpp);
      ASSERT_EQ(first->width, c.firstWidth);
      ScribbleOverBits(*first);
    }
    auto second = platform::NewSurface(c.secondWidth, c.secondHeight, c.bpp);
    ASSERT_EQ(second->width, c.secondWidth);
    ASSERT_EQ(second->height, c.secondHeight);
    EXPECT_GE(second->stride, c.secondWidth * c.bpp / 8);
    EXPECT_TRUE(ReusedBitsAllZero(*second));
  }
}

TEST(SurfaceReuse, SurfacesAliveTogetherNeverShareBits) {
  const struct {
    int width, height;
  } sizes[] = {{300, 200}, {1288, 778}};  // on the heap; on mappings of their own
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.width);
    {
      auto freed = platform::NewSurface(size.width, size.height, 32);
      ScribbleOverBits(*freed);
    }
    auto a = platform::NewSurface(size.width, size.height, 32);
    auto b = platform::NewSurface(size.width, size.height, 32);
    ASSERT_NE(a->bits, b->bits);
    const size_t bytes = static_cast<size_t>(a->stride) * a->height;
    EXPECT_TRUE(a->bits + bytes <= b->bits || b->bits + bytes <= a->bits);
    ScribbleOverBits(*a);
    EXPECT_TRUE(ReusedBitsAllZero(*b));
  }
}

// The pages the calling thread has had given to it so far.
long PagesTaken() {
  struct rusage use {};
  getrusage(RUSAGE_THREAD, &use);
  return use.ru_minflt + use.ru_majflt;
}

TEST(SurfaceReuse, ALargeNewSurfaceTakesItsPagesOnlyWhereDrawnOn) {
  constexpr int kWidth = 4096, kHeight = 2048;  // 32 MB
  constexpr long kPages = long(kWidth) * kHeight * 4 / 4096;
  constexpr int kDrawnRows = 16;
  const long before = PagesTaken();
  auto s = platform::NewSurface(kWidth, kHeight, 32);
  ASSERT_EQ(s->width, kWidth);
  ASSERT_EQ(s->height, kHeight);
  for (int y = 0; y < kDrawnRows; ++y) std::memset(s->Row(y), 0x5A, static_cast<size_t>(s->stride));
  const long taken = PagesTaken() - before;
  // The drawn rows' pages and bookkeeping (under the address sanitizer its
  // shadow of the surface, an eighth of it), not the surface's thousands.
  EXPECT_LT(taken, kPages / 4) << "of " << kPages;
  EXPECT_EQ(s->Get(0, kDrawnRows - 1), 0x5A5A5A5Au);
  for (int y : {kDrawnRows, kHeight / 2, kHeight - 1})
    for (int x : {0, kWidth / 2, kWidth - 1}) EXPECT_EQ(s->Get(x, y), 0u) << x << "," << y;
}

// Large surfaces are told onto the heap on the thread whose heap was
// readied for them; another thread's (a compositor's copies) keep mappings
// of their own, which go back to the system with them instead of staying
// at the top of that thread's heap.
TEST(SurfaceReuse, LargeSurfacesComeFromTheHeapOnlyOnTheThreadThatAskedIt) {
  constexpr int kWidth = 1288, kHeight = 778;  // a maximised frame's
  const auto mappedApart = [](const std::shared_ptr<platform::Surface>& s) { return s->external != nullptr; };
  platform::SetLargeSurfacesOnHeap(true);
  bool otherMappedApart = false;
  std::thread other([&] { otherMappedApart = mappedApart(platform::NewSurface(kWidth, kHeight, 32)); });
  other.join();
  const bool hereMappedApart = mappedApart(platform::NewSurface(kWidth, kHeight, 32));
  platform::SetLargeSurfacesOnHeap(false);
  EXPECT_FALSE(hereMappedApart);
  EXPECT_TRUE(otherMappedApart);
  EXPECT_TRUE(mappedApart(platform::NewSurface(kWidth, kHeight, 32)));
}

}  // namespace
