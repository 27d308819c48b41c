// Dependency properties: registration with index assignment, the from-name
// map keyed by (name, owner type), additional owners and the lookup that
// climbs the base types. The map holds one reference on each property it
// lists and releases them at process exit.
#include <string_view>
#include <unordered_map>

#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/markup/markup_internal.h"

namespace {

// Registers properties and finds them again by name, starting at a type and moving to its bases.
// Registering fills in the property, numbers it unless it is an event, and lists it in one
// process-wide map; adding an owner lists the same object under another type. The first listing
// creates the map and arms its release. The pointers handed out carry no reference of their own
// and rest on the map's.
struct FromNameKey {
  std::u16string_view name;  // static text
  const CKTMarkupType* pOwner;
  bool operator==(const FromNameKey& other) const { return pOwner == other.pOwner && name == other.name; }
};

struct FromNameHash {
  // Only the name is hashed; equality tells apart owners that share a name.
  size_t operator()(const FromNameKey& key) const { return std::hash<std::u16string_view>()(key.name); }
};

using FromNameMap = std::unordered_map<FromNameKey, CKTMarkupDependencyProperty*, FromNameHash>;

FromNameMap* g_pFromNameMap = nullptr;
int g_nPropertyCount = 0;

void ReleaseFromNameMap() {
  FromNameMap* pMap = g_pFromNameMap;
  if (!pMap) return;
  FromNameMap entries;
  // Emptied before the releases, so a lookup made while a property is destroyed meets an empty
  // map, not one being walked.
  entries.swap(*pMap);
  for (auto& entry : entries) entry.second->Release();
}

FromNameMap& Map() {
  if (!g_pFromNameMap) {
    g_pFromNameMap = new FromNameMap;
    KTArmExitHandler(&ReleaseFromNameMap);
  }
  return *g_pFromNameMap;
}

// Lists the property under the key, taking over one reference and
// releasing an earlier entry of the same key.
void List(LPCWSTR lpszName, const CKTMarkupType* pOwner, CKTMarkupDependencyProperty* pProperty) {
  // A repeated key keeps its first name view, so that text must outlive even a replaced property.
  CKTMarkupDependencyProperty*& slot = Map()[FromNameKey{lpszName, pOwner}];
  CKTMarkupDependencyProperty* pOld = std::exchange(slot, pProperty);
  if (pOld) pOld->Release();
}

}  // namespace

CKTMarkupDependencyProperty::~CKTMarkupDependencyProperty() { delete m_pMetadata; }

BOOL CKTMarkupDependencyProperty::IsEvent() const { return FALSE; }

int CKTMarkupDependencyProperty::GetPropertyCount() { return g_nPropertyCount; }

void CKTMarkupDependencyProperty::RegisterCore(CKTMarkupDependencyProperty* pProperty, LPCWSTR lpszName,
                                               CKTMarkupType& valueType, CKTMarkupType& ownerType,
                                               CKTMarkupPropertyMetadata* pMetadata, BOOL bAttached) {
  pProperty->m_lpszName = lpszName;
  pProperty->m_pValueType = &valueType;
  pProperty->m_pOwnerType = &ownerType;
  pProperty->m_bAttached = bAttached;
  // Numbers run 0, 1, 2 across all owner types; AddOwner uses none.
  if (!pProperty->IsEvent()) pProperty->m_nIndex = g_nPropertyCount++;
  List(lpszName, &ownerType, pProperty);
  // Owned from here on: the destructor deletes it, so two properties must not share one metadata
  // object.
  pProperty->m_pMetadata = pMetadata;
}

CKTMarkupDependencyProperty* CKTMarkupDependencyProperty::Register(LPCWSTR lpszName, CKTMarkupType& valueType,
                                                                   CKTMarkupType& ownerType,
                                                                   CKTMarkupPropertyMetadata* pMetadata) {
  CKTMarkupDependencyProperty* pProperty = new CKTMarkupDependencyProperty;
  RegisterCore(pProperty, lpszName, valueType, ownerType, pMetadata, FALSE);
  return pProperty;
}

CKTMarkupDependencyProperty* CKTMarkupDependencyProperty::RegisterAttached(
    LPCWSTR lpszName, CKTMarkupType& valueType, CKTMarkupType& ownerType,
    CKTMarkupPropertyMetadata* pMetadata) {
  CKTMarkupDependencyProperty* pProperty = new CKTMarkupDependencyProperty;
  RegisterCore(pProperty, lpszName, valueType, ownerType, pMetadata, TRUE);
  return pProperty;
}

CKTMarkupDependencyProperty* CKTMarkupDependencyProperty::AddOwner(CKTMarkupType& ownerType) {
  // List takes over this reference. Listing the same owner again replaces the property with
  // itself: the count goes from 1 to 2 and back.
  AddRef();
  List(m_lpszName, &ownerType, this);
  return this;
}

CKTMarkupDependencyProperty* CKTMarkupDependencyProperty::FindProperty(const CKTMarkupType* pType,
                                                                       LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  if (lpszName[0] == u'x' && lpszName[1] == u':') lpszName += 2;
  // Tested directly, because Map() would create the map for a mere lookup.
  if (!g_pFromNameMap) return nullptr;
  const std::u16string_view name(lpszName);
  for (; pType; pType = pType->GetBaseType()) {
    auto it = g_pFromNameMap->find(FromNameKey{name, pType});
    // The nearest type wins: a listing on a derived type hides its base's.
    if (it != g_pFromNameMap->end()) return it->second;
  }
  return nullptr;
}
