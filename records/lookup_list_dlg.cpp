// The lookup-list dialog: its title from the opener and the list editor
// over the client area.
#include "records/lookup_list_dlg.h"

namespace {

// Margin around the editor, in pixels.
constexpr int kEditorMargin = 10;

}  // namespace

dlg_kehulaiyuan::dlg_kehulaiyuan(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL dlg_kehulaiyuan::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  m_editor.m_nList = kStaffListSources + m_nSelector;
  m_editor.Create(dlg_menshi::IDD, this);
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(kEditorMargin, kEditorMargin);
  m_editor.MoveWindow(&area);
  m_editor.ShowWindow(SW_SHOW);
  return TRUE;
}
