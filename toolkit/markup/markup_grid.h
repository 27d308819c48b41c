// The grid panel's data: grid lengths (pixels, "Auto", stars), row and
// column definitions with their collections, and the grid's definition
// properties and attached cell properties (markup_grid.cpp); sizing rows
// and columns and placing the children in their cells
// (markup_grid_layout.cpp).
#pragma once

#include <vector>

#include "toolkit/markup/markup_panels.h"

class CKTMarkupGridLength : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupGridLength)
 public:
  enum Unit { unitAuto = 0, unitPixel = 1, unitStar = 2 };

  CKTMarkupGridLength() = default;  // 0 pixels
  CKTMarkupGridLength(double dValue, Unit unit) : m_dValue(dValue), m_unit(unit) {}

  // "Auto", "*", "<n>*", "<n>"; anything else gives nothing.
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  double GetValue() const { return m_dValue; }
  Unit GetUnit() const { return m_unit; }

 private:
  double m_dValue = 0;
  Unit m_unit = unitPixel;
};

// The layout-time type of a definition; cells OR them together.
enum KTMarkupGridSizeType { kGridSizePixel = 1, kGridSizeAuto = 2, kGridSizeStar = 4 };

class CKTMarkupDefinitionBase : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDefinitionBase)
 public:
  // The grid whose collection holds the definition, or null.
  CKTMarkupObject* GetOwningGrid() const;

  // The user's size, minimum and maximum: the width's for a column, the
  // height's for a row.
  const CKTMarkupGridLength* GetUserSize() const;
  int GetUserMinSize() const;
  int GetUserMaxSize() const;
  // The min size for Auto, else the larger of min size and measure size.
  double GetPreferredSize() const;
  void UpdateMinSize(int nSize) {
    if (nSize > m_nMinSize) m_nMinSize = nSize;
  }

  // ---- Layout fields, reset at each measure of the grid.
  int m_nMinSize = 0;          // what the content needs; only grows in a measure
  int m_nSizeType = kGridSizeStar;
  double m_dMeasureSize = 0;   // for stars the weight, then the resolved size
  double m_dSizeCache = 0;     // scratch of the distributions; the final size after arrange
  int m_nFinalOffset = 0;      // position after arrange
};

class CKTMarkupColumnDefinition : public CKTMarkupDefinitionBase {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupColumnDefinition)
 public:
  const CKTMarkupGridLength* GetWidth() const;  // 1 star when unset
  int GetMinWidth() const;
  int GetMaxWidth() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pWidthProperty;
  static CKTMarkupDependencyProperty* m_pMinWidthProperty;
  static CKTMarkupDependencyProperty* m_pMaxWidthProperty;
};

class CKTMarkupRowDefinition : public CKTMarkupDefinitionBase {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupRowDefinition)
 public:
  const CKTMarkupGridLength* GetHeight() const;  // 1 star when unset
  int GetMinHeight() const;
  int GetMaxHeight() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pHeightProperty;
  static CKTMarkupDependencyProperty* m_pMinHeightProperty;
  static CKTMarkupDependencyProperty* m_pMaxHeightProperty;
};

class CKTMarkupDefinitionCollection : public CKTMarkupCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDefinitionCollection)
 public:
  CKTMarkupDefinitionCollection();
};

class CKTMarkupRowDefinitionCollection : public CKTMarkupDefinitionCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupRowDefinitionCollection)
 public:
  CKTMarkupRowDefinitionCollection();
};

class CKTMarkupColumnDefinitionCollection : public CKTMarkupDefinitionCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupColumnDefinitionCollection)
 public:
  CKTMarkupColumnDefinitionCollection();
};

class CKTMarkupGrid : public CKTMarkupPanel {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupGrid)
 public:
  // With empty definition collections.
  CKTMarkupGrid();

  // The definition properties take only a collection of their own class.
  void SetPropertyObject(CKTMarkupBuilder* pBuilder, CKTMarkupDependencyProperty* pProperty,
                         CKTMarkupObject* pValue) override;

  CKTMarkupColumnDefinitionCollection* GetColumnDefinitions() const;
  CKTMarkupRowDefinitionCollection* GetRowDefinitions() const;
  // The attached cell values: 0 when unset; spans 1 when unset, 0 or less.
  static int GetColumn(const CKTMarkupObject* pElement);
  static int GetRow(const CKTMarkupObject* pElement);
  static int GetColumnSpan(const CKTMarkupObject* pElement);
  static int GetRowSpan(const CKTMarkupObject* pElement);
  static void SetColumn(CKTMarkupObject* pElement, int n);
  static void SetRow(CKTMarkupObject* pElement, int n);
  static void SetColumnSpan(CKTMarkupObject* pElement, int n);
  static void SetRowSpan(CKTMarkupObject* pElement, int n);

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pColumnDefinitionsProperty;
  static CKTMarkupDependencyProperty* m_pRowDefinitionsProperty;
  static CKTMarkupDependencyProperty* m_pColumnProperty;
  static CKTMarkupDependencyProperty* m_pRowProperty;
  static CKTMarkupDependencyProperty* m_pColumnSpanProperty;
  static CKTMarkupDependencyProperty* m_pRowSpanProperty;

  SIZE MeasureContent(CKTMarkupDrawingContext* pDC, int cx, int cy) override;
  SIZE ArrangeContent(int cx, int cy) override;

  // A spanning child's request for room over several definitions.
  struct SPANKEY {
    int nSpan;
    int nStart;
    BOOL bColumn;
    int nRequested;
  };

 private:
  using Definitions = std::vector<CKTMarkupDefinitionBase*>;
  // One record per child of the last measure.
  struct Cell {
    int nColumn, nRow, nColumnSpan, nRowSpan;
    int nColumnTypes, nRowTypes;
    int nNext;  // the next cell of the same group; kEndOfGroup ends it
  };
  static constexpr int kEndOfGroup = 0x7FFFFFFF;
  static constexpr int kGroupCount = 4;

  void PrepareDefinitions();
  void BuildCells();
  void MeasureCell(CKTMarkupDrawingContext* pDC, int nCell, bool bRowsUnbounded);
  void MeasureGroup(CKTMarkupDrawingContext* pDC, int nGroup, bool bIgnoreWidths, bool bRowsUnbounded);
  void DistributeSpan(const SPANKEY& key);

  // The effective definitions: the user's, or one private star definition.
  CKTMarkupAutoPtr<CKTMarkupDefinitionCollection> m_columnCollection;
  CKTMarkupAutoPtr<CKTMarkupDefinitionCollection> m_rowCollection;
  Definitions m_columns;
  Definitions m_rows;
  std::vector<Cell> m_cells;
  int m_nGroupHeads[kGroupCount] = {kEndOfGroup, kEndOfGroup, kEndOfGroup, kEndOfGroup};
  BOOL m_bHasCellCache = FALSE;
  BOOL m_bHasStarColumns = FALSE;
  BOOL m_bHasStarRows = FALSE;
  BOOL m_bGroup3InAutoRows = FALSE;
};
