// Compiled alone: file-local names it shares with another file of its folder.
// The system theme's pieces of the ribbon: each is one or more markup
// templates (ribbon_system_theme_templates.h) rendered into the piece's
// rectangle, plus a few GDI glyphs in the system's button colours. Context
// tabs, the frame edges and the context headers keep the base drawing.
#include <algorithm>

#include "toolkit/commandbars/command_bars.h"
#include "toolkit/commandbars/popup_bar.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/image_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_control_tab.h"
#include "toolkit/ribbon/ribbon_group.h"
#include "toolkit/ribbon/ribbon_internal.h"
#include "toolkit/ribbon/ribbon_paint_manager.h"
#include "toolkit/ribbon/ribbon_system_theme_templates.h"
#include "toolkit/themes/frame_paint_manager.h"

namespace {

// The reduced-group button: at least this wide; a caption widens it to its
// width + the margin. Its icon's top below the button's top: wide icons and
// those narrower than kNarrowIcon.
constexpr int kReducedButtonMinWidth = 42;
// Added once to the wider caption line when the button is measured, so the text keeps a little air
// inside the frame.
constexpr int kReducedButtonTextMargin = 5;
constexpr int kReducedIconTop = 4;
constexpr int kReducedNarrowIconTop = 9;
// Compared with the icon's width, not its height. A 16 pixel icon counts as narrow and starts 9
// below the button's top, while a 32 pixel one starts 4 below it.
constexpr int kNarrowIcon = 20;
// Reported both when measuring and after drawing. The glyph drawn in it spans only about 8 by 8
// pixels and is centred.
const CSize kOptionButtonSize(15, 14);
// The orb's box, and the widest control image that still sits on the orb.
constexpr int kOrbWidth = 46;
constexpr int kOrbHeight = 45;
// Serves twice in DrawSystemButton: as the size asked of the image and as the limit above which
// the image replaces the orb. Keep both uses on the same value, or a picture could be asked for in
// one size and judged by another.
constexpr int kOrbImageWidth = 32;
constexpr int kLargeIconSize = 32;
// The quick-access shape reaches this far left and stops this short of the
// controls' right end; below the caption it keeps off the band's edges.
constexpr int kShapeLeftReach = 14;
constexpr int kShapeRightInset = 3;
// An offset from the top of the quick-access rectangle, whereas kShapeBandInset is used as a
// coordinate of its own.
constexpr int kShapeTopInFrame = 4;
constexpr int kShapeBandInset = 2;
// The caption's small icon when there is no system button.
constexpr int kCaptionIconLeft = 10;
// Colour manager entries: the frame of the more popup, the system popup's
// second column.
constexpr UINT kMorePopupFrameColor = 16;
// Both entries go through ToolkitColor, the same lookup that serves the COLOR_ constants of
// Windows.
constexpr UINT kSystemPopupColumnColor = 30;

// DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX makes any ampersand still in the
// text print as itself, so the mnemonics have to be stripped before this format is used.
const UINT kGroupCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

// Gives null for a null control and for one without a parent bar, so callers test the result
// before using it.
CKTRibbonBar* RibbonOf(CKTControl* pControl) {
  return pControl && pControl->GetParent() ? KTGetRibbonBar(pControl->GetParent()) : nullptr;
}

// Needs at least one point, since the first is read without a check. LineTo leaves out its end
// pixel, so the last point of the list stays unpainted and callers name a point one step beyond
// the last pixel they want.
void PolyLine(CDC* pDC, std::initializer_list<CPoint> points) {
  auto it = points.begin();
  pDC->MoveTo(*it);
  for (++it; it != points.end(); ++it) pDC->LineTo(*it);
}

// A control that begins a group or that the group's layout put at the
// start of a row.
BOOL StartsRow(const CKTControl* pControl) { return pControl->GetBeginGroup() || pControl->GetWrap(); }

}  // namespace

// ---- The bar and its groups

