// The base drawing of bar elements that are not controls: the caption strip
// of a floating toolbar, the bars' own buttons (a toolbar's expand button,
// the expand row of a popup menu, the close and options buttons of a
// floating caption), the MDI buttons, check and radio marks, the small
// glyphs, and the dock-bar and workspace fills (the animations, the
// keyboard tip and the alpha fix-up are in paint_manager_animation.cpp). Colours given as numbers are
// palette indexes; lines drawn with MoveTo and LineTo leave out their end.
//
// Marks: the "BUTTON" visual style when the options open it and the
// application is themed, else the classic frame controls. "Marlett" glyphs
// come from the platform's symbol face.
#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/dock_bar.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// The close glyph of the symbol face.
constexpr char kMarlettClose[] = "r";
// The chevrons' four strokes are offset by these from the first one.
constexpr int kChevronOffsets[] = {0, 1, 4, 5};

// A polyline of three points in the DC's current pen.
void Stroke(CDC* pDC, CPoint p0, CPoint p1, CPoint p2) {
  // The corner p1 is painted as the start of the second segment, but p2 stays blank, so callers
  // pass a point one step past the last pixel they want. A stroke ending at (cx + 3, y + 6) paints
  // up to (cx + 2, y + 7).
  pDC->MoveTo(p0);
  pDC->LineTo(p1);
  pDC->LineTo(p2);
}

}  // namespace

// ---- The floating caption

CSize CKTPaintManager::DrawFloatingCaption(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  // Bars that are not floating have no caption: they get a zero size, and nothing is drawn.
  if (!pDC || !pBar || pBar->GetPosition() != ktBarFloating) return CSize(0, 0);
  CKTFontDC font(pDC, &m_fontSmallCaption);
  // The small caption font must already be selected here, since the height of a space in it
  // decides the strip's height: a fixed height below the large-font limit, otherwise the text
  // height plus 3.
  const int s = pDC->GetTextExtent(" ", 1).cy;
  CRect rcClient(0, 0, 0, 0);
  if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rcClient);
  const int nHeight = s < kKTFloatingCaptionLargeFont ? kKTFloatingCaptionHeight : s + 3;
  const CRect rcStrip(kKTFloatingCaptionInset, kKTFloatingCaptionInset, rcClient.right - kKTFloatingCaptionInset,
                      kKTFloatingCaptionInset + nHeight);
  if (bDraw) {
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(rcStrip, GetPaletteColor(m_clrFloatingCaption));
    const COLORREF clrOld = pDC->SetTextColor(GetPaletteColor(m_clrFloatingCaptionText));
    // The title stops two strip heights short of the right edge, which keeps two squares free
    // there. With a strip 15 high, the last 30 pixels get no text. DT_NOPREFIX shows an ampersand
    // in the title as itself.
    CRect rcTitle(kKTFloatingCaptionTextLeft, rcStrip.top, rcStrip.right - 2 * rcStrip.Height(), rcStrip.bottom);
    pDC->DrawText(pBar->GetTitle(), rcTitle, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(nOldMode);
  }
  // Measuring and drawing return the same size, so a layout pass with bDraw false agrees with the
  // later paint.
  return rcStrip.Size();
}

// In the base the gripper is just the floating caption, so a docked bar draws none and reserves no
// room for it.
CSize CKTPaintManager::DrawCommandBarGripper(CDC* pDC, CKTCommandBar* pBar, BOOL bDraw) {
  return DrawFloatingCaption(pDC, pBar, bDraw);
}

// ---- The bars' own buttons

void CKTPaintManager::CreateMarlettFont(CDC* pDC, CFont& font) const {
  const int nDpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSX) : kKTScreenDpi;
  // CreatePointFont scales the point size up by the DC's resolution, so the size is first scaled
  // down by the same ratio and the glyph keeps its pixel size on every DC. At twice kKTScreenDpi
  // the point size is halved here and doubled again there. The check on nDpi keeps a zero out of
  // the divisor.
  font.CreatePointFont(::MulDiv(kKTMarlettPointSize, kKTScreenDpi, nDpi > 0 ? nDpi : kKTScreenDpi), "Marlett", pDC);
}

