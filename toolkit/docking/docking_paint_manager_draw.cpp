// The docking theme's drawing: containers (background, tab strip,
// caption), caption buttons and their glyphs, floating-frame borders and
// auto-hide strips. Each function draws what it is given into the
// rectangle; the layout of what it draws comes from the paint manager's
// rectangle functions, which hit testing uses as well.
#include "platform/base/mbcs.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/turned_text.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// Colour-table entries the drawing reads.
enum DockingColor {
  kColorActiveCaption = 2,
  kColorInactiveCaption = 3,
  kColorWindowFrame = 6,
  kColorCaptionText = 9,
  kColorFace = 15,
  kColorShadow = 16,
  kColorGrayText = 17,
  kColorButtonText = 18,
  kColorInactiveCaptionText = 19,
  kColorHighlight = 20,
};

constexpr int kCaptionButtonSize = 14;
constexpr int kTabTextPadding = 12;
constexpr int kAutoHideTabGap = 4;
// Toolkit colours of the filled caption-button faces (style 2).
constexpr int kColorHotFace = 31;
constexpr int kColorFaceBorder = 32;
constexpr int kColorPressedFace = 33;
constexpr int kColorHotGlyph = 45;
constexpr int kColorPressedGlyph = 47;
constexpr int kColorSplitterDark = 52;
constexpr int kColorDarkShadow = 21;
constexpr int kColorWindow = 5;
// Visual-style parts and states.
constexpr int kExplorerClosePart = 2;
constexpr int kExplorerPinPart = 3;
constexpr int kButtonPushPart = 1;
constexpr int kToolbarButtonPart = 1;
constexpr int kWindowSmallClosePart = 19;
constexpr int kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateInactive = 5;
constexpr int kThemeTextColorProperty = 3803;
// The pin lies on its side when this state bit is set.
constexpr DWORD kPinLyingBit = 0x04;
// Splitter style bits.
constexpr DWORD kSplitterFlat = 0x01;
constexpr DWORD kSplitterRaised = 0x02;
constexpr DWORD kSplitterGradientHorz = 0x04;
constexpr DWORD kSplitterGradientVert = 0x08;
constexpr DWORD kSplitterGripLines = 0x100;
constexpr DWORD kSplitterGripDots = 0x200;
constexpr int kGripLineLength = 11;
constexpr int kGripDotsHalf = 32;
constexpr int kGripDotsShortLength = 86;
constexpr int kGripDotsShortMargin = 10;
constexpr int kGripDotSpacing = 4;

// LineTo leaves its end point unpainted, so callers pass a coordinate one past the last pixel they
// want: from x - 3 to x + 4 paints seven pixels.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

// The list must hold at least one point, because the first is read without a test. The path is
// left open, and its very last point stays unpainted.
void Outline(CDC* pDC, std::initializer_list<CPoint> points) {
  auto it = points.begin();
  pDC->MoveTo(*it);
  for (++it; it != points.end(); ++it) pDC->LineTo(*it);
}

}  // namespace

// ---- Caption buttons ----

void CKTDockingPanePaintManager::DrawCaptionButtons(CDC* pDC, CKTDockingPaneCaptionButtons* pButtons, CRect& rc,
                                                    COLORREF clrGlyph, int nSize, int nGap, BOOL bVertical) {
  // Returning here keeps front() below away from an empty list and leaves rc untouched, so the
  // title gets the whole caption.
  if (!pButtons || pButtons->empty()) return;
  CKTDockingPane* pPane = DockingCaptionPane(pButtons->front()->GetNode());
  if (pPane && !(pPane->GetEnabled() & kPaneEnabledActions)) clrGlyph = GetColor(kColorGrayText);
  // Buttons are laid out from the far end of the caption backwards, so the first in the list sits
  // at the right edge, or at the bottom of a vertical caption. With rc.right 200, a size of 14 and
  // no gap, the first takes 186 to 200 and the second 172 to 186.
  int nPos = bVertical ? rc.bottom - nSize : rc.right - nSize;
  for (CKTDockingPaneCaptionButton* pButton : *pButtons) {
    if (!pButton->IsVisible()) {
      // An empty rectangle wipes the position from an earlier paint. nPos does not move, so the
      // next visible button takes the free place.
      pButton->SetRect(CRect(0, 0, 0, 0));
      continue;
    }
    CRect rcButton;
    if (bVertical) {
      int x = rc.left + (rc.Width() - nSize) / 2;
      rcButton.SetRect(x, nPos, x + nSize, nPos + nSize);
    } else {
      int y = rc.top + (rc.Height() - nSize) / 2;
      rcButton.SetRect(nPos, y, nPos + nSize, y + nSize);
    }
    // The rectangle has to be stored before the drawing call, which reads it back from the button.
    pButton->SetRect(rcButton);
    DrawCaptionButton(pDC, pButton, clrGlyph);
    nPos -= nSize + nGap;
  }
  // rc belongs to the caller and is cut back to what the buttons left free. After the two buttons
  // of the example nPos is 158, so rc.right becomes 172, the left edge of the last one; with a
  // gap, the gap is taken off too.
  if (bVertical)
    rc.bottom = nPos + nSize;
  else
    rc.right = nPos + nSize;
}

