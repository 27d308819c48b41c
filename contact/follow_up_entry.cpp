/*
 * Enters a follow-up call for the customer marked in the customer list. The dialog takes the
 * customer's ID from that list when it opens and reads the names again from the database, both
 * then and when storing. On OK it asks about characters that would be lost, stores the call in a
 * transaction and only then shows it in the follow-up list. The stored values travel to that list
 * through the shared g_ColFollowUp array, so ShowStoredCall makes sense only after StoreCall has
 * succeeded.
 */
#include "contact/follow_up_entry.h"

#include <cstdlib>
#include <cstring>

#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/row_as_read.h"
#include "app/user_rights.h"
#include "controls/text_loss.h"
#include "platform/kernel/timeapi.h"

namespace {

constexpr const char* kTimeField = "回访时间";
constexpr const char* kCustomerField = "客户id";
// The customer as the program names it when another program deleted it.
constexpr const char* kWhatCustomer = "这位客户的资料";

}  // namespace

BEGIN_MESSAGE_MAP(dlg_dianhuahuifanginput, CDialog)
END_MESSAGE_MAP()

dlg_dianhuahuifanginput::dlg_dianhuahuifanginput(CWnd* pParent) : CDialog(IDD, pParent) {
  // In the order of g_ColFollowUp: ID, 先生姓名, 小姐姓名, 回访工作员,
  // 回访内容, 客户意见, 回访时间, 备注.
  m_pEditors[1] = &m_husband;
  m_pEditors[2] = &m_wife;
  m_pEditors[3] = &m_caller;
  m_pEditors[4] = &m_content;
  m_pEditors[5] = &m_opinion;
  m_pEditors[7] = &m_remark;
}

void dlg_dianhuahuifanginput::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DIANHUAINPUT_WIFE, m_wife);
  DDX_Control(pDX, IDC_DIANHUAINPUT_HUSBAND, m_husband);
  DDX_Control(pDX, IDC_DIANHUAINPUT_OPINION, m_opinion);
  DDX_Control(pDX, IDC_DIANHUAINPUT_CONTENT, m_content);
  DDX_Control(pDX, IDC_DIANHUAINPUT_CALLER, m_caller);
  DDX_Control(pDX, IDC_DIANHUAINPUT_REMARK, m_remark);
}

BOOL dlg_dianhuahuifanginput::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_pCustomerList && ::IsWindow(g_pCustomerList->GetSafeHwnd())) {
    // The selection mark is -1 when no row is marked; the customer ID then stays empty and the
    // names stay blank.
    const int row = g_pCustomerList->GetSelectionMark();
    if (row >= 0) {
      m_strCustomerId = g_pCustomerList->GetItemText(row, 0);
      m_husband.SetWindowText(g_pCustomerList->GetItemText(row, 2));
      m_wife.SetWindowText(g_pCustomerList->GetItemText(row, 3));
    }
  }
  m_caller.SetWindowText(g_szUserName);
  // The list may be older than the database, so the names just copied from it are replaced by the
  // stored ones. EndDialog called from here closes the dialog before it is shown.
  switch (ReadCustomerNames()) {
    case StoreResult::Stored:
      break;
    case StoreResult::CustomerGone:
      TellDeletedElsewhere(this, kWhatCustomer, false);
      EndDialog(IDCANCEL);
      break;
    case StoreResult::Failed:
      MessageBox(DbFailureMessage(g_pDb, "读取记录失败!").GetString());
      EndDialog(IDCANCEL);
      break;
  }
  return TRUE;
}

// Stored means here that nothing stands in the way, which includes having no database or no
// customer ID to look up. The names go straight into the edit controls, where StoreCall picks them
// up.
dlg_dianhuahuifanginput::StoreResult dlg_dianhuahuifanginput::ReadCustomerNames() {
  if (!g_pDb || m_strCustomerId.IsEmpty()) return StoreResult::Stored;
  if (!FormatSql("select 先生姓名,小姐姓名 from list where ID=%ld", std::atol(m_strCustomerId.GetString())))
    return StoreResult::Failed;
  g_pDb->Query(g_szSql);
  if (!g_pDb->LastSucceeded()) return StoreResult::Failed;
  // Looked at only after the query is known to have succeeded, or a failed read would pass for a
  // deleted customer.
  if (g_pDb->GetRecordCount() <= 0) return StoreResult::CustomerGone;
  CString husband, wife;
  g_pDb->GetFieldString("先生姓名", &husband);
  g_pDb->GetFieldString("小姐姓名", &wife);
  m_husband.SetWindowText(husband);
  m_wife.SetWindowText(wife);
  return StoreResult::Stored;
}

