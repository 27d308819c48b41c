// The ribbon picture tests' fixture: the Office 2007 package the tests
// carry (every frame of every picture a flat colour of its own with a
// border of another, no two alike) loaded into the process-wide resource
// images, a ribbon frame in the Office 2007 theme with the test face, a
// canvas to draw into, and the colours of the package's frames read back,
// so that a sampled pixel tells which picture and which frame was drawn.
// The second INI text (RIBBONVARIANT_INI) cuts the green context tab 70
// pixels high in 5 frames, gives the file button 7 frames, takes away the
// red context's group client and the yellow context's header, and sets a
// flat frame with an inactive face.
#pragma once

#include <memory>

#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/tests/ribbon_fixture.h"

namespace ribbontest {

inline constexpr const char* kPackageIni = "OFFICE2007BLUE_INI";
inline constexpr const char* kVariantIni = "RIBBONVARIANT_INI";
// The canvas's own colour, which no picture has.
inline constexpr COLORREF kCanvas = RGB(1, 2, 3);

// Pixel (x, y) of frame nFrame of nFrames of a picture; CLR_INVALID when
// there is none.
COLORREF PicturePixel(const char* lpszName, int nFrame, int nFrames, int x, int y);
// The flat colour in the middle of a frame.
COLORREF FrameFill(const char* lpszName, int nFrame, int nFrames);

// A bitmap of the screen's format filled with kCanvas.
class Canvas {
 public:
  Canvas(int cx, int cy);
  ~Canvas();
  CDC* dc() { return &m_dc; }
  COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
  // Whether some pixel of the rectangle has the colour.
  bool Has(const CRect& rc, COLORREF clr);

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_pOld = nullptr;
};

class RibbonPictureFixture : public RibbonFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads an INI text of the package and refreshes the painter.
  void UseIni(const char* lpszIni);
  // A committed layout at a length.
  CSize Commit(int nLength) { return pRibbon->CalcDockingLayout(nLength, LM_COMMIT | LM_HORZ); }

 public:
  // The Office 2007 theme in the test face; the caller owns its reference.
  static CKTPaintManager* MakeOffice2007Theme();

 protected:
  RibbonFrame* pFrame = nullptr;
  CKTRibbonBar* pRibbon = nullptr;
  CKTRibbonPaintManager* pPainter = nullptr;
};

}  // namespace ribbontest
