// The settings exchange: one routine per object names each persistent value
// once, and the same routine loads or stores depending on the exchange it is
// given. An exchange stands for a section holding named typed values, blobs
// and child sections; the archive, registry, INI and XML back ends derive
// from it. Sections handed out by GetSection or an enumerator carry one
// reference that their holder gives back with InternalRelease.
#pragma once

#include "platform/afx/afx.h"
#include "platform/com/com.h"

// Value type codes: the VARIANT numbers, plus the toolkit's rectangle and
// size/point.
#define VT_KT_RECT 100
#define VT_KT_SIZE 101

class CKTPropExchange;

// Walks the numbered child sections prefix0, prefix1, ... of a section.
class CKTPropExchangeEnumerator {
 public:
  CKTPropExchangeEnumerator(CKTPropExchange* pContainer, LPCSTR lpszSection);
  virtual ~CKTPropExchangeEnumerator();

  // Keeps nCount (storing) or reads it back (loading); position 1 when
  // there is a section to visit, else 0.
  virtual POSITION GetPosition(DWORD nCount = 0, BOOL bUseCountOperation = TRUE);
  // The next section, with one reference for the caller.
  virtual CKTPropExchange* GetNext(POSITION& pos);
  virtual DWORD GetCount() { return m_nCount; }

 protected:
  CKTPropExchange* m_pExchange;
  CString m_strPrefix;
  DWORD m_nCount;
};

class CKTPropExchange : public CObject {
 public:
  CKTPropExchange();
  ~CKTPropExchange() override;

  // The reference count of sections handed out (the class library's
  // command target keeps this count for the object's other users).
  DWORD InternalAddRef() { return ++m_dwRef; }
  DWORD InternalRelease();

  virtual BOOL ExchangeProperty(LPCSTR pszPropName, WORD vtProp, void* pvProp, const void* pvDefault = nullptr) = 0;
  virtual BOOL ExchangeBlob(LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes);
  virtual BOOL ExchangeRuntimeClass(LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass);
  virtual BOOL ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime);
  virtual CArchive* GetArchive(LPCSTR pszPropName);
  virtual void ReleaseArchive(LPCSTR pszPropName, CArchive* pArchive);
  virtual CKTPropExchange* GetSection(LPCSTR pszSection) = 0;
  virtual void ClearSection();
  virtual void WriteCount(DWORD dwCount);
  virtual DWORD ReadCount();
  virtual void Write(LPCSTR pszPropName, const void* lpBuf, UINT nCount);
  virtual UINT Read(LPCSTR pszPropName, void* lpBuf, UINT nCount);
  virtual BOOL CanSkipDefaults() const { return TRUE; }
  virtual BOOL CanStoreBinary() const { return FALSE; }
  virtual BOOL PrepareExchange();
  virtual CKTPropExchangeEnumerator* GetEnumerator(LPCSTR lpszSection);
  virtual void ExchangeSchema();

  BOOL IsLoading() const { return m_bLoading; }
  UINT GetSchema() const { return m_nSchema; }
  BOOL IsRootSection() const { return !m_bIsSection; }

  void ExchangeCurrentSchema();
  void ExchangeLocale();
  // The process-wide locale of date texts; -1 (the fixed form) unless set.
  static LCID GetDateLocale();
  static void SetDateLocale(LCID lcid);

  static int ValueSize(WORD vtProp);
  static BOOL ValuesEqual(WORD vtProp, const void* pv1, const void* pv2);
  static BOOL CopyValue(WORD vtProp, void* pvDest, const void* pvSrc);

  // How many of the sections prefix0, prefix1, ... exist, counting no
  // further than nMax: a stored count is checked against it, so a damaged
  // one cannot send a reader through sections that are not there.
  virtual DWORD CountExistingSections(LPCSTR lpszPrefix, DWORD nMax);

  void* m_pCallerData = nullptr;
  void* m_pCallerData2 = nullptr;
  BOOL m_bLoading = FALSE;
  UINT m_nSchema = 38;
  BOOL m_bIsSection = FALSE;
  BOOL m_bSectionCleared = FALSE;
  BOOL m_bPrepared = FALSE;
  BOOL m_bDefaultsOnLoad = TRUE;
  BOOL m_bOmitDefaultsOnStore = TRUE;

 protected:
  // A child section takes its parent's schema, caller data and flags.
  void InitSection(CKTPropExchange* pParent);
  // Applies the default rules of keyed back ends: drops the default that
  // the flags say to ignore and answers it.
  const void* EffectiveDefault(const void* pvDefault) const {
    return (m_bLoading ? m_bDefaultsOnLoad : m_bOmitDefaultsOnStore) ? pvDefault : nullptr;
  }

 private:
  DWORD m_dwRef = 1;
};

