#include "cards/card_page.h"

#include "app/app_api.h"
#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/main_panel_ids.h"

namespace {

// Height of the search strip under the list.
constexpr int kFindStripHeight = 65;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_kawnd, SearchListPage)
ON_NOTIFY(TCN_SELCHANGE, IDC_MAIN_TABS, OnTabChanged)
END_MESSAGE_MAP()

dlg_kawnd::dlg_kawnd(CWnd* pParent) : SearchListPage(IDD, pParent, kFindStripHeight) {}

dlg_kawnd::~dlg_kawnd() {
  // The search strip is destroyed here once it is created.
  if (g_pCardList == &m_list) g_pCardList = nullptr;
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
  // The search strip is created here, hidden, with the card commands.
  m_list.SetFont(&g_Font12);
  return TRUE;
}

// The strip recounts with the card commands, which bring it; until then
// there is nothing to recount.
void dlg_kawnd::UpdateFindSummary() {}

void dlg_kawnd::OnTabChanged(NMHDR*, LRESULT* pResult) {
  LayoutControls();
  *pResult = 0;
}
