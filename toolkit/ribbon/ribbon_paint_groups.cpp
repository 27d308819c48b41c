// The ribbon paint manager's groups area: the background of a tab's groups,
// each group's body, caption band, separator and caption text, the button
// that stands for a collapsed group (and its quick-access copy), the option
// button of a caption band, the background of a collapsed group's popup,
// the scroll buttons of the groups area and the pictures of controls in
// grouped rows. The sizes the layout reads (the collapsed-group button, the
// option button) are measured here too.
#include <algorithm>

#include "toolkit/commandbars/control.h"
#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_images.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/themes/paint_manager.h"

namespace {

// Groups area: 8-pixel margins; a context picture up to this wide keeps 1.
constexpr int kAreaMargin = 8;
constexpr int kNarrowContextArea = 4;
constexpr int kNarrowAreaMargin = 1;
// Group pictures: two frames (1 for the highlighted group), margins 5.
constexpr int kGroupFrames = 2;
constexpr int kGroupMargin = 5;
// The separator at a group's right edge: from 1 left of it to 2 right,
// 2 under the top to 5 over the bottom.
constexpr int kSeparatorLeft = 1;
constexpr int kSeparatorRight = 2;
constexpr int kSeparatorTop = 2;
constexpr int kSeparatorBottom = 5;
constexpr int kCaptionTextInset = 2;
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
// The collapsed group's button: three frames (2 popped up, 1 selected),
// at least 42 wide and caption + 5, three control heights high.
constexpr int kButtonFrames = 3;
constexpr int kButtonMargin = 5;
constexpr int kReducedButtonMinWidth = 42;
constexpr int kReducedButtonTextMargin = 5;
// Its icon 4 under the top; a small one (under 20 wide) sits on a frame
// drawn from 2 under the top, and itself 9 under it.
constexpr int kIconTop = 4;
constexpr int kSmallIconWidth = 20;
constexpr int kIconFrameTop = 2;
constexpr int kSmallIconTop = 9;
constexpr int kCaptionGap = 2;
constexpr int kQuickAccessMargin = 2;
// The option button: frames 0-2 of 4 (2 pressed, 1 selected), 15 × 14.
constexpr int kOptionFrames = 4;
// As a CRect these are left, top, right and bottom margins, not a position: 3 on the left, 2 on
// the other sides.
const CRect kOptionMargins(3, 2, 2, 2);
const CSize kOptionButtonSize(15, 14);
// A collapsed group's popup: a fallback picture grows by 3; margins 8
// (2 for a picture up to 7 wide) at the sides, 8 at top and bottom.
constexpr int kPopupFallbackGrowth = 3;
constexpr int kNarrowPopupImage = 7;
constexpr int kNarrowPopupMargin = 2;
// Scroll buttons: three frames (2 pressed, 1 selected).
constexpr int kScrollFrames = 3;
const CRect kScrollMargins(4, 6, 3, 6);
// Grouped rows: five frames, margins 2.
constexpr int kGroupedFrames = 5;
constexpr int kGroupedMargin = 2;
// Shares frame 0 with an idle enabled control, so the frame alone does not tell the two apart.
constexpr int kGroupedDisabled = 0;
constexpr int kGroupedPopuped = 3;
// Same frame as a popped-up control; only a checked control that is also selected moves on to
// frame 4.
constexpr int kGroupedChecked = 3;
constexpr int kGroupedCheckedHot = 4;

// The frame of a three-state picture: 2 popped up (or pressed), 1 selected.
int ThreeStateFrame(BOOL bDown, BOOL bSelected) { return bDown ? 2 : bSelected ? 1 : 0; }

// Gives 0 for a null group and for a group without a tab. Callers take 0 to mean "no context
// colour" and choose the plain pictures, so they need no null checks of their own.
int ContextColorOf(CKTRibbonGroup* pGroup) {
  CKTRibbonTab* pTab = pGroup ? pGroup->GetParentTab() : nullptr;
  return pTab ? pTab->GetContextColor() : 0;
}

}  // namespace

