// The colour-set base (the system colours every set starts from, caption
// colours, header, client, state-button and tab faces, gradients), the
// default set, the Visual Studio 2003 set and the native-theme set.
#include <vector>

#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_internal.h"

namespace {

// Fills a table of tab colours and paints the surfaces that depend on it. In RefreshMetrics a
// derived set calls its parent first and then overwrites what differs, so the order of assignments
// matters. The Fill methods later read those fields, taking the strip side and the appearance from
// the owning paint manager. Two special values travel in the colour fields: kCheckerFace makes
// FillGradient draw a pattern, and KT_COLOR_NONE makes it draw nothing. The native set paints with
// theme data opened by its own refresh and falls back to the default set when no theme is active.
COLORREF Sys(int n) { return ToolkitColor((UINT)n); }

// The checker pattern's value in the state-button face.
constexpr COLORREF kCheckerFace = (COLORREF)-2;

}  // namespace

// m_pPaintManager starts as null and is dereferenced here and in Appearance(), so it must be set
// before RefreshMetrics runs.
int CKTTabPaintManager::CColorSet::Position() const { return m_pPaintManager->GetPosition(); }

int CKTTabPaintManager::CColorSet::Appearance() const { return m_pPaintManager->GetAppearance(); }

// KT_COLOR_NONE on either side suppresses the whole frame, so a set can switch a frame off through
// one colour.
void CKTTabPaintManager::CColorSet::Frame3D(CDC* pDC, CRect rc, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (clrTopLeft == KT_COLOR_NONE || clrBottomRight == KT_COLOR_NONE) return;
  pDC->Draw3dRect(rc, clrTopLeft, clrBottomRight);
}

// Writes plain system colours as the base that derived sets refine. The toolkit colours are
// refreshed first because Sys() reads them; in the other order the fields would keep the values
// from before a colour change.
void CKTTabPaintManager::CColorSet::RefreshMetrics() {
  RefreshToolkitColors();
  m_clrFrameBorder = Sys(ktSysButtonShadow);
  m_clrHeaderFace.SetStandardValue(Sys(ktSysButtonFace), Sys(ktSysButtonFace));
  m_clrControlFace = Sys(ktSysButtonFace);
  m_clrClientFace = Sys(ktSysButtonFace);
  m_clrHighlight = Sys(ktSysButtonHighlight);
  m_clrSelectedFace = Sys(ktSysButtonFace);
  m_clrHotFace = Sys(ktSysButtonFace);
  m_clrPressedFace = Sys(ktSysButtonFace);
  m_clrNormalFace = Sys(ktSysButtonFace);
  m_clrNormalText = Sys(ktSysButtonText);
  m_clrInactiveText = Sys(ktSysButtonText);
  m_clrSelectedText = Sys(ktSysButtonText);
  m_clrHotText = RGB(0, 0, 128);
  m_clrDisabledText = Sys(ktSysGrayText);
  m_clrStateButtonFace.SetStandardValue(Sys(ktSysWindow), Sys(ktSysWindow));
  m_clrStateButtonBorder.SetStandardValue(Sys(ktSysHighlight), Sys(ktSysHighlight));
  m_clrButtonHighlight = Sys(ktSysButtonHighlight);
  m_clrButtonShadow = Sys(ktSysButtonShadow);
  m_clrDarkShadow = Sys(ktSysDarkShadow);
  m_clrTabBorder = Sys(ktSysButtonShadow);
  m_clrSelectedTabBorder = Sys(ktSysButtonShadow);
  m_clrInnerHighlight = Sys(ktSysButtonFace);
  m_clrInnerSecondLine = Sys(ktSysButtonFace);

  const COLORREF kNone = KT_COLOR_NONE;
  const COLORREF selected[6] = {Sys(ktSysButtonText), Sys(ktSysButtonShadow), Sys(ktSysButtonText), kNone, kNone, kNone};
  const COLORREF other[6] = {Sys(ktSysButtonText), Sys(ktSysButtonShadow), Sys(ktSysButtonText),
                             Sys(ktSysWindow),     Sys(ktSysButtonShadow), kNone};
  for (int i = 0; i < 6; ++i) {
    m_sheetSelected[i] = selected[i];
    m_sheetOther[i] = other[i];
  }
  // The spreadsheet look puts the selected tab on the window colour here. CColorSetDefault turns
  // this round and gives the window colour to the unselected tabs.
  if (Appearance() == ktTabAppearanceExcel) m_clrSelectedFace = Sys(ktSysWindow);
  // This must follow the assignment of m_clrHeaderFace. Derived sets that change the first header
  // gradient later set the second one again themselves.
  m_clrHeaderFace2.CopyFrom(m_clrHeaderFace);
}

