// The settings exchange over the registry: a section is a key, a child
// section a subkey, a value a registry value of the same name. Values equal
// to their default are left out, and an old stored one is deleted.
#pragma once

#include "platform/kernel/registry.h"
#include "toolkit/foundation/prop_exchange.h"

class CKTPropExchangeRegistry : public CKTPropExchange {
 public:
  // hParentKey null: under the application's registry key.
  CKTPropExchangeRegistry(BOOL bLoading, HKEY hParentKey, LPCSTR lpszSection);
  ~CKTPropExchangeRegistry() override;

  BOOL ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault = nullptr) override;
  BOOL ExchangeBlob(LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes) override;
  CKTPropExchange* GetSection(LPCSTR pszSection) override;
  void ClearSection() override;
  BOOL CanStoreBinary() const override { return TRUE; }
  BOOL PrepareExchange() override;
  DWORD CountExistingSections(LPCSTR lpszPrefix, DWORD nMax) override;

  BOOL HasValue(LPCSTR pszPropName);
  BOOL HasSection(LPCSTR pszSection);

  // Where the application's registry key comes from: the application object
  // installs a function that opens it (the caller closes the key). Without
  // one, a root exchange without a parent key has no storage.
  static void SetAppRegistryKeyProvider(HKEY (*pfnProvider)());

 protected:
  HKEY m_hSectionKey = nullptr;
  HKEY m_hParentKey = nullptr;
  CString m_strSectionName;
  BOOL m_bCloseParentKey = FALSE;
};
