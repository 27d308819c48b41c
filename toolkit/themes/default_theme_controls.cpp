// The default theme's controls: popup rows, split buttons, icons in their
// states, the items of the customise commands list, and the parts of edit
// and combo fields.
//
// A popup row (DrawControlPopupParent) draws, before the paint manager's
// text: the background of a rarely used command shown by an expanded menu;
// with the popup style flag, the whole row's highlight; the icon box of a
// checked row; the icon in its box, which behaves like a toolbar button;
// the check or radio mark of a checked row without an icon; then by type
// the row highlight from the end of the icon box, the split part and the
// sub-menu arrow.
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/default_theme.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// The check square in a popup row's icon box.
constexpr int kCheckSquare = 20;
// A popup row's split part and the sub-menu arrow from the right edge.
constexpr int kPopupSplitWidth = 20;
// The list-box item's text after the icon box.
constexpr int kListBoxTextGap = 4;
// The field starts at box plus caption width plus 9, while the caption itself starts 4 after the
// box, so 5 pixels stay free between the end of the caption and the field.
constexpr int kListBoxFieldGap = 9;
// The edit icon from the field's left edge.
constexpr int kEditIconInset = 3;

}  // namespace

// ---- Popup rows

CSize CKTDefaultTheme::DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  // The font is selected for the measuring pass as well as the drawing pass; with bDraw FALSE the
  // decoration is skipped and the base class alone answers the size.
  CKTFontDC font(pDC, GetControlFont(pControl));
  if (bDraw) DrawPopupRowDecoration(pDC, pControl);
  return CKTPaintManager::DrawControlPopupParent(pDC, pControl, bDraw);
}