// What pParam points to depends on the call. For the expand button it is the bar's CSize when
// bDraw is false and a BOOL telling of hidden controls when bDraw is true; the other kinds ignore
// it. The casts are unchecked, so a caller that mixes these up has the wrong type read.
CSize CKTPaintManager::DrawSpecialControl(CDC* pDC, int nKind, CKTControl* pControl, CKTCommandBar* pBar,
                                          BOOL bDraw, LPVOID pParam) {
  switch (nKind) {
    case ktSpecialExpandButton: {
      // Without a bar the button is laid out and drawn as on a horizontal bar at the top.
      const int nPosition = pBar ? pBar->GetPosition() : ktBarTop;
      const BOOL bVerticalOrPopup = IsVerticalOrPopupBarPosition(nPosition);
      if (!bDraw) {
        if (pControl && pParam) {
          const CSize& szBar = *static_cast<CSize*>(pParam);
          // The button goes to the far end of the bar, 2 pixels in from the edges: the bottom for
          // vertical bars and popups, the right end otherwise. If kKTExpandButtonSize were 12, a
          // horizontal bar of 200 by 26 would give (188, 2, 198, 24). Drawing reads this rectangle
          // back from the control, so the layout call has to come first.
          pControl->SetRect(bVerticalOrPopup
                                ? CRect(2, szBar.cy - kKTExpandButtonSize, szBar.cx - 2, szBar.cy - 2)
                                : CRect(szBar.cx - kKTExpandButtonSize, 2, szBar.cx - 2, szBar.cy - 2));
        }
        return CSize(0, 0);
      }
      if (!pControl) return CSize(0, 0);
      DrawControlEntry(pDC, pControl);
      const COLORREF clr = GetPaletteColor(GetControlTextColor(pControl));
      const BOOL bHidden = pParam && *static_cast<BOOL*>(pParam);
      const CRect rc = pControl->GetRect();
      // The triangle brings its own pen; the chevrons of hidden controls
      // are stroked in one of the text colour.
      if (bVerticalOrPopup) {
        // The triangle points left here, its tip 2 pixels from its base; on a horizontal bar it
        // points down.
        Triangle(pDC, CPoint(rc.left + 6, rc.top + 3), CPoint(rc.left + 6, rc.top + 7), CPoint(rc.left + 4, rc.top + 5),
                 clr);
        if (bHidden) {
          CKTPenDC pen(pDC->GetSafeHdc(), clr);
          // Offsets 0 and 1 make one chevron two pixels thick, and 4 and 5 make the second, with a
          // gap between them. They point down here. The right arm is given one step longer because
          // its end is not painted, which makes both arms equal.
          for (int d : kChevronOffsets)
            Stroke(pDC, CPoint(rc.right - 8, rc.top + 2 + d), CPoint(rc.right - 6, rc.top + 4 + d),
                   CPoint(rc.right - 3, rc.top + 1 + d));
        }
      } else {
        const int cx = (rc.left + rc.right) / 2;
        Triangle(pDC, CPoint(cx - 2, rc.bottom - 7), CPoint(cx + 2, rc.bottom - 7), CPoint(cx, rc.bottom - 5), clr);
        if (bHidden) {
          CKTPenDC pen(pDC->GetSafeHdc(), clr);
          // The same offsets 0, 1, 4 and 5, counted from rc.left + 2, now run along x, giving two
          // chevrons that point right.
          for (int x : {rc.left + 2, rc.left + 3, rc.left + 6, rc.left + 7})
            Stroke(pDC, CPoint(x, rc.top + 4), CPoint(x + 2, rc.top + 6), CPoint(x - 1, rc.top + 9));
        }
      }
      return CSize(0, 0);
    }
    case ktSpecialExpandRow: {
      if (bDraw && pControl) {
        DrawControlEntry(pDC, pControl);
        const CRect rc = pControl->GetRect();
        const int cx = (rc.left + rc.right) / 2, t = rc.top;
        // Black is fixed here, whatever the palette or the state of the control, unlike the expand
        // button's strokes.
        CKTPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
        for (int d : kChevronOffsets)
          Stroke(pDC, CPoint(cx - 2, t + 2 + d), CPoint(cx, t + 4 + d), CPoint(cx + 3, t + 1 + d));
      }
      // The row asks only for a height, and gets it also when there is no control or nothing is
      // drawn.
      return CSize(0, kKTExpandRowHeight);
    }
    case ktSpecialCloseButton:
    case ktSpecialOptionsButton: {
      if (!bDraw || !pControl) return CSize(0, 0);
      DrawControlEntry(pDC, pControl);
      // While pressed or selected, the glyph takes the text colour that goes with the control's
      // state; at rest it takes that of the caption's title.
      const BOOL bActive = pControl->GetPressed() || pControl->GetSelected();
      const COLORREF clr =
          GetPaletteColor(bActive ? GetControlTextColor(pControl) : COLORREF(m_clrFloatingCaptionText));
      const CRect rc = pControl->GetRect();
      if (nKind == ktSpecialCloseButton) {
        // The font must be declared before fontDC, which is given its address: locals are
        // destroyed in reverse order, so the font outlives its use in the DC.
        CFont font;
        CreateMarlettFont(pDC, font);
        CKTFontDC fontDC(pDC, &font, clr);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        CRect rcGlyph = rc;
        pDC->DrawText(kMarlettClose, rcGlyph, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetBkMode(nOldMode);
      } else {
        const CPoint c = rc.CenterPoint();
        Triangle(pDC, CPoint(c.x - 3, c.y - 2), CPoint(c.x + 3, c.y - 2), CPoint(c.x, c.y + 1), clr);
      }
      return CSize(0, 0);
    }
    default:
      return CSize(0, 0);
  }
}

void CKTPaintManager::DrawControlMDIButton(CDC* pDC, CKTControl* pControl) {
  if (!pDC || !pControl) return;
  DrawControlEntry(pDC, pControl);
  CFont font;
  CreateMarlettFont(pDC, font);
  CKTFontDC fontDC(pDC, &font, GetPaletteColor(GetControlTextColor(pControl)));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rc = pControl->GetRect();
  // The control's parameter is itself the text drawn in the symbol face, so it must hold the
  // character of the wanted glyph.
  pDC->DrawText(pControl->GetParameter(), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetBkMode(nOldMode);
}

// ---- Marks and glyphs

namespace {

// The visual-style state of a mark: 1-4 unchecked, 5-8 checked, 9-12 mixed;
// within each, normal, hot, pressed, disabled.
int MarkThemeState(BOOL bSelected, BOOL bPressed, int nChecked, BOOL bEnabled) {
  // Disabled wins over pressed, and pressed over hot. Pressed counts only together with selected,
  // so a mark that is pressed but not selected looks normal. A hot mixed mark has s = 1 and
  // nChecked = 2, giving 1 + 8 + 1 = 10.
  const int s = !bEnabled ? 3 : (bSelected && bPressed) ? 2 : bSelected ? 1 : 0;
  return s + 4 * (nChecked == 1) + 8 * (nChecked == 2) + 1;
}

// A mixed mark is shown as checked and inactive, so in the classic look it equals a disabled
// checked one. Any nonzero nChecked sets the check.
UINT MarkFrameState(UINT nKind, BOOL bPressed, int nChecked, BOOL bEnabled) {
  UINT nState = nKind;
  if (nChecked) nState |= DFCS_CHECKED;
  if (bPressed) nState |= DFCS_PUSHED;
  if (!bEnabled || nChecked == 2) nState |= DFCS_INACTIVE;
  return nState;
}

}  // namespace

void CKTPaintManager::DrawButtonMark(CDC* pDC, CRect rc, int nPart, UINT nFrameKind, BOOL bSelected, BOOL bPressed,
                                    int nChecked, BOOL bEnabled) {
  // The theme is asked for at each drawing, so marks fall back to the frame controls whenever it
  // is not open. Only the themed branch shows the hot state, as MarkFrameState takes no bSelected.
  if (m_bButtonVisualStyles && m_buttonStyle.HasTheme())
    m_buttonStyle.DrawThemeBackground(pDC->GetSafeHdc(), nPart, MarkThemeState(bSelected, bPressed, nChecked, bEnabled),
                                      &rc, nullptr);
  else
    pDC->DrawFrameControl(rc, DFC_BUTTON, MarkFrameState(nFrameKind, bPressed, nChecked, bEnabled));
}

CSize CKTPaintManager::DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                               int nChecked, BOOL bEnabled) {
  if (bDraw && pDC)
    DrawButtonMark(pDC, rc, kKTButtonPartCheckBox, DFCS_BUTTONCHECK, bSelected, bPressed, nChecked, bEnabled);
  // The size is a constant that needs no DC, so callers can measure with a null one.
  return kKTMarkSize;
}

CSize CKTPaintManager::DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                                  int nChecked, BOOL bEnabled) {
  if (bDraw && pDC)
    DrawButtonMark(pDC, rc, kKTButtonPartRadio, DFCS_BUTTONRADIO, bSelected, bPressed, nChecked, bEnabled);
  return kKTMarkSize;
}