// A null tab is painted like one without a context colour. When the picture for a context colour
// is missing the area is left as it was, with no fall back to the plain picture.
void CKTRibbonPaintManager::FillGroupsArea(CDC* pDC, CKTRibbonTab* pTab, CRect rcGroups) {
  const int nColor = pTab ? pTab->GetContextColor() : 0;
  KTRibbonImageDraw how;
  if (!nColor) {
    how.rcMargins = KTRibbonMargins(kAreaMargin);
    KTDrawRibbonImage(pDC, LoadImage("RIBBONGROUPS"), rcGroups, how);
    return;
  }
  CKTResourceImage* pImage = LoadImage(FormatImageName("CONTEXTTAB%sCLIENT", nColor));
  if (!pImage) return;
  // The width tested is that of the picture, not of the area: one 4 wide gets side margins of 1,
  // which leaves 2 columns between them, and one 5 wide gets 8. Top and bottom keep 8 in both
  // cases.
  const int m = pImage->GetWidth() > kNarrowContextArea ? kAreaMargin : kNarrowAreaMargin;
  how.rcMargins.SetRect(m, kAreaMargin, m, kAreaMargin);
  KTDrawRibbonImage(pDC, pImage, rcGroups, how);
}

// Paints back to front: body, caption band, separator, then text. Reduced groups are left out
// because DrawReducedGroupButton paints the button that stands for them.
void CKTRibbonPaintManager::DrawGroup(CDC* pDC, CKTRibbonGroup* pGroup) {
  if (!pDC || !pGroup || pGroup->IsReduced()) return;
  const CRect rcGroup = pGroup->GetRect();
  const int c = m_nGroupCaptionHeight;
  CRect rcClient(rcGroup.left, rcGroup.top, rcGroup.right, rcGroup.bottom - c);
  const CRect rcCaption(rcGroup.left, rcGroup.bottom - c, rcGroup.right, rcGroup.bottom);

  CKTResourceImage* pClient = nullptr;
  CKTResourceImage* pCaption = nullptr;
  const int nColor = ContextColorOf(pGroup);
  // Three cases: no colour loads a body and a caption picture; a colour with its own picture loads
  // only that one and leaves pCaption null; a colour without one takes the body and caption pair
  // shared by context tabs.
  if (!nColor) {
    pClient = LoadImage("RIBBONGROUPCLIENT");
    pCaption = LoadImage("RIBBONGROUPCAPTION");
  } else if (!(pClient = LoadImage(FormatImageName("CONTEXTTAB%sGROUPCLIENT", nColor)))) {
    pClient = LoadImage("CONTEXTTABGROUPCLIENT");
    pCaption = LoadImage("CONTEXTTABGROUPCAPTION");
  }
  // Without a caption picture the body covers the caption band as well. In a group 90 high with a
  // 17 high caption, the body then grows from 73 to 90. The caption text still goes into
  // rcCaption, which does not change.
  if (!pCaption) rcClient = rcGroup;

  KTRibbonImageDraw how;
  how.nFrames = kGroupFrames;
  // The same settings serve body and caption, so both change to the highlighted frame together.
  how.nFrame = pGroup->IsHighlighted() ? 1 : 0;
  how.rcMargins = KTRibbonMargins(kGroupMargin);
  KTDrawRibbonImage(pDC, pClient, rcClient, how);
  KTDrawRibbonImage(pDC, pCaption, rcCaption, how);

  // The strip is 3 wide and reaches past the group: with a right edge of 200 it runs from 199 to
  // 202, so painting clipped to the group's own rectangle would cut it.
  KTDrawRibbonImage(pDC, LoadImage("RIBBONGROUPSEPARATOR"),
                    CRect(rcGroup.right - kSeparatorLeft, rcGroup.top + kSeparatorTop,
                          rcGroup.right + kSeparatorRight, rcGroup.bottom - kSeparatorBottom),
                    KTRibbonImageDraw());

  CString strCaption = pGroup->GetCaption();
  // Needed because the text is drawn with DT_NOPREFIX, which would show each ampersand as a
  // character. Only the local string is changed.
  CKTPaintManager::StripMnemonics(strCaption);
  // Leaving here is harmless to the DC, since font, colour and background mode are only changed
  // further down.
  if (strCaption.IsEmpty()) return;
  CRect rcText = rcCaption;
  rcText.OffsetRect(0, -1);
  // Keeps the text clear of the option button and centres it in what is left. With c = 17 and a
  // right edge of 200, the edge moves to 182, and the inset below brings it to 180.
  if (pGroup->IsOptionButtonVisible()) rcText.right -= c + 1;
  rcText.DeflateRect(kCaptionTextInset, kCaptionTextInset);
  CFont* pOldFont = pDC->SelectObject(&m_fontRibbon);
  const COLORREF clrOld = pDC->SetTextColor(m_clrGroupCaptionText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(strCaption, rcText, kCaptionFormat);
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  pDC->SelectObject(pOldFont);
}

// Both measures and draws. Without a DC the result is the minimum size; with a DC and bDraw FALSE
// it is also widened for the caption; with bDraw TRUE the caption is drawn but does not widen the
// result. A layout that needs the full width must therefore use the measuring call.
CSize CKTRibbonPaintManager::DrawReducedGroupButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
  const CRect rc = pControl->GetRect();
  if (!pGroup) {
    // The group's copy on the quick-access toolbar.
    if (bDraw && pDC) {
      KTRibbonImageDraw how;
      how.nFrames = kButtonFrames;
      how.nFrame = ThreeStateFrame(pControl->GetPopuped(), pControl->GetSelected());
      how.rcMargins = KTRibbonMargins(kQuickAccessMargin);
      how.bColorKey = TRUE;
      how.bComposited = pControl->IsInRibbonCaption();
      KTDrawRibbonImage(pDC, LoadImage("RIBBONGROUPQUICKACCESS"), rc, how);
    }
    // The background above is painted first because the toolbar drawing puts the control's content
    // over it. The size comes from that call too, and is empty without a DC.
    return pDC ? m_pOwner->DrawControlToolBarParent(pDC, pControl, bDraw) : CSize(0, 0);
  }

  if (bDraw && pDC) {
    const int nColor = ContextColorOf(pGroup);
    KTRibbonImageDraw how;
    how.nFrames = kButtonFrames;
    how.nFrame = ThreeStateFrame(pControl->GetPopuped(), pControl->GetSelected());
    how.rcMargins = KTRibbonMargins(kButtonMargin);
    KTDrawRibbonImage(
        pDC, LoadImage(nColor ? FormatImageName("CONTEXTTAB%sGROUPBUTTON", nColor) : "RIBBONGROUPBUTTON"), rc,
        how);
  }
  // The text height only matters from 23 up: 22 gives 41, so 42 wins, while 23 gives 43.
  CSize sz(std::max(kReducedButtonMinWidth, 2 * m_pOwner->GetTextHeight() - 3),
           kKTRibbonGroupRows * GetControlHeight());
  if (!pDC) return sz;
  // Selected before the branch so that measuring and drawing use the same font; both paths reach
  // the restore at the end.
  CFont* pOldFont = pDC->SelectObject(m_pOwner->GetControlFont(pControl));
  const int s = m_pOwner->GetSplitDropDownHeight();
  if (bDraw) {
    if (CKTImageManagerIcon* pIcon = pControl->GetImage()) {
      const CSize szIcon(pIcon->GetWidth(), pIcon->GetHeight());
      const int x = rc.CenterPoint().x - szIcon.cx / 2;
      int y = rc.top + kIconTop;
      // Only the width decides. The frame has to be drawn before the icon, which lies over it, and
      // the icon moves down to 9 even if the frame picture is missing.
      if (szIcon.cx < kSmallIconWidth) {
        if (CKTResourceImage* pFrame = LoadImage("RIBBONGROUPBUTTONICON")) {
          // A frame count of 1 takes the whole picture as one frame, drawn at its own size and
          // centred on the button like the icon.
          const CSize szFrame = KTRibbonFrameSize(pFrame, 1);
          const int xFrame = rc.CenterPoint().x - szFrame.cx / 2;
          KTRibbonImageDraw how;
          how.bColorKey = TRUE;
          KTDrawRibbonImage(
              pDC, pFrame,
              CRect(xFrame, rc.top + kIconFrameTop, xFrame + szFrame.cx, rc.top + kIconFrameTop + szFrame.cy),
              how);
        }
        y = rc.top + kSmallIconTop;
      }
      m_pOwner->DrawImage(pDC, CPoint(x, y), szIcon, pIcon, pControl->GetSelected(), pControl->GetPressed(),
                          pControl->GetEnabled(), FALSE, pControl->GetPopuped());
    }
    const int c = m_nGroupCaptionHeight;
    pDC->SetTextColor(m_pOwner->GetPaletteColor(m_pOwner->GetControlTextColor(pControl)));
    // The text band is s high and ends 2 above the height a caption would take. With a bottom of
    // 90, c = 17 and s = 26 it runs from 45 to 71.
    m_pOwner->DrawControlTextTwoLines(
        pDC, pControl, CRect(rc.left, rc.bottom - c - kCaptionGap - s, rc.right, rc.bottom - c - kCaptionGap),
        TRUE, FALSE, TRUE);
  } else {
    // The empty rectangle is enough because nothing is drawn and only the returned size is used. A
    // text 50 wide gives 55, which replaces the minimum of 42; one 30 wide gives 35 and changes
    // nothing.
    const CSize szText =
        m_pOwner->DrawControlTextTwoLines(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE);
    sz.cx = std::max<int>(sz.cx, szText.cx + kReducedButtonTextMargin);
  }
  pDC->SelectObject(pOldFont);
  return sz;
}

