#include "contact/follow_up_page.h"

#include "app/app_api.h"
#include "app/columns.h"
#include "app/db_manager.h"
#include "app/delete_as_read.h"
#include "app/frame/print_hand_off.h"
#include "app/list_loaders.h"
#include "app/page_globals.h"
#include "app/user_rights.h"
#include "contact/follow_up_search.h"
#include "controls/list_helpers.h"
#include "controls/page_helpers.h"

namespace {

constexpr int kFindStripHeight = 90;
constexpr const char* kMsgDeleteFailed = "删除失败!";

// Deletes one follow-up by the ID text of its row; false when the database
// refused it. A text that is no number is never pasted into the statement.
bool DeleteFollowUpRow(const CString& id) {
  if (!g_pDb || id.IsEmpty() || !IsDigitsOnly(id.GetString())) return false;
  if (!FormatSql("DELETE FROM 电话回访 WHERE id=%s", id.GetString())) return false;
  g_pDb->Execute(g_szSql);
  return g_pDb->LastSucceeded();
}

}  // namespace

BEGIN_MESSAGE_MAP(dlg_dianhuahuifang, SearchListPage)
ON_WM_CONTEXTMENU()
ON_NOTIFY(NM_RCLICK, IDC_DIANHUA_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_dianhuahuifang::dlg_dianhuahuifang(CWnd* pParent) : SearchListPage(IDD, pParent, kFindStripHeight) {}

dlg_dianhuahuifang::~dlg_dianhuahuifang() {
  delete m_pFindDlg;
  m_pFindDlg = nullptr;
  if (g_pFollowUpList == &m_list) g_pFollowUpList = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_dianhuahuifang::DoDataExchange(CDataExchange* pDX) {
  SearchListPage::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DIANHUA_LIST, m_list);
}

BOOL dlg_dianhuahuifang::OnInitDialog() {
  SearchListPage::OnInitDialog();
  InsertTableColumns(&m_list, g_ColFollowUp, kColFollowUpCount, LVCFMT_LEFT);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  g_pFollowUpList = &m_list;
  m_pFindDlg = new dlg_dianhuafind;
  m_pFindDlg->Create(dlg_dianhuafind::IDD, this);
  m_pFindDlg->ShowWindow(SW_HIDE);
  m_list.SetFont(&g_Font12);
  return TRUE;
}

CWnd* dlg_dianhuahuifang::SearchStrip() { return m_pFindDlg && m_pFindDlg->GetSafeHwnd() ? m_pFindDlg : nullptr; }

// ---- the list ----

void dlg_dianhuahuifang::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const bool allowed = m_list.GetSelectedCount() > 0 && CanEditCards(&g_dwRights);
  const UINT command = TrackListMenu(this, IDR_FOLLOW_UP_MENU, 0,
                                     {{ID_LIST_DELETE_SELECTED, allowed}, {ID_FOLLOW_UP_ADD_TO_PRINT, allowed}});
  if (command == ID_LIST_DELETE_SELECTED)
    DeleteSelected();
  else if (command == ID_FOLLOW_UP_ADD_TO_PRINT)
    AddSelectionToPrintList(&m_list, g_ColFollowUp, kColFollowUpCount);
}

// Shift+F10 and the Menu key open the list's menu as a right click does.
void dlg_dianhuahuifang::OnContextMenu(CWnd* pWnd, CPoint point) {
  if (!OpenKeyboardListMenu(&m_list, pWnd, point, [this] { LRESULT result = 0; OnListRightClick(nullptr, &result); }))
    SearchListPage::OnContextMenu(pWnd, point);
}

void dlg_dianhuahuifang::DeleteSelected() {
  if (!CanEditCards(&g_dwRights) || m_list.GetSelectedCount() == 0) return;
  if (MessageBox("是否删除选定记录?", "确认删除", MB_OKCANCEL) != IDOK) return;
  // The selected follow-ups go together or not at all, each as the list
  // shows it: one the other desk changed since the list read it is asked
  // about first, one it deleted is told.
  ListDeletion deletion;
  deletion.list = &m_list;
  deletion.columns = g_ColFollowUp;
  deletion.count = kColFollowUpCount;
  deletion.table = "电话回访";
  deletion.allOrNone = true;
  deletion.what = [this](int row) {
    return m_list.GetItemText(row, 1) + "、" + m_list.GetItemText(row, 2) + "的回访记录";
  };
  deletion.remove = [](int, const CString& id) { return DeleteFollowUpRow(id); };
  // Every row stays listed when refused, as its follow-up does.
  if (!DeleteSelectedAsListed(this, deletion)) MessageBox(kMsgDeleteFailed);
}