// Draws the face for the current style and then the glyph on top. A style that cannot be drawn
// falls back by changing the local nStyle: 3 goes to 4 or 1, and 4, 5 and 6 go to 1, whose edge is
// drawn after the switch for that reason. The configured style itself is not changed.
void CKTDockingPanePaintManager::DrawCaptionButton(CDC* pDC, CKTDockingPaneCaptionButton* pButton, COLORREF clrGlyph) {
  CRect rc = pButton->GetRect();
  BOOL bPressed = pButton->m_bPressed, bHot = pButton->m_bHot;
  BOOL bGlyph = TRUE;
  CPoint ptGlyph = rc.CenterPoint();
  // The type is tested before the cast, since a floating frame's caption buttons come through here
  // as well. Nodes of other types count as inactive.
  BOOL bActiveCaption = pButton->GetNode()->GetType() == KTNodeTabbedContainer &&
                        static_cast<CKTDockingPaneTabbedContainer*>(pButton->GetNode())->IsActive();
  // True when the theme is present and the part was really drawn, so callers can use a false
  // result to choose another look.
  auto themed = [&](CKTWinThemeWrapper& theme, int nPart, int nState) {
    return theme.HasTheme() && SUCCEEDED(theme.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, nullptr));
  };
  int nStyle = m_nCaptionButtonStyle;
  if (nStyle == 3) {
    int nId = pButton->GetId();
    if (!m_themeExplorer.HasTheme()) {
      nStyle = 1;
    } else if (nId == KTCaptionButtonClose || nId == KTCaptionButtonPin) {
      int nPart = kExplorerClosePart;
      // The close button of an active caption shows the hot picture even without the mouse over
      // it, provided active captions are highlighted. The pin below has no such rule.
      int nState = bPressed ? kStatePressed : (bHot || (bActiveCaption && m_bHighlightActive)) ? kStateHot : kStateNormal;
      if (nId == KTCaptionButtonPin) {
        nPart = kExplorerPinPart;
        nState = bPressed ? kStatePressed : bHot ? kStateHot : kStateNormal;
        // The pictures of the upright pin follow the three of the lying one, so normal, hot and
        // pressed move from 1, 2 and 3 to 4, 5 and 6.
        if (!(pButton->m_dwState & kPinLyingBit)) nState += 3;
      }
      // The themed part already contains the cross or the pin; going on would draw a second glyph
      // over it.
      if (themed(m_themeExplorer, nPart, nState)) return;
      nStyle = 4;
    } else {
      nStyle = 4;
    }
  }
  switch (nStyle) {
    case 0: {
      // DFCS_ADJUSTRECT makes DrawFrameControl shrink the rectangle it is given, so it works on a
      // copy and rc keeps the button's full size.
      CRect rcFrame = rc;
      pDC->DrawFrameControl(&rcFrame, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (bPressed ? DFCS_PUSHED : 0));
      if (bPressed) ptGlyph.Offset(1, 1);
      break;
    }
    case 2:
      // At rest this style paints no face, and the glyph stands directly on the caption in the
      // colour passed in. A hot or pressed face brings its own glyph colour, replacing the
      // caller's.
      if (bHot || bPressed) {
        if (m_bLunaColors) {
          GetDrawHelpers()->GradientFill(pDC, rc, bPressed ? RGB(0xFE, 0x8E, 0x4B) : RGB(0xFF, 0xF2, 0xC8),
                                      bPressed ? RGB(0xFF, 0xCF, 0x8B) : RGB(0xFF, 0xD4, 0x97), FALSE);
          clrGlyph = RGB(0, 0, 0);
        } else {
          pDC->FillSolidRect(rc, GetColor(bPressed ? kColorPressedFace : kColorHotFace));
          clrGlyph = GetColor(bPressed ? kColorPressedGlyph : kColorHotGlyph);
        }
        pDC->Draw3dRect(rc, GetColor(kColorFaceBorder), GetColor(kColorFaceBorder));
      }
      break;
    case 4:
      if (!m_themeButton.HasTheme()) {
        nStyle = 1;
        break;
      }
      if (bPressed || bHot) themed(m_themeButton, kButtonPushPart, bPressed ? kStatePressed : kStateHot);
      // The colour is asked for in the normal state too, so the glyph follows the theme even when
      // no face has been drawn.
      m_themeButton.GetThemeColor(kButtonPushPart, bPressed ? kStatePressed : bHot ? kStateHot : kStateNormal,
                                  kThemeTextColorProperty, &clrGlyph);
      break;
    case 5:
      if (!m_themeToolbar.HasTheme()) {
        nStyle = 1;
        break;
      }
      if (bPressed || bHot) themed(m_themeToolbar, kToolbarButtonPart, bPressed ? kStatePressed : kStateHot);
      break;
    case 6:
      // The window theme supplies a picture for the close button alone; the other buttons take the
      // plain edge of style 1. The picture includes the cross, so the glyph is dropped once the
      // part has been drawn, and is kept if drawing it failed.
      if (pButton->GetId() == KTCaptionButtonClose && m_themeWindow.HasTheme()) {
        int nState = bPressed ? kStatePressed : bHot ? kStateHot : bActiveCaption ? kStateNormal : kStateInactive;
        if (themed(m_themeWindow, kWindowSmallClosePart, nState)) bGlyph = FALSE;
      } else {
        nStyle = 1;
      }
      break;
  }
  // This test stands after the switch so that it also catches the styles that fell back to 1.
  // Light above and dark below looks raised for a hot button; swapping the two colours and moving
  // the glyph by one pixel makes it look pushed in.
  if (nStyle == 1 && (bHot || bPressed)) {
    pDC->Draw3dRect(rc, GetColor(bPressed ? kColorButtonText : kColorHighlight),
                    GetColor(bPressed ? kColorHighlight : kColorButtonText));
    if (bPressed) ptGlyph.Offset(1, 1);
  }
  if (bGlyph) DrawCaptionButtonGlyph(pDC, pButton, ptGlyph, clrGlyph);
}

