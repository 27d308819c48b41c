// Compiled alone: file-local names it shares with another file of its folder.
// The Office 2007 theme's gallery, slider and progress painters.
#include "toolkit/themes/office2007_theme_painters.h"

#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/palette.h"

namespace {

// Turns the state of galleries, sliders and progress bars into image frames and target rectangles.
// Each painter finds its images by name through its owning theme, works out which part is pressed
// or hot, picks a frame from that and draws from back to front, so later pieces cover earlier
// ones. RefreshMetrics stores sizes and colours in members that the draw calls read later, so it
// has to run before they do. A missing image ends the drawing or skips one piece, depending on how
// much rests on it.
constexpr COLORREF kColorKey = RGB(255, 0, 255);
constexpr COLORREF kLineColor = RGB(0xC5, 0xC5, 0xC5);
const CRect kNoMargins(0, 0, 0, 0);
const CRect kButtonMargins(3, 3, 3, 3);

// An owner that is not an Office 2007 theme gives null here, the same result as a missing image,
// so callers need just one null check before drawing.
CKTResourceImage* OwnerImage(CKTPaintManager* pOwner, LPCTSTR lpszName) {
  CKTOffice2007Theme* pTheme = DYNAMIC_DOWNCAST(CKTOffice2007Theme, pOwner);
  return pTheme ? pTheme->GetImage(lpszName) : nullptr;
}

// ---- Gallery

constexpr int kUpButtonHeight = 21;
// With the up button above it this fixes the first 40 pixels of the column; the popup button takes
// whatever height is left.
constexpr int kDownButtonHeight = 19;
constexpr int kPopupColumn = 15;
// Frames in order: at rest, another button active, hot, pressed, disabled. DrawScrollButtons picks
// the index, and kDisabledFrame is the last one.
constexpr int kButtonStates = 5;
constexpr int kLabelTextInset = 10;
constexpr UINT kLabelTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr int kKeyboardSelected = 2;  // selection values 2 and 3 come from the keyboard
constexpr int kDisabledFrame = 4;

// ---- Gallery scroll bars

constexpr int kStyleDark = 6;
constexpr int kGlyphCell = 9;
// Two axes, two arrows each and four cells per arrow. The highest cell used is 9 + 4 + 3 = 16, the
// last of the strip, so a change to one of the cell constants must keep that sum within the count.
constexpr int kGlyphCells = 16;
// Slice 0 is laid under the whole bar; slice 1 replaces it over a page area while that area is
// pressed.
constexpr int kBackgroundStates = 2;
// Frame 0 is never drawn: an arrow at rest or disabled shows the bar's background and its glyph
// alone.
constexpr int kArrowStates = 4;
constexpr int kThumbStates = 3;
constexpr int kGripperMinThumb = 10;
constexpr int kGripperHalf = 4;
const CRect kThumbMargins(5, 5, 5, 5);
// Glyph cells (counted from 1) of the first arrow of each axis: normal,
// hot or pressed, disabled; the second arrow's are 4 further on.
constexpr int kVerticalCells = 1;
constexpr int kHorizontalCells = 9;
constexpr int kSecondArrowCells = 4;
constexpr int kHotCell = 1;
constexpr int kDisabledCell = 3;

// ---- Slider

constexpr int kSliderThumbLength = 11;
constexpr int kSliderStates = 3;
constexpr int kTickInset = 6;

// ---- Progress

constexpr int kProgressHeight = 12;
constexpr int kProgressInset = 2;
// The chunk image holds two pieces side by side: the body, and in its last 4 columns the tail that
// ends the filled part.
constexpr int kChunkTail = 4;
const CRect kTrackMargins(2, 2, 2, 2);
// No side margins, because the tail is copied column for column and may be cut to fewer than 4
// columns.
const CRect kTailMargins(0, 2, 0, 2);

// A rectangle from a stretch along the bar's axis and across it.
CRect AxisRect(BOOL bVertical, int nStart, int nEnd, int nCrossStart, int nCrossEnd) {
  // The axis stretch becomes top and bottom on a vertical bar, left and right on a horizontal one.
  // Stretch 17 to 100 across 1 to 16 gives (1, 17, 16, 100) when vertical and (17, 1, 100, 16)
  // when horizontal.
  return bVertical ? CRect(nCrossStart, nStart, nCrossEnd, nEnd) : CRect(nStart, nCrossStart, nEnd, nCrossEnd);
}

// While a press is tracked the hit part is the pressed part, else the hot
// one; with bTrackFlags a tracking record with neither of its flags set
// leaves both unset (-1).
void GetPressedAndHotParts(const CKTScrollBase* pScrollBar, BOOL bTrackFlags, int& nPressed, int& nHot) {
  // The geometry keeps one part number for both meanings; whether a tracking record exists decides
  // which of the two outputs receives it. At most one of them is set on return.
  const int nHotPart = pScrollBar->GetGeometry().nHotPart;
  if (const SCROLLBARTRACKINFO* pTracking = pScrollBar->GetTracking()) {
    nPressed = nHotPart;
    nHot = -1;
    // The slider asks for this, so its button stops looking pressed once neither flag holds. The
    // gallery scroll bar passes FALSE and keeps the pressed look for as long as the tracking
    // record exists.
    if (bTrackFlags && !pTracking->bDragging && !pTracking->bInside) nPressed = -1;
  } else {
    nPressed = -1;
    nHot = nHotPart;
  }
}

// Both 0 and -1 count as no part, so an unset value and an empty hit can be tested alike.
BOOL IsPart(int nPart) { return nPart > 0; }

}  // namespace