// Typed exchange functions: FALSE for a null exchange, else the result of
// ExchangeProperty with the value's type code.
BOOL PX_Byte(CKTPropExchange* pPX, LPCSTR pszPropName, BYTE& nValue, BYTE nDefault);
BOOL PX_Short(CKTPropExchange* pPX, LPCSTR pszPropName, short& sValue);
BOOL PX_Short(CKTPropExchange* pPX, LPCSTR pszPropName, short& sValue, short sDefault);
BOOL PX_UShort(CKTPropExchange* pPX, LPCSTR pszPropName, USHORT& usValue);
BOOL PX_UShort(CKTPropExchange* pPX, LPCSTR pszPropName, USHORT& usValue, USHORT usDefault);
BOOL PX_Int(CKTPropExchange* pPX, LPCSTR pszPropName, int& nValue);
BOOL PX_Int(CKTPropExchange* pPX, LPCSTR pszPropName, int& nValue, int nDefault);
BOOL PX_UInt(CKTPropExchange* pPX, LPCSTR pszPropName, UINT& nValue);
BOOL PX_UInt(CKTPropExchange* pPX, LPCSTR pszPropName, UINT& nValue, UINT nDefault);
BOOL PX_Long(CKTPropExchange* pPX, LPCSTR pszPropName, LONG& lValue);
BOOL PX_Long(CKTPropExchange* pPX, LPCSTR pszPropName, LONG& lValue, LONG lDefault);
BOOL PX_DWord(CKTPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue);
BOOL PX_DWord(CKTPropExchange* pPX, LPCSTR pszPropName, DWORD& dwValue, DWORD dwDefault);
BOOL PX_Bool(CKTPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue);
BOOL PX_Bool(CKTPropExchange* pPX, LPCSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL PX_String(CKTPropExchange* pPX, LPCSTR pszPropName, CString& strValue);
BOOL PX_String(CKTPropExchange* pPX, LPCSTR pszPropName, CString& strValue, LPCSTR lpszDefault);
BOOL PX_Bstr(CKTPropExchange* pPX, LPCSTR pszPropName, BSTR& bstrValue, LPCWSTR lpszDefault);
BOOL PX_Float(CKTPropExchange* pPX, LPCSTR pszPropName, float& floatValue);
BOOL PX_Float(CKTPropExchange* pPX, LPCSTR pszPropName, float& floatValue, float floatDefault);
BOOL PX_Double(CKTPropExchange* pPX, LPCSTR pszPropName, double& doubleValue);
BOOL PX_Double(CKTPropExchange* pPX, LPCSTR pszPropName, double& doubleValue, double doubleDefault);
BOOL PX_DateTime(CKTPropExchange* pPX, LPCSTR pszPropName, COleDateTime& dtValue);
// The size, point and rectangle forms take the class library's CSize, CPoint
// and CRect, which are these structures.
BOOL PX_Size(CKTPropExchange* pPX, LPCSTR pszPropName, SIZE& szValue, SIZE szDefault);
BOOL PX_Point(CKTPropExchange* pPX, LPCSTR pszPropName, POINT& ptValue, POINT ptDefault);
BOOL PX_Rect(CKTPropExchange* pPX, LPCSTR pszPropName, RECT& rcValue, int nLeft, int nTop, int nRight, int nBottom);
// The default is cleared after the call.
BOOL PX_Variant(CKTPropExchange* pPX, LPCSTR pszPropName, VARIANT& varValue, VARIANT varDefault);
// Travels as a point: x the high 32 bits, y the low ones.
BOOL PX_UInt64(CKTPropExchange* pPX, LPCSTR pszPropName, ULONGLONG& nValue, ULONGLONG nDefault);
BOOL PX_RuntimeClass(CKTPropExchange* pPX, LPCSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass);
BOOL PX_Blob(CKTPropExchange* pPX, LPCSTR pszPropName, BYTE*& pData, DWORD& nBytes);
// Serialises the object into an archive kept under the name; archive and
// OLE exceptions become FALSE.
BOOL PX_Serialize(CKTPropExchange* pPX, LPCSTR pszPropName, CObject* pObject);
