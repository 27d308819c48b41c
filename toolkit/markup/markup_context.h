// The markup context: what the free functions of markup_api.h hand out and
// take back. It owns the default font and text colour of its texts, the
// font cache, the named delegates that event attributes refer to, the
// context-wide event handlers, a tooltip context of the markup kind, and
// the hover and capture state of its elements. It is reference counted:
// one reference for its creator and one for every input element created in
// it, so a caller may release the context right after parsing and keep only
// the element.
//
// How the context routes the host window's mouse, cursor, wheel and tooltip
// messages to elements is in markup_routing.cpp.
//
// Every context holds a use of the GDI+ loader (markup_gdiplus_api.h) from
// its construction to its destruction.
//
// The context owns one keyboard navigation (markup_keyboard_navigation.h),
// which is handed the keyboard and focus messages and handles none.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/commandbars/tooltip_context.h"
#include "toolkit/markup/markup_values.h"

class CKTMarkupHyperlink;
class CKTMarkupInputElement;
class CKTMarkupKeyboardNavigation;
class CKTMarkupRoutedEvent;
class CKTMarkupRoutedEventArgs;
class CKTMarkupUIElement;
class CKTMarkupContext;

// The message a context sends its owner window after invalidating it.
#define WM_KT_MARKUPREPAINT 0x2A5C

// A named event handler for markup attributes. The base does nothing; a
// callable receives (sender, arguments).
class CKTMarkupDelegate : public CKTMarkupObject {
 public:
  using Handler = std::function<void(CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs)>;
  CKTMarkupDelegate() = default;
  explicit CKTMarkupDelegate(Handler handler) : m_handler(std::move(handler)) {}
  virtual void Invoke(CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs);

 private:
  Handler m_handler;
};

// A font of the cache. Its final release takes it off the cache and
// deletes the font; the cache holds no reference.
class CKTMarkupFont : public CKTMarkupObject {
 public:
  CKTMarkupFont(CKTMarkupContext* pContext, const LOGFONT& lf);
  ~CKTMarkupFont() override;
  void OnFinalRelease() override;

  HFONT GetFont() const { return m_hFont; }
  const LOGFONT& GetLogFont() const { return m_lf; }

 private:
  friend class CKTMarkupContext;
  HFONT m_hFont;
  LOGFONT m_lf;
  CKTMarkupFont* m_pNext = nullptr;
  CKTMarkupContext* m_pContext;  // null once the context is gone
};

class CKTMarkupContext {
 public:
  class CTooltipContext;
  class CInputElementCollection;

  // The kind of tooltip window markup contexts use.
  static constexpr int kToolTipStyle = CKTToolTipContext::kindMarkup;

  explicit CKTMarkupContext(HWND hWndOwner = nullptr);
  CKTMarkupContext(const CKTMarkupContext&) = delete;
  CKTMarkupContext& operator=(const CKTMarkupContext&) = delete;

  // ---- Virtual operations, in this order.
  virtual ~CKTMarkupContext();
  // Routes a window message to the tree whose root is pElement (null: the
  // mouse left it); nonzero when handled and *pResult set to 1.
  virtual BOOL RelayMessage(CKTMarkupInputElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult);
  virtual void OnInvalidateVisual(CKTMarkupObject* pElement);
  virtual void OnInvalidateArrange(CKTMarkupObject* pElement);

  // ---- Counting.
  LONG AddRef() { return ++m_nRefCount; }  // elements are made on one thread
  LONG Release();
  LONG GetRefCount() const { return m_nRefCount; }

  // ---- Parsing and objects.
  // The root (one reference), or null. Forgets hover and capture first.
  CKTMarkupUIElement* Parse(LPCSTR lpszText);
  CKTMarkupUIElement* Parse(LPCWSTR lpszText);
  // A new object of the type; an input element joins this context.
  CKTMarkupObject* CreateMarkupObject(const CKTMarkupType* pType);
  // An input element's final release: forgets it and lets go of the
  // reference it held.
  void OnElementReleased(CKTMarkupInputElement* pElement);

