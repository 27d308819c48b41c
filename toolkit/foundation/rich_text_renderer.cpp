/*
 * Measures and draws RTF or plain text without a window, using the text services of the rich edit
 * library. The constructor prepares default formats, loads the library and creates the services
 * with an embedded host object, which answers their questions from the renderer's fields. Text is
 * streamed in first, and can then be measured or drawn. Measuring works by trial layouts: the
 * services report the size they want to the host, which stores it in the renderer for the search
 * to read. Without the services, setting text, measuring and drawing do nothing.
 */
#include "toolkit/foundation/rich_text_renderer.h"

#include <cstring>

#include "platform/base/codepage.h"
#include "platform/kernel/mathapi.h"

namespace {

// Called repeatedly until it delivers 0 bytes. The file keeps its position between calls, so each
// call continues where the last one stopped. The return value is an error code, and 0 lets the
// stream go on.
DWORD CALLBACK ReadFromMemFile(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb) {
  CMemFile* pFile = reinterpret_cast<CMemFile*>(dwCookie);
  UINT nRead = cb > 0 ? pFile->Read(pbBuff, static_cast<UINT>(cb)) : 0;
  if (pcb) *pcb = static_cast<LONG>(nRead);
  return 0;
}

}  // namespace

// Steps back from the member to the object around it. This holds only for a host that is the
// m_xTextHost of a renderer.
CKTRichRender* CKTRichRender::HostOwner(XTextHost* pHost) {
  return reinterpret_cast<CKTRichRender*>(reinterpret_cast<BYTE*>(pHost) -
                                          AFX_NESTED_OFFSET_(CKTRichRender, m_xTextHost));
}

// The host's QueryInterface looks its answers up in this map, so the services can obtain ITextHost
// only through the entry here.
BEGIN_INTERFACE_MAP(CKTRichRender, CCmdTarget)
  INTERFACE_PART(CKTRichRender, IID_ITextHost, TextHost)
END_INTERFACE_MAP()

CKTRichRender::CKTRichRender() {
  // Zeroed first, so a failed query leaves a height of 0 and an empty face name rather than random
  // values.
  NONCLIENTMETRICSA ncm{};
  ncm.cbSize = 340;  // the structure as the pinned system knows it
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0);
  HDC hdcScreen = ::GetDC(nullptr);
  int nLogPixelsY = hdcScreen ? ::GetDeviceCaps(hdcScreen, LOGPIXELSY) : 96;
  if (hdcScreen) ::ReleaseDC(nullptr, hdcScreen);
  // It becomes the divisor of the height below and must not be 0.
  if (nLogPixelsY <= 0) nLogPixelsY = 96;

  m_defaultCharFormat.cbSize = 92;
  m_defaultCharFormat.dwMask =
      CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  // From pixels to twips, 1440 to the inch. A font height is negative when it gives the character
  // height: -11 at 96 dpi becomes 11 * 1440 / 96 = 165 twips, or 8.25 points.
  m_defaultCharFormat.yHeight = -::MulDiv(ncm.lfMessageFont.lfHeight, 1440, nLogPixelsY);
  m_defaultCharFormat.crTextColor = ::GetSysColor(COLOR_BTNTEXT);
  ::MultiByteToWideChar(CP_ACP, 0, ncm.lfMessageFont.lfFaceName, -1, m_defaultCharFormat.szFaceName,
                        LF_FACESIZE);
  // A face name that fills the buffer is converted without a terminator.
  m_defaultCharFormat.szFaceName[LF_FACESIZE - 1] = 0;

  m_defaultParaFormat.cbSize = 156;
  m_defaultParaFormat.dwMask = 0x8001003F;
  m_defaultParaFormat.wAlignment = PFA_LEFT;

  // The formats above come first, because the services may ask the host for them while they are
  // being created. From here on a failure just returns and leaves the renderer without services.
  m_richEditLibrary = ::LoadLibraryA("RICHED20.DLL");
  if (!m_richEditLibrary) return;
  FARPROC pfn = ::GetProcAddress(m_richEditLibrary, "CreateTextServices");
  if (!pfn) return;
  auto pfnCreate = reinterpret_cast<PCreateTextServices>(reinterpret_cast<void*>(pfn));
  IUnknown* pUnknown = nullptr;
  if (FAILED(pfnCreate(nullptr, &m_xTextHost, &pUnknown)) || !pUnknown) return;
  ITextServices* pServices = nullptr;
  if (SUCCEEDED(pUnknown->QueryInterface(IID_ITextServices, reinterpret_cast<void**>(&pServices))))
    m_textServices = pServices;
  // Gives back the reference from creation. The one taken by QueryInterface keeps the services
  // alive.
  pUnknown->Release();
}

CKTRichRender::~CKTRichRender() {
  // Before the library is unloaded, since Release runs code inside it.
  if (m_textServices) m_textServices->Release();
  m_textServices = nullptr;
  if (m_richEditLibrary) ::FreeLibrary(m_richEditLibrary);
}

