// The ribbon theme's controls: split buttons (two frame tables, grouped
// images in ribbon groups that group their controls), the drop-down glyph,
// combo boxes and edits with their spin and buddy buttons, and the check
// and radio marks of controls and popup rows.
//
// The state names of the split-button tables: S the selection (4 the
// command part hot, 5 the drop-down part), P the pressed value, E the
// enabled value (4 only the command part enabled, 5 only the drop-down
// part), C checked, U popped up, G the theme's no-group-spacing flag, and
// K(v): v is a keyboard selection (2 or 3).
#include <algorithm>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/commandbars/command_bars_defs.h"
#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/control_combo_box.h"
#include "toolkit/commandbars/control_edit.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/paint_manager_internal.h"
#include "toolkit/themes/ribbon_theme.h"

namespace {

// Split buttons.
constexpr int kCommandFrames = 6;
constexpr int kDropDownFrames = 5;
constexpr COLORREF kSplitText = RGB(0x15, 0x42, 0x8B);
constexpr COLORREF kSplitGrayText = RGB(0x8D, 0x8D, 0x8D);
const CRect kPartMargins(2, 2, 2, 2);

// Combo boxes and edits.
constexpr int kComboFrames = 5;
constexpr int kFieldTextInset = 3;
// The spin button rectangles run from rc.right - 18 to rc.right - 1, so each button is 17 pixels
// wide and leaves the field's right border free.
constexpr int kSpinWidth = 18;
constexpr int kSpinFrames = 10;
constexpr int kSpinGlyphFrames = 16;
constexpr int kSmallSpinGlyph = 13;  // a spin button under this size takes the small glyphs
constexpr int kBuddyIconSize = 16;

// Marks.
constexpr int kCheckBoxFrames = 12;
constexpr int kRadioFrames = 8;
constexpr int kMarkFrames = 4;

BOOL IsKeyboard(int n) { return KTIsKeyboardSelected(n); }

// The part of a control lies on a ribbon's composited caption.
BOOL OnGlass(CKTControl* pControl, const CRect& rc) {
  // A null control counts as not on glass, so callers can pass one through.
  return pControl && IsRectInRibbonCaption(pControl->GetParent(), rc);
}

// The control begins a row of its group.
BOOL BeginsRow(CKTControl* pControl) {
  return pControl->GetBeginGroup() || pControl->GetWrap() || (pControl->GetFlags() & KT_CONTROLFLAG_WRAP);
}

// The next visible control of the same group, or null.
CKTControl* NextVisibleInGroup(CKTControl* pControl, CKTRibbonGroup* pGroup) {
  // The control is found by its address. Hidden followers are skipped, so the last visible control
  // of a run gets the closing image even when hidden ones come after it. Null also comes back when
  // the control is not in the group at all.
  int nIndex = -1;
  for (int i = 0; i < pGroup->GetCount(); ++i)
    if (pGroup->GetAt(i) == pControl) nIndex = i;
  if (nIndex < 0) return nullptr;
  for (int i = nIndex + 1; i < pGroup->GetCount(); ++i)
    if (pGroup->GetAt(i)->IsVisible()) return pGroup->GetAt(i);
  return nullptr;
}

}  // namespace

// ---- Split buttons

int CKTRibbonTheme::GetSplitCommandFrame(int S, int P, int E, int C, BOOL U, BOOL G) {
  // The result is a frame index, or -1 for drawing nothing. The tests run from strongest to
  // weakest, so their order is part of the table: disabled, the other part live, popped up,
  // checked, pressed, hot. For example S 4, P 0, E 1 with C, U and G zero falls through to the P
  // == 0 line and gives 0; S 5 gives 5 there, the look for the other part being hot.
  if (E == 0) return IsKeyboard(S) ? 5 : -1;
  if (E == 5 && (S || P || U)) return 4;
  // This comes before the checked test, so a checked button with its popup open looks the same as
  // an unchecked one.
  if (U) return G ? 1 : 5;
  if (C) {
    // A checked button never yields -1: it keeps frame 2 at rest and frame 3 when either part is
    // selected.
    if (P == 0) return S ? 3 : 2;
    if (IsKeyboard(P)) return 1;
    return S ? 1 : 2;
  }
  if (IsKeyboard(P)) return 1;
  if (P == 0) return S == 0 ? -1 : S == ktSelectedSplitCommand ? 0 : 5;
  // A press whose selection has gone, as when the mouse is dragged off, falls back to frame 5
  // instead of the pressed frame.
  return S ? 1 : 5;
}