CSize CKTRibbonPaintManager::DrawGroupOptionButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  if (bDraw && pDC && pControl) {
    KTRibbonImageDraw how;
    how.nFrames = kOptionFrames;
    how.nFrame = ThreeStateFrame(pControl->GetPressed(), pControl->GetSelected());
    how.rcMargins = kOptionMargins;
    how.bColorKey = TRUE;
    KTDrawRibbonImage(pDC, LoadImage("RIBBONOPTIONBUTTON"), pControl->GetRect(), how);
  }
  // The size is fixed, so measuring works with a null DC or control.
  return kOptionButtonSize;
}

// A null group is allowed and gets the plain pictures. The transparent background mode stays set
// in the DC on return.
void CKTRibbonPaintManager::FillGroupPopupBackground(CDC* pDC, CKTRibbonGroup* pGroup, CWnd* pWnd) {
  if (!pDC || !pWnd || !pWnd->GetSafeHwnd()) return;
  pDC->SetBkMode(TRANSPARENT);
  CRect rc;
  pWnd->GetClientRect(&rc);
  // Painted before any picture is looked up, so the popup has a solid background even when neither
  // picture below can be loaded.
  pDC->FillSolidRect(rc, m_clrRibbonFace);
  const int nColor = ContextColorOf(pGroup);
  CKTResourceImage* pImage = LoadImage(nColor ? FormatImageName("CONTEXTTAB%sGROUPPOPUPBACKGROUND", nColor)
                                              : "RIBBONGROUPPOPUPBACKGROUND");
  // Falls back to the picture FillGroupsArea uses for the same colour. The rectangle is enlarged
  // only in this case.
  if (!pImage) {
    pImage = LoadImage(nColor ? FormatImageName("CONTEXTTAB%sCLIENT", nColor) : "RIBBONGROUPS");
    rc.InflateRect(kPopupFallbackGrowth, kPopupFallbackGrowth);
  }
  if (!pImage) return;
  const int m = pImage->GetWidth() > kNarrowPopupImage ? kAreaMargin : kNarrowPopupMargin;
  KTRibbonImageDraw how;
  how.rcMargins.SetRect(m, kAreaMargin, m, kAreaMargin);
  KTDrawRibbonImage(pDC, pImage, rc, how);
}