// Paints from back to front, since later steps lie on top of earlier ones. The left edge of the
// row highlight is tracked in l: it starts at the row's left and moves past an icon box once that
// box has been drawn. Background mode and text colour are left changed in the DC for the row text
// that follows.
void CKTDefaultTheme::DrawPopupRowDecoration(CDC* pDC, CKTControl* pControl) {
  CKTCommandBar* pBar = pControl->GetParent();
  const CRect r = pControl->GetRect();
  const CSize szIcon = pControl->GetIconSize();
  // The icon box grows with whichever is larger, the icon or the font: a 16-pixel icon and a text
  // height of 13 give max(20, 13) = 20.
  const int w = std::max(static_cast<int>(szIcon.cx) + 4, m_nTextHeight);
  const int nType = pControl->GetType();
  BOOL bEnabled = pControl->GetEnabled();
  // The value 5 is non-zero and would pass as enabled in the tests below, so for a split row it is
  // turned into FALSE first.
  if (nType == ktControlSplitButtonPopup && bEnabled == 5) bEnabled = FALSE;
  const int nSelected = pControl->GetSelected();
  const BOOL bSelected = nSelected != ktSelectedNone;
  const int nChecked = pControl->GetChecked();
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL F = m_bPopupRowStyle;
  const BOOL bDouble = pBar && pBar->IsDoubleGripper();
  // A caption-only row asks for no image, which also lets a checked row show its mark in the empty
  // box further down.
  CKTImageManagerIcon* pImage = pControl->GetStyle() != ktButtonCaption ? pControl->GetImage(szIcon.cx) : nullptr;
  CRect b(r.left, r.top, r.left + w, r.bottom);
  const CPoint c = b.CenterPoint();
  // Taken from the box before it can be shifted for a double gripper, so the mark stays in the
  // first column while the icon moves to the second.
  const CRect q(c.x - kCheckSquare / 2, c.y - kCheckSquare / 2, c.x + kCheckSquare / 2, c.y + kCheckSquare / 2);
  int l = r.left;

  // This fill covers the full row and must come before everything else; where the row starts
  // inside the gripper column, that column is then painted again over the fill.
  if (pControl->IsRarelyUsed()) {
    pDC->FillSolidRect(r, GetPaletteColor(ktPaletteLight));
    const int nColumn = GetPopupBarGripperWidth(pBar);
    if (r.left < nColumn) DrawPopupBarGripper(pDC, r.left - 1, r.top, nColumn + 1, r.Height(), TRUE);
  }
  // A palette index, not a colour, although its type is COLORREF; it has to pass through
  // GetPaletteColor before it reaches the DC.
  const COLORREF nText = GetRectangleTextColor(nSelected, 0, bEnabled, 0, FALSE, ktBarTypePopup, ktBarPopup);
  // With the popup row style the highlight is laid down here once for the whole row, which is why
  // the later highlight steps are all conditional on the style being off.
  if (F && bSelected) DrawRectangle(pDC, r, nSelected, 0, bEnabled, 0, FALSE, ktBarTypePopup, ktBarPopup);
  // With a double gripper the check and the icon have separate boxes. For a row at 0 and a box
  // width of 20, the check box is 0 to 20 and the icon box 21 to 41, so the highlight starts at 42
  // with an icon and at 21 without one.
  if (nChecked) {
    DrawRectangle(pDC, b, nSelected, 0, bEnabled, nChecked, FALSE, ktBarTypePopup, ktBarPopup);
    l = b.right + 1;
    if (bDouble) b.OffsetRect(w + 1, 0);
  }
  if (pImage) {
    // In the double-gripper case the checked state is passed as 0, because the box before this one
    // already shows it.
    if (!F)
      DrawRectangle(pDC, b, nSelected, 0, bEnabled, bDouble ? 0 : nChecked, FALSE, ktBarTypeNormal, ktBarPopup);
    // The image is centred by the size it will really be drawn in, which can differ from the
    // requested icon size.
    const CSize sz = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
    DrawImage(pDC, CPoint(b.left + (b.Width() - sz.cx) / 2, b.top + (b.Height() - sz.cy) / 2), sz, pImage, nSelected,
              0, bEnabled, nChecked, FALSE, FALSE);
    l = b.right + 1;
  }
  // With a single column the icon takes the place of the mark, and the checked face of its box has
  // to show the state alone.
  if (nChecked && (bDouble || !pImage)) {
    const int nMark = bEnabled ? m_nPopupTextColorIndex : ktPaletteGrayText;
    if (nType == ktControlRadioButton)
      DrawRadioCheckMark(pDC, q, bEnabled, nMark);
    else
      DrawCheckMark(pDC, q, bEnabled, nMark);
  }

  pDC->SetBkMode(TRANSPARENT);
  const int m = (r.top + r.bottom) / 2;
  // Takes a palette index. For a row with right edge 200 and middle 11 the corners are (189, 8),
  // (192, 11) and (189, 14), so the arrow points right.
  auto arrow = [&](COLORREF nColor) {
    Triangle(pDC, CPoint(r.right - 11, m - 3), CPoint(r.right - 8, m), CPoint(r.right - 11, m + 3),
             GetPaletteColor(nColor));
  };
  auto highlightFrom = [&](int nLeft, int nRight) {
    DrawRectangle(pDC, CRect(nLeft, r.top, nRight, r.bottom), nSelected, 0, bEnabled, 0, FALSE, ktBarTypePopup,
                  ktBarPopup);
  };
  // The highlight goes first in these branches, as it would otherwise cover the arrow.
  if (nType == ktControlPopup || nType == ktControlButtonPopup) {
    if (bSelected && !F) highlightFrom(l, r.right);
    arrow(nText);
  } else if (nType == ktControlSplitButtonPopup) {
    // In an open, enabled row without the popup row style the highlight ends before the split
    // part, so the arrow there stands on the normal background and needs the normal text colour.
    const COLORREF nArrow = !F && bPopuped && bSelected ? m_nPopupTextColorIndex : nText;
    // The split part of an open row gets a sunken frame. The highlight painted after it ends
    // exactly where the frame begins and so leaves it intact.
    if (bPopuped && bSelected && bEnabled) {
      Draw3dRectByIndex(pDC, CRect(r.right - kPopupSplitWidth, r.top, r.right, r.bottom), ktPaletteButtonShadow,
                        ktPaletteButtonHighlight);
      if (F) {
        arrow(nText);
      } else {
        highlightFrom(l, r.right - kPopupSplitWidth);
        arrow(nArrow);
      }
    } else {
      if (bSelected && !F) highlightFrom(l, r.right);
      // A disabled row draws the dividing line in its text colour, a hot row in the shadow colour
      // that shows on the highlight, and an idle row in the normal popup text colour.
      const COLORREF nLine = !bEnabled   ? nText
                             : bSelected ? COLORREF(ktPaletteButtonShadow)
                                         : COLORREF(m_nPopupTextColorIndex);
      VerticalLine(pDC, r.right - kPopupSplitWidth, r.top + 1, r.bottom - 1, GetPaletteColor(nLine));
      arrow(nArrow);
    }
  } else if (bSelected && !F) {
    highlightFrom(l, r.right);
  }
  // Set last and not restored, so the caption drawn after this method returns takes the colour
  // that suits the highlight beneath it.
  pDC->SetTextColor(GetPaletteColor(nText));
}

