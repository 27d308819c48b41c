// The buttons' measure, arrange and chrome: themed through the "BUTTON"
// visual style, or classic with system colours and frame controls.
#include <algorithm>

#include "platform/gdi/userdraw.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/markup/markup_brushes.h"
#include "toolkit/markup/markup_buttons.h"
#include "toolkit/markup/markup_drawing_context.h"

namespace {

// The push button's edge inside its padding.
constexpr int kButtonEdge = 4;
// The check box's and radio button's glyph: its box, and the room the
// content leaves for it.
constexpr int kGlyphSize = 13;
// The glyph's 13 pixels and a gap of 3.
constexpr int kGlyphRoom = 16;
// Theme parts of the "BUTTON" class.
constexpr int kPartPushButton = 1;
constexpr int kPartRadioButton = 2;
constexpr int kPartCheckBox = 3;
// Theme states of the check glyphs follow the base state in steps of four.
constexpr int kCheckedStateStep = 4;
// The base states 1 to 4 become 5 to 8 when checked and 9 to 12 when indeterminate: checked and
// hot is 2 + 4 = 6, indeterminate and disabled is 4 + 8 = 12.
constexpr int kIndeterminateStateStep = 8;
// The luminance scale of packed HSL colours.
constexpr int kHalfLuminance = 120;

// Luminance is held in bits 16 to 23 of the packed value.
int LuminanceOf(DWORD dwHSL) { return (int)((dwHSL >> 16) & 0xFF); }
// Keeps the low 16 bits and replaces the rest. The luminance is not masked, so it must lie within
// 0 to 255.
DWORD WithLuminance(DWORD dwHSL, int nLuminance) { return (dwHSL & 0xFFFF) | ((DWORD)nLuminance << 16); }

// A length less the chrome, never below 0; an unbounded one stays so.
int Less(int n, int nChrome) {
  // Subtracting from the unbounded marker would turn it into an ordinary limit.
  if (n == kKTMarkupUnbounded) return n;
  return std::max(0, n - nChrome);
}

// Right and bottom lie outside a RECT, hence the - 1 for the last column and row.
void FrameRect1(CKTMarkupDrawingContext* pDC, const RECT& rc, COLORREF clr) {
  pDC->FillSolidRect({rc.left, rc.top, rc.right, rc.top + 1}, clr);
  pDC->FillSolidRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, clr);
  pDC->FillSolidRect({rc.left, rc.top, rc.left + 1, rc.bottom}, clr);
  pDC->FillSolidRect({rc.right - 1, rc.top, rc.right, rc.bottom}, clr);
}

// The dotted focus rectangle, white on black.
void DrawFocus(CKTMarkupDrawingContext* pDC, const RECT& rc) {
  HDC hDC = pDC->GetDC();
  // DrawFocusRect combines its dots with the picture by XOR and depends on the text and background
  // colours. Both old colours are put back before the DC is released.
  const COLORREF clrText = ::SetTextColor(hDC, RGB(255, 255, 255));
  const COLORREF clrBack = ::SetBkColor(hDC, RGB(0, 0, 0));
  ::DrawFocusRect(hDC, &rc);
  ::SetTextColor(hDC, clrText);
  ::SetBkColor(hDC, clrBack);
  pDC->ReleaseDC(hDC);
}

CKTMarkupUIElement* ContentOf(const CKTMarkupContentControl* pControl) { return pControl->GetContent(); }

}  // namespace

// ---- Push button

SIZE CKTMarkupButton::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  // The theme is opened while measuring, the step that comes before the arranging and drawing that
  // use m_theme.
  m_theme.OpenThemeData(nullptr, u"BUTTON");
  const CKTMarkupThickness* pPadding = GetPadding();
  // With a padding of 2 on each side the chrome is 4 + 2 * 4 = 12 wide, so content 50 wide asks
  // for 62. The content is offered the space less this chrome, and a button without content asks
  // for the chrome alone.
  const int nChromeX = pPadding->HorizontalSum() + 2 * kButtonEdge;
  const int nChromeY = pPadding->VerticalSum() + 2 * kButtonEdge;
  CKTMarkupUIElement* pContent = ContentOf(this);
  if (!pContent) return {nChromeX, nChromeY};
  pContent->Measure(pDC, Less(cx, nChromeX), Less(cy, nChromeY));
  const SIZE size = pContent->GetDesiredSize();
  // The saturating sum keeps a huge desired size from overflowing.
  return {KTMarkupSaturatingAdd(size.cx, nChromeX), KTMarkupSaturatingAdd(size.cy, nChromeY)};
}

