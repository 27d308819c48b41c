// CDC over a memory bitmap: the library's own drawing helpers pixel by
// pixel, object selection with typed wrappers, text into strings, size
// conversions; and the window DCs over real windows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/afxwin_gdi.h"
#include "platform/user/user.h"

namespace {

// Checks CDC drawing, selection, text and mapping on a 64 by 64 memory bitmap, then the paint,
// client and window DCs on a real window. The MemDC fixture gives each test a white surface and
// keeps the bitmap it displaced, to be selected back at the end. Compound drawing helpers are
// compared pixel by pixel with a second surface drawn by simpler or fresh calls. In the window
// test the window procedure passes its findings to the test through globals.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class MemDC : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;
  void SetUp() override {
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(MakeSurface(bitmap));
    old = dc.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    // The memory of a new DIB section starts zeroed, which is black, so the white ground has to be
    // painted.
    dc.FillSolidRect(0, 0, kSize, kSize, kWhite);
  }
  void TearDown() override {
    // Members are destroyed in reverse order, bitmap before dc, and GDI does not delete a bitmap
    // that is still selected. The temporary map is emptied afterwards because old may be one of
    // its wrappers.
    dc.SelectObject(old);
    CGdiObject::DeleteTempMap();
  }
  static BOOL MakeSurface(CBitmap& bm) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = kSize;
    // A negative height makes the rows run from top to bottom.
    bi.bmiHeader.biHeight = -kSize;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // Attach hands the handle to bm, which deletes it later. If creation fails the handle is null
    // and the result FALSE.
    return bm.Attach(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  }
  // Reads row by row, so pixel (3, 2) is element 2 * 64 + 3 = 131. GetPixel obeys the clip region
  // and the origin; callers must reset both first.
  std::vector<COLORREF> Pixels(CDC& d) const {
    std::vector<COLORREF> out;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) out.push_back(d.GetPixel(x, y));
    return out;
  }

  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

TEST_F(MemDC, FillSolidRectFillsAndRestoresTheBackgroundColour) {
  dc.SetBkColor(kGreen);
  // Right and bottom are exclusive: the fill covers x 2 to 5 and y 2 to 4.
  dc.FillSolidRect(CRect(2, 2, 6, 5), kRed);
  EXPECT_EQ(dc.GetPixel(2, 2), kRed);
  EXPECT_EQ(dc.GetPixel(5, 4), kRed);
  EXPECT_EQ(dc.GetPixel(6, 2), kWhite);
  EXPECT_EQ(dc.GetPixel(2, 5), kWhite);
  EXPECT_EQ(dc.GetBkColor(), kGreen);
  // Negative extents reach back from the corner.
  dc.FillSolidRect(20, 20, -3, -2, kBlue);
  // From 20 a width of -3 covers x 17 to 19 and a height of -2 covers y 18 to 19; column 20 itself
  // stays untouched.
  EXPECT_EQ(dc.GetPixel(17, 18), kBlue);
  EXPECT_EQ(dc.GetPixel(19, 19), kBlue);
  EXPECT_EQ(dc.GetPixel(20, 19), kWhite);
  EXPECT_EQ(dc.GetPixel(16, 18), kWhite);
}

TEST_F(MemDC, Draw3dRectDrawsOnePixelLinesWithBottomRightCorners) {
  // The box covers x 10 to 14 and y 10 to 13, so the top line is red for four pixels only and the
  // left line for three.
  dc.Draw3dRect(CRect(10, 10, 15, 14), kRed, kBlue);
  const struct {
    int x, y;
    COLORREF c;
  } expected[] = {
      {10, 10, kRed},   {13, 10, kRed},   {14, 10, kBlue},  // top line; its right end belongs to the right side
      {10, 12, kRed},   {10, 13, kBlue},                    // left line; its bottom end belongs to the bottom
      {14, 11, kBlue},  {14, 13, kBlue},  {12, 13, kBlue},  // right and bottom lines
      {11, 11, kWhite}, {13, 12, kWhite},                   // the inside
      {9, 10, kWhite},  {15, 10, kWhite}, {10, 14, kWhite}, {15, 14, kWhite},
  };
  for (const auto& e : expected) EXPECT_EQ(dc.GetPixel(e.x, e.y), e.c) << e.x << "," << e.y;
}

