// The Office theme's controls: popup rows with their icon box, check area,
// split part and arrow; split buttons on toolbars; the choice of icon image
// for a state; the fields of combo boxes and edits on rectangles; and the
// items of the customise commands list.
//
// A popup row, in order: the expanded column of a rarely used command; the
// label background or the row's state rectangle; a split row's drop-down
// part; the check area's rectangle; the icon; the mark where no icon shows
// it; the text colour and a submenu arrow; then the paint manager's caption,
// shortcut and size.
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/command_bars_options.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/office_theme.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// Black that a palette index cannot be taken for (a palette-relative RGB).
constexpr COLORREF kMarkBlack = PALETTERGB(0, 0, 0);
constexpr COLORREF kMarkWhite = RGB(255, 255, 255);
constexpr float kMarkContrast = 50.0f;  // black on a checked fill closer than this gets white
// Two pixels on each side. The same amount is added to the text height where the box is sized, so
// a 16-pixel icon beside 18-pixel text gets a box of max(20, 22) = 22.
constexpr int kIconBoxPadding = 4;      // the icon box and check area around an icon
constexpr int kSpinButtonWidth = 16;    // an edit's spin buttons
constexpr int kFieldTextInset = 3;      // a field's text from its left edge
constexpr int kListBoxTextGap = 8;      // list-box items: the caption after the box
constexpr int kListBoxFieldGap = 13;    // and a field after the caption
constexpr int kListBoxArrowWidth = 7;   // what a submenu arrow takes off the text
constexpr int kPopupArrowInset = 11;    // a popup row's submenu arrow from the right

}  // namespace

// ---- Popup rows

COLORREF CKTOfficeTheme::PopupMarkColor(BOOL bEnabled) const {
  // The result mixes two kinds of value: a palette index here, literal colours below. kMarkBlack
  // has its high byte set because plain RGB(0, 0, 0) equals index 0.
  if (!bEnabled) return ktOfficeDisabledGlyph;
  const COLORREF clrFill = GetPaletteColor(ktOfficeCheckedFill);
  return CKTColorManager::IsColorDistanceAbove(RGB(0, 0, 0), clrFill, FALSE, kMarkContrast) ? kMarkBlack
                                                                                            : kMarkWhite;
}

