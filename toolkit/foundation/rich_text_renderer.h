// Measures and draws a piece of rich text (RTF) or plain text without a
// window, through the windowless text services of the rich-edit module. The
// renderer is its own text host, answering like a transparent, multi-line,
// word-wrapping control without scroll bars, caret or window. Without the
// module or its services every operation answers 0 and draws nothing.
#pragma once

#include "platform/afx/afx_win.h"
#include "platform/controls/textservices.h"

class CKTRichRender : public CCmdTarget {
 public:
  CKTRichRender();
  // Frees the rich-edit module when this renderer loaded it.
  ~CKTRichRender() override;

  // Copies the format and gives it to the text services.
  void SetDefaultCharFormat(const CHARFORMATW* pcf);
  // Text starting with '{' is read as RTF, other text (or RTF that reads as
  // nothing) as plain text. The number of characters read in.
  LRESULT SetText(LPCSTR lpszText);
  // The size the text needs when wrapped at the narrowest width that keeps
  // the number of lines it has at nMaxWidth.
  CSize GetTextExtent(CDC* pDC, int nMaxWidth);
  void DrawText(CDC* pDC, LPCRECT lpRect);

  ITextServices* GetTextServices() const { return m_textServices; }

 protected:
  class XTextHost : public ITextHost {
   public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HDC TxGetDC() override;
    INT TxReleaseDC(HDC hdc) override;
    BOOL TxShowScrollBar(INT fnBar, BOOL fShow) override;
    BOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) override;
    BOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) override;
    BOOL TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) override;
    void TxInvalidateRect(LPCRECT prc, BOOL fMode) override;
    void TxViewChange(BOOL fUpdate) override;
    BOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) override;
    BOOL TxShowCaret(BOOL fShow) override;
    BOOL TxSetCaretPos(INT x, INT y) override;
    BOOL TxSetTimer(UINT idTimer, UINT uTimeout) override;
    void TxKillTimer(UINT idTimer) override;
    void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate, LPRECT lprcUpdate,
                          UINT fuScroll) override;
    void TxSetCapture(BOOL fCapture) override;
    void TxSetFocus() override;
    void TxSetCursor(HCURSOR hcur, BOOL fText) override;
    BOOL TxScreenToClient(LPPOINT lppt) override;
    BOOL TxClientToScreen(LPPOINT lppt) override;
    HRESULT TxActivate(LONG* plOldState) override;
    HRESULT TxDeactivate(LONG lNewState) override;
    HRESULT TxGetClientRect(LPRECT prc) override;
    HRESULT TxGetViewInset(LPRECT prc) override;
    HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) override;
    HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) override;
    COLORREF TxGetSysColor(int nIndex) override;
    HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) override;
    HRESULT TxGetMaxLength(DWORD* plength) override;
    HRESULT TxGetScrollBars(DWORD* pdwScrollBar) override;
    HRESULT TxGetPasswordChar(TCHAR* pch) override;
    HRESULT TxGetAcceleratorPos(LONG* pcp) override;
    HRESULT TxGetExtent(LPSIZEL lpExtent) override;
    HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) override;
    HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) override;
    HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) override;
    HRESULT TxNotify(DWORD iNotify, void* pv) override;
    HIMC TxImmGetContext() override;
    void TxImmReleaseContext(HIMC himc) override;
    HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) override;
  } m_xTextHost;
  friend class XTextHost;

  DECLARE_INTERFACE_MAP()

 protected:
  ITextServices* m_textServices = nullptr;
  CHARFORMATW m_defaultCharFormat{};
  PARAFORMAT2 m_defaultParaFormat{};
  HMODULE m_richEditLibrary = nullptr;
  LONG m_requestedWidth = 0;
  LONG m_requestedHeight = 0;

 private:
  // Streams the text in with the given format; the characters read.
  LRESULT StreamIn(LPCSTR lpszText, UINT nLength, WPARAM nFormat);
  void Draw(HDC hDC, const RECTL& rcBounds, BOOL bMeasureOnly);
  static CKTRichRender* HostOwner(XTextHost* pHost);
};
