/*
 * Keeps the list and strip placed and the list sorted. Sizing and the first paint both lead to
 * LayoutControls, which does nothing until that paint sets its flag; header clicks pass the page's
 * sort state to the shared sort.
 */
#include "controls/search_list_page.h"

#include "controls/list_helpers.h"
#include "controls/page_helpers.h"

BEGIN_MESSAGE_MAP(SearchListPage, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_NOTIFY(LVN_COLUMNCLICK, SearchListPage::kListId, OnColumnClick)
END_MESSAGE_MAP()

SearchListPage::SearchListPage(UINT templateId, CWnd* pParent, int stripHeight)
    : CDialog(templateId, pParent), m_nStripHeight(stripHeight) {}

// The base handler would call EndDialog, which hides even a modeless page.
void SearchListPage::OnOK() {}
void SearchListPage::OnCancel() {}

void SearchListPage::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

// The page itself shows nothing: its controls cover it. The first paint
// tells that the page has its final size.
void SearchListPage::OnPaint() {
  // Needed even with nothing to draw: it validates the region, or WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (m_bLaidOut) return;
  m_bLaidOut = 1;
  LayoutControls();
}

void SearchListPage::LayoutControls() {
  if (!m_bLaidOut) return;
  PlaceListAbovePanel(this, &PageList(), SearchStrip(), m_nStripHeight);
}

void SearchListPage::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  SortListByColumn(&PageList(), &m_bSortAscending, &m_nSortColumn, click->iSubItem, true);
  *pResult = 0;
}