// The tests run in order of precedence: disabled, inactive strip, selected, hot, normal. A
// selected tab under the mouse therefore keeps the selected colour, and an inactive strip shows
// one colour for all its enabled tabs.
void CKTTabPaintManager::CColorSet::SetTextColor(CDC* pDC, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  COLORREF clr;
  if (!pItem->IsEnabled())
    clr = m_clrDisabledText;
  else if (!pManager->IsActive())
    clr = m_clrInactiveText;
  else if (pManager->GetSelectedItem() == pItem)
    clr = m_clrSelectedText;
  else if (pManager->GetHighlightedItem() == pItem)
    clr = m_clrHotText;
  else
    clr = m_clrNormalText;
  pDC->SetTextColor(clr);
}

void CKTTabPaintManager::CColorSet::FillHeader(CDC* pDC, CRect rc, CKTTabManager* pManager) {
  COLORREF clrFace = Sys(ktSysButtonFace);
  // The parent's background is tried only when both ends of the header are still the system button
  // face, that is, when no set has tinted it. If the manager draws nothing, the gradient below
  // fills the header as usual.
  if ((COLORREF)m_clrHeaderFace.clrStart == clrFace && (COLORREF)m_clrHeaderFace.clrEnd == clrFace &&
      pManager->DrawParentBackground(pDC, rc))
    return;
  FillGradient(pDC, rc, m_clrHeaderFace, Position());
}

void CKTTabPaintManager::CColorSet::FillClient(CDC* pDC, CRect rc, CKTTabManager* pManager) {
  CKTTabManagerItem* pSelected = pManager->GetSelectedItem();
  // With a selected tab the client takes that tab's colour, so the two join without a visible
  // seam; with no selection it takes the plain selected face.
  kttabs::FillSolid(pDC, rc, pSelected ? GetItemColor(pSelected) : (COLORREF)m_clrSelectedFace);
}

void CKTTabPaintManager::CColorSet::FillStateButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // Only the selected button gets a face and a frame. The others keep the header behind them and
  // get just a separator on their trailing edge.
  if (pManager->GetSelectedItem() == pItem) {
    if (m_pPaintManager->m_bItemColors)
      kttabs::FillSolid(pDC, rc, pManager->GetItemColor(pItem));
    else
      FillGradient(pDC, rc, m_clrStateButtonFace, Position());
    Frame3D(pDC, rc, m_clrStateButtonBorder.clrStart, m_clrStateButtonBorder.clrEnd);
    return;
  }
  // An etched separator two pixels thick.
  COLORREF clrDark = Sys(ktSysButtonShadow), clrLight = Sys(ktSysButtonHighlight);
  // In a horizontal strip a button with rc (0, 0, 60, 20) gets the dark line at x = 58 and the
  // light one at x = 59, both from y = 2 and 16 pixels long. A vertical strip puts the pair along
  // the bottom edge.
  if (kttabs::IsVertical(Position())) {
    pDC->FillSolidRect(rc.left + 2, rc.bottom - 2, rc.Width() - 4, 1, clrDark);
    pDC->FillSolidRect(rc.left + 2, rc.bottom - 1, rc.Width() - 4, 1, clrLight);
  } else {
    pDC->FillSolidRect(rc.right - 2, rc.top + 2, 1, rc.Height() - 4, clrDark);
    pDC->FillSolidRect(rc.right - 1, rc.top + 2, 1, rc.Height() - 4, clrLight);
  }
}

// The returned colour tells the caller which face was used; overrides that draw a gradient or a
// theme part return one representative colour.
COLORREF CKTTabPaintManager::CColorSet::FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) {
  COLORREF clr = GetItemColor(pItem);
  kttabs::FillSolid(pDC, rc, clr);
  return clr;
}

