// Measuring and drawing controls. One operation serves both: measuring
// (bDraw FALSE) reads neither the control's rectangle nor paints, drawing
// paints into the rectangle. The caller's DC is left as it was found.
//
// A toolbar or menu-bar control (DrawControlToolBarParent), in order: its
// font, icon size, button size and image; check boxes and radio buttons as
// a mark and a caption; the face of the others (split buttons through
// DrawSplitButtonFrame, the rest through DrawControlEntry) and the text
// colour; then by style: a large button with its caption below, or the
// caption below the icon when the bar asks for it, or the icon at the left
// with the caption beside it, each kind of control with its own size
// rules; every size through the control's fixed width and height.
//
// Edits and combo boxes measure and draw their labels here
// (DrawControlEdit, DrawControlComboBox); the themes draw the fields around
// what these leave.
#include <algorithm>

#include "platform/kernel/mathapi.h"
#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/themes/paint_manager_internal.h"

namespace {

// A control without a parent bar counts as standing on a normal bar, and in the next helper as
// docked at the top, so the drawing code can ask for both without testing the parent.
int BarTypeOf(const CKTControl* pControl) {
  return pControl->GetParent() ? pControl->GetParent()->GetType() : ktBarTypeNormal;
}

int BarPositionOf(const CKTControl* pControl) {
  return pControl->GetParent() ? pControl->GetParent()->GetPosition() : ktBarTop;
}

}  // namespace

// The control's type is looked at before its bar, so edits and combo boxes reach their own methods
// even in a popup; for drawing there, those methods hand the row back to DrawControlPopupParent.
// With bDraw FALSE the result is the size the control needs; with bDraw TRUE it is not a reliable
// size, as several paths return 0 by 0.
CSize CKTPaintManager::DrawControl(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  if (!pDC || !pControl) return CSize(0, 0);
  switch (pControl->GetType()) {
    case ktControlEdit:
      // The type number alone does not prove the class, so the runtime class is tested before the
      // static_cast. A control that claims to be an edit but is not one measures 0 by 0 and draws
      // nothing.
      return pControl->IsKindOf(RUNTIME_CLASS(CKTControlEdit))
                 ? DrawControlEdit(pDC, static_cast<CKTControlEdit*>(pControl), bDraw)
                 : CSize(0, 0);
    case ktControlComboBox:
      if (CKTControlComboBox* pComboBox = DYNAMIC_DOWNCAST(CKTControlComboBox, pControl))
        return DrawControlComboBox(pDC, pComboBox, bDraw);
      return CSize(0, 0);
    default:
      break;
  }
  if (BarTypeOf(pControl) == ktBarTypePopup) return DrawControlPopupParent(pDC, pControl, bDraw);
  return DrawControlToolBarParent(pDC, pControl, bDraw);
}

// ---- Sizes

CSize CKTPaintManager::GetControlIconSize(CKTControl* pControl) const {
  CKTCommandBar* pBar = pControl->GetParent();
  // The bar's large icon size applies only outside popups; a large-style control listed in a popup
  // keeps its own icon size, so it fits the row's icon column.
  if (pControl->GetStyle() == ktButtonLarge && pBar && pBar->GetType() != ktBarTypePopup)
    return pBar->GetLargeIconSize();
  return pControl->GetIconSize();
}

// Fits an image into a box of cx by cy and keeps its proportions. The width is tried first: a 32
// by 16 image in a 16 by 16 box becomes 16 by 8. Without a usable image the box itself is
// returned, so layouts can go on calculating with it.
CSize CKTPaintManager::GetStretchedImageSize(CKTImageManagerIcon* pImage, int cx, int cy) {
  // An image without width or height is no image.
  if (!pImage || pImage->GetWidth() <= 0 || pImage->GetHeight() <= 0) return CSize(cx, cy);
  const int w = pImage->GetWidth(), h = pImage->GetHeight();
  // When the full width would make the image too high, the height leads instead: 16 by 32 in a 16
  // by 16 box would need 32, so it becomes 8 by 16. The + 1 tolerates one pixel: 16 by 17 stays 16
  // by 17, one higher than the box, and is not squeezed.
  if (cy + 1 < cx * h / w) return CSize(cy * w / h, cy);
  return CSize(cx, cx * h / w);
}

// The control's fixed width and height run along its own caption direction, so on a vertical
// layout the width replaces cy and the height cx. A measured 22 by 60 with a fixed width of 100
// and no height becomes 22 by 100 when vertical. Zero or less means not fixed and keeps the
// measured value.
CSize CKTPaintManager::AdjustControlSize(CKTControl* pControl, int cx, int cy, BOOL bVertical) const {
  const int nWidth = pControl->GetWidth(), nHeight = pControl->GetHeight();
  if (!bVertical) {
    if (nWidth > 0) cx = nWidth;
    if (nHeight > 0) cy = nHeight;
  } else {
    if (nWidth > 0) cy = nWidth;
    if (nHeight > 0) cx = nHeight;
  }
  return CSize(cx, cy);
}

