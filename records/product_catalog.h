// The product catalogue in memory: product types (产品类型) and the products
// of each type (产品), loaded when the product picker first opens, kept in
// step with the database by the picker's changes (memory changes only after
// the database stored the change), and read again when the picker opens
// after another program changed the file. Names are compared as
// whole byte strings. The operations that can refuse return the refusal's
// text (a refused write or read says so, a busy database as such), or the
// empty text when they went through.
#pragma once

#include <functional>
#include <list>

#include "app/stored_copy_look.h"
#include "platform/base/cstring.h"

class CWnd;
class RowAsRead;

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
  // Reads both tables when the catalogue holds no type yet, when the last
  // read failed, or when another connection changed the file since the
  // read (another program may have changed the catalogue); an empty
  // catalogue is therefore read again at the next call. A read that fails
  // leaves the catalogue empty, never half.
  ProductCatalog& Load();
  // Whether the last read failed: the catalogue is empty, not what is stored.
  bool ReadFailed() const { return m_bReadFailed; }
  ProductType* FindType(const CString& name);

  // While the last read failed the catalogue is read first: a name that
  // cannot be checked is not added. Another program may share the database
  // file: a name is checked against the stored rows too, and when that
  // finds the other program's name, or a product's type it deleted, the
  // catalogue is read again (Reads moves).
  CString AddType(const CString& name);
  CString AddProduct(const CString& typeName, const CString& name);
  // Renames do not look for duplicates. A rename is written only over the
  // name the catalogue holds: when another program renamed the row
  // meanwhile the user is asked (in a box of `owner`) whether to keep its
  // name or to write over it; a row another program deleted is told. When
  // the user kept the other program's work the catalogue is read again.
  CString RenameType(const CString& oldName, const CString& newName, CWnd* owner = nullptr);
  CString RenameProduct(const CString& typeName, const CString& oldName, const CString& newName,
                        CWnd* owner = nullptr);
  // Deletes the type's products, then the type, together; nothing when it
  // is missing. A row another program changed since the catalogue read it
  // (renamed, or a type given other products) is asked about first in a
  // box of `owner`, one it deleted is told; when it is kept, or was
  // deleted there, the catalogue is read again (Reads moves).
  CString RemoveType(const CString& name, CWnd* owner = nullptr);
  CString RemoveProduct(const CString& typeName, const CString& name, CWnd* owner = nullptr);
  // Forgets everything (memory only).
  void Clear() {
    m_types.clear();
    m_bReadFailed = false;
  }
  // How many times the tables were read: a view built from the catalogue
  // is built again when it moved.
  unsigned Reads() const { return m_nReads; }

  std::list<ProductType> m_types;  // in load order, new ones appended

 private:
  // Reads the tables again after another program's change was found.
  void ReadAgain();
  // The deletion of one row as the catalogue holds it (`asRead`), by
  // `remove`; *removed when it was deleted here.
  CString RemoveRow(CWnd* owner, const RowAsRead& asRead, const char* table, int id, bool productsOf,
                    const CString& what, const std::function<bool()>& remove, bool* removed);

  bool m_bReadFailed = false;
  unsigned m_nReads = 0;
  StoredCopyLook m_look;
};

extern ProductCatalog g_ProductCatalog;
