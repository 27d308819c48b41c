#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"

namespace {

HFONT TestFont(int height) {
  return CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "TamsTest");
}

}  // namespace

TEST(Text, TestFontHasFixedCells) {
  PixelSurface s(64, 20);
  HFONT f = TestFont(16);
  HGDIOBJ old = SelectObject(s.dc, f);
  SIZE sz;
  ASSERT_TRUE(GetTextExtentPoint32A(s.dc, "abc", 3, &sz));
  EXPECT_EQ(sz.cx, 24);
  EXPECT_EQ(sz.cy, 16);
  // A GBK double-byte character takes two cells.
  ASSERT_TRUE(GetTextExtentPoint32A(s.dc, "a中", 3, &sz));
  EXPECT_EQ(sz.cx, 24);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(s.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 16);
  EXPECT_EQ(tm.tmAveCharWidth, 8);
  SelectObject(s.dc, old);
  DeleteObject(f);
}

TEST(Text, ExtentMatchesDrawnInk) {
  PixelSurface s(80, 20);
  HFONT f = TestFont(16);
  SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 2, 2, "abcd", 4);
  SIZE sz;
  GetTextExtentPoint32A(s.dc, "abcd", 4, &sz);
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) == kBlack) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Boxes are inset one pixel inside each cell.
  EXPECT_EQ(minX, 3);
  EXPECT_EQ(maxX, 2 + sz.cx - 2);
  EXPECT_EQ(minY, 3);
  EXPECT_EQ(maxY, 2 + sz.cy - 2);
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(Text, AlignmentAndOpaqueBackground) {
  PixelSurface s(60, 20);
  HFONT f = TestFont(10);
  SelectObject(s.dc, f);
  SetBkColor(s.dc, kRed);
  SetTextAlign(s.dc, TA_RIGHT | TA_BOTTOM);
  TextOutA(s.dc, 50, 15, "ab", 2);
  // The background cell spans [40, 50) x [5, 15).
  EXPECT_EQ(s.At(40, 5), kRed);
  EXPECT_EQ(s.At(39, 5), kWhite);
  EXPECT_EQ(s.At(49, 14), kRed);
  EXPECT_EQ(s.At(50, 14), kWhite);
  EXPECT_EQ(s.At(41, 6), kBlack);
  SetTextAlign(s.dc, TA_LEFT | TA_TOP | TA_UPDATECP);
  MoveToEx(s.dc, 3, 0, nullptr);
  TextOutA(s.dc, 0, 0, "abc", 3);
  POINT cur;
  GetCurrentPositionEx(s.dc, &cur);
  EXPECT_EQ(cur.x, 3 + 15);
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

TEST(Text, GbkAndWideDrawTheSameGlyphs) {
  PixelSurface a(120, 24), w(120, 24);
  HFONT f = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  SelectObject(a.dc, f);
  SelectObject(w.dc, f);
  TextOutA(a.dc, 2, 2, "客户资料ab", (int)strlen("客户资料ab"));
  TextOutW(w.dc, 2, 2, u"客户资料ab", 6);
  EXPECT_EQ(memcmp(a.bits, w.bits, (size_t)a.w * a.h * 4), 0);
  SIZE sa, sw;
  GetTextExtentPoint32A(a.dc, "客户资料ab", (int)strlen("客户资料ab"), &sa);
  GetTextExtentPoint32W(w.dc, u"客户资料ab", 6, &sw);
  EXPECT_EQ(sa.cx, sw.cx);
  // The face standing for 宋体 keeps its cells: full-width 16, half-width 8.
  EXPECT_EQ(sw.cx, 4 * 16 + 2 * 8);
  EXPECT_EQ(sw.cy, 16);
  EXPECT_LT(a.Count(kWhite), a.w * a.h);  // something was drawn
  char face[LF_FACESIZE];
  GetTextFaceA(a.dc, LF_FACESIZE, face);
  EXPECT_STREQ(face, "宋体");
  SelectObject(a.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(w.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// Text turned to run downward (escapement 2700) with its reference point at
// the top of the cell lies below and left of the point: the glyphs' tops
// face right, the cell reaches one font height to the left.
TEST(Text, TextTurnedToRunDownwardLiesLeftOfItsPoint) {
  PixelSurface s(60, 60);
  HFONT f = CreateFontA(-16, 0, 2700, 900, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  TextOutA(s.dc, 40, 10, "客户", (int)strlen("客户"));
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) != kWhite) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0);
  EXPECT_GE(minX, 40 - 16);
  EXPECT_LE(maxX, 40);
  EXPECT_GE(minY, 10);
  EXPECT_LE(maxY, 10 + 2 * 16);
  SelectObject(s.dc, old);
  DeleteObject(f);
}

// The box of the ink a surface holds, other than white.
RECT InkBox(const PixelSurface& s) {
  RECT r{s.w, s.h, -1, -1};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) != kWhite) {
        r.left = std::min<LONG>(r.left, x), r.right = std::max<LONG>(r.right, x + 1);
        r.top = std::min<LONG>(r.top, y), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

// Text turned a quarter either way is the upright text turned: each
// character keeps its upright advance and its upright size in the cell, so
// the turned run measures and inks as long and as wide as the upright one,
// in every kind of face.
TEST(Text, TurnedTextIsUprightTextTurned) {
  struct Case {
    const char* face;
    int height, weight;
    BYTE charset;
    const char* text;
  } cases[] = {
      {"Tahoma", -11, FW_NORMAL, ANSI_CHARSET, "Customer records 2026"},
      {"Tahoma", -13, FW_BOLD, ANSI_CHARSET, "Wedding album, proofs"},
      {"宋体", -12, FW_NORMAL, GB2312_CHARSET, "婚纱摄影 Studio 12"},
      {"宋体", -16, FW_BOLD, GB2312_CHARSET, "客户管理 abc"},
  };
  for (const Case& c : cases) {
    const int length = (int)strlen(c.text);
    PixelSurface upright(340, 340);
    HFONT f = CreateFontA(c.height, 0, 0, 0, c.weight, 0, 0, 0, c.charset, 0, 0, 0, 0, c.face);
    HGDIOBJ old = SelectObject(upright.dc, f);
    SetBkMode(upright.dc, TRANSPARENT);
    SIZE want{};
    ASSERT_TRUE(GetTextExtentPoint32A(upright.dc, c.text, length, &want));
    TextOutA(upright.dc, 10, 120, c.text, length);
    const RECT ink = InkBox(upright);
    SelectObject(upright.dc, old);
    DeleteObject(f);
    for (int turn : {900, 2700}) {
      PixelSurface turned(340, 340);
      HFONT t = CreateFontA(c.height, 0, turn, turn, c.weight, 0, 0, 0, c.charset, 0, 0, 0, 0, c.face);
      old = SelectObject(turned.dc, t);
      SetBkMode(turned.dc, TRANSPARENT);
      SIZE got{};
      ASSERT_TRUE(GetTextExtentPoint32A(turned.dc, c.text, length, &got));
      TextOutA(turned.dc, 170, 170, c.text, length);
      const RECT turnedInk = InkBox(turned);
      EXPECT_NEAR(got.cx, want.cx, 1) << c.face << " " << c.height << " turned " << turn;
      EXPECT_NEAR(turnedInk.bottom - turnedInk.top, ink.right - ink.left, 1)
          << c.face << " " << c.height << " turned " << turn;
      EXPECT_NEAR(turnedInk.right - turnedInk.left, ink.bottom - ink.top, 1)
          << c.face << " " << c.height << " turned " << turn;
      SelectObject(turned.dc, old);
      DeleteObject(t);
    }
  }
}

TEST(Text, DefaultGuiFontIsSongTi12) {
  LOGFONTA lf;
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), (int)sizeof lf);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_STREQ(lf.lfFaceName, "宋体");
}

