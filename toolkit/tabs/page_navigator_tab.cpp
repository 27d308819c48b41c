// The navigator interface's shared margins, and the tab navigator: one tab
// per page with the page in the tab body, a selection that goes through the
// sheet (so a page that refuses to be left keeps its tab), and the page
// brush in the colour of the selected tab or the themed tab body.
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/theme_wrapper.h"
#include "toolkit/tabs/page_navigator.h"
#include "toolkit/tabs/tab_color_set.h"
#include "toolkit/tabs/property_page.h"
#include "toolkit/tabs/property_sheet.h"

namespace {

// Space around the navigator, in dialog units.
constexpr int kMarginUnits = 3;
constexpr DWORD kTabNavigatorStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | WS_TABSTOP;
// The tab pane of the theme's "TAB" class.
constexpr int kThemeTabPane = 9;
// The pane's content when the theme does not say.
constexpr int kDefaultPaneInset = 2;

}  // namespace

// ---- CKTPropertyPageNavigator ----

CKTPropertyPageNavigator::CKTPropertyPageNavigator() {
  const CSize m = kttabs::SystemDialogUnits(kMarginUnits, kMarginUnits);
  m_rcMargins = CRect(m.cx, m.cy, m.cx, m.cy);
  m_rcButtonMargins = CRect(m.cx, 0, m.cx, m.cy);
}

void CKTPropertyPageNavigator::Move(HDWP& hdwp, HWND hWnd, const CRect& rc) {
  if (!hWnd) return;
  const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (hdwp) {
    hdwp = ::DeferWindowPos(hdwp, hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
  } else {
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), nFlags);
  }
}

// ---- CKTPropertyPageTabNavigator ----

BEGIN_MESSAGE_MAP(CKTPropertyPageTabNavigator, CKTTabControl)
  ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

CKTPropertyPageTabNavigator::CKTPropertyPageTabNavigator() { SetColor(ktTabColorWinNative); }

CKTPropertyPageTabNavigator::~CKTPropertyPageTabNavigator() = default;

BOOL CKTPropertyPageTabNavigator::Create() {
  if (!m_pSheet) return FALSE;
  if (!CKTTabControl::Create(kTabNavigatorStyle, CRect(0, 0, 0, 0), m_pSheet, kNavigatorId)) return FALSE;
  OnPageChanged();
  LOGFONT lf{};
  if (m_pSheet->GetFont()->GetSafeHandle() && m_pSheet->GetFont()->GetLogFont(&lf))
    GetPaintManager()->SetFontIndirect(&lf);
  return TRUE;
}

void CKTPropertyPageTabNavigator::OnPageChanged() {
  DeleteAllItems();
  if (!m_pSheet) return;
  for (int i = 0; i < m_pSheet->GetPageCount(); ++i) {
    CKTPropertyPage* pPage = m_pSheet->GetPage(i);
    CKTTabManagerItem* pItem = InsertItem(i, pPage->GetCaption(), nullptr, -1);
    pItem->SetData(reinterpret_cast<DWORD_PTR>(pPage));
    pPage->SetNavigatorItem(reinterpret_cast<DWORD_PTR>(pItem));
  }
}

void CKTPropertyPageTabNavigator::PageToSize(HDWP& hdwp, int cx, int cy, CRect& rcPage, CSize& szTotal) {
  CRect rc(0, 0, cx, cy);
  {
    CClientDC dc(this);
    GetPaintManager()->RepositionTabControl(this, &dc, rc);
  }
  AdjustRect(TRUE, rc);
  rc.InflateRect(m_rcPageMargins);
  const int w = rc.Width(), h = rc.Height();
  szTotal = CSize(m_rcMargins.left + m_rcMargins.right + w, m_rcMargins.top + m_rcMargins.bottom + h);
  const CPoint ptPage(m_rcMargins.left - rc.left, m_rcMargins.top - rc.top);
  rcPage = CRect(ptPage, CSize(cx, cy));
  Move(hdwp, m_hWnd, CRect(m_rcMargins.left, m_rcMargins.top, m_rcMargins.left + w, m_rcMargins.top + h));
  CClientDC dc(this);
  GetPaintManager()->RepositionTabControl(this, &dc, CRect(0, 0, w, h));
}