void CKTRibbonSystemTheme::FillGroupsArea(CDC* pDC, CKTRibbonTab*, CRect rcGroups) {
  // The outermost layer of this template starts fully transparent at the top, so whatever was
  // painted before shows through around the rounded panel.
  RenderTemplate(pDC, rcGroups, ktRibbonTemplateGroupsArea);
}

void CKTRibbonSystemTheme::FillRibbonBar(CDC* pDC, CKTRibbonBar* pRibbonBar) {
  CRect rc;
  pRibbonBar->GetClientRect(&rc);
  // With the frame theme on, the caption band takes the top of the client area and is left out of
  // the fill here.
  if (pRibbonBar->IsFrameThemeEnabled()) rc.top += pRibbonBar->GetCaptionHeight();
  // The tab row and the rest below it, both in the face.
  pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + m_nTabHeight), m_clrRibbonFace);
  pDC->FillSolidRect(CRect(rc.left, rc.top + m_nTabHeight, rc.right, rc.bottom), m_clrRibbonFace);
  const BOOL bQuickAccessBelow = pRibbonBar->IsQuickAccessBelowRibbon();
  // Equal light and dark colours turn the 3D rectangle into a plain one-pixel frame around the
  // quick-access row.
  if (bQuickAccessBelow) {
    const COLORREF clrShadow = ToolkitColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(pRibbonBar->GetQuickAccessRect(), clrShadow, clrShadow);
  }
  // With the groups hidden and no quick-access row below, the bar ends right under its tabs and
  // gets an etched edge. The bottom coordinate is exclusive, so for a bottom of 50 the shadow lies
  // on row 48 and the highlight on row 49.
  if (!pRibbonBar->IsGroupsVisible() && !bQuickAccessBelow) {
    CKTPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - 2, rc.right, m_clrMinimizedFrameEdgeShadow);
    CKTPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - 1, rc.right, m_clrMinimizedFrameEdgeHighlight);
  }
}

void CKTRibbonSystemTheme::DrawGroup(CDC* pDC, CKTRibbonGroup* pGroup) {
  // A reduced group is only its popup button.
  if (pGroup->IsReduced()) return;
  const CRect rcGroup = pGroup->GetRect();
  CRect rcCaption = rcGroup;
  // The caption is a strip of fixed height measured up from the group's bottom edge.
  rcCaption.top = rcCaption.bottom - m_nGroupCaptionHeight;
  if (pGroup->IsHighlighted()) {
    // The order matters. The frame template lays a translucent wash and a light inner line over
    // the whole group, the caption band then covers the lower part of that line, and the last
    // template draws the line again on top of the band.
    RenderTemplate(pDC, rcGroup, ktRibbonTemplateGroupFrameHighlighted);
    RenderTemplate(pDC, rcCaption, ktRibbonTemplateGroupCaptionHighlighted);
    RenderTemplate(pDC, rcGroup, ktRibbonTemplateGroupHighlightInner);
  } else {
    RenderTemplate(pDC, rcGroup, ktRibbonTemplateGroupFrame);
    RenderTemplate(pDC, rcCaption, ktRibbonTemplateGroupCaption);
  }

  CString strCaption = pGroup->GetCaption();
  // Done before the text is drawn, because the format switches off the handling of ampersands.
  CKTPaintManager::StripMnemonics(strCaption);
  CRect rcText = rcCaption;
  rcText.OffsetRect(0, -1);
  // Keeps the text clear of the option button: with a caption height of 17 the text loses 18
  // pixels on the right, and the centring shifts with it.
  if (pGroup->IsOptionButtonVisible()) rcText.right -= m_nGroupCaptionHeight + 1;
  rcText.DeflateRect(2, 2);
  // A group without a caption still has its frame and band, which are already drawn by now.
  if (strCaption.IsEmpty()) return;
  CKTFontDC font(pDC, &m_fontRibbon, m_clrGroupCaptionText);
  pDC->DrawText(strCaption, rcText, kGroupCaptionFormat);
}

