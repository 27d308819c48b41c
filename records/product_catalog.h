// The product catalogue in memory: product types (产品类型) and the products
// of each type (产品), loaded once per run when the product picker first
// opens and kept in step with the database by the picker's changes. Names
// are compared as whole byte strings. The operations that can refuse return
// the refusal's text, or the empty text when they went through.
#pragma once

#include <list>

#include "platform/base/cstring.h"

struct Product {
  int nId = 0;
  CString strName;
};

struct ProductType {
  int nId = 0;
  CString strName;
  std::list<Product> products;  // in load order, new ones appended

  Product* FindProduct(const CString& name);
};

// Pointers handed out stay valid until their element is removed.
class ProductCatalog {
 public:
  // Reads both tables when the catalogue holds no type yet; an empty
  // catalogue is therefore read again at the next call.
  ProductCatalog& Load();
  ProductType* FindType(const CString& name);

  CString AddType(const CString& name);
  CString AddProduct(const CString& typeName, const CString& name);
  // Renames do not look for duplicates.
  CString RenameType(const CString& oldName, const CString& newName);
  CString RenameProduct(const CString& typeName, const CString& oldName, const CString& newName);
  // Deletes the type's products, then the type; nothing when it is missing.
  void RemoveType(const CString& name);
  void RemoveProduct(const CString& typeName, const CString& name);
  // Forgets everything (memory only).
  void Clear() { m_types.clear(); }

  std::list<ProductType> m_types;  // in load order, new ones appended
};

extern ProductCatalog g_ProductCatalog;
