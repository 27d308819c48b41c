// The package-line editor: its two modes, the product picker behind "..."
// and the checks of the name and the quantity.
#include "records/package_line_dlg.h"

#include <cstring>

#include "records/product_picker_dlg.h"

BEGIN_MESSAGE_MAP(dlg_taoxiedit, CDialog)
ON_BN_CLICKED(IDC_TAOXIEDIT_PICK, OnPickProduct)
END_MESSAGE_MAP()

dlg_taoxiedit::dlg_taoxiedit(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_taoxiedit::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAOXIEDIT_QUANTITY, m_quantity);
  DDX_Control(pDX, IDC_TAOXIEDIT_NAME, m_name);
  DDX_Control(pDX, IDOK, m_ok);
  DDX_Control(pDX, IDC_TAOXIEDIT_PICK, m_pick);
}

BOOL dlg_taoxiedit::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_line.nId != 0) {
    if (m_bPhotoLine) m_name.EnableWindow(FALSE);
    m_ok.SetWindowText("(&K)确认修改");
    SetWindowText("修改套系内容");
    m_name.SetWindowText(m_line.strName.GetString());
    m_quantity.SetWindowText(m_line.strQuantity.GetString());
  } else {
    m_ok.SetWindowText("(&K)确认添加");
    SetWindowText("添加套系内容");
  }
  return TRUE;
}

void dlg_taoxiedit::OnPickProduct() {
  dlg_cptree picker(this);
  if (picker.DoModal() == IDOK) m_name.SetWindowText(picker.m_strProduct.GetString());
}

// The stored package texts separate fields with '|', rows with "<>" and
// name from quantity with blanks, so a name may hold none of them.
const char* dlg_taoxiedit::CheckLine(const CString& name, const CString& quantity) {
  if (name.Find('|') >= 0 || name.Find("<>") >= 0 || name.Find(' ') >= 0) return "名称不能包含 | < > 和空格字符!";
  const int nameBytes = name.GetLength();
  const int quantityBytes = quantity.GetLength();
  if (nameBytes < 1 || nameBytes > kMaxLineNameBytes || quantityBytes < 1 || quantityBytes > kMaxLineQuantityBytes)
    return "请认真输入每一项！";
  return nullptr;
}

void dlg_taoxiedit::OnOK() {
  m_name.GetWindowText(m_line.strName);
  m_quantity.GetWindowText(m_line.strQuantity);
  if (const char* refusal = CheckLine(m_line.strName, m_line.strQuantity)) {
    MessageBox(refusal);
    return;
  }
  EndDialog(IDOK);
}