// A null result selects the caption-only layout in DrawControlToolBarParent, so this choice
// affects sizes as well as painting. Caption styles give null, and so do a plain popup in the
// automatic style and a control without a positive icon id.
CKTImageManagerIcon* CKTPaintManager::GetToolBarImage(CKTControl* pControl, int nWidth) const {
  switch (pControl->GetStyle()) {
    case ktButtonCaption:
    case ktButtonCaptionAndDescription:
      return nullptr;
    case ktButtonAutomatic:
      if (pControl->GetType() == ktControlPopup) return nullptr;
      break;
    default:
      break;
  }
  if (pControl->GetIconId() <= 0) return nullptr;
  return pControl->GetImage(nWidth);
}

// The box grows with the larger of text and icon, but the padding differs: 4 is added after the
// comparison for the width, 6 to the icon alone for the height. A text height of 19 and a 16-pixel
// icon give max(19, 16) + 4 = 23 by max(19, 22) = 22.
CSize CKTPaintManager::GetPopupBarImageSize(CKTCommandBar* pBar) {
  const CSize szIcon = pBar ? pBar->GetIconSize() : kKTSmallIconSize;
  return CSize(std::max(m_nTextHeight, static_cast<int>(szIcon.cx)) + 4,
               std::max(m_nTextHeight, static_cast<int>(szIcon.cy) + 6));
}

// The width of the icon column, one box or two, plus one closing pixel: boxes 23 wide give 24, or
// 47 for a double gripper. DrawControlPopupParent takes that last pixel off again before it places
// text.
int CKTPaintManager::GetPopupBarGripperWidth(CKTCommandBar* pBar) {
  if (!pBar || pBar->GetType() != ktBarTypePopup) return 0;
  const int n = pBar->IsPopupBar() && pBar->IsDoubleGripper() ? 2 : 1;
  return n * GetPopupBarImageSize(pBar).cx + 1;
}

// The part of a split button that runs the command: its rectangle without the arrow part. The
// arrow part lies at the right in popups and on normal buttons, but on large buttons it shares the
// caption's strip, at the bottom, or at the left when the text is vertical.
CRect CKTPaintManager::GetSplitButtonCommandRect(CKTControl* pControl) {
  CRect rc = pControl->GetRect();
  if (BarTypeOf(pControl) == ktBarTypePopup) {
    rc.right -= m_nPopupSplitWidth;
  } else if (pControl->GetStyle() == ktButtonLarge) {
    if (GetControlTextOrientation(pControl) == ktTextVertical)
      rc.left += GetSplitDropDownHeight();
    else
      rc.bottom -= GetSplitDropDownHeight();
  } else {
    rc.right -= m_nToolbarSplitWidth + 1;
  }
  return rc;
}

// ---- State background and text colour

void CKTPaintManager::DrawControlEntry(CDC* pDC, CKTControl* pControl) {
  // A nonzero result means that the ribbon group has already painted the face; going on would
  // paint the ordinary state rectangle over it.
  if (DrawRibbonGroupEntry(pDC, pControl)) return;
  DrawRectangle(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                pControl->GetChecked(), pControl->GetPopuped(), BarTypeOf(pControl), BarPositionOf(pControl));
}

COLORREF CKTPaintManager::GetControlTextColor(CKTControl* pControl) {
  // A split button's enabled value is more than a flag: 4 on a large one and 5 on the others give
  // the disabled text colour, although both are nonzero. It must therefore be compared before it
  // is passed on as a truth value.
  BOOL bEnabled = pControl->GetEnabled();
  if (pControl->GetType() == ktControlSplitButtonPopup) {
    const int nPartDisabled = pControl->GetStyle() == ktButtonLarge ? 4 : 5;
    bEnabled = bEnabled != 0 && bEnabled != nPartDisabled;
  }
  const int nType = pControl->GetType();
  // Outside popups these two kinds have no state face behind the caption, only a mark beside it,
  // so hot, pressed and checked must not change the text colour; a highlight colour would stand on
  // the plain bar.
  if ((nType == ktControlCheckBox || nType == ktControlRadioButton) && BarTypeOf(pControl) != ktBarTypePopup)
    return GetRectangleTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, BarTypeOf(pControl), BarPositionOf(pControl));
  return GetRectangleTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                               pControl->GetPopuped(), BarTypeOf(pControl), BarPositionOf(pControl));
}

// The result is a palette index, not an RGB value, and has to go through GetPaletteColor before a
// DC can use it. No control at all counts as disabled.
COLORREF CKTPaintManager::GetControlEditBackColor(CKTControl* pControl) {
  return pControl && pControl->GetEnabled() ? ktPaletteWindow : ktPaletteButtonFace;
}

// ---- Combo box labels

namespace {

// Measured and drawn offsets belong together. A 16-pixel icon and a 40-pixel caption give a label
// of 16 + 4 + 40 + 5 = 65; drawn, the caption runs from 16 + 6 = 22 to 65, which is 43 pixels.
// Without an icon it runs from 2 to 45, again 43. Change one value and the others must follow.
constexpr int kLabelExtra = 5;            // after the caption
constexpr int kLabelIconExtra = 4;        // after an icon in front of the label
constexpr int kLabelIconInset = 3;        // the icon's left inset when drawn
constexpr int kLabelCaptionInset = 2;     // the caption's left inset
constexpr int kLabelCaptionAfterIcon = 6; // the caption's gap after an icon

}  // namespace

