// The element core: CKTMarkupVisual (geometry of the element tree: visual
// offset, render size, bounding rectangle, visual children, the render pass
// and hit testing), CKTMarkupUIElement (the two layout passes with their
// caches, visibility, clipping, enabling and the invalidations) and
// CKTMarkupFrameworkElement (margin, alignment, explicit sizes and limits,
// Tag). The properties are in markup_elements.cpp, the passes in
// markup_layout.cpp.
//
// Lengths are signed 32-bit device pixels; kKTMarkupUnbounded stands for no
// limit. Calling order: measure before arrange, arrange before render;
// arrange measures an element that was never measured, render reads only
// what arrange left.
#pragma once

#include "toolkit/markup/markup_input_element.h"
#include "toolkit/markup/markup_values.h"

class CKTMarkupDrawingContext;

// a + b, or kKTMarkupUnbounded when either is above 2^30 - 1 (an unbounded
// length stays unbounded when a margin is taken off).
int KTMarkupSaturatingAdd(int a, int b);

class CKTMarkupVisual : public CKTMarkupInputElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupVisual)
 public:
  // ---- Virtual operations, in this order, after the input element's.
  virtual int GetVisualChildCount() const;
  virtual CKTMarkupVisual* GetVisualChildAt(int nIndex) const;
  // The layout clip in local coordinates; FALSE for none.
  virtual BOOL GetClipRect(RECT* pRect) const;
  virtual void OnDraw(CKTMarkupDrawingContext* pDC);
  virtual void OnDrawFocus(CKTMarkupDrawingContext* pDC);
  // The element that takes a hit at the local point, or null.
  virtual CKTMarkupInputElement* HitTestSelf(int x, int y);
  // The render pass skipped the element: passed to every visual child.
  virtual void OnDrawSkipped(CKTMarkupDrawingContext* pDC);

  // The deepest element taking the point (parent's coordinates), or null.
  CKTMarkupInputElement* HitTestPoint(int x, int y) override;
  // Draws the element and its visual subtree.
  void Render(CKTMarkupDrawingContext* pDC);
  // The bounding rectangle from the render size and the children's.
  void UpdateBounds();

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
  // ---- Virtual operations, in this order, after the visual's.
  // Arranges again in place at once and repaints.
  virtual void InvalidateArrange();
  // Asks the context to repaint the element's area of the host window.
  virtual void InvalidateVisual();
  // Measures again in a memory drawing context (InvalidateMeasureIn).
  virtual void InvalidateMeasure();
  // The render size becomes the rectangle's size.
  virtual void ArrangeLayout(const RECT& rc);
  virtual SIZE MeasureLayout(CKTMarkupDrawingContext* pDC, int cx, int cy);
  // Measures again with the last available size; the change climbs to the
  // parent while the desired size changes, and a root's change asks the
  // context to repaint the whole host window. An element never measured,
  // or measuring now, measures nothing, and pDC may be null.
  virtual void InvalidateMeasureIn(CKTMarkupDrawingContext* pDC);

  // Hidden and collapsed elements clip everything away.
  BOOL GetClipRect(RECT* pRect) const override;

  // ---- The passes.
  // TRUE when the context prints; FALSE when the cache answered or the
  // element is collapsed.
  BOOL Measure(CKTMarkupDrawingContext* pDC, int cx, int cy);
  // In a rectangle of the parent's coordinates.
  void Arrange(const RECT& rc);
  SIZE GetDesiredSize() const { return m_szDesired; }
  const RECT& GetFinalRect() const { return m_rcFinal; }
  BOOL IsMeasureDirty() const { return m_bMeasureDirty; }
  BOOL IsArrangeDirty() const { return m_bArrangeDirty; }

  BOOL GetClipToBounds() const;
  int GetVisibility() const;  // Visible when unset
  BOOL GetFocusable() const;
  BOOL IsEnabled() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pClipToBoundsProperty;
  static CKTMarkupDependencyProperty* m_pVisibilityProperty;
  static CKTMarkupDependencyProperty* m_pFocusableProperty;
  static CKTMarkupDependencyProperty* m_pIsEnabledProperty;

 protected:
  SIZE m_szDesired = {0, 0};
  SIZE m_szPreviousAvailable = {0, 0};
  RECT m_rcFinal = {0, 0, 0, 0};
  BOOL m_bMeasureDirty = FALSE;
  BOOL m_bNeverMeasured = TRUE;
  BOOL m_bArrangeDirty = FALSE;
  BOOL m_bNeverArranged = TRUE;
  BOOL m_bInMeasure = FALSE;  // the element's own measure step runs
  BOOL m_bInArrange = FALSE;
};

// The effective size limits of a framework element's last measure.
struct KTMarkupMinMax {
  int nMaxHeight = kKTMarkupUnbounded;
  int nMinHeight = 0;
  int nMaxWidth = kKTMarkupUnbounded;
  int nMinWidth = 0;
};

class CKTMarkupFrameworkElement : public CKTMarkupUIElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupFrameworkElement)
 public:
  // The metadata's callback, the triggers, then the invalidations the
  // property's flags ask for (measure, arrange, render, in that order).
  void OnPropertyChanged(CKTMarkupDependencyProperty* pProperty, CKTMarkupObject* pOldValue,
                         CKTMarkupObject* pNewValue) override;
  // Margin, alignment and limit clip.
  BOOL GetClipRect(RECT* pRect) const override;
  // Margins, alignment and limits around the content steps.
  void ArrangeLayout(const RECT& rc) override;
  SIZE MeasureLayout(CKTMarkupDrawingContext* pDC, int cx, int cy) override;

  // ---- Content steps, after the UI element's slots: what derived
  // elements implement. The base desires (0, 0) and keeps the given size.
  virtual SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy);
  virtual SIZE ArrangeContent(int cx, int cy);

  // The limits from Width, Height and the minimums and maximums.
  KTMarkupMinMax ComputeMinMax() const;
  // Where ink of (iw, ih) sits in a client box of (cw, ch) by the
  // alignments.
  POINT ComputeAlignmentOffset(int cw, int ch, int iw, int ih) const;
  BOOL IsClipNeeded() const { return m_bClipNeeded; }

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

 private:
  BOOL m_bClipNeeded = FALSE;
  BOOL m_bUnclippedValid = FALSE;
  SIZE m_szUnclipped = {0, 0};
  KTMarkupMinMax m_minMax;
};

// Typed reads shared by the element classes: the value when it is of the
// type, else the fallback.
int KTMarkupIntValue(const CKTMarkupObject* pValue, int nDefault);
int KTMarkupEnumValue(const CKTMarkupObject* pValue, int nDefault);
BOOL KTMarkupBoolValue(const CKTMarkupObject* pValue, BOOL bDefault);
