// Drawing on pages and surfaces without copies: GDI+ on a printer DC whose
// device keeps pages as vectors records shapes and text as glyphs, and a
// GDI call on the page turns it into a raster holding both; drawing in
// place on a DC's own bits gives the pixels the copying path gives.
#include <cairo-script.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gdi/printer_dc.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/userdraw.h"
#include "platform/gdiplus/tests/gdiplus_fixture.h"

using namespace Gdiplus;
using namespace gdiplus_test;

namespace {

// A device of 300 x 200 pixels at 100 dpi that keeps its pages as cairo
// recordings and remembers what it was handed.
class RecordingPage : public platform::VectorPage {
 public:
  RecordingPage() {
    cairo_rectangle_t extents{0, 0, 300, 200};
    rec_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  }
  ~RecordingPage() override { cairo_surface_destroy(rec_); }
  cairo_surface_t* Recording() const override { return rec_; }
  void Rasterize(platform::Surface& page) const override {
    cairo_surface_t* target = cairo_image_surface_create_for_data(page.bits, CAIRO_FORMAT_ARGB32, page.width,
                                                                  page.height, page.stride);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, rec_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
  }

 private:
  cairo_surface_t* rec_;
};

struct Handed {
  std::vector<std::shared_ptr<platform::Surface>> rasters;
  std::vector<std::shared_ptr<platform::VectorPage>> vectors;
};

class RecordingDevice : public platform::PrinterDevice {
 public:
  explicit RecordingDevice(Handed* handed) : handed_(handed) {}
  Geometry Caps() const override {
    Geometry g;
    g.dpiX = g.dpiY = 100;
    g.paperWidth = g.printWidth = 300;
    g.paperHeight = g.printHeight = 200;
    return g;
  }
  DWORD BeginDocument(const std::string&) override { return 0; }
  void AddPage(std::shared_ptr<platform::Surface> page) override { handed_->rasters.push_back(page); }
  std::shared_ptr<platform::VectorPage> NewVectorPage() override { return std::make_shared<RecordingPage>(); }
  void AddVectorPage(std::shared_ptr<platform::VectorPage> page) override {
    handed_->vectors.push_back(page);
  }
  DWORD FinishDocument() override { return 0; }
  void CancelDocument() override {}

