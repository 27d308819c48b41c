// Compiled alone: file-local names it shares with another file of its folder.
// Loading, adding, renaming and removing products and product types, in
// memory and in the tables 产品类型 and 产品. The database's answers are not
// checked: its manager keeps the last failure, and the next start reads the
// tables afresh.
#include "records/product_catalog.h"

#include <cstdio>
#include <cstring>

#include "app/db_manager.h"
#include "app/sql_fits.h"
#include "platform/data/sqlquote.h"

ProductCatalog g_ProductCatalog;

namespace {

bool Same(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }

std::string Esc(const CString& text) { return platform::data::SqlEscape(text.GetString()); }

void SetFieldName(int index, const char* name) {
  std::snprintf(g_SqlFieldNames[index], kSqlFieldNameSize, "%s", name);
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
  if (!m_types.empty() || !g_pDb) return *this;
  g_pDb->Query("select * from 产品类型");
  for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
    ProductType& t = m_types.emplace_back();
    g_pDb->GetFieldString("名称", &t.strName);
    t.nId = g_pDb->GetFieldInt("ID");
    g_pDb->MoveNext();
  }
  for (ProductType& t : m_types) {
    if (!SqlFits(FormatSql("select * from 产品 WHERE 所属类型=%d", t.nId))) continue;
    g_pDb->Query(g_szSql);
    for (int i = 0, n = g_pDb->GetRecordCount(); i < n; ++i) {
      Product& p = t.products.emplace_back();
      p.nId = g_pDb->GetFieldInt("ID");
      g_pDb->GetFieldString("名称", &p.strName);
      g_pDb->MoveNext();
    }
  }
  return *this;
}

CString ProductCatalog::AddType(const CString& name) {
  if (FindType(name)) return "产品类型不能重名";
  ProductType& t = m_types.emplace_back();
  t.strName = name;
  if (g_pDb) {
    g_pDb->Query("select top 1 * from 产品类型");
    SetFieldName(0, "名称");
    g_SqlValues[0] = name;
    g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, 1);
    t.nId = g_pDb->GetFieldInt("ID");
  }
  return CString();
}

CString ProductCatalog::AddProduct(const CString& typeName, const CString& name) {
  ProductType* t = FindType(typeName);
  if (!t) return "产品分类不存在";
  if (t->FindProduct(name)) return "产品名称不能重复";
  Product& p = t->products.emplace_back();
  p.strName = name;
  if (g_pDb) {
    g_pDb->Query("select top 1 * from 产品");
    SetFieldName(0, "名称");
    SetFieldName(1, "所属类型");
    g_SqlValues[0] = name;
    g_SqlValues[1].Format("%d", t->nId);
    g_pDb->AddRecord(g_SqlFieldNames, g_SqlValues, 2);
    p.nId = g_pDb->GetFieldInt("ID");
  }
  return CString();
}

CString ProductCatalog::RenameType(const CString& oldName, const CString& newName) {
  ProductType* t = FindType(oldName);
  if (!t) return "产品类型不存在";
  t->strName = newName;
  if (g_pDb && FormatSql("UPDATE 产品类型 SET 名称='%s' WHERE ID=%d", Esc(newName).c_str(), t->nId))
    g_pDb->Execute(g_szSql);
  return CString();
}

CString ProductCatalog::RenameProduct(const CString& typeName, const CString& oldName, const CString& newName) {
  ProductType* t = FindType(typeName);
  if (!t) return "产品分类不存在";
  Product* p = t->FindProduct(oldName);
  if (!p) return "产品不存在";
  p->strName = newName;
  if (g_pDb && FormatSql("UPDATE 产品 SET 名称='%s' WHERE ID=%d", Esc(newName).c_str(), p->nId))
    g_pDb->Execute(g_szSql);
  return CString();
}

void ProductCatalog::RemoveType(const CString& name) {
  for (auto it = m_types.begin(); it != m_types.end(); ++it) {
    if (!Same(it->strName, name)) continue;
    const int id = it->nId;
    m_types.erase(it);
    if (g_pDb) {
      // The type and its products go together.
      CDbTransaction transaction(g_pDb);
      bool removed = transaction.IsOpen() && FormatSql("DELETE FROM 产品 WHERE 所属类型=%d", id);
      if (removed) g_pDb->Execute(g_szSql);
      removed = removed && g_pDb->LastSucceeded() && FormatSql("DELETE FROM 产品类型 WHERE ID=%d", id);
      if (removed) g_pDb->Execute(g_szSql);
      if (removed && g_pDb->LastSucceeded()) transaction.Commit();
    }
    return;
  }
}

void ProductCatalog::RemoveProduct(const CString& typeName, const CString& name) {
  ProductType* t = FindType(typeName);
  if (!t) return;
  for (auto it = t->products.begin(); it != t->products.end(); ++it) {
    if (!Same(it->strName, name)) continue;
    const int id = it->nId;
    t->products.erase(it);
    if (g_pDb && SqlFits(FormatSql("delete FROM 产品 WHERE ID=%d", id))) g_pDb->Execute(g_szSql);
    return;
  }
}
