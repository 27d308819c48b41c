// The user32 drawing functions: system colours, rectangles, edges and frame
// controls, the replaceable entries and the registered exports.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/tests/gdi_fixture.h"
#include "platform/gdi/userdraw.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"

namespace {

// Lets the checks below name a pixel by its colour index, so that they compare against the scheme
// in force rather than repeat its values.
COLORREF Sys(int i) { return GetSysColor(i); }

// Pins the default scheme index by index. The values are compared as they stand at start, so a
// test that changes a system colour has to put it back.
TEST(SysColor, ClassicSchemeValues) {
  struct {
    int index;
    COLORREF color;
  } expected[] = {
      {COLOR_BTNFACE, RGB(212, 208, 200)},         {COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_HIGHLIGHT, RGB(10, 36, 106)},         {COLOR_ACTIVECAPTION, RGB(10, 36, 106)},
      {COLOR_GRADIENTACTIVECAPTION, RGB(166, 202, 240)}, {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
      {COLOR_GRADIENTINACTIVECAPTION, RGB(192, 192, 192)}, {COLOR_3DSHADOW, RGB(128, 128, 128)},
      {COLOR_3DDKSHADOW, RGB(64, 64, 64)},         {COLOR_3DLIGHT, RGB(212, 208, 200)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},    {COLOR_INFOBK, RGB(255, 255, 225)},
      {COLOR_HOTLIGHT, RGB(0, 0, 128)},            {COLOR_MENU, RGB(212, 208, 200)},
      {COLOR_MENUBAR, RGB(212, 208, 200)},         {COLOR_MENUHILIGHT, RGB(10, 36, 106)},
      {COLOR_APPWORKSPACE, RGB(128, 128, 128)},    {COLOR_DESKTOP, RGB(58, 110, 165)},
      {COLOR_GRAYTEXT, RGB(128, 128, 128)},        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},   {COLOR_INFOTEXT, RGB(0, 0, 0)},
  };
  for (auto& e : expected) EXPECT_EQ(GetSysColor(e.index), e.color) << e.index;
  // Index 31 has no colour and reads as 0, which is also plain black (as COLOR_WINDOWTEXT here);
  // the null brush is what tells the two apart.
  EXPECT_EQ(GetSysColor(31), 0u);
  EXPECT_EQ(GetSysColorBrush(31), nullptr);
}

// A system colour brush is one shared handle: asking twice gives the same one, deleting it reports
// success but leaves it usable, and a colour change shows through it.
TEST(SysColor, BrushesSurviveDeleteAndFollowChanges) {
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_TRUE(DeleteObject(face));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectA(face, sizeof lb, &lb), (int)sizeof lb);
  EXPECT_EQ(lb.lbColor, RGB(212, 208, 200));

  // The hook is a lambda without captures, so its counter has to be static; being static it
  // outlives one run of the test and is set to zero by hand.
  static int hookCalls;
  hookCalls = 0;
  platform::SetSysColorChangeHook([] { ++hookCalls; });
  INT idx[] = {COLOR_BTNFACE};
  COLORREF col[] = {RGB(1, 2, 3)};
  ASSERT_TRUE(SetSysColors(1, idx, col));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
  ASSERT_EQ(GetObjectA(face, sizeof lb, &lb), (int)sizeof lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));  // the same handle shows the new colour
  EXPECT_EQ(hookCalls, 1);
  // The hook and the colours belong to the whole process. Both are put back here, or the tests
  // that expect RGB(212, 208, 200) for the button face would fail after this one.
  platform::SetSysColorChangeHook(nullptr);
  platform::ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
}

