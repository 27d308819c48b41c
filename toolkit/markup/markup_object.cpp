// The markup object base: counting, the value store, value lookup and
// change notification, names, and the base content and property hooks the
// builder calls. The types and the property registry are in
// markup_type.cpp and markup_property.cpp.
#include <algorithm>
#include <cstring>

#include "platform/kernel/interlocked.h"
#include "toolkit/markup/markup_builder.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_values.h"

// Keeps an object's life, property values and place in the logical tree together. SetValue checks
// the value's type, puts it in the object's store, reads the effective value back and tells the
// object, then its logical subtree when the property inherits. GetValue reads the other way: local
// value, logical ancestors, default. The store gives its values their owner as logical parent, and
// that link is what inherited lookup climbs. Properties must be registered before an object's
// first value is set, because the store fixes its range of indexes when it is made.
CKTMarkupDependencyProperty* CKTMarkupObject::m_pNameProperty = nullptr;
CKTMarkupDependencyProperty* CKTMarkupObject::m_pKeyProperty = nullptr;

CKTMarkupObject::CKTMarkupObject() = default;

// The member is emptied before the store is released, so code that runs while the values are let
// go finds an object without local values instead of a store half taken down.
CKTMarkupObject::~CKTMarkupObject() {
  CKTMarkupProperties* pProperties = std::exchange(m_pProperties, nullptr);
  if (pProperties) pProperties->Release();
  delete[] m_lpszTagName;
}

// ---- Counting

LONG CKTMarkupObject::AddRef() { return ::InterlockedIncrement(&m_nRefCount); }

// The count is kept in a local because the object may be gone once OnFinalRelease returns. The
// first test makes a Release that arrives during destruction, when the count is already 0, answer
// 0 without a second delete.
LONG CKTMarkupObject::Release() {
  if (m_nRefCount <= 0) return 0;
  LONG nCount = ::InterlockedDecrement(&m_nRefCount);
  if (nCount == 0) OnFinalRelease();
  return nCount;
}

void CKTMarkupObject::OnFinalRelease() { delete this; }

BOOL CKTMarkupObject::IsKindOf(const CKTMarkupType* pType) const {
  const CKTMarkupType* pMine = GetType();
  return pType && pMine && pMine->IsDerivedFrom(pType);
}

CKTMarkupObject* MarkupDynamicCast(const CKTMarkupType* pType, CKTMarkupObject* pObject) {
  return pObject && pObject->IsKindOf(pType) ? pObject : nullptr;
}

// ---- Base behaviour of the virtual operations

CKTMarkupObject* CKTMarkupObject::GetValueCore(const CKTMarkupDependencyProperty* pProperty) const {
  // Null means no local value. GetValue, FindValueOwner and the climb through ancestors all ask
  // through this virtual, so an override changes what descendants inherit too.
  return m_pProperties ? m_pProperties->GetStoredValue(pProperty) : nullptr;
}

// Hash and equality both rest on identity here. A class that overrides one must override the
// other, so that equal objects keep equal hashes.
UINT_PTR CKTMarkupObject::GetHashCode() const { return (UINT_PTR)this; }

BOOL CKTMarkupObject::IsEqual(const CKTMarkupObject* pOther) const { return pOther == this; }

// A class with children must override this together with GetLogicalChild: change notification and
// FindName walk indexes 0 to count - 1 and skip a null child.
int CKTMarkupObject::GetLogicalChildrenCount() const { return 0; }

CKTMarkupObject* CKTMarkupObject::GetLogicalChild(int /*nIndex*/) const { return nullptr; }

void CKTMarkupObject::SetContentObject(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pContent) {
  // A string is tested first so that the message can quote its text; other content, null included,
  // gets the general message. The content is borrowed, so nothing is released before the throw.
  if (CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pContent))
    KTMarkupThrow(u"Cannot convert the string '%ls' into a '%ls' object", pString->GetText(),
                  GetType()->GetClassName());
  KTMarkupThrow(u"Cannot add content to an object of type '%ls'", GetType()->GetClassName());
}

