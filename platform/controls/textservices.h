// The windowless text services of the rich edit module: an object that
// holds plain text in one character format, lays it out for its host's
// rectangle with word wrap and draws it onto any DC, asking the host
// (ITextHost) for its format, colours and property bits. CreateTextServices
// makes one.
#pragma once

#include "platform/com/unknown.h"
#include "platform/controls/richedit.h"

#ifndef DVASPECT_CONTENT
#define DVASPECT_CONTENT 1
#define DVASPECT_THUMBNAIL 2
#define DVASPECT_ICON 4
#define DVASPECT_DOCPRINT 8
#endif

#ifndef PLATFORM_DVTARGETDEVICE_DEFINED
#define PLATFORM_DVTARGETDEVICE_DEFINED
// A variable-length record: tdSize counts the whole block, and the four offsets are byte distances
// from its start to data packed into tdData. sizeof covers just the first byte of that tail, so a
// copy must go by tdSize.
struct DVTARGETDEVICE {
  DWORD tdSize;
  WORD tdDriverNameOffset;
  WORD tdDeviceNameOffset;
  WORD tdPortNameOffset;
  WORD tdExtDevmodeOffset;
  BYTE tdData[1];
};
#endif

#ifndef PLATFORM_HIMC_DEFINED
#define PLATFORM_HIMC_DEFINED
// Makes HIMC a handle type of its own, so the compiler can tell it from other handles.
DECLARE_HANDLE(HIMC);
#endif

// A forward declaration is enough here, since TxGetDropTarget handles it by pointer alone.
struct IDropTarget;
typedef SIZEL* LPSIZEL;

enum TXTBACKSTYLE { TXTBACK_TRANSPARENT = 0, TXTBACK_OPAQUE = 1 };
enum TXTHITRESULT { TXTHITRESULT_NOHIT = 0, TXTHITRESULT_TRANSPARENT = 1, TXTHITRESULT_CLOSE = 2, TXTHITRESULT_HIT = 3 };
enum TXTNATURALSIZE { TXTNS_FITTOCONTENT = 1, TXTNS_ROUNDTOLINE = 2 };
// Passed as lViewId of TxDraw, which is a signed LONG because the inactive view is -1.
enum TXTVIEW { TXTVIEW_ACTIVE = 0, TXTVIEW_INACTIVE = -1 };

// Each property has its own bit, so several travel in one DWORD beside a mask. With mask 0x402
// (multiline and word wrap), an answer of 0x400 means word wrap on and multiline off.
#define TXTBIT_RICHTEXT 0x00000001
#define TXTBIT_MULTILINE 0x00000002
#define TXTBIT_READONLY 0x00000004
#define TXTBIT_SHOWACCELERATOR 0x00000008
#define TXTBIT_USEPASSWORD 0x00000010
#define TXTBIT_HIDESELECTION 0x00000020
#define TXTBIT_SAVESELECTION 0x00000040
#define TXTBIT_AUTOWORDSEL 0x00000080
#define TXTBIT_VERTICAL 0x00000100
#define TXTBIT_SELBARCHANGE 0x00000200
#define TXTBIT_WORDWRAP 0x00000400
#define TXTBIT_ALLOWBEEP 0x00000800
#define TXTBIT_DISABLEDRAG 0x00001000
// Unlike the state bits above, this one and those down to TXTBIT_CLIENTRECTCHANGE announce that a
// host property has changed; the new value is then fetched through the matching ITextHost getter.
#define TXTBIT_VIEWINSETCHANGE 0x00002000
#define TXTBIT_BACKSTYLECHANGE 0x00004000
#define TXTBIT_MAXLENGTHCHANGE 0x00008000
#define TXTBIT_SCROLLBARCHANGE 0x00010000
#define TXTBIT_CHARFORMATCHANGE 0x00020000
#define TXTBIT_PARAFORMATCHANGE 0x00040000
#define TXTBIT_EXTENTCHANGE 0x00080000
#define TXTBIT_CLIENTRECTCHANGE 0x00100000
#define TXTBIT_USECURRENTBKG 0x00200000

