// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/sms_compose_page.h"

#include <cstring>
#include <iterator>

#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/res/reports_ids.h"
#include "controls/list_helpers.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "contact/sms_templates.h"
#include "controls/page_helpers.h"
#include "records/daily_reminders.h"

namespace {

constexpr int kColumnWidth = 100;
constexpr int kNumberColumn = 2;
constexpr const char* const kColumnCaptions[] = {"先生姓名", "小姐姓名", "接收号码"};

// The choices of 接收短信.
constexpr const char* kReceiveBoth = "都接收";
constexpr const char* kReceiveWife = "小姐电话";
constexpr const char* kReceiveHusband = "先生电话";

constexpr const char* kMsgQueued = "短信已经成功提交到发送队列中。软件将自动发送队列中的短信。";

}  // namespace

BEGIN_MESSAGE_MAP(dlg_msgsend, CDialog)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDC_MSGSEND_DELETE, OnRemoveClicked)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_MSGSEND_LIST, OnColumnClick)
ON_NOTIFY(NM_RCLICK, IDC_MSGSEND_LIST, OnListRightClick)
END_MESSAGE_MAP()

dlg_msgsend::dlg_msgsend(CWnd* pParent) : CDialog(IDD, pParent) {}

dlg_msgsend::~dlg_msgsend() {
  if (g_pSmsComposePage == this) g_pSmsComposePage = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

void dlg_msgsend::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MSGSEND_LIST, m_list);
}

BOOL dlg_msgsend::OnInitDialog() {
  CDialog::OnInitDialog();
  g_pSmsComposePage = this;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int c = 0; c < static_cast<int>(std::size(kColumnCaptions)); ++c)
    m_list.InsertColumn(c, kColumnCaptions[c], LVCFMT_CENTER, kColumnWidth);
  return TRUE;
}

void dlg_msgsend::OnOK() {
  CString text;
  if (RunComposer(&text) != IDOK) return;
  dlg_ShortMsgDengDai* queue = QueueWindow();
  while (m_list.GetItemCount() > 0) {
    const CString husband = m_list.GetItemText(0, 0);
    const CString wife = m_list.GetItemText(0, 1);
    const CString number = m_list.GetItemText(0, kNumberColumn);
    // A row that could not be queued stays, with every row below it.
    if (!queue || !queue->EnqueueMessage(husband, wife, number, text)) {
      MessageBox(sms_queue::kMsgOwnConnectionFailed);
      RefreshReminders();
      return;
    }
    m_list.DeleteItem(0);
  }
  OnCancel();
  MessageBox(kMsgQueued);
  RefreshReminders();
}

INT_PTR dlg_msgsend::RunComposer(CString* text) {
  dlg_msg_m composer(this);
  const INT_PTR result = composer.DoModal();
  if (result == IDOK) *text = composer.m_strContent;
  return result;
}

dlg_ShortMsgDengDai* dlg_msgsend::QueueWindow() {
  dlg_main* panel = ZV_Common::Singleton<dlg_main>::InstancePtr();
  return panel ? panel->m_pQueueWindow : nullptr;
}

void dlg_msgsend::RefreshReminders() { RefreshReminderSummary(); }

void dlg_msgsend::OnCancel() { ShowWindow(SW_HIDE); }

// ---- recipients ----

int dlg_msgsend::FindNumber(const CString& number) const {
  for (int r = 0, n = m_list.GetItemCount(); r < n; ++r)
    if (std::strcmp(m_list.GetItemText(r, kNumberColumn).GetString(), number.GetString()) == 0) return r;
  return -1;
}

void dlg_msgsend::AddRow(const CString& husbandName, const CString& wifeName, const CString& number) {
  if (FindNumber(number) >= 0) return;
  const int row = m_list.InsertItem(0, husbandName.GetString());
  if (row < 0) return;
  m_list.SetItemText(row, 1, wifeName.GetString());
  m_list.SetItemText(row, kNumberColumn, number.GetString());
}

void dlg_msgsend::AddRecipients(const CString& husbandName, const CString& wifeName, CString& husbandPhone,
                                CString& wifePhone, const CString& receiver) {
  if (!m_list.GetSafeHwnd()) return;
  // Recipients gathered before the page was closed are not sent any more.
  if (!IsWindowVisible()) m_list.DeleteAllItems();
  husbandPhone.Trim();
  wifePhone.Trim();

  const char* choice = receiver.GetString();
  const bool husband = std::strcmp(choice, kReceiveBoth) == 0 || std::strcmp(choice, kReceiveHusband) == 0;
  const bool wife = std::strcmp(choice, kReceiveBoth) == 0 || std::strcmp(choice, kReceiveWife) == 0;
  if (husband && !husbandPhone.IsEmpty()) AddRow(husbandName, CString(), husbandPhone);
  if (wife && !wifePhone.IsEmpty()) AddRow(CString(), wifeName, wifePhone);
  ShowWindow(SW_SHOW);
}

void dlg_msgsend::RemoveSelected() {
  if (m_list.GetSelectedCount() == 0) {
    MessageBox("没有选定记录!");
    return;
  }
  RemoveSelectedRows(&m_list);
}

void dlg_msgsend::OnRemoveClicked() { RemoveSelected(); }

void dlg_msgsend::OnListRightClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const bool selection = m_list.GetSelectedCount() > 0;
  const UINT command = TrackListMenu(this, IDR_PRINT_LIST_MENU, 0, {{ID_LIST_REMOVE_SELECTED, selection}});
  if (command == ID_LIST_REMOVE_SELECTED) RemoveSelected();
}

void dlg_msgsend::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  SortListByColumn(&m_list, &m_bSortAscending, &m_nSortColumn, click->iSubItem, true);
  *pResult = 0;
}

// ---- showing and hiding ----

void dlg_msgsend::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) {
    InvalidateMainPanel();
    return;
  }
  if (m_bPlaced) return;
  PlaceBesideRightEdge(this, GetParent());
  m_bPlaced = 1;
}