void CKTMarkupObject::SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                                        CKTMarkupObject* pValue) {
  CKTMarkupAutoPtr<> value(pValue);
  if (!pProperty) return;
  if (value && !value->IsKindOf(pProperty->GetValueType())) {
    if (!pBuilder) return;
    // ConvertValue runs while the holder still owns the original, which Set releases only after
    // the result is in. If the conversion throws, the holder releases the original as the stack
    // unwinds.
    value.Set(pBuilder->ConvertValue(pProperty, value));
  }
  // Detach passes the reference on, since SetValue takes it over even when it refuses the value. A
  // null value skips the conversion and clears the local one.
  SetValue(pProperty, value.Detach());
}

CKTMarkupObject* CKTMarkupObject::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* /*pValue*/) {
  return nullptr;
}

BOOL CKTMarkupObject::HasContentObject() const { return FALSE; }

BOOL CKTMarkupObject::AllowWhiteSpaceContent() const { return FALSE; }

// The metadata callback is run from here, so an override that does not call the base version
// silences it for its class.
void CKTMarkupObject::OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                                        CKTMarkupObject* pNewValue) {
  CKTMarkupPropertyMetadata* pMetadata = pProperty ? pProperty->GetMetadata() : nullptr;
  if (pMetadata && pMetadata->m_pChanged) pMetadata->m_pChanged(this, {pProperty, pOldValue, pNewValue});
}

// ---- Values

CKTMarkupProperties* CKTMarkupObject::EnsureProperties() {
  // A store made when 40 indexes are handed out accepts 0 to 39 for its whole life; a property
  // registered later has no slot in it, and SetValue refuses it.
  if (!m_pProperties) m_pProperties = new CKTMarkupProperties(this);
  return m_pProperties;
}

CKTMarkupObject* CKTMarkupObject::GetValue(const CKTMarkupDependencyProperty* pProperty) const {
  if (!pProperty) return nullptr;
  if (CKTMarkupObject* pValue = GetValueCore(pProperty)) return pValue;
  if (pProperty->HasFlag(KT_MARKUP_INHERITS)) {
    // Ancestors are asked for their local value, so the nearest one that has it wins. The default
    // is considered after the whole chain has answered null.
    for (const CKTMarkupObject* pParent = m_pLogicalParent; pParent; pParent = pParent->m_pLogicalParent)
      if (CKTMarkupObject* pValue = pParent->GetValueCore(pProperty)) return pValue;
  }
  return pProperty->GetDefaultValue();
}

// Follows the same path as GetValue but answers null where GetValue would fall back to the
// default, which lets a caller tell a set value from a default one.
CKTMarkupObject* CKTMarkupObject::FindValueOwner(const CKTMarkupDependencyProperty* pProperty) const {
  if (!pProperty) return nullptr;
  if (GetValueCore(pProperty)) return const_cast<CKTMarkupObject*>(this);
  if (pProperty->HasFlag(KT_MARKUP_INHERITS)) {
    for (CKTMarkupObject* pParent = m_pLogicalParent; pParent; pParent = pParent->m_pLogicalParent)
      if (pParent->GetValueCore(pProperty)) return pParent;
  }
  return nullptr;
}

BOOL CKTMarkupObject::SetValue(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pValue) {
  // The value's reference is ours from here on, also when it is refused.
  CKTMarkupAutoPtr<> value(pValue);
  if (!pProperty) return FALSE;
  if (value && !value->IsKindOf(pProperty->GetValueType())) return FALSE;
  // Clearing a value on an object without a store makes none. When a store is missing below, the
  // value is therefore null and no reference is lost.
  if (value) EnsureProperties();
  if (m_pProperties && !m_pProperties->HasSlot(pProperty)) return FALSE;

  // The old value stays alive through the notification even when the store
  // lets go of it.
  CKTMarkupAutoPtr<> oldValue(GetValue(pProperty));
  // GetValue answers a borrowed pointer while the holder releases what it holds, so this reference
  // balances that release.
  if (oldValue) oldValue->AddRef();
  if (m_pProperties) m_pProperties->SetStoredValue(pProperty, value.Detach());

  // Read again because the effective value need not be the one passed in: clearing a local A over
  // a default D reports A as old and D as new.
  CKTMarkupObject* pNewValue = GetValue(pProperty);
  // False only when both values are null, so setting the same object again still notifies.
  if (pNewValue || pNewValue != oldValue.Get()) {
    OnPropertyChanged(pProperty, oldValue, pNewValue);
    if (pProperty->HasFlag(KT_MARKUP_INHERITS)) NotifyInheritedChange(pProperty, oldValue, pNewValue);
  }
  return TRUE;
}

