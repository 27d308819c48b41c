// The toolkit's one table of 63 indexed colours: 0 to 29 the system colours,
// 30 to 62 shades derived from them or taken from the active visual style.
// A colour parameter above 62 is an RGB value and passes through unchanged.
// Beside it, the colour value types every painter carries.
#pragma once

#include "platform/afx/afx_win.h"

#define KT_COLOR_COUNT 63
#define KT_COLOR_NONE ((COLORREF)-1)

// The colour manager's gradient slots. Slots 0 to 6 follow the visual style at
// every refresh (the values without a style in brackets, as blends of the
// face, window and shadow colours); slots 7 to 9 are set once, at
// construction, to the orange faces of hot and pressed buttons.
enum KTGradientSlot {
  KTGradientCaption = 0,        // caption bands (shadow); the docking themes copy it
  KTGradientBarBackground = 1,  // the toolbar gradient, behind bars and splitters (face to
                                // a face-window blend)
  KTGradientDarkBand = 2,       // a dark band (face to shadow)
  KTGradientLightBand = 3,      // a light band (face-window blend to face)
  KTGradientPaleBand = 4,       // a pale band (nearly window to nearly face)
  KTGradientMidBand = 5,        // a band of middle tone (face-window to face-shadow blend)
  KTGradientPaleToMid = 6,      // pale to middle tone (window-tinted face, both ends)
  KTGradientAccent = 7,         // the orange accent face
  KTGradientPressedFace = 8,    // the orange face of a pressed button
  KTGradientHotFace = 9,        // the light orange face of a hot button
  KT_GRADIENT_COUNT = 10
};

// A colour computed by a theme that a user may override.
class CKTPaintManagerColor {
 public:
  CKTPaintManagerColor() = default;
  CKTPaintManagerColor(COLORREF clr) : m_standard((int)clr) {}
  virtual ~CKTPaintManagerColor() = default;
  CKTPaintManagerColor(const CKTPaintManagerColor&) = default;
  CKTPaintManagerColor& operator=(const CKTPaintManagerColor&) = default;
  CKTPaintManagerColor& operator=(COLORREF clr) {
    SetStandardValue(clr);
    return *this;
  }

  void SetStandardValue(COLORREF clr) { m_standard = (int)clr; }
  void SetCustomValue(COLORREF clr) { m_custom = (int)clr; }
  COLORREF GetStandardColor() const { return (COLORREF)m_standard; }
  COLORREF GetCustomColor() const { return (COLORREF)m_custom; }
  BOOL IsStandardValue() const { return m_custom == -1; }
  BOOL IsDefaultValue() const { return m_custom == -1 && m_standard == -1; }
  operator COLORREF() const { return (COLORREF)(m_custom != -1 ? m_custom : m_standard); }
  virtual void Serialize(CArchive& ar);

 private:
  int m_standard = -1;  // computed by a theme; -1 = none
  int m_custom = -1;    // set by the user; -1 = none
};

// A two-colour gradient; the factor shapes the fill of the draw helpers.
class CKTPaintManagerColorGradient {
 public:
  CKTPaintManagerColorGradient() = default;
  CKTPaintManagerColorGradient(const CKTPaintManagerColor& clr);
  CKTPaintManagerColorGradient(COLORREF clr);
  CKTPaintManagerColorGradient(COLORREF start, COLORREF end);
  virtual ~CKTPaintManagerColorGradient() = default;
  CKTPaintManagerColorGradient(const CKTPaintManagerColorGradient&) = default;
  CKTPaintManagerColorGradient& operator=(const CKTPaintManagerColorGradient&) = default;

  void SetStandardValue(COLORREF start, COLORREF end, float factor = 0.5f);
  void SetStandardColor(COLORREF clr) { SetStandardValue(clr, clr, 0.5f); }
  void CopyFrom(const CKTPaintManagerColorGradient& other);
  void SetCustomFrom(const CKTPaintManagerColorGradient& other);
  void SetCustomValue(COLORREF start, COLORREF end);
  void SetCustomValue(COLORREF clr) { SetCustomValue(clr, clr); }
  BOOL IsNull() const { return clrStart.IsDefaultValue() && clrEnd.IsDefaultValue(); }
  virtual void Serialize(CArchive& ar);

  CKTPaintManagerColor clrStart;
  CKTPaintManagerColor clrEnd;
  float fFactor = 0.5f;  // shapes the fill: 0.5 is a plain two-colour gradient
};

class CKTWinThemeWrapper;

class CKTColorManager : public CCmdTarget {
 public:
  enum { ThemeNone = 0, ThemeLunaBlue = 1, ThemeLunaOlive = 2, ThemeLunaSilver = 3, ThemeRoyale = 4,
         ThemeAero = 5, ThemeAuto = 6 };
  // Replaces GetSysColor when set.
  typedef COLORREF (*SystemColorSource)(int nIndex);

  CKTColorManager();
  ~CKTColorManager() override;

  COLORREF GetColor(UINT nIndex) const;
  COLORREF GetLunaColor(UINT nIndex) const;
  void SetColor(int nIndex, COLORREF clr) { m_customColors[nIndex] = clr; }
  void SetColors(int nCount, const int* pIndices, const COLORREF* pColors);
  static COLORREF BlendColors(COLORREF clrA, COLORREF clrB, int nRatio);
  static BOOL IsLowColor(HDC hDC = nullptr);
  void RefreshColors();
  void SetSystemTheme(int nTheme);
  void SetSystemColorSource(SystemColorSource pfn);
  void DisableLunaColors(BOOL bDisable) { m_bLunaColorsDisabled = bDisable; }
  BOOL IsLunaColorsDisabled() const { return m_bLunaColorsDisabled; }
  int GetDetectedSystemTheme() const { return m_nDetectedTheme; }
  int GetCurrentSystemTheme() const;
  static BOOL IsColorDistanceAbove(COLORREF clrA, COLORREF clrB, BOOL bScale, float fThreshold);

  // Shown for the tests: the arithmetic the refresh uses to keep shades apart.
  static COLORREF EnsureColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold);
  static COLORREF LimitColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold);

  // The ten gradients, read directly by the painters (see KTGradientSlot).
  CKTPaintManagerColorGradient m_gradients[KT_GRADIENT_COUNT];
  CKTPaintManagerColorGradient& Gradient(int nSlot) { return m_gradients[nSlot]; }
  const CKTPaintManagerColorGradient& Gradient(int nSlot) const { return m_gradients[nSlot]; }

  BOOL m_bDetectRoyale = TRUE;
  BOOL m_bDetectAero = TRUE;

 private:
  int DetectTheme(CKTWinThemeWrapper& wrapper, BOOL bLowColor) const;
  void RefreshLunaColors();
  void RefreshGradients(BOOL bLowColor);
  COLORREF Sys(int nIndex) const;

  BOOL m_bLunaColorsDisabled = FALSE;
  COLORREF m_standardColors[KT_COLOR_COUNT];
  COLORREF m_customColors[KT_COLOR_COUNT];  // KT_COLOR_NONE = no override
  COLORREF m_lunaColors[KT_COLOR_COUNT];    // KT_COLOR_NONE = none for the style
  SystemColorSource m_pfnSystemColor = nullptr;
  int m_nRequestedTheme = ThemeAuto;
  int m_nDetectedTheme = ThemeNone;
};

CKTColorManager* GetColorManager();
void RefreshToolkitColors();

// The colour of an index (or the RGB value itself), as the painters ask for it.
inline COLORREF ToolkitColor(UINT nIndex) { return GetColorManager()->GetColor(nIndex); }