// ---- Split buttons on toolbars

void CKTDefaultTheme::DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rc) {
  // The command part and the arrow part are drawn as two separate buttons: pressed and checked
  // states go to the command part, the open state to the arrow part.
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const int nEnabled = pControl->GetEnabled();
  const int nChecked = pControl->GetChecked();
  const BOOL bPopuped = pControl->GetPopuped();
  // A control without a bar is drawn as if it stood on a bar docked at the top.
  const int nPosition = pControl->GetParent() ? pControl->GetParent()->GetPosition() : ktBarTop;
  // An open popup keeps the command part hot even when the mouse has left the button.
  const int S = nSelected || bPopuped;
  // When this is false the arrow part gets no frame at all. The enabled value 4 still counts as
  // enabled here, in contrast to the glyph below.
  const BOOL bArrowHot = (nSelected || nPressed || bPopuped) && nEnabled;
  if (pControl->GetStyle() == ktButtonLarge) {
    // The arrow strip lies below the command, or to its left when the text is vertical. With a
    // strip of 12 and a button 50 high, the command takes rows 0 to 38 and the arrow 38 to 50.
    const int d = GetSplitDropDownHeight();
    const BOOL bVertical = GetControlTextOrientation(pControl) == ktTextVertical;
    const CRect rcCommand = bVertical ? CRect(rc.left + d, rc.top, rc.right, rc.bottom)
                                      : CRect(rc.left, rc.top, rc.right, rc.bottom - d);
    DrawRectangle(pDC, rcCommand, S, nPressed, nEnabled, nChecked, FALSE, ktBarTypeNormal, nPosition);
    if (bArrowHot) {
      const CRect rcArrow = bVertical ? CRect(rc.left, rc.top, rc.left + d, rc.bottom)
                                      : CRect(rc.left, rc.bottom - d, rc.right, rc.bottom);
      DrawRectangle(pDC, rcArrow, TRUE, 0, TRUE, 0, bPopuped, ktBarTypeNormal, nPosition);
    }
    // For the large style this method draws frames but no glyph.
    return;
  }
  DrawRectangle(pDC, CRect(rc.left, rc.top, rc.right - kKTSplitPartWidth, rc.bottom), S, nPressed, nEnabled, nChecked,
                FALSE, ktBarTypeNormal, nPosition);
  if (bArrowHot)
    DrawRectangle(pDC, CRect(rc.right - kKTSplitPartWidth, rc.top, rc.right, rc.bottom), TRUE, 0, TRUE, 0, bPopuped,
                  ktBarTypeNormal, nPosition);
  // For the enabled value 4 the glyph is drawn as disabled, while both frames above were drawn as
  // enabled.
  DrawControlPopupGlyph(pDC, pControl, CPoint(rc.right - kKTPopupGlyphInset, (rc.top + rc.bottom) / 2), nSelected,
                        bPopuped, nEnabled == 4 ? 0 : nEnabled, FALSE);
}

// ---- Icons

void CKTDefaultTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected,
                                int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL) {
  // The order of the tests sets the priority: disabled, then checked state 2, open, checked, idle,
  // hot and finally pressed. Each case returns, so moving one changes which state wins when
  // several hold at once.
  if (!pDC || !pImage) return;
  auto draw = [&](CKTImageManagerIconImage& image, CPoint ptAt) { pImage->Draw(pDC, ptAt, image, sz); };
  // A tinted image is created when the icon has no disabled image yet. One that exists is kept, so
  // a later change of the colour pair does not recolour it here.
  auto drawDisabled = [&] {
    if (m_icons.bTintedDisabledIcons && !pImage->HasDisabledImage())
      pImage->CreateDisabledImage(GetPaletteColor(m_clrDisabledIconPair.clrStart),
                                  GetPaletteColor(m_clrDisabledIconPair.clrEnd));
    draw(pImage->GetDisabledImage(TRUE), pt);
  };
  if (!bEnabled) {
    if (!m_icons.bUseDisabledIcons && !pImage->IsAlpha()) {
      // The embossed look needs this order: the light silhouette one pixel down and right first,
      // then the dark one over it. Icons with alpha take the disabled image instead.
      pImage->DrawMonochrome(pDC, pt + CPoint(1, 1), pImage->GetNormalImage(), sz,
                             GetPaletteColor(ktPaletteButtonHighlight));
      pImage->DrawMonochrome(pDC, pt, pImage->GetNormalImage(), sz, GetPaletteColor(ktPaletteButtonShadow));
    } else {
      drawDisabled();
    }
    return;
  }
  // A pressed icon in state 2 skips this branch and is drawn by the open or checked case below.
  if (nChecked == 2 && !nPressed) {
    if (!pImage->IsAlpha())
      pImage->DrawMonochrome(pDC, pt, pImage->GetCheckedImage(), sz, GetPaletteColor(ktPaletteButtonShadow));
    else
      drawDisabled();
    return;
  }
  if (bPopuped) {
    draw(nChecked ? pImage->GetCheckedImage() : pImage->GetNormalImage(), pt);
    return;
  }
  // Returning before the hot test keeps a checked icon in place, without shadow or shift, while
  // the mouse is over it.
  if (nChecked) {
    draw(pImage->GetCheckedImage(), pt);
    return;
  }
  if (!nSelected && !nPressed) {
    draw(m_icons.bUseFadedIcons ? pImage->GetFadedImage() : pImage->GetNormalImage(), pt);
    return;
  }
  if ((nSelected && !nPressed) || (!nSelected && nPressed == 1)) {
    // The shadow is drawn first and the icon over it, two pixels apart: for a point of (10, 10)
    // the shadow is at (11, 11) and the icon at (9, 9). An empty shadow image falls back to the
    // plain hot icon.
    if (m_icons.bIconsWithShadow && !pImage->GetShadowImage().IsEmpty()) {
      draw(pImage->GetShadowImage(), pt + CPoint(1, 1));
      draw(pImage->GetHotImage(), pt - CPoint(1, 1));
    } else {
      draw(pImage->GetHotImage(), pt);
    }
    return;
  }
  // The shift by one pixel makes the icon follow the sunken button. Values 2 and 3 count as
  // pressed even without the selection.
  if ((nSelected && nPressed) || nPressed == 2 || nPressed == 3) draw(pImage->GetPressedImage(), pt + CPoint(1, 1));
}

// ---- The customise commands list