TEST(Text, ChineseTextToPng) {
  PixelSurface s(320, 72, RGB(255, 255, 240));
  HFONT f = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HFONT g = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 1, 0, GB2312_CHARSET, 0, 0, 0, 0, "Tahoma");
  SelectObject(s.dc, f);
  SetBkMode(s.dc, TRANSPARENT);
  SetTextColor(s.dc, RGB(160, 0, 0));
  TextOutA(s.dc, 8, 6, "婚纱摄影客户管理", (int)strlen("婚纱摄影客户管理"));
  SelectObject(s.dc, g);
  SetTextColor(s.dc, RGB(0, 0, 128));
  TextOutA(s.dc, 8, 44, "会员卡 积分 ABC 123", (int)strlen("会员卡 积分 ABC 123"));
  const char* dir = getenv("TMPDIR");
  std::string path = std::string(dir ? dir : "/tmp") + "/gdi-chinese-test.png";
  EXPECT_TRUE(platform::SaveSurfacePng(s.bmp, path.c_str()));
  HBITMAP back = platform::LoadPngBitmap(path.c_str());
  ASSERT_NE(back, nullptr);
  BITMAP bm;
  GetObjectA(back, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 320);
  EXPECT_EQ(bm.bmHeight, 72);
  const uint32_t* px = static_cast<const uint32_t*>(bm.bmBits);
  EXPECT_EQ(px[0] & 0xFFFFFF, s.bits[0] & 0xFFFFFF);
  DeleteObject(back);
  if (getenv("TAMS_GDI_PNG")) platform::SaveSurfacePng(s.bmp, getenv("TAMS_GDI_PNG"));
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
  DeleteObject(g);
}