// The base set leaves the clip region alone; the native set overrides this hook.
void CKTTabPaintManager::CColorSet::AdjustHeaderClip(CDC*, CRect, CKTTabManager*) {}

COLORREF CKTTabPaintManager::CColorSet::GetItemColor(CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // Item colours, when switched on, win over the set's own faces for selected and unselected tabs
  // alike.
  if (m_pPaintManager->m_bItemColors) return pManager->GetItemColor(pItem);
  return pManager->GetSelectedItem() == pItem ? (COLORREF)m_clrSelectedFace : (COLORREF)m_clrNormalFace;
}

void CKTTabPaintManager::CColorSet::FillGradient(CDC* pDC, CRect rc, COLORREF clrFirst, COLORREF clrSecond,
                                                 int nPosition) {
  // The checker is tested first because its value is a marker and not a colour that could be
  // blended.
  if (clrFirst == kCheckerFace) {
    // Alternating pixels: a 50 % checker of face and highlight.
    static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CBitmap bmp;
    // Rows of a monochrome bitmap are padded to 16 bits, which is why the pattern is an array of
    // WORD with one element per row.
    bmp.CreateBitmap(8, 8, 1, 1, kChecker);
    CBrush brush;
    brush.CreatePatternBrush(&bmp);
    // A monochrome pattern brush paints 0 bits in the text colour and 1 bits in the background
    // colour, so both are set for the fill and restored afterwards.
    COLORREF clrOldText = pDC->SetTextColor(Sys(ktSysButtonFace));
    COLORREF clrOldBk = pDC->SetBkColor(Sys(ktSysButtonHighlight));
    pDC->FillRect(rc, &brush);
    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBk);
    return;
  }
  if (clrFirst == KT_COLOR_NONE) return;
  // Swapping the ends for bottom and right strips keeps clrFirst on the side away from the client.
  // m_bInvertGradient flips the result: a bottom strip with it set runs from clrFirst to clrSecond
  // again, like a plain top strip.
  BOOL bReverse = nPosition == ktTabPositionBottom || nPosition == ktTabPositionRight;
  if (m_pPaintManager->m_bInvertGradient) bReverse = !bReverse;
  COLORREF clrFrom = bReverse ? clrSecond : clrFirst, clrTo = bReverse ? clrFirst : clrSecond;
  GetDrawHelpers()->GradientFill(pDC, rc, clrFrom, clrTo, kttabs::IsVertical(nPosition));
}

// ---- Default ----

void CKTTabPaintManager::CColorSetDefault::RefreshMetrics() {
  CColorSet::RefreshMetrics();
  // The marker goes through the inherited FillStateButton into FillGradient, which gives the
  // selected state button a checkered face unless item colours are on.
  m_clrStateButtonFace.SetStandardValue(kCheckerFace, kCheckerFace);
  // Shadow at the top left and highlight at the bottom right make the selected button look sunken.
  m_clrStateButtonBorder.SetStandardValue(Sys(ktSysButtonShadow), Sys(ktSysButtonHighlight));
  const COLORREF kNone = KT_COLOR_NONE, text = Sys(ktSysButtonText);
  const COLORREF selected[6] = {text, text, text, Sys(ktSysWindow), Sys(ktSysButtonShadow), Sys(ktSysButtonShadow)};
  const COLORREF other[6] = {text, text, text, kNone, kNone, kNone};
  for (int i = 0; i < 6; ++i) {
    m_sheetSelected[i] = selected[i];
    m_sheetOther[i] = other[i];
  }
  if (Appearance() == ktTabAppearanceExcel) {
    m_clrSelectedFace = Sys(ktSysButtonFace);
    m_clrNormalFace = Sys(ktSysWindow);
    m_clrFrameBorder = Sys(ktSysButtonText);
  }
}

void CKTTabPaintManager::CColorSetDefault::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                              CRect& rc) {
  // Pressed is tested before hot, so a pressed button under the mouse looks sunken. A disabled
  // button gets no frame but still sets the text colour.
  BOOL bHot = pButton->GetOwner()->GetHighlightedButton() == pButton;
  if (pButton->IsEnabled()) {
    if (pButton->IsPressed()) {
      pDC->Draw3dRect(rc, Sys(ktSysButtonShadow), Sys(ktSysButtonHighlight));
      // rc is a reference, so this shift reaches the caller and whatever it places by rc
      // afterwards moves with the pressed button.
      rc.OffsetRect(1, 1);
    } else if (bHot) {
      pDC->Draw3dRect(rc, Sys(ktSysButtonHighlight), Sys(ktSysButtonShadow));
    }
  }
  pDC->SetTextColor(Sys(ktSysButtonText));
}