  // ---- Fonts and defaults.
  // A font for the record, with one reference for the caller.
  CKTMarkupFont* GetFont(const LOGFONT* pLogFont);
  const LOGFONT& GetDefaultFont() const { return m_lfDefault; }
  void SetDefaultFont(const LOGFONT& lf) { m_lfDefault = lf; }
  COLORREF GetDefaultTextColor() const { return m_clrDefault; }
  void SetDefaultTextColor(COLORREF clr) { m_clrDefault = clr; }
  BOOL IsGdiPlusEnabled() const { return m_bGdiPlus; }
  CKTMarkupKeyboardNavigation* GetKeyboardNavigation() const { return m_pKeyboardNavigation; }
  CKTToolTipContext* GetToolTipContext() const;

  // ---- Delegates and handlers.
  // Takes over the caller's reference; the name is copied.
  void SetDelegate(LPCWSTR lpszName, CKTMarkupDelegate* pDelegate);
  CKTMarkupDelegate* LookupDelegate(LPCWSTR lpszName) const;
  // Context-wide handlers (one reference taken), called when a bubbling
  // event ends unhandled.
  void AddHandler(CKTMarkupRoutedEvent* pEvent, CKTMarkupDelegate* pDelegate);
  void RaiseContextHandlers(CKTMarkupObject* pSender, CKTMarkupRoutedEventArgs* pArgs);

  // ---- Window and elements.
  HWND GetOwnerWindow() const { return m_hWndOwner; }
  void SetOwnerWindow(HWND hWnd) { m_hWndOwner = hWnd; }
  // Client coordinates of the owner window.
  RECT GetElementBounds(CKTMarkupObject* pElement) const;
  void CaptureMouse(CKTMarkupInputElement* pElement);
  void ReleaseMouseCapture();
  CKTMarkupInputElement* GetHoveredElement() const { return m_pHovered; }
  CKTMarkupInputElement* GetCapturedElement() const { return m_pCaptured; }
  // The tool of the hovered chain's innermost string ToolTip (its id is the
  // element), or -1.
  INT_PTR OnToolHitTest(POINT point, TOOLINFO* pToolInfo);
  // The hyperlink holding a press (not referenced); a left-button release
  // routed elsewhere, the mouse leaving the host or the host losing capture
  // cancels the press.
  void SetPressedHyperlink(CKTMarkupHyperlink* pLink) { m_pPressedLink = pLink; }
  CKTMarkupHyperlink* GetPressedHyperlink() const { return m_pPressedLink; }

 private:
  friend class CKTMarkupFont;
  void ForgetHoverAndCapture();
  // ---- Routing steps (markup_routing.cpp).
  void HandleMouseMove(CKTMarkupInputElement* pRoot, int x, int y);
  void SetHoverElement(CKTMarkupInputElement* pElement, int x, int y);
  BOOL HandleMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
  BOOL HandleMouseWheel(int nDelta);
  BOOL HandleSetCursor();
  void HandleCaptureChanged();
  void CancelPressedHyperlink();
  void RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam);
  CKTMarkupUIElement* Build(class CKTMarkupParser& parser);

  LONG m_nRefCount = 1;
  HWND m_hWndOwner;
  COLORREF m_clrDefault = 0;
  LOGFONT m_lfDefault;
  CKTMarkupInputElement* m_pHovered = nullptr;   // not referenced
  CKTMarkupInputElement* m_pCaptured = nullptr;  // not referenced
  CKTMarkupObject* m_pHoveredRoot = nullptr;     // not referenced
  CKTMarkupHyperlink* m_pPressedLink = nullptr;  // not referenced
  CKTMarkupFont* m_pFontCache = nullptr;         // head; made on first use
  std::unordered_map<CKTMarkupRoutedEvent*, std::vector<CKTMarkupDelegate*>>* m_pHandlers = nullptr;
  std::unordered_map<std::u16string, CKTMarkupDelegate*>* m_pDelegates = nullptr;
  CKTMarkupKeyboardNavigation* m_pKeyboardNavigation = nullptr;
  CTooltipContext* m_pToolTipContext;
  BOOL m_bGdiPlus = TRUE;
};

// The context's tooltip context: the markup kind, its tool hit test asking
// the context.
class CKTMarkupContext::CTooltipContext : public CKTToolTipContext {
 public:
  explicit CTooltipContext(CKTMarkupContext* pContext);
  INT_PTR OnToolHitTest(CWnd* pWnd, CPoint point, TOOLINFO* pTI) override;

 private:
  CKTMarkupContext* m_pContext;
};

// An element chain: input elements, not their parent.
class CKTMarkupContext::CInputElementCollection : public CKTMarkupCollection {
 public:
  CInputElementCollection();
};
