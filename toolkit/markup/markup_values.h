// The plain value objects of the markup engine (thickness, integer, double,
// enumeration, boolean, colour, string), the two general collections, the
// builder's colour and brush keys, the shared instances handed out instead
// of new objects, and the text syntaxes and metadata converters through
// which attribute texts become values.
#pragma once

#include <vector>

#include "toolkit/markup/markup_object.h"

// A colour word: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
#define KT_MARKUP_ALPHA(clr) ((BYTE)(((DWORD)(clr)) >> 24))
#define KT_MARKUP_RGB(clr) ((COLORREF)((clr)&0x00FFFFFF))
#define KT_MARKUP_ARGB(a, clr) ((DWORD)(((DWORD)(BYTE)(a) << 24) | ((DWORD)(clr)&0x00FFFFFF)))

// The unbounded length ("Auto").
constexpr int kKTMarkupUnbounded = 2147483647;

class CKTMarkupThickness : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupThickness)
 public:
  CKTMarkupThickness() = default;
  CKTMarkupThickness(int nLeft, int nTop, int nRight, int nBottom)
      : left(nLeft), top(nTop), right(nRight), bottom(nBottom) {}

  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;

  int HorizontalSum() const { return left + right; }
  int VerticalSum() const { return top + bottom; }
  BOOL IsZero() const { return !left && !top && !right && !bottom; }

  int left = 0, top = 0, right = 0, bottom = 0;
};

class CKTMarkupInt : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupInt)
 public:
  explicit CKTMarkupInt(int nValue = 0) : m_nValue(nValue) {}
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  int GetValue() const { return m_nValue; }

 private:
  int m_nValue;
};

class CKTMarkupDouble : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDouble)
 public:
  explicit CKTMarkupDouble(double dValue = 0) : m_dValue(dValue) {}
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  double GetValue() const { return m_dValue; }

 private:
  double m_dValue;
};

class CKTMarkupEnum : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupEnum)
 public:
  explicit CKTMarkupEnum(int nValue = 0) : m_nValue(nValue) {}
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  int GetValue() const { return m_nValue; }

 private:
  int m_nValue;
};

class CKTMarkupBool : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupBool)
 public:
  explicit CKTMarkupBool(BOOL bValue = FALSE) : m_bValue(bValue ? 1 : 0) {}
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  UINT_PTR GetHashCode() const override { return (UINT_PTR)m_bValue; }
  BOOL GetValue() const { return m_bValue; }

 private:
  BOOL m_bValue;
};

class CKTMarkupColor : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupColor)
 public:
  CKTMarkupColor() = default;
  // Alpha forced to 255.
  explicit CKTMarkupColor(COLORREF clr) : m_clr(KT_MARKUP_ARGB(255, clr)) {}
  CKTMarkupColor(BYTE nAlpha, COLORREF clr) : m_clr(KT_MARKUP_ARGB(nAlpha, clr)) {}

  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  // A string in colour syntax gives the value (a Color element with text).
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;

  // The whole colour word, alpha on top.
  DWORD GetValue() const { return m_clr; }
  COLORREF GetRGB() const { return KT_MARKUP_RGB(m_clr); }
  BYTE GetAlpha() const { return KT_MARKUP_ALPHA(m_clr); }

 private:
  DWORD m_clr = 0;
};

class CKTMarkupString : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupString)
 public:
  CKTMarkupString() : CKTMarkupString((LPCWSTR) nullptr, 0) {}
  // nLength -1: up to the terminator; a null text gives the empty string.
  CKTMarkupString(LPCWSTR lpszText, int nLength);
  // 8-bit text in the resource language's code page.
  explicit CKTMarkupString(LPCSTR lpszText);
  ~CKTMarkupString() override;

  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  UINT_PTR GetHashCode() const override;

  LPCWSTR GetText() const { return m_lpszText; }
  int GetLength() const { return m_nLength; }

 private:
  void Assign(LPCWSTR lpszText, int nLength);
  WCHAR* m_lpszText = nullptr;
  int m_nLength = 0;
};