// ---- Gallery

CKTControlGalleryOffice2007Theme::CKTControlGalleryOffice2007Theme(CKTPaintManager* pOwner)
    : CKTControlGalleryPaintManager(pOwner) {}

CKTControlGalleryOffice2007Theme::~CKTControlGalleryOffice2007Theme() = default;

CKTResourceImage* CKTControlGalleryOffice2007Theme::GetImage(LPCTSTR lpszName) const {
  return OwnerImage(m_pOwner, lpszName);
}

void CKTControlGalleryOffice2007Theme::RefreshMetrics() {
  // The base runs first so that the values assigned below are the ones that remain.
  CKTControlGalleryPaintManager::RefreshMetrics();
  m_cxHScroll = ::GetSystemMetrics(SM_CXHSCROLL);
  m_cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
  m_cyVScroll = ::GetSystemMetrics(SM_CYVSCROLL);
  m_cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
  m_cyUpButton = kUpButtonHeight;
  m_cyDownButton = kDownButtonHeight;
  // The colours are looked up once and kept, so a change of image package shows in FillControl
  // only after another refresh. Without a theme or its images all three become -1, the value the
  // members start with.
  CKTOffice2007Theme* pTheme = DYNAMIC_DOWNCAST(CKTOffice2007Theme, m_pOwner);
  CKTResourceImages* pImages = pTheme ? pTheme->GetImages() : nullptr;
  m_clrSelected = pImages ? pImages->GetImageColor("Toolbar", "ControlGallerySelected", (COLORREF)-1) : (COLORREF)-1;
  m_clrNormal = pImages ? pImages->GetImageColor("Toolbar", "ControlGalleryNormal", (COLORREF)-1) : (COLORREF)-1;
  m_clrBorder = pImages ? pImages->GetImageColor("Toolbar", "ControlGalleryBorder", (COLORREF)-1) : (COLORREF)-1;
}

