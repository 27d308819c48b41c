// The free functions of the markup engine.
#include "toolkit/markup/markup_api.h"

#include <cstring>

#include "toolkit/markup/markup_context.h"
#include "toolkit/markup/markup_elements.h"

CKTMarkupContext* KTMarkupCreateContext(HWND hWndOwner) { return new CKTMarkupContext(hWndOwner); }

void KTMarkupAssignHandle(CKTMarkupContext* pContext, HWND hWnd) {
  if (pContext) pContext->SetOwnerWindow(hWnd);
}

void KTMarkupReleaseContext(CKTMarkupContext** ppContext) {
  if (!ppContext || !*ppContext) return;
  std::exchange(*ppContext, nullptr)->Release();
}

CKTMarkupUIElement* KTMarkupParseText(CKTMarkupContext* pContext, LPCSTR lpszText) {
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
  if (clrText != (COLORREF)-1) pContext->SetDefaultTextColor(clrText);
}

BOOL KTMarkupRelayMessage(CKTMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult) {
  CKTMarkupContext* pContext = KTMarkupElementContext(pElement);
  return pContext ? pContext->RelayMessage(pElement, message, wParam, lParam, pResult) : FALSE;
}

BOOL KTMarkupContextRelayMessage(CKTMarkupContext* pContext, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult) {
  return pContext ? pContext->RelayMessage(nullptr, message, wParam, lParam, pResult) : FALSE;
}

SIZE KTMarkupMeasureElement(CKTMarkupUIElement* /*pElement*/, int /*cxAvailable*/, int /*cyAvailable*/) {
  // Measuring comes with the layout stage; until then every tree wants
  // nothing.
  return SIZE{0, 0};
}

void KTMarkupRenderElement(CKTMarkupUIElement* /*pElement*/, HDC /*hDC*/, LPCRECT /*lpRect*/) {
  // Rendering comes with the rendering stage: nothing is drawn yet.
}

int KTMarkupDrawText(CKTMarkupContext* /*pContext*/, HDC hDC, LPCSTR lpszText, LPRECT lpRect, UINT nFormat) {
  // Until trees can be measured and rendered, every text takes the plain
  // path, which also shows a text that is not markup.
  if (!hDC || !lpszText || !lpRect) return 0;
  return ::DrawTextA(hDC, lpszText, (int)strlen(lpszText), lpRect, nFormat);
}