CSize CKTDefaultTheme::DrawListBoxControl(CDC* pDC, CKTControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                          CKTCommandBars* pCommandBars) {
  CSize szIcon = GetAutoIconSize(FALSE);
  // The popup icon size from the options replaces the automatic one as soon as either of its
  // dimensions is set.
  if (pCommandBars) {
    const CSize szPopup = pCommandBars->GetCommandBarsOptions()->PopupIconsSize;
    if (szPopup.cx != 0 || szPopup.cy != 0) szIcon = szPopup;
  }
  // A 16 by 16 icon and a text height of 13 give a row height of max(22, 13) = 22 and a box width
  // of max(20, 17) = 20.
  const int nRowHeight = std::max(static_cast<int>(szIcon.cy) + 6, m_nTextHeight);
  const int nBox = std::max(static_cast<int>(szIcon.cx) + 4, m_nTextHeight + 4);
  // Measuring ends before the DC or the control is used.
  if (!bDraw) return CSize(nBox, nRowHeight);
  pDC->FillSolidRect(rc, GetPaletteColor(ktPaletteButtonFace));
  if (!pControl) return CSize(0, 0);
  const int nType = pControl->GetType(), nStyle = pControl->GetStyle();
  const BOOL bEnabled = pControl->GetEnabled();
  // The automatic style shows an icon except for a plain popup, and a caption-only style shows
  // none.
  const BOOL bIcon = (nStyle == ktButtonAutomatic && nType != ktControlPopup) || nStyle == ktButtonIcon ||
                     nStyle == ktButtonIconAndCaption;
  CKTImageManagerIcon* pImage = bIcon ? pControl->GetImage(szIcon.cx) : nullptr;
  const CRect rcBox(rc.left, rc.top, rc.left + nBox, rc.bottom);
  if (pImage) {
    DrawRectangle(pDC, rcBox, bSelected, 0, bEnabled, 0, FALSE, ktBarTypeNormal, ktBarPopup);
    const CSize sz = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
    DrawImage(pDC, CPoint(rcBox.left + (rcBox.Width() - sz.cx) / 2, rcBox.top + (rcBox.Height() - sz.cy) / 2), sz,
              pImage, bSelected, 0, bEnabled, 0, FALSE, FALSE);
  }
  // With an icon the highlight starts after its box, which keeps its own button look; without one
  // it covers nearly the whole row.
  if (bSelected)
    Rectangle(pDC, CRect(pImage ? rcBox.right + 1 : rc.left + 1, rc.top, rc.right - 1, rc.bottom), ktPaletteHighlight,
              ktPaletteHighlight);
  const int nText = bSelected ? ktPaletteHighlightText : ktPaletteButtonText;
  CString strCaption = pControl->GetCaption();
  // The mnemonic marks are removed first, because DT_NOPREFIX below would print them literally.
  StripMnemonics(strCaption);
  if (pCommandBars && pCommandBars->IsLayoutRTL()) UpdateRTLCaption(strCaption);
  CKTFontDC font(pDC, &m_fontRegular, GetPaletteColor(nText));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // The caption leaves room for the icon box even when there is no icon, so the captions in the
  // list line up.
  CRect rcText(rc.left + nBox + kListBoxTextGap, rc.top, rc.right, rc.bottom);
  pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  const int c = (rc.top + rc.bottom) / 2;
  if (KTIsPopupControlType(nType)) {
    Triangle(pDC, CPoint(rc.right - 7, c), CPoint(rc.right - 12, c - 5), CPoint(rc.right - 12, c + 5),
             GetPaletteColor(nText));
    if (nType == ktControlSplitButtonPopup)
      VerticalLine(pDC, rc.right - kPopupSplitWidth, rc.top + 1, rc.bottom - 1,
                   GetPaletteColor(bSelected ? ktPaletteHighlightText : ktPaletteButtonText));
  } else if (nType == ktControlComboBox || nType == ktControlEdit) {
    // Measured while the caption's font is still selected. With the row at 0, a box of 20 and a
    // caption 60 wide, the text ends at 84 and the field starts at 89.
    const int nCaption = pDC->GetTextExtent(strCaption).cx;
    const CRect rcField(nCaption + nBox + rc.left + kListBoxFieldGap, rc.top, rc.right, rc.bottom);
    Rectangle(pDC, rcField, bSelected ? ktPaletteHighlight : ktPaletteButtonFace, ktPaletteWindow);
    if (nType == ktControlComboBox) {
      // The button's width comes from the text height, so it grows with the font: a height of 13
      // gives a width of 15.
      const CRect rcButton(rc.right - (pDC->GetTextExtent(" ").cy + 2), rc.top, rc.right, rc.bottom);
      if (bSelected) {
        Rectangle(pDC, rcButton, ktPaletteHighlight, ktPaletteButtonFace);
      } else {
        CRect rcInside = rcButton;
        rcInside.DeflateRect(2, 2);
        pDC->FillSolidRect(rcInside, GetPaletteColor(ktPaletteButtonFace));
      }
      CRect rcGlyph = rcButton;
      rcGlyph.DeflateRect(1, 1);
      DrawDropDownGlyph(pDC, rcGlyph, ktPaletteButtonText);
    }
  }
  pDC->SetBkMode(nOldMode);
  return CSize(nBox, nRowHeight);
}