void CKTDockingPanePaintManager::DrawCaptionButtonGlyph(CDC* pDC, CKTDockingPaneCaptionButton* pButton, CPoint pt,
                                                        COLORREF clr) {
  // The pen lives on the stack and must be out of the DC before it is destroyed. Each case
  // therefore leaves by break, never by return, to reach the SelectObject at the end.
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  const int x = pt.x, y = pt.y;
  switch (pButton->GetId()) {
    case KTCaptionButtonClose:
      // Two diagonals two pixels wide, each doubled one pixel right (a line
      // ends before its last point).
      for (int d = 0; d < 2; ++d) {
        Line(pDC, x - 4 + d, y - 4, x + 4 + d, y + 4);
        Line(pDC, x - 4 + d, y + 2, x + 4 + d, y - 6);
      }
      break;
    case KTCaptionButtonPin:
      if (pButton->m_dwState & kPinLyingBit) {
        Line(pDC, x - 4, y - 1, x - 1, y - 1);
        Line(pDC, x - 1, y - 4, x - 1, y + 3);
        Outline(pDC, {CPoint(x - 1, y + 1), CPoint(x + 3, y + 1), CPoint(x + 3, y - 3), CPoint(x - 1, y - 3)});
        Line(pDC, x - 1, y, x + 3, y);
      } else {
        // Upright pin: a plate seven pixels wide, a needle of four pixels below its line and the
        // body above. The extra line beside the right edge doubles it as a shaded side. The lying
        // pin above is built the same way, with its needle pointing left.
        Line(pDC, x - 3, y, x + 4, y);
        Line(pDC, x, y, x, y + 4);
        Outline(pDC, {CPoint(x - 2, y), CPoint(x - 2, y - 5), CPoint(x + 2, y - 5), CPoint(x + 2, y)});
        Line(pDC, x + 1, y, x + 1, y - 5);
      }
      break;
    case KTCaptionButtonMaximize:
      // Equal colours make Draw3dRect a plain one-pixel frame, here 9 by 9. The two filled rows at
      // the top stand for the window's title bar.
      pDC->Draw3dRect(CRect(x - 5, y - 5, x + 4, y + 4), clr, clr);
      pDC->FillSolidRect(CRect(x - 5, y - 5, x + 4, y - 3), clr);
      break;
    case KTCaptionButtonRestore:
      pDC->Draw3dRect(CRect(x - 4, y - 2, x + 2, y + 4), clr, clr);
      pDC->FillSolidRect(CRect(x - 4, y - 2, x + 2, y), clr);
      // The rear window shows just where the front one does not cover it: its title bar, its right
      // edge and a two-pixel stub of its bottom edge.
      pDC->FillSolidRect(CRect(x - 2, y - 5, x + 4, y - 3), clr);
      Line(pDC, x + 3, y - 3, x + 3, y + 2);
      Line(pDC, x + 2, y + 1, x + 4, y + 1);
      break;
    case KTCaptionButtonMenu: {
      // Polygon fills with the selected brush and outlines with the pen, both in clr. The arrow is
      // eight pixels wide at the top and two at the bottom. The brush must be deselected before
      // this block ends and destroys it.
      CBrush brush(clr);
      CBrush* pOldBrush = pDC->SelectObject(&brush);
      POINT corners[] = {{x - 4, y - 1}, {x - 1, y + 2}, {x, y + 2}, {x + 3, y - 1}};
      pDC->Polygon(corners, 4);
      pDC->SelectObject(pOldBrush);
      break;
    }
  }
  pDC->SelectObject(pOld);
}