void CKTRibbonPaintManager::FillGroupPopupBackground(CDC* pDC, CKTCommandBar* pBar, CWnd* pWnd) {
  // The group is that of the bar's first control that belongs to one.
  CKTRibbonGroup* pGroup = nullptr;
  CKTControls* pControls = pBar ? pBar->GetControls() : nullptr;
  for (int i = 0; pControls && !pGroup && i < pControls->GetCount(); ++i)
    pGroup = pControls->GetAt(i)->GetRibbonGroup();
  // With no bar, no controls or no control in a group, pGroup is still null here and the popup
  // gets the plain background.
  FillGroupPopupBackground(pDC, pGroup, pWnd);
}

void CKTRibbonPaintManager::DrawGroupsScrollButton(CDC* pDC, CKTControl* pControl, BOOL bScrollLeft) {
  if (!pDC || !pControl) return;
  CKTResourceImage* pImage = LoadImage(bScrollLeft ? "RIBBONGROUPSSCROLLLEFT" : "RIBBONGROUPSSCROLLRIGHT");
  if (!pImage) return;
  // The flag belongs to the picture and not to the draw settings, so it must be set before the
  // picture is drawn.
  pImage->m_bMirrorInRtl = TRUE;
  const CRect rc = pControl->GetRect();
  KTRibbonImageDraw how;
  how.nFrames = kScrollFrames;
  how.nFrame = ThreeStateFrame(pControl->GetPressed(), pControl->GetSelected());
  how.rcMargins = kScrollMargins;
  how.bColorKey = TRUE;
  KTDrawRibbonImage(pDC, pImage, rc, how);
  CKTResourceImage* pGlyph =
      LoadImage(bScrollLeft ? "RIBBONGROUPSSCROLLLEFTGLYPH" : "RIBBONGROUPSSCROLLRIGHTGLYPH");
  // The glyph reuses the frame count and state of the button, so both show the same state. Its
  // margins are cleared because it is drawn at the size of one frame, centred, and not fitted to
  // the button.
  how.rcMargins.SetRectEmpty();
  KTDrawRibbonImage(pDC, pGlyph, KTRibbonCentred(rc, KTRibbonFrameSize(pGlyph, kScrollFrames)), how);
}