// The face is chosen by precedence: a gallery in an open popup takes the popup's face even when
// selected, then an enabled selected one takes the selected colour, and the rest take the normal
// colour.
void CKTControlGalleryOffice2007Theme::FillControl(CDC* pDC, CKTControlGallery* pGallery, CRect rc) {
  if (!m_pOwner || !pGallery) return;
  CKTCommandBar* pBar = pGallery->GetParent();
  COLORREF clrFace = m_clrNormal;
  // Both tests are needed: a popup-type bar in another position, a floating one for example, falls
  // through to the gallery colours.
  if (pBar && pBar->GetType() == ktBarTypePopup && pBar->GetPosition() == ktBarPopup)
    clrFace = m_pOwner->GetPaletteColor(ktOfficePopupFace);
  else if (pGallery->GetSelected() && pGallery->GetEnabled())
    clrFace = m_clrSelected;
  pDC->FillSolidRect(rc, clrFace);
  if (pGallery->IsShowBorders()) pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
  // This row lies just above the bottom border. With rc.bottom at 60 the border is row 59 and this
  // line row 58, so it goes in after the border without erasing it.
  if (pGallery->IsItemsInPopup()) pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, kLineColor);
}

// The device context belongs to the caller, so font, text colour and background mode are saved and
// put back once the caption is drawn. The rectangle is a copy and can be changed freely.
void CKTControlGalleryOffice2007Theme::DrawLabel(CDC* pDC, CKTControlGalleryItem* pLabel, CRect rc) {
  if (!m_pOwner || !pLabel) return;
  pDC->FillSolidRect(rc, m_pOwner->GetPaletteColor(ktOfficeLabelFace));
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kLineColor);
  CFont* pOldFont = pDC->SelectObject(m_pOwner->GetRegularBoldFont());
  const COLORREF clrOldText = pDC->SetTextColor(m_pOwner->GetPaletteColor(ktOfficePopupText));
  // The text must not paint its own background over the label face filled above.
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rcText = rc;
  rcText.DeflateRect(kLabelTextInset, 0);
  pDC->DrawText(pLabel->GetCaption(), rcText, kLabelTextFormat);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOldText);
  pDC->SelectObject(pOldFont);
}

void CKTControlGalleryOffice2007Theme::DrawScrollButtons(CDC* pDC, CKTControlGallery* pGallery) {
  if (!pGallery) return;
  CKTResourceImage* pUp = GetImage("CONTROLGALLERYUP");
  // The up image stands for the whole set: without it no button is drawn. A missing down or popup
  // image leaves out just that button, through the test in the loop.
  if (!pUp) return;
  CKTResourceImage* pDown = GetImage("CONTROLGALLERYDOWN");
  CKTResourceImage* pPopup = GetImage("CONTROLGALLERYPOPUP");

  const CRect rc = pGallery->GetRect();
  // With heights of 21 and 19 and a gallery starting at 0, the up button covers 0 to 21, the down
  // button 21 to 40 and the popup button 40 to the bottom.
  const int yDown = rc.top + m_cyUpButton;
  const int yPopup = yDown + m_cyDownButton;
  int nPressed = -1, nHot = -1;
  const int nPart = pGallery->GetGeometry().nHotPart;
  if (pGallery->GetTracking())
    nPressed = nPart;
  else
    nHot = nPart;
  const BOOL bEnabled = pGallery->GetEnabled();
  // No item can be selected before the gallery's items come: a keyboard
  // selection lands on the popup button.
  const int nSelectedItem = -1;
  const int nSelected = pGallery->GetSelected();
  // Applies only when the mouse is over no part, so a real hot part wins over the keyboard's. It
  // also holds during a press, but the frame choice below tests the pressed part first.
  if (!IsPart(nHot) && bEnabled && (nSelected == kKeyboardSelected || nSelected == kKeyboardSelected + 1) &&
      nSelectedItem == -1)
    nHot = ktScrollPartPopup;
  // Once one button is active the other enabled ones move from frame 0 to frame 1, so the column
  // changes as a group.
  const BOOL bAnyActive = IsPart(nHot) || IsPart(nPressed);

  struct Button {
    CKTResourceImage* pImage;
    CRect rc;
    int nPart;
  } buttons[] = {
      {pUp, CRect(rc.right - kPopupColumn, rc.top, rc.right, yDown), ktScrollPartFirstArrow},
      {pDown, CRect(rc.right - kPopupColumn, yDown, rc.right, yPopup), ktScrollPartSecondArrow},
      {pPopup, CRect(rc.right - kPopupColumn, yPopup, rc.right, rc.bottom), ktScrollPartPopup},
  };
  for (const Button& b : buttons) {
    if (!b.pImage) continue;
    int nFrame = 0;
    // Disabled is tested first, so a button that cannot scroll further shows no hot or pressed
    // look. The popup button has no scroll limit and follows the gallery's own state alone.
    if (!bEnabled || (b.nPart != ktScrollPartPopup && !pGallery->IsScrollButtonEnabled(b.nPart)))
      nFrame = kDisabledFrame;
    else if (b.nPart == nPressed)
      nFrame = 3;
    else if (b.nPart == nHot)
      nFrame = 2;
    else if (bAnyActive)
      nFrame = 1;
    b.pImage->DrawImageTransparentBlt(pDC, b.rc, b.pImage->GetSource(nFrame, kButtonStates), kButtonMargins,
                                      kColorKey);
  }
}