// ---- Fields of edits and combo boxes

CSize CKTDefaultTheme::DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) {
  const CSize size = CKTPaintManager::DrawControlComboBox(pDC, pComboBox, bDraw);
  CKTCommandBar* pBar = pComboBox->GetParent();
  // On a popup bar, or when measuring, the base class has done all the work and its size is
  // returned.
  if (!bDraw || (pBar && pBar->GetType() == ktBarTypePopup)) return size;
  CKTFontDC font(pDC, &m_fontIconTitle);
  const CRect r = pComboBox->GetRect();
  const CRect f(r.left + pComboBox->GetLabelWidth(), r.top, r.right, r.bottom);
  // The left edge of the drop-down button, which also limits the text.
  const int x = r.right - pComboBox->GetThumbWidth();
  const BOOL bEnabled = pComboBox->GetEnabled();
  // A disabled field is not filled and keeps the background it stands on.
  if (bEnabled) {
    CRect rcInside = f;
    rcInside.DeflateRect(1, 1);
    Rectangle(pDC, rcInside, ktPaletteWindow, ktPaletteWindow);
  }
  // Text and button go over the filled field, and the frame comes last so that neither can cover
  // it.
  pComboBox->DrawEditText(pDC, CRect(f.left + 3, f.top + 1, x + 1, f.bottom - 1));
  DrawComboBoxDropDownButton(pDC, CRect(x, r.top, r.right, r.bottom), bEnabled, pComboBox->GetSelected(),
                             pComboBox->GetDroppedState());
  DrawControlEditFrame(pDC, f, bEnabled, pComboBox->GetSelected());
  return size;
}

// The size is meaningful when bDraw is FALSE; after drawing, the method returns (0, 0), so a
// caller has to measure in a separate call.
CSize CKTDefaultTheme::DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) {
  const CSize size = CKTPaintManager::DrawControlEdit(pDC, pEdit, bDraw);
  if (!bDraw || !pEdit) return size;
  const CRect r = pEdit->GetRect();
  const CRect f(r.left + pEdit->GetLabelWidth(), r.top, r.right, r.bottom);
  const BOOL bEnabled = pEdit->GetEnabled();
  if (bEnabled) {
    CRect rcInside = f;
    rcInside.DeflateRect(1, 1);
    Rectangle(pDC, rcInside, ktPaletteWindow, ktPaletteWindow);
  }
  // The icon, spin buttons and buddy button follow the frame, since they lie on top of the field.
  DrawControlEditFrame(pDC, f, bEnabled, pEdit->GetSelected());
  pEdit->DrawEditIcon(pDC, f.left + kEditIconInset, f.top, f.right, f.bottom);
  if (pEdit->IsSpinButtonsVisible()) DrawControlEditSpin(pDC, pEdit);
  KTDrawEditBuddyButton(this, pDC, pEdit);
  return CSize(0, 0);
}

// An enabled field has two rings: the outer one appears sunken when selected, the inner one is in
// the face colour. A disabled field has a single ring, at the inner position.
void CKTDefaultTheme::DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected) {
  if (!bEnabled) {
    rc.DeflateRect(1, 1);
    // The parameter is a BOOL but carries the selection state itself, so a caller must not reduce
    // it to TRUE or FALSE, or keyboard selection could no longer be told apart.
    const int nFrame = KTIsKeyboardSelected(bSelected) ? ktPaletteButtonShadow : ktPaletteButtonHighlight;
    Draw3dRectByIndex(pDC, rc, nFrame, nFrame);
    return;
  }
  if (bSelected) Draw3dRectByIndex(pDC, rc, ktPaletteButtonShadow, ktPaletteButtonHighlight);
  rc.DeflateRect(1, 1);
  Draw3dRectByIndex(pDC, rc, ktPaletteButtonFace, ktPaletteButtonFace);
}