// ---- Splitters ----

void CKTDockingPanePaintManager::DrawSplitter(CDC* pDC, CWnd* pBar, BOOL bHorizontal, CRect rc) {
  // The background bits are tested in a fixed order, flat, raised, then gradient, and the first
  // one set wins; with none set the bar is a plain fill. The grip is chosen separately afterwards
  // and goes on top of whichever background was drawn.
  DWORD dwStyle = m_dwSplitterStyle;
  COLORREF clrSplitter = m_clrSplitter;
  if (dwStyle & kSplitterFlat) {
    pDC->FillSolidRect(rc, clrSplitter);
    if (bHorizontal) {
      pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetColor(kColorHighlight));
      pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, GetColor(kColorSplitterDark));
      pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetColor(kColorButtonText));
    } else {
      pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), GetColor(kColorHighlight));
      pDC->FillSolidRect(rc.right - 2, rc.top, 1, rc.Height(), GetColor(kColorSplitterDark));
      pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), GetColor(kColorButtonText));
    }
  } else if (dwStyle & kSplitterRaised) {
    pDC->FillSolidRect(rc, clrSplitter);
    // The band takes half the configured splitter size, not half of rc, so a size of 4 gives two
    // pixels next to the dark edge.
    int nBand = m_nSplitterSize / 2;
    if (bHorizontal) {
      pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, GetColor(kColorDarkShadow));
      pDC->FillSolidRect(rc.left, rc.top + 1, rc.Width(), nBand, GetColor(kColorWindow));
      pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetColor(kColorDarkShadow));
    } else {
      pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), GetColor(kColorDarkShadow));
      pDC->FillSolidRect(rc.left + 1, rc.top, nBand, rc.Height(), GetColor(kColorWindow));
      pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), GetColor(kColorDarkShadow));
    }
  } else if (dwStyle & (kSplitterGradientHorz | kSplitterGradientVert)) {
    // The gradient spans the parent, so that neighbouring bars join up.
    CRect rcParent = rc;
    // Without a bar or a parent window, rcParent stays equal to rc and the gradient is measured
    // from the bar's own rectangle.
    CWnd* pParent = pBar ? pBar->GetParent() : nullptr;
    if (pParent && pParent->GetSafeHwnd()) {
      pParent->GetClientRect(&rcParent);
      // The parent's client rectangle goes through screen coordinates into those of the bar, the
      // system rc is drawn in. Its left and top are usually negative afterwards.
      pParent->ClientToScreen(&rcParent);
      pBar->ScreenToClient(&rcParent);
    }
    COLORREF clrLight = m_clrSplitterGradientStart;
    COLORREF clrDark = m_clrSplitterGradientEnd;
    if (dwStyle & kSplitterGradientHorz) {
      // The span is at least half the width of a full-screen window, so a narrow parent shows just
      // the first part of the gradient. With a parent of 600 pixels and a full-screen width of
      // 1920 the span is 960, and a bar 300 pixels in lies about 31 percent along.
      rcParent.right = rcParent.left + std::max(rcParent.Width(), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
      GetDrawHelpers()->GradientFillRegion(pDC, rcParent, clrLight, clrDark, TRUE, rc);
    } else {
      rcParent.bottom = rcParent.top + std::max(rcParent.Height(), ::GetSystemMetrics(SM_CYFULLSCREEN) / 2);
      GetDrawHelpers()->GradientFillRegion(pDC, rcParent, clrLight, clrDark, FALSE, rc);
    }
  } else {
    pDC->FillSolidRect(rc, clrSplitter);
  }
  int nLength = bHorizontal ? rc.Width() : rc.Height();
  int nMiddle = (bHorizontal ? rc.left : rc.top) + nLength / 2;
  if (dwStyle & kSplitterGripLines) {
    COLORREF clrBorder = m_clrBorder;
    // Rows 2 and 4 across the bar give two lines with one clear pixel between them.
    for (int nOffset : {2, 4}) {
      if (bHorizontal)
        pDC->FillSolidRect(nMiddle, rc.top + nOffset, kGripLineLength, 1, clrBorder);
      else
        pDC->FillSolidRect(rc.left + nOffset, nMiddle, 1, kGripLineLength, clrBorder);
    }
  } else if (dwStyle & kSplitterGripDots) {
    // On a short bar the row of dots stops ten pixels before each end: a length of 60 gives a half
    // of 20, and so ten dots from -20 to 16. From 86 pixels on the half stays at 32, which is
    // sixteen dots. Below about 20 pixels the half is zero or negative and the loop draws nothing.
    int nHalf = nLength < kGripDotsShortLength ? nLength / 2 - kGripDotsShortMargin : kGripDotsHalf;
    for (int d = -nHalf; d < nHalf; d += kGripDotSpacing) {
      int x = bHorizontal ? nMiddle + d : rc.left + (rc.Width() - 2) / 2;
      int y = bHorizontal ? rc.top + (rc.Height() - 2) / 2 : nMiddle + d;
      // The light square goes first and the dark one, shifted up and left by a pixel, covers part
      // of it. What remains of the light one looks like a lit lower right edge; the reverse order
      // would cover the dark square instead.
      pDC->FillSolidRect(x, y, 2, 2, GetColor(kColorHighlight));
      pDC->FillSolidRect(x - 1, y - 1, 2, 2, m_clrBorder);
    }
  }
}

