// The costume editor: path, style list and number; OK checks the number.
#include "records/costume_edit_dlg.h"

#include <iterator>

#include "records/costume_manager_dlg.h"

namespace {

constexpr const char* kStyleNames[] = {"男式", "女式", "男女通用"};

}  // namespace

dlg_editfuzhuang::dlg_editfuzhuang(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_editfuzhuang::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EDITFUZHUANG_STYLE, m_style);
  DDX_Control(pDX, IDC_EDITFUZHUANG_NUMBER, m_number);
}

BOOL dlg_editfuzhuang::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_EDITFUZHUANG_PATH, m_strPath);
  for (int i = 0; i < static_cast<int>(std::size(kStyleNames)); ++i) m_style.InsertString(i, kStyleNames[i]);
  m_style.SetCurSel(m_nStyle);
  m_number.SetWindowText(m_strNumber.GetString());
  SetWindowText(m_bAdd ? "添加服装" : "编辑服装");
  return TRUE;
}

// A customer record keeps its costumes as blank-separated fields joined by
// "<>", so a number may hold neither, nor the other separators of the
// catalogue's names.
const char* dlg_editfuzhuang::CheckNumber(const CString& number) {
  if (number.GetLength() > kMaxCostumeNumberBytes) return "服装编号过长";
  if (number.GetLength() < kMinCostumeNumberBytes) return "服装编号过短";
  if (dlg_fuzhuang_m::HasForbiddenCharacters(number)) return "非法的服装编号 不能包含 | <> 和 空格 双引号 字符!";
  return nullptr;
}

void dlg_editfuzhuang::OnOK() {
  CString number;
  m_number.GetWindowText(number);
  if (const char* refusal = CheckNumber(number)) {
    MessageBox(refusal);
    return;
  }
  const int style = m_style.GetCurSel();
  m_nStyle = style < 0 ? 0 : style;
  m_strNumber = number;
  EndDialog(IDOK);
}
