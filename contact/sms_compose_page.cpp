// Compiled alone: file-local names it shares with another file of its folder.
#include "contact/sms_compose_page.h"

#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/db_manager.h"
#include "app/frame/main_panel.h"
#include "app/page_globals.h"
#include "app/res/reports_ids.h"
#include "controls/list_helpers.h"
#include "contact/sms_queue_window.h"
#include "contact/sms_queue_window_internal.h"
#include "contact/sms_templates.h"
#include "controls/page_helpers.h"
#include "controls/running_work.h"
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
constexpr const char* kSendingWork = "正在提交短信到发送队列";

}  // namespace

BEGIN_MESSAGE_MAP(dlg_msgsend, CDialog)
ON_WM_SHOWWINDOW()
ON_BN_CLICKED(IDC_MSGSEND_DELETE, OnRemoveClicked)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_MSGSEND_LIST, OnColumnClick)
ON_NOTIFY(NM_RCLICK, IDC_MSGSEND_LIST, OnListRightClick)
ON_NOTIFY(LVN_DELETEITEM, IDC_MSGSEND_LIST, OnListDeleteItem)
ON_NOTIFY(LVN_DELETEALLITEMS, IDC_MSGSEND_LIST, OnListDeleteAllItems)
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
  // The page's rows, the composer and the store are one work until the
  // outcome is told: a close, a compaction or a second 发送 let in
  // meanwhile waits for it or is refused (controls/running_work.h).
  RunningWork work(kSendingWork);
  if (!work.AdmittedOrSaid(m_hWnd)) return;
  // A second 发送 through the composer's loop or a box's.
  if (m_bSending) {
    MessageBox(RunningWork::RefusalText());
    return;
  }
  m_bSending = true;
  SendToEveryRow();
  m_bSending = false;
}

void dlg_msgsend::SendToEveryRow() {
  CString text;
  if (RunComposer(&text) != IDOK) return;
  std::vector<SmsRecipient> recipients;
  recipients.reserve(static_cast<size_t>(m_list.GetItemCount()));
  for (int r = 0, n = m_list.GetItemCount(); r < n; ++r)
    recipients.push_back({m_list.GetItemText(r, 0), m_list.GetItemText(r, 1), m_list.GetItemText(r, kNumberColumn)});
  dlg_ShortMsgDengDai* queue = QueueWindow();
  CString failure = sms_queue::kMsgOwnConnectionFailed;
  bool queued = recipients.empty();
  if (!queued && queue) {
    const BOOL wasEnabled = IsWindowEnabled();
    if (wasEnabled) EnableWindow(FALSE);
    queued = queue->EnqueueMessages(recipients, text, &failure);
    if (wasEnabled) EnableWindow(TRUE);
  }
  if (!queued) {
    // Nothing was queued: every row stays for another try.
    MessageBox(failure);
    RefreshReminders();
    return;
  }
  m_list.DeleteAllItems();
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

void dlg_msgsend::AddRow(const CString& husbandName, const CString& wifeName, const CString& number) {
  if (Lists(number)) return;
  const int row = m_list.InsertItem(0, husbandName.GetString());
  if (row < 0) return;
  m_list.SetItemText(row, 1, wifeName.GetString());
  m_list.SetItemText(row, kNumberColumn, number.GetString());
  m_numbers.insert(number.GetString());
}

void dlg_msgsend::OnListDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
  // Told before the row goes: its number is still there to read.
  const auto* item = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  m_numbers.erase(m_list.GetItemText(item->iItem, kNumberColumn).GetString());
  *pResult = 0;
}

void dlg_msgsend::OnListDeleteAllItems(NMHDR*, LRESULT* pResult) {
  m_numbers.clear();
  *pResult = TRUE;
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
  // Shown as the print list is: the active window, also when it was
  // already open behind the list the user picked from.
  ShowWindow(SW_SHOWNORMAL);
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

// ---- the pages' hand-off ----

namespace {

constexpr const char* kCouplesNotRead = "读取记录失败，没有添加任何号码!";

struct Couple {
  CString husband, wife, husbandPhone, wifePhone, receiver;
};

// A list row's record ID: a positive decimal number, else 0.
long RecordIdOf(const CString& text) {
  long id = 0;
  return sms_queue::ParseRowId(text, &id) ? id : 0;
}

// The couples of the records, by ID; false, with none, when a statement
// failed: the records are handed over all or not at all.
bool ReadCouples(const std::vector<long>& ids, const SmsPartnerFields& fields,
                 std::unordered_map<long, Couple>* couples) {
  if (!g_pDb) return false;
  std::string prefix = std::string("SELECT ID,先生姓名,小姐姓名,") + fields.husbandPhone + "," + fields.wifePhone;
  if (fields.receiver) prefix += std::string(",") + fields.receiver;
  prefix += std::string(" FROM ") + fields.table + " WHERE ";
  for (const std::string& statement : sms_queue::IdListStatements(prefix, ids)) {
    g_pDb->Query(statement.c_str());
    if (!g_pDb->LastSucceeded()) {
      couples->clear();
      return false;
    }
    for (int n = g_pDb->GetRecordCount(); n > 0; --n, g_pDb->MoveNext()) {
      CString idText;
      g_pDb->GetFieldString("ID", &idText);
      const long id = RecordIdOf(idText);
      if (id <= 0) continue;
      Couple& couple = (*couples)[id];
      g_pDb->GetFieldString("先生姓名", &couple.husband);
      g_pDb->GetFieldString("小姐姓名", &couple.wife);
      g_pDb->GetFieldString(fields.husbandPhone, &couple.husbandPhone);
      g_pDb->GetFieldString(fields.wifePhone, &couple.wifePhone);
      couple.receiver = kReceiveBoth;
      if (fields.receiver) g_pDb->GetFieldString(fields.receiver, &couple.receiver);
    }
  }
  return true;
}

}  // namespace

bool AddSelectedToSmsPage(CListCtrl* list, int idColumn, const SmsPartnerFields& fields) {
  if (!list || !list->GetSafeHwnd()) return false;
  // The selected rows from the top, with their records' IDs (0: none).
  std::vector<std::pair<int, long>> rows;
  std::vector<long> ids;
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    const long id = RecordIdOf(list->GetItemText(row, idColumn));
    rows.emplace_back(row, id);
    if (id > 0) ids.push_back(id);
  }
  if (rows.empty()) return true;
  std::unordered_map<long, Couple> couples;
  if (!ids.empty() && !ReadCouples(ids, fields, &couples)) {
    // Nobody is added, and the rows stay selected for another try.
    AfxMessageBox(DbFailureMessage(g_pDb, kCouplesNotRead), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The rows are let go and the list takes the focus of its window before
  // the page shows: the page comes up over the list as the active window.
  // (The focus given to the list afterwards would activate the list's
  // window again and leave the page inactive behind the keys.)
  for (const auto& selected : rows) DeselectRow(list, selected.first);
  list->SetFocus();
  for (const auto& selected : rows) {
    const long id = selected.second;
    auto found = id > 0 ? couples.find(id) : couples.end();
    if (found == couples.end() || !g_pSmsComposePage) continue;
    CString husbandPhone = found->second.husbandPhone, wifePhone = found->second.wifePhone;
    g_pSmsComposePage->AddRecipients(found->second.husband, found->second.wife, husbandPhone, wifePhone,
                                     found->second.receiver);
  }
  return true;
}