void CKTPaintManager::DrawCheckMark(CDC* pDC, CRect rc, BOOL, COLORREF clr) {
  const int cx = rc.left + rc.Width() / 2;
  const int g = rc.top + rc.Height() / 2 - 10;
  CKTPenDC pen(pDC->GetSafeHdc(), GetPaletteColor(clr));
  const BOOL bRightToLeft = IsDCRightToLeft(pDC);
  // One pass draws two strokes a row apart; the thick mark repeats them one row lower, overlapping
  // by a row, and so is three rows thick.
  for (int nPass = 0, nCount = m_bThickCheck ? 2 : 1; nPass < nCount; ++nPass) {
    const int y = g + nPass;
    if (!bRightToLeft) {
      Stroke(pDC, CPoint(cx - 4, y + 9), CPoint(cx - 2, y + 11), CPoint(cx + 3, y + 6));
      Stroke(pDC, CPoint(cx - 4, y + 10), CPoint(cx - 2, y + 12), CPoint(cx + 3, y + 7));
    } else {
      // Here the long arm comes first, so that a DC which mirrors x shows it on the right, as a
      // check mark should look.
      Stroke(pDC, CPoint(cx - 4, y + 7), CPoint(cx, y + 11), CPoint(cx + 3, y + 8));
      Stroke(pDC, CPoint(cx - 4, y + 8), CPoint(cx, y + 12), CPoint(cx + 3, y + 9));
    }
  }
}

