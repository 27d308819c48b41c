// The HTML tooltip kind: the tip's text becomes the body of a page shown by
// a web-browser child, which paints it over the tip's background. The
// browser is made at the first size asked, with this tip as its client site
// (whose document handler asks for no border and no scroll bars), and starts
// from a page that carries the tip's font and background. Each size puts
// the text into the body, measures it at the reference width, and then
// finds the narrowest width that keeps that height.
#include <cstdio>

#include "platform/afx/afx_app.h"
#include "platform/afx/afx_olectl.h"
#include "platform/base/codepage.h"
#include "platform/com/guid.h"
#include "toolkit/commandbars/tooltip_kinds.h"
#include "toolkit/commandbars/tooltip_window_internal.h"

using namespace tooltipwnd;

namespace {

constexpr CLSID kBrowserClassId = platform::com::ParseGuid("{8856F961-340A-11D0-A96B-00C04FD705A2}");
const CRect kBrowserFirstRect(0, 0, 200, 200);

// The face and size the page is written in when the tip's font cannot be
// read.
constexpr char kFallbackFace[] = "Arial";
constexpr int kFallbackSize = 11;

// What the tip asks of its browser's host: a dialog's page without a 3-D
// border or scroll bars, in the system's visual style.
constexpr DWORD kHostFlags =
    DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_THEME;

// How long the tip waits for its start page; the platform's browser is
// ready at once, and a browser that never is shows no tip.
constexpr DWORD kReadyWaitLimit = 5000;

}  // namespace

BEGIN_INTERFACE_MAP(CKTToolTipContext::CHTMLToolTip, CKTToolTipContextToolTip)
  INTERFACE_PART(CKTToolTipContext::CHTMLToolTip, IID_IOleClientSite, OleClientSite)
  INTERFACE_PART(CKTToolTipContext::CHTMLToolTip, IID_IDocHostUIHandler, DocHostUIHandler)
END_INTERFACE_MAP()

CKTToolTipContext::CHTMLToolTip::CHTMLToolTip(CKTToolTipContext* pContext) : CKTToolTipContextToolTip(pContext) {
  AfxEnableControlContainer();
}

CKTToolTipContext::CHTMLToolTip::~CHTMLToolTip() { ReleaseBrowser(); }

void CKTToolTipContext::CHTMLToolTip::ReleaseBrowser() {
  if (!m_pBrowser) return;
  // The browser lets go of this tip as its site before the tip goes.
  IOleObject* pObject = nullptr;
  if (SUCCEEDED(m_pBrowser->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pObject))) && pObject) {
    pObject->SetClientSite(nullptr);
    pObject->Release();
  }
  m_pBrowser->Release();
  m_pBrowser = nullptr;
}

CStringW CKTToolTipContext::CHTMLToolTip::GetStartPage() {
  CString strFace = kFallbackFace;
  int nSize = kFallbackSize;
  LOGFONT lf;
  if (m_pContext->GetFont()->GetSafeHandle() && m_pContext->GetFont()->GetLogFont(&lf)) {
    strFace = lf.lfFaceName;
    nSize = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  }
  const COLORREF clrBack = m_pContext->GetTipBkColor();
  char szBack[8];
  std::snprintf(szBack, sizeof szBack, "#%02x%02x%02x", GetRValue(clrBack), GetGValue(clrBack), GetBValue(clrBack));
  CString strPage;
  strPage.Format(
      "about:<head><style> body {font-family:%s; font-size:%i;}table {font-family:%s; font-size:%i;}</style></head>"
      "<body topmargin=0 leftmargin=0 bottommargin=0 rightmargin=0 bgColor=%s></body>",
      static_cast<LPCSTR>(strFace), nSize, static_cast<LPCSTR>(strFace), nSize, szBack);
  return CStringW(strPage);
}