TEST_F(MemDC, Draw3dRectIsItsFourEdgesFilledOneByOne) {
  // The frame in one call against its four edges as separate solid fills:
  // odd sizes, empty and reversed boxes, a clip and a moved origin.
  const struct {
    const char* name;
    CRect rc;
    int clip;  // 0 none, 1 a rectangle cutting the frame
    CPoint origin;
  } cases[] = {
      {"plain", CRect(10, 10, 30, 25), 0, CPoint(0, 0)},
      {"one pixel", CRect(5, 5, 6, 6), 0, CPoint(0, 0)},
      {"two by two", CRect(5, 5, 7, 7), 0, CPoint(0, 0)},
      {"empty", CRect(8, 8, 8, 8), 0, CPoint(0, 0)},
      {"reversed", CRect(30, 30, 20, 22), 0, CPoint(0, 0)},
      {"clipped", CRect(10, 10, 50, 40), 1, CPoint(0, 0)},
      {"moved origin", CRect(10, 10, 30, 25), 0, CPoint(-4, 6)},
  };
  CBitmap other;
  ASSERT_TRUE(MakeSurface(other));
  CDC dc2;
  ASSERT_TRUE(dc2.CreateCompatibleDC(nullptr));
  CBitmap* old2 = dc2.SelectObject(&other);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (CDC* d : {&dc, &dc2}) {
      d->SelectClipRgn(nullptr);
      d->SetViewportOrg(0, 0);
      d->FillSolidRect(0, 0, kSize, kSize, kWhite);
      // The clip is set while the origin is still zero, so it stays put on the surface. It removes
      // the left, right and bottom edges of the 10..50 by 10..40 frame and leaves part of the top.
      if (c.clip) d->IntersectClipRect(15, 0, 40, 33);
      d->SetViewportOrg(c.origin);
    }
    dc.Draw3dRect(c.rc, kRed, kBlue);
    const int x = c.rc.left, y = c.rc.top, cx = c.rc.Width(), cy = c.rc.Height();
    // The signs matter in the odd cases. One pixel gives red extents of 0, so only blue is drawn;
    // the empty box gives cx - 1 = -1, a fill reaching back one pixel; the reversed box has cx =
    // -10 and cy = -8.
    dc2.FillSolidRect(x, y, cx - 1, 1, kRed);
    dc2.FillSolidRect(x, y, 1, cy - 1, kRed);
    dc2.FillSolidRect(x + cx, y, -1, cy, kBlue);
    dc2.FillSolidRect(x, y + cy, cx, -1, kBlue);
    // Clip and origin come off again, as Pixels would otherwise read through them.
    for (CDC* d : {&dc, &dc2}) {
      d->SelectClipRgn(nullptr);
      d->SetViewportOrg(0, 0);
    }
    EXPECT_EQ(Pixels(dc), Pixels(dc2));
  }
  dc2.SelectObject(old2);
}