// Works from the back forward: background, arrows with their glyphs, a pressed page area, then the
// thumb. The fallbacks differ by step: an unknown style or a horizontal bar without a background
// goes to the base painter, while other missing images end the drawing where it stands.
void CKTControlGalleryOffice2007Theme::DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) {
  const int nStyle = pScrollBar->GetScrollBarStyle();
  if (nStyle != ktScrollStyleOffice2007 && nStyle != kStyleDark) {
    CKTControlGalleryPaintManager::DrawScrollBar(pDC, pScrollBar);
    return;
  }
  const BOOL bDark = nStyle == kStyleDark;
  const SCROLLBARPOSINFO& spi = pScrollBar->GetGeometry();
  const BOOL bVert = spi.bVertical;
  const CRect rcBar = spi.rcBar;
  if (rcBar.IsRectEmpty()) return;
  int nPressed = -1, nHot = -1;
  GetPressedAndHotParts(pScrollBar, FALSE, nPressed, nHot);

  // 1. The glyph strip.
  CKTResourceImage* pGlyphs = bDark ? GetImage("CONTROLGALLERYSCROLLARROWGLYPHSDARK") : nullptr;
  // The dark style has its own glyph strip but can do without it. This test comes before the
  // background is drawn, so a bar without glyphs is left wholly unpainted.
  if (!pGlyphs) pGlyphs = GetImage("CONTROLGALLERYSCROLLARROWGLYPHS");
  if (!pGlyphs) return;

  // 2. The background.
  CString strAxis = bVert ? "VERTICAL" : "HORIZONTAL";
  CKTResourceImage* pBackground = GetImage("CONTROLGALLERYSCROLL" + strAxis + (bDark ? "DARK" : "LIGHT"));
  if (!pBackground) {
    if (!bVert) CKTControlGalleryPaintManager::DrawScrollBar(pDC, pScrollBar);
    return;
  }
  // The 1-pixel margins lie on the two long edges: left and right of a vertical bar, top and
  // bottom of a horizontal one.
  const CRect rcBackgroundMargins = bVert ? CRect(1, 0, 1, 0) : CRect(0, 1, 0, 1);
  pBackground->DrawImage(pDC, rcBar, pBackground->GetSource(0, kBackgroundStates), rcBackgroundMargins);

  // The range counts both ends. From 0 to 99 there are 100 positions, so a page of 100 leaves
  // nothing to scroll and disables the bar, while a page of 99 enables it.
  const BOOL bEnabled = spi.nMax - spi.nMin + 1 > spi.nPage && pScrollBar->IsScrollBarEnabled();
  int nThumbStart = spi.nThumbStart, nThumbLength = spi.nThumbLength;
  // A disabled bar, or a thumb that would run past the second arrow, gets no thumb. Zero length at
  // the first arrow's edge makes the area before it empty and lets the area after it cover the
  // whole track.
  if (!bEnabled || spi.nSecondArrowEdge < spi.nThumbEnd) {
    nThumbStart = spi.nFirstArrowEdge;
    nThumbLength = 0;
  }

  // 3. The arrow buttons, across the bar narrowed by 1 pixel on each side.
  const int nCrossStart = (bVert ? rcBar.left : rcBar.top) + 1;
  const int nCrossEnd = (bVert ? rcBar.right : rcBar.bottom) - 1;
  const int nBarStart = bVert ? rcBar.top : rcBar.left;
  const int nBarEnd = bVert ? rcBar.bottom : rcBar.right;
  CKTResourceImage* pArrows = GetImage("CONTROLGALLERYSCROLLARROWS" + strAxis + (bDark ? "DARK" : "LIGHT"));
  if (!pArrows) return;
  const BOOL bAnyActive = IsPart(nHot) || IsPart(nPressed);
  struct Arrow {
    CRect rc;
    int nPart;
    int nFirstCell;
  } arrows[] = {
      {AxisRect(bVert, nBarStart, spi.nFirstArrowEdge, nCrossStart, nCrossEnd), ktScrollPartFirstArrow,
       bVert ? kVerticalCells : kHorizontalCells},
      {AxisRect(bVert, spi.nSecondArrowEdge, nBarEnd, nCrossStart, nCrossEnd), ktScrollPartSecondArrow,
       (bVert ? kVerticalCells : kHorizontalCells) + kSecondArrowCells},
  };
  for (const Arrow& a : arrows) {
    // Stays 0 on a disabled bar whatever is hot or pressed. Besides the arrow's frame this picks
    // the glyph: any frame other than 0 takes the hot cell, even when the active part is elsewhere
    // on the bar.
    int nFrame = 0;
    if (bEnabled) {
      if (a.nPart == nPressed)
        nFrame = 3;
      else if (a.nPart == nHot)
        nFrame = 2;
      else if (bAnyActive)
        nFrame = 1;
    }
    if (nFrame) pArrows->DrawImage(pDC, a.rc, pArrows->GetSource(nFrame, kArrowStates), kButtonMargins);
    // 4. The glyph.
    const int nCell = a.nFirstCell + (!bEnabled ? kDisabledCell : nFrame ? kHotCell : 0);
    // Centres the 9-pixel cell in the arrow: across 1 to 16 it starts at (1 + 16 - 9) / 2 = 4.
    const CRect rcCell(CPoint((a.rc.left + a.rc.right - kGlyphCell) / 2, (a.rc.top + a.rc.bottom - kGlyphCell) / 2),
                       CSize(kGlyphCell, kGlyphCell));
    // Cells count from 1 and frames from 0. The second horizontal arrow when disabled is cell 9 +
    // 4 + 3 = 16, so frame 15.
    pGlyphs->DrawImageTransparentBlt(pDC, rcCell, pGlyphs->GetSource(nCell - 1, kGlyphCells), kNoMargins, kColorKey);
  }

  // 5. The track and its page areas.
  if (spi.nSecondArrowEdge <= spi.nFirstArrowEdge) return;
  // Undoes the narrowing made for the arrows, since a pressed page area replaces the background
  // across its full width.
  const int nBarCrossStart = nCrossStart - 1, nBarCrossEnd = nCrossEnd + 1;
  const int nThumbEnd = nThumbStart + nThumbLength;
  const CRect rcPageUp = AxisRect(bVert, spi.nFirstArrowEdge, nThumbStart, nBarCrossStart, nBarCrossEnd);
  const CRect rcPageDown = AxisRect(bVert, nThumbEnd, spi.nSecondArrowEdge, nBarCrossStart, nBarCrossEnd);
  if (bEnabled) {
    if (nPressed == ktScrollPartTrackBefore && !rcPageUp.IsRectEmpty())
      pBackground->DrawImage(pDC, rcPageUp, pBackground->GetSource(1, kBackgroundStates), rcBackgroundMargins);
    if (nPressed == ktScrollPartTrackAfter && !rcPageDown.IsRectEmpty())
      pBackground->DrawImage(pDC, rcPageDown, pBackground->GetSource(1, kBackgroundStates), rcBackgroundMargins);
  }

  // 6. The thumb and its gripper.
  if (nThumbLength <= 0) return;
  const CRect rcThumb = AxisRect(bVert, nThumbStart, nThumbEnd, nCrossStart, nCrossEnd);
  // Pressed is tested before hot. A disabled bar does not get this far, as its thumb length was
  // set to 0, so no disabled frame is needed.
  const int nFrame = nPressed == ktScrollPartThumb ? 2 : nHot == ktScrollPartThumb ? 1 : 0;
  CKTResourceImage* pThumb = bDark ? GetImage("CONTROLGALLERYSCROLLTHUMB" + strAxis + "DARK") : nullptr;
  if (!pThumb) pThumb = GetImage("CONTROLGALLERYSCROLLTHUMB" + strAxis);
  if (!pThumb) return;
  pThumb->DrawImage(pDC, rcThumb, pThumb->GetSource(nFrame, kThumbStates), kThumbMargins);
  // The gripper is 8 pixels long, so a thumb of 10 or fewer goes without.
  if (nThumbLength > kGripperMinThumb) {
    if (CKTResourceImage* pGripper = GetImage("CONTROLGALLERYSCROLLTHUMBGRIPPER" + strAxis)) {
      // Around a centre of 50 the gripper runs from 46 to 54 along a vertical bar; on a horizontal
      // one it is moved a pixel right, 47 to 55.
      const CPoint c = rcThumb.CenterPoint();
      const CRect rcGripper = bVert ? CRect(c.x - kGripperHalf, c.y - kGripperHalf, c.x + kGripperHalf,
                                            c.y + kGripperHalf)
                                    : CRect(c.x - kGripperHalf + 1, c.y - kGripperHalf, c.x + kGripperHalf + 1,
                                            c.y + kGripperHalf);
      pGripper->DrawImage(pDC, rcGripper, pGripper->GetSource(nFrame, kThumbStates), kNoMargins);
    }
  }
}