// Measuring is left wholly to the paint manager, with the control's font already selected so that
// both passes run under it. Drawing paints this theme's layers from the back to the front and
// hands over to the paint manager last, because a fill made after the caption would cover it.
CSize CKTOfficeTheme::DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  CKTFontDC font(pDC, GetControlFont(pControl));
  if (!bDraw) return CKTPaintManager::DrawControlPopupParent(pDC, pControl, bDraw);

  CKTCommandBar* pBar = pControl->GetParent();
  const CRect r = pControl->GetRect();
  const CSize szIcon = pControl->GetIconSize();
  // The cast gives std::max two ints, since CSize members are long.
  const int nBox = std::max(static_cast<int>(szIcon.cx) + kIconBoxPadding, m_nTextHeight + kIconBoxPadding);
  const int nType = pControl->GetType();
  BOOL bEnabled = pControl->GetEnabled();
  // The value 5 turns off the command side alone. The row, icon and mark below use this local copy
  // and come out disabled, while DrawPopupSplitPart and DrawPopupArrow ask the control again, get
  // the non-zero 5 and draw the drop-down side as enabled.
  if (nType == ktControlSplitButtonPopup && bEnabled == 5) bEnabled = FALSE;
  const int nSelected = pControl->GetSelected();
  const int nChecked = pControl->GetChecked();
  const BOOL bGripper = pBar && pBar->IsGripperVisible();
  const BOOL bDouble = pBar && pBar->IsDoubleGripper();
  // A caption-only row keeps a null image even when its command has an icon, so its check state is
  // shown by a mark further down.
  CKTImageManagerIcon* pImage =
      pControl->GetStyle() != ktButtonCaption ? pControl->GetImage(szIcon.cx) : nullptr;
  const int nColumn = GetPopupBarGripperWidth(pBar);

  // A row that starts at or beyond the column's width does not lie over the column and gets no
  // expanded strip.
  if (pControl->IsRarelyUsed() && r.left < nColumn)
    DrawPopupBarGripper(pDC, r.left - 1, r.top, nColumn, r.Height(), TRUE);

  if (nType == ktControlLabel) {
    // With the icon column kept for labels, the fill starts to its right: r.left 1 and a column of
    // 25 give a left edge of 26. Otherwise s is 0 and the label covers the full row.
    const int s = bGripper && m_bLabelIconColumn && nColumn >= r.left ? nColumn : 0;
    FillPopupLabel(pDC, CRect(r.left + s, r.top, r.right, r.bottom));
  } else {
    // The check state is passed as 0 on purpose: a checked row must not be filled across its whole
    // width, as the check area gets its own rectangle below.
    DrawRectangle(pDC, r, nSelected, 0, bEnabled, 0, FALSE, ktBarTypePopup, ktBarPopup);
  }
  // Has to follow the row's rectangle, which spans the full width and would paint over the
  // drop-down part.
  if (nType == ktControlSplitButtonPopup) DrawPopupSplitPart(pDC, pControl);

  // b is the cell the icon is centred in and q the smaller check area around the middle of that
  // cell. For a 16 by 16 icon, nBox 22 and a row from (1, 0) to bottom 22, b is (1, 0, 23, 22),
  // its centre (12, 11) and q (2, 1, 22, 21).
  CRect b(r.left, r.top, r.left + nBox, r.bottom);
  if (!bGripper) b.OffsetRect(m_nPopupTextGap / 2, 0);
  const CPoint c = b.CenterPoint();
  const int qw = szIcon.cx + kIconBoxPadding, qh = szIcon.cy + kIconBoxPadding;
  // The right and bottom edges are built from the left and top plus the full size, so an odd size
  // loses no pixel to the halving: a qw of 21 runs from c.x - 10 to c.x + 11.
  const CRect q(c.x - qw / 2, c.y - qh / 2, c.x - qw / 2 + qw, c.y - qh / 2 + qh);
  // Shifted after q is computed, so with a double gripper the check area stays in the first column
  // and the icon moves to the second. Moving this line up would put both in the same place.
  if (bDouble) b.OffsetRect(nBox, 0);

  // Painted before the icon, which in a single column sits on top of this rectangle.
  if (nChecked) DrawRectangle(pDC, q, nSelected, 0, bEnabled, nChecked, FALSE, ktBarTypePopup, ktBarPopup);
  if (pImage) {
    const CSize sz = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
    DrawImage(pDC, CPoint(b.left + (b.Width() - sz.cx) / 2, b.top + (b.Height() - sz.cy) / 2), sz, pImage,
              nSelected, 0, bEnabled, nChecked, FALSE, FALSE);
  }
  // In a single column the checked rectangle around the icon already tells the state, and a mark
  // would cover the icon. With two columns the first is free for the mark, and without an image
  // the box is empty.
  if (nChecked && (bDouble || !pImage)) {
    if (nType == ktControlRadioButton)
      DrawRadioCheckMark(pDC, q, bEnabled, PopupMarkColor(bEnabled));
    else
      DrawCheckMark(pDC, q, bEnabled, PopupMarkColor(bEnabled));
  }

  // GetControlTextColor yields a palette index, so it is resolved before it reaches the DC. The
  // colour and the transparent mode are left set for the paint manager's call below.
  pDC->SetTextColor(GetPaletteColor(GetControlTextColor(pControl)));
  pDC->SetBkMode(TRANSPARENT);
  if (KTIsPopupControlType(nType)) DrawPopupArrow(pDC, pControl);
  return CKTPaintManager::DrawControlPopupParent(pDC, pControl, bDraw);
}

