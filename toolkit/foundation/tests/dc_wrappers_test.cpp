/*
 * Paints into a small white bitmap through scoped DC wrappers and reads pixels back to see what
 * reached it. A buffer is opened in an inner block, drawn on and closed, because its drawing is
 * copied to the target when it is destroyed; the font, pen and brush wrappers are checked at the
 * same point for what they put back. Some tests run one buffer after another so that the later one
 * may meet a bitmap with old content. The last test compares window rectangle helpers with a live
 * window and a destroyed one.
 */
#include <gtest/gtest.h>

#include "toolkit/foundation/dc_wrappers.h"

namespace {

// A memory DC with its own bitmap, filled white so that an untouched pixel differs from both the
// black of an empty buffer and the colours the tests draw.
struct Target {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  explicit Target(int cx = 16, int cy = 16) {
    CDC screen;
    // The bitmap is made compatible with the screen because a new memory DC holds a monochrome
    // bitmap and would yield another. The screen DC is only borrowed: Detach hands it to
    // ReleaseDC, so the CDC destructor does not delete it.
    screen.Attach(::GetDC(nullptr));
    dc.CreateCompatibleDC(&screen);
    bitmap.CreateCompatibleBitmap(&screen, cx, cy);
    ::ReleaseDC(nullptr, screen.Detach());
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, cx, cy, 0xFFFFFF);
  }
  // The bitmap member is destroyed after this body runs, and GDI does not delete a bitmap that is
  // still selected into a DC.
  ~Target() { dc.SelectObject(old); }
};

TEST(BufferDCTest, CopiesOnDestructionUnlessDiscarded) {
  Target t;
  CRect rc(2, 2, 10, 10);
  {
    CKTBufferDC buffer(t.dc, rc);
    buffer.FillSolidRect(&rc, 0x0000FF);
    // Still white while the buffer is open. Colours here are 0x00BBGGRR, so the 0x0000FF drawn is
    // red.
    EXPECT_EQ(t.dc.GetPixel(5, 5), 0xFFFFFFu);
  }
  EXPECT_EQ(t.dc.GetPixel(5, 5), 0x0000FFu);
  EXPECT_EQ(t.dc.GetPixel(1, 1), 0xFFFFFFu);
  {
    CKTBufferDC buffer(t.dc, rc);
    buffer.FillSolidRect(&rc, 0x00FF00);
    buffer.Discard();
  }
  // Red from the first buffer, not green: a discarded buffer leaves the target as it was.
  EXPECT_EQ(t.dc.GetPixel(5, 5), 0x0000FFu);
}

TEST(BufferDCTest, GradientBackgroundAndSnapshot) {
  Target t;
  CRect rc(0, 0, 8, 8);
  {
    // Nothing is drawn in this block, so the colour read afterwards comes from the background
    // passed in. (7, 7) is the last pixel of the rectangle, whose right and bottom edges are
    // exclusive.
    CKTBufferDC buffer(t.dc, rc, CKTPaintManagerColorGradient(0x112233));
  }
  EXPECT_EQ(t.dc.GetPixel(7, 7), 0x112233u);
  t.dc.SetPixel(3, 3, 0x445566);
  {
    CKTBufferDC buffer(t.dc, rc);
    // Without the snapshot the empty buffer would copy black over the pixel set above.
    buffer.TakeSnapshot();
  }
  EXPECT_EQ(t.dc.GetPixel(3, 3), 0x445566u);
}

// Buffers reuse the thread's off-screen bitmaps; each still behaves as a
// fresh bitmap of its own size.
TEST(BufferDCTest, AReusedBufferStartsBlackAndHasTheSizeAskedFor) {
  Target t(120, 90);
  {
    CKTBufferDC big(t.dc, CRect(0, 0, 120, 90));
    big.FillSolidRect(0, 0, 120, 90, 0x0000FF);
    // Leaves a large, red, used bitmap behind while the target stays white.
    big.Discard();
  }
  CRect rc(2, 2, 10, 12);
  {
    CKTBufferDC buffer(t.dc, rc);
    BITMAP bm{};
    ASSERT_TRUE(buffer.GetCurrentBitmap()->GetBitmap(&bm));
    // The size is rc.right by rc.bottom, 10 by 12, and not the rectangle's own 8 by 10, so the
    // target's coordinates work in the buffer unshifted.
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 12);
    CRect clip;
    buffer.GetClipBox(&clip);
    EXPECT_EQ(clip, CRect(0, 0, 10, 12));
    EXPECT_EQ(buffer.GetPixel(5, 5), 0u) << "nothing left from the buffer before";
  }
  // (5, 5) lies inside rc, so the undrawn buffer is copied over it as black; (1, 1) lies outside
  // and keeps its white.
  EXPECT_EQ(t.dc.GetPixel(5, 5), 0u);
  EXPECT_EQ(t.dc.GetPixel(1, 1), 0xFFFFFFu);
}