dlg_dianhuahuifanginput::StoreResult dlg_dianhuahuifanginput::StoreCall() {
  if (!g_pDb) return StoreResult::Failed;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return StoreResult::Failed;
  // The customer as stored now, under the write lock the call is stored
  // with: its names go with the call, and a deleted customer gets none.
  const StoreResult customer = ReadCustomerNames();
  if (customer != StoreResult::Stored) return customer;
  // AddRecord is given no table name; this query opens the table the record goes into, and one row
  // is enough for that.
  g_pDb->Query("select top 1 * from 电话回访");
  int n = 0;
  auto append = [&n](const char* field, const CString& value) {
    std::strncpy(g_SqlFieldNames[n], field, kSqlFieldNameSize - 1);
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    g_SqlFieldNames[n][kSqlFieldNameSize - 1] = '\0';
    g_SqlValues[n] = value;
    ++n;
  };
  for (int i = 0; i < kColFollowUpCount; ++i) {
    // ID and 回访时间 have no edit control. The ID is left out of the insert, and the time is appended
    // below from the clock.
    if (!m_pEditors[i]) continue;
    CString text;
    m_pEditors[i]->GetWindowText(text);
    append(g_ColFollowUp[i].szField, text);
  }
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString stamp;
  // Two digits at least, so 9:05 in the morning becomes 09:05:00.
  stamp.Format("%.2d-%.2d-%.2d %.2d:%.2d:%.2d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond);
  append(kTimeField, stamp);
  append(kCustomerField, m_strCustomerId);
  g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n);
  if (!g_pDb->LastSucceeded()) return StoreResult::Failed;
  // Read back while the new record is still the current one, to get its values as the database
  // holds them, the ID included. They wait in a local array, so a failed commit leaves
  // g_ColFollowUp as it was.
  CString stored[kColFollowUpCount];
  for (int i = 0; i < kColFollowUpCount; ++i) g_pDb->GetFieldString(g_ColFollowUp[i].szField, &stored[i]);
  if (!transaction.Commit()) return StoreResult::Failed;
  for (int i = 0; i < kColFollowUpCount; ++i) g_ColFollowUp[i].strValue = stored[i];
  return StoreResult::Stored;
}

// The call is stored by now, so a follow-up list that is not open is no error. The new row goes in
// at the top.
void dlg_dianhuahuifanginput::ShowStoredCall() {
  if (!g_pFollowUpList || !::IsWindow(g_pFollowUpList->GetSafeHwnd())) return;
  if (g_pFollowUpList->InsertItem(0, "") < 0) return;
  for (int i = 0; i < kColFollowUpCount; ++i) g_pFollowUpList->SetItemText(0, i, g_ColFollowUp[i].strValue);
}

void dlg_dianhuahuifanginput::OnOK() {
  // Characters the code page cannot hold would be stored as "?": the user
  // decides.
  std::vector<StoredTextField> fields;
  for (int i = 0; i < kColFollowUpCount; ++i)
    if (m_pEditors[i]) fields.push_back({m_pEditors[i]->GetSafeHwnd(), g_ColFollowUp[i].szCaption});
  // Asked before StoreCall opens its transaction, so the write lock is not held while the user
  // thinks it over.
  if (!ConfirmTextLoss(this, fields)) return;
  // Anything but Stored returns without closing the dialog, so the typed text stays for another
  // try.
  switch (StoreCall()) {
    case StoreResult::Stored:
      break;
    case StoreResult::CustomerGone:
      TellDeletedElsewhere(this, kWhatCustomer);
      return;
    case StoreResult::Failed:
      MessageBox(DbFailureMessage(g_pDb, "保存失败!").GetString());
      return;
  }
  ShowStoredCall();
  CDialog::OnOK();
}
