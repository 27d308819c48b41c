// The value classes, the collections and the shared instances. The text
// syntaxes they read are in markup_converters.cpp.
#include <cstring>

#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_values.h"

namespace {

// The shared instances, made on first use. One exit handler releases them
// all; a later request makes them again.
constexpr int kSharedEnumCount = 8;

// Each slot holds one reference of its own, or null while its object has not been made or after it
// has been released.
struct SharedValues {
  CKTMarkupEnum* pEnums[kSharedEnumCount] = {};
  CKTMarkupBool* pTrue = nullptr;
  CKTMarkupBool* pFalse = nullptr;
  CKTMarkupString* pEmpty = nullptr;
  CKTMarkupString* pSpace = nullptr;
  CKTMarkupString* pLineFeed = nullptr;
  CKTMarkupThickness* pZeroThickness = nullptr;
};

SharedValues g_shared;
bool g_bSharedArmed = false;

template <class T>
void ReleaseShared(T*& p) {
  // The slot is emptied before Release runs, so it never points at an object whose reference has
  // already been given up.
  if (p) std::exchange(p, nullptr)->Release();
}

void ReleaseSharedValues() {
  for (CKTMarkupEnum*& pEnum : g_shared.pEnums) ReleaseShared(pEnum);
  ReleaseShared(g_shared.pTrue);
  ReleaseShared(g_shared.pFalse);
  ReleaseShared(g_shared.pEmpty);
  ReleaseShared(g_shared.pSpace);
  ReleaseShared(g_shared.pLineFeed);
  ReleaseShared(g_shared.pZeroThickness);
}

// The shared object in the slot, made by make() on first use, with one
// reference added for the caller.
template <class T, class Make>
T* Shared(T*& slot, Make make) {
  if (!g_bSharedArmed) {
    g_bSharedArmed = true;
    KTArmExitHandler(&ReleaseSharedValues);
  }
  if (!slot) slot = make();
  // The slot keeps the reference that came with creation. This one is the caller's, so a caller's
  // Release leaves the slot's object alive.
  slot->AddRef();
  return slot;
}

// Null means "not a string", which the converters below take as a refusal; an empty string still
// gives a non-null pointer. The text belongs to the string object and must not outlive it.
LPCWSTR StringText(const CKTMarkupObject* pValue) {
  const CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  return pString ? pString->GetText() : nullptr;
}

}  // namespace

// ---- Shared instances

CKTMarkupEnum* CreateEnum(int nValue) {
  // Only 0 to 7 have a slot: 7 is shared, while 8 or -1 gets a fresh object. The caller owns one
  // reference either way.
  if (nValue < 0 || nValue >= kSharedEnumCount) return new CKTMarkupEnum(nValue);
  return Shared(g_shared.pEnums[nValue], [nValue] { return new CKTMarkupEnum(nValue); });
}

CKTMarkupBool* CreateBool(BOOL bValue) {
  if (bValue) return Shared(g_shared.pTrue, [] { return new CKTMarkupBool(TRUE); });
  return Shared(g_shared.pFalse, [] { return new CKTMarkupBool(FALSE); });
}

CKTMarkupString* CreateString(LPCWSTR lpszText, int nLength) {
  // The length is tested before the first character, so a zero-length text is never read. A text
  // starting with a terminator counts as empty whatever length is given.
  if (!lpszText || nLength == 0 || lpszText[0] == 0)
    return Shared(g_shared.pEmpty, [] { return new CKTMarkupString(u"", 0); });
  // One character: the given length says so, or the terminator after it.
  const bool bSingle = nLength == 1 || (nLength < 0 && lpszText[1] == 0);
  // Both " " with length -1 and " x" with length 1 end here.
  if (bSingle && lpszText[0] == u' ')
    return Shared(g_shared.pSpace, [] { return new CKTMarkupString(u" ", 1); });
  if (bSingle && lpszText[0] == u'\n')
    return Shared(g_shared.pLineFeed, [] { return new CKTMarkupString(u"\n", 1); });
  return new CKTMarkupString(lpszText, nLength);
}

// The sides are public fields and the instance is shared, so callers must treat it as read-only: a
// write would show up for every holder.
CKTMarkupThickness* GetZeroThickness() {
  return Shared(g_shared.pZeroThickness, [] { return new CKTMarkupThickness; });
}