// Serves for measuring and for drawing. Measuring widens the size to fit the caption; drawing
// takes the rectangle the control already has and returns the size without that widening, so
// layout must use the measured value. A null pDC is accepted when measuring and also gives the
// size without the caption.
CSize CKTRibbonSystemTheme::DrawReducedGroupButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  // A copy on the quick-access toolbar is an ordinary control.
  if (!pControl->GetRibbonGroup()) return m_pOwner->DrawControl(pDC, pControl, bDraw);
  const CRect rc = pControl->GetRect();
  if (bDraw) {
    // An open popup wins over selection, so the button keeps its open look while the pointer is on
    // it.
    const int nTemplate = pControl->GetPopuped()                      ? ktRibbonTemplateReducedButtonPopuped
                          : pControl->GetSelected() != ktSelectedNone ? ktRibbonTemplateReducedButtonSelected
                                                                      : ktRibbonTemplateReducedButton;
    RenderTemplate(pDC, rc, nTemplate);
  }
  // The width follows the owner's control height, the height this theme's own. For an owner height
  // of 22 the first term is 41 and the minimum of 42 holds; for 24 it is 45.
  CSize sz(std::max(kReducedButtonMinWidth, 2 * m_pOwner->GetControlHeight() - 3), 3 * GetControlHeight());
  if (!pDC) return sz;
  // Selected before the branch, so that the caption is measured in the same font it is drawn in.
  CKTFontDC font(pDC, m_pOwner->GetControlFont(pControl));
  if (!bDraw) {
    const CSize szText =
        m_pOwner->DrawControlTextTwoLines(pDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE);
    // A caption 60 wide makes the button 65 wide, while one 30 wide leaves the minimum in force.
    sz.cx = std::max<int>(sz.cx, szText.cx + kReducedButtonTextMargin);
    return sz;
  }
  if (CKTImageManagerIcon* pImage = pControl->GetImage()) {
    const CSize szImage = pImage->GetExtent();
    const int nTop = rc.top + (szImage.cx < kNarrowIcon ? kReducedNarrowIconTop : kReducedIconTop);
    m_pOwner->DrawImage(pDC, CPoint(rc.CenterPoint().x - szImage.cx / 2, nTop), szImage, pImage,
                        pControl->GetSelected(), FALSE, pControl->GetEnabled(), FALSE,
                        pControl->GetPopuped());
  }
  pDC->SetTextColor(m_pOwner->GetPaletteColor(m_pOwner->GetControlTextColor(pControl)));
  // The text is placed from the bottom up, just above the height a group's caption takes, so its
  // place does not depend on the icon's height.
  const int nBottom = rc.bottom - m_nGroupCaptionHeight - 2;
  const CRect rcText(rc.left, nBottom - m_pOwner->GetSplitDropDownHeight(), rc.right, nBottom);
  m_pOwner->DrawControlTextTwoLines(pDC, pControl, rcText, TRUE, FALSE, TRUE);
  return sz;
}

