#include "cards/card_page.h"

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/main_panel_ids.h"
#include "cards/card_search.h"

namespace {

// Height of the search strip under the list.
constexpr int kFindStripHeight = 65;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_kawnd, SearchListPage)
ON_WM_CONTEXTMENU()
ON_NOTIFY(TCN_SELCHANGE, IDC_MAIN_TABS, OnTabChanged)
ON_NOTIFY(NM_DBLCLK, IDC_KAWND_LIST, OnListDoubleClick)
ON_NOTIFY(NM_RCLICK, IDC_KAWND_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_kawnd::dlg_kawnd(CWnd* pParent) : SearchListPage(IDD, pParent, kFindStripHeight) {}

dlg_kawnd::~dlg_kawnd() {
  if (g_pCardList == &m_list) g_pCardList = nullptr;
  if (m_pFindDlg) {
    if (m_pFindDlg->GetSafeHwnd()) m_pFindDlg->DestroyWindow();
    delete m_pFindDlg;
    m_pFindDlg = nullptr;
  }
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_kawnd::DoDataExchange(CDataExchange* pDX) {
  SearchListPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KAWND_LIST, m_list);
}

BOOL dlg_kawnd::OnInitDialog() {
  SearchListPage::OnInitDialog();
  InsertTableColumns(&m_list, g_ColCard, kColCardCount, LVCFMT_LEFT);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  g_pCardList = &m_list;
  // The strip stays hidden until the first layout shows it.
  m_pFindDlg = new dlg_kafind;
  // A page still to be loaded counts the strip's quick queries when it is
  // first shown (ReloadCardPage): the strip need not count them now too.
  m_pFindDlg->m_bSummaryAtCreation = !g_bReloadCards;
  if (!m_pFindDlg->Create(dlg_kafind::IDD, this)) {
    delete m_pFindDlg;
    m_pFindDlg = nullptr;
  } else {
    m_pFindDlg->ShowWindow(SW_HIDE);
  }
  m_list.SetFont(&g_Font12);
  return TRUE;
}

CWnd* dlg_kawnd::SearchStrip() { return m_pFindDlg && m_pFindDlg->GetSafeHwnd() ? m_pFindDlg : nullptr; }

void dlg_kawnd::UpdateFindSummary() {
  if (m_pFindDlg && m_pFindDlg->GetSafeHwnd()) m_pFindDlg->UpdateSummary();
}

void dlg_kawnd::OnTabChanged(NMHDR*, LRESULT* pResult) {
  LayoutControls();
  *pResult = 0;
}