void CKTPropertyPageTabNavigator::SizeToPage(HDWP& hdwp, int cx, int cy, CRect& rcPage) {
  const CRect rcControl(m_rcMargins.left, m_rcMargins.top, cx - m_rcMargins.right, cy - m_rcMargins.bottom);
  rcPage = rcControl;
  AdjustRect(FALSE, rcPage);
  rcPage.DeflateRect(m_rcPageMargins);
  Move(hdwp, m_hWnd, rcControl);
  // The next request builds the brush for the new size.
  m_brushPage.DeleteObject();
}

void CKTPropertyPageTabNavigator::SetActivePage(CKTPropertyPage* pPage) {
  if (pPage) CKTTabManager::SetSelectedItem(reinterpret_cast<CKTTabManagerItem*>(pPage->GetNavigatorItem()));
}

void CKTPropertyPageTabNavigator::SetSelectedItem(CKTTabManagerItem* pItem) {
  auto* pPage = pItem ? reinterpret_cast<CKTPropertyPage*>(pItem->GetData()) : nullptr;
  if (pPage && pItem != GetSelectedItem() && m_pSheet) {
    // The tab follows when the sheet calls back into SetActivePage.
    m_pSheet->SetActivePage(pPage);
    return;
  }
  CKTTabControl::SetSelectedItem(pItem);
}

HBRUSH CKTPropertyPageTabNavigator::GetPageBrush(CDC* pDC, CKTPropertyPage* pPage) {
  COLORREF clr;
  if (GetPaintManager()->GetColor() == ktTabColorWinNative) {
    clr = kThemedBody;
  } else {
    CKTTabManagerItem* pItem = GetSelectedItem();
    if (!pItem) return nullptr;
    clr = GetPaintManager()->GetColorSet()->GetItemColor(pItem);
  }
  if (clr != m_clrBrush) {
    m_brushPage.DeleteObject();
    m_clrBrush = clr;
  }
  if (m_brushPage.GetSafeHandle()) return static_cast<HBRUSH>(m_brushPage.GetSafeHandle());
  if (clr == ToolkitColor(COLOR_BTNFACE)) return nullptr;
  if (clr != kThemedBody) {
    m_brushPage.CreateSolidBrush(clr);
    return static_cast<HBRUSH>(m_brushPage.GetSafeHandle());
  }
  return MakeThemedBrush(pDC, pPage);
}

// A pattern of the tab pane's content area at the page's client size.
HBRUSH CKTPropertyPageTabNavigator::MakeThemedBrush(CDC* pDC, CKTPropertyPage* pPage) {
  if (!pDC || !pPage || !pPage->m_hWnd) return nullptr;
  CRect rcClient;
  pPage->GetClientRect(rcClient);
  if (rcClient.IsRectEmpty()) return nullptr;
  CKTWinThemeWrapper theme;
  theme.OpenThemeData(nullptr, u"TAB");
  if (!theme.HasTheme()) return nullptr;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height())) return nullptr;
  CDC dcMem;
  dcMem.CreateCompatibleDC(pDC);
  CBitmap* pOld = dcMem.SelectObject(&bitmap);
  RECT rcContent;
  if (FAILED(theme.GetThemeBackgroundContentRect(dcMem.m_hDC, kThemeTabPane, 0, rcClient, &rcContent))) {
    rcContent = CRect(rcClient.left + kDefaultPaneInset, rcClient.top + kDefaultPaneInset,
                      rcClient.right - 2 * kDefaultPaneInset, rcClient.bottom - 2 * kDefaultPaneInset);
  }
  // The pane drawn so that its content area covers the whole bitmap.
  const CRect rcDraw(-rcContent.left, -rcContent.top, 2 * rcClient.right - rcContent.right,
                     2 * rcClient.bottom - rcContent.bottom);
  theme.DrawThemeBackground(dcMem.m_hDC, kThemeTabPane, 0, rcDraw, nullptr);
  dcMem.SelectObject(pOld);
  m_brushPage.CreatePatternBrush(&bitmap);
  return static_cast<HBRUSH>(m_brushPage.GetSafeHandle());
}

void CKTPropertyPageTabNavigator::OnSysColorChange() {
  CKTTabControl::OnSysColorChange();
  GetPaintManager()->RefreshMetrics();
  m_brushPage.DeleteObject();
}