RECT DeflateRect(int nLeft, int nTop, int nRight, int nBottom, const CKTMarkupThickness* pThickness) {
  RECT rc = {nLeft, nTop, nRight, nBottom};
  if (!pThickness) return rc;
  rc.left = nLeft + pThickness->left;
  rc.top = nTop + pThickness->top;
  rc.right = nRight - pThickness->right;
  rc.bottom = nBottom - pThickness->bottom;
  // The left and top edges win when the thickness is too big. For 0 to 10 with sides 8 and 6, left
  // becomes 8 and right 4, and right is then moved to 8, giving width 0.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

// ---- Thickness, numbers, booleans

BOOL CKTMarkupThickness::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupThickness* p = MarkupDynamicCast<CKTMarkupThickness>(pOther);
  // The type test on top of the cast demands the very same type, so an object of a derived type is
  // not equal even with the same sides. The other IsEqual methods follow the same rule.
  return p && p->GetType() == GetType() && p->left == left && p->top == top && p->right == right &&
         p->bottom == bottom;
}

BOOL CKTMarkupInt::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupInt* p = MarkupDynamicCast<CKTMarkupInt>(pOther);
  return p && p->GetType() == GetType() && p->m_nValue == m_nValue;
}

CKTMarkupObject* CKTMarkupInt::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  LPCWSTR lpszText = StringText(pValue);
  // Only a non-string is refused. Text without a leading number still gives an object, with the
  // value 0.
  return lpszText ? new CKTMarkupInt(ParseLeadingInt(lpszText)) : nullptr;
}

BOOL CKTMarkupDouble::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupDouble* p = MarkupDynamicCast<CKTMarkupDouble>(pOther);
  return p && p->GetType() == GetType() && p->m_dValue == m_dValue;
}

CKTMarkupObject* CKTMarkupDouble::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  LPCWSTR lpszText = StringText(pValue);
  double dValue = 0;
  // No separator is allowed and the whole text must be used up, so "1.5" converts and "1.5x" does
  // not. The parser moves only the local pointer.
  if (!lpszText || !ParseNumber(lpszText, &dValue, 0, TRUE)) return nullptr;
  return new CKTMarkupDouble(dValue);
}

BOOL CKTMarkupEnum::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupEnum* p = MarkupDynamicCast<CKTMarkupEnum>(pOther);
  return p && p->GetType() == GetType() && p->m_nValue == m_nValue;
}

BOOL CKTMarkupBool::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupBool* p = MarkupDynamicCast<CKTMarkupBool>(pOther);
  // The constructor stores any true value as 1, so a plain comparison is enough.
  return p && p->GetType() == GetType() && p->m_bValue == m_bValue;
}

CKTMarkupObject* CKTMarkupBool::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  LPCWSTR lpszText = StringText(pValue);
  if (!lpszText) return nullptr;
  if (KTMarkupNameEquals(lpszText, u"True")) return CreateBool(TRUE);
  if (KTMarkupNameEquals(lpszText, u"False")) return CreateBool(FALSE);
  return nullptr;
}

// ---- Colours

BOOL CKTMarkupColor::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupColor* p = MarkupDynamicCast<CKTMarkupColor>(pOther);
  return p && p->GetType() == GetType() && p->m_clr == m_clr;
}

CKTMarkupObject* CKTMarkupColor::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  LPCWSTR lpszText = StringText(pValue);
  DWORD clr = 0;
  if (!lpszText || !ParseColor(lpszText, &clr)) return nullptr;
  // Alpha is passed separately because the constructor taking only a colour forces it to 255. A
  // word of 0x80332211 splits into 0x80 and 0x332211 and is joined again unchanged.
  return new CKTMarkupColor(KT_MARKUP_ALPHA(clr), KT_MARKUP_RGB(clr));
}

// Unlike ConvertFrom, this changes the object itself. Parsing goes into a local, so text that is
// not a colour leaves the old value in place and the base class handles the content.
void CKTMarkupColor::SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) {
  LPCWSTR lpszText = StringText(pContent);
  DWORD clr = 0;
  if (lpszText && ParseColor(lpszText, &clr)) {
    m_clr = clr;
    return;
  }
  CKTMarkupObject::SetContentObject(pBuilder, pContent);
}

BOOL CKTMarkupColorKey::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupColorKey* p = MarkupDynamicCast<CKTMarkupColorKey>(pOther);
  return p && p->GetType() == GetType() && p->m_nIndex == m_nIndex;
}

// A colour key and a brush key of the same index have the same hash code; the type test keeps them
// apart.
BOOL CKTMarkupBrushKey::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupBrushKey* p = MarkupDynamicCast<CKTMarkupBrushKey>(pOther);
  return p && p->GetType() == GetType() && p->m_nIndex == m_nIndex;
}

// ---- Strings

CKTMarkupString::CKTMarkupString(LPCWSTR lpszText, int nLength) { Assign(lpszText, nLength); }

CKTMarkupString::CKTMarkupString(LPCSTR lpszText) {
  CKTAnsiToWide wide(lpszText ? lpszText : "");
  // The length is that of the converted text, which can differ from the number of bytes given.
  Assign(wide, wide.Str().GetLength());
}

