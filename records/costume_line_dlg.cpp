// The costume-line editor: filling its fields, the costume picker behind
// "变更服装信息", and the two refusals of OK.
#include "records/costume_line_dlg.h"

#include "records/costume_manager_dlg.h"

// Shows the caller's four strings, lets the picker replace category, area and number together, and
// copies the fields back on OK; the sets are typed by hand.
BEGIN_MESSAGE_MAP(dlg_Edit_FuZhuangByI, CDialog)
ON_BN_CLICKED(IDC_FUZHUANGBYI_CHANGE, OnChangeCostume)
END_MESSAGE_MAP()

dlg_Edit_FuZhuangByI::dlg_Edit_FuZhuangByI(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_Edit_FuZhuangByI::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FUZHUANGBYI_CATEGORY, m_category);
  DDX_Control(pDX, IDC_FUZHUANGBYI_AREA, m_area);
  DDX_Control(pDX, IDC_FUZHUANGBYI_NUMBER, m_number);
  DDX_Control(pDX, IDC_FUZHUANGBYI_SETS, m_sets);
  DDX_Text(pDX, IDC_FUZHUANGBYI_SETS, m_strSetsInput);
  DDV_MaxChars(pDX, m_strSetsInput, kMaxCostumeSetsChars);
}

BOOL dlg_Edit_FuZhuangByI::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must follow the base call: its data exchange writes m_strSetsInput, not m_strSets, into this
  // edit.
  m_sets.SetWindowText(m_strSets.GetString());
  m_category.SetWindowText(m_strCategory.GetString());
  m_area.SetWindowText(m_strArea.GetString());
  m_number.SetWindowText(m_strNumber.GetString());
  SetWindowText(m_strNumber.IsEmpty() ? "添加服装" : "编辑服装");
  return TRUE;
}

void dlg_Edit_FuZhuangByI::OnChangeCostume() {
  dlg_fuzhuang_m picker(this);
  picker.m_bPickMode = 1;
  // A choice of none also ends with IDOK, with three empty names; the fields are then cleared and
  // OnOK refuses the line.
  if (picker.DoModal() != IDOK) return;
  m_category.SetWindowText(picker.m_strCategory.GetString());
  m_area.SetWindowText(picker.m_strArea.GetString());
  m_number.SetWindowText(picker.m_strCostumeNo.GetString());
}

// The members are overwritten before the checks, so after a refused OK followed by a cancel they
// hold the typed values.
void dlg_Edit_FuZhuangByI::OnOK() {
  m_sets.GetWindowText(m_strSets);
  m_category.GetWindowText(m_strCategory);
  m_area.GetWindowText(m_strArea);
  m_number.GetWindowText(m_strNumber);
  if (m_strSets.IsEmpty()) {
    MessageBox("请输入套数");
    return;
  }
  if (m_strNumber.IsEmpty()) {
    MessageBox("请输入服装信息");
    return;
  }
  CDialog::OnOK();
}