void CKTRichRender::SetDefaultCharFormat(const CHARFORMATW* pcf) {
  if (!pcf) return;
  // The copy answers later TxGetCharFormat calls. The message below passes the format to services
  // that already exist.
  m_defaultCharFormat = *pcf;
  if (m_textServices) {
    LRESULT lResult = 0;
    m_textServices->TxSendMessage(EM_SETCHARFORMAT, 0, reinterpret_cast<LPARAM>(pcf), &lResult);
  }
}

LRESULT CKTRichRender::StreamIn(LPCSTR lpszText, UINT nLength, WPARAM nFormat) {
  // The file works directly on the caller's text without copying it, and the callback only reads.
  // The file and es can be locals because EM_STREAMIN finishes before the call returns. The
  // services must exist, which SetText has checked.
  CMemFile file(reinterpret_cast<BYTE*>(const_cast<LPSTR>(lpszText)), nLength);
  EDITSTREAM es{};
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&file);
  es.pfnCallback = &ReadFromMemFile;
  LRESULT lResult = 0;
  m_textServices->TxSendMessage(EM_STREAMIN, nFormat, reinterpret_cast<LPARAM>(&es), &lResult);
  return lResult;
}

LRESULT CKTRichRender::SetText(LPCSTR lpszText) {
  if (!m_textServices) return 0;
  if (!lpszText || !*lpszText) {
    m_textServices->TxSetText(u"");
    return 0;
  }
  UINT nLength = static_cast<UINT>(strlen(lpszText));
  // A leading brace suggests RTF but does not prove it. If nothing could be read that way, the
  // same text goes in again as plain text, so "{name}" can still be shown.
  if (lpszText[0] == '{') {
    LRESULT lRead = StreamIn(lpszText, nLength, SF_RTF);
    if (lRead > 0) return lRead;
  }
  return StreamIn(lpszText, nLength, SF_TEXT);
}

// For measuring, an empty update rectangle is passed: the text is laid out and the size
// notification sent, but nothing is painted. The callers check that the services exist.
void CKTRichRender::Draw(HDC hDC, const RECTL& rcBounds, BOOL bMeasureOnly) {
  RECT rcUpdate{0, 0, 0, 0};
  m_textServices->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, hDC, nullptr, &rcBounds, nullptr,
                         bMeasureOnly ? &rcUpdate : nullptr, nullptr, 0, 0);
}

CSize CKTRichRender::GetTextExtent(CDC* pDC, int nMaxWidth) {
  if (!m_textServices || !pDC) return CSize(0, 0);
  LRESULT lResult = 0;
  // Without this mask the services send no EN_REQUESTRESIZE, and the sizes below would stay 0.
  m_textServices->TxSendMessage(EM_SETEVENTMASK, 0, ENM_REQUESTRESIZE, &lResult);
  m_requestedWidth = 0;
  m_requestedHeight = 0;

  // The height at the widest width is the reference: the narrowest width
  // that does not add lines keeps it.
  HDC hDC = pDC->GetSafeHdc();
  // The upper end is doubled so that the first middle is exactly nMaxWidth. For 200 the range is 0
  // to 400 and the first trial 200, which sets the reference. The range then shrinks to 0 to 199,
  // so no wider trial follows. A width of 0 or less skips the loop and gives an empty size.
  int nLow = 0, nHigh = 2 * nMaxWidth;
  LONG nReference = 0;
  while (nLow < nHigh) {
    int nMid = (nLow + nHigh) / 2;
    // The layout calls TxNotify, which fills in the requested size before Draw returns. The height
    // of 1 is only nominal, since the wanted height comes from that notification.
    Draw(hDC, RECTL{0, 0, nMid, 1}, TRUE);
    if (nReference == 0) nReference = m_requestedHeight;
    if (m_requestedHeight > nReference)
      nLow = nMid + 1;
    else
      nHigh = nMid - 1;
  }
  // The last trial may have been too narrow. nHigh + 1 is the narrowest width tried that kept the
  // reference height, so one more layout there brings the stored size back to it.
  if (m_requestedHeight > nReference) Draw(hDC, RECTL{0, 0, nHigh + 1, 1}, TRUE);
  return CSize(m_requestedWidth, m_requestedHeight);
}

// The text wraps at the width of lpRect, so the lines match a measurement only if its width is
// used here.
void CKTRichRender::DrawText(CDC* pDC, LPCRECT lpRect) {
  if (!m_textServices || !pDC || !lpRect) return;
  Draw(pDC->GetSafeHdc(), RECTL{lpRect->left, lpRect->top, lpRect->right, lpRect->bottom}, FALSE);
}

// ---- The text host -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE CKTRichRender::XTextHost::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  // The host is part of the renderer and counts nothing: no reference is
  // taken on the renderer either.
  LPUNKNOWN pUnknown = HostOwner(this)->GetInterface(&riid);
  *ppvObject = pUnknown;
  return pUnknown ? S_OK : E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE CKTRichRender::XTextHost::AddRef() { return 1; }