CSize CKTRibbonSystemTheme::DrawGroupOptionButton(CDC* pDC, CKTControl* pControl, BOOL bDraw) {
  // Measuring needs neither a device context nor a control, as the size is fixed.
  if (!bDraw) return kOptionButtonSize;
  const CRect rc = pControl->GetRect();
  // A control without a parent bar is drawn as if it sat on a normal bar docked at the top.
  CKTCommandBar* pBar = pControl->GetParent();
  m_pOwner->DrawRectangle(pDC, rc, pControl->GetSelected(), pControl->GetPressed(), pControl->GetEnabled(),
                          FALSE, FALSE, pBar ? pBar->GetType() : ktBarTypeNormal,
                          pBar ? pBar->GetPosition() : ktBarTop);
  // A corner with an arrow into it: black, with a white edge beside it.
  const int x = (rc.left + rc.right - 6) / 2, y = (rc.top + rc.bottom - 8) / 2;
  {
    CKTPenDC pen(pDC->GetSafeHdc(), RGB(0, 0, 0));
    // In a 15 by 14 box at the origin x is 4 and y is 3. The corner then runs up column 4 from row
    // 8 to row 3 and right to column 9, since the end pixel is left out.
    PolyLine(pDC, {CPoint(x, y + 5), CPoint(x, y), CPoint(x + 6, y)});
    // The shaft stops at (x + 6, y + 6), the corner of the triangle that forms the arrow's head.
    PolyLine(pDC, {CPoint(x + 3, y + 3), CPoint(x + 7, y + 7)});
  }
  CKTPaintManager::Triangle(pDC, CPoint(x + 3, y + 6), CPoint(x + 6, y + 3), CPoint(x + 6, y + 6),
                            RGB(0, 0, 0));
  {
    CKTPenDC pen(pDC->GetSafeHdc(), RGB(255, 255, 255));
    // The same corner moved in by one pixel, so the white line lies along the inner side of the
    // black one. It is drawn after the black parts and must not reach over them.
    PolyLine(pDC, {CPoint(x + 1, y + 5), CPoint(x + 1, y + 1), CPoint(x + 6, y + 1)});
    PolyLine(pDC, {CPoint(x + 4, y + 7), CPoint(x + 7, y + 7), CPoint(x + 7, y + 2)});
  }
  // One white pixel to the right of the shaft's first pixel carries the light edge on to the
  // arrow's tail.
  pDC->SetPixel(x + 4, y + 3, RGB(255, 255, 255));
  return kOptionButtonSize;
}

void CKTRibbonSystemTheme::FillGroupPopupBackground(CDC* pDC, CKTRibbonGroup*, CWnd* pWnd) {
  // Text drawn later on this context then leaves the face visible between its letters.
  pDC->SetBkMode(TRANSPARENT);
  FillRibbonFace(pDC, pWnd);
}

void CKTRibbonSystemTheme::DrawGroupsScrollButton(CDC* pDC, CKTControl* pControl, BOOL bScrollLeft) {
  const CRect rc = pControl->GetRect();
  // Each template pushes its rounded end out of the clip on the side towards the groups, so only
  // the outer end of the button looks round.
  RenderTemplate(pDC, rc, bScrollLeft ? ktRibbonTemplateScrollLeft : ktRibbonTemplateScrollRight);
  const CPoint c = rc.CenterPoint();
  const COLORREF clr = ToolkitColor(COLOR_BTNTEXT);
  // Both arrows are 2 wide and 4 high about the centre; only the side of the tip changes.
  if (bScrollLeft)
    CKTPaintManager::Triangle(pDC, CPoint(c.x - 1, c.y), CPoint(c.x + 1, c.y - 2), CPoint(c.x + 1, c.y + 2),
                              clr);
  else
    CKTPaintManager::Triangle(pDC, CPoint(c.x - 1, c.y - 2), CPoint(c.x + 1, c.y), CPoint(c.x - 1, c.y + 2),
                              clr);
}

// Draws only the background that joins neighbouring buttons into one strip. The result is FALSE on
// every path, also after a template was rendered, so it does not tell whether anything was drawn.
BOOL CKTRibbonSystemTheme::DrawGroupedButton(CDC* pDC, CKTControl* pControl) {
  CKTRibbonGroup* pGroup = pControl->GetRibbonGroup();
  // A selected button gets no strip piece here, nor does a control outside a group that joins its
  // controls.
  if (!pGroup || !pGroup->IsControlsGrouping() || pControl->GetSelected() != ktSelectedNone) return FALSE;
  const BOOL bFirst = StartsRow(pControl);
  // Hidden controls are skipped, so a button whose hidden neighbours end the row still gets the
  // closing piece.
  CKTControl* pNext = KTNextVisibleControl(pControl);
  const BOOL bLast = !pNext || StartsRow(pNext);
  // In a row of A, B and C followed by D, which begins a group, A gets the first piece, B the
  // middle one and C the last. D is both first and last if nothing follows it, and gets the full
  // button.
  const int nTemplate = bFirst && bLast ? ktRibbonTemplateButton
                        : bFirst        ? ktRibbonTemplateGroupedFirst
                        : bLast         ? ktRibbonTemplateGroupedLast
                                        : ktRibbonTemplateGroupedMiddle;
  RenderTemplate(pDC, pControl->GetRect(), nTemplate);
  return FALSE;
}