// This runs the same order of tests as GetSplitCommandFrame, over a table with its own numbering.
// Both must be called with the same state values, or the two halves of one button show different
// states.
int CKTRibbonTheme::GetSplitDropDownFrame(int S, int P, int E, int C, BOOL U, BOOL G) {
  if (E == 0) return IsKeyboard(S) ? 4 : -1;
  if (E == 4 && (S || P || U)) return 3;
  // An open popup gives frame 2 with or without G, whereas the command part changes its frame with
  // G.
  if (U) return 2;
  if (C) {
    if (S == 0 && P == 0) return 2;
    if (IsKeyboard(P)) return 0;
    if (S == 0) return G ? 2 : 4;
    if (P) return 0;
    // With C set, P 0 and E 1, S 5 gives frame 0, while S 4 gives 4, or 2 when G is set.
    return S == ktSelectedSplitDropDown ? 0 : G ? 2 : 4;
  }
  if (IsKeyboard(P)) return G ? 4 : 0;
  // Without a selection a pressed button still shows frame 4; -1 needs both values to be zero.
  if (S == 0) return P == 0 ? -1 : 4;
  if (P == 0) return S == ktSelectedSplitDropDown ? 0 : 4;
  return G ? 4 : 0;
}

void CKTRibbonTheme::DrawSplitButtonFrame(CDC* pDC, CKTControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  const int S = pControl->GetSelected(), P = pControl->GetPressed(), E = pControl->GetEnabled();
  const int C = pControl->GetChecked();
  const BOOL U = pControl->GetPopuped();
  const BOOL G = m_bNoGroupSpacing;

  // 1. The images.
  CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
  const BOOL bGrouped = pGroup && pGroup->IsControlsGrouping();
  // Grouping wins over the large style: in a group that groups its controls a large split button
  // is still drawn side by side, with the glyph at its right.
  const BOOL bBelow = !bGrouped && pControl->GetStyle() == ktButtonLarge;
  LPCTSTR lpszCommand = nullptr, lpszDropDown = nullptr;
  if (bGrouped) {
    // The command part has no image for the right end, because its own drop-down part lies to its
    // right. The end of a row shows in the drop-down image instead.
    lpszCommand = BeginsRow(pControl) ? "TOOLBARBUTTONSSPECIALSPLITLEFT" : "TOOLBARBUTTONSSPECIALSPLITCENTER";
    CKTControl* pNext = NextVisibleInGroup(pControl, pGroup);
    lpszDropDown = !pNext || BeginsRow(pNext) ? "TOOLBARBUTTONSSPECIALSPLITDROPDOWNRIGHT"
                                              : "TOOLBARBUTTONSSPECIALSPLITDROPDOWNCENTER";
  } else if (bBelow) {
    lpszCommand = "TOOLBARBUTTONSSPLIT50";
    lpszDropDown = "TOOLBARBUTTONSSPLITDROPDOWN50";
  } else {
    lpszCommand = "TOOLBARBUTTONSSPLIT22";
    lpszDropDown = "TOOLBARBUTTONSSPLITDROPDOWN22";
  }
  // Both images are checked before the device context is touched, so a missing one leaves the text
  // colour and background mode as they were.
  if (!GetImage(lpszCommand) || !GetImage(lpszDropDown)) return;

  // 2. The text colour.
  pDC->SetTextColor(E ? kSplitText : kSplitGrayText);
  // Colour and mode stay set on return. E counts as enabled when it is 4 or 5 too, so a
  // half-enabled button keeps the normal text colour.
  pDC->SetBkMode(TRANSPARENT);

  // 3. The parts.
  const int w = m_nToolbarSplitWidth;
  CRect rcCommand = rc, rcDropDown = rc;
  if (bBelow) {
    const int h = GetSplitDropDownHeight();
    rcCommand.bottom = rc.bottom - h;
    rcDropDown.top = rc.bottom - h;
  } else {
    // The parts share one edge without overlap: for rc from 0 to 60 and a split width of 12, the
    // command part covers 0 to 48 and the drop-down part 48 to 60.
    rcCommand.right = rc.right - w;
    rcDropDown.left = rc.right - w;
  }

  // 4 and 5. The frames; grouped images carry one frame more at the top.
  int nCommand = GetSplitCommandFrame(S, P, E, C, U, G);
  int nDropDown = GetSplitDropDownFrame(S, P, E, C, U, G);
  const int nExtra = bGrouped ? 1 : 0;
  if (bGrouped) {
    // After the shift neither index can be negative, so a grouped button draws both parts even at
    // rest. An ungrouped one keeps -1 and leaves the background alone.
    nCommand += 1;  // "nothing" (-1) becomes frame 0
    nDropDown += 1;
  }

  // 6. The parts drawn.
  if (nCommand >= 0)
    DrawNamedImage(pDC, lpszCommand, rcCommand, nCommand, kCommandFrames + nExtra, kPartMargins, TRUE,
                   OnGlass(pControl, rcCommand));
  if (nDropDown >= 0)
    DrawNamedImage(pDC, lpszDropDown, rcDropDown, nDropDown, kDropDownFrames + nExtra, kPartMargins, TRUE,
                   OnGlass(pControl, rcDropDown));

  // 7. The glyph of a side-by-side split.
  if (!bBelow)
    DrawControlPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2 - 1, (rc.top + rc.bottom) / 2), S, U,
                          E == 4 ? 0 : E, FALSE);
}