// Returns TRUE only after painting the background; each FALSE means that nothing was drawn.
BOOL CKTRibbonPaintManager::DrawGroupedButton(CDC* pDC, CKTControl* pControl) {
  CKTRibbonGroup* pGroup = pControl ? pControl->GetRibbonGroup() : nullptr;
  if (!pDC || !pGroup || !pGroup->IsControlsGrouping() || pControl->GetType() == ktControlSplitButtonPopup)
    return FALSE;
  // A run starts at a control that begins a group or wraps, and ends before the next visible one
  // that does. If A and D begin groups in A B C D, A gets the left picture, B the centre, C the
  // right, and D, with nothing after it, the single one.
  const BOOL bFirst = pControl->GetBeginGroup() || pControl->GetWrap();
  CKTControl* pNext = KTNextVisibleControl(pControl);
  const BOOL bLast = !pNext || pNext->GetBeginGroup() || pNext->GetWrap();
  CKTResourceImage* pImage = LoadImage(bFirst && bLast ? "TOOLBARBUTTONSSPECIALSINGLE"
                                       : bFirst        ? "TOOLBARBUTTONSSPECIALLEFT"
                                       : bLast         ? "TOOLBARBUTTONSSPECIALRIGHT"
                                                       : "TOOLBARBUTTONSSPECIALCENTER");
  if (!pImage) return FALSE;

  // Kept as numbers because KTIsKeyboardSelected looks at the value itself, not just at whether it
  // is zero.
  const int nSelected = pControl->GetSelected();
  const int nPressed = pControl->GetPressed();
  const BOOL bKeyboard = KTIsKeyboardSelected(nSelected);
  int nFrame;
  // The order of the tests matters: disabled wins over popped up, and popped up over checked. A
  // checked control that is pressed is treated like an unchecked one, so selected and pressed
  // gives 2, selected alone 1, and pressed by mouse without selection 1. A keyboard press gives 2
  // with or without selection. A disabled control shows frame 1 while the keyboard is on it, so
  // its position stays visible.
  if (!pControl->GetEnabled())
    nFrame = bKeyboard ? 1 : kGroupedDisabled;
  else if (pControl->GetPopuped())
    nFrame = kGroupedPopuped;
  else if (!pControl->GetChecked() || nPressed)
    nFrame = KTIsKeyboardSelected(nPressed) ? 2 : nSelected ? (nPressed ? 2 : 1) : (nPressed ? 1 : 0);
  else
    nFrame = nSelected ? kGroupedCheckedHot : kGroupedChecked;

  KTRibbonImageDraw how;
  how.nFrames = kGroupedFrames;
  how.nFrame = nFrame;
  how.rcMargins = KTRibbonMargins(kGroupedMargin);
  how.bColorKey = TRUE;
  KTDrawRibbonImage(pDC, pImage, pControl->GetRect(), how);
  return TRUE;
}