// The services' side, in the platform's slot order.
struct ITextServices : IUnknown {
  // The message's own answer goes to *plresult, apart from the HRESULT, so an answer of 0 is not
  // mistaken for a status.
  virtual HRESULT TxSendMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT* plresult) = 0;
  // dwContinue is handed back to pfnContinue, which lets a long drawing be interrupted. The bounds
  // are RECTL but the update rectangle is RECT.
  virtual HRESULT TxDraw(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcDraw,
                         HDC hicTargetDev, LPCRECTL lprcBounds, LPCRECTL lprcWBounds, LPRECT lprcUpdate,
                         BOOL(CALLBACK* pfnContinue)(DWORD), DWORD dwContinue, LONG lViewId) = 0;
  virtual HRESULT TxGetHScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage, BOOL* pfEnabled) = 0;
  virtual HRESULT TxGetVScroll(LONG* plMin, LONG* plMax, LONG* plPos, LONG* plPage, BOOL* pfEnabled) = 0;
  virtual HRESULT OnTxSetCursor(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcDraw,
                                HDC hicTargetDev, LPCRECT lprcClient, INT x, INT y) = 0;
  virtual HRESULT TxQueryHitPoint(DWORD dwDrawAspect, LONG lindex, void* pvAspect, DVTARGETDEVICE* ptd, HDC hdcDraw,
                                  HDC hicTargetDev, LPCRECT lprcClient, INT x, INT y, DWORD* pHitResult) = 0;
  virtual HRESULT OnTxInPlaceActivate(LPCRECT prcClient) = 0;
  virtual HRESULT OnTxInPlaceDeactivate() = 0;
  virtual HRESULT OnTxUIActivate() = 0;
  virtual HRESULT OnTxUIDeactivate() = 0;
  // The caller owns the returned string and frees it with SysFreeString.
  virtual HRESULT TxGetText(WCHAR** pbstrText) = 0;  // a BSTR
  virtual HRESULT TxSetText(LPCWSTR pszText) = 0;
  virtual HRESULT TxGetCurTargetX(LONG* x) = 0;
  virtual HRESULT TxGetBaseLinePos(LONG* y) = 0;
  // *pwidth and *pheight are read as well as written: they carry the proposed size in and the
  // natural size out, so set both before the call.
  virtual HRESULT TxGetNaturalSize(DWORD dwAspect, HDC hdcDraw, HDC hicTargetDev, DVTARGETDEVICE* ptd, DWORD dwMode,
                                   const SIZEL* psizelExtent, LONG* pwidth, LONG* pheight) = 0;
  virtual HRESULT TxGetDropTarget(IDropTarget** ppDropTarget) = 0;
  // Only the bits set in dwMask count. Mask 0x400 with bits 0 turns word wrap off and says nothing
  // about the other properties.
  virtual HRESULT OnTxPropertyBitsChange(DWORD dwMask, DWORD dwBits) = 0;
  virtual HRESULT TxGetCachedSize(DWORD* pdwWidth, DWORD* pdwHeight) = 0;

 protected:
  // Protected and non-virtual: deleting through the interface pointer does not compile, so
  // lifetime goes through Release, and no destructor slot is added to the vtable.
  ~ITextServices() = default;
};