// ---- Tabs

void CKTRibbonSystemTheme::DrawRibbonTab(CDC* pDC, CKTRibbonTab* pTab) {
  // Tabs with a context colour go to the base class whole, before any geometry is worked out.
  if (pTab->GetContextColor() != ktRibbonContextNone) {
    CKTRibbonPaintManager::DrawRibbonTab(pDC, pTab);
    return;
  }
  CKTTabManager* pManager = pTab->GetTabManager();
  if (!pManager) return;
  CRect rc = pTab->GetRect();
  // Negative entries enlarge the rectangle instead of shrinking it, here by one pixel on two
  // sides.
  CKTTabPaintManager::CAppearanceSet::DeflateRectEx(rc, CRect(0, 1, -1, -1), pManager->GetPosition());

  // The states the minimised ribbon and the backstage view leave it.
  const KTRibbonTabState state = KTGetRibbonTabState(pTab);
  // The tests below go from the most specific state to the least: focus beats hot on a selected
  // tab, and focus alone on a tab that is not selected has no look of its own.
  const BOOL bSelected = state.bSelected, bHot = state.bHot, bFocused = state.bFocused;
  int nTemplate = 0;
  if (bSelected && bFocused)
    nTemplate = ktRibbonTemplateTabSelectedFocused;
  else if (bSelected && bHot)
    nTemplate = ktRibbonTemplateTabSelectedHot;
  else if (bSelected)
    nTemplate = ktRibbonTemplateTabSelected;
  else if (bHot)
    nTemplate = ktRibbonTemplateTabHot;
  // Template numbers start at 1, so 0 is free to mean a plain tab, whose background stays as it
  // was.
  if (nTemplate) RenderTemplate(pDC, rc, nTemplate);
}

// ---- The caption band

void CKTRibbonSystemTheme::DrawQuickAccessShape(CDC* pDC, CKTRibbonBar* pRibbonBar, int nTop, int nBottom) {
  // No shape when the controls are elsewhere, hidden or all invisible, as it would frame an empty
  // space.
  if (pRibbonBar->IsQuickAccessBelowRibbon() || !pRibbonBar->IsQuickAccessVisible()) return;
  CKTRibbonQuickAccessControls* pControls = pRibbonBar->GetQuickAccessControls();
  if (!pControls || pControls->GetVisibleCount() == 0) return;
  const CRect rcQuickAccess = pRibbonBar->GetQuickAccessRect();
  // For a quick-access rectangle from 60 to 160 the shape runs from 46 to 157. Top and bottom come
  // from the caller, because the two caption drawings place them differently.
  RenderQuickAccessShape(pDC, CRect(rcQuickAccess.left - kShapeLeftReach, nTop,
                                    rcQuickAccess.right - kShapeRightInset, nBottom));
}

