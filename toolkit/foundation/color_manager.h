// The toolkit's one table of 63 indexed colours: 0 to 29 the system colours,
// 30 to 62 shades derived from them or taken from the active visual style.
// A colour parameter above 62 is an RGB value and passes through unchanged.
// Beside it, the colour value types every painter carries.
#pragma once

#include "platform/afx/afx_win.h"

#define KT_COLOR_COUNT 63
#define KT_COLOR_NONE ((COLORREF)-1)

// A colour computed by a theme that a user may override.
class CKTPaintManagerColor {
 public:
  CKTPaintManagerColor() = default;
  CKTPaintManagerColor(COLORREF clr) : m_clrStandardValue((int)clr) {}
  virtual ~CKTPaintManagerColor() = default;
  CKTPaintManagerColor(const CKTPaintManagerColor&) = default;
  CKTPaintManagerColor& operator=(const CKTPaintManagerColor&) = default;
  CKTPaintManagerColor& operator=(COLORREF clr) {
    SetStandardValue(clr);
    return *this;
  }

  void SetStandardValue(COLORREF clr) { m_clrStandardValue = (int)clr; }
  void SetCustomValue(COLORREF clr) { m_clrCustomValue = (int)clr; }
  COLORREF GetStandardColor() const { return (COLORREF)m_clrStandardValue; }
  COLORREF GetCustomColor() const { return (COLORREF)m_clrCustomValue; }
  BOOL IsStandardValue() const { return m_clrCustomValue == -1; }
  BOOL IsDefaultValue() const { return m_clrCustomValue == -1 && m_clrStandardValue == -1; }
  operator COLORREF() const { return (COLORREF)(m_clrCustomValue != -1 ? m_clrCustomValue : m_clrStandardValue); }
  virtual void Serialize(CArchive& ar);

 private:
  int m_clrStandardValue = -1;
  int m_clrCustomValue = -1;
};

// A two-colour gradient; the factor shapes the fill of the draw helpers.
class CKTPaintManagerColorGradient {
 public:
  CKTPaintManagerColorGradient() = default;
  CKTPaintManagerColorGradient(const CKTPaintManagerColor& clr);
  CKTPaintManagerColorGradient(COLORREF clr);
  CKTPaintManagerColorGradient(COLORREF clrStart, COLORREF clrEnd);
  virtual ~CKTPaintManagerColorGradient() = default;
  CKTPaintManagerColorGradient(const CKTPaintManagerColorGradient&) = default;
  CKTPaintManagerColorGradient& operator=(const CKTPaintManagerColorGradient&) = default;

  void SetStandardValue(COLORREF clrStart, COLORREF clrEnd, float fGradientFactor = 0.5f);
  void SetStandardColor(COLORREF clr) { SetStandardValue(clr, clr, 0.5f); }
  void CopyFrom(const CKTPaintManagerColorGradient& other);
  void SetCustomFrom(const CKTPaintManagerColorGradient& other);
  void SetCustomValue(COLORREF clrStart, COLORREF clrEnd);
  void SetCustomValue(COLORREF clr) { SetCustomValue(clr, clr); }
  BOOL IsNull() const { return clrLight.IsDefaultValue() && clrDark.IsDefaultValue(); }
  virtual void Serialize(CArchive& ar);

  CKTPaintManagerColor clrLight;  // start
  CKTPaintManagerColor clrDark;   // end
  float fGradientFactor = 0.5f;
};

class CKTWinThemeWrapper;

class CKTColorManager : public CCmdTarget {
 public:
  enum { ThemeNone = 0, ThemeLunaBlue = 1, ThemeLunaOlive = 2, ThemeLunaSilver = 3, ThemeRoyale = 4,
         ThemeAero = 5, ThemeAuto = 6 };
  typedef COLORREF (*PFNGETSYSCOLOR)(int nIndex);

  CKTColorManager();
  ~CKTColorManager() override;

  COLORREF GetColor(UINT nIndex) const;
  COLORREF GetLunaColor(UINT nIndex) const;
  void SetColor(int nIndex, COLORREF clr) { m_arrCustomColor[nIndex] = clr; }
  void SetColors(int nCount, const int* pIndices, const COLORREF* pColors);
  static COLORREF BlendColors(COLORREF clrA, COLORREF clrB, int nRatio);
  static BOOL IsLowColor(HDC hDC = nullptr);
  void RefreshColors();
  void SetSystemTheme(int nTheme);
  void SetSystemColorSource(PFNGETSYSCOLOR pfn);
  void DisableLunaColors(BOOL bDisable) { m_bDisableLunaColors = bDisable; }
  BOOL IsLunaColorsDisabled() const { return m_bDisableLunaColors; }
  int GetDetectedSystemTheme() const { return m_nDetectedTheme; }
  int GetCurrentSystemTheme() const;
  static BOOL IsColorDistanceAbove(COLORREF clrA, COLORREF clrB, BOOL bScale, float fThreshold);

  // Shown for the tests: the arithmetic the refresh uses to keep shades apart.
  static COLORREF EnsureColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold);
  static COLORREF LimitColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold);

  CKTPaintManagerColorGradient grcCaption;        // slot 0
  CKTPaintManagerColorGradient grcDockBar;        // slot 1
  CKTPaintManagerColorGradient grcShortcutBarGripper;  // slot 2
  CKTPaintManagerColorGradient grcToolBar;        // slot 3
  CKTPaintManagerColorGradient grcMenuExpanded;   // slot 4
  CKTPaintManagerColorGradient grcMenuItemPopup;  // slot 5
  CKTPaintManagerColorGradient grcLunaChecked;    // slot 6
  CKTPaintManagerColorGradient grcLunaPushed;     // slot 7
  CKTPaintManagerColorGradient grcLunaSelected;   // slot 8
  CKTPaintManagerColorGradient grcLunaHighlight;  // slot 9
  CKTPaintManagerColorGradient& Gradient(int nSlot) { return (&grcCaption)[nSlot]; }

  BOOL m_bEnableRoyaleDetection = TRUE;
  BOOL m_bEnableAeroDetection = TRUE;

 private:
  int DetectTheme(CKTWinThemeWrapper& wrapper, BOOL bLowColor) const;
  void RefreshLunaColors();
  void RefreshGradients(BOOL bLowColor);
  COLORREF Sys(int nIndex) const;

  BOOL m_bDisableLunaColors = FALSE;
  COLORREF m_arrStandardColor[KT_COLOR_COUNT];
  COLORREF m_arrCustomColor[KT_COLOR_COUNT];
  COLORREF m_arrLunaColor[KT_COLOR_COUNT];
  PFNGETSYSCOLOR m_pfnGetSysColor = nullptr;
  int m_nRequestedTheme = ThemeAuto;
  int m_nDetectedTheme = ThemeNone;
};

CKTColorManager* GetColorManager();
void RefreshToolkitColors();

// Short forms the painters use.
inline COLORREF GetKTColor(UINT nIndex) { return GetColorManager()->GetColor(nIndex); }
