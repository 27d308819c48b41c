// The settings exchange over a class-library archive: a strictly sequential
// stream in which names and defaults play no part, so a loading routine must
// exchange the same values in the same order as the storing one did.
#pragma once

#include "toolkit/foundation/prop_exchange.h"

class CKTPropExchangeArchive : public CKTPropExchange {
 public:
  explicit CKTPropExchangeArchive(CArchive& ar);

  BOOL ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault = nullptr) override;
  BOOL ExchangeBlob(LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes) override;
  BOOL ExchangeRuntimeClass(LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) override;
  BOOL ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime) override;
  CArchive* GetArchive(LPCSTR pszPropName) override;
  void ReleaseArchive(LPCSTR pszPropName, CArchive* pArchive) override;
  CKTPropExchange* GetSection(LPCSTR pszSection) override;
  void WriteCount(DWORD dwCount) override;
  DWORD ReadCount() override;
  void Write(LPCSTR pszPropName, const void* lpBuf, UINT nCount) override;
  UINT Read(LPCSTR pszPropName, void* lpBuf, UINT nCount) override;
  BOOL CanSkipDefaults() const override { return FALSE; }
  BOOL CanStoreBinary() const override { return TRUE; }
  // A marker and the schema; streams written before the schema existed
  // lack the marker and load as schema 17.
  void ExchangeSchema() override;

 protected:
  CArchive* m_pArchive;
};

// The class library's variant serialisation: the type as a WORD, then the
// value.
CArchive& operator<<(CArchive& ar, const VARIANT& var);
CArchive& operator>>(CArchive& ar, VARIANT& var);

// Bytes the archive can still give: a stored length beyond them is damage,
// and is refused before anything is allocated for it. ~0 when the file
// cannot tell (the read itself will stop short).
ULONGLONG KTArchiveBytesLeft(CArchive& ar);