TEST_F(MemDC, DrawDragRectInvertsAHalftoneFrameAndMovesIt) {
  const CRect first(10, 10, 40, 30), second(15, 14, 45, 34);
  const CSize border(4, 3);
  dc.DrawDragRect(first, border, nullptr, CSize(0, 0));
  int inverted = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      COLORREF c = dc.GetPixel(x, y);
      // The inner box is the outer one shrunk by the 4 by 3 border: 10 + 4, 10 + 3, 40 - 4, 30 -
      // 3.
      bool inFrame = first.PtInRect(CPoint(x, y)) && !CRect(14, 13, 36, 27).PtInRect(CPoint(x, y));
      if (!inFrame) {
        ASSERT_EQ(c, kWhite) << x << "," << y;
      } else if (c != kWhite) {
        ASSERT_EQ(c, RGB(0, 0, 0)) << x << "," << y;
        ++inverted;
        if (x + 1 < first.right) {
          EXPECT_EQ(dc.GetPixel(x + 1, y), kWhite);  // a checkerboard
        }
      }
    }
  }
  // 600 pixels less the 308 inside leave 292 in the frame, and the halftone inverts half of them,
  // 146.
  EXPECT_EQ(inverted, (30 * 20 - 22 * 14) / 2);

  // Moving erases the old frame in the same pass: the result is the new
  // frame alone, as drawn on a clean surface.
  dc.DrawDragRect(second, border, first, border);
  CDC fresh;
  ASSERT_TRUE(fresh.CreateCompatibleDC(nullptr));
  CBitmap freshBitmap;
  ASSERT_TRUE(MakeSurface(freshBitmap));
  CBitmap* freshOld = fresh.SelectObject(&freshBitmap);
  fresh.FillSolidRect(0, 0, kSize, kSize, kWhite);
  fresh.DrawDragRect(second, border, nullptr, CSize(0, 0));
  EXPECT_EQ(Pixels(dc), Pixels(fresh));
  fresh.SelectObject(freshOld);

  // Erasing: an empty new rectangle against the last one.
  dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), second, border);
  // Inverting the same pixels twice restores them. Erasing therefore works only if the last
  // rectangle and border passed in are those of the previous call.
  EXPECT_EQ(Pixels(dc), std::vector<COLORREF>(kSize * kSize, kWhite));
  CRect clip;
  EXPECT_EQ(dc.GetClipBox(&clip), SIMPLEREGION);  // the clip is taken off again
  EXPECT_EQ(clip, CRect(0, 0, kSize, kSize));

  // Two brushes: the old frame is inverted with its own brush first.
  CBrush solid(RGB(255, 255, 255));
  dc.DrawDragRect(first, border, nullptr, CSize(0, 0), &solid);
  // A solid brush inverts every pixel of the frame, so this corner is black without regard to the
  // checkerboard's phase.
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
  dc.DrawDragRect(second, border, first, border, nullptr, &solid);
  // This corner belongs to the old frame alone, whereas (20, 20) lies inside both frames and is
  // never touched.
  EXPECT_EQ(dc.GetPixel(10, 10), kWhite);
  EXPECT_EQ(dc.GetPixel(20, 20), kWhite);
}

TEST_F(MemDC, SelectObjectReturnsThePreviousTypedWrapper) {
  CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CPen)));
  // No CPen of the test owns the stock pen, so dc returns a temporary wrapper, and the handle is
  // what identifies it.
  EXPECT_EQ(stock->m_hObject, ::GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&blue), &red);
  EXPECT_EQ(dc.GetCurrentPen(), &blue);
  EXPECT_EQ(dc.SelectObject(stock), &blue);
  // The temporary for the stock pen is the same object on each look-up.
  EXPECT_EQ(dc.GetCurrentPen(), stock);

  CBrush green(kGreen);
  CBrush* oldBrush = dc.SelectObject(&green);
  ASSERT_NE(oldBrush, nullptr);
  EXPECT_EQ(oldBrush->m_hObject, ::GetStockObject(WHITE_BRUSH));
  // A stock index may name any kind of object, so the result is a plain CGdiObject pointer to
  // whatever was selected before.
  CGdiObject* prev = dc.SelectStockObject(NULL_BRUSH);
  EXPECT_EQ(prev, &green);
  EXPECT_TRUE(dc.GetCurrentBrush()->IsKindOf(RUNTIME_CLASS(CBrush)));
  dc.SelectObject(oldBrush);

  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
  CFont* oldFont = dc.SelectObject(&font);
  ASSERT_NE(oldFont, nullptr);
  EXPECT_TRUE(oldFont->IsKindOf(RUNTIME_CLASS(CFont)));
  EXPECT_EQ(dc.GetCurrentFont(), &font);
  EXPECT_EQ(dc.SelectObject(oldFont), &font);

  EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);

  CRgn clip;
  clip.CreateRectRgn(5, 5, 20, 20);
  // Selecting a region returns its complexity, not the previous object. The DC keeps a copy, so
  // the clip is undone with SelectClipRgn(nullptr) rather than by selecting something back.
  EXPECT_EQ(dc.SelectObject(&clip), SIMPLEREGION);
  CRect box;
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(5, 5, 20, 20));
  EXPECT_FALSE(dc.PtVisible(CPoint(2, 2)));
  dc.SelectClipRgn(nullptr);
  EXPECT_TRUE(dc.PtVisible(2, 2));

  // The cast picks the CPen overload; a bare nullptr would fit several.
  EXPECT_EQ(dc.SelectObject((CPen*)nullptr), nullptr);
}