TEST(Rects, FillFrameInvertAndFocus) {
  PixelSurface s(20, 12);
  RECT r{2, 2, 8, 6};
  EXPECT_TRUE(FillRect(s.dc, &r, (HBRUSH)(COLOR_HIGHLIGHT + 1)));  // a colour index + 1
  // The rectangle runs from 2 up to 8 and from 2 up to 6, so it covers 6 columns and 4 rows, 24
  // pixels.
  EXPECT_EQ(s.Count(RGB(10, 36, 106)), 6 * 4);
  EXPECT_EQ(s.At(7, 5), RGB(10, 36, 106));
  EXPECT_EQ(s.At(8, 5), kWhite);  // right and bottom edges stay out
  // Neither value names a colour: indices are passed one higher, so 0 would be index -1 and 40
  // would be index 39, past the end of the scheme.
  EXPECT_FALSE(FillRect(s.dc, &r, (HBRUSH)0));
  EXPECT_FALSE(FillRect(s.dc, &r, (HBRUSH)(ULONG_PTR)40));

  s.Fill(kWhite);
  HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
  RECT f{1, 1, 7, 6};
  EXPECT_TRUE(FrameRect(s.dc, &f, black));
  // The frame is 6 wide and 5 high: two full rows of 6, and two columns of 3 between them so that
  // the corners count once, 18 in all.
  EXPECT_EQ(s.Count(kBlack), 2 * 6 + 2 * 3);
  EXPECT_EQ(s.At(3, 3), kWhite);

  // The interior was white and turns black while the black frame turns white, which shows that the
  // whole rectangle is inverted and not just its outline.
  EXPECT_TRUE(InvertRect(s.dc, &f));
  EXPECT_EQ(s.At(3, 3), kBlack);
  EXPECT_EQ(s.At(1, 1), kWhite);

  // The focus rectangle inverts every other pixel of its outline, and a
  // second call takes it away again.
  s.Fill(kWhite);
  RECT fr{2, 2, 12, 8};
  EXPECT_TRUE(DrawFocusRect(s.dc, &fr));
  // The outline of a 10 by 6 rectangle has two rows of 10 and two columns of 4 between them, 28
  // pixels, of which 14 are turned black.
  int outline = 2 * 10 + 2 * 4;
  EXPECT_EQ(s.Count(kBlack), outline / 2);
  EXPECT_NE(s.At(2, 2), s.At(3, 2));
  EXPECT_EQ(s.At(5, 5), kWhite);
  DrawFocusRect(s.dc, &fr);
  EXPECT_EQ(s.Count(kBlack), 0);
}