ULONG STDMETHODCALLTYPE CKTRichRender::XTextHost::Release() { return 1; }
// There is no window behind the host, so it has no device context to offer. Drawing uses the one
// passed to TxDraw, and the caret, scrolling, timer and focus calls below do nothing.
HDC CKTRichRender::XTextHost::TxGetDC() { return nullptr; }
INT CKTRichRender::XTextHost::TxReleaseDC(HDC) { return 0; }
BOOL CKTRichRender::XTextHost::TxShowScrollBar(INT, BOOL) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxEnableScrollBar(INT, INT) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxSetScrollRange(INT, LONG, INT, BOOL) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxSetScrollPos(INT, INT, BOOL) { return FALSE; }
void CKTRichRender::XTextHost::TxInvalidateRect(LPCRECT, BOOL) {}
void CKTRichRender::XTextHost::TxViewChange(BOOL) {}
BOOL CKTRichRender::XTextHost::TxCreateCaret(HBITMAP, INT, INT) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxShowCaret(BOOL) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxSetCaretPos(INT, INT) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxSetTimer(UINT, UINT) { return FALSE; }
void CKTRichRender::XTextHost::TxKillTimer(UINT) {}
void CKTRichRender::XTextHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) {}
void CKTRichRender::XTextHost::TxSetCapture(BOOL) {}
void CKTRichRender::XTextHost::TxSetFocus() {}
void CKTRichRender::XTextHost::TxSetCursor(HCURSOR, BOOL) {}
BOOL CKTRichRender::XTextHost::TxScreenToClient(LPPOINT) { return FALSE; }
BOOL CKTRichRender::XTextHost::TxClientToScreen(LPPOINT) { return FALSE; }
HRESULT CKTRichRender::XTextHost::TxActivate(LONG*) { return E_FAIL; }
HRESULT CKTRichRender::XTextHost::TxDeactivate(LONG) { return E_FAIL; }
// No client area exists either: the layout takes its bounds from the rectangle given to TxDraw.
HRESULT CKTRichRender::XTextHost::TxGetClientRect(LPRECT) { return E_FAIL; }
// No margin, so the measured size is that of the text alone.
HRESULT CKTRichRender::XTextHost::TxGetViewInset(LPRECT prc) {
  if (prc) ::SetRect(prc, 0, 0, 0, 0);
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetCharFormat(const CHARFORMATW** ppCF) {
  // Hands out the address of the renderer's own format, not a copy, so it must stay in place as
  // long as the services live.
  if (ppCF) *ppCF = &HostOwner(this)->m_defaultCharFormat;
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetParaFormat(const PARAFORMAT** ppPF) {
  if (ppPF) *ppPF = &HostOwner(this)->m_defaultParaFormat;
  return S_OK;
}
COLORREF CKTRichRender::XTextHost::TxGetSysColor(int nIndex) { return ::GetSysColor(nIndex); }
HRESULT CKTRichRender::XTextHost::TxGetBackStyle(TXTBACKSTYLE* pstyle) {
  // What is already on the device context stays visible behind the text.
  if (pstyle) *pstyle = TXTBACK_TRANSPARENT;
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetMaxLength(DWORD* plength) {
  if (plength) *plength = 0x1000000;
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetScrollBars(DWORD* pdwScrollBar) {
  if (pdwScrollBar) *pdwScrollBar = 0;
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetPasswordChar(TCHAR*) { return S_FALSE; }
HRESULT CKTRichRender::XTextHost::TxGetAcceleratorPos(LONG* pcp) {
  if (pcp) *pcp = -1;
  return S_OK;
}
HRESULT CKTRichRender::XTextHost::TxGetExtent(LPSIZEL) { return E_NOTIMPL; }
HRESULT CKTRichRender::XTextHost::OnTxCharFormatChange(const CHARFORMATW*) { return E_FAIL; }
HRESULT CKTRichRender::XTextHost::OnTxParaFormatChange(const PARAFORMAT*) { return E_FAIL; }
HRESULT CKTRichRender::XTextHost::TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) {
  // Answers only for the bits asked about, and any bit other than these three reads as off. Word
  // wrap is what makes the height depend on the width, on which GetTextExtent relies.
  if (pdwBits) *pdwBits = dwMask & (TXTBIT_RICHTEXT | TXTBIT_MULTILINE | TXTBIT_WORDWRAP);
  return S_OK;
}
// The return path of measuring: the wanted rectangle is reduced to a width and height in the
// renderer, each call overwriting the last. Other notifications are accepted and ignored.
HRESULT CKTRichRender::XTextHost::TxNotify(DWORD iNotify, void* pv) {
  if (iNotify == EN_REQUESTRESIZE && pv) {
    const REQRESIZE* pResize = static_cast<const REQRESIZE*>(pv);
    CKTRichRender* pThis = HostOwner(this);
    pThis->m_requestedWidth = pResize->rc.right - pResize->rc.left;
    pThis->m_requestedHeight = pResize->rc.bottom - pResize->rc.top;
  }
  return S_OK;
}
HIMC CKTRichRender::XTextHost::TxImmGetContext() { return nullptr; }
void CKTRichRender::XTextHost::TxImmReleaseContext(HIMC) {}
HRESULT CKTRichRender::XTextHost::TxGetSelectionBarWidth(LONG* lSelBarWidth) {
  if (lSelBarWidth) *lSelBarWidth = 0;
  return S_OK;
}