TEST_F(MemDC, TemporaryDCsAndAttachedDCs) {
  HDC hdc = dc.m_hDC;
  EXPECT_EQ(CDC::FromHandle(hdc), &dc);
  HDC other = ::CreateCompatibleDC(nullptr);
  CDC* temp = CDC::FromHandle(other);
  ASSERT_NE(temp, &dc);
  EXPECT_EQ(CDC::FromHandle(other), temp);
  EXPECT_EQ(temp->m_hAttribDC, other);
  // Deletes the wrapper, so temp must not be used from here on. The HDC still belongs to the test,
  // which deletes it below.
  CDC::DeleteTempMap();
  EXPECT_EQ(::GetObjectType(other), (DWORD)OBJ_MEMDC);  // the temporary left the DC alone
  ::DeleteDC(other);
}

TEST_F(MemDC, DrawTextIntoAStringKeepsItsCopiesAndConstantsIntact) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "宋体"));
  CFont* oldFont = dc.SelectObject(&font);
  const CString original = "A rather long line of text that cannot fit";
  CString text = original;
  // CString copies share one buffer until one is changed. DT_MODIFYSTRING writes into the text, so
  // DrawText must give it a buffer of its own or this copy would change too.
  CString sharedCopy = text;
  CRect rect(0, 0, 40, 20);
  const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_MODIFYSTRING;
  EXPECT_GT(dc.DrawText(text, rect, format), 0);
  EXPECT_NE(text, original);
  EXPECT_EQ(text.Right(3), "...");
  EXPECT_EQ(sharedCopy, original);

  EXPECT_GT(dc.DrawText(original, rect, format), 0);  // a constant is drawn, not changed
  EXPECT_EQ(original.GetLength(), 42);

  CRect calc(0, 0, 1000, 0);
  // DT_CALCRECT draws nothing and shrinks the 1000-wide rectangle to the width of the text.
  dc.DrawText(CString("Wide"), calc, DT_CALCRECT | DT_SINGLELINE);
  CSize extent = dc.GetTextExtent(CString("Wide"));
  EXPECT_EQ(calc.Width(), extent.cx);
  EXPECT_GT(extent.cx, 0);
  EXPECT_EQ(dc.GetOutputTextExtent("Wide", 4), extent);
  CString face;
  EXPECT_GT(dc.GetTextFace(face), 0);
  // The two lengths differ if the terminator is counted or the buffer keeps unused room at its
  // end.
  EXPECT_EQ(face.GetLength(), (int)strlen(face));
  dc.SelectObject(oldFont);
}

