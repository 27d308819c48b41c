/*
 * Picks the settings store once, at construction: a registry exchange, or an INI exchange that is
 * pointed at the application's profile file, held through the base pointer until the destructor
 * gives it back with InternalRelease.
 */
#include "toolkit/commandbars/profile_exchange.h"

#include "toolkit/foundation/prop_exchange_ini.h"
#include "toolkit/foundation/prop_exchange_registry.h"

BOOL PropExchangePtr::IsRegistryProfile() {
  CWinApp* pApp = AfxGetApp();
  return pApp && pApp->m_pszRegistryKey != nullptr;
}

PropExchangePtr::PropExchangePtr(BOOL bLoading, LPCTSTR lpszSection) {
  if (IsRegistryProfile()) {
    m_pPX = new CKTPropExchangeRegistry(bLoading, nullptr, lpszSection);
    return;
  }
  auto* pIni = new CKTPropExchangeIniFile(bLoading, nullptr, lpszSection);
  CWinApp* pApp = AfxGetApp();
  if (pApp && pApp->m_pszProfileName) pIni->AssignFile(pApp->m_pszProfileName);
  m_pPX = pIni;
}

PropExchangePtr::~PropExchangePtr() {
  if (m_pPX) m_pPX->InternalRelease();
}