// An open, selected row gets a pushed box over the drop-down part; in other states a single line
// divides it from the command. The part is the last m_nPopupSplitWidth pixels of the row.
void CKTOfficeTheme::DrawPopupSplitPart(CDC* pDC, CKTControl* pControl) {
  const CRect r = pControl->GetRect();
  const int w = m_nPopupSplitWidth;
  const BOOL bEnabled = pControl->GetEnabled();
  const BOOL bSelected = pControl->GetSelected() != ktSelectedNone;
  if (pControl->GetPopuped() && bSelected) {
    // A disabled row that is open and selected gets neither the box nor the dividing line, because
    // the return applies to both cases.
    if (bEnabled)
      Rectangle(pDC, CRect(r.right - w, r.top, r.right, r.bottom), ktOfficeHotFrame, ktOfficePushedFill);
    return;
  }
  const COLORREF nLine = !bEnabled ? GetControlTextColor(pControl)
                                   : COLORREF(bSelected ? ktOfficeHotFrame : ktPaletteButtonShadow);
  // Inset by a pixel at each end to keep off the row's own frame.
  VerticalLine(pDC, r.right - w, r.top + 1, r.bottom - 1, GetPaletteColor(nLine));
}

void CKTOfficeTheme::DrawPopupArrow(CDC* pDC, CKTControl* pControl) {
  const CRect r = pControl->GetRect();
  const int m = (r.top + r.bottom) / 2;
  // The same state in which DrawPopupSplitPart lays down the pushed fill, so the arrow switches to
  // the pushed text colour to match. Change the two conditions together.
  const BOOL bOpenSplit = pControl->GetType() == ktControlSplitButtonPopup && pControl->GetEnabled() &&
                          pControl->GetSelected() && pControl->GetPopuped();
  const COLORREF nColor = bOpenSplit ? COLORREF(ktOfficePushedText) : GetControlTextColor(pControl);
  // For r.right 200 and m 50 the corners are (189, 47), (192, 50) and (189, 53): an arrow pointing
  // right, its tip 8 pixels from the edge.
  Triangle(pDC, CPoint(r.right - kPopupArrowInset, m - 3), CPoint(r.right - 8, m),
           CPoint(r.right - kPopupArrowInset, m + 3), GetPaletteColor(nColor));
}

void CKTOfficeTheme::FillPopupLabel(CDC* pDC, CRect rc) {
  pDC->FillSolidRect(rc, GetPaletteColor(ktOfficeLabelFace));
}

// ---- Split buttons on toolbars