void CKTMarkupObject::NotifyInheritedChange(CKTMarkupDependencyProperty* pProperty,
                                            CKTMarkupObject* pOldValue, CKTMarkupObject* pNewValue) {
  const int nCount = GetLogicalChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupObject* pChild = GetLogicalChild(i);
    if (!pChild) continue;
    KTMarkupAssertChildOf(pChild, this);
    // A child outside the owner type is not told, but its subtree is still visited, as descendants
    // of the owner type may sit below it.
    if (pChild->IsKindOf(pProperty->GetOwnerType()))
      pChild->OnPropertyChanged(pProperty, pOldValue, pNewValue);
    pChild->NotifyInheritedChange(pProperty, pOldValue, pNewValue);
  }
}

// The comparison is exact, case included. With duplicate names the first object met wins, and the
// answer is borrowed.
CKTMarkupObject* CKTMarkupObject::FindName(LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  CKTMarkupString* pName = MarkupDynamicCast<CKTMarkupString>(GetValue(m_pNameProperty));
  if (pName && wcscmp(pName->GetText(), lpszName) == 0) return this;
  const int nCount = GetLogicalChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTMarkupObject* pChild = GetLogicalChild(i);
    if (!pChild) continue;
    KTMarkupAssertChildOf(pChild, this);
    if (CKTMarkupObject* pFound = pChild->FindName(lpszName)) return pFound;
  }
  return nullptr;
}

void CKTMarkupObject::SetTagName(LPCWSTR lpszTagName) {
  delete[] m_lpszTagName;
  // Cleared before the early return and the allocation, so the destructor cannot free the old copy
  // a second time.
  m_lpszTagName = nullptr;
  if (!lpszTagName) return;
  const size_t nLength = wcslen(lpszTagName);
  m_lpszTagName = new WCHAR[nLength + 1];
  memcpy(m_lpszTagName, lpszTagName, (nLength + 1) * sizeof(WCHAR));
}

// Neither property has metadata, so they have no default and do not inherit: an unnamed object
// does not answer to its parent's name. Key accepts an object of any markup type, Name only
// strings.
void CKTMarkupObject::RegisterProperties() {
  m_pNameProperty =
      CKTMarkupDependencyProperty::Register(u"Name", CKTMarkupString::StaticType(), StaticType());
  m_pKeyProperty = CKTMarkupDependencyProperty::Register(u"Key", CKTMarkupObject::StaticType(), StaticType());
}

// ---- The value store

CKTMarkupProperties::CKTMarkupProperties(CKTMarkupObject* pOwner)
    : m_nSize(CKTMarkupDependencyProperty::GetPropertyCount()), m_pOwner(pOwner) {}

CKTMarkupProperties::~CKTMarkupProperties() {
  // Each value leaves its slot before it is released, so that what its
  // release does finds it gone.
  for (size_t i = 0; i < m_slots.size(); ++i) {
    CKTMarkupObject* pValue = std::exchange(m_slots[i].pValue, nullptr);
    if (!pValue) continue;
    // A value that has since been given another logical parent keeps it; only a link to this
    // store's owner is cut.
    if (m_pOwner && pValue->GetLogicalParent() == m_pOwner) pValue->SetLogicalParent(nullptr);
    pValue->Release();
  }
}

// Relies on the slots being sorted by index. With slots 3, 7 and 12, asking for 8 answers the slot
// of 12, where 8 would be inserted, and 20 answers the end, so the caller must compare the index
// before using the slot.
std::vector<CKTMarkupProperties::Slot>::iterator CKTMarkupProperties::Find(int nIndex) {
  return std::lower_bound(m_slots.begin(), m_slots.end(), nIndex,
                          [](const Slot& slot, int n) { return slot.nIndex < n; });
}

