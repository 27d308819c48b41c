// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/lead_page.h"

#include <cstdlib>

#include "app/columns.h"
#include "app/db_manager.h"
#include "app/delete_as_read.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/res/records_ids.h"
#include "contact/lead_entry.h"
#include "contact/lead_search.h"
#include "contact/sms_compose_page.h"
#include "controls/page_helpers.h"

namespace {

constexpr int kFindStripHeight = 90;
// The prospects' pop-up is the second of the customer menu.
constexpr int kProspectPopup = 1;

constexpr const char* kMsgConfirmDelete = "是否删除选定的准顾客?";
constexpr const char* kCaptionConfirmDelete = "确认删除";
constexpr const char* kSqlDelete = "DELETE FROM 准顾客 WHERE id=%d";
constexpr const char* kMsgDeleteFailed = "删除失败!";

}  // namespace

BEGIN_MESSAGE_MAP(dlg_zhun_gu_ke, CDialog)
ON_WM_CONTEXTMENU()
ON_WM_SIZE()
ON_NOTIFY(NM_RCLICK, IDC_PROSPECT_LIST, OnListRightClick)
ON_NOTIFY(NM_DBLCLK, IDC_PROSPECT_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

dlg_zhun_gu_ke::dlg_zhun_gu_ke(CWnd* pParent) : CDialog(IDD, pParent) {}

// The strip is a heap object this page owns, so it is deleted here. Clearing the pointer also
// matters for a WM_SIZE that still arrives, since LayoutControls then returns early.
// g_pProspectList is cleared only while it points at this page's list, so a list registered by
// another page stays reachable.
dlg_zhun_gu_ke::~dlg_zhun_gu_ke() {
  delete m_pFindDlg;
  m_pFindDlg = nullptr;
  if (g_pProspectList == &m_list) g_pProspectList = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_zhun_gu_ke::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROSPECT_LIST, m_list);
}

// The base call comes first because it runs DoDataExchange, which binds m_list to its control; the
// calls on the list below need that. The list is published through g_pProspectList last, once its
// columns exist.
BOOL dlg_zhun_gu_ke::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_pFindDlg = new dlg_zhun_gu_ke_find;
  m_pFindDlg->Create(dlg_zhun_gu_ke_find::IDD, this);
  InsertTableColumns(&m_list, g_ColProspect, kColProspectCount, LVCFMT_CENTER);
  g_pProspectList = &m_list;
  return TRUE;
}

// CDialog's own versions would end the dialog and so hide the page.
void dlg_zhun_gu_ke::OnOK() {}
void dlg_zhun_gu_ke::OnCancel() {}

void dlg_zhun_gu_ke::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  LayoutControls();
}

void dlg_zhun_gu_ke::LayoutControls() {
  // WM_SIZE can arrive before OnInitDialog has created the strip; there is nothing to lay out
  // until then.
  if (!m_pFindDlg || !m_pFindDlg->GetSafeHwnd()) return;
  PlaceListAbovePanel(this, &m_list, m_pFindDlg, kFindStripHeight);
}

// ---- commands ----

void dlg_zhun_gu_ke::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const UINT selected = m_list.GetSelectedCount();
  const UINT command = TrackListMenu(this, IDR_CUSTOMER_MENU, kProspectPopup,
                                     {{ID_PROSPECT_EDIT, selected == 1},
                                      {ID_PROSPECT_ADD_TO_SMS, selected > 0},
                                      {ID_PROSPECT_DELETE, selected > 0}});
  switch (command) {
    case ID_PROSPECT_NEW: AddProspect(); break;
    case ID_PROSPECT_EDIT: EditSelected(); break;
    case ID_PROSPECT_DELETE: DeleteSelected(); break;
    case ID_PROSPECT_ADD_TO_SMS: SendToComposePage(); break;
    default: break;
  }
}

// Shift+F10 and the Menu key open the list's menu as a right click does.
void dlg_zhun_gu_ke::OnContextMenu(CWnd* pWnd, CPoint point) {
  // The handler is called with a null NMHDR, which works because OnListRightClick ignores that
  // argument and must go on doing so.
  if (!OpenKeyboardListMenu(&m_list, pWnd, point, [this] { LRESULT result = 0; OnListRightClick(nullptr, &result); }))
    CDialog::OnContextMenu(pWnd, point);
}

void dlg_zhun_gu_ke::OnListDoubleClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // A double click beside the rows needs no test here, as EditSelected returns unless exactly one
  // row is selected.
  EditSelected();
}

void dlg_zhun_gu_ke::AddProspect() {
  // The empty ID is what tells the entry dialog to store a new prospect. After OK the values hold
  // the new ID, which becomes column 0 of the inserted row.
  g_ColProspect[0].strValue.Empty();
  dlg_zhun_gu_ke_input entry(this);
  if (entry.DoModal() != IDOK) return;
  if (m_list.InsertItem(0, g_ColProspect[0].strValue) < 0) return;
  for (int c = 1; c < kColProspectCount; ++c) m_list.SetItemText(0, c, g_ColProspect[c].strValue);
}

void dlg_zhun_gu_ke::EditSelected() {
  if (m_list.GetSelectedCount() != 1) return;
  const int row = m_list.GetSelectionMark();
  if (row < 0) return;
  // List column c and g_ColProspect[c] are the same field, so the row is copied into the shared
  // values by index. The dialog works on those values, and after OK they are copied back, which
  // updates the row without reloading the list.
  for (int c = 0; c < kColProspectCount; ++c) g_ColProspect[c].strValue = m_list.GetItemText(row, c);
  dlg_zhun_gu_ke_input entry(this);
  if (entry.DoModal() != IDOK) return;
  for (int c = 0; c < kColProspectCount; ++c) m_list.SetItemText(row, c, g_ColProspect[c].strValue);
}

void dlg_zhun_gu_ke::DeleteSelected() {
  if (m_list.GetSelectedCount() == 0) return;
  if (MessageBox(kMsgConfirmDelete, kCaptionConfirmDelete, MB_OKCANCEL) != IDOK) return;
  // The selected prospects go together or not at all, each as the list
  // shows it: one the other desk changed since the list read it is asked
  // about first, one it deleted is told.
  ListDeletion deletion;
  deletion.list = &m_list;
  deletion.columns = g_ColProspect;
  deletion.count = kColProspectCount;
  deletion.table = "准顾客";
  deletion.allOrNone = true;
  deletion.what = [this](int row) {
    return "准顾客" + m_list.GetItemText(row, 1) + "、" + m_list.GetItemText(row, 2);
  };
  // Deletes one record and reports whether it went. The ID passes through atoi, so only a number
  // reaches the statement: "27" gives "DELETE FROM 准顾客 WHERE id=27". LastSucceeded must be asked
  // before another statement runs.
  deletion.remove = [](int, const CString& id) {
    if (!FormatSql(kSqlDelete, std::atoi(id.GetString()))) return false;
    g_pDb->Execute(g_szSql);
    return g_pDb->LastSucceeded();
  };
  // Every row stays listed when refused, as its prospect does.
  if (!DeleteSelectedAsListed(this, deletion)) MessageBox(kMsgDeleteFailed);
}

void dlg_zhun_gu_ke::SendToComposePage() {
  // Column 0 holds the record IDs. With null as the receiver field, ReadCouples keeps 都接收 for each
  // couple, so both numbers are offered to the compose page. The result can be ignored, since a
  // failed read has already been reported there.
  AddSelectedToSmsPage(&m_list, 0, {"准顾客", "先生手机", "小姐手机", nullptr});
}
