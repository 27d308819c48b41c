// The decorator (a framework element with exactly one child) and the border,
// the decorator authors use: background, border brush and thickness,
// padding and corner radii (markup_border.cpp); measuring, arranging and
// drawing the border (markup_border_layout.cpp).
#pragma once

#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;

// No type of its own: it answers the framework element's type.
class CKTMarkupDecorator : public CKTMarkupFrameworkElement {
 public:
  ~CKTMarkupDecorator() override;

  // The child is the decorator's one logical child.
  int GetLogicalChildrenCount() const override { return m_pChild ? 1 : 0; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  // Markup content becomes the child: a UI element, and only one.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override { return m_pChild != nullptr; }
  int GetVisualChildCount() const override { return m_pChild ? 1 : 0; }
  CKTMarkupVisual* GetVisualChildAt(int nIndex) const override;

  // The old child loses its parent and a reference; the new one (borrowed,
  // referenced here) gets this decorator as its parent.
  void SetChild(CKTMarkupUIElement* pChild);
  CKTMarkupUIElement* GetChild() const { return m_pChild; }

 private:
  CKTMarkupUIElement* m_pChild = nullptr;
};

class CKTMarkupBorder : public CKTMarkupDecorator {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupBorder)
 public:
  // The child inside the border thickness and the padding.
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // The frame, then the background inside it.
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  // Only a border with a background takes hits of its own.
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;

  CKTMarkupBrush* GetBackground() const;
  CKTMarkupBrush* GetBorderBrush() const;
  // The zero thickness when unset (borrowed, never null).
  const CKTMarkupThickness* GetPadding() const;
  const CKTMarkupThickness* GetBorderThickness() const;
  // Top-left, top-right, bottom-right, bottom-left radii.
  const CKTMarkupThickness* GetCornerRadius() const;
  // Each takes over the brush's reference.
  void SetBackground(CKTMarkupBrush* pBrush);
  void SetBorderBrush(CKTMarkupBrush* pBrush);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTMarkupDependencyProperty* m_pPaddingProperty;
  static CKTMarkupDependencyProperty* m_pBorderThicknessProperty;
  static CKTMarkupDependencyProperty* m_pBorderBrushProperty;
  static CKTMarkupDependencyProperty* m_pCornerRadiusProperty;
};

// The thickness value, or the zero thickness (borrowed, never null).
const CKTMarkupThickness* KTMarkupThicknessValue(const CKTMarkupObject* pValue);