// Buffers of one size after another, and of other sizes in between: each
// has its own size, starts black and copies out only what it drew.
TEST(BufferDCTest, BuffersOfTheSameSizeAgainStartBlackToo) {
  // The list repeats a size at once and after others, goes up and down in size, and has two
  // rectangles with the same right and bottom but different origins.
  const CRect sizes[] = {CRect(2, 2, 10, 12), CRect(2, 2, 10, 12), CRect(0, 0, 50, 40), CRect(2, 2, 10, 12),
                         CRect(0, 0, 10, 12), CRect(5, 5, 20, 20), CRect(0, 0, 30, 30), CRect(1, 1, 40, 12),
                         CRect(0, 0, 50, 40), CRect(2, 2, 10, 12)};
  Target t(50, 40);
  // Each round draws in a new colour, 0x10, 0x20 and so on, so a pixel left from an earlier round
  // cannot pass for this one's.
  COLORREF clr = 0x000010;
  for (const CRect& rc : sizes) {
    SCOPED_TRACE(testing::Message() << rc.right << "x" << rc.bottom);
    t.dc.FillSolidRect(0, 0, 50, 40, 0xFFFFFF);
    {
      CKTBufferDC buffer(t.dc, rc);
      BITMAP bm{};
      ASSERT_TRUE(buffer.GetCurrentBitmap()->GetBitmap(&bm));
      EXPECT_EQ(bm.bmWidth, rc.right);
      EXPECT_EQ(bm.bmHeight, rc.bottom);
      EXPECT_EQ(buffer.GetPixel(rc.right - 1, rc.bottom - 1), 0u);
      buffer.FillSolidRect(rc.left, rc.top, 1, 1, clr);
    }
    EXPECT_EQ(t.dc.GetPixel(rc.TopLeft()), clr);
    EXPECT_EQ(t.dc.GetPixel(rc.right - 1, rc.bottom - 1), 0u);
    // The first pixel past the corner keeps its white. For the 50 by 40 rectangles that point is
    // off the target bitmap, where GetPixel returns CLR_INVALID.
    EXPECT_EQ(t.dc.GetPixel(rc.right, rc.bottom), rc.right < 50 ? 0xFFFFFFu : CLR_INVALID);
    clr += 0x000010;
  }
}

// What a painter fills first decides whether the reused bitmap is cleared:
// either way, whatever it did not draw on is copied out black.
TEST(BufferDCTest, AReusedBufferCopiesBlackWhereverThePainterDidNotDraw) {
  struct Case {
    const char* what;
    CRect rcFilled;
  } const cases[] = {
      {"everything filled", CRect(0, 0, 40, 30)},
      {"the left half filled", CRect(0, 0, 20, 30)},
      {"nothing filled", CRect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Target t(40, 30);
    {
      CKTBufferDC before(t.dc, CRect(0, 0, 40, 30));
      // Green is expected nowhere below, so any of it in the result is left over from this buffer.
      before.FillSolidRect(0, 0, 40, 30, 0x00FF00);
      before.Discard();
    }
    {
      CKTBufferDC buffer(t.dc, CRect(0, 0, 40, 30));
      buffer.FillSolidRect(c.rcFilled, 0x0000FF);
    }
    // With the left half filled, (5, 5) must be red and (35, 25) black; with the empty rectangle
    // PtInRect fails for both, so both must be black.
    for (CPoint pt : {CPoint(5, 5), CPoint(35, 25)})
      EXPECT_EQ(t.dc.GetPixel(pt), c.rcFilled.PtInRect(pt) ? 0x0000FFu : 0u) << pt.x << "," << pt.y;
  }
}

TEST(BufferDCTest, ABufferOpenedInsideAnotherDrawsOnItsOwnBitmap) {
  Target t(64, 48);
  {
    CKTBufferDC outer(t.dc, CRect(0, 0, 64, 48));
    outer.FillSolidRect(0, 0, 64, 48, 0xFF0000);
    {
      // The outer buffer is the inner one's target, so the inner must close first: its red goes to
      // the outer bitmap and reaches t only when the outer closes.
      CKTBufferDC inner(outer, CRect(10, 10, 20, 20));
      inner.FillSolidRect(10, 10, 10, 10, 0x0000FF);
      EXPECT_EQ(outer.GetPixel(15, 15), 0xFF0000u);
    }
    EXPECT_EQ(outer.GetPixel(15, 15), 0x0000FFu);
    {
      // A third at once, wider than the inner one was.
      CKTBufferDCEx wide(outer, CRect(0, 30, 64, 48));
      // Rows 30 to 47 across the full width, so (63, 47) is the far corner of both this fill and
      // the target.
      wide.FillSolidRect(0, 30, 64, 18, 0x00FF00);
    }
  }
  EXPECT_EQ(t.dc.GetPixel(5, 5), 0xFF0000u);
  EXPECT_EQ(t.dc.GetPixel(15, 15), 0x0000FFu);
  EXPECT_EQ(t.dc.GetPixel(63, 47), 0x00FF00u);
}

TEST(BufferDCExTest, DrawsInTargetCoordinates) {
  Target t;
  {
    CKTBufferDCEx buffer(t.dc, CRect(4, 4, 12, 12));
    buffer.FillSolidRect(4, 4, 8, 8, 0x0000FF);
    // A small green corner inside the red square: a shift of the origin by even one pixel towards
    // the lower right would show at (4, 4).
    buffer.FillSolidRect(4, 4, 2, 2, 0x00FF00);
  }
  EXPECT_EQ(t.dc.GetPixel(4, 4), 0x00FF00u);
  EXPECT_EQ(t.dc.GetPixel(6, 6), 0x0000FFu);
  EXPECT_EQ(t.dc.GetPixel(11, 11), 0x0000FFu);
  EXPECT_EQ(t.dc.GetPixel(12, 12), 0xFFFFFFu);
  EXPECT_EQ(t.dc.GetPixel(3, 3), 0xFFFFFFu);
}

TEST(FontDCTest, RestoresTheFirstFontAndColour) {
  Target t;
  HGDIOBJ before = ::GetCurrentObject(t.dc, OBJ_FONT);
  COLORREF colour = t.dc.GetTextColor();
  CFont a, b;
  a.CreatePointFont(90, "TamsTest");
  b.CreatePointFont(120, "TamsTest");
  {
    CKTFontDC fontDC(&t.dc, &a, 0x0000FF);
    // The second font replaces a, yet the destructor must restore the font found before a was
    // selected.
    fontDC.SetFont(&b);
    fontDC.SetColor(0x00FF00);
    EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), b.GetSafeHandle());
  }
  EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), before);
  EXPECT_EQ(t.dc.GetTextColor(), colour);
  // A null DC is accepted: SetFont then returns null.
  CKTFontDC none(nullptr, &a);
  EXPECT_EQ(none.SetFont(&b), nullptr);
}

