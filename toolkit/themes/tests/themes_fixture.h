// Shared pieces of the themes' tests: a 32-bit memory DC to draw into and
// read pixels back, a theme in the fixed-metric test face "TamsTest" (12
// pixels high, 6 per character: a space's height plus 6 makes the text
// height 18), bars whose kind and place a test sets, each with the theme and
// an image manager of its own, and controls on them.
#pragma once

#include <memory>
#include <string>

#include "platform/comctl/tests/toolbar_fixture.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_button.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/default_theme.h"

namespace themetest {

// The test face's height, and what a character and a text line measure.
constexpr int kFontHeight = 12;
constexpr int kCharWidth = 6;
constexpr int kTextHeight = kFontHeight + 6;

// A LOGFONT of the test face.
LOGFONT TestFont(int nHeight = -kFontHeight);
// The theme draws its command bars in the test face; refreshes keep it.
void UseTestFont(CKTPaintManager* pPaintManager);

// A bar whose kind and place the test sets.
class ThemeBar : public CKTCommandBar {
 public:
  void SetType(int nType) { m_nType = nType; }
  void SetPositionField(int nPosition) { m_nPosition = nPosition; }
  BOOL IsVisible() const override { return TRUE; }
  BOOL IsPopupBar() const override { return m_nType == ktBarTypePopup; }
};

class ThemeFixture : public bartest::BarFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A theme made by the factory, in the test face.
  CKTPaintManager* MakeTheme(int nTheme);
  // Replaces the fixture's theme (the fixture keeps one reference).
  void SetTheme(CKTPaintManager* pTheme);

  // A bar of a kind at a place, with a window at a client rectangle of the
  // parent, the fixture's theme and an image manager of its own.
  ThemeBar* MakeBar(int nType, int nPosition, const CRect& rc = CRect(0, 0, 200, 40));
  // A control of a type added to a bar, with an id and a caption.
  CKTControl* AddControl(ThemeBar* pBar, int nType, int nId, LPCTSTR lpszCaption);
  // A 16-pixel icon for a command id in the bar's image manager.
  void AddIcon(ThemeBar* pBar, UINT nId, DWORD dwPixel = 0xFF204060, int cx = 16, int cy = 16);


 public:
  // The memory DC, white after SetUp and after Clear.
  void Clear(COLORREF clr = RGB(255, 255, 255));
  COLORREF At(int x, int y) { return ::GetPixel(dc.m_hDC, x, y); }
  // The colour of a palette entry of the fixture's theme.
  COLORREF Palette(int nIndex) { return theme->GetPaletteColor(static_cast<UINT>(nIndex)); }

 protected:
  std::unique_ptr<CWinApp> app;
  CKTPaintManager* theme = nullptr;  // one reference held
  CDC dc;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::vector<ThemeBar*> bars;
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
};

}  // namespace themetest
