// Brushes and their values: the brush base with its conversion from colour
// texts, solid-colour and linear-gradient brushes, gradient stops and their
// collection, and points. The device contexts (markup_device_context.h)
// turn them into fills and pens.
#pragma once

#include "toolkit/markup/markup_values.h"

class CKTMarkupBrush : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupBrush)
 public:
  // A colour text ("Red", "#80FF0000") gives a new solid brush.
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  // Slot 14: the brush's representative colour (no alpha).
  virtual COLORREF GetColor() const;
};

class CKTMarkupSolidColorBrush : public CKTMarkupBrush {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupSolidColorBrush)
 public:
  CKTMarkupSolidColorBrush() = default;
  // Alpha 255.
  explicit CKTMarkupSolidColorBrush(COLORREF clr);
  CKTMarkupSolidColorBrush(BYTE nAlpha, COLORREF clr);

  // Another solid brush of the same colour (alpha not compared).
  BOOL IsEqual(const CKTMarkupObject* pOther) const override;
  COLORREF GetColor() const override;
  CKTMarkupColor* GetColorObject() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pColorProperty;
};

class CKTMarkupPoint : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupPoint)
 public:
  CKTMarkupPoint() = default;
  CKTMarkupPoint(double x, double y) : m_x(x), m_y(y) {}
  // "x,y", "x y" or "x, y"; nothing but blanks after y.
  CKTMarkupObject* ConvertFrom(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pValue) override;
  void CopyFrom(const CKTMarkupPoint& other) {
    m_x = other.m_x;
    m_y = other.m_y;
  }
  double GetX() const { return m_x; }
  double GetY() const { return m_y; }

 private:
  double m_x = 0, m_y = 0;
};

class CKTMarkupGradientStop : public CKTMarkupObject {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupGradientStop)
 public:
  CKTMarkupGradientStop() = default;
  CKTMarkupGradientStop(COLORREF clr, double dOffset);
  // The colour word (alpha on top), 0 when unset.
  DWORD GetColor() const;
  double GetOffset() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pColorProperty;
  static CKTMarkupDependencyProperty* m_pOffsetProperty;
};

class CKTMarkupGradientStops : public CKTMarkupCollection {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupGradientStops)
 public:
  CKTMarkupGradientStops();
};

class CKTMarkupLinearGradientBrush : public CKTMarkupBrush {
  KT_DECLARE_MARKUP_TYPE(CKTMarkupLinearGradientBrush)
 public:
  // With an empty stops collection.
  CKTMarkupLinearGradientBrush();
  // With the given collection (borrowed).
  explicit CKTMarkupLinearGradientBrush(CKTMarkupGradientStops* pStops);

  // GradientStop children become the brush's stops.
  void SetContentObject(CKTMarkupBuilder* pBuilder, CKTMarkupObject* pContent) override;
  // The first stop's colour, 0 without stops.
  COLORREF GetColor() const override;
  void SetStartPoint(double x, double y);
  void SetEndPoint(double x, double y);
  CKTMarkupGradientStops* GetGradientStops() const;

  static void RegisterProperties();
  static CKTMarkupDependencyProperty* m_pStartPointProperty;
  static CKTMarkupDependencyProperty* m_pEndPointProperty;
  static CKTMarkupDependencyProperty* m_pGradientStopsProperty;
};
