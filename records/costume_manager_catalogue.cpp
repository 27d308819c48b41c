// The costume manager's manage mode: adding, renaming or editing and
// deleting categories, areas and costumes. Each change is written to its
// table first; the costume tree and the tree control follow only when the
// database accepted it, and otherwise "保存失败!" is shown (a busy database
// said as such). Another program may change the tables meanwhile: an add
// checks its name against the stored rows too, and that the category or
// area it goes into is still stored; a rename or edit checks a new name
// likewise and writes a row only over what this tree read; when another
// program changed or deleted it, the user keeps that or writes over it,
// and a tree that met the other program's work shows the catalogue as
// stored.
#include <cstring>
#include <vector>

#include "app/db_manager.h"
#include "app/user_rights.h"
#include "records/catalogue_writes.h"
#include "records/costume_edit_dlg.h"
#include "records/costume_manager_dlg.h"

namespace {

constexpr int kMinCatalogueNameBytes = 2;
constexpr int kMaxCatalogueNameBytes = 20;

constexpr char kCategory[] = "服装类别";
constexpr char kArea[] = "服装区域";
constexpr char kConfirmCaption[] = "确认操作";

// Adds a row of the first n fields of the shared tables to `table` (whose
// first row `selectTop` opens) unless one of its rows among `scope` holds
// `name` in `column` as stored now, which another program may have added
// since this one read the tree, or the row of `parentTable` with
// `parentId` it goes into (none for a category) is no longer stored, which
// another program may have deleted; its new ID, 0 when nothing was added
// (*outcome tells why).
int AddNamedRow(const char* table, const char* selectTop, const char* column, const CString& name,
                const CString& scope, int n, const char* parentTable, int parentId, CatalogueAdd* outcome) {
  *outcome = CatalogueAdd::Failed;
  if (!g_pDb) return 0;
  CDbTransaction transaction(g_pDb);
  if (!transaction.IsOpen()) return 0;
  bool parent = true, taken = false;
  if (parentTable && !ReadRowExists(parentTable, parentId, &parent)) return 0;
  if (!parent) {
    *outcome = CatalogueAdd::ParentGone;
    return 0;
  }
  if (!ReadNameTaken(table, column, name, scope, &taken)) return 0;
  if (taken) {
    *outcome = CatalogueAdd::Taken;
    return 0;
  }
  int id = 0;
  if (!AddNewRow(selectTop, n, &id) || !transaction.Commit()) return 0;
  *outcome = CatalogueAdd::Added;
  return id;
}

CString Scope(const char* column, int id) {
  CString scope;
  scope.Format("%s=%d", column, id);
  return scope;
}

void Field(int index, const char* name, const CString& value) {
  std::strcpy(g_SqlFieldNames[index], name);
  g_SqlValues[index] = value;
}

CString IntText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

bool dlg_fuzhuang_m::HasForbiddenCharacters(const CString& text) {
  return text.Find(' ') >= 0 || text.Find('|') >= 0 || text.Find("<>") >= 0 || text.Find('"') >= 0;
}

CString dlg_fuzhuang_m::CheckCatalogueName(const CString& name, const char* kind) {
  CString refusal;
  if (name.GetLength() > kMaxCatalogueNameBytes)
    refusal.Format("%s过长！", kind);
  else if (name.GetLength() < kMinCatalogueNameBytes)
    refusal.Format("%s过短！", kind);
  else if (HasForbiddenCharacters(name))
    refusal.Format("非法的%s 不能包含 | <> 和 空格 双引号 字符!", kind);
  return refusal;
}

HTREEITEM dlg_fuzhuang_m::ChildItem(HTREEITEM parent, const CString& text) const {
  for (HTREEITEM child = m_tree.GetChildItem(parent); child; child = m_tree.GetNextSiblingItem(child))
    if (m_tree.GetItemText(child) == text) return child;
  return nullptr;
}

void dlg_fuzhuang_m::DeleteChildItems(HTREEITEM item) {
  while (HTREEITEM child = m_tree.GetChildItem(item)) m_tree.DeleteItem(child);
}

// ---- dispatch by depth ----

void dlg_fuzhuang_m::AddToCatalogue(int depth) {
  if (!CanEditCustomers(&g_dwRights)) {
    MessageBox("没有足够的权限");
    return;
  }
  if (!g_pCostumeTree) return;
  HTREEITEM selected = m_tree.GetSelectedItem();
  switch (depth) {
    case kDepthRoot:
      AddCategory();
      break;
    case kDepthCategory:
      AddArea(selected);
      break;
    case kDepthArea:
      AddCostume(selected);
      break;
    case kDepthCostume:
      AddCostume(m_tree.GetParentItem(selected));
      break;
    default:
      break;
  }
}

void dlg_fuzhuang_m::EditInCatalogue(int depth) {
  if (!CanEditCustomers(&g_dwRights)) {
    MessageBox("没有足够的权限");
    return;
  }
  if (!g_pCostumeTree) return;
  HTREEITEM selected = m_tree.GetSelectedItem();
  switch (depth) {
    case kDepthCategory:
      RenameCategory(selected);
      break;
    case kDepthArea:
      RenameArea(selected);
      break;
    case kDepthCostume:
      EditCostume(selected);
      break;
    default:
      break;  // the root: nothing to edit
  }
}

void dlg_fuzhuang_m::DeleteFromCatalogue(int depth) {
  if (!CanEditCustomers(&g_dwRights)) {
    MessageBox("没有足够的权限");
    return;
  }
  if (!g_pCostumeTree) return;
  HTREEITEM selected = m_tree.GetSelectedItem();
  switch (depth) {
    case kDepthCategory:
      DeleteCategory(selected);
      break;
    case kDepthArea:
      DeleteArea(selected);
      break;
    case kDepthCostume:
      DeleteCostume(selected);
      break;
    default:
      break;  // the button is disabled at the root
  }
}

// ---- adding ----

void dlg_fuzhuang_m::ShowRefusedAdd(CatalogueAdd outcome, const char* duplicate, const char* parent) {
  switch (outcome) {
    case CatalogueAdd::Taken:
      ShowTreeAgain();
      MessageBox(duplicate);
      break;
    case CatalogueAdd::ParentGone:
      ShowTreeAgain();
      TellDeletedElsewhere(this, parent);
      break;
    default:
      MessageBox(WriteFailedMessage());
      break;
  }
}

void dlg_fuzhuang_m::AddCategory() {
  CString name;
  if (!AskName(this, "添加服装类别", kCategory, "(&O)添加", &name)) return;
  const CString refusal = CheckCatalogueName(name, kCategory);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal);
    return;
  }
  if (g_pCostumeTree->FindCategory(name)) {
    MessageBox("服装类别重复！");
    return;
  }
  Field(0, "名称", name);
  CatalogueAdd outcome;
  const int id =
      AddNamedRow(kCategory, "SELECT TOP 1 * FROM 服装类别", "名称", name, CString(), 1, nullptr, 0, &outcome);
  if (!id) {
    ShowRefusedAdd(outcome, "服装类别重复！", nullptr);
    return;
  }
  CostumeCategory& category = g_pCostumeTree->m_categories.emplace_back();
  category.nId = id;
  category.strName = name;
  ShowNewItem(m_tree.InsertItem(name.GetString(), kImageCategory, kImageCategory, m_hRoot, TVI_LAST));
}