// Each case draws into the rectangle from (2,2) up to (12,10), whose last pixel is (11,9), and
// samples the pixels that tell the rings, the corners and the flags apart.
TEST(DrawEdgeTest, RingsCornersAndAdjust) {
  struct Px {
    // The colour is a system colour index, or -1 for a pixel that must keep the white background.
    int x, y, color;
  };
  struct Case {
    UINT edge, flags;
    std::vector<Px> px;
  } cases[] = {
      // Outer ring: light on the top and left, dark owning the top-right and
      // bottom-left corners; inner ring one pixel in.
      {EDGE_RAISED, BF_RECT,
       {{2, 2, COLOR_3DLIGHT}, {10, 2, COLOR_3DLIGHT}, {11, 2, COLOR_3DDKSHADOW}, {2, 8, COLOR_3DLIGHT},
        {2, 9, COLOR_3DDKSHADOW}, {11, 9, COLOR_3DDKSHADOW}, {3, 3, COLOR_3DHILIGHT}, {10, 3, COLOR_3DSHADOW},
        {3, 8, COLOR_3DSHADOW}, {4, 4, -1}}},
      {EDGE_RAISED, BF_RECT | BF_SOFT, {{2, 2, COLOR_3DHILIGHT}, {3, 3, COLOR_3DLIGHT}, {11, 9, COLOR_3DDKSHADOW}}},
      {EDGE_SUNKEN, BF_RECT,
       {{2, 2, COLOR_3DSHADOW}, {11, 9, COLOR_3DHILIGHT}, {3, 3, COLOR_3DDKSHADOW}, {10, 8, COLOR_3DLIGHT}}},
      {EDGE_ETCHED, BF_RECT, {{2, 2, COLOR_3DSHADOW}, {3, 3, COLOR_3DHILIGHT}, {10, 8, COLOR_3DSHADOW}}},
      {EDGE_SUNKEN, BF_RECT | BF_MONO, {{2, 2, COLOR_WINDOWFRAME}, {11, 9, COLOR_WINDOWFRAME}, {3, 3, COLOR_WINDOW}}},
      {EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE, {{2, 2, COLOR_BTNSHADOW}, {3, 3, COLOR_BTNFACE}, {5, 5, COLOR_BTNFACE}}},
      {EDGE_RAISED, BF_TOP | BF_LEFT, {{11, 2, COLOR_3DLIGHT}, {2, 9, COLOR_3DLIGHT}, {11, 9, -1}}},
      {BDR_RAISEDINNER, BF_RECT, {{2, 2, COLOR_3DHILIGHT}, {3, 3, -1}}},  // an inner border alone sits outside
  };
  for (const Case& c : cases) {
    PixelSurface s(14, 12);
    RECT r{2, 2, 12, 10};
    ASSERT_TRUE(DrawEdge(s.dc, &r, c.edge, c.flags));
    for (const Px& p : c.px)
      EXPECT_EQ(s.At(p.x, p.y), p.color < 0 ? kWhite : Sys(p.color))
          << "edge " << c.edge << " flags " << c.flags << " at " << p.x << "," << p.y;
  }
  PixelSurface s(14, 12);
  RECT r{2, 2, 12, 10};
  // EDGE_SUNKEN has two rings of one pixel each, so the adjusted rectangle moves in by 2 on each
  // side: left 2 to 4, right 12 to 10, bottom 10 to 8.
  DrawEdge(s.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(r.left, 4);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 8);
  // The adjustment follows the sides drawn: with the top and left alone, left becomes 4 and right
  // stays at 12.
  RECT tl{2, 2, 12, 10};
  DrawEdge(s.dc, &tl, EDGE_SUNKEN, BF_TOPLEFT | BF_ADJUST);
  EXPECT_EQ(tl.left, 4);
  EXPECT_EQ(tl.right, 12);
}

// Counts the pixels of exactly this colour and, if asked, gives the box around them. The box's
// right and bottom are the last matching pixels themselves, so a width is right - left + 1. With
// no match it stays at its start values, left greater than right.
int CountColor(const PixelSurface& s, COLORREF c, RECT* box = nullptr) {
  int n = 0;
  RECT b{99, 99, -1, -1};
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (s.At(x, y) == c) {
        ++n;
        b.left = std::min<LONG>(b.left, x);
        b.top = std::min<LONG>(b.top, y);
        b.right = std::max<LONG>(b.right, x);
        b.bottom = std::max<LONG>(b.bottom, y);
      }
  if (box) *box = b;
  return n;
}