TEST_F(MemDC, SizeConversions) {
  // HIMETRIC units are hundredths of a millimetre: 2540 is one inch, 96 pixels at 96 dpi, and 1270
  // is half of that.
  CSize him(2540, 1270);
  dc.HIMETRICtoDP(&him);
  EXPECT_EQ(him, CSize(96, 48));
  dc.DPtoHIMETRIC(&him);
  EXPECT_EQ(him, CSize(2540, 1270));

  dc.SetMapMode(MM_ANISOTROPIC);
  // One pixel now stands for 2 units across and 4 down, so a size of 10 by 10 becomes 20 by 40.
  dc.SetWindowExt(2, 4);
  dc.SetViewportExt(1, -1);
  CSize s(10, 10);
  dc.DPtoLP(&s);
  EXPECT_EQ(s, CSize(20, 40));  // extents' signs do not flip sizes
  dc.LPtoDP(&s);
  EXPECT_EQ(s, CSize(10, 10));
  CRect r(0, 0, 10, 10);
  dc.DPtoLP(&r);
  // A rectangle, unlike a size, keeps the sign of the viewport extent: 10 * 4 / -1 = -40.
  EXPECT_EQ(r, CRect(0, 0, 20, -40));
  dc.SetMapMode(MM_TEXT);
  EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
}

// ---- Window DCs

struct Window {
  HWND hWnd;
  // The window DCs below are built from a pointer to this small type, and this call gives them the
  // handle.
  HWND GetSafeHwnd() const { return hWnd; }
};

bool g_painted = false;
RECT g_paintRect;
bool g_paintDCMatched = false;

// CPaintDC begins painting in its constructor and ends it in its destructor, which validates the
// window; without that WM_PAINT would keep coming. Other messages take the default path.
LRESULT CALLBACK PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    Window self{h};
    CPaintDC dc(&self);
    g_paintDCMatched = dc.m_ps.hdc == dc.m_hDC && dc.m_hWnd == h && ::WindowFromDC(dc.m_hDC) == h;
    g_paintRect = dc.m_ps.rcPaint;
    dc.FillSolidRect(&dc.m_ps.rcPaint, kRed);
    g_painted = true;
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

TEST(AfxWindowDC, PaintClientAndWindowDCsOnAWindow) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PaintProc;
  wc.lpszClassName = "AfxDcTest";
  // Registered for the process's life, as a program registers its classes:
  // a later run of the case finds it there.
  ASSERT_TRUE(RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  // The border makes the window larger than its client area, so the clip boxes of the client and
  // window DCs below differ.
  HWND hWnd = CreateWindowExA(0, "AfxDcTest", "", WS_POPUP | WS_BORDER, 10, 10, 100, 80, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  ShowWindow(hWnd, SW_SHOWNA);
  // Sends WM_PAINT straight to PaintProc, so the globals are set on return without a message loop.
  UpdateWindow(hWnd);
  EXPECT_TRUE(g_painted);
  EXPECT_TRUE(g_paintDCMatched);
  RECT client;
  GetClientRect(hWnd, &client);
  EXPECT_EQ(CRect(g_paintRect), CRect(client));
  EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);

  Window self{hWnd};
  {
    CClientDC dc(&self);
    EXPECT_EQ(dc.m_hWnd, hWnd);
    EXPECT_EQ(::WindowFromDC(dc.m_hDC), hWnd);
    EXPECT_EQ(dc.GetPixel(5, 5), kRed);  // what WM_PAINT drew
    CRect box;
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(client));
  }
  {
    CWindowDC dc(&self);
    EXPECT_EQ(::WindowFromDC(dc.m_hDC), hWnd);
    CRect box;
    dc.GetClipBox(&box);
    RECT frame;
    GetWindowRect(hWnd, &frame);
    // Only sizes are compared: the clip box starts at the window's own corner, while GetWindowRect
    // answers in screen coordinates.
    EXPECT_EQ(box.Size(), CRect(frame).Size());
  }
  {
    // A null window gives a DC for the whole screen.
    CClientDC screen(nullptr);
    EXPECT_NE(screen.m_hDC, nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
  }
  DestroyWindow(hWnd);
  CDC::DeleteTempMap();
}

}  // namespace