void dlg_fuzhuang_m::AddArea(HTREEITEM categoryItem) {
  const CString categoryName = m_tree.GetItemText(categoryItem);
  CString title, name;
  title.Format("添加服装区域 到 %s 中", categoryName.GetString());
  if (!AskName(this, title, kArea, "(&O)添加", &name)) return;
  const CString refusal = CheckCatalogueName(name, kArea);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal);
    return;
  }
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("错误的服装类别！");
    return;
  }
  if (category->FindArea(name)) {
    MessageBox("服装区域重复！");
    return;
  }
  Field(0, "名称", name);
  Field(1, "所属类别", IntText(category->nId));
  CatalogueAdd outcome;
  const int id = AddNamedRow(kArea, "SELECT TOP 1 * FROM 服装区域", "名称", name, Scope("所属类别", category->nId), 2,
                             kCategory, category->nId, &outcome);
  if (!id) {
    ShowRefusedAdd(outcome, "服装区域重复！", "这个服装类别");
    return;
  }
  CostumeArea& area = category->areas.emplace_back();
  area.nId = id;
  area.strName = name;
  ShowNewItem(m_tree.InsertItem(name.GetString(), kImageArea, kImageArea, categoryItem, TVI_LAST));
}

void dlg_fuzhuang_m::AddCostume(HTREEITEM areaItem) {
  const CString areaName = m_tree.GetItemText(areaItem);
  const CString categoryName = m_tree.GetItemText(m_tree.GetParentItem(areaItem));
  dlg_editfuzhuang editor(this);
  editor.m_nStyle = kCostumeMale;
  editor.m_bAdd = 1;
  editor.m_strPath.Format("%s -> %s", categoryName.GetString(), areaName.GetString());
  if (editor.DoModal() != IDOK) return;
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("非法的服装类别");
    return;
  }
  CostumeArea* area = category->FindArea(areaName);
  if (!area) {
    MessageBox("非法的服装分区");
    return;
  }
  if (area->FindCostume(editor.m_strNumber)) {
    MessageBox("服装编号重复");
    return;
  }
  Field(0, "编号", editor.m_strNumber);
  Field(1, "所属区域", IntText(area->nId));
  Field(2, "服式", IntText(editor.m_nStyle));
  CatalogueAdd outcome;
  const int id = AddNamedRow("服装", "SELECT TOP 1 * FROM 服装", "编号", editor.m_strNumber,
                             Scope("所属区域", area->nId), 3, kArea, area->nId, &outcome);
  if (!id) {
    ShowRefusedAdd(outcome, "服装编号重复", "这个服装区域");
    return;
  }
  const BYTE style = static_cast<BYTE>(editor.m_nStyle);
  area->costumes.push_back({id, editor.m_strNumber, style});
  const int image = kImageCostume + style;
  ShowNewItem(m_tree.InsertItem(editor.m_strNumber.GetString(), image, image, areaItem, TVI_LAST));
}