// Measuring also stores the thumb and label widths in the control, and drawing ends the caption at
// that stored label width. A measuring pass therefore has to come before drawing whenever the
// caption, fonts or icon change.
CSize CKTPaintManager::DrawControlComboBox(CDC* pDC, CKTControlComboBox* pComboBox, BOOL bDraw) {
  CKTCommandBar* pBar = pComboBox->GetParent();
  const BOOL bPopupBar = pBar && pBar->GetType() == ktBarTypePopup;
  const BOOL bCaption = pComboBox->IsCaptionVisible();
  CString strCaption = pComboBox->GetCaption();
  StripMnemonics(strCaption);
  const CRect rc = pComboBox->GetRect();
  CKTImageManagerIcon* pImage = pComboBox->IsImageVisible() ? pComboBox->GetImage(pComboBox->GetIconSize().cx) : nullptr;
  if (bDraw) {
    if (bPopupBar) return DrawControlPopupParent(pDC, pComboBox, TRUE);
    int nCaptionLeft = rc.left + kLabelCaptionInset;
    if (pImage) {
      const CSize szIcon = pComboBox->GetIconSize();
      DrawImage(pDC, CPoint(rc.left + kLabelIconInset, (rc.top + rc.bottom - szIcon.cy) / 2), szIcon, pImage, 0, 0,
                pComboBox->GetEnabled(), FALSE, FALSE);
      nCaptionLeft = rc.left + szIcon.cx + kLabelCaptionAfterIcon;
    }
    if (bCaption) {
      CKTFontDC font(pDC, GetRegularFont(this));
      pDC->SetTextColor(GetRectangleTextColor(FALSE, FALSE, pComboBox->GetEnabled(), FALSE, FALSE,
                                              pBar ? pBar->GetType() : ktBarTypeNormal,
                                              pBar ? pBar->GetPosition() : ktBarTop));
      DrawControlCaption(pDC, pComboBox, CRect(nCaptionLeft, rc.top, rc.left + pComboBox->GetLabelWidth(), rc.bottom),
                         TRUE, FALSE, FALSE, FALSE);
    }
    return CSize(0, 0);
  }
  int nHeight = 0;
  {
    // The field's height follows the icon-title font, the label's width the regular font. The
    // block ends the first selection before the second font is selected.
    CKTFontDC font(pDC, &m_fontIconTitle);
    nHeight = GetFieldControlHeight(pDC->GetTextExtent(" ").cy, TRUE);
  }
  // Taken before the caption font and the bar's button height can raise nHeight, so the drop-down
  // button follows the field's own height and does not widen with a larger label font.
  const int nThumb = GetComboDropDownWidth(nHeight);
  int nLabel = 0;
  {
    CKTFontDC font(pDC, GetRegularFont(this));
    if (bCaption && m_nEditHeight <= 0) nHeight = std::max(nHeight, pDC->GetTextExtent(" ").cy + kKTFieldPadding);
    nLabel = pDC->GetTextExtent(strCaption).cx + kLabelExtra;
  }
  if (pComboBox->GetThumbWidth() != nThumb) pComboBox->SetThumbWidth(nThumb);
  if (bPopupBar) {
    // In a popup the stored label width counts from the row's left edge: it includes the icon
    // column and the text gap. The returned width adds just the icon column to the control's own
    // width, so the label takes its room from inside that width.
    const int nGripper = GetPopupBarGripperWidth(pBar) + m_nPopupTextGap + nLabel;
    if (pComboBox->GetLabelWidth() != nGripper) pComboBox->SetLabelWidth(nGripper);
    return CSize(GetPopupBarGripperWidth(pBar) + pComboBox->GetWidth(), nHeight);
  }
  int nIconPart = 0;
  if (pImage) {
    nIconPart = pComboBox->GetIconSize().cx + kLabelIconExtra;
    // With an icon the control is at least as high as the bar's buttons, so it lines up with its
    // neighbours.
    if (pBar) nHeight = std::max(nHeight, static_cast<int>(pBar->GetButtonSize().cy));
  }
  const int nLabelWidth = nIconPart + (bCaption ? nLabel : 0);
  if (pComboBox->GetLabelWidth() != nLabelWidth) pComboBox->SetLabelWidth(nLabelWidth);
  return CSize(pComboBox->GetWidth(), nHeight);
}


