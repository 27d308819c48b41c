// The panel base (a collection of UI-element children and a background) and
// the five layout panels: stack, wrap, dock, uniform grid and canvas, with
// their properties and attached properties (markup_panels.cpp) and how each
// measures and arranges its children (markup_panels_layout.cpp).
#pragma once

#include "toolkit/markup/markup_elements.h"

class CKTMarkupBrush;

// The children of a panel: UI elements; a change asks the owning element to
// measure again.
class CKTMarkupUIElementCollection : public CKTMarkupCollection {
 public:
  CKTMarkupUIElementCollection();
  void OnChanged() override;
};

class CKTMarkupPanel : public CKTMarkupFrameworkElement {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPanel)
 public:
  CKTMarkupPanel();
  ~CKTMarkupPanel() override;

  // The children collection is the panel's one logical child.
  int GetLogicalChildrenCount() const override { return 1; }
  CKTMarkupObject* GetLogicalChild(int nIndex) const override;
  // Content goes to the children collection, which checks its type.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  int GetVisualChildCount() const override;
  CKTMarkupVisual* GetVisualChildAt(int nIndex) const override;
  // The background over the actual size.
  void OnDraw(CKTMarkupDrawingContext* pDC) override;
  // Only a panel with a background takes hits of its own.
  CKTMarkupInputElement* HitTestSelf(int x, int y) override;

  CKTMarkupUIElementCollection* GetChildren() const { return m_pChildren; }
  CKTMarkupBrush* GetBackground() const;
  // Takes over the brush's reference.
  void SetBackground(CKTMarkupBrush* pBrush);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pBackgroundProperty;

 private:
  CKTMarkupUIElementCollection* m_pChildren;
};

// Values of Orientation.
enum KTMarkupOrientation { kOrientationHorizontal = 0, kOrientationVertical = 1 };
// Values of DockPanel.Dock.
enum KTMarkupDock { kDockLeft = 0, kDockTop = 1, kDockRight = 2, kDockBottom = 3 };

class CKTMarkupStackPanel : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupStackPanel)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  int GetOrientation() const;  // Vertical when unset
  void SetOrientation(int nOrientation);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pOrientationProperty;
};

class CKTMarkupWrapPanel : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupWrapPanel)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  int GetOrientation() const;  // Horizontal when unset
  void SetOrientation(int nOrientation);
  // kKTMarkupUnbounded when unset.
  int GetItemWidth() const;
  int GetItemHeight() const;
  void SetItemWidth(int nWidth);
  void SetItemHeight(int nHeight);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pOrientationProperty;
  static CKTMarkupDependencyProperty* m_pItemHeightProperty;
  static CKTMarkupDependencyProperty* m_pItemWidthProperty;
};

class CKTMarkupDockPanel : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDockPanel)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  BOOL GetLastChildFill() const;  // TRUE when unset
  void SetLastChildFill(BOOL bFill);
  static int GetDock(const CKTMarkupObject* pElement);  // Left when unset
  static void SetDock(CKTMarkupObject* pElement, int nDock);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pLastChildFillProperty;
  static CKTMarkupDependencyProperty* m_pDockProperty;
};

class CKTMarkupUniformGrid : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupUniformGrid)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // 0 when unset.
  int GetFirstColumn() const;
  int GetColumns() const;
  int GetRows() const;
  void SetFirstColumn(int n);
  void SetColumns(int n);
  void SetRows(int n);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pFirstColumnProperty;
  static CKTMarkupDependencyProperty* m_pColumnsProperty;
  static CKTMarkupDependencyProperty* m_pRowsProperty;

 private:
  // The cell layout of the last measure; values of 0 or less in Rows and
  // Columns count as unset, a negative FirstColumn as 0.
  void ComputeCells();
  int m_nColumns = 1;
  int m_nRows = 1;
  int m_nFirstColumn = 0;
};

class CKTMarkupCanvas : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupCanvas)
 public:
  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;
  // The attached value, or kKTMarkupUnbounded when unset.
  static int GetLeft(const CKTMarkupObject* pElement);
  static int GetTop(const CKTMarkupObject* pElement);
  static int GetRight(const CKTMarkupObject* pElement);
  static int GetBottom(const CKTMarkupObject* pElement);
  static void SetLeft(CKTMarkupObject* pElement, int n);
  static void SetTop(CKTMarkupObject* pElement, int n);
  static void SetRight(CKTMarkupObject* pElement, int n);
  static void SetBottom(CKTMarkupObject* pElement, int n);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pLeftProperty;
  static CKTMarkupDependencyProperty* m_pTopProperty;
  static CKTMarkupDependencyProperty* m_pRightProperty;
  static CKTMarkupDependencyProperty* m_pBottomProperty;
};

// Asks the element's visual parent to measure again when the parent is of
// the type (the changed callback of attached layout properties).
void KTMarkupRemeasureParentOfType(CKTMarkupObject* pElement, const CKTMarkupType& parentType);
