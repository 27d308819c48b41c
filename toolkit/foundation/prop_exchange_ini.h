// The settings exchange over an INI file: each section is one INI section
// named by the path of section names joined with backslashes, each value a
// key in its text form. It normally works on a temporary file that the
// caller fills from, or copies to, a real file; AssignFile points it at a
// file directly.
#pragma once

#include "toolkit/foundation/prop_exchange.h"

class CKTPropExchangeIniFile : public CKTPropExchange {
 public:
  CKTPropExchangeIniFile(BOOL bLoading, LPCSTR lpszParentSection, LPCSTR lpszSection);
  ~CKTPropExchangeIniFile() override;

  void AssignFile(LPCSTR lpszFileName);
  BOOL LoadFromFile(LPCSTR lpszFileName);
  // Throws the OLE exception E_FAIL for a null name.
  void SaveToFile(LPCSTR lpszFileName);

  BOOL ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault = nullptr) override;
  CKTPropExchange* GetSection(LPCSTR pszSection) override;
  void ClearSection() override;
  BOOL PrepareExchange() override;

  const CString& GetFileName() const { return m_strFileName; }
  const CString& GetSectionName() const { return m_strSectionName; }

 protected:
  CString m_strSectionName;
  CString m_strFileName;
  BOOL m_bTempFile = TRUE;
};
