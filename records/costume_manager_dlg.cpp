// The costume catalogue dialog: the tree built from the costume tree, the
// buttons by the selected depth, and the pick-mode commands. A costume
// tree whose read failed is read again when the dialog opens; when it still
// cannot be read the dialog says so and closes, in either mode: it would
// show, and check names against, an empty catalogue.
#include "records/costume_manager_dlg.h"

#include "app/app_root.h"
#include "controls/list_marks.h"
#include "records/catalogue_writes.h"

namespace {

// The buttons at one depth: add caption (null: unchanged), and whether
// each of add, delete and edit is enabled.
struct ButtonState {
  const char* szAdd;
  bool bAdd;
  bool bDelete;
  bool bEdit;
};
constexpr ButtonState kManageButtons[] = {
    {"添加类别", true, false, false},  // root or nothing
    {"添加区域", true, true, true},    // category
    {"添加服装", true, true, true},    // area
    {"添加服装", true, true, true},    // costume
};

}  // namespace

BEGIN_MESSAGE_MAP(dlg_fuzhuang_m, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_FUZHUANG_TREE, OnTreeSelChanged)
ON_NOTIFY(NM_DBLCLK, IDC_FUZHUANG_TREE, OnTreeDblClk)
ON_BN_CLICKED(IDC_FUZHUANG_ADD, OnAdd)
ON_BN_CLICKED(IDC_FUZHUANG_DELETE, OnDelete)
ON_BN_CLICKED(IDC_FUZHUANG_EDIT, OnEdit)
END_MESSAGE_MAP()

dlg_fuzhuang_m::dlg_fuzhuang_m(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_fuzhuang_m::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FUZHUANG_TREE, m_tree);
  DDX_Control(pDX, IDC_FUZHUANG_ADD, m_add);
  DDX_Control(pDX, IDC_FUZHUANG_DELETE, m_delete);
  DDX_Control(pDX, IDC_FUZHUANG_EDIT, m_edit);
}

BOOL dlg_fuzhuang_m::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_pCostumeTree && !g_pCostumeTree->Follow()) {
    MessageBox(ReadFailedMessage().GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  SetWindowText(m_bPickMode ? "选择服装" : "服装管理");
  if (RQ_Root* root = RQ_Root::InstancePtr()) m_tree.SetImageList(&root->m_icons, TVSIL_NORMAL);
  FillTree();
  // Nothing is selected yet: the picker's buttons say so from the start.
  if (m_bPickMode) ShowPickButtons(kDepthRoot);
  return TRUE;
}

void dlg_fuzhuang_m::ShowTreeAgain() {
  if (g_pCostumeTree) g_pCostumeTree->Load();
  // The chosen item stays chosen (by its category, area and number), the
  // items open stay open; without it, the root.
  const TreeMarks marks = TreeMarks::Read(m_tree);
  m_tree.DeleteAllItems();
  FillTree();
  if (!marks.PutBack(m_tree)) m_tree.SelectItem(m_hRoot);
}

void dlg_fuzhuang_m::FillTree() {
  m_hRoot = m_tree.InsertItem("所有服装", kImageRoot, kImageRoot, TVI_ROOT, TVI_LAST);
  if (g_pCostumeTree) {
    for (const CostumeCategory& category : g_pCostumeTree->m_categories) {
      HTREEITEM c = m_tree.InsertItem(category.strName.GetString(), kImageCategory, kImageCategory, m_hRoot, TVI_LAST);
      for (const CostumeArea& area : category.areas) {
        HTREEITEM a = m_tree.InsertItem(area.strName.GetString(), kImageArea, kImageArea, c, TVI_LAST);
        for (const CostumeItem& item : area.costumes) {
          const int image = kImageCostume + item.nStyle;
          m_tree.InsertItem(item.strNumber.GetString(), image, image, a, TVI_LAST);
        }
      }
    }
  }
  m_tree.Expand(m_hRoot, TVE_EXPAND);
}

int dlg_fuzhuang_m::GetTreeItemDepth(const CTreeCtrl& tree, HTREEITEM item) {
  int depth = 0;
  for (HTREEITEM parent = tree.GetParentItem(item); parent; parent = tree.GetParentItem(parent)) ++depth;
  return depth;
}

int dlg_fuzhuang_m::SelectedDepth() const {
  HTREEITEM selected = m_tree.GetSelectedItem();
  return selected ? GetTreeItemDepth(m_tree, selected) : kDepthRoot;
}

void dlg_fuzhuang_m::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  const int depth = SelectedDepth();
  if (m_bPickMode) {
    ShowPickButtons(depth);
    return;
  }
  if (depth < kDepthRoot || depth > kDepthCostume) return;
  const ButtonState& state = kManageButtons[depth];
  m_add.SetWindowText(state.szAdd);
  m_add.EnableWindow(state.bAdd);
  m_delete.EnableWindow(state.bDelete);
  m_edit.EnableWindow(state.bEdit);
}

void dlg_fuzhuang_m::ShowPickButtons(int depth) {
  m_add.SetWindowText("确定选择");
  m_add.EnableWindow(depth == kDepthCostume);
  m_delete.SetWindowText("未选择");
  m_delete.EnableWindow(TRUE);
  m_edit.ShowWindow(SW_HIDE);
}

// A new item is shown: its parent opens and the item becomes the selection.
void dlg_fuzhuang_m::ShowNewItem(HTREEITEM item) {
  if (!item) return;
  if (HTREEITEM parent = m_tree.GetParentItem(item)) m_tree.Expand(parent, TVE_EXPAND);
  m_tree.SelectItem(item);
  m_tree.EnsureVisible(item);
}

void dlg_fuzhuang_m::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  if (SelectedDepth() != kDepthCostume) return;
  if (m_bPickMode)
    OnAdd();
  else
    OnEdit();
}

void dlg_fuzhuang_m::OnAdd() {
  if (m_bPickMode)
    PickSelected();
  else
    AddToCatalogue(SelectedDepth());
}

void dlg_fuzhuang_m::OnDelete() {
  if (m_bPickMode)
    PickNone();
  else
    DeleteFromCatalogue(SelectedDepth());
}

void dlg_fuzhuang_m::OnEdit() {
  if (!m_bPickMode) EditInCatalogue(SelectedDepth());
}

void dlg_fuzhuang_m::PickSelected() {
  HTREEITEM costume = m_tree.GetSelectedItem();
  if (!costume || GetTreeItemDepth(m_tree, costume) != kDepthCostume) return;
  HTREEITEM area = m_tree.GetParentItem(costume);
  m_strCostumeNo = m_tree.GetItemText(costume);
  m_strArea = m_tree.GetItemText(area);
  m_strCategory = m_tree.GetItemText(m_tree.GetParentItem(area));
  EndDialog(IDOK);
}

void dlg_fuzhuang_m::PickNone() {
  m_strCategory.Empty();
  m_strArea.Empty();
  m_strCostumeNo.Empty();
  EndDialog(IDOK);
}
