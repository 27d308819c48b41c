#include "cards/card_page.h"

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/main_panel_ids.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"

namespace {

// Height of the search strip under the list.
constexpr int kFindStripHeight = 65;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_kawnd, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_NOTIFY(TCN_SELCHANGE, IDC_MAIN_TABS, OnTabChanged)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_KAWND_LIST, OnColumnClick)
END_MESSAGE_MAP()

dlg_kawnd::dlg_kawnd(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_kawnd::~dlg_kawnd() {
  // The search strip is destroyed here once it is created.
  if (g_pCardList == &m_list) g_pCardList = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_kawnd::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KAWND_LIST, m_list);
}

BOOL dlg_kawnd::OnInitDialog() {
  CDialog::OnInitDialog();
  InsertTableColumns(&m_list, g_ColCard, kColCardCount, LVCFMT_LEFT);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  g_pCardList = &m_list;
  // The search strip is created here, hidden, with the card commands.
  m_list.SetFont(&g_Font12);
  return TRUE;
}

void dlg_kawnd::OnOK() {}
void dlg_kawnd::OnCancel() {}

// The strip recounts with the card commands, which bring it; until then
// there is nothing to recount.
void dlg_kawnd::UpdateFindSummary() {}

void dlg_kawnd::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

void dlg_kawnd::OnPaint() {
  CPaintDC dc(this);
  if (m_bLaidOut) return;
  m_bLaidOut = 1;
  LayoutControls();
}

void dlg_kawnd::OnTabChanged(NMHDR*, LRESULT* pResult) {
  LayoutControls();
  *pResult = 0;
}

void dlg_kawnd::LayoutControls() {
  if (!m_bLaidOut) return;
  PlaceListAbovePanel(this, &m_list, nullptr, kFindStripHeight);
}

void dlg_kawnd::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  SortListByColumn(&m_list, &m_bSortAscending, &m_nLastSortColumn, click->iSubItem, true);
  *pResult = 0;
}