// ---- renaming and editing ----

void dlg_fuzhuang_m::RenameCategory(HTREEITEM categoryItem) {
  const CString oldName = m_tree.GetItemText(categoryItem);
  CString name;
  if (!AskName(this, "编辑服装类别", kCategory, "(&O)确定", &name, oldName)) return;
  const CString refusal = CheckCatalogueName(name, kCategory);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal);
    return;
  }
  if (name != oldName && g_pCostumeTree->FindCategory(name)) {
    MessageBox("服装类别重复！");
    return;
  }
  CostumeCategory* category = g_pCostumeTree->FindCategory(oldName);
  if (!category) return;  // the tree and the catalogue disagree: leave both
  const CString everyCategory;
  const CatalogueEdit edit = RenameCatalogueRow(this, "这个服装类别", kCategory, kCategory, "名称", category->nId,
                                                category->strName, &name, &everyCategory);
  if (edit == CatalogueEdit::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (edit != CatalogueEdit::Written) {
    // As stored: another program changed or deleted the row, or stored the
    // name meanwhile.
    ShowTreeAgain();
    if (edit == CatalogueEdit::Taken) MessageBox("服装类别重复！");
    return;
  }
  category->strName = name;
  m_tree.SetItemText(categoryItem, name.GetString());
}

void dlg_fuzhuang_m::RenameArea(HTREEITEM areaItem) {
  const CString oldName = m_tree.GetItemText(areaItem);
  const CString categoryName = m_tree.GetItemText(m_tree.GetParentItem(areaItem));
  CString title, name;
  title.Format("编辑服装区域 %s->%s", categoryName.GetString(), oldName.GetString());
  if (!AskName(this, title, kArea, "(&O)确定", &name, oldName)) return;
  const CString refusal = CheckCatalogueName(name, kArea);
  if (!refusal.IsEmpty()) {
    MessageBox(refusal);
    return;
  }
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("错误的服装类别！");
    return;
  }
  if (name != oldName && category->FindArea(name)) {
    MessageBox("服装区域重复！");
    return;
  }
  CostumeArea* area = category->FindArea(oldName);
  if (!area) return;
  const CString ofItsCategory = Scope("所属类别", category->nId);
  const CatalogueEdit edit = RenameCatalogueRow(this, "这个服装区域", kArea, kArea, "名称", area->nId, area->strName,
                                                &name, &ofItsCategory);
  if (edit == CatalogueEdit::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (edit != CatalogueEdit::Written) {
    // As stored: another program changed or deleted the row, or stored the
    // name meanwhile.
    ShowTreeAgain();
    if (edit == CatalogueEdit::Taken) MessageBox("服装区域重复！");
    return;
  }
  area->strName = name;
  m_tree.SetItemText(areaItem, name.GetString());
}