CKTMarkupString::~CKTMarkupString() { delete[] m_lpszText; }

// Meant for constructors only: it does not free an earlier buffer.
void CKTMarkupString::Assign(LPCWSTR lpszText, int nLength) {
  if (!lpszText)
    nLength = 0;
  else if (nLength < 0)
    nLength = (int)wcslen(lpszText);
  // Even an empty string gets a buffer of one terminator, so GetText is never null once
  // construction is done.
  m_lpszText = new WCHAR[nLength + 1];
  if (nLength) memcpy(m_lpszText, lpszText, nLength * sizeof(WCHAR));
  m_lpszText[nLength] = 0;
  m_nLength = nLength;
}

BOOL CKTMarkupString::IsEqual(const CKTMarkupObject* pOther) const {
  const CKTMarkupString* p = MarkupDynamicCast<CKTMarkupString>(pOther);
  // Lengths are compared first, which keeps memcmp inside both buffers. The comparison is exact,
  // including case and any embedded terminators.
  return p && p->GetType() == GetType() && p->m_nLength == m_nLength &&
         memcmp(p->m_lpszText, m_lpszText, m_nLength * sizeof(WCHAR)) == 0;
}

UINT_PTR CKTMarkupString::GetHashCode() const {
  UINT_PTR h = 0;
  // "ab" gives 97 * 33 + 98 = 3299. Overflow simply wraps. The loop covers the same characters as
  // IsEqual, so equal strings hash alike.
  for (int i = 0; i < m_nLength; ++i) h = h * 33 + m_lpszText[i];
  return h;
}

// ---- Collections

CKTMarkupCollection::~CKTMarkupCollection() {
  while (!m_items.empty()) {
    CKTMarkupObject* pItem = m_items.back();
    // The item leaves the list before it is released, so the list never holds a released pointer.
    // OnChanged is not called during destruction.
    m_items.pop_back();
    Detach(pItem);
  }
}

CKTMarkupObject* CKTMarkupCollection::GetLogicalChild(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_items[nIndex] : nullptr;
}

CKTMarkupObject* CKTMarkupCollection::GetItem(int nIndex) const {
  assert(nIndex >= 0 && nIndex < GetCount());
  // Where assert is compiled out, a bad index gives null.
  return GetLogicalChild(nIndex);
}

void CKTMarkupCollection::OnItemAdded(CKTMarkupObject* /*pItem*/, int /*nIndex*/) {}

void CKTMarkupCollection::OnChanged() {}

void CKTMarkupCollection::Insert(int nIndex, CKTMarkupObject* pItem) {
  if (!pItem || !pItem->IsKindOf(m_pItemType)) return;
  // With three items, -1, 3 and 9 all become 3. OnItemAdded therefore receives the real position.
  if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
  pItem->AddRef();
  m_items.insert(m_items.begin() + nIndex, pItem);
  if (m_bSetsParent) {
    pItem->SetLogicalParent(this);
    KTMarkupAssertChildOf(pItem, this);
  }
  // The hooks run last, when the item is already referenced, in the list and, if this collection
  // sets parents, has its parent.
  OnItemAdded(pItem, nIndex);
  OnChanged();
}

void CKTMarkupCollection::Detach(CKTMarkupObject* pItem) {
  // An item that has since been given another parent keeps it. The parent is cleared before
  // Release, which may destroy the item.
  if (m_bSetsParent && pItem->GetLogicalParent() == this) pItem->SetLogicalParent(nullptr);
  pItem->Release();
}

void CKTMarkupCollection::RemoveAt(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  CKTMarkupObject* pItem = m_items[nIndex];
  m_items.erase(m_items.begin() + nIndex);
  Detach(pItem);
  OnChanged();
}

void CKTMarkupCollection::RemoveAll() {
  std::vector<CKTMarkupObject*> items;
  // The swap empties the collection first, so code run by the releases sees no items. OnChanged
  // then follows once, even if there was nothing to remove.
  items.swap(m_items);
  for (CKTMarkupObject* pItem : items) Detach(pItem);
  OnChanged();
}

int CKTMarkupCollection::IndexOf(const CKTMarkupObject* pItem) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i] == pItem) return i;
  return -1;
}

void CKTMarkupCollection::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  // The type is checked here because Insert silently ignores a wrong item, while wrong markup
  // content has to be reported.
  if (pContent && pContent->IsKindOf(m_pItemType)) {
    Add(pContent);
    return;
  }
  KTMarkupThrow(u"'%ls' object cannot be added to '%ls'. Object cannot be converted to type '%ls'",
                pContent ? pContent->GetType()->GetClassName() : u"", GetType()->GetClassName(),
                m_pItemType ? m_pItemType->GetClassName() : u"");
}