BOOL CKTToolTipContext::CHTMLToolTip::CreateBrowser() {
  if (m_pBrowser && HasBrowserWindow()) return TRUE;
  ReleaseBrowser();
  if (HasBrowserWindow()) m_wndBrowser.DestroyWindow();
  if (!m_wndBrowser.CreateControl(kBrowserClassId, nullptr, WS_CHILD | WS_VISIBLE, kBrowserFirstRect, this,
                                  kBrowserID))
    return FALSE;
  IUnknown* pUnknown = m_wndBrowser.GetControlUnknown();
  if (!pUnknown ||
      FAILED(pUnknown->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_pBrowser))) || !m_pBrowser) {
    m_pBrowser = nullptr;
    m_wndBrowser.DestroyWindow();
    return FALSE;
  }
  IOleObject* pObject = nullptr;
  if (SUCCEEDED(pUnknown->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&pObject))) && pObject) {
    pObject->SetClientSite(&m_xOleClientSite);
    pObject->Release();
  }
  if (ShowStartPage()) return TRUE;
  ReleaseBrowser();
  m_wndBrowser.DestroyWindow();
  return FALSE;
}

BOOL CKTToolTipContext::CHTMLToolTip::ShowStartPage() {
  BSTR bstrPage = ::SysAllocString(GetStartPage());
  const HRESULT hr = m_pBrowser->Navigate(bstrPage, nullptr, nullptr, nullptr, nullptr);
  ::SysFreeString(bstrPage);
  if (FAILED(hr)) return FALSE;
  // One message at a time until the page is there.
  const DWORD dwStart = ::GetTickCount();
  READYSTATE state = READYSTATE_UNINITIALIZED;
  while (SUCCEEDED(m_pBrowser->get_ReadyState(&state)) && state != READYSTATE_COMPLETE) {
    const DWORD dwWaited = ::GetTickCount() - dwStart;
    if (dwWaited >= kReadyWaitLimit) return FALSE;
    MSG msg;
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kReadyWaitLimit - dwWaited, QS_ALLINPUT);
    else if (CWinApp* pApp = AfxGetApp())
      pApp->PumpMessage();
    else
      AfxPumpMessage();
  }
  return state == READYSTATE_COMPLETE;
}

IHTMLElement* CKTToolTipContext::CHTMLToolTip::GetBody() const {
  IDispatch* pDispatch = nullptr;
  if (!m_pBrowser || FAILED(m_pBrowser->get_Document(&pDispatch)) || !pDispatch) return nullptr;
  IHTMLDocument2* pDocument = nullptr;
  IHTMLElement* pBody = nullptr;
  if (SUCCEEDED(pDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&pDocument))) &&
      pDocument) {
    if (FAILED(pDocument->get_body(&pBody))) pBody = nullptr;
    pDocument->Release();
  }
  pDispatch->Release();
  return pBody;
}

