// The tab paint manager's options, its two factories (appearance by style
// number, colours by style bit), its fonts and the hosts it refreshes.
// Layout and drawing are in tab_paint_manager_layout.cpp and
// tab_paint_manager_draw.cpp.
#include <cstring>

#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/tabs/tab_internal.h"

IMPLEMENT_DYNAMIC(CKTTabPaintManager, CCmdTarget)

namespace {

// Vertical captions run downward.
constexpr int kVerticalEscapement = 2700;
constexpr int kVerticalOrientation = 900;
// A vertical font smaller than this (in character height) is raised to it.
constexpr int kSmallestVerticalHeight = -11;

}  // namespace

CKTTabPaintManager::CKTTabPaintManager() {
  SetAppearance(ktTabAppearancePropertyPage);
  EnableAutomation();
  RefreshMetrics();
}

CKTTabPaintManager::~CKTTabPaintManager() {
  delete m_pColorSet;
  delete m_pAppearanceSet;
  m_fntNormal.DeleteObject();
  m_fntBold.DeleteObject();
  m_fntVertical.DeleteObject();
  m_fntVerticalBold.DeleteObject();
}

// ---- Factories ----

CKTTabPaintManager::CAppearanceSet* CKTTabPaintManager::SetAppearance(int nAppearance) {
  m_nAppearance = nAppearance;
  CAppearanceSet* pSet;
  switch (nAppearance) {
    case ktTabAppearancePropertyPageSelected:
      pSet = new CAppearanceSetPropertyPageSelected;
      break;
    case ktTabAppearancePropertyPage2003:
      pSet = new CAppearanceSetPropertyPage2003;
      break;
    case ktTabAppearanceVisualStudio2005:
      pSet = new CAppearanceSetVisualStudio2005;
      break;
    case ktTabAppearancePropertyPage2007:
      pSet = new CAppearanceSetPropertyPage2007;
      break;
    case ktTabAppearancePropertyPageAccess2007:
      pSet = new CAppearanceSetPropertyPageAccess2007;
      break;
    case ktTabAppearancePropertyPageFlat:
      pSet = new CAppearanceSetPropertyPageFlat;
      break;
    case ktTabAppearanceStateButtons:
      pSet = new CAppearanceSetStateButtons;
      break;
    case ktTabAppearanceVisualStudio:
      pSet = new CAppearanceSetVisualStudio;
      break;
    case ktTabAppearanceFlat:
      pSet = new CAppearanceSetFlat;
      break;
    case ktTabAppearanceExcel:
      pSet = new CAppearanceSetExcel;
      break;
    case ktTabAppearanceVisio:
      pSet = new CAppearanceSetVisio;
      break;
    default:
      // Unknown styles get the property-page tabs.
      pSet = new CAppearanceSetPropertyPage;
      break;
  }
  return SetAppearanceSet(pSet);
}

CKTTabPaintManager::CAppearanceSet* CKTTabPaintManager::SetAppearanceSet(CAppearanceSet* pAppearanceSet) {
  if (pAppearanceSet) {
    delete m_pAppearanceSet;
    m_pAppearanceSet = pAppearanceSet;
    pAppearanceSet->m_pPaintManager = this;
    pAppearanceSet->RefreshMetrics();
    SetColor(pAppearanceSet->GetDefaultColorSet());
  }
  OnPropertyChanged();
  return m_pAppearanceSet;
}

CKTTabPaintManager::CColorSet* CKTTabPaintManager::SetColor(int nColor) {
  m_nColor = nColor;
  CColorSet* pSet;
  switch (nColor) {
    case ktTabColorVisualStudio2003:
      pSet = new CColorSetVisualStudio2003;
      break;
    case ktTabColorOffice2003:
      pSet = new CColorSetOffice2003;
      break;
    case ktTabColorWinNative:
      pSet = new CColorSetWinNative;
      break;
    case ktTabColorVisualStudio2005:
      pSet = new CColorSetVisualStudio2005;
      break;
    case ktTabColorOffice2007:
      pSet = new CColorSetOffice2007;
      break;
    case ktTabColorVisualStudio2008:
      pSet = new CColorSetVisualStudio2008;
      break;
    case ktTabColorOffice2007Access:
      pSet = new CColorSetOffice2007Access;
      break;
    case ktTabColorVisualStudio2010:
      pSet = new CColorSetVisualStudio2010(FALSE);
      break;
    default:
      pSet = new CColorSetDefault;
      break;
  }
  return SetColorSet(pSet);
}

CKTTabPaintManager::CColorSet* CKTTabPaintManager::SetColorSet(CColorSet* pColorSet) {
  if (pColorSet) {
    delete m_pColorSet;
    m_pColorSet = pColorSet;
    pColorSet->m_pPaintManager = this;
    pColorSet->RefreshMetrics();
  }
  OnPropertyChanged();
  return m_pColorSet;
}

// ---- Options ----

void CKTTabPaintManager::SetPosition(int nPosition) {
  m_nPosition = nPosition;
  OnPropertyChanged();
}

void CKTTabPaintManager::SetLayout(int nLayout) {
  m_nLayout = nLayout;
  OnPropertyChanged();
}

