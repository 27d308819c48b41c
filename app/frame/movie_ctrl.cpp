/*
 * Hosts an ActiveX movie control as an MFC window and turns movie access and playback into
 * InvokeHelper calls by dispatch number. Create, directly or through ReplaceDlgItem, has to
 * succeed before SetMovie, GetMovie or Play, which talk to the created control.
 */
#include "app/frame/movie_ctrl.h"

#include "platform/afx/afx_olectl.h"
#include "platform/afx/afx_olestand.h"

namespace {

constexpr DISPID kDispMovie = 102;
constexpr DISPID kDispPlay = 112;

}  // namespace

IMPLEMENT_DYNCREATE(CShockwaveflash, CWnd)

const CLSID& CShockwaveflash::GetClsid() {
  static const CLSID clsid = platform::CLSID_MovieStandIn;
  return clsid;
}

BOOL CShockwaveflash::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                             UINT nID, CCreateContext*) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CShockwaveflash::SetMovie(LPCSTR address) {
  static BYTE parms[] = VTS_BSTR;
  InvokeHelper(kDispMovie, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, parms, address);
}

CString CShockwaveflash::GetMovie() {
  CString result;
  InvokeHelper(kDispMovie, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
  return result;
}

void CShockwaveflash::Play() { InvokeHelper(kDispPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

BEGIN_MESSAGE_MAP(WFlahCtrl, CShockwaveflash)
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL WFlahCtrl::ReplaceDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  CWnd* item = parent->GetDlgItem(static_cast<int>(id));
  if (!item) return FALSE;
  CRect rect;
  // Measured while the item still exists; a child window is then created in its parent's client
  // coordinates, not the screen's.
  item->GetWindowRect(&rect);
  parent->ScreenToClient(&rect);
  // Frees the id for the control. If Create then fails, the item is already gone and the parent
  // has neither.
  item->DestroyWindow();
  return Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// No call to the base handler, so the message ends here.
void WFlahCtrl::OnRButtonDown(UINT, CPoint) {}

void WFlahCtrl::OnRButtonUp(UINT, CPoint) {}

void WFlahCtrl::OnLButtonDown(UINT nFlags, CPoint point) { CShockwaveflash::OnLButtonDown(nFlags, point); }
