// The product picker: showing the catalogue, the buttons by selection, and
// adding, renaming and deleting types and products through the catalogue.
// A catalogue that cannot be read is said so, and the picker closes: what
// it would show and check names against is not what is stored.
#include "records/product_picker_dlg.h"

#include "controls/dlg_input.h"
#include "controls/list_marks.h"
#include "records/catalogue_writes.h"
#include "records/product_catalog.h"

BEGIN_MESSAGE_MAP(dlg_cptree, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_CPTREE_TREE, OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, IDC_CPTREE_TREE, OnTreeClick)
ON_BN_CLICKED(IDC_CPTREE_ADD, OnAdd)
ON_BN_CLICKED(IDC_CPTREE_EDIT, OnEdit)
ON_BN_CLICKED(IDC_CPTREE_DELETE, OnDelete)
END_MESSAGE_MAP()

dlg_cptree::dlg_cptree(CWnd* pParent) : CDialog(IDD, pParent) {}

void dlg_cptree::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CPTREE_TREE, m_tree);
}

BOOL dlg_cptree::OnInitDialog() {
  CDialog::OnInitDialog();
  if (g_ProductCatalog.Load().ReadFailed()) {
    MessageBox(ReadFailedMessage().GetString());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillTree();
  UpdateButtons();
  return TRUE;
}

void dlg_cptree::FillTree() {
  m_tree.DeleteAllItems();
  for (const ProductType& type : g_ProductCatalog.m_types) {
    HTREEITEM typeItem = m_tree.InsertItem(type.strName.GetString(), TVI_ROOT, TVI_LAST);
    for (const Product& product : type.products) m_tree.InsertItem(product.strName.GetString(), typeItem, TVI_LAST);
  }
}

int dlg_cptree::GetItemDepth(HTREEITEM item) const {
  int depth = 0;
  for (HTREEITEM parent = m_tree.GetParentItem(item); parent; parent = m_tree.GetParentItem(parent)) ++depth;
  return depth;
}

int dlg_cptree::GetSelectionKind() const {
  HTREEITEM selected = m_tree.GetSelectedItem();
  if (!selected) return kNothing;
  return GetItemDepth(selected) == 0 ? kTypeItem : kProductItem;
}

void dlg_cptree::UpdateButtons() {
  for (int id : {IDC_CPTREE_ADD, IDC_CPTREE_EDIT, IDC_CPTREE_DELETE}) GetDlgItem(id)->ShowWindow(SW_SHOW);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  switch (GetSelectionKind()) {
    case kNothing:
      SetDlgItemText(IDC_CPTREE_ADD, "添加分类");
      GetDlgItem(IDC_CPTREE_EDIT)->ShowWindow(SW_HIDE);
      GetDlgItem(IDC_CPTREE_DELETE)->ShowWindow(SW_HIDE);
      break;
    case kProductItem:
      GetDlgItem(IDOK)->EnableWindow(TRUE);
      [[fallthrough]];
    default:
      SetDlgItemText(IDC_CPTREE_ADD, "添加产品");
      SetDlgItemText(IDC_CPTREE_EDIT, "编辑选定");
      SetDlgItemText(IDC_CPTREE_DELETE, "删除选定");
      break;
  }
}

void dlg_cptree::OnTreeSelChanged(NMHDR*, LRESULT* pResult) {
  UpdateButtons();
  *pResult = 0;
}

// The click clears the selection first; the tree then selects the clicked
// item, if any, so a click on empty space leaves nothing selected.
void dlg_cptree::OnTreeClick(NMHDR*, LRESULT* pResult) {
  m_tree.SelectItem(nullptr);
  UpdateButtons();
  *pResult = 0;
}

bool dlg_cptree::AskName(const CString& title, const CString& prompt, const CString& okText, const CString& initial,
                         CString* name) {
  dlg_input input(this);
  input.m_request.strTitle = title;
  input.m_request.strText[0] = prompt;
  input.m_request.strText[2] = okText;
  input.m_request.strValue[0] = initial;
  if (input.DoModal() != IDOK) return false;
  *name = input.m_request.strText[0];
  name->Trim();
  return true;
}

void dlg_cptree::OnAdd() {
  const int kind = GetSelectionKind();
  const unsigned reads = g_ProductCatalog.Reads();
  CString name, refusal;
  if (kind == kNothing) {
    if (!AskName("添加产品类型", "产品类型", "(&O)添加", CString(), &name)) return;
    if (name.IsEmpty()) {
      MessageBox("产品类型不能为空");
      return;
    }
    refusal = g_ProductCatalog.AddType(name);
    if (refusal.IsEmpty()) ShowNewItem(m_tree.InsertItem(name.GetString(), TVI_ROOT, TVI_LAST));
  } else {
    HTREEITEM typeItem = m_tree.GetSelectedItem();
    if (kind == kProductItem) typeItem = m_tree.GetParentItem(typeItem);
    const CString typeName = m_tree.GetItemText(typeItem);
    CString title;
    title.Format("添加产品到 %s", typeName.GetString());
    if (!AskName(title, "产品名称", "(&O)添加", CString(), &name)) return;
    if (name.IsEmpty()) {
      MessageBox("产品名称不能为空");
      return;
    }
    refusal = g_ProductCatalog.AddProduct(typeName, name);
    if (refusal.IsEmpty()) ShowNewItem(m_tree.InsertItem(name.GetString(), typeItem, TVI_LAST));
  }
  // Another program's change was found: the tree shows the catalogue as
  // read again.
  if (g_ProductCatalog.Reads() != reads) ShowCatalogueAgain();
  if (!refusal.IsEmpty()) MessageBox(refusal.GetString());
}

void dlg_cptree::ShowCatalogueAgain() {
  // The chosen type or product stays chosen (by its names), the types open
  // stay open, the first one in view in view.
  const TreeMarks marks = TreeMarks::Read(m_tree);
  FillTree();
  marks.PutBack(m_tree);
  UpdateButtons();
}

// A new item is shown: its type opens and the item becomes the selection.
void dlg_cptree::ShowNewItem(HTREEITEM item) {
  if (!item) return;
  if (HTREEITEM parent = m_tree.GetParentItem(item)) m_tree.Expand(parent, TVE_EXPAND);
  m_tree.SelectItem(item);
  m_tree.EnsureVisible(item);
}

void dlg_cptree::OnEdit() {
  const int kind = GetSelectionKind();
  if (kind == kNothing) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  const CString oldName = m_tree.GetItemText(item);
  const bool product = kind == kProductItem;
  CString title;
  title.Format(product ? "编辑产品 %s" : "编辑产品类型 %s", oldName.GetString());
  CString name;
  if (!AskName(title, product ? "产品名称" : "产品类型", "(&O)修改", oldName, &name)) return;
  if (name.IsEmpty()) {
    MessageBox(product ? "产品名称不能为空" : "产品类型不能为空");
    return;
  }
  if (name == oldName) return;
  const unsigned reads = g_ProductCatalog.Reads();
  const CString refusal = product ? g_ProductCatalog.RenameProduct(m_tree.GetItemText(m_tree.GetParentItem(item)),
                                                                   oldName, name, this)
                                  : g_ProductCatalog.RenameType(oldName, name, this);
  // Another program changed or deleted it and the user kept that: the tree
  // shows the catalogue as read again.
  if (g_ProductCatalog.Reads() != reads) {
    ShowCatalogueAgain();
    return;
  }
  if (!refusal.IsEmpty()) {
    MessageBox(refusal.GetString());
    return;
  }
  m_tree.SetItemText(item, name.GetString());
}

void dlg_cptree::OnDelete() {
  const int kind = GetSelectionKind();
  if (kind == kNothing) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  const CString name = m_tree.GetItemText(item);
  CString question;
  question.Format(kind == kProductItem ? "是否确定删除产品 %s ？" : "是否确定删除产品类型 %s 以及其中的所有产品？",
                  name.GetString());
  if (MessageBox(question.GetString(), "确认删除", MB_OKCANCEL) != IDOK) return;
  const unsigned reads = g_ProductCatalog.Reads();
  const CString refusal =
      kind == kProductItem ? g_ProductCatalog.RemoveProduct(m_tree.GetItemText(m_tree.GetParentItem(item)), name, this)
                           : g_ProductCatalog.RemoveType(name, this);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal.GetString());
    return;
  }
  if (g_ProductCatalog.Reads() != reads) {
    // Kept as the other desk changed it, or deleted there: as stored.
    ShowCatalogueAgain();
    return;
  }
  m_tree.DeleteItem(item);
  UpdateButtons();
}

void dlg_cptree::OnOK() {
  HTREEITEM selected = m_tree.GetSelectedItem();
  m_strProduct = selected ? m_tree.GetItemText(selected) : CString();
  EndDialog(IDOK);
}