void CKTTabPaintManager::DisableLunaColors(BOOL bDisable) {
  m_bDisableLunaColors = bDisable;
  RefreshMetrics();
  OnPropertyChanged();
}

BOOL CKTTabPaintManager::IsLunaColorsDisabled() const {
  return m_bDisableLunaColors || GetColorManager()->IsLunaColorsDisabled();
}

void CKTTabPaintManager::EnableItemColors(BOOL bEnable) {
  m_bItemColors = bEnable;
  RefreshMetrics();
}

void CKTTabPaintManager::RefreshMetrics() {
  if (m_bUseSystemFont) {
    LOGFONT lf{};
    if (GetIconTitleLogFont(&lf)) SetFontIndirect(&lf, TRUE);
  }
  if (m_pColorSet) m_pColorSet->RefreshMetrics();
  if (m_pAppearanceSet) m_pAppearanceSet->RefreshMetrics();
}

void CKTTabPaintManager::OnPropertyChanged() {
  // A host refreshed here may register or leave; walk a copy.
  CArray<CKTTabManagerAtom*, CKTTabManagerAtom*> atoms;
  atoms.Copy(m_arrAtoms);
  for (INT_PTR i = 0; i < atoms.GetSize(); ++i) atoms[i]->Refresh();
}

// ---- Fonts ----

void CKTTabPaintManager::SetFontIndirect(LOGFONT* pLogFont, BOOL bUseSystemFont) {
  m_bUseSystemFont = bUseSystemFont;
  if (!pLogFont) return;
  if (m_bClearType && GetSystemVersion()->IsWinXPOrLater()) pLogFont->lfQuality = CLEARTYPE_QUALITY;

  m_fntNormal.DeleteObject();
  m_fntBold.DeleteObject();
  m_fntVertical.DeleteObject();
  m_fntVerticalBold.DeleteObject();

  pLogFont->lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
  m_fntNormal.CreateFontIndirect(pLogFont);
  pLogFont->lfWeight = FW_BOLD;
  m_fntBold.CreateFontIndirect(pLogFont);

  CString strFace = GetDefaultFontFaceName();
  lstrcpyn(pLogFont->lfFaceName, strFace, LF_FACESIZE);
  pLogFont->lfEscapement = kVerticalEscapement;
  pLogFont->lfOrientation = kVerticalOrientation;
  if (pLogFont->lfHeight < 0 && pLogFont->lfHeight > kSmallestVerticalHeight)
    pLogFont->lfHeight = kSmallestVerticalHeight;
  pLogFont->lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
  m_fntVertical.CreateFontIndirect(pLogFont);
  pLogFont->lfWeight = FW_BOLD;
  m_fntVerticalBold.CreateFontIndirect(pLogFont);
}

// ---- Hosts ----

void CKTTabPaintManager::AddAtom(CKTTabManagerAtom* pAtom) {
  for (INT_PTR i = 0; i < m_arrAtoms.GetSize(); ++i) {
    if (m_arrAtoms[i] == pAtom) return;
  }
  m_arrAtoms.Add(pAtom);
}

void CKTTabPaintManager::RemoveAtom(CKTTabManagerAtom* pAtom) {
  for (INT_PTR i = 0; i < m_arrAtoms.GetSize(); ++i) {
    if (m_arrAtoms[i] == pAtom) {
      m_arrAtoms.RemoveAt(i);
      return;
    }
  }
}

// ---- Helpers ----

int CKTTabPaintManager::ClampItemLength(int nLength, int nMin, int nMax) const {
  nLength += m_rcItemInset.left + m_rcItemInset.right;
  if (nMin > 0 && nLength < nMin) nLength = nMin;
  if (nMax > 0 && nLength > nMax) nLength = nMax;
  return nLength;
}

int CKTTabPaintManager::GetTextWidth(CDC* pDC, const CString& strText, UINT nFormat) const {
  CString str = strText;
  if (!(nFormat & DT_NOPREFIX)) StripAmpersands(str);
  return pDC->GetTextExtent(str).cx;
}

void CKTTabPaintManager::StripMnemonics(CString& strText) { StripAmpersands(strText); }

// ---- The docking panes' two paint managers ----

void CKTTabPaintManager::SetUpForDockingPanes(CKTTabPaintManager* pContainerTabs, CKTTabPaintManager* pAutoHideTabs) {
  if (pContainerTabs) {
    pContainerTabs->m_nLayout = ktTabLayoutSizeToFit;
    pContainerTabs->m_nPosition = ktTabPositionBottom;
    pContainerTabs->m_nClientFrame = ktTabClientFrameSingleLine;
    pContainerTabs->m_bBoldSelected = FALSE;
    pContainerTabs->m_nToolTipMode = ktTabToolTipAlways;
    pContainerTabs->SetAppearance(ktTabAppearancePropertyPage);
  }
  if (pAutoHideTabs) {
    pAutoHideTabs->m_nLayout = ktTabLayoutCompressed;
    pAutoHideTabs->m_nClientFrame = ktTabClientFrameNone;
    pAutoHideTabs->m_bBoldSelected = FALSE;
    pAutoHideTabs->m_bInvertGradient = TRUE;
    pAutoHideTabs->m_bFillBackground = FALSE;
    pAutoHideTabs->SetAppearance(ktTabAppearancePropertyPage);
  }
}
