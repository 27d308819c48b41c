// The Office 2007 theme's status bar and message bar: backgrounds from the
// package's gradients, pane lines, the gripper's dots, and message-bar
// buttons with the caption's close glyph.
#include <algorithm>

#include "platform/user/user.h"
#include "toolkit/commandbars/message_bar.h"
#include "toolkit/commandbars/status_bar.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/themes/office2007_theme.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/palette.h"

namespace {

// Paints the two bars in two layers: the paint manager's operations near the end take a bar or
// button apart into rectangles and flags, and the functions above them draw from those plain
// values alone. Colours and gradients come from the theme's members and palette. Backgrounds go in
// first, with frames and glyphs over them.
constexpr int kUpperBandRows = 8;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kColorKey = RGB(255, 0, 255);
// The gripper: rows of 3, 2 and 1 dots, from the corner 3, 7 and 11 pixels
// up, 4 pixels apart leftwards.
constexpr int kGripperRows[] = {3, 7, 11};
constexpr int kGripperStep = 4;
// Serves both as the number of rows and as the dots in the lowest row; each row further up has one
// dot fewer. kGripperRows must have as many entries.
constexpr int kGripperDots = 3;
constexpr int kDot = 2;
// Used to cut one frame out of the close image; only frame 0 is drawn.
constexpr int kGlyphStates = 5;

}  // namespace

// From the top: one shadow row, 8 rows of the upper gradient, and the lower gradient for the rest.
// A bar 22 high splits into 1, 8 and 13 rows.
void CKTOffice2007Theme::FillStatusBarBackground(CDC* pDC, CRect rcClient) {
  pDC->FillSolidRect(rcClient.left, rcClient.top, rcClient.Width(), 1, m_clrStatusBarShadow);
  CKTDrawHelpers* pHelpers = GetDrawHelpers();
  const int nUpperBottom = rcClient.top + 1 + kUpperBandRows;
  // A bar lower than 9 rows would otherwise have its upper band painted past the bottom. The
  // explicit LONG is needed because the int and the rectangle's LONG do not deduce to one type.
  const CRect rcUpper(rcClient.left, rcClient.top + 1, rcClient.right, std::min<LONG>(nUpperBottom, rcClient.bottom));
  if (!rcUpper.IsRectEmpty()) pHelpers->GradientFillColor(pDC, rcUpper, &m_statusBarUpperGradient, FALSE);
  // Needs no cut of its own: on a low bar its top lies at or below its bottom, which IsRectEmpty
  // reports as empty.
  const CRect rcLower(rcClient.left, nUpperBottom, rcClient.right, rcClient.bottom);
  if (!rcLower.IsRectEmpty()) pHelpers->GradientFillColor(pDC, rcLower, &m_statusBarLowerGradient, FALSE);
}

void CKTOffice2007Theme::DrawStatusBarPaneLines(CDC* pDC, CRect rc, BOOL bGripperPane) {
  if (bGripperPane) return;
  // Both lines stop 2 pixels above the pane's bottom, and a pane no higher than that gets none.
  const int nHeight = rc.Height() - 2;
  if (nHeight <= 0) return;
  pDC->FillSolidRect(rc.right - 1, rc.top, 1, nHeight, GetPaletteColor(ktOfficeSeparator));
  // The light line stands on column rc.right, one pixel outside the pane's rectangle, so that it
  // touches the dark line at rc.right - 1.
  pDC->FillSolidRect(rc.right, rc.top, 1, nHeight, kWhite);
}

void CKTOffice2007Theme::DrawStatusBarGripperDots(CDC* pDC, CRect rcClient) {
  const COLORREF clrDot = GetPaletteColor(ktOfficeSeparator);
  for (int nRow = 0; nRow < kGripperDots; ++nRow) {
    // In a client area 200 wide and 22 high the rows lie at y 19, 15 and 11, with dots at x 197,
    // 193 and 189 in the lowest, 197 and 193 in the middle and 197 at the top.
    const int y = rcClient.bottom - kGripperRows[nRow];
    for (int nDot = 0; nDot < kGripperDots - nRow; ++nDot) {
      const int x = rcClient.right - 3 - nDot * kGripperStep;
      // The white square goes first: it is shifted one pixel right and down, and the dark one then
      // covers the pixel they share. The other order would cut a corner out of the dark dot.
      pDC->FillSolidRect(x + 1, y + 1, kDot, kDot, kWhite);
      pDC->FillSolidRect(x, y, kDot, kDot, clrDot);
    }
  }
}

void CKTOffice2007Theme::FillMessageBarBackground(CDC* pDC, CRect rcClient, CRect rcMessage) {
  pDC->FillSolidRect(rcClient, m_clrMessageBarFace);
  pDC->Draw3dRect(rcMessage, m_clrMessageBarFrame, m_clrMessageBarFrame);
  // Shrinks the local copy by the frame's width so that the gradient does not paint over the
  // frame.
  rcMessage.DeflateRect(1, 1);
  if (!rcMessage.IsRectEmpty()) GetDrawHelpers()->GradientFillColor(pDC, rcMessage, &m_messageBarGradient, FALSE);
}

// Only the close button has a pressed look; another button that is pressed is drawn by its hot
// flag alone. At rest the close button gets no face, which leaves the bar's background behind its
// glyph.
void CKTOffice2007Theme::DrawMessageBarButtonFace(CDC* pDC, CRect rc, BOOL bPressed, BOOL bHot, UINT nId) {
  const BOOL bClose = nId == SC_CLOSE;
  if (bClose && bPressed)
    Rectangle(pDC, rc, ktOfficePushedFrame, ktOfficePushedFill);
  else if (bHot)
    Rectangle(pDC, rc, ktOfficeHotFrame, ktOfficeHotFill);
  else if (!bClose) {
    pDC->FillSolidRect(rc, kWhite);
    pDC->Draw3dRect(rc, m_clrMessageBarFrame, m_clrMessageBarFrame);
  }
  if (!bClose) return;
  if (CKTResourceImage* pGlyph = GetImage("FRAMECAPTIONCLOSE17")) {
    const CRect rcSrc = pGlyph->GetSource(0, kGlyphStates);
    const CPoint pt((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2);
    // The same glyph frame serves all states, since the face drawn above already shows hot or
    // pressed. It has to come after the face, which would cover it.
    pGlyph->DrawImageTransparentBlt(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kColorKey);
  }
}

// ---- The paint manager's operations

void CKTOffice2007Theme::FillStatusBar(CDC* pDC, CKTStatusBar* pBar) {
  if (pBar) FillStatusBarBackground(pDC, KTClientRectOf(pBar));
}

void CKTOffice2007Theme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKTStatusBarPane*, BOOL bGripperPane) {
  DrawStatusBarPaneLines(pDC, rc, bGripperPane);
}

void CKTOffice2007Theme::DrawStatusBarGripper(CDC* pDC, CRect rcClient) { DrawStatusBarGripperDots(pDC, rcClient); }

// The message rectangle comes from the bar itself, so the bar's layout must be up to date before
// it is filled.
void CKTOffice2007Theme::FillMessageBar(CDC* pDC, CKTMessageBar* pBar) {
  if (pBar) FillMessageBarBackground(pDC, KTClientRectOf(pBar), pBar->GetMessageRect());
}

void CKTOffice2007Theme::DrawMessageBarButton(CDC* pDC, CKTMessageBarButton* pButton) {
  if (pButton) DrawMessageBarButtonFace(pDC, pButton->m_rc, pButton->m_bPressed, pButton->m_bHot, pButton->m_nID);
}