// Edges, frames and fills through a clip of one rectangle and through one
// of several: the pixels inside the clip are those drawn without it, and
// the rest keep the background.
TEST(DrawEdgeTest, ClippedDrawingKeepsToTheClip) {
  constexpr int kW = 40, kH = 30;
  const COLORREF kBack = RGB(1, 2, 3);
  // The shapes are placed to cross the clips below: the edge and the bar reach past the single
  // rectangle, and the button and the bar run into the hole.
  auto draw = [](HDC dc) {
    RECT r{2, 2, 38, 28};
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    RECT b{10, 8, 30, 20};
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    RECT f{5, 22, 35, 26};
    FillRect(dc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
  };
  PixelSurface whole(kW, kH, kBack);
  draw(whole.dc);
  // Each case states one clip twice, as the GDI call that sets it and as a test of a single pixel.
  // The two must agree, with right and bottom edges left out in both.
  struct Case {
    const char* what;
    void (*clip)(HDC);
    bool (*inside)(int x, int y);
  } cases[] = {
      {"one rectangle", [](HDC dc) { IntersectClipRect(dc, 6, 4, 33, 25); },
       [](int x, int y) { return x >= 6 && x < 33 && y >= 4 && y < 25; }},
      {"a rectangle with a hole", [](HDC dc) { ExcludeClipRect(dc, 12, 10, 27, 23); },
       [](int x, int y) { return !(x >= 12 && x < 27 && y >= 10 && y < 23); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PixelSurface s(kW, kH, kBack);
    c.clip(s.dc);
    draw(s.dc);
    // Differing pixels are counted and compared once, so a broken clip gives one failure and not
    // up to 1200.
    int differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differ += s.At(x, y) != (c.inside(x, y) ? whole.At(x, y) : kBack);
    EXPECT_EQ(differ, 0);
  }
}

// Glyphs are recognised by counting black pixels, which works because the shades of the drawn
// edges are not pure black, except for the frame of a pressed button.
TEST(FrameControl, ButtonsGlyphsAndStates) {
  {
    PixelSurface s(13, 13);
    RECT r{0, 0, 13, 13};
    DrawFrameControl(s.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    EXPECT_EQ(s.At(0, 0), Sys(COLOR_3DSHADOW));
    EXPECT_EQ(s.At(12, 12), Sys(COLOR_3DHILIGHT));
    EXPECT_EQ(s.At(1, 1), Sys(COLOR_3DDKSHADOW));
    EXPECT_EQ(CountColor(s, kBlack), 21);  // the check mark
    EXPECT_EQ(s.At(2, 2), kWhite);
    // Red is in none of the colours drawn, so a pixel that is still red afterwards is one the
    // control left alone.
    s.Fill(kRed);
    DrawFrameControl(s.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE);
    EXPECT_EQ(CountColor(s, kBlack), 0);
    EXPECT_EQ(s.At(2, 2), Sys(COLOR_BTNFACE));
    s.Fill(kRed);
    DrawFrameControl(s.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    EXPECT_EQ(CountColor(s, kBlack), 12);  // the dot
    EXPECT_EQ(s.At(0, 0), kRed);           // outside the circle stays
  }
  {
    PixelSurface s(40, 20);
    RECT r{0, 0, 40, 20};
    DrawFrameControl(s.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED | DFCS_ADJUSTRECT);
    EXPECT_EQ(s.At(0, 0), Sys(COLOR_WINDOWFRAME));
    EXPECT_EQ(s.At(1, 1), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(20, 10), Sys(COLOR_BTNFACE));
    // With DFCS_ADJUSTRECT the rectangle comes back as the room inside the border, 2 pixels in
    // from each side: left 0 to 2, bottom 20 to 18.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 18);
  }
  {
    // The close glyph, and its shift by one pixel when pushed.
    PixelSurface s(16, 14);
    RECT r{0, 0, 16, 14};
    DrawFrameControl(s.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    RECT up, down;
    EXPECT_EQ(CountColor(s, kBlack, &up), 26);
    EXPECT_EQ(up.right - up.left + 1, 8);
    EXPECT_EQ(up.bottom - up.top + 1, 7);
    // Drawn over the first button without a refill: the new face has to cover the old glyph, or
    // the box would still begin at up.left.
    DrawFrameControl(s.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
    // Paints over the outermost ring. Left black, it would stretch the box to the whole button and
    // hide the glyph's shift.
    HBRUSH red = CreateSolidBrush(kRed);
    FrameRect(s.dc, &r, red);  // the pressed frame is black too
    DeleteObject(red);
    CountColor(s, kBlack, &down);
    EXPECT_EQ(down.left, up.left + 1);
    EXPECT_EQ(down.top, up.top + 1);
    DrawFrameControl(s.dc, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE);
    EXPECT_EQ(CountColor(s, kBlack), 0);
    EXPECT_EQ(CountColor(s, Sys(COLOR_3DSHADOW)) > 26, true);
  }
  {
    // A scroll arrow is a 7-pixel triangle in a 16-pixel button; menu
    // glyphs are black on white.
    PixelSurface s(16, 16);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(s.dc, &r, DFC_SCROLL, DFCS_SCROLLUP);
    RECT box;
    // The triangle's rows are 1, 3, 5 and 7 pixels, 16 in all, which gives the box 7 wide and 4
    // high.
    EXPECT_EQ(CountColor(s, kBlack, &box), 1 + 3 + 5 + 7);
    EXPECT_EQ(box.right - box.left + 1, 7);
    EXPECT_EQ(box.bottom - box.top + 1, 4);
    DrawFrameControl(s.dc, &r, DFC_MENU, DFCS_MENUCHECK);
    // The menu's check mark has as many pixels as the check box's, 21, and the other 235 of the
    // 256 are white, so no edge is drawn round it.
    EXPECT_EQ(CountColor(s, kBlack), 21);
    EXPECT_EQ(CountColor(s, kWhite), 16 * 16 - 21);
  }
}

// Stands in for GetSysColor with one colour changed. It passes the rest to the original entry;
// calling the public name here would come back through the table to this function without end.
DWORD GreenFace(int i) { return i == COLOR_BTNFACE ? RGB(0, 255, 0) : platform::original::GetSysColor(i); }

TEST(Replaceable, PublicEntriesGoThroughTheTableInternalsDoNot) {
  void* previous = nullptr;
  ASSERT_TRUE(platform::ReplaceFunction("USER32.DLL", "GetSysColor", reinterpret_cast<void*>(&GreenFace), &previous));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0, 255, 0));
  PixelSurface s(10, 10);
  RECT r{0, 0, 10, 10};
  DrawEdge(s.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  EXPECT_EQ(s.At(5, 5), RGB(212, 208, 200));  // the layer itself asked the original
  // The table serves the whole process, so the replacement is taken out before other tests read
  // the button face.
  ASSERT_TRUE(platform::RestoreFunction("USER32.DLL", "GetSysColor"));
  for (const char* name : {"FillRect", "DrawEdge", "DrawFrameControl", "GetSysColorBrush"})
    EXPECT_NE(platform::FindReplaceableSlot("USER32.dll", name), nullptr) << name;
  EXPECT_NE(platform::FindReplaceableSlot("GDI32.dll", "DeleteObject"), nullptr);
}

TEST(Exports, LookedUpByNameAsOnThePinnedSystem) {
  HMODULE msimg = LoadLibraryA("msimg32.dll");
  ASSERT_NE(msimg, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(msimg, "AlphaBlend")), reinterpret_cast<void*>(&AlphaBlend));
  EXPECT_NE(GetProcAddress(msimg, "TransparentBlt"), nullptr);
  // GetModuleHandleA finds modules that are already loaded and loads none, so gdi32 and user32
  // must be present without a LoadLibrary, unlike msimg32 above.
  HMODULE gdi = GetModuleHandleA("gdi32.dll");
  ASSERT_NE(gdi, nullptr);
  EXPECT_NE(GetProcAddress(gdi, "BitBlt"), nullptr);
  EXPECT_NE(GetProcAddress(gdi, "GdiAlphaBlend"), nullptr);
  EXPECT_EQ(GetProcAddress(gdi, "AlphaBlend"), nullptr);  // only msimg32 has that name
  HMODULE user = GetModuleHandleA("user32.dll");
  ASSERT_NE(user, nullptr);
  for (const char* name : {"DrawTextA", "DrawTextExW", "FillRect", "DrawEdge", "LoadImageA", "GetSysColor",
                           "DrawIconEx", "LookupIconIdFromDirectoryEx"})
    EXPECT_NE(GetProcAddress(user, name), nullptr) << name;
}

}  // namespace
