// The skinned tab strip on a face image of the test's own, whose tabs have
// transparent top-right corners: which tab a point hits (corners, overlaps,
// the alpha threshold), clicks and the parent's notification, painting of
// the current and the hot tab, caption places, hovering on the fake clock.
#include "controls/down_tab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "controls/tests/page_test_support.h"
#include "platform/kernel/clock.h"
#include "platform/user/display_port.h"

namespace {

// ---- the face image ----

constexpr uint32_t kBackground = 0xFF204080;
constexpr uint32_t kNormal = 0xFF40A040;
constexpr uint32_t kCurrent = 0xFFE0E020;
constexpr uint32_t kHot = 0xFFC04040;
constexpr uint32_t kIconColor = 0xFF0000FF;
constexpr int kFaceW = 49, kFaceH = 20, kTabH = 18;
constexpr int kLeftW = 4, kRightW = 10;
// The looks lie side by side: normal at x 0, current at 16, hot at 32, each
// a left piece (4), a middle piece (1) and a right piece (10).
constexpr int kNormalX = 0, kCurrentX = 16, kHotX = 32, kBackgroundX = 48;
constexpr int kIconW = 8, kIconH = 8;

// In each right piece the top-right corner, x >= 5 and y < 9, is a hole;
// its pixel (6, 0) has alpha 10, and (4, 0) just left of it alpha 11.
// In each left piece the corner x < 2, y < 9 is a hole.
uint32_t FacePixel(int x, int y) {
  if (x >= kBackgroundX) return kBackground;
  const int look = x / 16, local = x % 16;
  const uint32_t color = look == 0 ? kNormal : look == 1 ? kCurrent : kHot;
  if (y >= kTabH || local >= kLeftW + 1 + kRightW) return 0;
  const uint32_t rgb = color & 0x00FFFFFF;
  if (local < kLeftW) return local < 2 && y < 9 ? rgb : color;
  if (local == kLeftW) return color;
  const int r = local - kLeftW - 1;
  if (r == 6 && y == 0) return rgb | 0x0A000000;
  if (r == 4 && y == 0) return rgb | 0x0B000000;
  return r >= 5 && y < 9 ? rgb : color;
}

// ---- a PNG writer (stored deflate blocks) ----

uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// An RGBA image whose pixel (x, y) is argb(x, y).
template <class F>
void WritePng(const std::string& path, int w, int h, F argb) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = argb(x, y);
      raw.insert(raw.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
                             static_cast<uint8_t>(c >> 24)});
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size();) {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    z.insert(z.end(), {static_cast<uint8_t>(last), static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                       static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, header;
  Put32(header, static_cast<uint32_t>(w));
  Put32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
}

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

COLORREF Rgb(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// ---- the strip on a window of its own ----

constexpr int kStripX = 40, kStripY = 60, kStripW = 300, kStripH = 20;
constexpr int kTabW = 60, kOverlap = 8, kFirstX = 5, kTextX = 12, kTextY = 3;

struct Notice {
  WPARAM tab;
  int currentThen;
};
std::vector<Notice> g_notices;
DownTab* g_strip = nullptr;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kDownTabChanged) {
    g_notices.push_back({w, g_strip ? g_strip->m_nCurrent : -1});
    return 1;
  }
  return ::DefWindowProcA(h, m, w, l);
}

class DownTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = HostProc;
      wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      wc.lpszClassName = "DownTabHost";
      return ::RegisterClassA(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    char tmpl[] = "/tmp/tams-downtab-XXXXXX";
    dir_ = mkdtemp(tmpl);
    face_ = dir_ + "/face.png";
    icons_ = dir_ + "/icons.png";
    WritePng(face_, kFaceW, kFaceH, FacePixel);
    WritePng(icons_, 2 * kIconW, kIconH, [](int, int) { return kIconColor; });

    host_ = ::CreateWindowExA(0, "DownTabHost", "page", WS_POPUP | WS_VISIBLE, kStripX, kStripY, 400, 100, nullptr,
                              nullptr, nullptr, nullptr);
    HWND button = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, kStripW, kStripH,
                                    host_, reinterpret_cast<HMENU>(1134), nullptr, nullptr);
    ASSERT_TRUE(strip_.SubclassWindow(button));
    g_strip = &strip_;
    g_notices.clear();
  }
  void TearDown() override {
    g_strip = nullptr;
    strip_.DestroyWindow();
    ::DestroyWindow(host_);
    std::filesystem::remove_all(dir_);
  }

  // `faceReadable` false names a face file that is not there.
  void Skin(bool icons = false, bool faceReadable = true) {
    DownTabLayout layout;
    layout.rcBackground = Gdiplus::Rect(kBackgroundX, 0, 1, kFaceH);
    layout.rcNormalLeft = Gdiplus::Rect(kNormalX, 0, kLeftW, kTabH);
    layout.rcNormalMiddle = Gdiplus::Rect(kNormalX + kLeftW, 0, 1, kTabH);
    layout.rcNormalRight = Gdiplus::Rect(kNormalX + kLeftW + 1, 0, kRightW, kTabH);
    layout.rcCurrentLeft = Gdiplus::Rect(kCurrentX, 0, kLeftW, kTabH);
    layout.rcCurrentMiddle = Gdiplus::Rect(kCurrentX + kLeftW, 0, 1, kTabH);
    layout.rcCurrentRight = Gdiplus::Rect(kCurrentX + kLeftW + 1, 0, kRightW, kTabH);
    layout.rcHotLeft = Gdiplus::Rect(kHotX, 0, kLeftW, kTabH);
    layout.rcHotMiddle = Gdiplus::Rect(kHotX + kLeftW, 0, 1, kTabH);
    layout.rcHotRight = Gdiplus::Rect(kHotX + kLeftW + 1, 0, kRightW, kTabH);
    layout.nTextX = kTextX;
    layout.nTextY = kTextY;
    layout.nOverlap = kOverlap;
    layout.nIconWidth = kIconW;
    layout.nIconHeight = kIconH;
    layout.nFirstX = kFirstX;
    const std::string face = faceReadable ? face_ : dir_ + "/missing.png";
    strip_.SetSkin(Wide(face).c_str(), layout, icons ? Wide(icons_).c_str() : u"");
  }
  void AddThreeTabs(int iconOfSecond = -1) {
    strip_.AddItem(u"ab", kTabW, 0, -1);
    strip_.AddItem(u"ab", kTabW, 1, iconOfSecond);
    strip_.AddItem(u"ab", kTabW, 2, -1);
  }
  static int Start(int i) { return kFirstX + i * (kTabW - kOverlap); }
  void Paint() { strip_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
  COLORREF At(int x, int y) {
    HDC dc = ::GetDC(strip_.m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(strip_.m_hWnd, dc);
    return c;
  }
  void Click(int x, int y) { strip_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  static void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&m);
      ::DispatchMessageA(&m);
    }
  }

  std::string dir_, face_, icons_;
  HWND host_ = nullptr;
  DownTab strip_;
};

