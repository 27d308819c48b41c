#include "contact/follow_up_entry.h"

#include <cstring>

#include "app/db_manager.h"
#include "app/page_globals.h"
#include "app/user_rights.h"
#include "controls/text_loss.h"
#include "platform/kernel/timeapi.h"

namespace {

constexpr const char* kTimeField = "回访时间";
constexpr const char* kCustomerField = "客户id";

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
    const int row = g_pCustomerList->GetSelectionMark();
    if (row >= 0) {
      m_husband.SetWindowText(g_pCustomerList->GetItemText(row, 2));
      m_wife.SetWindowText(g_pCustomerList->GetItemText(row, 3));
    }
  }
  m_caller.SetWindowText(g_szUserName);
  return TRUE;
}

bool dlg_dianhuahuifanginput::StoreCall() {
  if (!g_pDb) return false;
  g_pDb->Query("select top 1 * from 电话回访");
  int n = 0;
  auto append = [&n](const char* field, const CString& value) {
    std::strncpy(g_SqlFieldNames[n], field, kSqlFieldNameSize - 1);
    g_SqlFieldNames[n][kSqlFieldNameSize - 1] = '\0';
    g_SqlValues[n] = value;
    ++n;
  };
  for (int i = 0; i < kColFollowUpCount; ++i) {
    if (!m_pEditors[i]) continue;
    CString text;
    m_pEditors[i]->GetWindowText(text);
    append(g_ColFollowUp[i].szField, text);
  }
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString stamp;
  stamp.Format("%.2d-%.2d-%.2d %.2d:%.2d:%.2d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond);
  append(kTimeField, stamp);
  CString customer;
  if (g_pCustomerList && ::IsWindow(g_pCustomerList->GetSafeHwnd())) {
    const int row = g_pCustomerList->GetSelectionMark();
    if (row >= 0) customer = g_pCustomerList->GetItemText(row, 0);
  }
  append(kCustomerField, customer);
  g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, n);
  return g_pDb->LastSucceeded();
}

void dlg_dianhuahuifanginput::ShowStoredCall() {
  if (!g_pFollowUpList || !::IsWindow(g_pFollowUpList->GetSafeHwnd())) return;
  if (g_pFollowUpList->InsertItem(0, "") < 0) return;
  for (int i = 0; i < kColFollowUpCount; ++i) {
    g_pDb->GetFieldString(g_ColFollowUp[i].szField, &g_ColFollowUp[i].strValue);
    g_pFollowUpList->SetItemText(0, i, g_ColFollowUp[i].strValue);
  }
}

void dlg_dianhuahuifanginput::OnOK() {
  // Characters the code page cannot hold would be stored as "?": the user
  // decides.
  std::vector<StoredTextField> fields;
  for (int i = 0; i < kColFollowUpCount; ++i)
    if (m_pEditors[i]) fields.push_back({m_pEditors[i]->GetSafeHwnd(), g_ColFollowUp[i].szCaption});
  if (!ConfirmTextLoss(this, fields)) return;
  if (!StoreCall()) {
    MessageBox("保存失败!");
    return;
  }
  ShowStoredCall();
  CDialog::OnOK();
}