// ---- Side panels ----

CRect CKTDockingPanePaintManager::GetSidePanelCaptionRect(CRect rc, int nSide) const {
  // One pixel is left for the frame that the default theme's DrawSidePanel draws around the panel.
  rc.DeflateRect(1, 1);
  switch (nSide) {
    case KTDockLeft:
      rc.right = rc.left + m_nCaptionHeight;
      break;
    case KTDockRight:
      rc.left = rc.right - m_nCaptionHeight;
      break;
    case KTDockTop:
      rc.bottom = rc.top + m_nCaptionHeight;
      break;
    case KTDockBottom:
      rc.top = rc.bottom - m_nCaptionHeight;
      break;
  }
  return rc;
}

// Takes the caption's strip away from rc on the same side on which GetSidePanelCaptionRect places
// it, so the two switches must stay in step. A side that is none of the four leaves rc as it is,
// but the height is still returned.
int CKTDockingPanePaintManager::AdjustSidePanelCaptionRect(int nSide, CRect& rc) const {
  switch (nSide) {
    case KTDockLeft:
      rc.left += m_nCaptionHeight;
      break;
    case KTDockRight:
      rc.right -= m_nCaptionHeight;
      break;
    case KTDockTop:
      rc.top += m_nCaptionHeight;
      break;
    case KTDockBottom:
      rc.bottom -= m_nCaptionHeight;
      break;
  }
  return m_nCaptionHeight;
}

void CKTDockingPanePaintManager::AdjustSidePanelClientRect(int nSide, CRect& rc) const {
  // Three pixels on each side, then the caption. For a left panel of 200 by 300 with a caption
  // height of 18, the client area starts at x = 21, while the caption covers 1 to 19, leaving two
  // pixels between them.
  rc.DeflateRect(3, 3);
  AdjustSidePanelCaptionRect(nSide, rc);
}

// The base class draws nothing here; the default theme below supplies its own drawing.
void CKTDockingPanePaintManager::DrawSidePanel(CDC*, CKTDockingPaneBase*, int, const CString&, BOOL, CRect) {}

void CKTDockingPanePaintManager::DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  pDC->FillSolidRect(rc, GetColor(kColorFace));
  pDC->SetBkMode(TRANSPARENT);
  if (pContainer->IsTabsVisible()) {
    // AdjustCaptionRect changes the rectangle it gets, so the tabs work on a copy. DrawCaption
    // needs the full rc, from which it cuts its own band.
    CRect rcTabs = rc;
    AdjustCaptionRect(pContainer, rcTabs);
    m_pPanelTabs->DrawTabControl(pContainer, pDC, rcTabs);
  }
  if (pContainer->HasCaption()) DrawCaption(pDC, pContainer, rc);
}