TEST_F(DownTabTest, PointsHitTabsAsTheFaceDrawsThem) {
  Skin();
  AddThreeTabs();
  ASSERT_EQ(strip_.m_nCurrent, 0);
  const int rightPiece0 = Start(0) + kTabW - kRightW;  // where tab 0's right piece begins
  const int rightPiece2 = Start(2) + kTabW - kRightW;
  struct Case {
    const char* what;
    int current;
    int x, y;
    int hit;
  };
  const Case cases[] = {
      {"middle of tab 1", 0, Start(1) + 20, 10, 1},
      {"tab 0's hole, tab 1 opaque beneath", 0, rightPiece0 + 8, 3, 1},
      {"below the hole: the overlap goes to the current tab 0", 0, rightPiece0 + 8, 12, 0},
      {"the same point with tab 2 current: the right one of 0 and 1", 2, rightPiece0 + 8, 12, 1},
      {"tab 1's left hole over tab 0's opaque right piece", 2, Start(1), 3, 0},
      {"tab 2's hole with nothing beneath", 0, rightPiece2 + 8, 3, -1},
      {"alpha 11 is opaque", 0, rightPiece2 + 4, 0, 2},
      {"alpha 10 is a hole", 0, rightPiece2 + 6, 0, -1},
      {"left of the first tab", 0, 2, 10, -1},
      {"below the tabs' height", 0, Start(1) + 20, kTabH, -1},
  };
  for (const Case& c : cases) {
    strip_.m_nCurrent = c.current;
    EXPECT_EQ(strip_.HitTest(CPoint(c.x, c.y)), c.hit) << c.what;
  }
}