// ---- Visual Studio 2003 ----

void CKTTabPaintManager::CColorSetVisualStudio2003::RefreshMetrics() {
  CColorSetDefault::RefreshMetrics();
  int nAppearance = Appearance();
  // The spreadsheet and state-button looks keep the system face, which also lets FillHeader go on
  // trying the parent's background for them.
  if (nAppearance != ktTabAppearanceExcel && nAppearance != ktTabAppearanceStateButtons)
    m_clrHeaderFace.SetStandardValue(Sys(ktToolkitHeaderFace), Sys(ktToolkitHeaderFace));
  if (nAppearance == ktTabAppearanceVisualStudio) {
    m_clrNormalText = Sys(ktToolkitStudioText);
    m_clrInactiveText = Sys(ktToolkitStudioText);
  }
  // The parent copied the second header before the tint was applied, so it is set again here;
  // low-colour displays get the plain button face instead of the tint.
  COLORREF clr2 = CKTColorManager::IsLowColor() ? Sys(ktSysButtonFace) : (COLORREF)m_clrHeaderFace.clrStart;
  m_clrHeaderFace2.SetStandardValue(clr2, clr2);
}

void CKTTabPaintManager::CColorSetVisualStudio2003::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                                       CRect& rc) {
  int nAppearance = Appearance();
  // These two appearances kept the system header above, so their buttons keep the default frames;
  // the others use colours that suit the tinted header.
  if (nAppearance == ktTabAppearanceExcel || nAppearance == ktTabAppearanceStateButtons) {
    CColorSetDefault::FillNavigateButton(pDC, pButton, rc);
    return;
  }
  BOOL bHot = pButton->GetOwner()->GetHighlightedButton() == pButton;
  if (pButton->IsEnabled()) {
    if (pButton->IsPressed()) {
      pDC->Draw3dRect(rc, Sys(ktSysButtonText), Sys(ktSysButtonFace));
      rc.OffsetRect(1, 1);
    } else if (bHot) {
      pDC->Draw3dRect(rc, Sys(ktSysButtonFace), Sys(ktSysButtonText));
    }
  }
  pDC->SetTextColor(Sys(ktToolkitStudioText));
}

// ---- The native theme ----

namespace {

// Parts and properties of the visual style the native set reads.
enum NativeThemePart { kTabItem = 5, kTabFirstItem = 6, kTabLastItem = 7, kTabPane = 9, kToolBarButton = 1 };
enum NativeThemeProperty { kFillColorHint = 3821, kTextColor = 3803 };
// A state number has meaning only together with the theme class it is drawn from: 3 is a selected
// tab for TAB but a pressed button for TOOLBAR.
enum NativeThemeState { kNormal = 1, kHot = 2, kSelected = 3, kToolBarPressed = 3, kToolBarChecked = 5,
                        kToolBarHotChecked = 6 };

}  // namespace

CKTTabPaintManager::CColorSetWinNative::CColorSetWinNative() : m_themeTab(FALSE), m_themeToolBar(FALSE) {}

// The theme handle is checked as well as the application's state, so the drawing methods fall back
// when the tab theme could not be opened.
BOOL CKTTabPaintManager::CColorSetWinNative::IsAppThemed() {
  return m_themeTab.HasTheme() && m_themeTab.IsAppThemed();
}