void CKTPaintManager::DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL, COLORREF clr) {
  const CPoint c = rc.CenterPoint();
  const COLORREF clrMark = GetPaletteColor(clr);
  FillAntialiasedCircle(pDC, CRect(c.x - 3, c.y - 3, c.x + 3, c.y + 3), clrMark, clrMark);
}

void CKTPaintManager::DrawDropDownGlyph(CDC* pDC, CRect rc, COLORREF clr) {
  const int w = rc.Width() / 2;
  // k is both the height of the triangle and half its base, and never less than 2. A 20 by 20
  // rectangle at the origin gives w = 10 and k = 6, so the points are (4, 7), (16, 7) and (10,
  // 13). Only the width sets the size.
  const int k = w > 5 ? w - 4 : 2;
  const int cx = (rc.left + rc.right) / 2;
  const int y = (rc.top + rc.bottom) / 2 - k / 2;
  Triangle(pDC, CPoint(cx - k, y), CPoint(cx + k, y), CPoint(cx, y + k), GetPaletteColor(clr));
}

void CKTPaintManager::DrawControlPopupGlyph(CDC* pDC, CKTControl*, CPoint pt, BOOL bSelected, BOOL bPopuped,
                                           BOOL bEnabled, BOOL bVertical) {
  // The colour is looked up as for a normal bar at the top, whatever bar the control is on; only
  // the flags passed in change it.
  const COLORREF clr = GetPaletteColor(
      GetRectangleTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, ktBarTypeNormal, ktBarTop));
  if (bVertical)
    Triangle(pDC, CPoint(pt.x + 2, pt.y - 2), CPoint(pt.x + 2, pt.y + 2), CPoint(pt.x, pt.y), clr);
  else
    Triangle(pDC, CPoint(pt.x - 2, pt.y - 1), CPoint(pt.x + 2, pt.y - 1), CPoint(pt.x, pt.y + 1), clr);
}

