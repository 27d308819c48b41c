// The lookup-list dialog: its title from the opener and the list editor
// over the client area. A list whose read failed is read again first; when
// it still cannot be read the dialog says so and closes.
#include "records/lookup_list_dlg.h"

#include <algorithm>

#include "app/page_globals.h"
#include "records/catalogue_writes.h"

namespace {

// Margin around the editor, in pixels.
constexpr int kEditorMargin = 10;

}  // namespace

dlg_kehulaiyuan::dlg_kehulaiyuan(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL dlg_kehulaiyuan::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  m_editor.m_nList = kStaffListSources + m_nSelector;
  if (!FollowStaffLists(g_pStaffLists, m_editor.m_nList, m_editor.m_nList)) {
    MessageBox(ReadFailedMessage().GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_editor.Create(dlg_menshi::IDD, this);
  FitEditor();
  CRect area;
  GetClientRect(&area);
  area.DeflateRect(kEditorMargin, kEditorMargin);
  m_editor.MoveWindow(&area);
  m_editor.ShowWindow(SW_SHOW);
  return TRUE;
}

// The dialog's template is smaller than the editor's, whose buttons would
// then lie outside the window: the dialog grows until the editor, as its
// own template makes it, fits within the margins, and stays centred.
void dlg_kehulaiyuan::FitEditor() {
  CRect editor, client, window;
  m_editor.GetWindowRect(&editor);
  GetClientRect(&client);
  const int wider = editor.Width() + 2 * kEditorMargin - client.Width();
  const int taller = editor.Height() + 2 * kEditorMargin - client.Height();
  if (wider <= 0 && taller <= 0) return;
  GetWindowRect(&window);
  window.right += std::max(wider, 0);
  window.bottom += std::max(taller, 0);
  MoveWindow(&window, FALSE);
  CenterWindow();
}
