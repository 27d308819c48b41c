// The settings exchange over the registry: a section is a key, a child
// section a subkey, a value a registry value of the same name. Values equal
// to their default are left out, and an old stored one is deleted.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/kernel/registry.h"
#include "toolkit/foundation/prop_exchange.h"

class CKTPropExchangeRegistry : public CKTPropExchange {
 public:
  // hParentKey null: under the application's registry key (the application
  // object's GetAppRegistryKey); without an application that chose a
  // registry key there is no storage.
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

 protected:
  HKEY m_hSectionKey = nullptr;
  HKEY m_hParentKey = nullptr;
  CString m_strSectionName;
  BOOL m_bCloseParentKey = FALSE;
};