BOOL CKTMarkupProperties::HasSlot(const CKTMarkupDependencyProperty* pProperty) const {
  // Events have index -1 and fail the lower bound; properties registered after the store was made
  // fail the upper one.
  return pProperty && pProperty->GetIndex() >= 0 && pProperty->GetIndex() < m_nSize;
}

CKTMarkupObject* CKTMarkupProperties::GetStoredValue(const CKTMarkupDependencyProperty* pProperty) const {
  if (!HasSlot(pProperty)) return nullptr;
  const int nIndex = pProperty->GetIndex();
  // Few values: looked at in turn, they are found sooner than by halving.
  for (const Slot& slot : m_slots) {
    // The order allows an early stop: with slots 3, 7 and 12, a search for 8 ends at 12 with null.
    if (slot.nIndex < nIndex) continue;
    return slot.nIndex == nIndex ? slot.pValue : nullptr;
  }
  return nullptr;
}

void CKTMarkupProperties::SetStoredValue(const CKTMarkupDependencyProperty* pProperty,
                                         CKTMarkupObject* pValue) {
  if (!HasSlot(pProperty)) {
    if (pValue) pValue->Release();
    return;
  }
  const int nIndex = pProperty->GetIndex();
  auto it = Find(nIndex);
  const bool bHeld = it != m_slots.end() && it->nIndex == nIndex;
  CKTMarkupObject* pOld = nullptr;
  if (bHeld) {
    pOld = std::exchange(it->pValue, pValue);
    // Clearing removes the slot, so a stored slot does not keep a null value. The iterator is
    // invalid from here on.
    if (!pValue) m_slots.erase(it);
  } else if (pValue) {
    m_slots.insert(it, {nIndex, pValue});
  }
  // The store is whole before anything is told: a parent change or a
  // release may read it.
  if (pValue && m_pOwner) pValue->SetLogicalParent(m_pOwner);
  if (pOld) {
    // Storing the object already held must leave its parent in place. It comes with a second
    // reference, so its count goes from 2 back to 1 at the release below.
    if (pOld != pValue && m_pOwner && pOld->GetLogicalParent() == m_pOwner) pOld->SetLogicalParent(nullptr);
    pOld->Release();
  }
}

CKTMarkupProperties* CKTMarkupProperties::CopyValues() const {
  // The copy has no owner, so the shared values keep the logical parent they have. Slots are
  // appended in their existing order, which keeps the copy sorted for Find.
  CKTMarkupProperties* pCopy = new CKTMarkupProperties(nullptr);
  pCopy->m_slots.reserve(m_slots.size());
  for (const Slot& slot : m_slots) {
    if (!slot.pValue || slot.nIndex >= pCopy->m_nSize) continue;
    slot.pValue->AddRef();
    pCopy->m_slots.push_back(slot);
  }
  return pCopy;
}

// ---- Metadata

CKTMarkupPropertyMetadata::CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue, DWORD dwFlags)
    : CKTMarkupPropertyMetadata(pDefaultValue, nullptr, nullptr, dwFlags) {}

CKTMarkupPropertyMetadata::CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue,
                                                     KTMARKUPCONVERTER pConverter, DWORD dwFlags)
    : CKTMarkupPropertyMetadata(pDefaultValue, pConverter, nullptr, dwFlags) {}

CKTMarkupPropertyMetadata::CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue,
                                                     KTMARKUPCHANGEDCALLBACK pChanged, DWORD dwFlags)
    : CKTMarkupPropertyMetadata(pDefaultValue, nullptr, pChanged, dwFlags) {}

CKTMarkupPropertyMetadata::CKTMarkupPropertyMetadata(CKTMarkupObject* pDefaultValue,
                                                     KTMARKUPCONVERTER pConverter,
                                                     KTMARKUPCHANGEDCALLBACK pChanged, DWORD dwFlags)
    : m_pDefaultValue(pDefaultValue), m_pConverter(pConverter), m_pChanged(pChanged), m_dwFlags(dwFlags) {}

// The constructors keep the default without adding a reference, so this release is the matching
// one. GetDefaultValue lends the pointer out, and it is valid only while the metadata holds it.
CKTMarkupPropertyMetadata::~CKTMarkupPropertyMetadata() {
  if (m_pDefaultValue) m_pDefaultValue->Release();
}
