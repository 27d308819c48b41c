/*
 * Hosts the web browser control in an ordinary window and drives it by dispatch numbers instead of
 * a typed interface. Create has to succeed, or a dialog has to attach the control, before Navigate
 * or GetLocationURL has an object to call.
 */
#include "app/frame/browser_ctrl.h"

#include "platform/afx/afx_olectl.h"
#include "platform/afx/afx_olestand.h"

namespace {

constexpr DISPID kDispNavigate = 104;
constexpr DISPID kDispLocationUrl = 211;

}  // namespace

IMPLEMENT_DYNCREATE(CExplorer1, CWnd)

const CLSID& CExplorer1::GetClsid() {
  static const CLSID clsid = platform::CLSID_HtmlViewStandIn;
  return clsid;
}

BOOL CExplorer1::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext*) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CExplorer1::Navigate(LPCSTR url, VARIANT* flags, VARIANT* targetFrameName, VARIANT* postData,
                          VARIANT* headers) {
  // One type per argument, in the order passed below; InvokeHelper reads its variable arguments by
  // this list, so both must change together.
  static BYTE parms[] = VTS_BSTR VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT;
  VARIANT none[4];
  for (VARIANT& v : none) ::VariantInit(&v);
  InvokeHelper(kDispNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, url, flags ? flags : &none[0],
               targetFrameName ? targetFrameName : &none[1], postData ? postData : &none[2],
               headers ? headers : &none[3]);
}

CString CExplorer1::GetLocationURL() {
  CString result;
  GetProperty(kDispLocationUrl, VT_BSTR, &result);
  return result;
}