// Rows drawn inside a bar's own font selection: a row asking for the font
// already there leaves it, one asking for another puts the bar's back, and
// the bar's selection ends with the DC's first font.
TEST(FontDCTest, AFontAlreadySelectedStaysAndTheFirstComesBack) {
  Target t;
  HGDIOBJ before = ::GetCurrentObject(t.dc, OBJ_FONT);
  CFont bar, bold;
  bar.CreatePointFont(90, "TamsTest");
  bold.CreatePointFont(120, "TamsTest");
  {
    CKTFontDC barFont(&t.dc, &bar);
    for (CFont* row : {&bar, &bold, &bar}) {
      {
        // For the bar rows this font is already selected; for the bold row it is a real change
        // that has to be undone.
        CKTFontDC rowFont(&t.dc, row);
        EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), row->GetSafeHandle());
        // Asking again for what is there, then for the other, then back.
        rowFont.SetFont(row);
        rowFont.SetFont(row == &bar ? &bold : &bar);
        rowFont.SetFont(row);
        EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), row->GetSafeHandle());
      }
      EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), bar.GetSafeHandle());
    }
  }
  EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_FONT), before);
}

TEST(PenBrushDCTest, SelectAndRestore) {
  Target t;
  HGDIOBJ pen = ::GetCurrentObject(t.dc, OBJ_PEN);
  HGDIOBJ brush = ::GetCurrentObject(t.dc, OBJ_BRUSH);
  {
    CKTPenDC p(t.dc, 0x0000FF);
    EXPECT_EQ(p.GetColor(), 0x0000FFu);
    p.SetColor(0x00FF00);
    EXPECT_EQ(p.GetColor(), 0x00FF00u);
    CKTBrushDC b(t.dc, 0x00FF00);
    b.SetColor(0x0000FF);
    // Rectangle draws its outline with the pen and its inside with the brush, so (0, 0) shows the
    // pen colour and (2, 2) the brush colour, each as last set.
    t.dc.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(t.dc.GetPixel(2, 2), 0x0000FFu);
    EXPECT_EQ(t.dc.GetPixel(0, 0), 0x00FF00u);
  }
  EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_PEN), pen);
  EXPECT_EQ(::GetCurrentObject(t.dc, OBJ_BRUSH), brush);
}

TEST(RectHelpersTest, WindowRectanglesOfMissingWindowsAreEmpty) {
  EXPECT_TRUE(CKTZeroRect().IsRectNull());
  // A popup with no border has a client area as large as the window: 30 by 40, with screen edges
  // at 10 + 30 = 40 and 20 + 40 = 60.
  HWND h = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 10, 20, 30, 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  CKTWndScreenRect screen(h);
  EXPECT_EQ(screen, CRect(10, 20, 40, 60));
  CKTWndClientRect client(h);
  EXPECT_EQ(client, CRect(0, 0, 30, 40));
  ::DestroyWindow(h);
  // The handle is now stale, and the helper must give an empty rectangle instead of leftover
  // coordinates.
  EXPECT_TRUE(CKTWndScreenRect(h).IsRectEmpty());
  EXPECT_TRUE(CKTWndClientRect((HWND) nullptr).IsRectEmpty());
}

}  // namespace
