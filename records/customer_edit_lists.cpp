// The customer-record edit dialog's line editing: the package-line editor
// behind the grid's add and edit, the costume list (menu, add, edit,
// delete) and the wedding costume's picker.
#include <list>

#include "app/res/commands_ids.h"
#include "app/text_utils.h"
#include "controls/page_helpers.h"
#include "records/costume_line_dlg.h"
#include "records/costume_manager_dlg.h"
#include "records/customer_edit_dlg.h"
#include "records/customer_edit_dlg_internal.h"
#include "records/package_line_dlg.h"

using namespace editlist;

namespace {

// The product text of a grid row: name, blank, "×", blank, quantity.
CString ProductText(const PackageContentLine& line) {
  CString text;
  text.Format("%s × %s", line.strName.GetString(), line.strQuantity.GetString());
  return text;
}

// The name and quantity of a product text made by ProductText; false when
// it does not split at blanks into exactly name, "×" and quantity.
bool SplitProductText(const CString& text, PackageContentLine* line) {
  std::list<CString> words;
  SplitString(text, " ", words);
  if (words.size() != 3) return false;
  auto it = words.begin();
  line->strName = *it++;
  if (*it++ != "×") return false;
  line->strQuantity = *it;
  return true;
}

// A line id that marks the editor's edit mode; any non-zero id does.
constexpr int kEditedLineId = 10;

}  // namespace

void dlg_editlist::AddProductRow() {
  if (m_grid.GetRowCount() >= kMaxGridRows) return;
  dlg_taoxiedit editor(this);
  if (editor.DoModal() != IDOK) return;
  ReadGridRows();
  PackageRow row;
  row.strProduct = ProductText(editor.m_line);
  row.strDate = kNotEntered;
  m_gridRows.push_back(row);
  ShowGridRows();
}

void dlg_editlist::EditSelectedGridRow() {
  if (m_grid.GetSelectedCount() != 1) {
    MessageBox("请先选择唯一的一条套系内容");
    return;
  }
  const int row = m_grid.GetFirstSelectedRow();
  dlg_taoxiedit editor(this);
  editor.m_line.nId = kEditedLineId;
  editor.m_bPhotoLine = row == 0;
  if (!SplitProductText(CString(m_grid.GetCellText(row, 1)), &editor.m_line)) return;
  if (editor.DoModal() != IDOK) return;
  m_grid.SetCellText(row, 1, CStringW(ProductText(editor.m_line).GetString()));
  m_grid.UpdateLayout();
}

void dlg_editlist::OnCostumeListRClick(NMHDR*, LRESULT* pResult) {
  OnCostumeListMenu();
  *pResult = 0;
}

void dlg_editlist::OnCostumeListDblClk(NMHDR*, LRESULT* pResult) {
  EditSelectedCostume();
  *pResult = 0;
}

void dlg_editlist::OnCostumeListMenu() {
  const int selected = static_cast<int>(m_costumes.GetSelectedCount());
  SetForegroundWindow();
  const UINT command = TrackListMenu(this, IDR_COSTUME_MENU, kMenuPopup,
                                     {{ID_LIST_ADD, m_costumes.GetItemCount() < kMaxCostumeRows},
                                      {ID_LIST_EDIT, selected == 1},
                                      {ID_LIST_DELETE_SELECTED, selected > 0}});
  switch (command) {
    case ID_LIST_ADD:
      AddCostume();
      break;
    case ID_LIST_EDIT:
      EditSelectedCostume();
      break;
    case ID_LIST_DELETE_SELECTED:
      DeleteSelectedCostumes();
      break;
    default:
      break;
  }
  PostMessage(WM_NULL);
}

int dlg_editlist::FindCostumeNumber(const CString& number, int except) {
  for (int r = 0; r < m_costumes.GetItemCount(); ++r)
    if (r != except && m_costumes.GetItemText(r, 3) == number) return r;
  return -1;
}

void dlg_editlist::AddCostume() {
  dlg_Edit_FuZhuangByI editor(this);
  editor.m_strSets = "1";
  if (editor.DoModal() != IDOK) return;
  if (FindCostumeNumber(editor.m_strNumber, -1) >= 0) {
    MessageBox("添加失败,编号重复!");
    return;
  }
  const int row = m_costumes.InsertItem(0, editor.m_strCategory.GetString());
  m_costumes.SetItemText(row, 1, editor.m_strSets.GetString());
  m_costumes.SetItemText(row, 2, editor.m_strArea.GetString());
  m_costumes.SetItemText(row, 3, editor.m_strNumber.GetString());
}

void dlg_editlist::EditSelectedCostume() {
  // The one selected row: the selection mark can point at another row
  // once rows above it were deleted or added.
  if (m_costumes.GetSelectedCount() != 1) return;
  const int row = m_costumes.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  dlg_Edit_FuZhuangByI editor(this);
  editor.m_strCategory = m_costumes.GetItemText(row, 0);
  editor.m_strSets = m_costumes.GetItemText(row, 1);
  editor.m_strArea = m_costumes.GetItemText(row, 2);
  editor.m_strNumber = m_costumes.GetItemText(row, 3);
  if (editor.DoModal() != IDOK) return;
  if (FindCostumeNumber(editor.m_strNumber, row) >= 0) {
    MessageBox("修改失败,编号重复!");
    return;
  }
  m_costumes.SetItemText(row, 0, editor.m_strCategory.GetString());
  m_costumes.SetItemText(row, 1, editor.m_strSets.GetString());
  m_costumes.SetItemText(row, 2, editor.m_strArea.GetString());
  m_costumes.SetItemText(row, 3, editor.m_strNumber.GetString());
}

void dlg_editlist::DeleteSelectedCostumes() { RemoveSelectedRows(&m_costumes); }

void dlg_editlist::OnWeddingCostume() {
  dlg_fuzhuang_m picker(this);
  picker.m_bPickMode = 1;
  if (picker.DoModal() != IDOK) return;
  SetDlgItemText(IDC_EDITLIST_WEDDING_COSTUME,
                 picker.m_strCostumeNo.IsEmpty() ? kNotEntered : picker.m_strCostumeNo.GetString());
  FitControlsToTexts();
}