// Returns the length of the text as drawn, including a possible ellipsis. That can exceed
// rc.Height() when not even the ellipsis fits; the cell it is drawn into is limited to rc all the
// same.
int CKTDockingPanePaintManager::DrawVerticalText(CDC* pDC, CRect rc, const CString& strText,
                                                 CFont* pTurnedFont) const {
  // Measured and drawn upright, then turned: the same spacing and colour
  // as a horizontal caption's.
  CFont* pTurned = pTurnedFont ? pTurnedFont : const_cast<CFont*>(&m_fntCaptionVertical);
  auto length = [&](const CString& str) { return KTTurnedTextExtent(pDC, pTurned, str).cx; };
  CString str = strText;
  int cx = length(str);
  if (cx > rc.Height()) {
    // Whole characters from the start while they and the ellipsis fit.
    static const char kEllipsis[] = "...";
    // In a height of 60 with an ellipsis of 9, 51 remain, so of characters 6 wide eight are kept
    // and the result measures 57. If the room is negative, no character is kept and just the
    // ellipsis is drawn.
    const int nRoom = rc.Height() - length(kEllipsis);
    int nKeep = 0;
    for (int i = 0; i < strText.GetLength();) {
      // A lead byte and its trail byte are kept or dropped together, since cutting between them
      // would leave half a character before the ellipsis. A lead byte at the very end of the text
      // counts as one.
      int nChar = IsDBCSLeadByte(static_cast<BYTE>(strText[i])) && i + 1 < strText.GetLength() ? 2 : 1;
      if (length(strText.Left(i + nChar)) > nRoom) break;
      i += nChar;
      nKeep = i;
    }
    str = strText.Left(nKeep) + kEllipsis;
    cx = length(str);
  }
  // The turned cell, one font height across, centred in rc.
  const int nAcross = KTTurnedTextExtent(pDC, pTurned, str).cy;
  const CRect rcCell(rc.left + (rc.Width() - nAcross) / 2, rc.top,
                     rc.left + (rc.Width() - nAcross) / 2 + nAcross, rc.top + std::min(cx, rc.Height()));
  KTDrawTurnedText(pDC, rcCell, pTurned, str);
  return cx;
}

CFont* CKTDockingPanePaintManager::GetAutoHideTabFont(BOOL bVertical) const {
  return m_pAutoHideTabs->GetFont(bVertical);
}

std::vector<CRect> CKTDockingPanePaintManager::GetAutoHideTabRects(const CKTDockingPaneAutoHidePanel* pPanel,
                                                                   CRect rcStrip) const {
  // Lays the tabs out at the current scroll position; the overload below takes the offset from the
  // caller, so another position can be measured without moving the panel.
  return GetAutoHideTabRects(pPanel, rcStrip, pPanel->GetScrollOffset());
}

std::vector<CRect> CKTDockingPanePaintManager::GetAutoHideTabRects(const CKTDockingPaneAutoHidePanel* pPanel,
                                                                   CRect rcStrip, int nOffset) const {
  // One rectangle per tab, group after group and in tab order. DrawAutoHideStrip walks the same
  // two loops with a running index, so a tab skipped here must be skipped there as well.
  std::vector<CRect> rects;
  BOOL bVertical = pPanel->GetDirection() == KTDockLeft || pPanel->GetDirection() == KTDockRight;
  // Measuring needs no window, so a memory DC of the screen's kind is enough and the function
  // works outside painting.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Measured as they are drawn: along a side, the turned text's length.
  CFont* pOld = dc.SelectObject(GetAutoHideTabFont(FALSE));
  // Starting at 0 without scrolling, texts of 40 and 30 pixels give tabs from 2 to 54 and from 54
  // to 96, and the next group begins at 100. A negative offset moves the whole row towards the
  // strip's start.
  int pos = (bVertical ? rcStrip.top : rcStrip.left) + 2 + nOffset;
  for (CKTDockingPaneBase* pGroup : pPanel->GetChildren()) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount(); ++i) {
      CString str = pTabbed->GetPaneByTab(i)->GetTabCaption();
      const int nText = bVertical ? KTTurnedTextExtent(&dc, GetAutoHideTabFont(TRUE), str).cx
                                  : dc.GetTextExtent(str, str.GetLength()).cx;
      int len = nText + kTabTextPadding;
      rects.push_back(bVertical ? CRect(rcStrip.left + 2, pos, rcStrip.right - 2, pos + len)
                                : CRect(pos, rcStrip.top + 2, pos + len, rcStrip.bottom - 2));
      pos += len;
    }
    pos += kAutoHideTabGap;
  }
  dc.SelectObject(pOld);
  return rects;
}

