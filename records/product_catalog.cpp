// Compiled alone: file-local names it shares with another file of its folder.
// Loading, adding, renaming and removing products and product types, in
// memory and in the tables 产品类型 and 产品. Memory follows the database:
// a change is made in memory only once its statement was stored, and a read
// that failed leaves nothing behind to check names against. Another
// program may change the tables meanwhile: an add checks its name against
// the stored rows too, and a product's type is still stored; a rename
// changes a row only while it holds the name read here.
#include "records/product_catalog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/db_manager.h"
#include "records/catalogue_writes.h"

ProductCatalog g_ProductCatalog;

namespace {

bool Same(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

void SetFieldName(int index, const char* name) {
  std::snprintf(g_SqlFieldNames[index], kSqlFieldNameSize, "%s", name);
}

// Reads both tables into `types`; false as soon as a statement failed.
bool ReadCatalogue(std::list<ProductType>* types) {
  g_pDb->Query("select * from 产品类型");
  if (!g_pDb->LastSucceeded()) return false;
  for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
    ProductType& t = types->emplace_back();
    g_pDb->GetFieldString("名称", &t.strName);
    t.nId = g_pDb->GetFieldInt("ID");
    g_pDb->MoveNext();
  }
  for (ProductType& t : *types) {
    if (!FormatSql("select * from 产品 WHERE 所属类型=%d", t.nId)) return false;
    g_pDb->Query(g_szSql);
    if (!g_pDb->LastSucceeded()) return false;
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      Product& p = t.products.emplace_back();
      p.nId = g_pDb->GetFieldInt("ID");
      g_pDb->GetFieldString("名称", &p.strName);
      g_pDb->MoveNext();
    }
  }
  return true;
}

// Renames the row of `table` with that ID from the catalogue's name to
// `newName`, written only over what the catalogue read (RenameCatalogueRow);
// the refusal's text, empty when there is nothing more to say. *elsewhere:
// another program changed or deleted the row and the user kept that.
CString RunRename(CWnd* owner, const char* what, const char* caption, const char* table, int id,
                  const CString& oldName, const CString& newName, bool* elsewhere) {
  *elsewhere = false;
  if (!g_pDb) return CString();
  CString name = newName;
  const CatalogueEdit edit = RenameCatalogueRow(owner, what, caption, table, "名称", id, oldName, &name);
  if (edit == CatalogueEdit::Failed) return WriteFailedMessage();
  *elsewhere = edit != CatalogueEdit::Written;
  return CString();
}

// Adds a row of the first n shared fields to `table` unless one of its rows
// (among `scope`) holds the name already, as stored now, or the row of
// `parentTable` with `parentId` it goes into (none for a type) is gone;
// the refusal's text (`duplicate` for a name another program stored
// meanwhile, `parentGone` for a parent it deleted, with *elsewhere set),
// empty when it was stored, with its ID in *id.
CString AddNamedRow(const char* table, const char* selectTop, const CString& name, const CString& scope, int n,
                    const char* duplicate, const char* parentTable, int parentId, const char* parentGone, int* id,
                    bool* elsewhere) {
  *elsewhere = false;
  CDbTransaction transaction(g_pDb);
  bool parent = true, taken = false;
  if (!transaction.IsOpen() || (parentTable && !ReadRowExists(parentTable, parentId, &parent)))
    return WriteFailedMessage();
  if (!parent) {
    *elsewhere = true;
    return DeletedElsewhereText(parentGone);
  }
  if (!ReadNameTaken(table, "名称", name, scope, &taken)) return WriteFailedMessage();
  *elsewhere = taken;
  if (taken) return duplicate;
  if (!AddNewRow(selectTop, n, id) || !transaction.Commit()) return WriteFailedMessage();
  return CString();
}

}  // namespace

Product* ProductType::FindProduct(const CString& name) {
  for (Product& p : products)
    if (Same(p.strName, name)) return &p;
  return nullptr;
}

ProductType* ProductCatalog::FindType(const CString& name) {
  for (ProductType& t : m_types)
    if (Same(t.strName, name)) return &t;
  return nullptr;
}

ProductCatalog& ProductCatalog::Load() {
  if (!g_pDb || (!m_types.empty() && !m_bReadFailed && !m_look.Moved(g_pDb))) return *this;
  m_types.clear();
  ++m_nReads;
  m_look.Reading(g_pDb);
  m_bReadFailed = !ReadCatalogue(&m_types);
  if (m_bReadFailed) {
    m_types.clear();
    m_look.Forget();
  }
  return *this;
}

void ProductCatalog::ReadAgain() {
  m_types.clear();
  Load();
}

CString ProductCatalog::AddType(const CString& name) {
  // Without the stored types the name cannot be checked.
  if (m_bReadFailed && Load().ReadFailed()) return ReadFailedMessage();
  if (FindType(name)) return "产品类型不能重名";
  int id = 0;
  if (g_pDb) {
    SetFieldName(0, "名称");
    g_SqlValues[0] = name;
    bool elsewhere = false;
    const CString refusal = AddNamedRow("产品类型", "select top 1 * from 产品类型", name, CString(), 1,
                                        "产品类型不能重名", nullptr, 0, nullptr, &id, &elsewhere);
    if (elsewhere) ReadAgain();
    if (!refusal.IsEmpty()) return refusal;
  }
  ProductType& t = m_types.emplace_back();
  t.nId = id;
  t.strName = name;
  return CString();
}

