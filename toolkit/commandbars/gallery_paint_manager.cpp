// The gallery painter: its metrics, label rows, the gallery's background
// and the scroll buttons of a gallery with a popup. Its scroll bars are
// drawn as its base draws them.
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/control_gallery.h"
#include "toolkit/commandbars/scroll_bar_paint_manager.h"
#include "toolkit/themes/paint_manager.h"
#include "toolkit/themes/palette.h"

namespace {

constexpr int kButtonHeight = 19;  // the up and the down button
constexpr int kButtonColumn = 16;  // the column of the three buttons
constexpr int kLabelTextInset = 10;
constexpr UINT kLabelTextFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// The buttons are drawn as controls of a toolbar in a popup.
constexpr int kButtonBarType = ktBarTypeNormal;
constexpr int kButtonBarPosition = ktBarPopup;

enum class Glyph { Up, Down, Popup };

// Every glyph is built around the centre c and is nine pixels wide. A 16 by 19 button at the
// origin has its centre at (8, 9), so its up arrow has the base (4, 11) to (12, 11) and the tip
// (8, 7).
void DrawGlyph(CDC* pDC, Glyph glyph, CPoint c, COLORREF clr) {
  switch (glyph) {
    case Glyph::Up:
      CKTPaintManager::Triangle(pDC, CPoint(c.x - 4, c.y + 2), CPoint(c.x + 4, c.y + 2), CPoint(c.x, c.y - 2), clr);
      break;
    case Glyph::Down:
      CKTPaintManager::Triangle(pDC, CPoint(c.x - 4, c.y - 2), CPoint(c.x + 4, c.y - 2), CPoint(c.x, c.y + 2), clr);
      break;
    case Glyph::Popup:
      // The arrow sits one pixel lower than the plain down arrow to make room for the bar: the bar
      // fills rows c.y - 4 and c.y - 3, row c.y - 2 stays free, and the triangle starts at c.y -
      // 1.
      CKTPaintManager::Triangle(pDC, CPoint(c.x - 4, c.y - 1), CPoint(c.x + 4, c.y - 1), CPoint(c.x, c.y + 3), clr);
      pDC->FillSolidRect(c.x - 4, c.y - 4, 9, 2, clr);
      break;
  }
}

}  // namespace

CKTControlGalleryPaintManager::CKTControlGalleryPaintManager(CKTPaintManager* pOwner)
    : CKTScrollBarPaintManager(pOwner),
      m_cyUpButton(kButtonHeight),
      m_cyDownButton(kButtonHeight),
      m_cxScrollButtons(kButtonColumn) {}

void CKTControlGalleryPaintManager::RefreshMetrics() {
  // The base goes first, so that the gallery's own three values are the ones that stand
  // afterwards. They equal those of the constructor, which makes them valid before the first
  // refresh.
  CKTScrollBarPaintManager::RefreshMetrics();
  m_cyUpButton = kButtonHeight;
  m_cyDownButton = kButtonHeight;
  m_cxScrollButtons = kButtonColumn;
}

void CKTControlGalleryPaintManager::DrawLabel(CDC* pDC, CKTControlGalleryItem* pLabel, CRect rc) {
  if (!m_pOwner || !pLabel) return;
  pDC->FillSolidRect(rc, m_pOwner->GetPaletteColor(ktOfficeLabelFace));
  // The line lies inside the label, on its last row: for a label from 0 to 20 it is drawn at 19.
  // It has to follow the fill, which covers that row too.
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_pOwner->GetPaletteColor(ktOfficeMarkFrame));
  CFont* pOldFont = pDC->SelectObject(m_pOwner->GetRegularBoldFont());
  const COLORREF clrOldText = pDC->SetTextColor(m_pOwner->GetPaletteColor(ktOfficePopupText));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rcText = rc;
  // The inset applies to both sides, so a label 100 wide leaves 80 for its caption; a longer one
  // ends in an ellipsis.
  rcText.DeflateRect(kLabelTextInset, 0);
  pDC->DrawText(pLabel->GetCaption(), rcText, kLabelTextFormat);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOldText);
  pDC->SelectObject(pOldFont);
}

void CKTControlGalleryPaintManager::FillControl(CDC* pDC, CKTControlGallery* pGallery, CRect rc) {
  if (!m_pOwner || !pGallery) return;
  pDC->FillSolidRect(rc, m_pOwner->GetPaletteColor(ktOfficePopupFace));
  if (pGallery->IsShowBorders()) {
    const COLORREF clrFrame = m_pOwner->GetPaletteColor(ktOfficeMarkFrame);
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
  }
  // The separator takes the row just above the bottom frame row: with rc.bottom at 100 the frame
  // is at 99 and the separator at 98.
  if (pGallery->IsItemsInPopup())
    pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_pOwner->GetPaletteColor(ktOfficeSeparator));
}

void CKTControlGalleryPaintManager::DrawScrollButtons(CDC* pDC, CKTControlGallery* pGallery) {
  if (!m_pOwner || !pGallery) return;
  const CRect rcBar = pGallery->GetGeometry().rcBar;
  pDC->FillSolidRect(rcBar, m_pOwner->GetPaletteColor(ktOfficeBarFace));

  const int nHot = pGallery->GetGeometry().nHotPart;
  // These stay at "none" unless GetPressedAndHot fills them in. The highlight below uses the hot
  // part kept in the gallery's geometry.
  int nPressed = ktScrollPartNone, nTrackHot = ktScrollPartNone;
  GetPressedAndHot(pGallery, nPressed, nTrackHot);
  const BOOL bTracking = pGallery->GetTracking() != nullptr;
  const BOOL bControlEnabled = pGallery->GetEnabled();

  // The up and down buttons have fixed heights and the popup button takes what is left: in a bar
  // 60 high they cover 0 to 19, 19 to 38 and 38 to 60.
  const int yDown = rcBar.top + m_cyUpButton;
  const int yPopup = yDown + m_cyDownButton;
  struct Button {
    CRect rc;
    int nPart;
    Glyph glyph;
  } buttons[] = {
      {CRect(rcBar.left, rcBar.top, rcBar.right, yDown), ktScrollPartFirstArrow, Glyph::Up},
      {CRect(rcBar.left, yDown, rcBar.right, yPopup), ktScrollPartSecondArrow, Glyph::Down},
      {CRect(rcBar.left, yPopup, rcBar.right, rcBar.bottom), ktScrollPartPopup, Glyph::Popup},
  };
  for (const Button& b : buttons) {
    // The popup button does not scroll, so it depends on the control alone; the arrows must also
    // have something to scroll to.
    const BOOL bEnabled =
        bControlEnabled && (b.nPart == ktScrollPartPopup || pGallery->IsScrollButtonEnabled(b.nPart));
    // A part counts as pressed only while the gallery is tracking the mouse.
    const BOOL bPressed = bTracking && nPressed == b.nPart;
    const BOOL bHot = nHot == b.nPart;
    m_pOwner->DrawRectangle(pDC, b.rc, bHot || bPressed, bPressed, bEnabled, FALSE, FALSE, kButtonBarType,
                            kButtonBarPosition);
    // A palette index, or a colour as it is.
    const COLORREF clrGlyph = m_pOwner->GetPaletteColor(
        m_pOwner->GetRectangleTextColor(bHot, bPressed, bEnabled, FALSE, FALSE, kButtonBarType, kButtonBarPosition));
    DrawGlyph(pDC, b.glyph, b.rc.CenterPoint(), clrGlyph);
  }
}
