// Elements that hold other elements without a layout of their own: the
// control base, the content control (one content, base of buttons and the
// scroll viewer), the page (a root with one child) and the window container
// (a real child window of the host placed at the element). Their content
// rules and properties are in markup_controls.cpp; measuring, arranging,
// drawing and placing the window in markup_controls_layout.cpp.
#pragma once

#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;

class CKTMarkupControl : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupControl)
 public:
  // The first visual child takes the whole size; Padding is the
  // subclasses' to apply.
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  const CKTMarkupThickness* GetPadding() const;
  CKTMarkupBrush* GetBackground() const;
  CKTMarkupBrush* GetForeground() const;

  // Padding of the border, Background of the panel and Foreground of the
  // text elements, with the control as another owner.
  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pPaddingProperty;
  static CKTMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTMarkupDependencyProperty* m_pForegroundProperty;
};

class CKTMarkupContentControl : public CKTMarkupControl {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupContentControl)
 public:
  // The content is the control's one logical and visual child.
  int GetLogicalChildrenCount() const override { return GetContent() ? 1 : 0; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  int GetVisualChildCount() const override { return GetContent() ? 1 : 0; }
  CKTMarkupVisual* GetVisualChildAt(int nIndex) const override;
  // One content: a UI element, or a string made into a text block.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return GetContent() != nullptr; }

  CKTMarkupUIElement* GetContent() const;
  // Takes over the element's reference.
  void SetContent(CKTMarkupUIElement* pContent);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pContentProperty;
};

class CKTMarkupPage : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPage)
 public:
  ~CKTMarkupPage() override;
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // The page itself never takes a hit.
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;

  int GetLogicalChildrenCount() const override { return m_pChild ? 1 : 0; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  int GetVisualChildCount() const override { return m_pChild ? 1 : 0; }
  CKTMarkupVisual* GetVisualChildAt(int nIndex) const override;
  // One child, a UI element.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return m_pChild != nullptr; }

  CKTMarkupUIElement* GetChild() const { return m_pChild; }

 private:
  CKTMarkupUIElement* m_pChild = nullptr;
};

class CKTMarkupWindowContainer : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupWindowContainer)
 public:
  // The window's size, whatever the available size.
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // Moves and shows the window over the element (through the render's
  // deferred positions when it has them).
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  // Out of view: the window is hidden.
  void OnDrawSkipped(CKTMarkupDrawingContext* pDC) override;
  // Keeps the window (not owned) and its current size as the element's
  // desired size, then asks for a new layout and a repaint.
  void SetWindow(HWND hWnd);
  HWND GetWindow() const { return m_hWnd; }
  SIZE GetWindowSize() const { return {m_nWidth, m_nHeight}; }

 private:
  HWND m_hWnd = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
};