SIZE CKTMarkupButton::ArrangeContent(int cx, int cy) {
  RECT rc = {0, 0, cx, cy};
  // The content moves with the press where this code draws the edge itself, that is in the classic
  // look or with a background brush; otherwise the theme's pressed picture has to show it. Both
  // corners move, so the size stays: 100 x 30 without padding gives {5, 5, 97, 27} instead of {4,
  // 4, 96, 26}.
  if (IsPressed() && (!m_theme.IsAppThemed() || GetBackground())) ::OffsetRect(&rc, 1, 1);
  rc = DeflateRect(rc.left, rc.top, rc.right, rc.bottom, GetPadding());
  const CKTMarkupThickness edge(kButtonEdge, kButtonEdge, kButtonEdge, kButtonEdge);
  rc = DeflateRect(rc.left, rc.top, rc.right, rc.bottom, &edge);
  if (CKTMarkupUIElement* pContent = ContentOf(this)) pContent->Arrange(rc);
  return {cx, cy};
}

void CKTMarkupButton::OnDraw(CKTMarkupDrawingContext* pDC) {
  const RECT rc = {0, 0, m_szRender.cx, m_szRender.cy};
  COLORREF clrHighlight, clrShadow, clrDarkShadow;
  // A background brush takes precedence over the theme, and the theme over the classic look. The
  // brush and classic branches fill the face and choose three edge colours for the lines drawn
  // further down.
  if (CKTMarkupBrush* pBackground = GetBackground()) {
    const DWORD dwHSL = RGBtoHSL(pBackground->GetColor());
    const int nLuminance = LuminanceOf(dwHSL);
    // Highlight lies halfway between the brush's luminance and the full 240, shadow at two thirds
    // of it: 120 gives 180 and 80. The dark shadow halves each channel of the shadow.
    clrHighlight = HSLtoRGB(WithLuminance(dwHSL, nLuminance / 2 + kHalfLuminance));
    clrShadow = HSLtoRGB(WithLuminance(dwHSL, ::MulDiv(nLuminance, 2, 3)));
    clrDarkShadow = RGB(GetRValue(clrShadow) / 2, GetGValue(clrShadow) / 2, GetBValue(clrShadow) / 2);
    pDC->FillRectangle(rc, pBackground);
  } else if (m_theme.IsAppThemed()) {
    HDC hDC = pDC->GetDC();
    m_theme.DrawThemeBackground(hDC, kPartPushButton, GetChromeState(), &rc, nullptr);
    pDC->ReleaseDC(hDC);
    // The theme part has drawn the edge as well, and the edge colours are not set on this path.
    return;
  } else {
    clrHighlight = ::GetSysColor(COLOR_WINDOW);
    clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    clrDarkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  }

  // A pressed button gets two flat frames, one inside the other, in place of the raised edge.
  if (IsPressed()) {
    FrameRect1(pDC, rc, ::GetSysColor(COLOR_WINDOWFRAME));
    FrameRect1(pDC, {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, clrShadow);
    return;
  }
  // The order settles the corners: the dark lines come last and cover the highlight's end pixels
  // at the top right and bottom left. The shadow lies one pixel further in, between the dark edge
  // and the face.
  pDC->FillSolidRect({rc.left, rc.top, rc.right, rc.top + 1}, clrHighlight);
  pDC->FillSolidRect({rc.left, rc.top, rc.left + 1, rc.bottom}, clrHighlight);
  pDC->FillSolidRect({rc.left + 1, rc.bottom - 2, rc.right - 1, rc.bottom - 1}, clrShadow);
  pDC->FillSolidRect({rc.right - 2, rc.top + 1, rc.right - 1, rc.bottom - 1}, clrShadow);
  pDC->FillSolidRect({rc.left, rc.bottom - 1, rc.right - 1, rc.bottom}, clrDarkShadow);
  pDC->FillSolidRect({rc.right - 1, rc.top, rc.right, rc.bottom}, clrDarkShadow);
}

void CKTMarkupButton::OnDrawFocus(CKTMarkupDrawingContext* pDC) {
  // Three pixels in puts the dots on the last pixel of the 4-pixel edge, just outside the padding
  // and content.
  DrawFocus(pDC, {3, 3, m_szRender.cx - 3, m_szRender.cy - 3});
}

// ---- Check box and radio button

SIZE CKTMarkupToggleButton::MeasureGlyphControl(CKTMarkupDrawingContext* pDC, int cx, int cy,
                                                int nMinHeightWithoutContent) {
  m_theme.OpenThemeData(nullptr, u"BUTTON");
  const CKTMarkupThickness* pPadding = GetPadding();
  const int nChromeX = pPadding->HorizontalSum() + kGlyphRoom;
  const int nChromeY = pPadding->VerticalSum();
  CKTMarkupUIElement* pContent = ContentOf(this);
  // The minimum height matters just for a control without content; with content the line below
  // holds the height to at least the glyph's 13.
  if (!pContent) return {nChromeX, std::max(nMinHeightWithoutContent, nChromeY)};
  pContent->Measure(pDC, Less(cx, nChromeX), Less(cy, nChromeY));
  const SIZE size = pContent->GetDesiredSize();
  return {KTMarkupSaturatingAdd(size.cx, nChromeX), std::max(kGlyphSize, KTMarkupSaturatingAdd(size.cy, nChromeY))};
}

SIZE CKTMarkupToggleButton::ArrangeGlyphControl(int cx, int cy) {
  RECT rc = DeflateRect(0, 0, cx, cy, GetPadding());
  // In a space narrower than the glyph's room the left edge stops at the right one: a width of 10
  // without padding gives the content an empty box at 10, not a negative width.
  rc.left = std::min(rc.right, rc.left + kGlyphRoom);
  if (CKTMarkupUIElement* pContent = ContentOf(this)) pContent->Arrange(rc);
  return {cx, cy};
}

// The split of 6 above and 7 below makes up the 13 pixels: a height of 20 gives top 4 and bottom
// 17. Padding does not move the glyph.
RECT CKTMarkupToggleButton::GetGlyphRect() const {
  const int nMiddle = m_szRender.cy / 2;
  return {0, nMiddle - 6, kGlyphSize, nMiddle + 7};
}

void CKTMarkupToggleButton::DrawGlyphFocus(CKTMarkupDrawingContext* pDC) {
  // The focus rectangle surrounds the content and not the glyph, so without content there is none.
  // It starts at 15, one pixel before unpadded content.
  if (!ContentOf(this)) return;
  DrawFocus(pDC, {kGlyphRoom - 1, 0, m_szRender.cx, m_szRender.cy});
}

SIZE CKTMarkupCheckBox::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  return MeasureGlyphControl(pDC, cx, cy, 0);
}