void CKTRibbonSystemTheme::DrawFrameCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar, BOOL bActive) {
  // Where the desktop composition draws the frame, the base class does the whole caption.
  if (pRibbonBar->IsDwmEnabled()) {
    CKTRibbonPaintManager::DrawFrameCaptionBar(pDC, pRibbonBar, bActive);
    return;
  }
  const CRect rcCaption = pRibbonBar->GetCaptionRect();
  // Painted first, since it covers the full caption; the shape, icon, context headers and title go
  // on top in that order.
  RenderTemplate(pDC, rcCaption, bActive ? ktRibbonTemplateCaptionActive : ktRibbonTemplateCaptionInactive);
  const int nQuickAccessTop = pRibbonBar->GetQuickAccessRect().top;
  DrawQuickAccessShape(pDC, pRibbonBar, nQuickAccessTop + kShapeTopInFrame,
                       nQuickAccessTop + pRibbonBar->GetQuickAccessHeight());

  CWnd* pSite = pRibbonBar->GetSite();
  if (!pRibbonBar->GetSystemButton()) {
    if (HICON hIcon = CKTFramePaintManager::GetFrameSmallIcon(pSite)) {
      // The icon is stretched to the system's small size, so its vertical centring needs no look
      // at the icon itself.
      const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
      ::DrawIconEx(pDC->GetSafeHdc(), rcCaption.left + kCaptionIconLeft,
                   (rcCaption.top + rcCaption.bottom - cy) / 2, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    }
  }
  CKTRibbonTabContextHeaders* pHeaders = pRibbonBar->GetContextHeaders();
  if (pHeaders && pHeaders->GetCount() > 0) DrawContextHeaders(pDC, pRibbonBar, pHeaders);

  // The title, centred in its rectangle but never left of it.
  CKTFramePaintManager* pFramePainter = m_pOwner->GetFramePaintManager();
  // Without a painter or a window there is no title, but the background and the rest are already
  // in place.
  if (!pFramePainter || !pSite) return;
  CRect rcTitle = pRibbonBar->GetCaptionTextRect();
  CString strTitle;
  pSite->GetWindowText(strTitle);
  {
    // The caption font has to be selected before the width is taken, or the centring would be
    // worked out for another font. The scope ends before the painter draws the title.
    CKTFontDC font(pDC, pFramePainter->GetCaptionFont());
    const int nWidth = pDC->GetTextExtent(strTitle).cx;
    // Between 100 and 500 a title 200 wide starts at 200. One 500 wide would start at 50 and is
    // held at 100, so it overruns on the right only.
    rcTitle.left = std::max<int>(rcTitle.left, (rcTitle.left + rcTitle.right - nWidth) / 2);
  }
  // The top border of a maximised window lies beyond the edge of the screen, so the title moves
  // down by half of it to look centred in the visible part.
  if (pSite->IsZoomed()) rcTitle.OffsetRect(0, pRibbonBar->GetFrameBorderTop() / 2);
  pFramePainter->DrawCaptionText(pDC, rcTitle, pSite, bActive);
}

// The caption as a band of the bar: no window title or icon, and the active look whatever state
// the window is in.
void CKTRibbonSystemTheme::DrawCaptionBar(CDC* pDC, CKTRibbonBar* pRibbonBar) {
  CRect rcCaption = pRibbonBar->GetCaptionRect();
  rcCaption.top -= 1;
  RenderTemplate(pDC, rcCaption, ktRibbonTemplateCaptionActive);
  // Here the shape runs from 2 to 2 short of the quick-access height, counted from the bar's top
  // and not from the quick-access rectangle.
  DrawQuickAccessShape(pDC, pRibbonBar, kShapeBandInset,
                       pRibbonBar->GetQuickAccessHeight() - kShapeBandInset);
  CKTRibbonTabContextHeaders* pHeaders = pRibbonBar->GetContextHeaders();
  if (pHeaders && pHeaders->GetCount() > 0) DrawContextHeaders(pDC, pRibbonBar, pHeaders);
}

// ---- The system button and its popup

void CKTRibbonSystemTheme::DrawSystemButton(CDC* pDC, CKTControl* pControl, CRect rc) {
  CKTRibbonBar* pRibbonBar = RibbonOf(pControl);
  // Without a caption or tabs there is no room for the orb to straddle, and the control is drawn
  // like any other.
  if (!pRibbonBar || !pRibbonBar->IsCaptionVisible() || !pRibbonBar->IsTabsVisible()) {
    m_pOwner->DrawControl(pDC, pControl, TRUE);
    return;
  }
  const BOOL bPopuped = pControl->GetPopuped();
  // An open popup is passed on as its own flag, so the selected state is dropped for the image.
  const int nSelected = bPopuped ? ktSelectedNone : pControl->GetSelected();
  CKTImageManagerIcon* pImage = pControl->GetImage(kOrbImageWidth);
  // A wide picture of its own replaces the orb.
  if (pImage && pImage->GetWidth() > kOrbImageWidth) {
    // Centred in the rectangle as given; the shift below is not needed on this path.
    const CSize sz = pImage->GetExtent();
    m_pOwner->DrawImage(pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2), sz,
                        pImage, nSelected, FALSE, TRUE, FALSE, bPopuped);
    return;
  }
  // Above the band the rectangle is moved down to 0 for the arithmetic and
  // the pieces moved back by the shift.
  int nShift = 0;
  // Integer division rounds towards zero, so negative sums would round the other way. For -4 to 42
  // the shift is -4 and the orb's top is (46 - 45) / 2 - 4 = -4; without the move it would come
  // out as -3.
  if (rc.top < 0) {
    nShift = rc.top;
    rc.OffsetRect(0, -rc.top);
  }
  const int nOrbLeft = (rc.left + rc.right - kOrbWidth) / 2,
            nOrbTop = (rc.top + rc.bottom - kOrbHeight) / 2 + nShift;
  const int nOrb = bPopuped                                    ? ktRibbonTemplateOrbPopuped
                   : pControl->GetSelected() != ktSelectedNone ? ktRibbonTemplateOrbSelected
                                                               : ktRibbonTemplateOrb;
  RenderTemplate(pDC, CRect(nOrbLeft, nOrbTop, nOrbLeft + kOrbWidth, nOrbTop + kOrbHeight), nOrb);
  if (pImage) {
    const CSize sz = pImage->GetExtent();
    // The added 1 puts an odd pixel above the image: 32 high in a 45 high rectangle starts at 7
    // instead of 6.
    m_pOwner->DrawImage(
        pDC, CPoint((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy + 1) / 2 + nShift), sz,
        pImage, nSelected, FALSE, TRUE, FALSE, bPopuped);
    return;
  }
  CWnd* pSite = pRibbonBar->GetSite();
  // Last choice, the window's own icon at 32 by 32. The 33 and 31 in place of 32 nudge it left and
  // down: in a box 46 by 45 it lands at 6, 7 instead of 7, 6.
  if (HICON hIcon = CKTFramePaintManager::GetFrameLargeIcon(pSite)) {
    ::DrawIconEx(pDC->GetSafeHdc(), (rc.left + rc.right - 33) / 2, (rc.top + rc.bottom - 31) / 2 + nShift,
                 hIcon, kLargeIconSize, kLargeIconSize, 0, nullptr, DI_NORMAL);
  }
}