void dlg_fuzhuang_m::EditCostume(HTREEITEM costumeItem) {
  HTREEITEM areaItem = m_tree.GetParentItem(costumeItem);
  const CString number = m_tree.GetItemText(costumeItem);
  const CString areaName = m_tree.GetItemText(areaItem);
  const CString categoryName = m_tree.GetItemText(m_tree.GetParentItem(areaItem));
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("非法的服装类别");
    return;
  }
  CostumeArea* area = category->FindArea(areaName);
  if (!area) {
    MessageBox("非法的服装分区");
    return;
  }
  CostumeItem* costume = area->FindCostume(number);
  if (!costume) return;
  dlg_editfuzhuang editor(this);
  editor.m_nStyle = costume->nStyle;
  editor.m_strNumber = number;
  editor.m_bAdd = 0;
  editor.m_strPath.Format("%s -> %s", categoryName.GetString(), areaName.GetString());
  if (editor.DoModal() != IDOK) return;
  if (editor.m_strNumber != number && area->FindCostume(editor.m_strNumber)) {
    MessageBox("服装编号重复");
    return;
  }
  Field(0, "编号", editor.m_strNumber);
  Field(1, "服式", IntText(editor.m_nStyle));
  RowAsRead asRead;
  asRead.Add("编号", "服装编号", costume->strNumber);
  asRead.Add("服式", "服式", IntText(costume->nStyle));
  const UniqueField numberInArea{"编号", Scope("所属区域", area->nId)};
  const CatalogueEdit edit = EditCatalogueRow(this, "这件服装", "服装", costume->nId, asRead, 2, nullptr, &numberInArea);
  if (edit == CatalogueEdit::Failed) {
    MessageBox(WriteFailedMessage());
    return;
  }
  if (edit != CatalogueEdit::Written) {
    // As stored: another program changed or deleted the row, or stored the
    // name meanwhile.
    ShowTreeAgain();
    if (edit == CatalogueEdit::Taken) MessageBox("服装编号重复");
    return;
  }
  costume->strNumber = editor.m_strNumber;
  costume->nStyle = static_cast<BYTE>(editor.m_nStyle);
  const int image = kImageCostume + costume->nStyle;
  m_tree.SetItemText(costumeItem, editor.m_strNumber.GetString());
  m_tree.SetItemImage(costumeItem, image, image);
}

// ---- deleting ----

bool dlg_fuzhuang_m::ShowOtherThanDeleted(CatalogueDelete result) {
  switch (result) {
    case CatalogueDelete::Deleted: return false;
    case CatalogueDelete::Failed: MessageBox(WriteFailedMessage()); return true;
    case CatalogueDelete::Elsewhere: ShowTreeAgain(); return true;
  }
  return true;
}

void dlg_fuzhuang_m::DeleteCategory(HTREEITEM categoryItem) {
  const CString name = m_tree.GetItemText(categoryItem);
  CString question;
  question.Format("是否确定删除 %s 以它包含的所有分区和服装？", name.GetString());
  if (MessageBox(question, kConfirmCaption, MB_OKCANCEL) != IDOK) return;
  CostumeCategory* category = g_pCostumeTree->FindCategory(name);
  if (!category) {
    MessageBox("错误的服装类型");
    return;
  }
  // Every costume of each area, then the areas, then the category, in one
  // transaction: a step the database refuses leaves all of it in place, in
  // the tables, in memory and in the tree. The areas are those stored, with
  // any another program added since this tree was read, so that none of
  // their costumes is left behind; a category whose name or areas another
  // program changed since is asked about first.
  std::vector<CString> areas;
  for (const CostumeArea& area : category->areas) areas.push_back(area.strName);
  RowAsRead asRead;
  asRead.Add("名称", "类别名称", category->strName);
  asRead.Add("区域", "其中的区域", JoinNames(areas));
  const int id = category->nId;
  const CatalogueDelete result = DeleteCatalogueRow(
      this, asRead,
      [id](const RowAsRead& row) { return CompareStoredWithChildren(row, kCategory, id, kArea, "名称", "所属类别"); },
      "服装类别“" + name + "”",
      [id] {
        return ExecuteWithId("DELETE FROM 服装 WHERE 所属区域 IN (SELECT ID FROM 服装区域 WHERE 所属类别=%d)", id) &&
               ExecuteWithId("DELETE FROM 服装区域 WHERE 所属类别=%d", id) &&
               ExecuteWithId("DELETE FROM 服装类别 WHERE ID=%d", id);
      });
  if (ShowOtherThanDeleted(result)) return;
  g_pCostumeTree->RemoveCategory(name);
  m_tree.DeleteItem(categoryItem);
}