// The face is painted before the icon lookup, so a button whose icon is not found still shows its
// state. The bar type is fixed to normal, which gives the button a toolbar face even when the edit
// sits in a popup row.
void KTDrawEditBuddyButton(CKTPaintManager* pPaintManager, CDC* pDC, CKTControlEdit* pEdit) {
  const int nIconId = pEdit->GetBuddyButtonId();
  if (nIconId <= 0) return;
  const CRect rc = pEdit->GetBuddyButtonRect();
  const BOOL bEnabled = pEdit->GetEnabled();
  // For an edit, the selected and pressed values name the part concerned. Comparing with
  // ktEditBuddy keeps the buddy button cold while another part of the edit is hot.
  const BOOL bHot = pEdit->GetSelected() == ktEditBuddy;
  pPaintManager->DrawRectangle(pDC, rc, bHot, pEdit->GetPressed() == ktEditBuddy, bEnabled, FALSE, FALSE,
                               ktBarTypeNormal, BarPositionOf(pEdit));
  CKTImageManager* pImages = pEdit->GetImageManager();
  CKTImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(nIconId), kKTEditBuddyIconSize) : nullptr;
  if (!pIcon) return;
  const CSize sz(kKTEditBuddyIconSize, kKTEditBuddyIconSize);
  const CPoint pt(rc.left + (rc.Width() - sz.cx) / 2, rc.top + (rc.Height() - sz.cy) / 2);
  // Disabled is tested first, so a disabled button keeps its grey image even under the mouse.
  CKTImageManagerIconImage& image =
      !bEnabled ? pIcon->GetDisabledImage() : bHot ? pIcon->GetHotImage() : pIcon->GetNormalImage();
  pIcon->Draw(pDC, pt, image, sz);
}

// An edit's label and size; the themes draw the field and buttons.
CSize CKTPaintManager::DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) {
  // The same contract as for combo boxes: measuring stores the label width that drawing later uses
  // as the caption's right limit. Drawing returns 0 by 0, so its result must not be taken as a
  // size.
  if (!pDC || !pEdit) return CSize(0, 0);
  CKTCommandBar* pBar = pEdit->GetParent();
  const BOOL bPopup = BarTypeOf(pEdit) == ktBarTypePopup;
  const CSize szIcon = GetControlIconSize(pEdit);
  CKTImageManagerIcon* pImage = pEdit->GetImage(szIcon.cx);
  // The command icon shows in popup rows, elsewhere with icon styles.
  const int nStyle = pEdit->GetStyle();
  if (!bPopup && nStyle != ktButtonIcon && nStyle != ktButtonIconAndCaption) pImage = nullptr;
  const BOOL bCaption = pEdit->IsCaptionVisible();

  if (bDraw) {
    if (bPopup) {
      DrawControlPopupParent(pDC, pEdit, TRUE);
      return CSize(0, 0);
    }
    const CRect rc = pEdit->GetRect();
    const BOOL bEnabled = pEdit->GetEnabled();
    int xCaption = rc.left + kKTEditCaptionInset;
    if (pImage) {
      const CSize sz = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
      DrawImage(pDC, CPoint(rc.left + kKTEditIconInset, rc.top + (rc.Height() - sz.cy) / 2), sz, pImage, FALSE, FALSE,
                bEnabled, FALSE, FALSE);
      // The offset uses the full icon width, not the stretched image's, so the captions of edits
      // stay aligned even when a narrow image fills just part of its box.
      xCaption = rc.left + szIcon.cx + kKTEditIconCaptionGap;
    }
    if (bCaption) {
      CKTFontDC font(pDC, GetRegularFont(this),
                     GetRectangleTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, BarTypeOf(pEdit),
                                           BarPositionOf(pEdit)));
      const int nOldMode = pDC->SetBkMode(TRANSPARENT);
      const CRect rcCaption(xCaption, rc.top, rc.left + pEdit->GetLabelWidth(), rc.bottom);
      DrawControlCaption(pDC, pEdit, rcCaption, TRUE, FALSE, FALSE, FALSE);
      pDC->SetBkMode(nOldMode);
    }
    return CSize(0, 0);
  }

  CString strCaption = pEdit->GetCaption();
  StripMnemonics(strCaption);
  int nHeight = 0;
  {
    CKTFontDC font(pDC, &m_fontIconTitle);
    nHeight = GetFieldControlHeight(pDC->GetTextExtent(" ").cy, FALSE);
  }
  CKTFontDC font(pDC, GetRegularFont(this));
  // A fixed edit height wins over the caption's font: the label may raise the height only when
  // none is set.
  if (bCaption && m_nEditHeight <= 0) nHeight = std::max(nHeight, static_cast<int>(pDC->GetTextExtent(" ").cy) + kKTFieldPadding);
  const int nLabel = pDC->GetTextExtent(strCaption).cx + kKTEditLabelPadding;
  if (bPopup) {
    const int nGripper = GetPopupBarGripperWidth(pBar);
    pEdit->SetLabelWidth(nGripper + m_nPopupTextGap + nLabel);
    return CSize(nGripper + pEdit->GetWidth(), nHeight);
  }
  int nIconPart = 0;
  if (pImage) {
    nIconPart = szIcon.cx + kKTEditIconLabelGap;
    if (pBar) nHeight = std::max(nHeight, static_cast<int>(pBar->GetButtonSize().cy));
  }
  pEdit->SetLabelWidth(nIconPart + (bCaption ? nLabel : 0));
  return CSize(pEdit->GetWidth(), nHeight);
}