void CKTOfficeTheme::DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rc) {
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const int nEnabled = pControl->GetEnabled();
  const int nChecked = pControl->GetChecked();
  const BOOL bPopuped = pControl->GetPopuped();
  const int nPosition = pControl->GetParent() ? pControl->GetParent()->GetPosition() : ktBarTop;
  // An open button is excluded because it is drawn as one piece; the hot or pressed button is the
  // one that shows its two parts separately.
  const BOOL bActive = (nSelected || nPressed) && !bPopuped && nEnabled;
  if (pControl->GetStyle() == ktButtonLarge) {
    const int d = GetSplitDropDownHeight();
    const BOOL bVertical = GetControlTextOrientation(pControl) == ktTextVertical;
    // Selected and pressed together means the press belongs to the command part. The whole button
    // is then drawn hot but not pressed, and the command part is drawn pressed over it, which
    // leaves the drop-down part merely hot.
    const BOOL bCommandHot = nSelected && nPressed && !bPopuped && nEnabled;
    DrawRectangle(pDC, rc, nSelected, nPressed && !bCommandHot, nEnabled, nChecked, bPopuped, ktBarTypeNormal,
                  nPosition);
    if (bActive) {
      // The line lies on the command part's edge, so a pressed command rectangle drawn afterwards
      // coincides with it. With rc.bottom 66 and d 26 the line is at y 39, and rcCommand ends at
      // 40, making 39 its last row.
      if (bVertical)
        VerticalLine(pDC, rc.left + d, rc.top, rc.bottom, GetPaletteColor(ktOfficeHotFrame));
      else
        HorizontalLine(pDC, rc.left, rc.bottom - d - 1, rc.right, GetPaletteColor(ktOfficeHotFrame));
    }
    if (bCommandHot) {
      const CRect rcCommand = bVertical ? CRect(rc.left + d, rc.top, rc.right, rc.bottom)
                                        : CRect(rc.left, rc.top, rc.right, rc.bottom - d);
      DrawRectangle(pDC, rcCommand, nSelected, nPressed, nEnabled, nChecked, FALSE, ktBarTypeNormal,
                    nPosition);
    }
    return;
  }
  const int nSplit = m_nToolbarSplitWidth;
  // When open, the command rectangle takes the full width and no second one follows. When idle, it
  // stops at the split and the drop-down part gets just its glyph.
  DrawRectangle(pDC, CRect(rc.left, rc.top, bPopuped ? rc.right : rc.right - nSplit, rc.bottom), nSelected,
                nPressed, nEnabled, nChecked, bPopuped, ktBarTypeNormal, nPosition);
  // Starts one pixel inside the command part so that the two frames share a column instead of
  // doubling up: with rc.right 100 and a split of 12, the command ends at column 87 and this
  // begins there. It is hot and never pressed, whatever the command part shows.
  if (bActive)
    DrawRectangle(pDC, CRect(rc.right - nSplit - 1, rc.top, rc.right, rc.bottom), TRUE, 0, TRUE, 0, FALSE,
                  ktBarTypeNormal, nPosition);
  // The value 4 turns off the drop-down side alone: the glyph gets 0, while the rectangles above
  // receive the non-zero value and look enabled.
  DrawControlPopupGlyph(pDC, pControl, CPoint(rc.right - kKTPopupGlyphInset, (rc.top + rc.bottom) / 2),
                        nSelected, bPopuped, nEnabled == 4 ? 0 : nEnabled, FALSE);
}

// ---- Icons

void CKTOfficeTheme::DrawImage(CDC* pDC, CPoint pt, CSize sz, CKTImageManagerIcon* pImage, int nSelected,
                               int nPressed, BOOL bEnabled, int nChecked, BOOL bPopuped, BOOL) {
  // The tests below run in order of precedence and the first match draws and returns, so disabled
  // beats checked, and checked beats hot and pressed. Reordering them changes which image wins.
  if (!pDC || !pImage) return;
  auto draw = [&](CKTImageManagerIconImage& image, CPoint ptAt) { pImage->Draw(pDC, ptAt, image, sz); };
  // Two ways to look disabled: a one-colour silhouette cut from the normal image, or the icon's
  // disabled image.
  auto drawDisabled = [&](BOOL bSilhouette) {
    if (bSilhouette) {
      pImage->DrawMonochrome(pDC, pt, pImage->GetNormalImage(), sz, GetPaletteColor(ktOfficeDisabledGlyph));
      return;
    }
    // An icon that already has a disabled image keeps it; the tinted one is made just for those
    // without. Its colours are read from the palette at the moment of creation.
    if (m_icons.bTintedDisabledIcons && !pImage->HasDisabledImage())
      pImage->CreateDisabledImage(GetPaletteColor(m_clrDisabledIconPair.clrStart),
                                  GetPaletteColor(m_clrDisabledIconPair.clrEnd));
    draw(pImage->GetDisabledImage(TRUE), pt);
  };
  if (!bEnabled) {
    // Icons with alpha take the disabled image whatever the option says.
    drawDisabled(!m_icons.bUseDisabledIcons && !pImage->IsAlpha());
    return;
  }
  // Check state 2 on an enabled control borrows the disabled look. Once pressed it falls through
  // and is treated like other checked states. The bUseDisabledIcons option has no say here, unlike
  // above.
  if (nChecked == 2 && !nPressed) {
    drawDisabled(!pImage->IsAlpha());
    return;
  }
  if (bPopuped) {
    draw(nChecked ? pImage->GetCheckedImage() : pImage->GetNormalImage(), pt);
    return;
  }
  if (nChecked) {
    draw(pImage->GetCheckedImage(), pt);
    return;
  }
  if (!nSelected && !nPressed) {
    draw(m_icons.bUseFadedIcons ? pImage->GetFadedImage() : pImage->GetNormalImage(), pt);
    return;
  }
  // Hot look, also used for a press of kind 1 without selection. A selected control that is
  // pressed goes on to the pressed image below.
  if ((nSelected && !nPressed) || (!nSelected && nPressed == 1)) {
    if (m_icons.bIconsWithShadow && !pImage->GetShadowImage().IsEmpty()) {
      // The shadow goes first so that the icon covers it. For pt (10, 10) the shadow lands at (11,
      // 11) and the icon at (9, 9), which lifts it by two pixels; without a shadow image the icon
      // stays at pt.
      draw(pImage->GetShadowImage(), pt + CPoint(1, 1));
      draw(pImage->GetHotImage(), pt - CPoint(1, 1));
    } else {
      draw(pImage->GetHotImage(), pt);
    }
    return;
  }
  if ((nSelected && nPressed) || nPressed == 2 || nPressed == 3) draw(pImage->GetPressedImage(), pt);
}