void dlg_fuzhuang_m::DeleteArea(HTREEITEM areaItem) {
  const CString areaName = m_tree.GetItemText(areaItem);
  const CString categoryName = m_tree.GetItemText(m_tree.GetParentItem(areaItem));
  CString question;
  question.Format("是否确定删除 %s->%s 以它包含的所有服装？", categoryName.GetString(), areaName.GetString());
  if (MessageBox(question, kConfirmCaption, MB_OKCANCEL) != IDOK) return;
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("错误的服装类型");
    return;
  }
  CostumeArea* area = category->FindArea(areaName);
  if (!area) {
    MessageBox("错误的服装区域");
    return;
  }
  // The area's costumes and the area go together, as this tree holds them.
  std::vector<CString> numbers;
  for (const CostumeItem& costume : area->costumes) numbers.push_back(costume.strNumber);
  RowAsRead asRead;
  asRead.Add("名称", "区域名称", area->strName);
  asRead.Add("所属类别", "所属类别", IntText(category->nId));
  asRead.Add("服装", "其中的服装", JoinNames(numbers));
  const int id = area->nId;
  const CatalogueDelete result = DeleteCatalogueRow(
      this, asRead,
      [id](const RowAsRead& row) { return CompareStoredWithChildren(row, kArea, id, "服装", "编号", "所属区域"); },
      "服装区域“" + areaName + "”",
      [id] {
        return ExecuteWithId("DELETE FROM 服装 WHERE 所属区域=%d", id) && ExecuteWithId("DELETE FROM 服装区域 WHERE ID=%d", id);
      });
  if (ShowOtherThanDeleted(result)) return;
  category->RemoveArea(areaName);
  m_tree.DeleteItem(areaItem);
}

void dlg_fuzhuang_m::DeleteCostume(HTREEITEM costumeItem) {
  HTREEITEM areaItem = m_tree.GetParentItem(costumeItem);
  const CString number = m_tree.GetItemText(costumeItem);
  const CString areaName = m_tree.GetItemText(areaItem);
  const CString categoryName = m_tree.GetItemText(m_tree.GetParentItem(areaItem));
  CString question;
  question.Format("是否确定删除 %s->%s->%s？", categoryName.GetString(), areaName.GetString(), number.GetString());
  if (MessageBox(question, kConfirmCaption, MB_OKCANCEL) != IDOK) return;
  CostumeCategory* category = g_pCostumeTree->FindCategory(categoryName);
  if (!category) {
    MessageBox("错误的服装类型");
    return;
  }
  CostumeArea* area = category->FindArea(areaName);
  if (!area) {
    MessageBox("错误的服装区域");
    return;
  }
  CostumeItem* costume = area->FindCostume(number);
  if (!costume) {
    MessageBox("错误的服装");
    return;
  }
  RowAsRead asRead;
  asRead.Add("编号", "编号", costume->strNumber);
  CString style;
  style.Format("%d", costume->nStyle);
  asRead.Add("服式", "服式", style);
  asRead.Add("所属区域", "所属区域", IntText(area->nId));
  const int id = costume->nId;
  CString key;
  key.Format("ID=%d", id);
  const CatalogueDelete result = DeleteCatalogueRow(
      this, asRead, [key](const RowAsRead& row) { return row.ReadAndCompare(g_pDb, "服装", key); },
      "服装“" + number + "”", [id] { return ExecuteWithId("DELETE FROM 服装 WHERE ID=%d", id); });
  if (ShowOtherThanDeleted(result)) return;
  area->RemoveCostume(number);
  m_tree.DeleteItem(costumeItem);
}