// ---- Slider

CKTSliderOffice2007Theme::~CKTSliderOffice2007Theme() = default;

CKTResourceImage* CKTSliderOffice2007Theme::GetImage(LPCTSTR lpszName) const { return OwnerImage(m_pOwner, lpszName); }

void CKTSliderOffice2007Theme::RefreshMetrics() {
  CKTSliderPaintManager::RefreshMetrics();
  // The button size comes from one of three stacked frames: an image 19 wide and 57 high gives a
  // width and a height of 19. Without the image the base's values stay.
  if (CKTResourceImage* pUp = GetImage("SLIDERUP")) {
    const CRect rcFrame = pUp->GetSource(0, kSliderStates);
    m_cxHScroll = rcFrame.Width();
    m_cyHScroll = rcFrame.Height();
  }
  m_nThumbLength = kSliderThumbLength;
}

// Draws track, ticks, buttons and thumb in that order, so the thumb covers the ticks. Ticks and
// buttons are optional, but without the track image nothing is drawn.
void CKTSliderOffice2007Theme::DrawScrollBar(CDC* pDC, CKTScrollBase* pScrollBar) {
  const SCROLLBARPOSINFO& spi = pScrollBar->GetGeometry();
  if (spi.bVertical) return;
  int nPressed = -1, nHot = -1;
  GetPressedAndHotParts(pScrollBar, TRUE, nPressed, nHot);
  const CRect rcBar = spi.rcBar;
  if (rcBar.IsRectEmpty()) return;
  // Decides only whether the thumb appears. Track, ticks and buttons look the same on a disabled
  // slider.
  const BOOL bEnabled = spi.nMax - spi.nMin + 1 > spi.nPage && pScrollBar->IsScrollBarEnabled();

  // 1. The track.
  CKTResourceImage* pTrack = GetImage("SLIDERTRACK");
  if (!pTrack) return;
  const int nTrackHeight = pTrack->GetHeight();
  // Centred by the image's own height: a track 4 high in a bar from 0 to 20 lies at 8 to 12.
  const int yTrack = (rcBar.top + rcBar.bottom - nTrackHeight) / 2;
  const CRect rcTrack(spi.nFirstArrowEdge, yTrack, spi.nSecondArrowEdge, yTrack + nTrackHeight);
  pTrack->DrawImage(pDC, rcTrack, pTrack->GetSource(0, 1), kNoMargins);

  // 2. The ticks.
  if (CKTResourceImage* pTick = GetImage("SLIDERTICK")) {
    const CSize sz = pTick->GetSource(0, 1).Size();
    const int yTick = (rcBar.top + rcBar.bottom - sz.cy) / 2;
    auto drawTick = [&](int x) {
      pTick->DrawImageTransparentBlt(pDC, CRect(CPoint(x, yTick), sz), pTick->GetSource(0, 1), kNoMargins, kColorKey);
    };
    const double* pTicks = pScrollBar->GetTicks();
    const int nTicks = pScrollBar->GetTickCount();
    // With no tick list or an empty range a single tick marks the middle. The range test also
    // keeps the division below from a zero divisor.
    if (!pTicks || nTicks <= 0 || spi.nMax <= spi.nMin) {
      drawTick((rcTrack.left + rcTrack.right - sz.cx) / 2);
    } else {
      CRect rcTicks = rcTrack;
      // Keeps the end ticks 6 pixels clear of the buttons, so the lowest and highest values are
      // not drawn at the track's very edge.
      rcTicks.DeflateRect(kTickInset, 0);
      const double fWidth = rcTicks.Width();
      for (int i = 0; i < nTicks; ++i) {
        // A linear map from value to pixels, in floating point so that fractional ticks keep their
        // place. In a range of 0 to 200 over 100 pixels a tick at 50 gives 25.
        const double p = (pTicks[i] - spi.nMin) * fWidth / (spi.nMax - spi.nMin);
        // A tick outside the range is left out rather than moved to an end. Half the image width
        // is taken off so that the tick is centred on its value.
        if (p >= 0 && p <= fWidth) drawTick(rcTicks.left + static_cast<int>(p) - sz.cx / 2);
      }
    }
  }

  // 3. The minus and plus buttons.
  struct Button {
    LPCTSTR lpszImage;
    CRect rc;
    int nPart;
  } buttons[] = {
      {"SLIDERUP", CRect(rcBar.left, rcBar.top, spi.nFirstArrowEdge, rcBar.bottom), ktScrollPartFirstArrow},
      {"SLIDERDOWN", CRect(spi.nSecondArrowEdge, rcBar.top, rcBar.right, rcBar.bottom), ktScrollPartSecondArrow},
  };
  for (const Button& b : buttons) {
    if (CKTResourceImage* pImage = GetImage(b.lpszImage)) {
      // The three frames are normal, hot and pressed; there is none for a disabled button.
      const int nFrame = b.nPart == nPressed ? 2 : b.nPart == nHot ? 1 : 0;
      pImage->DrawImage(pDC, b.rc, pImage->GetSource(nFrame, kSliderStates), kNoMargins);
    }
  }

  // 4. The thumb.
  if (!bEnabled) return;
  CKTResourceImage* pThumb = GetImage("SLIDERTHUMB");
  if (!pThumb) return;
  // Hovering over or pressing the track beside the thumb lights the thumb as hot. Only a press on
  // the thumb itself gives the pressed frame.
  int nFrame = 0;
  if (nPressed == ktScrollPartThumb)
    nFrame = 2;
  else if (nPressed == ktScrollPartTrackBefore || nPressed == ktScrollPartTrackAfter ||
           nHot == ktScrollPartThumb || nHot == ktScrollPartTrackBefore || nHot == ktScrollPartTrackAfter)
    nFrame = 1;
  const CRect rcSrc = pThumb->GetSource(nFrame, kSliderStates);
  // The thumb keeps its image size and is centred on the stretch given by the geometry. A stretch
  // of 40 to 51 has its centre at 45, so an image 9 wide starts at 41.
  const int xCentre = (spi.nThumbStart + spi.nThumbEnd) / 2;
  const int x = xCentre - rcSrc.Width() / 2;
  const int y = (rcBar.top + rcBar.bottom - rcSrc.Height()) / 2;
  pThumb->DrawImage(pDC, CRect(CPoint(x, y), rcSrc.Size()), rcSrc, kNoMargins);
}