// ---- Fields of combo boxes and edits

CSize CKTOfficeTheme::DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) {
  // The paint manager runs first in both passes and supplies the size. On bars other than popups
  // the field is then painted over its result, and the text must come after that because the
  // field's fill would erase it.
  const CSize size = CKTPaintManager::DrawControlComboBox(pDC, pComboBox, bDraw);
  CKTCommandBar* pBar = pComboBox->GetParent();
  if (!bDraw || (pBar && pBar->GetType() == ktBarTypePopup)) return size;
  const CRect rcText = DrawComboBoxField(pDC, pComboBox->GetRect(), pComboBox->GetLabelWidth(),
                                         pComboBox->GetThumbWidth(), pComboBox->GetEnabled(),
                                         pComboBox->GetSelected(), pComboBox->GetDroppedState(),
                                         pBar ? pBar->GetType() : ktBarTypeNormal, pBar ? pBar->GetPosition() : ktBarTop);
  // Selected again here because the font object inside DrawComboBoxField lives no longer than that
  // call.
  CKTFontDC font(pDC, &m_fontIconTitle);
  pComboBox->DrawEditText(pDC, rcText);
  return size;
}

CSize CKTOfficeTheme::DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) {
  // A measuring call returns the paint manager's size; a drawing call ends with an empty size, so
  // callers must take the measurement from the former.
  const CSize size = CKTPaintManager::DrawControlEdit(pDC, pEdit, bDraw);
  if (!bDraw || !pEdit) return size;
  const CRect r = pEdit->GetRect();
  const BOOL bEnabled = pEdit->GetEnabled();
  const int nBarType = pEdit->GetParent() ? pEdit->GetParent()->GetType() : ktBarTypeNormal;
  DrawEditField(pDC, r, pEdit->GetLabelWidth(), bEnabled, pEdit->GetSelected(), pEdit->IsSpinButtonsVisible(),
                nBarType);
  pEdit->DrawEditIcon(pDC, r.left + pEdit->GetLabelWidth() + kFieldTextInset, r.top, r.right, r.bottom);
  // The spin buttons follow the field, which leaves their strip unfilled, and the control's
  // pressed value selects which half looks pushed.
  if (pEdit->IsSpinButtonsVisible())
    DrawEditSpinButtons(pDC, pEdit->GetSpinButtonsRect(), bEnabled, pEdit->GetSelected() != ktSelectedNone,
                        pEdit->GetPressed());
  KTDrawEditBuddyButton(this, pDC, pEdit);
  return CSize(0, 0);
}