class CKTMarkupCollection : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupCollection)
 public:
  CKTMarkupCollection() = default;
  ~CKTMarkupCollection() override;

  int GetLogicalChildrenCount() const override { return GetCount(); }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  // Adds content of the item type; anything else is a build error.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return GetCount() > 0; }

  // Slots 14 and 15.
  virtual void OnItemAdded(CKTMarkupObject* pItem, int nIndex);
  virtual void OnChanged();

  // Each keeps a reference of its own; null items and items not of the
  // item type are ignored; an index outside 0..count appends.
  void Add(CKTMarkupObject* pItem) { Insert(-1, pItem); }
  void Insert(int nIndex, CKTMarkupObject* pItem);
  void RemoveAt(int nIndex);
  void RemoveAll();
  int IndexOf(const CKTMarkupObject* pItem) const;
  int GetCount() const { return (int)m_items.size(); }
  // nIndex must be valid.
  CKTMarkupObject* GetItem(int nIndex) const;

  CKTMarkupType* GetItemType() const { return m_pItemType; }
  BOOL IsParentSetting() const { return m_bSetsParent; }

 protected:
  void SetItemType(CKTMarkupType& itemType) { m_pItemType = &itemType; }
  void SetParentSetting(BOOL bSetsParent) { m_bSetsParent = bSetsParent; }
  // Takes the item out: its parent cleared (when set by us), released.
  void Detach(CKTMarkupObject* pItem);

 private:
  std::vector<CKTMarkupObject*> m_items;
  CKTMarkupType* m_pItemType = nullptr;
  BOOL m_bSetsParent = TRUE;
};

class CKTMarkupDoubleCollection : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDoubleCollection)
 public:
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  int GetCount() const { return (int)m_values.size(); }
  float GetAt(int nIndex) const { return m_values[nIndex]; }
  void Add(float value) { m_values.push_back(value); }
  void RemoveAll() { m_values.clear(); }

 private:
  std::vector<float> m_values;
};

// Resource keys standing for the system colour or brush of an index.
class CKTMarkupColorKey : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupColorKey)
 public:
  explicit CKTMarkupColorKey(int nIndex = 0) : m_nIndex(nIndex) {}
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  UINT_PTR GetHashCode() const override { return (UINT_PTR)m_nIndex; }
  int GetIndex() const { return m_nIndex; }

 private:
  int m_nIndex;
};

class CKTMarkupBrushKey : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupBrushKey)
 public:
  explicit CKTMarkupBrushKey(int nIndex = 0) : m_nIndex(nIndex) {}
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  UINT_PTR GetHashCode() const override { return (UINT_PTR)m_nIndex; }
  int GetIndex() const { return m_nIndex; }

 private:
  int m_nIndex;
};

// ---- Shared instances: each call adds a reference for the caller. They
// are made on first use and released at process exit.
CKTMarkupEnum* CreateEnum(int nValue);  // shared for 0 to 7
CKTMarkupBool* CreateBool(BOOL bValue);
CKTMarkupString* CreateString(LPCWSTR lpszText, int nLength = -1);
CKTMarkupThickness* GetZeroThickness();

// The rectangle less the thickness; a side that would end before its start
// collapses onto it. A null thickness gives the rectangle unchanged.
RECT DeflateRect(int nLeft, int nTop, int nRight, int nBottom, const CKTMarkupThickness* pThickness);

// ---- Text syntaxes (markup_converters.cpp).
// "#RRGGBB", "#AARRGGBB" or a colour name; the colour word.
BOOL ParseColor(LPCWSTR lpszText, DWORD* pColor);
// A number: spaces, sign, digits with at most one point; then spaces and
// one separator (when not 0). With bWhole, nothing may follow.
BOOL ParseNumber(LPCWSTR& lpszCursor, double* pValue, WCHAR chSeparator, BOOL bWhole);
// The leading decimal integer (spaces and a sign allowed in front; 0 for
// anything else).
int ParseLeadingInt(LPCWSTR lpszText);
// The system colour index of a name of the system colour table (the first
// name starting with the nChars characters given), or -1.
int FindSystemColorName(LPCWSTR lpszName, size_t nChars);
// The named-colour table (markup_color_names.cpp): the colour word, or FALSE.
BOOL LookupColorName(LPCWSTR lpszName, DWORD* pColor);

// ---- Metadata converters: a new value, or null to let the value type try.
CKTMarkupObject* KTConvertTextDecorations(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertFontWeight(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertFontStyle(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertFontQuality(CKTMarkupBuilder*, CKTMarkupObject* pValue);
// Font sizes and lengths: "Auto", pixels, "pt", "in", "cm".
CKTMarkupObject* KTConvertLength(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertVerticalAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertHorizontalAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertTextWrapping(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertTextTrimming(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertTextAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertOrientation(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertBaselineAlignment(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertVisibility(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertScrollBarVisibility(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertStretch(CKTMarkupBuilder*, CKTMarkupObject* pValue);
CKTMarkupObject* KTConvertCursor(CKTMarkupBuilder*, CKTMarkupObject* pValue);