void CKTRibbonSystemTheme::FillSystemPopupBar(CDC* pDC, CKTCommandBar* pBar) {
  if (!pBar->GetSafeHwnd()) return;
  CRect rcClient;
  pBar->GetClientRect(&rcClient);
  // Has to come first, as it covers the whole client area, with a window-coloured middle between
  // the bars at top and bottom.
  RenderTemplate(pDC, rcClient, ktRibbonTemplateSystemPopup);

  // The system button over the popup, where the two meet.
  CKTPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPopupBar, pBar);
  CKTControlPopup* pOpener = pPopupBar ? pPopupBar->GetControlPopup() : nullptr;
  CKTRibbonBar* pRibbonBar = pOpener ? RibbonOf(pOpener) : nullptr;
  if (pRibbonBar && pOpener->IsKindOf(RUNTIME_CLASS(CKTRibbonControlSystemButton)) &&
      pRibbonBar->IsCaptionVisible() && pRibbonBar->GetSafeHwnd()) {
    // The button's rectangle is in the ribbon's coordinates, so it goes through the screen's to
    // the popup's.
    CRect rcButton = pOpener->GetRect();
    pRibbonBar->ClientToScreen(&rcButton);
    pBar->ScreenToClient(&rcButton);
    CRect rcMeet;
    // The overlap only decides whether to draw. The full rectangle is passed on, so that the orb
    // lines up with the one on the ribbon, and its top may be negative, the case that
    // DrawSystemButton shifts for.
    if (rcMeet.IntersectRect(rcButton, rcClient)) DrawSystemButton(pDC, pOpener, rcButton);
  }

  // The column beside the commands.
  CKTControls* pControls = pBar->GetControls();
  // The first visible control that wraps marks the second column. The search stops there, so one
  // row rectangle at most is filled.
  for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
    CKTControl* pControl = pControls->GetAt(i);
    if (pControl->IsVisible() && pControl->GetWrap()) {
      pDC->FillSolidRect(pControl->GetRowRect(), ToolkitColor(kSystemPopupColumnColor));
      break;
    }
  }
}

