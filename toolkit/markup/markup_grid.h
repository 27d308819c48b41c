// The grid panel's data: grid lengths (pixels, "Auto", stars), row and
// column definitions with their collections, and the grid's definition
// properties and attached cell properties. Sizing rows and columns comes
// with the layout stage.
#pragma once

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

class CKTMarkupDefinitionBase : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupDefinitionBase)
 public:
  // The grid whose collection holds the definition, or null.
  CKTMarkupObject* GetOwningGrid() const;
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
};