// The three rules in order: a fixed height, the least height of a combo box, the text plus
// padding. A space 12 high gives a combo box 20 but an edit 19; from 13 on both follow the same
// sum, 13 + 7 = 20, so there is no jump at the limit.
int CKTPaintManager::GetFieldControlHeight(int nSpaceHeight, BOOL bComboBox) const {
  if (m_nEditHeight > 0) return m_nEditHeight;
  if (bComboBox && nSpaceHeight < kKTComboSmallSpaceHeight) return kKTComboSmallHeight;
  return nSpaceHeight + kKTFieldPadding;
}

// MulDiv rounds to the nearest whole number. A height of 20 gives 180 / 14, rounded to 13, which
// is below 14, so the width is 15; a height of 24 gives 216 / 14, rounded to 15, and so 16.
int CKTPaintManager::GetComboDropDownWidth(int nHeight) {
  const int m = ::MulDiv(nHeight, kKTComboButtonNumerator, kKTComboButtonDenominator);
  return m < kKTComboButtonMinimum ? kKTComboButtonMinimum + 1 : m + 1;
}

// ---- Toolbar and menu-bar controls

CSize CKTPaintManager::DrawControlToolBarParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  CKTFontDC font(pDC, GetControlFont(pControl));
  const CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
  const BOOL bVertical = GetControlTextOrientation(pControl) == ktTextVertical;
  const CSize szIcon = GetControlIconSize(pControl);
  CSize szButton = pControl->GetButtonSize();
  CKTImageManagerIcon* pImage = GetToolBarImage(pControl, szIcon.cx);
  const CSize szImage = GetStretchedImageSize(pImage, szIcon.cx, szIcon.cy);
  const int nType = pControl->GetType();
  const int nSelected = pControl->GetSelected(), nPressed = pControl->GetPressed();
  const int nChecked = pControl->GetChecked();
  const BOOL bPopuped = pControl->GetPopuped();
  int nEnabled = pControl->GetEnabled();
  // Changes the local copy alone, so that the image is drawn disabled; GetControlTextColor reads
  // the control again and applies its own test.
  if (nType == ktControlSplitButtonPopup && nEnabled == 5) nEnabled = FALSE;
  const BOOL bCaption = pControl->IsCaptionVisible();
  CKTCommandBar* pBar = pControl->GetParent();
  const BOOL bMenuBar = pBar && pBar->GetType() == ktBarTypeMenuBar;
  const int nSplit = m_nToolbarSplitWidth;
  CSize size(0, 0);

  // Check boxes and radio buttons: a mark and a caption.
  if (nType == ktControlCheckBox || nType == ktControlRadioButton) {
    const BOOL bCheck = nType == ktControlCheckBox;
    auto mark = [&](CRect rcMark, BOOL bDrawMark) {
      return bCheck ? DrawControlCheckBoxMark(pDC, rcMark, bDrawMark, nSelected, nPressed, nChecked, nEnabled)
                    : DrawControlRadioButtonMark(pDC, rcMark, bDrawMark, nSelected, nPressed, nChecked, nEnabled);
    };
    // The mark is measured in both passes, since drawing needs its size to centre it and to find
    // where the caption starts.
    const CSize szMark = mark(CRect(0, 0, 0, 0), FALSE);
    if (!bDraw) {
      const CSize szCaption = DrawButtonCaption(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, szButton, FALSE);
      // Mark and gap add to the direction in which the text runs. With a 13 by 13 mark, a caption
      // of 60 by 22 gives 60 + 13 + 5 = 78 by 22 on a horizontal bar.
      size = bVertical ? CSize(szCaption.cx, szCaption.cy + szMark.cy + kKTMarkGap)
                       : CSize(szCaption.cx + szMark.cx + kKTMarkGap, szCaption.cy);
      return AdjustControlSize(pControl, size.cx, size.cy, bVertical);
    }
    const COLORREF clrText = GetPaletteColor(GetControlTextColor(pControl));
    pDC->SetTextColor(clrText);
    CRect rcMark, rcCaption = rc;
    if (!bVertical) {
      // Only the top left corner counts here; the zeros are replaced below from the mark's size. A
      // 13-pixel mark covers 3 to 16 and the caption's rectangle starts at 13 + 5 = 18, so two
      // pixels remain between them.
      rcMark.SetRect(rc.left + kKTMarkInset, rc.top + (rc.Height() - szMark.cy) / 2, 0, 0);
      rcCaption.left += szMark.cx + kKTMarkGap;
    } else {
      rcMark.SetRect(rc.left + (rc.Width() - szMark.cx) / 2, rc.top + kKTMarkInset, 0, 0);
      rcCaption.top += szMark.cy + kKTMarkGap;
    }
    rcMark.right = rcMark.left + szMark.cx;
    rcMark.bottom = rcMark.top + szMark.cy;
    mark(rcMark, TRUE);
    DrawButtonCaption(pDC, pControl, rcCaption, TRUE, FALSE, szButton, FALSE);
    if (KTIsKeyboardSelected(nSelected)) {
      // DrawFocusRect takes its dots from the DC's text and background colours, so neutral button
      // colours are set for it and the old ones put back afterwards.
      const COLORREF clrOldText = pDC->SetTextColor(GetPaletteColor(ktPaletteButtonText));
      const COLORREF clrOldBack = pDC->SetBkColor(GetPaletteColor(ktPaletteButtonFace));
      pDC->DrawFocusRect(rcCaption);
      pDC->SetTextColor(clrOldText);
      pDC->SetBkColor(clrOldBack);
    }
    return AdjustControlSize(pControl, rc.Width(), rc.Height(), bVertical);
  }

  // The face comes first, because it fills the rectangle and would cover an image or caption drawn
  // earlier. The text colour set after it serves the captions in the branches below.
  if (bDraw) {
    if (nType == ktControlSplitButtonPopup) {
      if (!DrawRibbonGroupEntry(pDC, pControl)) DrawSplitButtonFrame(pDC, pControl, rc);
    } else if (!pControl->IsFaceDrawingSkipped())
      DrawControlEntry(pDC, pControl);
    pDC->SetTextColor(GetPaletteColor(GetControlTextColor(pControl)));
  }
  auto drawImage = [&](CPoint pt) {
    DrawImage(pDC, pt, szImage, pImage, nSelected, nPressed, nEnabled, nChecked, bPopuped, TRUE);
  };

  // A large button: the icon above (at the right of) a two-line caption.
  if (pControl->GetStyle() == ktButtonLarge) {
    const int h = GetControlHeight(), s = GetSplitDropDownHeight();
    // With an icon 32 high and a drop-down height of 27 the button is 32 + 27 + 7 = 66 high; a
    // control height of 22 gives a width of max(41, 42) = 42. A fixed edit height replaces the
    // first sum by three rows of it.
    int nButtonHeight = m_nEditHeight > 0 ? 3 * m_nEditHeight : szIcon.cy + s + kKTLargeButtonHeightExtra;
    int nButtonWidth = std::max(2 * h - 3, kKTLargeButtonMinWidth);
    // A vertical button is the same one turned on its side: the sides change places here, before
    // the caption may stretch the side it runs along.
    if (bVertical) std::swap(nButtonHeight, nButtonWidth);
    const BOOL bTriangled = pControl->GetCommandBar() != nullptr;
    if (bDraw) {
      if (pImage) {
        if (!bVertical)
          drawImage(CPoint((rc.left + rc.right) / 2 - szImage.cx / 2, rc.top + kKTLargeButtonImageTop));
        else
          drawImage(CPoint(rc.left + s + 4, (rc.top + rc.bottom) / 2 - szImage.cy / 2));
      }
      // The caption's strip is as thick as the split drop-down part. In a button 66 high with a
      // 27-pixel strip it starts at 66 - 1 - 27 = 38, below an icon that covers 3 to 35. With
      // vertical text the strip is at the left and the icon starts 4 pixels after it.
      const CRect rcCaption = bVertical ? CRect(rc.left, rc.top, rc.left + s, rc.bottom)
                                        : CRect(rc.left, rc.bottom - 1 - s, rc.right, rc.bottom - 1);
      DrawControlTextTwoLines(pDC, pControl, rcCaption, TRUE, bVertical, bTriangled);
      return AdjustControlSize(pControl, rc.Width(), rc.Height(), bVertical);
    }
    const CSize szCaption = DrawControlTextTwoLines(pDC, pControl, CRect(0, 0, 0, 0), FALSE, bVertical, bTriangled);
    if (!bVertical)
      nButtonWidth = std::max(nButtonWidth, static_cast<int>(szCaption.cx) + 5);
    else
      nButtonHeight = std::max(nButtonHeight, static_cast<int>(szCaption.cy) + 6);
    return AdjustControlSize(pControl, nButtonWidth, nButtonHeight, bVertical);
  }

  // The caption below the icon, as the bar asks.
  if (pBar && pBar->IsTextBelowIcons() && pImage) {
    CKTFontDC fontBelow(pDC, pControl->IsDefaultItem() ? &m_fontRegularBold : &m_fontRegular);
    // A split button gets no triangle after its caption, because its arrow part already shows one;
    // that part is cut off below, so that icon and caption are centred over the command part.
    const BOOL bTriangled = nType == ktControlPopup;
    if (bDraw) {
      CRect rcButton = rc;
      if (nType == ktControlSplitButtonPopup) rcButton.right -= nSplit;
      drawImage(CPoint((rcButton.left + rcButton.right) / 2 - szImage.cx / 2, rcButton.top + kKTTextBelowImageInset));
      DrawControlCaption(pDC, pControl,
                         CRect(rcButton.left, rcButton.top + szButton.cy - 4, rcButton.right, rcButton.bottom), TRUE,
                         FALSE, TRUE, bTriangled);
      return AdjustControlSize(pControl, rc.Width(), rc.Height(), FALSE);
    }
    const CSize szCaption = DrawControlCaption(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE, bTriangled);
    const int cy = szButton.cy + szCaption.cy;
    int cx = std::max(static_cast<int>(szButton.cx), static_cast<int>(szCaption.cx) + kKTTextBelowExtra);
    if (nType == ktControlSplitButtonPopup) cx += nSplit;
    // The button is made at least as wide as it is high. A 23 by 22 button with a caption of 10 by
    // 13 gives max(23, 20) = 23 by 35 and becomes 35 by 35; a caption 30 wide gives 40 by 35.
    // Fixed sizes are applied after this.
    return AdjustControlSize(pControl, std::max(cx, cy), cy, FALSE);
  }

  // The icon at the left (at the top on a vertical bar).
  if (bDraw && pImage) {
    CPoint pt = !bVertical ? CPoint(rc.left + kKTImageInset, rc.top + (rc.Height() - szImage.cy) / 2)
                           : CPoint(rc.left + (rc.Width() - szImage.cx) / 2, rc.top + kKTImageInset);
    // Without a caption, plain buttons centre the icon. The other kinds keep it at the left edge,
    // since a glyph or arrow part takes the right side.
    if (!bCaption && (nType == ktControlButton || nType == ktControlButtonPopup))
      pt = CPoint(rc.left + (rc.Width() - szImage.cx) / 2, rc.top + (rc.Height() - szImage.cy) / 2);
    drawImage(pt);
  }

  // The caption helpers receive bDraw, so one call serves both passes and the layout rules cannot
  // drift apart. Branches without a caption have little or nothing to draw, because face and icon
  // are already painted.
  switch (nType) {
    case ktControlPopup:
      if (!pImage) {
        const CSize szCaption =
            DrawControlCaption(pDC, pControl, rc, bDraw, bVertical, TRUE, !(bDraw && bMenuBar));
        size = CSize(szCaption.cx + kKTCaptionPadding, szCaption.cy + kKTCaptionPadding);
      } else if (!bCaption) {
        if (bDraw)
          DrawControlPopupGlyph(pDC, pControl, CPoint(rc.right - kKTPopupGlyphInset, (rc.top + rc.bottom) / 2),
                                nSelected, bPopuped, nEnabled, bVertical);
        // The width starts from the button's height, not its width: a square for the icon plus 7
        // for the glyph, so a height of 22 gives 29 by 22.
        size = CSize(szButton.cy + kKTPopupGlyphInset, szButton.cy);
      } else {
        size = DrawButtonCaption(pDC, pControl, rc, bDraw, !bMenuBar, szButton, TRUE);
      }
      break;
    case ktControlSplitButtonPopup: {
      if (!pImage) szButton = CSize(kKTDefaultButtonWidth, kKTDefaultButtonWidth);
      if (!bCaption) {
        size = CSize(nSplit + szButton.cx, szButton.cy);
      } else {
        CRect rcCaption = rc;
        // The caption is kept out of the arrow part, whose width is then added back to the size;
        // leaving out either step would put text under the arrow or make the button too narrow.
        rcCaption.right -= nSplit;
        size = DrawButtonCaption(pDC, pControl, rcCaption, bDraw, FALSE, szButton, pImage != nullptr);
        size.cx += nSplit;
      }
      break;
    }
    case ktControlComboBox:
    case ktControlEdit:
    case ktControlCustom:
      // These kinds have no size by toolbar rules. AdjustControlSize at the end still applies the
      // fixed width and height, which is how a custom control gets its size here.
      size = CSize(0, 0);
      break;
    default:
      // This relies on the order of the control type values: a new type outside the range from
      // ktControlButton to ktControlGallery would measure 0 by 0 unless it has a case of its own
      // or a fixed size.
      if (nType < ktControlButton || nType > ktControlGallery) {
        size = CSize(0, 0);
      } else if (!bCaption) {
        size = szButton;
      } else {
        if (!pImage) szButton.cx = kKTDefaultButtonWidth;
        size = DrawButtonCaption(pDC, pControl, rc, bDraw, FALSE, szButton, pImage != nullptr);
      }
      break;
  }
  return AdjustControlSize(pControl, size.cx, size.cy, bVertical);
}