// ---- Progress

CKTProgressOffice2007Theme::CKTProgressOffice2007Theme(CKTPaintManager* pOwner) : CKTProgressPaintManager(pOwner) {
  m_cyProgress = kProgressHeight;
}

CKTProgressOffice2007Theme::~CKTProgressOffice2007Theme() = default;

CKTResourceImage* CKTProgressOffice2007Theme::GetImage(LPCTSTR lpszName) const {
  return OwnerImage(m_pOwner, lpszName);
}

int CKTProgressOffice2007Theme::FilledWidth(int nWidth, int nLower, int nUpper, int nPos) {
  if (nWidth <= 0) return 0;
  // MulDiv keeps a 64-bit product and rounds to the nearest: width 100, range 10 to 60 and
  // position 35 give 100 * 25 / 50 = 50. For an empty range it returns -1.
  const int nFilled = ::MulDiv(nWidth, nPos - nLower, nUpper - nLower);
  // Turns the -1 of an empty range and a position below the lower bound into 0, and cuts a
  // position past the upper bound to the full width. DrawProgress relies on this to stay inside
  // the track.
  return std::clamp(nFilled, 0, nWidth);
}

void CKTProgressOffice2007Theme::DrawProgress(CDC* pDC, CKTProgressBase* pProgress) {
  CKTResourceImage* pTrack = GetImage("PROGRESSTRACK");
  if (!pTrack || !pProgress) return;
  CRect rc = pProgress->GetProgressRect();
  pTrack->DrawImageTransparentBlt(pDC, rc, pTrack->GetSource(0, 1), kTrackMargins, kColorKey);
  // From here on rc is the inside of the track; the 2-pixel frame just drawn must not be covered
  // by the chunk, and the filled width is measured within it.
  rc.DeflateRect(kProgressInset, kProgressInset);
  int nLower = 0, nUpper = 0;
  pProgress->GetRange(&nLower, &nUpper);
  const int nFilled = FilledWidth(rc.Width(), nLower, nUpper, pProgress->GetPos());

  CKTResourceImage* pChunk = GetImage("PROGRESSCHUNK");
  if (!pChunk) return;
  const CRect rcImage = pChunk->GetSource(0, 1);
  const int nBodyWidth = std::max(0, rcImage.Width() - kChunkTail);
  if (nFilled > 0 && nBodyWidth > 0) {
    CRect rcBody(rcImage.left, rcImage.top, rcImage.left + nBodyWidth, rcImage.bottom);
    // A fill shorter than the body uses the body's right-hand columns, so the image is not
    // squeezed and still joins the tail. With a body of columns 0 to 100 and 30 pixels filled,
    // columns 70 to 100 are taken.
    if (nFilled < nBodyWidth) rcBody.left = rcBody.right - nFilled;
    pChunk->DrawImage(pDC, CRect(rc.left, rc.top, rc.left + nFilled, rc.bottom), rcBody, kTrackMargins);
  }
  const int nEnd = rc.left + nFilled;
  // The tail starts where the fill ends and needs at least 2 free pixels, so a full or nearly full
  // bar has none.
  if (nEnd < rc.right - 1) {
    // Near the end the tail is cut, not scaled: with 3 pixels free, 3 columns are taken from the
    // image and drawn 3 wide.
    const int nTail = std::min(rc.right - nEnd, kChunkTail);
    const CRect rcTail(rcImage.left + nBodyWidth, rcImage.top, rcImage.left + nBodyWidth + nTail, rcImage.bottom);
    pChunk->DrawImage(pDC, CRect(nEnd, rc.top, nEnd + nTail, rc.bottom), rcTail, kTailMargins);
  }
}
