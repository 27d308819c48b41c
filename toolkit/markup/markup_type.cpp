// The type objects: the list of all types, the tag map, base-type walks,
// object creation and the once-per-process property registration. The
// registry of one process is made with the first type (during static
// initialisation) and released at exit: every type on the list is released
// (a registered type's final release lets go of its class style; its
// storage is static) and the tag map is emptied.
#include <string>
#include <unordered_map>

#include "toolkit/foundation/toolkit_exit.h"
#include "toolkit/markup/markup_internal.h"
#include "toolkit/markup/markup_values.h"

namespace {

struct TypeRegistry {
  std::unordered_map<std::u16string, CKTMarkupType*> tags;
  CKTMarkupType* pFirst = nullptr;  // the last registered
};

// Constant-initialised, so that types registering during static
// initialisation find it whatever the order of the files.
TypeRegistry* g_pTypeRegistry = nullptr;

void ReleaseTypeRegistry() {
  TypeRegistry* pRegistry = g_pTypeRegistry;
  if (!pRegistry) return;
  for (CKTMarkupType* pType = pRegistry->pFirst; pType; pType = pType->GetNext()) pType->Release();
  pRegistry->tags.clear();
}

TypeRegistry& Registry() {
  if (!g_pTypeRegistry) {
    g_pTypeRegistry = new TypeRegistry;
    KTArmExitHandler(&ReleaseTypeRegistry);
  }
  return *g_pTypeRegistry;
}

}  // namespace

CKTMarkupType::CKTMarkupType() = default;

CKTMarkupType::CKTMarkupType(LPCWSTR lpszTag, LPCWSTR lpszClassName, KTMARKUPCREATEPROC pfnCreate,
                             KTMARKUPBASETYPEPROC pfnBaseType, KTMARKUPREGISTERPROC pfnRegister)
    : m_lpszTag(lpszTag),
      m_lpszClassName(lpszClassName),
      m_bStatic(TRUE),
      m_pfnCreate(pfnCreate),
      m_pfnBaseType(pfnBaseType),
      m_pfnRegister(pfnRegister) {
  TypeRegistry& registry = Registry();
  m_pNext = registry.pFirst;
  registry.pFirst = this;
  if (lpszTag && *lpszTag) registry.tags[lpszTag] = this;
}

CKTMarkupType::~CKTMarkupType() {
  if (m_pClassStyle) std::exchange(m_pClassStyle, nullptr)->Release();
}

void CKTMarkupType::OnFinalRelease() {
  if (!m_bStatic) {
    delete this;
    return;
  }
  // A registered type's storage outlives it: only what it owns goes.
  if (m_pClassStyle) std::exchange(m_pClassStyle, nullptr)->Release();
}

const CKTMarkupType* const* CKTMarkupType::Chain(int* pDepth) const {
  if (m_nDepth < 0) {
    int nDepth = 0;
    for (const CKTMarkupType* pType = GetBaseType(); pType && nDepth < kChainMax;
         pType = pType->GetBaseType())
      ++nDepth;
    if (nDepth < kChainMax) {
      const CKTMarkupType* pType = this;
      for (int i = nDepth; i >= 0; --i, pType = pType->GetBaseType()) m_chain[i] = pType;
    }
    m_nDepth = nDepth;
  }
  *pDepth = m_nDepth;
  return m_nDepth < kChainMax ? m_chain : nullptr;
}

BOOL CKTMarkupType::IsDerivedFromSlowly(const CKTMarkupType* pBase) const {
  if (!pBase) return FALSE;
  int nDepth, nBaseDepth;
  const CKTMarkupType* const* pChain = Chain(&nDepth);
  if (pChain && pBase->Chain(&nBaseDepth)) return nBaseDepth <= nDepth && pChain[nBaseDepth] == pBase;
  for (const CKTMarkupType* pType = this; pType; pType = pType->GetBaseType())
    if (pType == pBase) return TRUE;
  return FALSE;
}

CKTMarkupObject* CKTMarkupType::CreateObject() const { return m_pfnCreate ? m_pfnCreate() : nullptr; }

CKTMarkupType* CKTMarkupType::GetBaseType() const {
  if (!m_bBaseTypeKnown) {
    m_pBaseType = m_pfnBaseType ? m_pfnBaseType() : nullptr;
    m_bBaseTypeKnown = true;
  }
  return m_pBaseType;
}

void CKTMarkupType::EnsurePropertiesRegistered() {
  if (m_bPropertiesRegistered) return;
  CKTMarkupType* pBase = GetBaseType();
  if (pBase && !pBase->m_bPropertiesRegistered) pBase->EnsurePropertiesRegistered();
  m_bPropertiesRegistered = TRUE;
  if (m_pfnRegister) m_pfnRegister();
}

void CKTMarkupType::RegisterAll() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  for (CKTMarkupType* pType = GetFirstType(); pType; pType = pType->m_pNext)
    pType->EnsurePropertiesRegistered();
}

CKTMarkupType* CKTMarkupType::LookupTag(LPCWSTR lpszTag) {
  if (!lpszTag || !*lpszTag) return nullptr;
  TypeRegistry& registry = Registry();
  auto it = registry.tags.find(lpszTag);
  return it == registry.tags.end() ? nullptr : it->second;
}

CKTMarkupType* CKTMarkupType::GetFirstType() { return Registry().pFirst; }

CKTMarkupObject* CKTMarkupType::ConvertFrom(CKTMarkupBuilder* /*pBuilder*/, CKTMarkupObject* pValue) {
  CKTMarkupString* pString = MarkupDynamicCast<CKTMarkupString>(pValue);
  CKTMarkupType* pType = pString ? LookupTag(pString->GetText()) : nullptr;
  if (pType) pType->AddRef();
  return pType;
}