// For r (0, 0, 120, 22), a label of 30 and a button of 12, the field f is (30, 0, 120, 22), the
// button b (108, 0, 120, 22) and the text (33, 1, 108, 21). The text rectangle is fixed before b
// is deflated, so the text does not shift between states.
CRect CKTOfficeTheme::DrawComboBoxField(CDC* pDC, CRect r, int nLabel, int nButton, BOOL bEnabled,
                                        int nSelected, BOOL bDropped, int nBarType, int nBarPosition) {
  CKTFontDC font(pDC, &m_fontIconTitle);
  const CRect f(r.left + nLabel, r.top, r.right, r.bottom);
  CRect b(r.right - nButton, r.top, r.right, r.bottom);
  const CRect rcText(f.left + kFieldTextInset, f.top + 1, b.left, f.bottom - 1);
  int nGlyph = ktOfficeBarText;
  if (!bEnabled) {
    // A disabled field reached by keyboard still gets the hot frame, so the user can see where the
    // selection is.
    const BOOL bKeyboard = KTIsKeyboardSelected(nSelected);
    Rectangle(pDC, CRect(f.left + 1, f.top, f.right, f.bottom),
              bKeyboard ? ktOfficeHotFrame : ktOfficeDisabledGlyph, ktPaletteButtonFace);
    b.DeflateRect(1, 1);
    nGlyph = ktOfficeDisabledGlyph;
  } else {
    // Runs one pixel into the button's rectangle to meet the deflated button of the idle state
    // without a gap.
    pDC->FillSolidRect(CRect(f.left + 1, f.top + 1, b.left + 1, f.bottom - 1),
                       GetPaletteColor(ktPaletteWindow));
    if (nSelected) {
      Rectangle(pDC, f, ktOfficeHotFrame, ktPaletteWindow);
      // Uses b at full size so the button's frame falls on the field's frame at the top, right and
      // bottom. The deflation comes afterwards and serves the glyph.
      DrawRectangle(pDC, b, TRUE, bDropped, TRUE, 0, FALSE, ktBarTypeNormal, nBarPosition);
      b.DeflateRect(1, 1);
    } else {
      b.DeflateRect(1, 1);
      if (nBarType == ktBarTypePopup) {
        Draw3dRectByIndex(pDC, f, ktOfficePopupFieldFrame, ktOfficePopupFieldFrame);
        Rectangle(pDC, b, ktPaletteWindow, ktOfficePopupFieldFrame);
      } else {
        Draw3dRectByIndex(pDC, b, ktPaletteWindow, ktPaletteWindow);
      }
    }
    nGlyph = bDropped ? ktOfficePushedText : nSelected ? ktOfficeHotText : ktOfficeBarText;
  }
  // Each branch has deflated b once by now, so the glyph is placed in the same rectangle in every
  // state.
  DrawDropDownGlyph(pDC, b, nGlyph);
  return rcText;
}

CRect CKTOfficeTheme::DrawEditField(CDC* pDC, CRect r, int nLabel, BOOL bEnabled, int nSelected, BOOL bSpin,
                                    int nBarType) {
  const CRect f(r.left + nLabel, r.top, r.right, r.bottom);
  if (!bEnabled) {
    const BOOL bKeyboard = KTIsKeyboardSelected(nSelected);
    Rectangle(pDC, CRect(f.left + 1, f.top, f.right, f.bottom),
              bKeyboard ? ktOfficeHotFrame : ktOfficeDisabledGlyph, ktPaletteButtonFace);
  } else {
    // The spin strip is left out of the fill: a field 80 wide with spin buttons fills 80 - 2 - 16
    // = 62 pixels. An idle field on a bar that is not a popup gets this fill and no frame.
    const int nInside = f.Width() - 2 - (bSpin ? kSpinButtonWidth : 0);
    pDC->FillSolidRect(f.left + 1, f.top + 1, nInside, f.Height() - 2, GetPaletteColor(ktPaletteWindow));
    if (nSelected)
      Draw3dRectByIndex(pDC, f, ktOfficeHotFrame, ktOfficeHotFrame);
    else if (nBarType == ktBarTypePopup)
      Draw3dRectByIndex(pDC, f, ktOfficePopupFieldFrame, ktOfficePopupFieldFrame);
  }
  return CRect(f.left + kFieldTextInset, f.top + 1, f.right - kFieldTextInset, f.bottom - 1);
}