TEST_F(DownTabTest, ClickingAnotherTabMakesItCurrentThenTellsTheParent) {
  Skin();
  AddThreeTabs();
  Click(Start(0) + 20, 10);  // the current tab
  EXPECT_TRUE(g_notices.empty());
  Click(2, 10);  // no tab
  EXPECT_TRUE(g_notices.empty());
  Click(Start(2) + 20, 10);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].tab, 2u);
  EXPECT_EQ(g_notices[0].currentThen, 2);
  EXPECT_EQ(strip_.m_nCurrent, 2);
  Click(Start(2) + 20, 10);
  EXPECT_EQ(g_notices.size(), 1u);
}

TEST_F(DownTabTest, TheCurrentTabIsDrawnOverItsNeighbours) {
  Skin();
  AddThreeTabs();
  Paint();
  EXPECT_EQ(At(Start(0) + 30, 15), Rgb(kCurrent));  // tab 0 before any click
  EXPECT_EQ(At(Start(1) + 30, 15), Rgb(kNormal));
  EXPECT_EQ(At(Start(1) + 2, 15), Rgb(kCurrent));   // tab 0's right piece over tab 1
  EXPECT_EQ(At(Start(0) + 8, 3), Rgb(kCurrent));
  EXPECT_EQ(At(kStripW - 5, 5), Rgb(kBackground));  // right of the tabs
  EXPECT_EQ(At(Start(2) + kTabW - 2, 3), Rgb(kBackground));  // through tab 2's hole
  Click(Start(1) + 30, 10);
  Paint();
  EXPECT_EQ(At(Start(0) + 30, 15), Rgb(kNormal));
  EXPECT_EQ(At(Start(1) + 30, 15), Rgb(kCurrent));
  EXPECT_EQ(At(Start(1) + 2, 15), Rgb(kCurrent));  // now tab 1's left piece over tab 0
  pagetest::SaveScreen("down_tab.png");
}

TEST_F(DownTabTest, CaptionsStartAtTheTextOffsetOrAfterTheIcon) {
  Skin(true);
  AddThreeTabs(/*iconOfSecond=*/1);
  Paint();
  // The box of black ink in a tab, from its left edge.
  auto inkLeft = [&](int tab) {
    for (int x = Start(tab); x < Start(tab) + kTabW; ++x)
      for (int y = 0; y < kTabH; ++y) {
        COLORREF c = At(x, y);
        if (GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) return x - Start(tab);
      }
    return -1;
  };
  const int plain = inkLeft(2), withIcon = inkLeft(1);
  ASSERT_GE(plain, kTextX);
  EXPECT_LT(plain, kTextX + 4);
  EXPECT_EQ(withIcon - plain, kIconW + 2);
  // The icon at the text point.
  EXPECT_EQ(At(Start(1) + kTextX, kTextY), Rgb(kIconColor));
  EXPECT_EQ(At(Start(1) + kTextX + kIconW - 1, kTextY + kIconH - 1), Rgb(kIconColor));
}

TEST_F(DownTabTest, TheHotLookFollowsTheMouseAndGoesWithinOneTick) {
  platform::FakeClock::Enable({2026, 5, 0, 7, 9, 0, 0, 0});
  Skin();
  AddThreeTabs();
  Paint();
  platform::display::InjectMouseMove(kStripX + Start(1) + 30, kStripY + 10);
  Pump();
  EXPECT_EQ(strip_.GetHotTab(), -1);  // not before the tick
  platform::FakeClock::Advance(50);
  Pump();
  EXPECT_EQ(strip_.GetHotTab(), 1);
  Paint();
  EXPECT_EQ(At(Start(1) + 30, 15), Rgb(kHot));

  platform::display::InjectMouseMove(kStripX + 200, kStripY + 80);
  Pump();
  platform::FakeClock::Advance(50);
  Pump();
  EXPECT_EQ(strip_.GetHotTab(), -1);
  EXPECT_EQ(At(Start(1) + 30, 15), Rgb(kNormal));
  platform::FakeClock::Disable();
}