// The horizontal glyph comes from the theme's image and ignores bPopuped; the vertical one is left
// to the base class. DrawSplitButtonFrame passes 0 for bEnabled when E is 4, so the arrow turns
// grey while the command part stays live.
void CKTRibbonTheme::DrawControlPopupGlyph(CDC* pDC, CKTControl* pControl, CPoint pt, BOOL bSelected,
                                           BOOL bPopuped, BOOL bEnabled, BOOL bVertical) {
  if (bVertical) {
    CKTPaintManager::DrawControlPopupGlyph(pDC, pControl, pt, bSelected, bPopuped, bEnabled, bVertical);
    return;
  }
  // The glyph cell is 5 by 4 pixels around pt: a centre of (50, 11) gives 48 to 53 across and 9 to
  // 13 down.
  const CRect rc(pt.x - 2, pt.y - 2, pt.x + 3, pt.y + 2);
  const int nFrame = !bEnabled ? 3 : bSelected ? 1 : 0;
  DrawNamedImage(pDC, "TOOLBARBUTTONDROPDOWNGLYPH", rc, nFrame, 4, CRect(0, 0, 0, 0), TRUE,
                 OnGlass(pControl, rc));
}

// ---- Fields

void CKTRibbonTheme::DrawFieldFrame(CDC* pDC, CRect rc, BOOL bEnabled, int nSelected, COLORREF clrFill) {
  // A fill of -1 means no fill, which lets a popup bar's background show through. Other values go
  // through GetPaletteColor, so callers may pass a palette index such as ktPaletteButtonFace.
  if (clrFill != (COLORREF)-1) pDC->FillSolidRect(rc, GetPaletteColor(clrFill));
  // A hot or focused field is edged in the highlight's border colour.
  COLORREF clrFrame = GetPaletteColor(ktOfficePopupFieldFrame);
  // A disabled field reached by the keyboard keeps the popup field colour, as does an enabled
  // field without a selection.
  if (!bEnabled && !IsKeyboard(nSelected))
    clrFrame = m_clrEditDisabledBorder;
  else if (bEnabled && nSelected)
    clrFrame = GetPaletteColor(ktOfficeHotFrame);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

CSize CKTRibbonTheme::DrawControlComboBox(CDC* pDC, CKTControlComboBox* pCombo, BOOL bDraw) {
  if (!bDraw) return CKTPaintManager::DrawControlComboBox(pDC, pCombo, FALSE);
  if (!pDC || !pCombo) return CSize(0, 0);
  // The font object has to stay a named local: it lives until the method returns and so spans both
  // the base class's drawing and DrawEditText.
  CKTFontDC font(pDC, &m_fontIconTitle);
  // The base class draws first; the field's fill, button and text then go on top of it.
  CKTPaintManager::DrawControlComboBox(pDC, pCombo, TRUE);

  const CRect rc = pCombo->GetRect();
  const int nButton = pCombo->GetThumbWidth();
  // The field rectangle includes the button, whose image is later drawn over the field's right
  // end. With rc 0 to 150, a label of 40 and a thumb of 12, the field is 40 to 150, the button 138
  // to 150 and the text 43 to 138.
  const CRect rcField(rc.left + pCombo->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  const CRect rcButton(rc.right - nButton, rc.top, rc.right, rc.bottom);
  const CRect rcText(rcField.left + kFieldTextInset, rc.top + 1, rc.right - nButton, rc.bottom - 1);
  if (!GetImage("TOOLBARBUTTONSCOMBODROPDOWN")) return CSize(0, 0);

  const BOOL bEnabled = pCombo->GetEnabled();
  const int nSelected = pCombo->GetSelected();
  const BOOL bDropped = pCombo->GetDroppedState();
  CKTCommandBar* pBar = pCombo->GetParent();
  const BOOL bPopupBar = pBar && pBar->GetType() == ktBarTypePopup;
  COLORREF clrFill = m_clrEditNormal;
  int nFrame = 0;
  if (!bEnabled) {
    clrFill = ktPaletteButtonFace;
    nFrame = 4;
  } else if (bDropped) {
    clrFill = m_clrEditSelected;
    nFrame = 3;
  } else if (nSelected) {
    clrFill = m_clrEditSelected;
    const BOOL bIdleEdit =
        pCombo->GetEditCtrl() && pCombo->GetEditCtrl()->GetSafeHwnd() && !pCombo->IsFocused();
    // Frame 1 is for a combo box that has a live edit window without the focus and is merely hot.
    // Without an edit window, with the focus, or under another selection value it takes frame 2.
    nFrame = bIdleEdit && nSelected == ktSelectedHot ? 1 : 2;
  } else if (bPopupBar) {
    clrFill = (COLORREF)-1;
  }
  // A dropped combo box may have no selection of its own, so hot is passed in its place to get the
  // highlighted border.
  DrawFieldFrame(pDC, rcField, bEnabled, bDropped && !nSelected ? ktSelectedHot : nSelected, clrFill);
  DrawNamedImage(pDC, "TOOLBARBUTTONSCOMBODROPDOWN", rcButton, nFrame, kComboFrames, kPartMargins, FALSE);
  pCombo->DrawEditText(pDC, rcText);
  DrawControlPopupGlyph(pDC, pCombo, rcButton.CenterPoint(), nSelected, bDropped, bEnabled, FALSE);
  // This must follow all the drawing: plain GDI output does not maintain the alpha channel, and on
  // a composited caption such pixels would let the glass through.
  if (pCombo->IsInRibbonCaption()) SetRectAlphaOpaque(pDC, rc);
  return CSize(0, 0);
}

CSize CKTRibbonTheme::DrawControlEdit(CDC* pDC, CKTControlEdit* pEdit, BOOL bDraw) {
  if (!bDraw) return CKTPaintManager::DrawControlEdit(pDC, pEdit, FALSE);
  if (!pDC || !pEdit) return CSize(0, 0);
  const BOOL bEnabled = pEdit->GetEnabled();
  const int nSelected = pEdit->GetSelected(), nPressed = pEdit->GetPressed();
  CKTCommandBar* pBar = pEdit->GetParent();
  const BOOL bPopupBar = pBar && pBar->GetType() == ktBarTypePopup;
  int nText = bPopupBar ? (nSelected ? ktOfficeHotText : ktOfficePopupText) : ktOfficeBarText;
  if (!bEnabled) nText = bPopupBar ? ktOfficePopupGrayText : ktOfficeGrayText;
  // The colour is set before the base class draws, so that its drawing starts with this colour in
  // the device context.
  pDC->SetTextColor(GetPaletteColor(static_cast<UINT>(nText)));
  CKTPaintManager::DrawControlEdit(pDC, pEdit, TRUE);

  const CRect rc = pEdit->GetRect();
  CRect rcField(rc.left + pEdit->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  COLORREF clrFill = nSelected ? m_clrEditSelected : bPopupBar ? (COLORREF)-1 : m_clrEditNormal;
  if (!bEnabled) {
    // A disabled field starts one pixel further right; the icon and text below are still placed
    // from the unshifted label edge.
    rcField.left += 1;
    clrFill = ktPaletteButtonFace;
  }
  DrawFieldFrame(pDC, rcField, bEnabled, nSelected, clrFill);
  pEdit->DrawEditIcon(pDC, rc.left + pEdit->GetLabelWidth() + kFieldTextInset, rc.top + 1,
                      rc.right - kFieldTextInset, rc.bottom - 1);

  if (pEdit->IsSpinButtonsVisible()) {
    if (!GetImage("TOOLBARBUTTONSPINARROWSVERTICAL")) return CSize(0, 0);
    const int nMid = (rc.top + rc.bottom) / 2;
    const CRect rcUp(rc.right - kSpinWidth, rc.top + 1, rc.right - 1, nMid);
    const CRect rcDown(rc.right - kSpinWidth, nMid, rc.right - 1, rc.bottom - 1);
    // A part's frame: disabled, pressed while selected, hot, the other
    // part hot, at rest.
    auto frame = [&](int nPart, int nBase) {
      if (!bEnabled) return nBase + 4;
      // A pressed part looks pressed only while something in the edit is selected. With the down
      // part both pressed and selected, the up button gets frame 0 + 1 = 1 and the down button 5 +
      // 3 = 8.
      if (nPressed == nPart && nSelected) return nBase + 3;
      if (nSelected == nPart) return nBase + 2;
      if (nSelected) return nBase + 1;
      return nBase;
    };
    DrawNamedImage(pDC, "TOOLBARBUTTONSPINARROWSVERTICAL", rcUp, frame(ktEditSpinUp, 0), kSpinFrames,
                   CRect(0, 0, 0, 0), TRUE);
    DrawNamedImage(pDC, "TOOLBARBUTTONSPINARROWSVERTICAL", rcDown, frame(ktEditSpinDown, 5), kSpinFrames,
                   CRect(0, 0, 0, 0), TRUE);
    // The width is fixed at 17, so the height decides. An edit from 2 to 24 has its middle at 13,
    // which makes the up button 10 pixels high and selects the small glyphs.
    const BOOL bSmall = rcUp.Width() < kSmallSpinGlyph || rcUp.Height() < kSmallSpinGlyph;
    LPCTSTR lpszGlyphs = bSmall ? "TOOLBARBUTTONSPINARROWGLYPHS" : "CONTROLGALLERYSCROLLARROWGLYPHS";
    if (CKTResourceImage* pGlyphs = GetImage(lpszGlyphs)) {
      const CSize sz = pGlyphs->GetSource(0, kSpinGlyphFrames).Size();
      // Each arrow has four states from its base, 0 for up and 4 for down. Pressed and hot share
      // one, and unlike the button frame a press counts here without a selection.
      auto glyph = [&](int nPart, int nBase, const CRect& rcButton) {
        int n = nBase;
        if (!bEnabled)
          n += 3;
        else if (nPressed == nPart || nSelected == nPart)
          n += 2;
        else if (nSelected)
          n += 1;
        const CPoint pt(rcButton.left + (rcButton.Width() - sz.cx) / 2,
                        rcButton.top + (rcButton.Height() - sz.cy) / 2);
        DrawNamedImage(pDC, lpszGlyphs, CRect(pt, sz), n, kSpinGlyphFrames, CRect(0, 0, 0, 0), TRUE);
      };
      glyph(ktEditSpinUp, 0, rcUp);
      glyph(ktEditSpinDown, 4, rcDown);
    }
  }

  if (pEdit->GetBuddyButtonId() > 0) {
    const CRect rcBuddy = pEdit->GetBuddyButtonRect();
    // The states are compared with ktEditBuddy, so a hot or pressed spin button does not light up
    // the buddy button.
    DrawRectangle(pDC, rcBuddy, nSelected == ktEditBuddy, nPressed == ktEditBuddy, bEnabled, FALSE, FALSE,
                  ktBarTypeNormal, pBar ? pBar->GetPosition() : ktBarTop);
    CKTImageManager* pImages = pEdit->GetImageManager();
    CKTImageManagerIcon* pIcon =
        pImages ? pImages->GetImage(static_cast<UINT>(pEdit->GetBuddyButtonId()), kBuddyIconSize) : nullptr;
    if (pIcon) {
      const CSize sz(kBuddyIconSize, kBuddyIconSize);
      const CPoint pt(rcBuddy.left + (rcBuddy.Width() - sz.cx) / 2,
                      rcBuddy.top + (rcBuddy.Height() - sz.cy) / 2);
      const int nState = !bEnabled                  ? KT_IMAGE_DISABLED
                         : nSelected == ktEditBuddy ? KT_IMAGE_HOT
                                                    : KT_IMAGE_NORMAL;
      pIcon->Draw(pDC, pt, pIcon->GetImage(nState), sz);
    }
  }
  if (pEdit->IsInRibbonCaption()) SetRectAlphaOpaque(pDC, rc);
  return CSize(0, 0);
}

// ---- Marks

namespace {

// The result is an offset into a block of four frames: rest, hot, pressed, disabled. A press
// without a selection counts as rest.
int MarkBase(BOOL bSelected, BOOL bPressed, BOOL bEnabled) {
  if (!bEnabled) return 3;
  if (bSelected && bPressed) return 2;
  return bSelected ? 1 : 0;
}

}  // namespace

CSize CKTRibbonTheme::DrawControlCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed,
                                              int nChecked, BOOL bEnabled) {
  if (bDraw && pDC) {
    const int b = MarkBase(bSelected, bPressed, bEnabled);
    // Values 1 and 2 pick the second and third block of four; other values fall into the unchecked
    // one. A hot, pressed mark with nChecked 1 is frame 2 + 4 = 6.
    const int nFrame = nChecked == 1 ? b + 4 : nChecked == 2 ? b + 8 : b;
    DrawNamedImage(pDC, "TOOLBARBUTTONCHECKBOX", rc, nFrame, kCheckBoxFrames, CRect(0, 0, 0, 0), FALSE);
  }
  return kKTMarkSize;
}

CSize CKTRibbonTheme::DrawControlRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                 BOOL bPressed, int nChecked, BOOL bEnabled) {
  if (bDraw && pDC) {
    const int b = MarkBase(bSelected, bPressed, bEnabled);
    // Here a nonzero nChecked of whatever value counts as checked, unlike in the check box.
    DrawNamedImage(pDC, "TOOLBARBUTTONRADIOBUTTON", rc, nChecked ? b + 4 : b, kRadioFrames, CRect(0, 0, 0, 0),
                   FALSE);
  }
  return kKTMarkSize;
}

namespace {

// Frame n of "MENUCHECKEDITEMMARK" centred in rc; FALSE without the image.
BOOL DrawMenuMark(CKTResourceImage* pImage, CDC* pDC, CRect rc, int nFrame) {
  if (!pImage) return FALSE;
  const CRect rcSrc = pImage->GetSource(nFrame, kMarkFrames);
  // The mark keeps its source size and is not scaled to rc: a frame 16 wide in a rectangle 20 wide
  // starts 2 pixels in. Magenta pixels of the image are left out.
  const CPoint pt(rc.left + (rc.Width() - rcSrc.Width()) / 2, rc.top + (rc.Height() - rcSrc.Height()) / 2);
  pImage->DrawImageTransparent(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), RGB(255, 0, 255), 0);
  return TRUE;
}

}  // namespace

// Check marks take frames 0 and 1 and radio marks 2 and 3 of one shared image. The colour clr has
// an effect only in the fallback to the base class, since the image brings its own.
void CKTRibbonTheme::DrawCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  if (!DrawMenuMark(GetImage("MENUCHECKEDITEMMARK"), pDC, rc, bEnabled ? 0 : 1))
    CKTPaintManager::DrawCheckMark(pDC, rc, bEnabled, clr);
}

void CKTRibbonTheme::DrawRadioCheckMark(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  if (!DrawMenuMark(GetImage("MENUCHECKEDITEMMARK"), pDC, rc, bEnabled ? 2 : 3))
    CKTPaintManager::DrawRadioCheckMark(pDC, rc, bEnabled, clr);
}
