// The free functions of the markup engine.
#include "toolkit/markup/markup_api.h"

#include <cstring>

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_drawing_context.h"
#include "toolkit/markup/markup_elements.h"
#include "toolkit/markup/markup_internal.h"

// The caller holds the new context and gives it up through KTMarkupReleaseContext.
CKTMarkupContext* KTMarkupCreateContext(HWND hWndOwner) { return new CKTMarkupContext(hWndOwner); }

void KTMarkupAssignHandle(CKTMarkupContext* pContext, HWND hWnd) {
  if (pContext) pContext->SetOwnerWindow(hWnd);
}

void KTMarkupReleaseContext(CKTMarkupContext** ppContext) {
  if (!ppContext || !*ppContext) return;
  // The caller's pointer is cleared before Release runs, so nothing reached from there finds the
  // old pointer in it, and a second call does nothing.
  std::exchange(*ppContext, nullptr)->Release();
}

CKTMarkupUIElement* KTMarkupParseText(CKTMarkupContext* pContext, LPCSTR lpszText) {
  // Null stands for missing arguments as well as for a failed parse; KTMarkupDrawText takes it as
  // the sign to draw plain text.
  return pContext && lpszText ? pContext->Parse(lpszText) : nullptr;
}

CKTMarkupUIElement* KTMarkupParseTextW(CKTMarkupContext* pContext, LPCWSTR lpszText) {
  return pContext && lpszText ? pContext->Parse(lpszText) : nullptr;
}

void KTMarkupReleaseElement(CKTMarkupUIElement** ppElement) {
  if (!ppElement || !*ppElement) return;
  std::exchange(*ppElement, nullptr)->Release();
}

CKTMarkupContext* KTMarkupElementContext(CKTMarkupUIElement* pElement) {
  return pElement ? pElement->GetMarkupContext() : nullptr;
}

void KTMarkupSetDefaultFont(CKTMarkupContext* pContext, HFONT hFont, COLORREF clrText) {
  if (!pContext) return;
  if (hFont) {
    // A font the platform cannot describe keeps the previous default.
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    if (::GetObject(hFont, sizeof(lf), &lf) == (int)sizeof(lf)) pContext->SetDefaultFont(lf);
  }
  // A colour of -1 leaves the context's default as it is, so font and colour can be set
  // separately.
  if (clrText != (COLORREF)-1) pContext->SetDefaultTextColor(clrText);
}

BOOL KTMarkupRelayMessage(CKTMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult) {
  CKTMarkupContext* pContext = KTMarkupElementContext(pElement);
  // Without an element or a context the answer is FALSE and *pResult is not written.
  return pContext ? pContext->RelayMessage(pElement, message, wParam, lParam, pResult) : FALSE;
}

BOOL KTMarkupContextRelayMessage(CKTMarkupContext* pContext, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult) {
  // The same route with no element named: the context receives null in its place.
  return pContext ? pContext->RelayMessage(nullptr, message, wParam, lParam, pResult) : FALSE;
}

SIZE KTMarkupMeasureElement(CKTMarkupUIElement* pElement, int cxAvailable, int cyAvailable) {
  if (!pElement) return SIZE{0, 0};
  // Measuring runs on a drawing context made without a DC, so it can be done outside painting.
  CKTMarkupDrawingContext dc(pElement->GetMarkupContext());
  pElement->Measure(&dc, cxAvailable, cyAvailable);
  return pElement->GetDesiredSize();
}

void KTMarkupRenderElement(CKTMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect) {
  if (!pElement || !hDC || !lpRect) return;
  CKTMarkupDrawingContext dc(pElement->GetMarkupContext(), hDC);
  // Arrange comes before Render because it gives the element its rectangle. Nothing is measured
  // here; KTMarkupDrawText does that beforehand.
  pElement->Arrange(*lpRect);
  pElement->Render(&dc);
}

// DT_LEFT and DT_TOP are 0 and so are the fallback, and the centre flags win over right and
// bottom. A width of 40 between 0 and 100 is centred at 30 to 70; a width of 140 starts at -20 and
// sticks out equally on both sides.
RECT KTMarkupAlignInRect(SIZE size, const RECT& rc, UINT nFormat) {
  int nLeft = rc.left, nTop = rc.top;
  if (nFormat & DT_CENTER)
    nLeft = (rc.left + rc.right - size.cx) / 2;
  else if (nFormat & DT_RIGHT)
    nLeft = rc.right - size.cx;
  if (nFormat & DT_VCENTER)
    nTop = (rc.top + rc.bottom - size.cy) / 2;
  else if (nFormat & DT_BOTTOM)
    nTop = rc.bottom - size.cy;
  return {nLeft, nTop, nLeft + size.cx, nTop + size.cy};
}

// The result is the height from DrawTextA for plain text, but 0 once markup has been drawn.
int KTMarkupDrawText(CKTMarkupContext* pContext, HDC hDC, LPCSTR lpszText, LPRECT lpRect, UINT nFormat) {
  if (!hDC || !lpszText || !lpRect) return 0;
  CKTMarkupUIElement* pElement = pContext ? KTMarkupParseText(pContext, lpszText) : nullptr;
  if (!pElement) return ::DrawTextA(hDC, lpszText, (int)strlen(lpszText), lpRect, nFormat);

  // The DC's font and colour become the context's defaults before measuring, so that measuring and
  // rendering work with the same ones. They stay set on the context after this call.
  KTMarkupSetDefaultFont(pContext, (HFONT)::GetCurrentObject(hDC, OBJ_FONT), ::GetTextColor(hDC));
  const SIZE size = KTMarkupMeasureElement(pElement, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
  const RECT rc = KTMarkupAlignInRect(size, *lpRect, nFormat);
  KTMarkupRenderElement(pElement, hDC, &rc);
  KTMarkupReleaseElement(&pElement);
  return 0;
}