void CKTTabPaintManager::CColorSetWinNative::RefreshMetrics() {
  CColorSetDefault::RefreshMetrics();
  // Both themes are opened before the check below because IsAppThemed() looks at m_themeTab.
  // Without a theme the default set's colours stay in force.
  m_themeTab.OpenThemeData(nullptr, u"TAB");
  m_themeToolBar.OpenThemeData(nullptr, u"TOOLBAR");
  if (!IsAppThemed()) return;
  // The theme parts bring their own edges, so the edge colours are set to none.
  m_clrButtonHighlight = KT_COLOR_NONE;
  m_clrButtonShadow = KT_COLOR_NONE;
  m_clrDarkShadow = KT_COLOR_NONE;
  COLORREF clr;
  // A colour the theme does not supply keeps the default set's value, since each field is written
  // only after a successful read.
  if (SUCCEEDED(m_themeTab.GetThemeColor(kTabPane, 0, kFillColorHint, &clr))) m_clrClientFace = clr;
  if (SUCCEEDED(m_themeTab.GetThemeColor(kTabItem, kNormal, kTextColor, &clr))) m_clrNormalText = clr;
  if (SUCCEEDED(m_themeTab.GetThemeColor(kTabItem, kSelected, kTextColor, &clr))) m_clrSelectedText = clr;
  if (SUCCEEDED(m_themeTab.GetThemeColor(kTabItem, kHot, kTextColor, &clr))) m_clrHotText = clr;
  // This comes last so that inactive captions follow the normal colour, whether it came from the
  // theme or from the default set.
  m_clrInactiveText = (COLORREF)m_clrNormalText;
}

void CKTTabPaintManager::CColorSetWinNative::FillClient(CDC* pDC, CRect rc, CKTTabManager* pManager) {
  if (!IsAppThemed()) {
    CColorSetDefault::FillClient(pDC, rc, pManager);
    return;
  }
  // The pane is drawn one pixel beyond the client on the strip's side for bottom and right strips;
  // rc is a copy, so the caller's rectangle does not change.
  if (Position() == ktTabPositionBottom) rc.bottom++;
  if (Position() == ktTabPositionRight) rc.right++;
  m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), kTabPane, 0, rc, nullptr);
}

void CKTTabPaintManager::CColorSetWinNative::FillStateButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) {
  CKTTabManager* pManager = pItem->GetTabManager();
  // Unselected buttons take the default path even under a theme and so get the etched separator.
  if (pManager->GetSelectedItem() != pItem || !m_themeToolBar.HasTheme() || !IsAppThemed()) {
    CColorSetDefault::FillStateButton(pDC, rc, pItem);
    return;
  }
  int nState = pManager->GetHighlightedItem() == pItem ? kToolBarHotChecked : kToolBarChecked;
  m_themeToolBar.DrawThemeBackground(pDC->GetSafeHdc(), kToolBarButton, nState, rc, nullptr);
}