CSize CKTRibbonSystemTheme::DrawSystemPopupBarButton(CDC* pDC, CKTControl* pControl) {
  // The template is the background and must precede the owner, which draws the button's content
  // over it and supplies the size.
  RenderTemplate(
      pDC, pControl->GetRect(),
      pControl->GetSelected() != ktSelectedNone ? ktRibbonTemplateButtonSelected : ktRibbonTemplateButton);
  return m_pOwner->DrawControlPopupParent(pDC, pControl, TRUE);
}

void CKTRibbonSystemTheme::FillMorePopupToolBar(CDC* pDC, CKTCommandBar* pBar) {
  if (!pBar->GetSafeHwnd()) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  // The fill comes before the frame, which shares its outermost pixels.
  pDC->FillSolidRect(rc, m_clrRibbonFace);
  const COLORREF clrFrame = ToolkitColor(kMorePopupFrameColor);
  pDC->Draw3dRect(rc, clrFrame, clrFrame);
}

// ---- Quick-access glyphs: each in the highlight colour, then one pixel up
// or in in the text colour, so that it reads on any face.

void CKTRibbonSystemTheme::DrawQuickAccessCustomizeButton(CDC* pDC, CKTControl* pControl) {
  // The control's own background goes first, or it would cover the glyph.
  m_pOwner->DrawControlEntry(pDC, pControl);
  const CPoint c = pControl->GetRect().CenterPoint();
  const COLORREF clrLight = ToolkitColor(COLOR_BTNHIGHLIGHT), clrText = ToolkitColor(COLOR_BTNTEXT);
  // A line with a downward triangle beneath it. This light copy sits one row lower, so after the
  // dark pass only its lowest row shows, as a highlight under the glyph.
  CKTPaintManager::HorizontalLine(pDC, c.x - 2, c.y - 2, c.x + 3, clrLight);
  CKTPaintManager::Triangle(pDC, CPoint(c.x - 2, c.y + 1), CPoint(c.x + 2, c.y + 1), CPoint(c.x, c.y + 3),
                            clrLight);
  CKTPaintManager::HorizontalLine(pDC, c.x - 2, c.y - 3, c.x + 3, clrText);
  CKTPaintManager::Triangle(pDC, CPoint(c.x - 2, c.y), CPoint(c.x + 2, c.y), CPoint(c.x, c.y + 2), clrText);
}

void CKTRibbonSystemTheme::DrawQuickAccessMoreButton(CDC* pDC, CKTControl* pControl) {
  m_pOwner->DrawControlEntry(pDC, pControl);
  const CPoint c = pControl->GetRect().CenterPoint();
  const COLORREF clrLight = ToolkitColor(COLOR_BTNHIGHLIGHT), clrText = ToolkitColor(COLOR_BTNTEXT);
  // Two triangles side by side, both pointing right and 4 apart. The light ones are 4 high.
  CKTPaintManager::Triangle(pDC, CPoint(c.x - 3, c.y - 2), CPoint(c.x - 1, c.y), CPoint(c.x - 3, c.y + 2),
                            clrLight);
  CKTPaintManager::Triangle(pDC, CPoint(c.x + 1, c.y - 2), CPoint(c.x + 3, c.y), CPoint(c.x + 1, c.y + 2),
                            clrLight);
  // The dark ones are 2 high and share the left edge of the light ones, which therefore stay
  // visible as a rim around the tip.
  CKTPaintManager::Triangle(pDC, CPoint(c.x - 3, c.y - 1), CPoint(c.x - 2, c.y), CPoint(c.x - 3, c.y + 1),
                            clrText);
  CKTPaintManager::Triangle(pDC, CPoint(c.x + 1, c.y - 1), CPoint(c.x + 2, c.y), CPoint(c.x + 1, c.y + 1),
                            clrText);
}
