// The element core: CKTMarkupVisual (geometry of the element tree: visual
// offset, render size, bounding rectangle, visual children),
// CKTMarkupUIElement (visibility, clipping, enabling and the invalidation
// requests) and CKTMarkupFrameworkElement (margin, alignment, explicit sizes
// and limits, Tag). Their properties and data are here; measuring,
// arranging, rendering and hit testing come with the layout and rendering
// stages, which fill the geometry fields.
#pragma once

#include "toolkit/markup/markup_input_element.h"
#include "toolkit/markup/markup_values.h"

class CKTMarkupVisual : public CKTMarkupInputElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupVisual)
 public:
  virtual int GetVisualChildCount() const;
  virtual CKTMarkupVisual* GetVisualChildAt(int nIndex) const;

  // The origin in the visual parent's coordinates.
  POINT GetVisualOffset() const { return m_ptVisualOffset; }
  SIZE GetRenderSize() const { return m_szRender; }
  // In local coordinates: the element and its visual subtree.
  RECT GetBoundingRect() const { return m_rcBounds; }
  // The nearest logical ancestor that is a visual, or null.
  CKTMarkupVisual* GetVisualParent() const;

 protected:
  POINT m_ptVisualOffset = {0, 0};
  SIZE m_szRender = {0, 0};
  RECT m_rcBounds = {0, 0, 0, 0};
};

// Values of Visibility.
enum KTMarkupVisibility { kVisibilityVisible = 0, kVisibilityHidden = 1, kVisibilityCollapsed = 2 };
// Values of HorizontalAlignment and VerticalAlignment.
enum KTMarkupAlignment { kAlignLeftOrTop = 0, kAlignCenter = 1, kAlignRightOrBottom = 2, kAlignStretch = 3 };

class CKTMarkupUIElement : public CKTMarkupVisual {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupUIElement)
 public:
  // Requests of the layout stage; measuring and arranging are not built
  // yet, so the first two ask nothing more.
  virtual void InvalidateMeasure();
  virtual void InvalidateArrange();
  // Asks the context to repaint the element's area of the host window.
  virtual void InvalidateVisual();

  BOOL GetClipToBounds() const;
  int GetVisibility() const;  // Visible when unset
  BOOL GetFocusable() const;
  BOOL IsEnabled() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pClipToBoundsProperty;
  static CKTMarkupDependencyProperty* m_pVisibilityProperty;
  static CKTMarkupDependencyProperty* m_pFocusableProperty;
  static CKTMarkupDependencyProperty* m_pIsEnabledProperty;
};

class CKTMarkupFrameworkElement : public CKTMarkupUIElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupFrameworkElement)
 public:
  // The metadata's callback, the triggers, then the invalidations the
  // property's flags ask for (measure, arrange, render, in that order).
  void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                         CKTMarkupObject* pNewValue) override;

  // The zero thickness when unset (borrowed, never null).
  const CKTMarkupThickness* GetMargin() const;
  int GetHorizontalAlignment() const;  // Stretch when unset
  int GetVerticalAlignment() const;
  // kKTMarkupUnbounded when unset.
  int GetWidth() const;
  int GetHeight() const;
  int GetMinWidth() const;
  int GetMinHeight() const;
  int GetMaxWidth() const;
  int GetMaxHeight() const;
  CKTMarkupObject* GetTag() const { return GetValue(m_pTagProperty); }
  void SetMargin(int nLeft, int nTop, int nRight, int nBottom);
  void SetWidth(int nWidth);
  void SetHeight(int nHeight);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pMarginProperty;
  static CKTMarkupDependencyProperty* m_pHorizontalAlignmentProperty;
  static CKTMarkupDependencyProperty* m_pVerticalAlignmentProperty;
  static CKTMarkupDependencyProperty* m_pWidthProperty;
  static CKTMarkupDependencyProperty* m_pHeightProperty;
  static CKTMarkupDependencyProperty* m_pMinWidthProperty;
  static CKTMarkupDependencyProperty* m_pMinHeightProperty;
  static CKTMarkupDependencyProperty* m_pMaxWidthProperty;
  static CKTMarkupDependencyProperty* m_pMaxHeightProperty;
  static CKTMarkupDependencyProperty* m_pTagProperty;
};

// Typed reads shared by the element classes: the value when it is of the
// type, else the fallback.
int KTMarkupIntValue(const CKTMarkupObject* pValue, int nDefault);
int KTMarkupEnumValue(const CKTMarkupObject* pValue, int nDefault);
BOOL KTMarkupBoolValue(const CKTMarkupObject* pValue, BOOL bDefault);