TEST_F(DownTabTest, NothingIsPaintedWithoutAFace) {
  AddThreeTabs();
  HDC dc = ::GetDC(strip_.m_hWnd);
  RECT all{0, 0, kStripW, kStripH};
  HBRUSH green = ::CreateSolidBrush(RGB(0, 255, 0));
  ::FillRect(dc, &all, green);
  ::DeleteObject(green);
  ::ReleaseDC(strip_.m_hWnd, dc);
  Paint();
  EXPECT_EQ(At(Start(0) + 30, 10), RGB(0, 255, 0));
  EXPECT_EQ(strip_.HitTest(CPoint(Start(0) + 30, 10)), -1);
}

// Without its face image (the program without its skin package) the strip
// is drawn plainly in the system's colours, never left black, and every
// tab is reached by a click on its rectangle.
TEST_F(DownTabTest, WithoutItsFaceImageTheStripIsDrawnPlainlyAndEveryTabAnswers) {
  Skin(/*icons=*/false, /*faceReadable=*/false);
  AddThreeTabs();
  EXPECT_FALSE(strip_.IsSkinned());
  Paint();
  const COLORREF face = ::GetSysColor(COLOR_3DFACE);
  int black = 0;
  for (int y = 0; y < kStripH; ++y)
    for (int x = 0; x < kStripW; ++x) black += At(x, y) == RGB(0, 0, 0) ? 1 : 0;
  // Only lines and captions are dark: far less than a band.
  EXPECT_LT(black, kStripW * kStripH / 5);
  EXPECT_EQ(At(kStripW - 5, 10), face);  // right of the tabs
  // The dark line the tabs hang from, covered by the current tab 0.
  EXPECT_EQ(At(kStripW - 5, 0), ::GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(Start(0) + kTabW / 2, 0), face);
  // Each tab's caption shows as ink at its text offset.
  auto inkIn = [&](int tab) {
    int ink = 0;
    for (int x = Start(tab) + kTextX; x < Start(tab) + kTextX + 16; ++x)
      for (int y = kTextY; y < kTabH - 2; ++y) {
        const COLORREF c = At(x, y);
        ink += GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64 ? 1 : 0;
      }
    return ink;
  };
  for (int tab = 0; tab < 3; ++tab) EXPECT_GT(inkIn(tab), 0) << "caption of tab " << tab;

  struct Case {
    const char* what;
    int x, y;
    int hit;
  };
  const Case cases[] = {
      {"middle of tab 1", Start(1) + kTabW / 2, 10, 1},
      {"middle of tab 2", Start(2) + kTabW / 2, 10, 2},
      {"where 0 and 1 overlap: the current tab 0", Start(1) + 2, 10, 0},
      {"where 1 and 2 overlap: the later tab 2", Start(2) + 2, 10, 2},
      {"left of the first tab", kFirstX - 1, 10, -1},
      {"right of the last tab", Start(2) + kTabW, 10, -1},
      {"below the tabs", Start(1) + kTabW / 2, kTabH, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_.HitTest(CPoint(c.x, c.y)), c.hit) << c.what;

  Click(Start(2) + kTabW / 2, 10);
  ASSERT_EQ(g_notices.size(), 1u);
  EXPECT_EQ(g_notices[0].tab, 2u);
  Paint();
  // Tab 2 now covers the line, tab 0 hangs below it.
  EXPECT_EQ(At(Start(2) + kTabW / 2, 0), face);
  EXPECT_EQ(At(Start(0) + kTabW / 2, 0), ::GetSysColor(COLOR_3DDKSHADOW));
  Click(Start(1) + kTabW / 2, 10);
  ASSERT_EQ(g_notices.size(), 2u);
  EXPECT_EQ(g_notices[1].tab, 1u);
  pagetest::SaveScreen("down_tab_plain.png");
}

}  // namespace
