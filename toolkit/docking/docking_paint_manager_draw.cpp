// The docking theme's drawing: containers (background, tab strip,
// caption), caption buttons and their glyphs, floating-frame borders and
// auto-hide strips. Each function draws what it is given into the
// rectangle; the layout of what it draws comes from the paint manager's
// rectangle functions, which hit testing uses as well.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// Colour-table entries the drawing reads.
enum DockingColor {
  kColorActiveCaption = 2,
  kColorInactiveCaption = 3,
  kColorWindowFrame = 6,
  kColorCaptionText = 9,
  kColorFace = 15,
  kColorShadow = 16,
  kColorGrayText = 17,
  kColorButtonText = 18,
  kColorInactiveCaptionText = 19,
  kColorHighlight = 20,
};

constexpr int kCaptionButtonSize = 14;
constexpr int kTabTextPadding = 12;
constexpr int kAutoHideTabGap = 4;

void DrawGlyph(CDC* pDC, int nId, CRect rc, COLORREF clr) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  CPoint c = rc.CenterPoint();
  switch (nId) {
    case KTCaptionButtonClose:
      for (int d = 0; d < 2; ++d) {
        pDC->MoveTo(c.x - 4 + d, c.y - 4);
        pDC->LineTo(c.x + 4 + d, c.y + 4);
        pDC->MoveTo(c.x - 4 + d, c.y + 3);
        pDC->LineTo(c.x + 4 + d, c.y - 5);
      }
      break;
    case KTCaptionButtonPin:
      pDC->MoveTo(c.x - 2, c.y - 4);
      pDC->LineTo(c.x - 2, c.y + 2);
      pDC->LineTo(c.x + 2, c.y + 2);
      pDC->LineTo(c.x + 2, c.y - 4);
      pDC->LineTo(c.x - 2, c.y - 4);
      pDC->MoveTo(c.x - 4, c.y + 2);
      pDC->LineTo(c.x + 5, c.y + 2);
      pDC->MoveTo(c.x, c.y + 2);
      pDC->LineTo(c.x, c.y + 6);
      break;
    case KTCaptionButtonMaximize:
      pDC->MoveTo(c.x - 4, c.y + 3);
      pDC->LineTo(c.x, c.y - 2);
      pDC->LineTo(c.x + 5, c.y + 4);
      break;
    case KTCaptionButtonRestore:
      pDC->MoveTo(c.x - 4, c.y - 2);
      pDC->LineTo(c.x, c.y + 3);
      pDC->LineTo(c.x + 5, c.y - 3);
      break;
    case KTCaptionButtonMenu:
      for (int i = 0; i < 4; ++i) {
        pDC->MoveTo(c.x - 3 + i, c.y - 1 + i);
        pDC->LineTo(c.x + 4 - i, c.y - 1 + i);
      }
      break;
  }
  pDC->SelectObject(pOld);
}

}  // namespace

void CKTDockingPanePaintManager::DrawCaptionButtons(CDC* pDC, CKTDockingPaneCaptionButtons* pButtons, CRect& rc,
                                                    COLORREF clrGlyph, int nSize, int nGap) {
  if (!pButtons) return;
  int x = rc.right - nSize;
  for (CKTDockingPaneCaptionButton* pButton : *pButtons) {
    if (!pButton->IsVisible()) {
      pButton->SetRect(CRect(0, 0, 0, 0));
      continue;
    }
    CRect rcButton(x, rc.top + (rc.Height() - nSize) / 2, x + nSize, rc.top + (rc.Height() - nSize) / 2 + nSize);
    pButton->SetRect(rcButton);
    if (pButton->m_bPressed || pButton->m_bHot)
      pDC->Draw3dRect(rcButton, GetColor(pButton->m_bPressed ? kColorShadow : kColorHighlight),
                      GetColor(pButton->m_bPressed ? kColorHighlight : kColorShadow));
    DrawGlyph(pDC, pButton->GetId(), rcButton, clrGlyph);
    x -= nSize + nGap;
  }
  rc.right = x + nSize;
}

void CKTDockingPanePaintManager::DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  pDC->FillSolidRect(rc, GetColor(kColorFace));
  pDC->SetBkMode(TRANSPARENT);
  if (pContainer->IsTabsVisible()) {
    CRect rcTabs = rc;
    AdjustCaptionRect(pContainer, rcTabs);
    m_pPanelTabs->DrawTabControl(pContainer, pDC, rcTabs);
  }
  if (pContainer->HasCaption()) DrawCaption(pDC, pContainer, rc);
}