// The theme draws tabs for a top strip; other strips draw one off-screen and
// turn it into place.
COLORREF CKTTabPaintManager::CColorSetWinNative::FillPropertyButton(CDC* pDC, CRect rc, CKTTabManagerItem* pItem) {
  if (!IsAppThemed()) return CColorSetDefault::FillPropertyButton(pDC, rc, pItem);
  CKTTabManager* pManager = pItem->GetTabManager();
  BOOL bSelected = pManager->GetSelectedItem() == pItem;
  // With three tabs, index 2 is drawn as kTabLastItem while unselected but as kTabItem once
  // selected. A lone tab has index 0 and counts as the first.
  int nPart = pItem->GetIndex() == 0 ? kTabFirstItem
              : (pItem->GetIndex() == pManager->GetItemCount() - 1 && !bSelected) ? kTabLastItem
                                                                                 : kTabItem;
  int nState = bSelected ? kSelected : pManager->GetHighlightedItem() == pItem ? kHot : kNormal;
  int nPosition = Position();
  // The selected tab is lengthened towards the client so that it covers the border between them.
  if (bSelected) {
    if (nPosition == ktTabPositionTop) rc.bottom += 2;
    if (nPosition == ktTabPositionLeft) rc.right += 1;
  }
  // The theme's own orientation fits a top strip, so it is drawn straight to the target, one pixel
  // larger on the left, top and right.
  if (nPosition == ktTabPositionTop) {
    CRect rcTheme(rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom);
    m_themeTab.DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, rcTheme, nullptr);
    return GetItemColor(pItem);
  }
  BOOL bTurned = kttabs::IsVertical(nPosition);
  int cx = rc.Width(), cy = rc.Height();
  // For side strips the canvas swaps its dimensions: a tab 24 wide and 80 high is drawn as 80 by
  // 24 and then turned.
  int cxCanvas = bTurned ? cy : cx, cyCanvas = bTurned ? cx : cy;
  // An empty rectangle must stop here, before its size is used for bitmaps and for the unsigned
  // vector lengths.
  if (cx <= 0 || cy <= 0) return GetItemColor(pItem);
  CDC dcMem;
  dcMem.CreateCompatibleDC(pDC);
  CBitmap bmpCanvas, bmpResult;
  bmpCanvas.CreateCompatibleBitmap(pDC, cxCanvas, cyCanvas);
  bmpResult.CreateCompatibleBitmap(pDC, cx, cy);
  CBitmap* pOld = dcMem.SelectObject(&bmpCanvas);
  // A new bitmap has no defined contents and theme parts can be partly transparent, so the canvas
  // starts with the button face.
  dcMem.FillSolidRect(0, 0, cxCanvas, cyCanvas, Sys(ktSysButtonFace));
  m_themeTab.DrawThemeBackground(dcMem.GetSafeHdc(), nPart, nState, CRect(0, 0, cxCanvas, cyCanvas), nullptr);
  // Pixels are stored row by row: on a canvas 80 wide, the one at x = 3, y = 2 has index 163.
  // Widening to size_t comes before the multiplication.
  std::vector<DWORD> canvas((size_t)cxCanvas * cyCanvas), result((size_t)cx * cy);
  for (int y = 0; y < cyCanvas; ++y)
    for (int x = 0; x < cxCanvas; ++x) canvas[(size_t)y * cxCanvas + x] = dcMem.GetPixel(x, y);
  int nTransform = nPosition == ktTabPositionBottom ? CAppearanceSetPropertyPage2007::TransformBottom
                   : nPosition == ktTabPositionLeft ? CAppearanceSetPropertyPage2007::TransformLeft
                                                    : CAppearanceSetPropertyPage2007::TransformRight;
  CAppearanceSetPropertyPage2007::TransformPixels(canvas.data(), cxCanvas, result.data(), cx, cy, nTransform);
  dcMem.SelectObject(&bmpResult);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) dcMem.SetPixelV(x, y, result[(size_t)y * cx + x]);
  // Both bitmaps must be out of dcMem before DrawState, as a bitmap can be selected into only one
  // device context at a time. It also lets them be deleted, since they are destroyed before dcMem.
  dcMem.SelectObject(pOld);
  pDC->DrawState(rc.TopLeft(), rc.Size(), &bmpResult, DST_BITMAP);
  return GetItemColor(pItem);
}

void CKTTabPaintManager::CColorSetWinNative::AdjustHeaderClip(CDC* pDC, CRect, CKTTabManager* pManager) {
  if (!IsAppThemed()) return;
  CRect rcClient = pManager->GetClientRect();
  CPoint pt;
  switch (Position()) {
    case ktTabPositionBottom:
      // For a client of (0, 0, 200, 100), a bottom strip excludes the pixel (0, 98) and a right
      // strip the pixel (198, 0).
      pt = CPoint(rcClient.left, rcClient.bottom - 2);
      break;
    case ktTabPositionRight:
      pt = CPoint(rcClient.right - 2, rcClient.top);
      break;
    default:
      pt = rcClient.TopLeft();
      break;
  }
  // The right and bottom edges are exclusive, so this takes exactly one corner pixel out of the
  // clip region and later header drawing leaves it alone.
  pDC->ExcludeClipRect(pt.x, pt.y, pt.x + 1, pt.y + 1);
}

void CKTTabPaintManager::CColorSetWinNative::FillNavigateButton(CDC* pDC, CKTTabManagerNavigateButton* pButton,
                                                                CRect& rc) {
  if (!m_themeToolBar.HasTheme() || !IsAppThemed()) {
    CColorSetDefault::FillNavigateButton(pDC, pButton, rc);
    return;
  }
  // Pressed wins over hot. Unlike the default set, this one leaves rc unshifted, because the theme
  // state alone shows the press.
  int nState = pButton->IsPressed() ? kToolBarPressed
               : pButton->GetOwner()->GetHighlightedButton() == pButton ? kHot
                                                                         : kNormal;
  m_themeToolBar.DrawThemeBackground(pDC->GetSafeHdc(), kToolBarButton, nState, rc, nullptr);
  pDC->SetTextColor(Sys(ktSysButtonText));
}