// ---- Popup-bar rows: the text

CSize CKTPaintManager::DrawControlPopupParent(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  CKTCommandBar* pBar = pControl->GetParent();
  const CSize szImageBox = GetPopupBarImageSize(pBar);
  int g = GetPopupBarGripperWidth(pBar) - 1;
  const int nStyle = pControl->GetStyle();
  // A caption-only row needs no room for an icon and is as high as the text; other styles take the
  // height of the icon box.
  const int nRowHeight = nStyle != ktButtonCaption ? szImageBox.cy : m_nTextHeight;
  const int nType = pControl->GetType();
  // A label without an icon starts at the row's left edge instead of after the icon column, unless
  // the theme keeps the column for labels.
  if (nType == ktControlLabel && !pControl->GetImage(pControl->GetIconSize().cx) && !m_bLabelIconColumn) g = 0;

  CString strCaption = pControl->GetCaption();
  const CString strShortcut = nType == ktControlButton ? pControl->GetShortcutText() : CString();
  BOOL bCues = pBar ? pBar->IsKeyboardCuesVisible() : TRUE;
  // An override of 0 or 1 forces the keyboard cues off or on; with another value the bar's own
  // setting stands.
  if (m_nKeyboardCueOverride == 0 || m_nKeyboardCueOverride == 1) bCues = m_nKeyboardCueOverride;
  if (!bCues) StripMnemonics(strCaption);
  // With cues hidden the mnemonic marks have been stripped, and DT_NOPREFIX makes DrawText show a
  // remaining ampersand as it is instead of underlining the next letter.
  const UINT nFormat = DT_END_ELLIPSIS | (bCues ? 0 : DT_NOPREFIX);
  const BOOL bSelected = pControl->GetSelected() != ktSelectedNone;
  const BOOL bEnabled = pControl->GetEnabled();

  CRect rc = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
  CRect rcCaption(rc.left + m_nPopupTextGap + g, rc.top, rc.right, rc.bottom);
  CRect rcShortcut(rc.left + g + kKTShortcutLeft, rc.top, rc.right - kKTShortcutGap, rc.bottom);
  CRect rcShortcutExtent(0, 0, 0, 0);
  if (!strShortcut.IsEmpty()) {
    DrawControlText(pDC, strShortcut, rcShortcutExtent, 0, FALSE, bSelected, bEnabled);
    // The shortcut's extent is needed in both passes; here it limits the caption, which then ends
    // in an ellipsis. In a row ending at 200, a 40-pixel shortcut covers 141 to 181 and the
    // caption stops at 200 - 40 - 19 = 141, so the two meet without overlapping.
    if (bDraw) rcCaption.right -= rcShortcutExtent.Width() + kKTShortcutGap;
  }

  const CString strDescription = pControl->GetDescription();
  if (nStyle == ktButtonCaptionAndDescription && !strDescription.IsEmpty()) {
    CKTFontDC font(pDC, &m_fontRegularBold);
    const int nSpaceHeight = pDC->GetTextExtent(" ", 1).cy;
    if (bDraw) {
      // Caption and shortcut share a band at the top, 25 high for a space 15 high. The description
      // fills the rest of the row, starting two pixels inside the band, in the regular font
      // instead of the bold one.
      rcCaption.bottom = rcCaption.top + nSpaceHeight + kKTDescriptionExtra;
      rcShortcut.bottom = rcShortcut.top + nSpaceHeight + kKTDescriptionExtra;
      DrawControlText(pDC, strCaption, rcCaption, nFormat, TRUE, bSelected, bEnabled);
      if (!strShortcut.IsEmpty())
        DrawControlText(pDC, strShortcut, rcShortcut, DT_RIGHT, TRUE, bSelected, bEnabled);
      CRect rcDescription(rcCaption.left, rcCaption.bottom - 2, rc.right - kKTDescriptionExtra, rc.bottom);
      font.SetFont(&m_fontRegular);
      pDC->DrawText(strDescription, rcDescription, DT_WORDBREAK | DT_NOPREFIX);
      return CSize(0, 0);
    }
    CRect rcCaptionExtent(0, 0, 0, 0);
    DrawControlText(pDC, strCaption, rcCaptionExtent, nFormat, FALSE, bSelected, bEnabled);
    font.SetFont(&m_fontRegular);
    // The row is planned for a description wrapped to about half its length: 200 pixels of text
    // ask for 100 plus the margins. Its height comes from a two-line sample, not from the text, so
    // a description that wraps into more lines does not make the row higher.
    const int nDescription = pDC->GetTextExtent(strDescription).cx;
    CRect rcTwoLines(0, 0, (nDescription + kKTDescriptionMargin) / 2, 0);
    pDC->DrawText("1\n2", rcTwoLines, DT_CALCRECT | DT_WORDBREAK);
    const int cx = std::max(rcShortcutExtent.Width() + m_nPopupTextGap + rcCaptionExtent.Width() + g +
                                kKTPopupRowExtraWidth,
                            nDescription / 2 + m_nPopupTextGap + g + kKTPopupRowExtraWidth);
    const int cy =
        std::max(nRowHeight, rcTwoLines.Height() + rcCaptionExtent.Height() + kKTDescriptionRowExtra);
    return CSize(cx, cy);
  }

  if (bDraw) {
    DrawControlText(pDC, strCaption, rcCaption, nFormat, TRUE, bSelected, bEnabled);
    if (!strShortcut.IsEmpty()) DrawControlText(pDC, strShortcut, rcShortcut, DT_RIGHT, TRUE, bSelected, bEnabled);
    return AdjustControlSize(pControl, rc.Width(), rc.Height(), FALSE);
  }
  CRect rcCaptionExtent(0, 0, 0, 0);
  DrawControlText(pDC, strCaption, rcCaptionExtent, nFormat, FALSE, bSelected, bEnabled);
  // Say the text gap is 8, the column 23, the caption 60 and the shortcut 40: the row is 40 + 8 +
  // 60 + 23 + 32 = 163 wide. Drawn, the caption has the room from 31 to 163 - 59 = 104, which is
  // 73 pixels for its 60. A fixed width can make it narrower, and then the ellipsis applies.
  return AdjustControlSize(pControl,
                           rcShortcutExtent.Width() + m_nPopupTextGap + rcCaptionExtent.Width() + g +
                               kKTPopupRowExtraWidth,
                           nRowHeight, FALSE);
}