 private:
  Handed* handed_;
};

class PageTest : public GdiplusTest {
 protected:
  void SetUp() override {
    GdiplusTest::SetUp();
    platform::SetPrinterDeviceFactory(
        [this](const std::string& name) -> std::shared_ptr<platform::PrinterDevice> {
          if (name != "recorder") return nullptr;
          return std::make_shared<RecordingDevice>(&handed_);
        });
    dc_ = CreateDCA("WINSPOOL", "recorder", nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
    DOCINFOA info{20, "page", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(dc_, &info), 0);
    ASSERT_GT(StartPage(dc_), 0);
  }
  void TearDown() override {
    if (dc_) DeleteDC(dc_);
    platform::SetPrinterDeviceFactory(nullptr);
    GdiplusTest::TearDown();
  }
  // A handed-on vector page drawn on white.
  static std::shared_ptr<platform::Surface> Paint(const platform::VectorPage& page) {
    auto s = platform::NewSurface(300, 200, 32);
    std::memset(s->bits, 0xFF, (size_t)s->stride * s->height);
    page.Rasterize(*s);
    return s;
  }
  static COLORREF At(const platform::Surface& s, int x, int y) { return s.ToColor(s.Get(x, y)); }
  static int Dark(const platform::Surface& s, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetRValue(At(s, x, y)) < 128;
    return n;
  }

  Handed handed_;
  HDC dc_ = nullptr;
};

// A recording written out as cairo's script: the operations it holds. The
// script device keeps writing to its stream until the recording goes, so
// the stream is one that stays.
std::string Script(cairo_surface_t* recording) {
  static std::string out;
  out.clear();
  cairo_device_t* device = cairo_script_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_t* script = cairo_script_surface_create(device, CAIRO_CONTENT_COLOR_ALPHA, 300, 200);
  cairo_t* cr = cairo_create(script);
  cairo_set_source_surface(cr, recording, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_finish(script);
  cairo_surface_destroy(script);
  cairo_device_finish(device);
  cairo_device_destroy(device);
  return out;
}

TEST_F(PageTest, GdiPlusDrawingIsRecordedWithTextAsGlyphs) {
  {
    Graphics g(dc_);
    g.Clear(Color(255, 255, 255, 255));
    SolidBrush red(Color(255, 255, 0, 0)), black(Color(255, 0, 0, 0));
    ASSERT_EQ(g.FillRectangle(&red, 10, 10, 50, 30), Ok);
    Font font(u"\u5B8B\u4F53", 20, FontStyleRegular, UnitPixel);
    ASSERT_EQ(g.DrawString(u"\u8BA2\u5355 8800", -1, &font, RectF(100, 100, 0, 0), nullptr, &black), Ok);
  }
  ASSERT_GT(EndPage(dc_), 0);
  ASSERT_EQ(handed_.vectors.size(), 1u);
  EXPECT_TRUE(handed_.rasters.empty());
  EXPECT_NE(Script(handed_.vectors[0]->Recording()).find("show-text-glyphs"), std::string::npos)
      << "the string goes down as glyphs with its characters";
  auto page = Paint(*handed_.vectors[0]);
  EXPECT_EQ(At(*page, 30, 20), RGB(255, 0, 0));
  EXPECT_EQ(At(*page, 9, 9), RGB(255, 255, 255));
  EXPECT_EQ(At(*page, 60, 40), RGB(255, 255, 255));
  EXPECT_GT(Dark(*page, RECT{100, 100, 200, 125}), 20);
  EXPECT_EQ(Dark(*page, RECT{0, 130, 300, 200}), 0);
}

TEST_F(PageTest, AGdiCallTurnsThePageIntoARasterKeepingWhatWasRecorded) {
  {
    Graphics g(dc_);
    SolidBrush red(Color(255, 255, 0, 0));
    ASSERT_EQ(g.FillRectangle(&red, 10, 10, 50, 30), Ok);
  }
  // State calls leave the page a vector page; a drawing call does not.
  SetTextColor(dc_, RGB(0, 0, 255));
  RECT clip;
  EXPECT_NE(GetClipBox(dc_, &clip), ERROR);
  EXPECT_EQ(clip.right, 300);
  RECT r{100, 50, 150, 80};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc_, &r, blue);
  DeleteObject(blue);
  {
    // GDI+ after it draws on the raster.
    Graphics g(dc_);
    SolidBrush green(Color(255, 0, 255, 0));
    ASSERT_EQ(g.FillRectangle(&green, 200, 150, 20, 20), Ok);
  }
  ASSERT_GT(EndPage(dc_), 0);
  EXPECT_TRUE(handed_.vectors.empty());
  ASSERT_EQ(handed_.rasters.size(), 1u);
  const platform::Surface& page = *handed_.rasters[0];
  EXPECT_EQ(At(page, 30, 20), RGB(255, 0, 0));
  EXPECT_EQ(At(page, 120, 60), RGB(0, 0, 255));
  EXPECT_EQ(At(page, 210, 160), RGB(0, 255, 0));
  EXPECT_EQ(At(page, 5, 5), RGB(255, 255, 255));
}

// The same drawing lands on the same pixels whether the surface is drawn on
// in place (32-bit top-down) or through a copy (bottom-up, 24-bit), through
// a clip of one rectangle and through one with a hole.
TEST_F(PageTest, DrawingInPlaceLandsOnTheSamePixelsAsThroughACopy) {
  struct Layout {
    const char* name;
    int bitCount;
    bool topDown;
  } layouts[] = {
      {"32-bit top-down, in place", 32, true}, {"32-bit bottom-up", 32, false}, {"24-bit", 24, true}};
  const int w = 60, h = 40;
  for (bool hole : {false, true}) {
    std::vector<std::vector<COLORREF>> results;
    for (const Layout& l : layouts) {
      BITMAPINFO bi{};
      bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi.bmiHeader.biWidth = w;
      bi.bmiHeader.biHeight = l.topDown ? -h : h;
      bi.bmiHeader.biPlanes = 1;
      bi.bmiHeader.biBitCount = (WORD)l.bitCount;
      void* bits = nullptr;
      HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(bmp, nullptr) << l.name;
      HDC dc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(dc, bmp);
      RECT all{0, 0, w, h};
      HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
      FillRect(dc, &all, white);
      DeleteObject(white);
      // A clip with a hole, and an origin.
      IntersectClipRect(dc, 5, 5, 55, 35);
      if (hole) ExcludeClipRect(dc, 20, 15, 40, 25);
      SetViewportOrgEx(dc, 2, 1, nullptr);
      {
        Graphics g(dc);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        SolidBrush blue(Color(128, 0, 0, 255));
        Pen red(Color(255, 200, 0, 0), 3);
        EXPECT_EQ(g.FillEllipse(&blue, 0, 0, 55, 37), Ok);
        EXPECT_EQ(g.DrawLine(&red, 0.5f, 2.0f, 57.0f, 33.5f), Ok);
      }
      SetViewportOrgEx(dc, 0, 0, nullptr);
      SelectClipRgn(dc, nullptr);
      std::vector<COLORREF> px;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(GetPixel(dc, x, y));
      results.push_back(px);
      SelectObject(dc, old);
      DeleteDC(dc);
      DeleteObject(bmp);
    }
    for (size_t i = 1; i < results.size(); ++i) {
      int differ = 0;
      std::string where;
      for (size_t k = 0; k < results[0].size(); ++k)
        if (results[i][k] != results[0][k] && ++differ <= 4) {
          char at[96];
          std::snprintf(at, sizeof at, " (%d,%d) %06x/%06x", (int)(k % w), (int)(k / w),
                        (unsigned)results[i][k], (unsigned)results[0][k]);
          where += at;
        }
      EXPECT_EQ(differ, 0) << layouts[i].name << (hole ? ", clip with a hole:" : ", one clip rectangle:")
                           << where;
    }
    // Inside the hole and outside the clip nothing was drawn.
    if (hole) {
      EXPECT_EQ(results[0][20 * w + 30], RGB(255, 255, 255));
    }
    EXPECT_EQ(results[0][2 * w + 2], RGB(255, 255, 255));
    EXPECT_NE(results[0][10 * w + 10], RGB(255, 255, 255));
  }
}

}  // namespace