SIZE CKTMarkupCheckBox::ArrangeContent(int cx, int cy) { return ArrangeGlyphControl(cx, cy); }

void CKTMarkupCheckBox::OnDraw(CKTMarkupDrawingContext* pDC) {
  RECT rc = GetGlyphRect();
  const int nChecked = GetIsChecked();
  HDC hDC = pDC->GetDC();
  if (m_theme.IsAppThemed()) {
    int nState = GetChromeState();
    if (nChecked == kChecked)
      nState += kCheckedStateStep;
    else if (nChecked == kIndeterminate)
      nState += kIndeterminateStateStep;
    m_theme.DrawThemeBackground(hDC, kPartCheckBox, nState, &rc, nullptr);
  } else {
    UINT nFlags = DFCS_BUTTONCHECK;
    if (nChecked == kChecked) nFlags |= DFCS_CHECKED;
    // In the classic look the mixed state needs both flags: the three-state style and the check
    // mark in it.
    if (nChecked == kIndeterminate) nFlags |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (IsPressed()) nFlags |= DFCS_PUSHED;
    ::DrawFrameControl(hDC, &rc, DFC_BUTTON, nFlags);
  }
  pDC->ReleaseDC(hDC);
}

void CKTMarkupCheckBox::OnDrawFocus(CKTMarkupDrawingContext* pDC) { DrawGlyphFocus(pDC); }

SIZE CKTMarkupRadioButton::MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) {
  // Passes the glyph's size as the minimum, so a radio button without content or padding still
  // measures 16 x 13.
  return MeasureGlyphControl(pDC, cx, cy, kGlyphSize);
}

SIZE CKTMarkupRadioButton::ArrangeContent(int cx, int cy) { return ArrangeGlyphControl(cx, cy); }

void CKTMarkupRadioButton::OnDraw(CKTMarkupDrawingContext* pDC) {
  RECT rc = GetGlyphRect();
  // The radio glyph has no mixed picture here, so indeterminate is drawn as checked. The theme
  // states then run from 1 to 8; checked and pressed is 3 + 4 = 7.
  const bool bChecked = GetIsChecked() != kUnchecked;
  HDC hDC = pDC->GetDC();
  if (m_theme.IsAppThemed()) {
    const int nState = GetChromeState() + (bChecked ? kCheckedStateStep : 0);
    m_theme.DrawThemeBackground(hDC, kPartRadioButton, nState, &rc, nullptr);
  } else {
    UINT nFlags = DFCS_BUTTONRADIO;
    if (bChecked) nFlags |= DFCS_CHECKED;
    if (IsPressed()) nFlags |= DFCS_PUSHED;
    ::DrawFrameControl(hDC, &rc, DFC_BUTTON, nFlags);
  }
  pDC->ReleaseDC(hDC);
}

void CKTMarkupRadioButton::OnDrawFocus(CKTMarkupDrawingContext* pDC) { DrawGlyphFocus(pDC); }
