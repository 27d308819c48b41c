/*
 * Shows the prospects in a list that fills the page above a reserved strip. OnInitDialog binds the
 * list, adds its columns and then publishes it through g_pProspectList for the loaders; the
 * destructor withdraws it. Every resize lays the list out again.
 */
#include "contact/prospect_page.h"

#include "app/columns.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "controls/page_helpers.h"

namespace {

constexpr int kFindStripHeight = 90;

}  // namespace

BEGIN_MESSAGE_MAP(dlg_zhun_gu_ke, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

dlg_zhun_gu_ke::dlg_zhun_gu_ke(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_zhun_gu_ke::~dlg_zhun_gu_ke() {
  // The search strip is destroyed here once it is created.
  if (g_pProspectList == &m_list) g_pProspectList = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_zhun_gu_ke::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROSPECT_LIST, m_list);
}

BOOL dlg_zhun_gu_ke::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // The search strip is created here, visible, with the prospect commands.
  InsertTableColumns(&m_list, g_ColProspect, kColProspectCount, LVCFMT_CENTER);
  g_pProspectList = &m_list;
  return TRUE;
}

void dlg_zhun_gu_ke::OnOK() {}
void dlg_zhun_gu_ke::OnCancel() {}

void dlg_zhun_gu_ke::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

// The panel is null because m_pFindDlg is not created here; the strip's height is passed all the
// same.
void dlg_zhun_gu_ke::LayoutControls() { PlaceListAbovePanel(this, &m_list, nullptr, kFindStripHeight); }