void CKTOfficeTheme::DrawEditSpinButtons(CDC* pDC, CRect s, BOOL bEnabled, BOOL bHot, int nPressedPart) {
  // With an odd height the extra pixel goes to the lower button: top 1 and bottom 20 give m 10, so
  // 9 rows above and 10 below.
  const int m = (s.top + s.bottom) / 2;
  const CRect u(s.left, s.top, s.right, m), d(s.left, m, s.right, s.bottom);
  if (bEnabled && bHot) {
    // The order matters: the hot fill covers both halves, the pressed half overlays it, and the
    // lines come last so that no fill hides them. When disabled, nothing but the grey arrows is
    // drawn.
    pDC->FillSolidRect(s, GetPaletteColor(ktOfficeHotFill));
    if (nPressedPart == 4) pDC->FillSolidRect(u, GetPaletteColor(ktOfficePushedFill));
    if (nPressedPart == 5) pDC->FillSolidRect(d, GetPaletteColor(ktOfficePushedFill));
    VerticalLine(pDC, s.left, s.top, s.bottom, GetPaletteColor(ktOfficeHotFrame));
    HorizontalLine(pDC, s.left, m, s.right, GetPaletteColor(ktOfficeHotFrame));
  } else if (bEnabled) {
    Draw3dRectByIndex(pDC, s, ktPaletteWindow, ktPaletteWindow);
  }
  const COLORREF clrArrow = GetPaletteColor(bEnabled ? ktPaletteButtonText : ktPaletteGrayText);
  const CPoint cu = u.CenterPoint(), cd = d.CenterPoint();
  Triangle(pDC, CPoint(cu.x, cu.y - 1), CPoint(cu.x - 2, cu.y + 1), CPoint(cu.x + 2, cu.y + 1), clrArrow);
  Triangle(pDC, CPoint(cd.x, cd.y + 1), CPoint(cd.x - 2, cd.y - 1), CPoint(cd.x + 2, cd.y - 1), clrArrow);
}

// ---- The customise commands list

