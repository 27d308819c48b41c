// What the docking panes' accessible objects share: texts as BSTRs, the
// dispatch interface of an object, and resource strings.
#include <vector>

#include "platform/base/codepage.h"

#include "toolkit/docking/docking_internal.h"
#include "toolkit/foundation/accessible.h"
#include "toolkit/foundation/resource_manager.h"

BSTR DockingAccessibleString(const CString& strText) {
  const int nLength = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, nullptr, 0);
  if (nLength <= 1) return ::SysAllocString(u"");
  std::vector<WCHAR> wide(static_cast<size_t>(nLength), 0);
  ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, -1, wide.data(), nLength);
  return ::SysAllocString(wide.data());
}

IDispatch* DockingAccessibleDispatch(CKTAccessible* pObject) {
  if (!pObject) return nullptr;
  IDispatch* pDispatch = &pObject->m_xAccessible;
  pDispatch->AddRef();
  return pDispatch;
}

CString DockingResourceString(UINT nId) {
  CString str;
  if (!GetResourceManager()->LoadString(&str, nId)) str.Empty();
  return str;
}