void CKTDefaultTheme::DrawComboBoxDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bDropped) {
  // The inset leaves room for both rings of the field's frame on the right: a rectangle of (180,
  // 0, 200, 22) gives a button of (181, 2, 198, 20).
  CRect b(rc.left + 1, rc.top + 2, rc.right - 2, rc.bottom - 2);
  CRect rcGlyph = b;
  if (bEnabled) {
    pDC->FillSolidRect(b, GetPaletteColor(ktPaletteButtonFace));
    // The one-pixel column left of the button is coloured like its face while hot or dropped, and
    // otherwise keeps the field's background.
    const CRect rcColumn(b.left - 1, b.top, b.left, b.bottom);
    if (bDropped) {
      pDC->FillSolidRect(rcColumn, GetPaletteColor(ktPaletteButtonFace));
      Draw3dRectByIndex(pDC, b, ktPaletteButtonShadow, ktPaletteButtonHighlight);
      // The glyph moves with the sunken button.
      rcGlyph.OffsetRect(1, 1);
    } else if (bSelected) {
      pDC->FillSolidRect(rcColumn, GetPaletteColor(ktPaletteButtonFace));
      Draw3dRectByIndex(pDC, b, ktPaletteButtonHighlight, ktPaletteButtonShadow);
    } else {
      Draw3dRectByIndex(pDC, b, ktPaletteButtonHighlight, ktPaletteButtonHighlight);
    }
  }
  DrawDropDownGlyph(pDC, rcGlyph, ktPaletteButtonText);
}

void CKTDefaultTheme::DrawControlEditSpin(CDC* pDC, CKTControlEdit* pEdit) {
  if (!pEdit) return;
  // The pressed value is passed on unchanged, because DrawEditSpinButtons tells the two halves
  // apart by the numbers 4 and 5.
  DrawEditSpinButtons(pDC, pEdit->GetSpinButtonsRect(), pEdit->GetEnabled(), pEdit->GetSelected() != ktSelectedNone,
                      pEdit->GetPressed());
}

void CKTDefaultTheme::DrawEditSpinButtons(CDC* pDC, CRect s, BOOL bEnabled, BOOL bHot, int nPressedPart) {
  // Both halves meet at the middle line without a gap: for a height of 20 the upper runs from 1 to
  // 10 and the lower from 10 to 19.
  const int c = (s.top + s.bottom) / 2;
  const CRect u(s.left + 1, s.top + 1, s.right - 1, c);
  const CRect d(s.left + 1, c, s.right - 1, s.bottom - 1);
  if (bEnabled && !bHot) {
    CRect rcInside = s;
    rcInside.DeflateRect(1, 1);
    Rectangle(pDC, rcInside, ktPaletteWindow, ktPaletteButtonFace);
  } else if (bEnabled) {
    pDC->FillSolidRect(s, GetPaletteColor(ktPaletteButtonFace));
    // A pressed half is shown while the control is hot; in the idle state above, the part number
    // has no effect.
    if (nPressedPart == 4)
      Draw3dRectByIndex(pDC, u, ktPaletteButtonShadow, ktPaletteWindow);
    else
      Draw3dRectByIndex(pDC, u, ktPaletteWindow, ktPaletteButtonShadow);
    if (nPressedPart == 5)
      Draw3dRectByIndex(pDC, d, ktPaletteButtonShadow, ktPaletteWindow);
    else
      Draw3dRectByIndex(pDC, d, ktPaletteWindow, ktPaletteButtonShadow);
  }
  const COLORREF clrArrow = GetPaletteColor(bEnabled ? ktPaletteButtonText : ktPaletteGrayText);
  const CPoint cu = u.CenterPoint(), cd = d.CenterPoint();
  // The arrows are built around the centre of each half: for a centre of (10, 5) the upper one has
  // its tip at (10, 4) and its base from (8, 6) to (12, 6).
  Triangle(pDC, CPoint(cu.x, cu.y - 1), CPoint(cu.x - 2, cu.y + 1), CPoint(cu.x + 2, cu.y + 1), clrArrow);
  Triangle(pDC, CPoint(cd.x, cd.y + 1), CPoint(cd.x - 2, cd.y - 1), CPoint(cd.x + 2, cd.y - 1), clrArrow);
}