// ---- Fills

void CKTPaintManager::FillDockBar(CDC* pDC, CKTDockBar* pBar) {
  CRect rc(0, 0, 0, 0);
  // Without a window the rectangle stays empty and nothing is filled.
  if (pBar && pBar->GetSafeHwnd()) pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
}

void CKTPaintManager::FillWorkspace(CDC* pDC, CRect rcClient, CRect) {
  pDC->FillSolidRect(rcClient, GetPaletteColor(ktPaletteAppWorkspace));
}

// ---- What the base leaves to the themes, or to later parts

CRect CKTPaintManager::GetCommandBarBorders(CKTCommandBar*) { return CRect(2, 2, 2, 2); }
void CKTPaintManager::SetCommandBarRegion(CKTCommandBar*) {}
void CKTPaintManager::DrawPopupBarGripper(CDC*, int, int, int, int, BOOL) {}
void CKTPaintManager::UpdateRTLCaption(CString&) {}

BOOL CKTPaintManager::IsFlatToolBar(CKTCommandBar* pBar) {
  // The && binds tighter than the ?:, so a null bar is answered with the toolbars' flag.
  return pBar && pBar->GetType() == ktBarTypeMenuBar ? m_bFlatMenuBars : m_bFlatToolbars;
}

// The painters of other parts of the toolkit do not exist yet.
CKTControlGalleryPaintManager* CKTPaintManager::GetGalleryPaintManager() { return m_pGalleryPaintManager; }
// This getter and its gallery and progress neighbours hand out the stored pointer as it stands;
// unlike the frame and ribbon getters below, they create nothing.
CKTSliderPaintManager* CKTPaintManager::GetSliderPaintManager() { return m_pSliderPaintManager; }
CKTProgressPaintManager* CKTPaintManager::GetProgressPaintManager() { return m_pProgressPaintManager; }
CKTFramePaintManager* CKTPaintManager::GetFramePaintManager() {
  // The painter is created at the first request and kept; one already stored in the member is
  // returned untouched.
  if (!m_pFramePaintManager) {
    m_pFramePaintManager = new CKTRibbonSystemFrameTheme(this);
    // The member is set before the metrics are refreshed, so a call back into this getter from
    // there would find the painter and not create a second.
    m_pFramePaintManager->RefreshMetrics();
  }
  return m_pFramePaintManager;
}
// The default themes draw a ribbon in the system's colours.
CCmdTarget* CKTPaintManager::GetRibbonPaintManager() {
  if (!m_pRibbonPaintManager) {
    CKTRibbonSystemTheme* pPainter = new CKTRibbonSystemTheme(this);
    m_pRibbonPaintManager = pPainter;
    pPainter->RefreshMetrics();
  }
  return m_pRibbonPaintManager;
}