// How many units fit and the extent after each unit, in the narrow form
// (units are bytes) and the wide form (units are UTF-16 units, a character
// outside the basic plane taking two). The test face's cells: 8 for a
// half-width character, 16 for a full-width one.
TEST(Text, ExtentsPerUnitAndFit) {
  PixelSurface s(16, 16);
  HFONT f = TestFont(16);
  SelectObject(s.dc, f);
  struct Case {
    const char* name;
    const char* narrow;    // or null
    const char16_t* wide;  // or null
    int maxExtent, fit, cx;
    std::vector<int> dx;
  } cases[] = {
      {"narrow, a half- and a full-width character", "a中b", nullptr, 20, 1, 32, {8, 24, 24, 32}},
      {"narrow, all fit", "ab", nullptr, 16, 2, 16, {8, 16}},
      {"narrow, none fit", "中a", nullptr, 15, 0, 24, {16, 16, 24}},
      {"wide", nullptr, u"a中b", 24, 2, 32, {8, 24, 32}},
      {"wide, a surrogate pair", nullptr, u"a\U00020000b", 24, 3, 32, {8, 24, 24, 32}},
      {"wide, a lone trail unit counts alone", nullptr, u"a\xDC00", 100, 2, 16, {8, 16}},
  };
  for (const Case& c : cases) {
    int fit = -1;
    std::vector<int> dx(c.dx.size() + 1, -1);
    SIZE sz{};
    if (c.narrow)
      ASSERT_TRUE(
          GetTextExtentExPointA(s.dc, c.narrow, (int)strlen(c.narrow), c.maxExtent, &fit, dx.data(), &sz));
    else
      ASSERT_TRUE(GetTextExtentExPointW(s.dc, c.wide, (int)std::char_traits<char16_t>::length(c.wide),
                                        c.maxExtent, &fit, dx.data(), &sz));
    EXPECT_EQ(fit, c.fit) << c.name;
    EXPECT_EQ(sz.cx, c.cx) << c.name;
    EXPECT_EQ(std::vector<int>(dx.begin(), dx.end() - 1), c.dx) << c.name;
    EXPECT_EQ(dx.back(), -1) << c.name << ": written past the last unit";
    SIZE plain{};
    if (c.narrow)
      GetTextExtentPoint32A(s.dc, c.narrow, (int)strlen(c.narrow), &plain);
    else
      GetTextExtentPoint32W(s.dc, c.wide, (int)std::char_traits<char16_t>::length(c.wide), &plain);
    EXPECT_EQ(plain.cx, c.cx) << c.name;
  }
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// One font drawn on several threads at once, each making glyphs the others
// may be making too, half of them through DrawText (which measures and
// draws under one lock): every thread draws the same pixels as one thread
// drawing alone afterwards.
TEST(Text, OneFontDrawnOnSeveralThreadsAtOnce) {
  const std::u16string text = u"婚纱摄影客户管理会员卡积分报表短信 ABCxyz 0123456789 摄影师化妆师门店预约";
  HFONT f = CreateFontA(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  constexpr int kThreads = 4, kW = 560, kH = 20;
  std::vector<std::vector<uint32_t>> drawn(kThreads);
  std::vector<int> widths(kThreads);
  std::mutex m;
  std::condition_variable cv;
  int ready = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      PixelSurface s(kW, kH);
      SelectObject(s.dc, f);
      {
        // All threads start drawing together.
        std::unique_lock<std::mutex> lock(m);
        ++ready;
        cv.notify_all();
        cv.wait(lock, [&] { return ready == kThreads; });
      }
      if (t % 2) {
        RECT r{1, 1, kW, kH};
        DrawTextW(s.dc, text.data(), (int)text.size(), &r, DT_SINGLELINE | DT_NOPREFIX);
      } else {
        TextOutW(s.dc, 1, 1, text.data(), (int)text.size());
      }
      SIZE sz{};
      GetTextExtentPoint32W(s.dc, text.data(), (int)text.size(), &sz);
      widths[t] = sz.cx;
      drawn[t].assign(s.bits, s.bits + kW * kH);
      SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    });
  for (auto& th : threads) th.join();
  PixelSurface alone(kW, kH);
  SelectObject(alone.dc, f);
  TextOutW(alone.dc, 1, 1, text.data(), (int)text.size());
  EXPECT_LT(alone.Count(kWhite), kW * kH);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_TRUE(drawn[t] == std::vector<uint32_t>(alone.bits, alone.bits + kW * kH)) << "thread " << t;
    EXPECT_EQ(widths[t], widths[0]);
  }
  SelectObject(alone.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}