CSize CKTToolTipContext::CHTMLToolTip::CalcTipSize(TOOLITEM* pTool) {
  if (!CreateBrowser()) return CSize(0, 0);
  const CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);

  IHTMLElement* pBody = GetBody();
  if (!pBody) return CSize(0, 0);
  IHTMLElement2* pBody2 = nullptr;
  if (FAILED(pBody->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&pBody2))) || !pBody2) {
    pBody->Release();
    return CSize(0, 0);
  }
  BSTR bstrText = ::SysAllocString(CStringW(strText));
  const HRESULT hr = pBody->put_innerHTML(bstrText);
  ::SysFreeString(bstrText);
  pBody->Release();
  if (FAILED(hr)) {
    pBody2->Release();
    return CSize(0, 0);
  }

  // The body's extent at a width of the browser, its height kept.
  auto measure = [&](int nWidth) {
    CRect rc;
    m_wndBrowser.GetWindowRect(&rc);
    m_wndBrowser.SetWindowPos(nullptr, 0, 0, nWidth, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LONG cx = 0, cy = 0;
    pBody2->get_scrollWidth(&cx);
    pBody2->get_scrollHeight(&cy);
    return CSize(cx, cy);
  };
  m_wndBrowser.SetWindowPos(nullptr, 0, 0, kReferenceWidth, kReferenceHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  LONG nHeight0 = 0;
  pBody2->get_scrollHeight(&nHeight0);
  const int nBest = SearchWidth(m_pContext->GetMaxTipWidth(), nHeight0, measure);
  pBody2->Release();

  const CRect rcMargin = m_pContext->GetMargin();
  m_wndBrowser.SetWindowPos(nullptr, rcMargin.left + kInnerMargin, rcMargin.top + kInnerMargin, nBest, nHeight0,
                            SWP_NOZORDER | SWP_NOACTIVATE);
  return CSize(nBest + MarginX(), nHeight0 + MarginY());
}

void CKTToolTipContext::CHTMLToolTip::DrawEntry(CDC*, TOOLITEM*, CRect) {
  // The browser child paints the content over the background.
}

void CKTToolTipContext::CHTMLToolTip::OnVisibilityChanged(BOOL) {}

int CKTToolTipContext::CHTMLToolTip::SearchWidth(int nMaxWidth, int nHeight0, const Measurer& measure) {
  // Without a maximum the range would start negative and the search give
  // a negative width; the screen's width stands in, as in the other kinds.
  if (nMaxWidth < 0) nMaxWidth = ::GetSystemMetrics(SM_CXSCREEN);
  int lo = 0, hi = 2 * nMaxWidth, best = nMaxWidth;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    CSize scroll = measure(mid);
    if (mid < scroll.cx) {
      if (scroll.cy <= nHeight0) return scroll.cx;
      lo = mid + 1;
    } else if (scroll.cy > nHeight0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      best = mid;
    }
  }
  return best;
}

// ---- The client site: nothing beyond its identity

ULONG CKTToolTipContext::CHTMLToolTip::XOleClientSite::AddRef() {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, OleClientSite)
  return pThis->ExternalAddRef();
}
ULONG CKTToolTipContext::CHTMLToolTip::XOleClientSite::Release() {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, OleClientSite)
  return pThis->ExternalRelease();
}
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, OleClientSite)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::SaveObject() { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::GetMoniker(DWORD, DWORD, IMoniker**) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::GetContainer(IOleContainer**) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::ShowObject() { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::OnShowWindow(BOOL) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XOleClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- The document handler: no menu, no border, no scroll bars

ULONG CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::AddRef() {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, DocHostUIHandler)
  return pThis->ExternalAddRef();
}
ULONG CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::Release() {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, DocHostUIHandler)
  return pThis->ExternalRelease();
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::QueryInterface(REFIID iid, LPVOID* ppvObj) {
  METHOD_PROLOGUE(CKTToolTipContext::CHTMLToolTip, DocHostUIHandler)
  return static_cast<HRESULT>(pThis->ExternalQueryInterface(&iid, ppvObj));
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) {
  return S_OK;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
  if (!pInfo) return E_POINTER;
  pInfo->dwFlags = kHostFlags;
  pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::ShowUI(DWORD, IOleInPlaceActiveObject*,
                                                                   IOleCommandTarget*, IOleInPlaceFrame*,
                                                                   IOleInPlaceUIWindow*) {
  return S_OK;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::HideUI() { return S_OK; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::UpdateUI() { return S_OK; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::EnableModeless(BOOL) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
  return E_NOTIMPL;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::TranslateAccelerator(MSG*, const GUID*, DWORD) {
  return S_FALSE;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::GetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::GetDropTarget(IDropTarget*, IDropTarget**) {
  return E_NOTIMPL;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::GetExternal(IDispatch**) { return E_NOTIMPL; }
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::TranslateUrl(DWORD, LPOLESTR, LPOLESTR*) {
  return E_NOTIMPL;
}
HRESULT CKTToolTipContext::CHTMLToolTip::XDocHostUIHandler::FilterDataObject(IDataObject*, IDataObject**) {
  return E_NOTIMPL;
}