void CKTDockingPanePaintManager::DrawAutoHideStrip(CDC* pDC, CKTDockingPaneAutoHidePanel* pPanel, CRect rc) {
  pDC->FillSolidRect(rc, GetColor(kColorFace));
  pDC->SetBkMode(TRANSPARENT);
  BOOL bVertical = pPanel->GetDirection() == KTDockLeft || pPanel->GetDirection() == KTDockRight;
  std::vector<CRect> rects = GetAutoHideTabRects(pPanel, rc);
  // The state is saved before the clip below is narrowed, so that RestoreDC can lift the clip
  // again along with the font and text colour set later.
  int nSaved = pDC->SaveDC();
  if (pPanel->IsScrollButtonsVisible()) {
    // The scroll buttons at the strip's far end, arrows pointing along it;
    // the tabs show only before them.
    for (int nButton = 0; nButton < 2; ++nButton) {
      CRect rcButton = pPanel->GetScrollButtonRect(nButton);
      pDC->FillSolidRect(rcButton, GetColor(kColorFace));
      pDC->Draw3dRect(rcButton, GetColor(kColorHighlight), GetColor(kColorShadow));
      CPoint c = rcButton.CenterPoint();
      const int nDir = nButton ? 1 : -1;
      // For k = 0 a single pixel lies two steps out in the arrow's direction, and for k = 3 a line
      // of seven pixels lies one step behind the centre.
      for (int k = 0; k < 4; ++k) {
        // A triangle: its tip towards the end the button scrolls to.
        const int nAt = nDir * (2 - k), nHalf = k;
        if (bVertical)
          pDC->FillSolidRect(c.x - nHalf, c.y + nAt, 2 * nHalf + 1, 1, GetColor(kColorButtonText));
        else
          pDC->FillSolidRect(c.x + nAt, c.y - nHalf, 1, 2 * nHalf + 1, GetColor(kColorButtonText));
      }
    }
    CRect rcTabs = pPanel->GetTabArea();
    // The clip is set after the buttons are painted: they lie outside the tab area, and tabs
    // scrolled past its end would otherwise run over them.
    pDC->IntersectClipRect(rcTabs);
  }
  CFont* pOld = pDC->SelectObject(GetAutoHideTabFont(bVertical));
  pDC->SetTextColor(GetColor(kColorButtonText));
  size_t n = 0;
  for (CKTDockingPaneBase* pGroup : pPanel->GetChildren()) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    // n runs on across the groups, matching the flat list of rectangles; the second condition
    // keeps it inside that list.
    for (int i = 0; i < pTabbed->GetCount() && n < rects.size(); ++i, ++n) {
      CRect rcTab = rects[n];
      // The group's selected pane, marked when the theme marks them.
      if (m_bSelectInAutoHideStrips && pTabbed->GetPaneByTab(i) == pTabbed->GetSelected()) {
        pDC->FillSolidRect(rcTab, GetColor(kColorWindow));
        pDC->Draw3dRect(rcTab, GetColor(kColorShadow), GetColor(kColorHighlight));
      } else {
        pDC->Draw3dRect(rcTab, GetColor(kColorHighlight), GetColor(kColorShadow));
      }
      CString str = pTabbed->GetPaneByTab(i)->GetTabCaption();
      if (bVertical) {
        CRect rcText = rcTab;
        // Takes off the padding that was added to the tab's length, half at each end. What is left
        // equals the measured text, so DrawVerticalText does not shorten it.
        rcText.DeflateRect(0, kTabTextPadding / 2);
        DrawVerticalText(pDC, rcText, str, GetAutoHideTabFont(TRUE));
      } else {
        pDC->DrawText(str, rcTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
  }
  pDC->SelectObject(pOld);
  pDC->RestoreDC(nSaved);
}

// ---- The default theme ----

void CKTDockingPaneDefaultTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  // The band starts two pixels in and is m_nCaptionHeight + 1 thick, with two pixels of face
  // colour on both sides. With a height of 18 at top 0, the caption covers 2 to 21 and the fill 0
  // to 23.
  BOOL bVertical = pContainer->IsCaptionVertical();
  CRect rcCaption = rc, rcFill = rc;
  if (bVertical) {
    rcCaption.left = rc.left + 2;
    rcCaption.right = rcCaption.left + m_nCaptionHeight + 1;
    rcFill.right = rcCaption.right + 2;
  } else {
    rcCaption.top = rc.top + 2;
    rcCaption.bottom = rcCaption.top + m_nCaptionHeight + 1;
    rcFill.bottom = rcCaption.bottom + 2;
  }
  pDC->FillSolidRect(rcFill, GetColor(kColorFace));
  DrawCaptionPart(pDC, pContainer, rcCaption, pContainer->GetCaptionText(), m_bHighlightActive && pContainer->IsActive(),
                  bVertical);
}

void CKTDockingPaneDefaultTheme::DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide,
                                               const CString& strTitle, BOOL bActive, CRect rc) {
  pDC->FillSolidRect(rc, GetColor(kColorFace));
  pDC->Draw3dRect(rc, GetColor(kColorWindowFrame), GetColor(kColorWindowFrame));
  DrawCaptionPart(pDC, pPanel, GetSidePanelCaptionRect(rc, nSide), strTitle, m_bHighlightActive && bActive,
                  nSide == KTDockLeft || nSide == KTDockRight);
}

