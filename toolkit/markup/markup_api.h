// The markup engine as the rest of the toolkit uses it: create a context for
// a window, parse a text into an element tree, measure and render the tree,
// relay the window's mouse messages to it, draw a text as markup, and
// release everything again. Every function tolerates null arguments and
// answers neutrally for them; a text that does not parse gives a null
// element (the builder's error text is not kept).
//
// Lifetime: a context starts with one reference; every element created
// while parsing holds one more, so a caller may release the context right
// after parsing and keep only the element.
//
// Until the rendering stage gives the primitives their pixels, rendering
// lays the tree out, places hosted windows and selects fonts and colours,
// but fills, frames and text draw nothing.
#pragma once

#include "platform/afx/afx_win.h"

class CKTMarkupContext;
class CKTMarkupUIElement;

// A new context (one reference) for the owner window, which may be null.
CKTMarkupContext* KTMarkupCreateContext(HWND hWndOwner);
// Sets the owner window.
void KTMarkupAssignHandle(CKTMarkupContext* pContext, HWND hWnd);
// Releases *ppContext and sets it to null.
void KTMarkupReleaseContext(CKTMarkupContext** ppContext);
// The root element (one reference), or null.
CKTMarkupUIElement* KTMarkupParseText(CKTMarkupContext* pContext, LPCSTR lpszText);
CKTMarkupUIElement* KTMarkupParseTextW(CKTMarkupContext* pContext, LPCWSTR lpszText);
// Releases *ppElement and sets it to null.
void KTMarkupReleaseElement(CKTMarkupUIElement** ppElement);
// The element's context, or null.
CKTMarkupContext* KTMarkupElementContext(CKTMarkupUIElement* pElement);
// The font's record becomes the default font when hFont is non-null; the
// colour the default text colour unless it is -1 (COLORREF)-1.
void KTMarkupSetDefaultFont(CKTMarkupContext* pContext, HFONT hFont, COLORREF clrText);
// Nonzero when handled; *pResult is then set.
BOOL KTMarkupRelayMessage(CKTMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult);
BOOL KTMarkupContextRelayMessage(CKTMarkupContext* pContext, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult);
// The desired size for the available size.
SIZE KTMarkupMeasureElement(CKTMarkupUIElement* pElement, int cxAvailable, int cyAvailable);
// Arranges the element in the rectangle and renders it into the DC.
void KTMarkupRenderElement(CKTMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect);
// Draws the text as markup, or as plain text when that fails; the plain
// path answers DrawTextA's result. On the markup path the DC's font and
// text colour become the context's defaults (and stay so), the element is
// placed by DT_CENTER or DT_RIGHT and DT_VCENTER or DT_BOTTOM, and the
// answer carries no meaning.
int KTMarkupDrawText(CKTMarkupContext* pContext, HDC hDC, LPCSTR lpszText, LPRECT lpRect, UINT nFormat);