CString ProductCatalog::AddProduct(const CString& typeName, const CString& name) {
  if (m_bReadFailed && Load().ReadFailed()) return ReadFailedMessage();
  ProductType* t = FindType(typeName);
  if (!t) return "产品分类不存在";
  if (t->FindProduct(name)) return "产品名称不能重复";
  int id = 0;
  if (g_pDb) {
    SetFieldName(0, "名称");
    SetFieldName(1, "所属类型");
    g_SqlValues[0] = name;
    g_SqlValues[1].Format("%d", t->nId);
    CString scope;
    scope.Format("所属类型=%d", t->nId);
    bool elsewhere = false;
    const CString refusal = AddNamedRow("产品", "select top 1 * from 产品", name, scope, 2, "产品名称不能重复",
                                        "产品类型", t->nId, "这个产品类型", &id, &elsewhere);
    if (elsewhere) ReadAgain();
    if (!refusal.IsEmpty()) return refusal;
  }
  Product& p = t->products.emplace_back();
  p.nId = id;
  p.strName = name;
  return CString();
}

CString ProductCatalog::RenameType(const CString& oldName, const CString& newName, CWnd* owner) {
  ProductType* t = FindType(oldName);
  if (!t) return "产品类型不存在";
  bool elsewhere = false;
  const CString refusal = RunRename(owner, "这个产品类型", "产品类型", "产品类型", t->nId, t->strName, newName, &elsewhere);
  if (refusal.IsEmpty() && !elsewhere) t->strName = newName;
  if (elsewhere) ReadAgain();
  return refusal;
}

CString ProductCatalog::RenameProduct(const CString& typeName, const CString& oldName, const CString& newName,
                                      CWnd* owner) {
  ProductType* t = FindType(typeName);
  if (!t) return "产品分类不存在";
  Product* p = t->FindProduct(oldName);
  if (!p) return "产品不存在";
  bool elsewhere = false;
  const CString refusal = RunRename(owner, "这个产品", "产品名称", "产品", p->nId, p->strName, newName, &elsewhere);
  if (refusal.IsEmpty() && !elsewhere) p->strName = newName;
  if (elsewhere) ReadAgain();
  return refusal;
}

namespace {

CString ProductNames(const std::list<Product>& products) {
  std::vector<CString> names;
  for (const Product& p : products) names.push_back(p.strName);
  return JoinNames(names);
}

}  // namespace

CString ProductCatalog::RemoveRow(CWnd* owner, const RowAsRead& asRead, const char* table, int id, bool productsOf,
                                  const CString& what, const std::function<bool()>& remove, bool* removed) {
  *removed = !g_pDb;
  if (!g_pDb) return CString();
  // The row as the catalogue holds it: one the other desk renamed (or gave
  // other products) since is asked about first, one it deleted is told.
  const CString t = table;
  const CatalogueDelete result = DeleteCatalogueRow(
      owner, asRead,
      [t, id, productsOf](const RowAsRead& row) {
        return productsOf ? CompareStoredWithChildren(row, t.GetString(), id, "产品", "名称", "所属类型")
                          : CompareStoredWithChildren(row, t.GetString(), id);
      },
      what, remove);
  if (result == CatalogueDelete::Failed) return WriteFailedMessage();
  *removed = result == CatalogueDelete::Deleted;
  // Kept, or deleted by the other desk: the catalogue as stored.
  if (!*removed) ReadAgain();
  return CString();
}

CString ProductCatalog::RemoveType(const CString& name, CWnd* owner) {
  for (auto it = m_types.begin(); it != m_types.end(); ++it) {
    if (!Same(it->strName, name)) continue;
    RowAsRead asRead;
    asRead.Add("名称", "产品类型名称", it->strName);
    asRead.Add("产品", "其中的产品", ProductNames(it->products));
    const int id = it->nId;
    bool removed = false;
    // The type and its products go together.
    const CString refusal = RemoveRow(owner, asRead, "产品类型", id, true, "产品类型“" + name + "”", [id] {
      return ExecuteWithId("DELETE FROM 产品 WHERE 所属类型=%d", id) && ExecuteWithId("DELETE FROM 产品类型 WHERE ID=%d", id);
    }, &removed);
    if (removed) m_types.erase(it);
    return refusal;
  }
  return CString();
}

CString ProductCatalog::RemoveProduct(const CString& typeName, const CString& name, CWnd* owner) {
  ProductType* t = FindType(typeName);
  if (!t) return CString();
  for (auto it = t->products.begin(); it != t->products.end(); ++it) {
    if (!Same(it->strName, name)) continue;
    RowAsRead asRead;
    asRead.Add("名称", "产品名称", it->strName);
    CString type;
    type.Format("%d", t->nId);
    asRead.Add("所属类型", "所属类型", type);
    const int id = it->nId;
    bool removed = false;
    const CString refusal = RemoveRow(owner, asRead, "产品", id, false, "产品“" + name + "”",
                                      [id] { return ExecuteWithId("delete FROM 产品 WHERE ID=%d", id); }, &removed);
    if (removed) t->products.erase(it);
    return refusal;
  }
  return CString();
}