CSize CKTOfficeTheme::DrawListBoxControl(CDC* pDC, CKTControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
                                         CKTCommandBars* pCommandBars) {
  // The automatic size gives way to the options' popup icon size as soon as either of its
  // dimensions is non-zero.
  CSize szIcon = GetAutoIconSize(FALSE);
  if (pCommandBars) {
    const CSize szPopup = pCommandBars->GetCommandBarsOptions()->PopupIconsSize;
    if (szPopup.cx != 0 || szPopup.cy != 0) szIcon = szPopup;
  }
  // A 16-pixel icon gives a row of at least 22; taller text raises it.
  const int nRowHeight = std::max(static_cast<int>(szIcon.cy) + 6, m_nTextHeight);
  const int nBox = std::max(static_cast<int>(szIcon.cx) + kIconBoxPadding, m_nTextHeight + kIconBoxPadding);
  if (!bDraw) return CSize(nBox, nRowHeight);
  pDC->FillSolidRect(rc, GetPaletteColor(ktOfficePopupFace));
  DrawPopupBarGripper(pDC, 0, rc.top, nBox + 1, rc.Height(), FALSE);
  // A row without a control still gets its background and icon column.
  if (!pControl) return CSize(0, 0);
  const int nType = pControl->GetType(), nStyle = pControl->GetStyle();
  const BOOL bEnabled = pControl->GetEnabled();
  if (bSelected) DrawRectangle(pDC, rc, TRUE, 0, bEnabled, 0, FALSE, ktBarTypePopup, ktBarPopup);
  // An automatic style shows an icon except on a plain popup; the two explicit icon styles show it
  // for any type.
  const BOOL bIcon = (nStyle == ktButtonAutomatic && nType != ktControlPopup) || nStyle == ktButtonIcon ||
                     nStyle == ktButtonIconAndCaption;
  if (CKTImageManagerIcon* pImage = bIcon ? pControl->GetImage(szIcon.cx) : nullptr) {
    const CSize sz = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
    DrawImage(pDC, CPoint(rc.left + (nBox - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2), sz, pImage,
              bSelected, 0, bEnabled, 0, FALSE, FALSE);
  }
  const COLORREF nText = GetRectangleTextColor(bSelected, 0, bEnabled, 0, FALSE, ktBarTypePopup, ktBarPopup);
  CString strCaption = pControl->GetCaption();
  // The caption is drawn with DT_NOPREFIX, which would print the ampersands as they are. Removing
  // them also keeps the width measured for the field below equal to what is drawn.
  StripMnemonics(strCaption);
  if (pCommandBars && pCommandBars->IsLayoutRTL()) UpdateRTLCaption(strCaption);
  CKTFontDC font(pDC, &m_fontRegular, GetPaletteColor(nText));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rcText(rc.left + nBox + kListBoxTextGap, rc.top, rc.right, rc.bottom);
  const int c = (rc.top + rc.bottom) / 2;
  if (KTIsPopupControlType(nType)) {
    Triangle(pDC, CPoint(rc.right - 7, c), CPoint(rc.right - 12, c - 5), CPoint(rc.right - 12, c + 5),
             GetPaletteColor(nText));
    rcText.right -= kListBoxArrowWidth;
    if (nType == ktControlSplitButtonPopup) {
      const int x = rc.right - m_nPopupSplitWidth;
      VerticalLine(pDC, x, rc.top + 1, rc.bottom - 1,
                   GetPaletteColor(bSelected ? ktOfficeHotFrame : ktPaletteButtonShadow));
      // Replaces the arrow's deduction rather than adding to it, since the arrow lies within the
      // split part.
      rcText.right = x;
    }
  }
  pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (nType == ktControlComboBox || nType == ktControlEdit) {
    const int nCaption = pDC->GetTextExtent(strCaption).cx;
    // Text starts at nBox + 8 and the field at nBox + 13 plus the caption's width, which leaves 5
    // pixels between them. With rc.left 0, nBox 22 and a caption of 40, the caption ends at 70 and
    // the field starts at 75.
    const CRect rcField(nCaption + nBox + rc.left + kListBoxFieldGap, rc.top, rc.right, rc.bottom);
    Rectangle(pDC, rcField, bSelected ? ktOfficeHotFrame : ktPaletteButtonFace, ktPaletteWindow);
    if (nType == ktControlComboBox) {
      // The button's width follows the font: the height of a space plus 2, so 15 for a height of
      // 13.
      const CRect rcButton(rc.right - (pDC->GetTextExtent(" ").cy + 2), rc.top, rc.right, rc.bottom);
      if (bSelected) {
        DrawRectangle(pDC, rcButton, TRUE, 0, TRUE, 0, FALSE, ktBarTypeNormal, ktBarTop);
      } else {
        CRect rcInside = rcButton;
        // Two pixels in, so that a ring of the field's window colour stays visible inside its
        // frame.
        rcInside.DeflateRect(2, 2);
        pDC->FillSolidRect(rcInside, GetPaletteColor(ktPaletteButtonFace));
      }
      CRect rcGlyph = rcButton;
      rcGlyph.DeflateRect(1, 1);
      DrawDropDownGlyph(pDC, rcGlyph, bSelected ? ktOfficeHotText : ktOfficeBarText);
    }
  }
  pDC->SetBkMode(nOldMode);
  return CSize(nBox, nRowHeight);
}