std::vector<CRect> CKTDockingPanePaintManager::GetAutoHideTabRects(const CKTDockingPaneAutoHidePanel* pPanel,
                                                                   CRect rcStrip) const {
  std::vector<CRect> rects;
  BOOL bVertical = pPanel->GetDirection() == KTDockLeft || pPanel->GetDirection() == KTDockRight;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* pOld = dc.SelectObject(const_cast<CFont*>(&m_fntCaption));
  int pos = (bVertical ? rcStrip.top : rcStrip.left) + 2;
  for (CKTDockingPaneBase* pGroup : pPanel->GetChildren()) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount(); ++i) {
      CString str = pTabbed->GetPaneByTab(i)->GetTabCaption();
      int len = dc.GetTextExtent(str, str.GetLength()).cx + kTabTextPadding;
      rects.push_back(bVertical ? CRect(rcStrip.left + 2, pos, rcStrip.right - 2, pos + len)
                                : CRect(pos, rcStrip.top + 2, pos + len, rcStrip.bottom - 2));
      pos += len;
    }
    pos += kAutoHideTabGap;
  }
  dc.SelectObject(pOld);
  return rects;
}

void CKTDockingPanePaintManager::DrawAutoHideStrip(CDC* pDC, CKTDockingPaneAutoHidePanel* pPanel, CRect rc) {
  pDC->FillSolidRect(rc, GetColor(kColorFace));
  pDC->SetBkMode(TRANSPARENT);
  BOOL bVertical = pPanel->GetDirection() == KTDockLeft || pPanel->GetDirection() == KTDockRight;
  std::vector<CRect> rects = GetAutoHideTabRects(pPanel, rc);
  CFont* pOld = pDC->SelectObject(bVertical ? &m_fntCaptionVertical : &m_fntCaption);
  pDC->SetTextColor(GetColor(kColorButtonText));
  size_t n = 0;
  for (CKTDockingPaneBase* pGroup : pPanel->GetChildren()) {
    auto* pTabbed = static_cast<CKTDockingPaneTabbedContainer*>(pGroup);
    for (int i = 0; i < pTabbed->GetCount() && n < rects.size(); ++i, ++n) {
      CRect rcTab = rects[n];
      pDC->Draw3dRect(rcTab, GetColor(kColorHighlight), GetColor(kColorShadow));
      CString str = pTabbed->GetPaneByTab(i)->GetTabCaption();
      if (bVertical) {
        // The text turned by 270 degrees runs down from the top.
        CSize sz = pDC->GetTextExtent(str, str.GetLength());
        pDC->TextOut(rcTab.left + (rcTab.Width() + sz.cy) / 2, rcTab.top + kTabTextPadding / 2, str);
      } else {
        pDC->DrawText(str, rcTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
  }
  pDC->SelectObject(pOld);
}

// ---- The default theme ----

void CKTDockingPaneDefaultTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  CRect rcCaption(rc.left, rc.top + 2, rc.right, rc.top + 2 + m_nCaptionHeight + 1);
  pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rcCaption.bottom + 2), GetColor(kColorFace));
  CString strTitle = pContainer->GetCaptionText();
  DrawCaptionPart(pDC, pContainer, rcCaption, strTitle, m_bHighlightActive && pContainer->IsActive(), FALSE);
}

int CKTDockingPaneDefaultTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                const CString& strTitle, BOOL bActive, BOOL) {
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption);
  rc.right -= 2;
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, GetColor(kColorButtonText), kCaptionButtonSize, 0);
  CKTDockingPane* pPane = nullptr;
  if (pNode->GetType() == KTNodeTabbedContainer) pPane = static_cast<CKTDockingPaneTabbedContainer*>(pNode)->GetSelected();
  BOOL bEnabled = !pPane || (pPane->GetEnabled() & kPaneEnabledWindow);
  pDC->SetTextColor(!bEnabled ? GetColor(kColorGrayText) : bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText);
  rc.left += 4;
  rc.top += 1;
  if (strTitle.IsEmpty()) return 0;
  CFont* pOld = pDC->SelectObject(&m_fntCaption);
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(strTitle, rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  int cx = pDC->GetTextExtent(strTitle, strTitle.GetLength()).cx;
  pDC->SelectObject(pOld);
  return cx;
}

void CKTDockingPaneDefaultTheme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  pDC->Draw3dRect(rc, GetColor(kColorFace), RGB(0, 0, 0));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, GetColor(kColorHighlight), GetColor(kColorShadow));
  rc.DeflateRect(1, 1);
  pDC->Draw3dRect(rc, GetColor(kColorFace), GetColor(kColorFace));
  rc.DeflateRect(1, 1);
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + GetFloatingCaptionHeight());
  pDC->FillSolidRect(rcBand, GetColor(kColorFace));
  rcBand.DeflateRect(1, 2, 1, 2);
  DrawCaptionPart(pDC, pFrame, rcBand, pFrame->GetTitle(), FALSE, FALSE);
}