// Shared by docked captions, side panels and floating frames. The order matters: the fill comes
// first, then the buttons, which shrink rc, and the title last in the space they leave. The result
// is the title's length from DrawCaptionTitle.
int CKTDockingPaneDefaultTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                const CString& strTitle, BOOL bActive, BOOL bVertical) {
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption);
  if (bVertical)
    rc.bottom -= 2;
  else
    rc.right -= 2;
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, GetColor(kColorButtonText), kCaptionButtonSize, 0, bVertical);
  // The colour stays selected in the DC for DrawCaptionTitle, which sets none itself.
  SetCaptionTextColor(pDC, pNode, bActive);
  if (bVertical) {
    rc.left += 1;
    rc.top += 4;
  } else {
    rc.left += 4;
    rc.top += 1;
  }
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}

// Gray for a disabled window wins over the active colour. A node without a caption pane counts as
// enabled.
void CKTDockingPaneDefaultTheme::SetCaptionTextColor(CDC* pDC, CKTDockingPaneBase* pNode, BOOL bActive) const {
  CKTDockingPane* pPane = DockingCaptionPane(pNode);
  BOOL bEnabled = !pPane || (pPane->GetEnabled() & kPaneEnabledWindow);
  pDC->SetTextColor(!bEnabled ? GetColor(kColorGrayText) : bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText);
}

// Returns the title's length, or 0 without a title. For a horizontal caption this is the full
// width, measured before DT_END_ELLIPSIS shortens the text; for a vertical one it is the length
// after shortening.
int CKTDockingPaneDefaultTheme::DrawCaptionTitle(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                 const CString& strTitle, BOOL bVertical) {
  CKTDockingPane* pPane = DockingCaptionPane(pNode);
  BOOL bEnabled = !pPane || (pPane->GetEnabled() & kPaneEnabledWindow);
  // The pane's icon at the start of the caption, when it fits.
  if (m_bDrawCaptionIcon && pPane) {
    CSize szIcon = m_pPanelTabs->m_szIcon;
    CKTImageManagerIcon* pIcon = pPane->GetIcon(szIcon.cx);
    BOOL bFits = bVertical ? szIcon.cx <= rc.Width() && szIcon.cy <= rc.Height()
                           : szIcon.cy <= rc.Height() && szIcon.cx <= rc.Width();
    if (pIcon && bFits) {
      CPoint pt = bVertical ? CPoint(rc.left + (rc.Width() - szIcon.cx) / 2, rc.top)
                            : CPoint(rc.left, rc.top + (rc.Height() - szIcon.cy) / 2);
      pIcon->Draw(pDC, pt, bEnabled ? pIcon->GetNormalImage() : pIcon->GetDisabledImage(), szIcon);
      // The title starts three pixels after the icon, so one of 16 pixels moves it by 19.
      if (bVertical)
        rc.top += szIcon.cy + 3;
      else
        rc.left += szIcon.cx + 3;
    }
  }
  // Tested after the icon, so that a pane without a title still shows one.
  if (strTitle.IsEmpty()) return 0;
  pDC->SetBkMode(TRANSPARENT);
  if (bVertical) return DrawVerticalText(pDC, rc, strTitle);
  CFont* pOld = pDC->SelectObject(&m_fntCaption);
  int cx = pDC->GetTextExtent(strTitle, strTitle.GetLength()).cx;
  pDC->DrawText(strTitle, rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SelectObject(pOld);
  return cx;
}

// Three nested one-pixel edges, outermost first, then the caption band inside them. The band is
// drawn with the inactive colours whatever the frame's state. With a floating caption height of 20
// and rc.top 0, the band runs from 3 to 23 and the caption within it from 5 to 21.
void CKTDockingPaneDefaultTheme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  pDC->Draw3dRect(rc, GetColor(kColorFace), RGB(0, 0, 0));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, GetColor(kColorHighlight), GetColor(kColorShadow));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, GetColor(kColorFace), GetColor(kColorFace));
  rc.DeflateRect(1, 1);
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + GetFloatingCaptionHeight());
  pDC->FillSolidRect(rcBand, GetColor(kColorFace));
  rcBand.DeflateRect(1, 2, 1, 2);
  DrawCaptionPart(pDC, pFrame, rcBand, pFrame->GetTitle(), FALSE, FALSE);
}
