// The drawing context's verbs and bookkeeping over a recording device
// context, the GDI device context's clip region, and the brushes' colours.
#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/tests/markup_layout_fixture.h"

namespace markuptest {
namespace {

// A DC with a bitmap, so that its clip box is the bitmap's.
class BitmapDC {
 public:
  // The bitmap is made from the screen DC: a new memory DC holds a one-pixel monochrome bitmap,
  // and one compatible with it would be monochrome too.
  BitmapDC(int cx, int cy) {
    HDC hScreen = ::GetDC(nullptr);
    m_hDC = ::CreateCompatibleDC(hScreen);
    m_hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    ::ReleaseDC(nullptr, hScreen);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
  }
  // The old bitmap goes back in first, because a bitmap should not be deleted while a DC still has
  // it selected.
  ~BitmapDC() {
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  operator HDC() const { return m_hDC; }

 private:
  HDC m_hDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOld;
};

// Also logs font selections.
class FontRecordingDevice : public RecordingDeviceContext {
 public:
  using RecordingDeviceContext::RecordingDeviceContext;
  // Logs and then passes the call on, so m_log counts the selections that reach the device, apart
  // from the drawing log given to the constructor.
  void SetTextFont(CKTMarkupFont* pFont) override {
    m_log.push_back(pFont ? "font" : "no font");
    RecordingDeviceContext::SetTextFont(pFont);
  }
  std::vector<std::string> m_log;
};

TEST(MarkupDrawingContext, MissingBrushesStrokesAndThicknessesDrawNothing) {
  BitmapDC hDC(50, 50);
  std::vector<std::string> log;
  CKTMarkupDrawingContext dc(new RecordingDeviceContext(hDC, &log));
  CKTMarkupAutoPtr<CKTMarkupSolidColorBrush> red(new CKTMarkupSolidColorBrush(RGB(255, 0, 0)));
  CKTMarkupAutoPtr<CKTMarkupThickness> two(new CKTMarkupThickness(2, 2, 2, 2));
  // The brush is valid; the thickness of 0 alone makes the first line vanish.
  MARKUP_STROKE_STYLE stroke = {0, red, nullptr, kCapFlat, kCapFlat, kJoinMiter};
  const RECT rc = {1, 2, 30, 40};
  dc.DrawLine(0, 0, 10, 10, &stroke);
  dc.DrawLine(0, 0, 10, 10, nullptr);
  dc.DrawFrame(rc, red, nullptr);
  dc.DrawFrame(rc, nullptr, two);
  EXPECT_EQ(log, std::vector<std::string>());
  dc.DrawFrame(rc, red, two);
  // DrawRectangleFrame takes no thickness and draws a frame of 1 on the four sides.
  dc.DrawRectangleFrame(rc, red);
  const MARKUP_CORNER_RADII radii = {1, 2, 3, 4, 5, 6, 7, 8};
  dc.FillRectangle(rc, red, &radii);
  dc.FillSolidRect(rc, RGB(0, 0, 255));
  EXPECT_EQ(log, std::vector<std::string>({"frame 1,2,30,40 #FF0000 t2,2,2,2", "frame 1,2,30,40 #FF0000 t1,1,1,1",
                                           "fill 1,2,30,40 #FF0000 r1,2,3,4,5,6,7,8", "fill 1,2,30,40 #0000FF"}));
}

TEST(MarkupDrawingContext, TheClipBoxFollowsOriginAndClipAndTheFontIsSelectedOnce) {
  BitmapDC hDC(50, 40);
  std::vector<std::string> log;
  // The drawing context takes the device over; this pointer only serves to read m_log while dc
  // lives.
  FontRecordingDevice* pDevice = new FontRecordingDevice(hDC, &log);
  CKTMarkupDrawingContext dc(pDevice);
  EXPECT_EQ(RectText(dc.GetClipBox()), "0,0,50,40");
  dc.OffsetViewportOrg({10, 5});
  // The box is in logical coordinates, so moving the origin by (10, 5) shifts it the other way: 0
  // − 10, 0 − 5, 50 − 10, 40 − 5.
  EXPECT_EQ(RectText(dc.GetClipBox()), "-10,-5,40,35");
  HRGN hSaved = dc.SaveClipRegion();
  EXPECT_EQ(hSaved, CKTMarkupDeviceContext::kNoClipRegion);  // no clip region yet
  dc.IntersectClipRect({0, 0, 5, 5});
  EXPECT_EQ(RectText(dc.GetClipBox()), "0,0,5,5");
  dc.RestoreClipRegion(nullptr);  // nothing
  EXPECT_EQ(RectText(dc.GetClipBox()), "0,0,5,5");
  dc.RestoreClipRegion(hSaved);  // all clipping gone
  EXPECT_EQ(RectText(dc.GetClipBox()), "-10,-5,40,35");

  LOGFONT lf = TestFont();
  CKTMarkupAutoPtr<CKTMarkupFont> font(new CKTMarkupFont(nullptr, lf));
  dc.SetFont(font);
  // Setting the same font again does not reach the device a second time, and the measuring below
  // adds no selection either.
  dc.SetFont(font);
  EXPECT_EQ(dc.MeasureString(u"abc", 3).cx, 24);
  // font is declared after dc and so is released before it; dc has to let go of it here.
  dc.SetFont(nullptr);
  EXPECT_EQ(pDevice->m_log, std::vector<std::string>({"font", "no font"}));
}

TEST(MarkupDrawingContext, AMeasuringContextOwnsItsDCAndNeverTheCallers) {
  HDC hOwned = nullptr;
  {
    // The cast picks the constructor, as a bare nullptr would fit more than one pointer type.
    CKTMarkupDrawingContext dc(static_cast<CKTMarkupContext*>(nullptr));
    hOwned = dc.GetDC();
    ASSERT_TRUE(hOwned);
    EXPECT_EQ(::GetObjectType(hOwned), (DWORD)OBJ_MEMDC);
  }
  // GetObjectType returns 0 for a handle that no longer exists, which shows that the destructor
  // deleted the DC.
  EXPECT_EQ(::GetObjectType(hOwned), 0u);
  HDC hCallers = ::CreateCompatibleDC(nullptr);
  { CKTMarkupDrawingContext dc(nullptr, hCallers); }
  { CKTMarkupPrintingContext print(hCallers, hCallers); EXPECT_TRUE(print.IsPrinting()); }
  EXPECT_EQ(::GetObjectType(hCallers), (DWORD)OBJ_MEMDC);
  ::DeleteDC(hCallers);
}

TEST(MarkupDrawingContext, BrushesAnswerTheirColour) {
  CKTMarkupSolidColorBrush opaque(0xFF, RGB(255, 0, 0)), clear(0x00, RGB(255, 0, 0)), blue(RGB(0, 0, 255));
  EXPECT_TRUE(opaque.IsEqual(&clear));  // alpha is not compared
  EXPECT_FALSE(opaque.IsEqual(&blue));
  CKTMarkupLinearGradientBrush empty;
  EXPECT_EQ(empty.GetColor(), 0u);
  CKTMarkupLinearGradientBrush gradient;
  CKTMarkupAutoPtr<CKTMarkupGradientStop> first(new CKTMarkupGradientStop(KT_MARKUP_ARGB(0x80, RGB(1, 2, 3)), 0.5));
  CKTMarkupAutoPtr<CKTMarkupGradientStop> second(new CKTMarkupGradientStop(RGB(9, 9, 9), 1));
  gradient.GetGradientStops()->Add(first);
  gradient.GetGradientStops()->Add(second);
  // The colour is the first stop's, with its alpha of 0x80 dropped.
  EXPECT_EQ(gradient.GetColor(), RGB(1, 2, 3));
  EXPECT_TRUE(opaque.IsEqual(&opaque));
}

}  // namespace
}  // namespace markuptest