// The host's side, implemented by whoever creates the services.
struct ITextHost : IUnknown {
  // Each DC obtained here must go back through TxReleaseDC.
  virtual HDC TxGetDC() = 0;
  virtual INT TxReleaseDC(HDC hdc) = 0;
  virtual BOOL TxShowScrollBar(INT fnBar, BOOL fShow) = 0;
  virtual BOOL TxEnableScrollBar(INT fuSBFlags, INT fuArrowflags) = 0;
  virtual BOOL TxSetScrollRange(INT fnBar, LONG nMinPos, INT nMaxPos, BOOL fRedraw) = 0;
  virtual BOOL TxSetScrollPos(INT fnBar, INT nPos, BOOL fRedraw) = 0;
  virtual void TxInvalidateRect(LPCRECT prc, BOOL fMode) = 0;
  virtual void TxViewChange(BOOL fUpdate) = 0;
  virtual BOOL TxCreateCaret(HBITMAP hbmp, INT xWidth, INT yHeight) = 0;
  virtual BOOL TxShowCaret(BOOL fShow) = 0;
  virtual BOOL TxSetCaretPos(INT x, INT y) = 0;
  virtual BOOL TxSetTimer(UINT idTimer, UINT uTimeout) = 0;
  virtual void TxKillTimer(UINT idTimer) = 0;
  virtual void TxScrollWindowEx(INT dx, INT dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate,
                                LPRECT lprcUpdate, UINT fuScroll) = 0;
  virtual void TxSetCapture(BOOL fCapture) = 0;
  virtual void TxSetFocus() = 0;
  virtual void TxSetCursor(HCURSOR hcur, BOOL fText) = 0;
  // Converts the point in place, as does TxClientToScreen.
  virtual BOOL TxScreenToClient(LPPOINT lppt) = 0;
  virtual BOOL TxClientToScreen(LPPOINT lppt) = 0;
  virtual HRESULT TxActivate(LONG* plOldState) = 0;
  virtual HRESULT TxDeactivate(LONG lNewState) = 0;
  virtual HRESULT TxGetClientRect(LPRECT prc) = 0;
  virtual HRESULT TxGetViewInset(LPRECT prc) = 0;
  // Hands out a pointer to a format the host keeps, so the receiver must neither free nor alter
  // it.
  virtual HRESULT TxGetCharFormat(const CHARFORMATW** ppCF) = 0;
  virtual HRESULT TxGetParaFormat(const PARAFORMAT** ppPF) = 0;
  virtual COLORREF TxGetSysColor(int nIndex) = 0;
  virtual HRESULT TxGetBackStyle(TXTBACKSTYLE* pstyle) = 0;
  virtual HRESULT TxGetMaxLength(DWORD* plength) = 0;
  virtual HRESULT TxGetScrollBars(DWORD* pdwScrollBar) = 0;
  virtual HRESULT TxGetPasswordChar(TCHAR* pch) = 0;
  // A position of -1 means there is no accelerator.
  virtual HRESULT TxGetAcceleratorPos(LONG* pcp) = 0;
  virtual HRESULT TxGetExtent(LPSIZEL lpExtent) = 0;
  virtual HRESULT OnTxCharFormatChange(const CHARFORMATW* pcf) = 0;
  virtual HRESULT OnTxParaFormatChange(const PARAFORMAT* ppf) = 0;
  // Answers for the properties named in dwMask, using the TXTBIT values.
  virtual HRESULT TxGetPropertyBits(DWORD dwMask, DWORD* pdwBits) = 0;
  virtual HRESULT TxNotify(DWORD iNotify, void* pv) = 0;
  // Pair with TxImmReleaseContext.
  virtual HIMC TxImmGetContext() = 0;
  virtual void TxImmReleaseContext(HIMC himc) = 0;
  virtual HRESULT TxGetSelectionBarWidth(LONG* lSelBarWidth) = 0;

 protected:
  ~ITextHost() = default;
};

// Must come before the uuidof uses below, which read the identifier at compile time.
DECLARE_UUIDOF(ITextServices, "8D33F740-CF58-11CE-A89D-00AA006CADC5");
DECLARE_UUIDOF(ITextHost, "C5BDD8D0-D26E-11CE-A89E-00AA006CADC5");
inline constexpr IID IID_ITextServices = uuidof<ITextServices>();
inline constexpr IID IID_ITextHost = uuidof<ITextHost>();

// Makes text services for `host`; aggregation is not supported.
HRESULT CreateTextServices(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);
// Matches the declaration above, for callers that reach the function through a pointer; change
// both together.
typedef HRESULT (*PCreateTextServices)(IUnknown* punkOuter, ITextHost* pITextHost, IUnknown** ppUnk);
