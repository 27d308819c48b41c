// A settings exchange on one section of the application profile: the
// registry under the application's key when the application has a registry
// key, else its INI file. Released when it goes out of scope.
#pragma once

#include "platform/afx/afx_win.h"
#include "toolkit/foundation/prop_exchange.h"

class PropExchangePtr {
 public:
  PropExchangePtr(BOOL bLoading, LPCTSTR lpszSection);
  ~PropExchangePtr();
  PropExchangePtr(const PropExchangePtr&) = delete;
  PropExchangePtr& operator=(const PropExchangePtr&) = delete;

  CKTPropExchange* operator->() const { return m_pPX; }
  CKTPropExchange* Get() const { return m_pPX; }

  // Whether the profile is the registry (else the INI file).
  static BOOL IsRegistryProfile();

 private:
  CKTPropExchange* m_pPX = nullptr;
};
