/*
 * Builds a palette of indexed colours and gradients from the system colours and the active visual
 * theme, and supplies the colour arithmetic behind it. RefreshColors drives everything: it detects
 * the theme, reads the system colours, derives the higher indices from them, corrects their
 * contrast and then fills the theme table and the gradients. Its steps read what earlier ones
 * stored, so their order matters. Lookups go through GetColor, where a custom colour hides the
 * standard one, so custom colours also feed the derived ones. One shared manager, created on first
 * use, holds the state.
 */
#include "toolkit/foundation/color_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <string>

#include "toolkit/foundation/theme_wrapper.h"

// ---- Colour value types --------------------------------------------------

void CKTPaintManagerColor::Serialize(CArchive& ar) {
  // Standard comes before custom, both as LONG, and the reading branch has to keep the same order
  // and width or the values that follow in the archive shift.
  if (ar.IsStoring()) {
    ar << (LONG)m_standard << (LONG)m_custom;
  } else {
    LONG standard = -1, custom = -1;
    ar >> standard >> custom;
    m_standard = (int)standard;
    m_custom = (int)custom;
  }
}

// Equal ends make a flat gradient; fFactor keeps its default here.
CKTPaintManagerColorGradient::CKTPaintManagerColorGradient(const CKTPaintManagerColor& clr)
    : clrStart(clr), clrEnd(clr) {}

CKTPaintManagerColorGradient::CKTPaintManagerColorGradient(COLORREF clr) : clrStart(clr), clrEnd(clr) {}

CKTPaintManagerColorGradient::CKTPaintManagerColorGradient(COLORREF start, COLORREF end)
    : clrStart(start), clrEnd(end) {}

void CKTPaintManagerColorGradient::SetStandardValue(COLORREF start, COLORREF end, float factor) {
  clrStart.SetStandardValue(start);
  clrEnd.SetStandardValue(end);
  fFactor = factor;
}

// Passes the other gradient's ends to the standard setters, while SetCustomFrom passes them to the
// custom ones. Both also take over the factor.
void CKTPaintManagerColorGradient::CopyFrom(const CKTPaintManagerColorGradient& other) {
  clrStart.SetStandardValue(other.clrStart);
  clrEnd.SetStandardValue(other.clrEnd);
  fFactor = other.fFactor;
}

void CKTPaintManagerColorGradient::SetCustomFrom(const CKTPaintManagerColorGradient& other) {
  clrStart.SetCustomValue(other.clrStart);
  clrEnd.SetCustomValue(other.clrEnd);
  fFactor = other.fFactor;
}

// Unlike SetCustomFrom, this leaves fFactor as it was.
void CKTPaintManagerColorGradient::SetCustomValue(COLORREF start, COLORREF end) {
  clrStart.SetCustomValue(start);
  clrEnd.SetCustomValue(end);
}

// The stream holds start, end and factor in that order, each end being the two LONGs its own
// Serialize writes.
void CKTPaintManagerColorGradient::Serialize(CArchive& ar) {
  clrStart.Serialize(ar);
  clrEnd.Serialize(ar);
  if (ar.IsStoring())
    ar << fFactor;
  else
    ar >> fFactor;
}

// ---- Colour distances in the weighted space ------------------------------

namespace {

// A colour as a point in a space whose axes are stretched per channel, so that plain Euclidean
// distance weighs green most and blue least.
struct Vec {
  double r, g, b;
};

// White's corner of the space; black is the origin. The scales stand at 3 : 6 : 1, so one step of
// green counts as much as six of blue, and white lies about 440.9 from black.
const Vec kMax = {195.0, 390.0, 65.0};

Vec ToSpace(COLORREF clr) {
  return {GetRValue(clr) * 195.0 / 255.0, GetGValue(clr) * 390.0 / 255.0, GetBValue(clr) * 65.0 / 255.0};
}

double Dot(const Vec& a, const Vec& b) { return a.r * b.r + a.g * b.g + a.b * b.b; }
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
// Reflects a point so that black and white trade places, which lets EnsureColorDistance use the
// same geometry for moving towards white as for moving towards black.
Vec Mirror(const Vec& a) { return {kMax.r - a.r, kMax.g - a.g, kMax.b - a.b}; }

double Distance2(COLORREF a, COLORREF b) {
  Vec va = ToSpace(a), vb = ToSpace(b);
  Vec d = {va.r - vb.r, va.g - vb.g, va.b - vb.b};
  return Dot(d, d);
}

double Brightness(COLORREF clr) { return std::sqrt(Distance2(clr, 0)); }

// A dark first colour needs twice the distance to stay visible.
double ScaledThreshold(COLORREF clrBase, double threshold) {
  // Brightness and threshold are cut to whole numbers first. A threshold of 35 becomes 70 for
  // black, 52.5 at brightness 110 and stays 35 from 220 upwards.
  int brightness = (int)Brightness(clrBase);
  int t = (int)threshold;
  return (2.0 - std::min(brightness, 220) / 220.0) * t;
}

int Channel(double v, double max, double scale) {
  // Clamping first keeps points that the geometry put outside the colour cube from wrapping round
  // when RGB packs them into bytes. Adding 0.5 rounds to the nearest step.
  v = std::clamp(v, 0.0, max);
  int c = (int)(v * 255.0 / scale + 0.5);
  return std::clamp(c, 0, 255);
}

COLORREF FromSpace(const Vec& v) {
  return RGB(Channel(v.r, kMax.r, 195.0), Channel(v.g, kMax.g, 390.0), Channel(v.b, kMax.b, 65.0));
}

}  // namespace

BOOL CKTColorManager::IsColorDistanceAbove(COLORREF clrA, COLORREF clrB, BOOL bScale, float fThreshold) {
  // With bScale the threshold depends on clrA alone, so swapping the two colours can change the
  // answer. Comparing squares spares the square root, and a distance equal to the threshold does
  // not count as above.
  double threshold = bScale ? ScaledThreshold(clrA, fThreshold) : fThreshold;
  return Distance2(clrA, clrB) > threshold * threshold;
}

// Returns a replacement for clrB at the scaled distance from clrA, found where the line from
// black, or from white when mirrored, through clrB meets a sphere around clrA. Example: white
// against white with threshold 100 is not mirrored, t is 440.9 - 100 = 340.9, and each channel
// becomes 255 * 340.9 / 440.9, about 197.
COLORREF CKTColorManager::EnsureColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold) {
  double d = ScaledThreshold(clrA, fThreshold);
  double ba = Brightness(clrA), bb = Brightness(clrB);
  // Picks the side with room. A clrB brighter than clrA moves towards white unless clrA is within
  // d of the bright end (442 is just above white's length); otherwise it moves towards black
  // unless clrA is itself no brighter than d.
  double limit = ba < bb ? 442.0 - d : d;
  bool mirrored = limit >= ba;
  Vec a = ToSpace(clrA), b = ToSpace(clrB);
  if (mirrored) {
    a = Mirror(a);
    b = Mirror(b);
  }
  // The floor keeps the divisions below defined when clrB sits exactly on the origin, meaning
  // black, or white after mirroring.
  double lb = std::max(Length(b), 0.001);
  double ab = Dot(a, b);
  double p = ab / (lb * lb);
  // The perpendicular from clrA to the line. Its squared length taken from d * d leaves the
  // squared distance to travel along the line.
  Vec v = {b.r * p - a.r, b.g * p - a.g, b.b * p - a.b};
  // Where no point of the ray lies at that distance the closest one is taken
  // rather than a square root of a negative number.
  double rest = std::max(d * d - Dot(v, v), 0.0);
  // Of the two crossing points this is the one nearer the origin, hence the darker one, or the
  // lighter one once mirrored back.
  double t = ab / lb - std::sqrt(rest);
  Vec n = {b.r * t / lb, b.g * t / lb, b.b * t / lb};
  if (mirrored) n = Mirror(n);
  return FromSpace(n);
}

// Moves clrB along the straight line to clrA until it lies at the scaled threshold. It would also
// push a closer colour outwards, so RefreshColors calls it only after IsColorDistanceAbove has
// said the pair is too far apart.
COLORREF CKTColorManager::LimitColorDistance(COLORREF clrA, COLORREF clrB, float fThreshold) {
  double d = ScaledThreshold(clrA, fThreshold);
  double dist = std::sqrt(Distance2(clrA, clrB));
  // Identical colours give no direction to move in and would divide by zero.
  if (dist <= 0.0) return clrB;
  double k = (dist - d) / dist;
  Vec a = ToSpace(clrA), b = ToSpace(clrB);
  return FromSpace({b.r + (a.r - b.r) * k, b.g + (a.g - b.g) * k, b.b + (a.b - b.b) * k});
}

// ---- The manager ---------------------------------------------------------

COLORREF CKTColorManager::BlendColors(COLORREF clrA, COLORREF clrB, int nRatio) {
  // nRatio is clrA's share: per cent below 100, per mille from 100 up. So 50 means half, but 165
  // means 16.5 % and 100 means 10 %, not all of clrA. Half the denominator is added to round to
  // nearest.
  int denominator = nRatio < 100 ? 100 : 1000;
  auto mix = [&](int a, int b) {
    return (BYTE)((a * nRatio + b * (denominator - nRatio) + denominator / 2) / denominator);
  };
  return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
             mix(GetBValue(clrA), GetBValue(clrB)));
}

BOOL CKTColorManager::IsLowColor(HDC hDC) {
  int bits;
  if (hDC) {
    bits = ::GetDeviceCaps(hDC, BITSPIXEL);
  } else {
    HWND hDesktop = ::GetDesktopWindow();
    HDC hScreen = ::GetDC(hDesktop);
    // Without a screen DC the depth is unknown and the normal colour path is taken.
    if (!hScreen) return FALSE;
    bits = ::GetDeviceCaps(hScreen, BITSPIXEL);
    ::ReleaseDC(hDesktop, hScreen);
  }
  return bits >= 1 && bits <= 8;
}

CKTColorManager::CKTColorManager() {
  // The arrays need their initial values before RefreshColors, because GetColor consults the
  // custom entries while the standard ones are being derived.
  std::fill(std::begin(m_standardColors), std::end(m_standardColors), 0);
  std::fill(std::begin(m_customColors), std::end(m_customColors), KT_COLOR_NONE);
  std::fill(std::begin(m_lunaColors), std::end(m_lunaColors), KT_COLOR_NONE);
  RefreshColors();
  // Fixed colours that do not depend on the system palette. COLORREF keeps red in the low byte, so
  // 0x8CD5FF is red FF, green D5, blue 8C.
  m_gradients[KTGradientAccent].SetStandardValue(0x8CD5FF, 0x55ADFF, 0.5f);
  m_gradients[KTGradientPressedFace].SetStandardValue(0x4B8EFE, 0x8BCFFF, 0.5f);
  m_gradients[KTGradientHotFace].SetStandardValue(0xC8F2FF, 0x97D4FF, 0.5f);
}

CKTColorManager::~CKTColorManager() = default;

COLORREF CKTColorManager::GetColor(UINT nIndex) const {
  // Values beyond the table are taken as literal colours, so callers can pass either an index or a
  // COLORREF. Very dark reds collide with indices: 0x000020 yields the colour of index 32, not
  // that red.
  if (nIndex >= KT_COLOR_COUNT) return nIndex;
  return m_customColors[nIndex] != KT_COLOR_NONE ? m_customColors[nIndex] : m_standardColors[nIndex];
}

// Only indices from 30 up can have a theme colour; those without one, or with no supported theme,
// fall back to GetColor.
COLORREF CKTColorManager::GetLunaColor(UINT nIndex) const {
  if (nIndex >= 30 && nIndex < KT_COLOR_COUNT && m_lunaColors[nIndex] != KT_COLOR_NONE)
    return m_lunaColors[nIndex];
  return GetColor(nIndex);
}

void CKTColorManager::SetColors(int nCount, const int* pIndices, const COLORREF* pColors) {
  // Both arrays must hold nCount entries; a count of zero or less does nothing.
  for (int i = 0; i < nCount; ++i) SetColor(pIndices[i], pColors[i]);
}

void CKTColorManager::SetSystemTheme(int nTheme) {
  m_nRequestedTheme = nTheme;
  RefreshColors();
}

// Null goes back to GetSysColor. The refresh is needed because system colours are copied into the
// table rather than read on each lookup.
void CKTColorManager::SetSystemColorSource(SystemColorSource pfn) {
  m_pfnSystemColor = pfn;
  RefreshColors();
}

int CKTColorManager::GetCurrentSystemTheme() const {
  // Requests 6 and 7 defer to the theme found by the last RefreshColors; other requests are
  // returned as they are, whatever the system shows.
  return m_nRequestedTheme == 6 || m_nRequestedTheme == 7 ? m_nDetectedTheme : m_nRequestedTheme;
}

COLORREF CKTColorManager::Sys(int nIndex) const {
  return m_pfnSystemColor ? m_pfnSystemColor(nIndex) : ::GetSysColor(nIndex);
}

namespace {

std::u16string Lower(const WCHAR* text) {
  std::u16string s(text);
  // Only ASCII letters are folded, which is enough for the ASCII names compared below and leaves
  // other characters of a path alone.
  for (auto& ch : s)
    if (ch < 0x80) ch = (WCHAR)std::towlower(ch);
  return s;
}

bool Contains(const std::u16string& s, const char* ascii) {
  std::u16string needle;
  for (const char* p = ascii; *p; ++p) needle.push_back((WCHAR)*p);
  return s.find(needle) != std::u16string::npos;
}

}  // namespace

int CKTColorManager::DetectTheme(CKTWinThemeWrapper& wrapper, BOOL bLowColor) const {
  if (!wrapper.IsThemeActive() || bLowColor) return ThemeNone;
  WCHAR file[260] = {}, color[260] = {}, size[260] = {};
  if (FAILED(wrapper.GetCurrentThemeName(file, 260, color, 260, size, 260))) return ThemeNone;
  // Guarantees a terminator before the buffers are read as strings, even if a name filled the
  // whole buffer.
  file[259] = color[259] = 0;
  std::u16string name = Lower(file);
  // The theme name is a file path, so a match anywhere in it counts. The colour scheme must match
  // exactly, and an unknown Luna scheme falls through to the tests below.
  if (Contains(name, "luna.msstyles") || Contains(name, "winxp.luna.twstyles")) {
    std::u16string scheme = Lower(color);
    if (scheme == u"normalcolor") return ThemeLunaBlue;
    if (scheme == u"homestead") return ThemeLunaOlive;
    if (scheme == u"metallic") return ThemeLunaSilver;
  }
  if (m_bDetectRoyale && (Contains(name, "royale.msstyles") || Contains(name, "winxp.royale.twstyles")))
    return ThemeRoyale;
  if (m_bDetectAero && Contains(name, "aero.msstyles")) return ThemeAero;
  return ThemeNone;
}

namespace {

// The theme column the tables use: royale and aero share the blue one.
int TableTheme(int nTheme) { return nTheme == 4 || nTheme == 5 ? 1 : nTheme; }

}  // namespace

void CKTColorManager::RefreshLunaColors() {
  int theme = m_bLunaColorsDisabled ? 0 : GetCurrentSystemTheme();
  // Outside 1 to 5 the whole table is emptied, so GetLunaColor falls back to the ordinary palette.
  if (theme < 1 || theme > 5) {
    std::fill(std::begin(m_lunaColors), std::end(m_lunaColors), KT_COLOR_NONE);
    return;
  }
  // Each row gives an index and its blue, olive and silver colours. All schemes fill the same
  // rows, so a change of scheme leaves no colour of the previous one behind.
  static const struct {
    int index;
    COLORREF clr[3];
  } kLuna[] = {
      {38, {0x764127, 0x335E51, 0x755454}}, {39, {0xCB8C6A, 0x588060, 0x8F6D6E}},
      {40, {0xD0966D, 0x7AAE9F, 0xBEA7A8}}, {41, {0xF6F6F6, 0xEEF4F4, 0xFFFAFD}},
      {43, {0x962D00, 0x5E8D75, 0x947C7C}}, {31, {0xC2EEFF, 0xC2EEFF, 0xC2EEFF}},
      {32, {0x800000, 0x385D3F, 0x6F4B4B}}, {50, {0x800000, 0x385D3F, 0x6F4B4B}},
      {37, {0x800000, 0x385D3F, 0x6F4B4B}}, {33, {0x3E80FE, 0x3E80FE, 0x3E80FE}},
      {36, {0x6FC0FF, 0x6FC0FF, 0x6FC0FF}}, {30, {0xF5BE9E, 0xA7D9D9, 0xE5D7D7}},
      {47, {0x000000, 0x000000, 0x000000}}, {59, {0x361E16, 0x19221F, 0x292024}},
  };
  int column = TableTheme(theme) - 1;
  for (const auto& row : kLuna) m_lunaColors[row.index] = row.clr[column];
}

void CKTColorManager::RefreshGradients(BOOL bLowColor) {
  int theme = m_bLunaColorsDisabled ? 0 : TableTheme(GetCurrentSystemTheme());
  auto c = [this](int n) { return GetColor(n); };
  auto blend = [&](int a, int b, int r) { return BlendColors(c(a), c(b), r); };
  if (theme >= 1 && theme <= 3) {
    // Slots 0 to 6 of the three schemes (blue, olive, silver), and index 54.
    struct SchemeGradient {
      COLORREF start, end;
      float factor;
    };
    // The second subscript is the gradient slot number, so the entries must stay in slot order.
    static const SchemeGradient kSchemes[3][7] = {
        {{0xD68759, 0x962D00, 0.5f}, {0xF5BE9E, 0xFADAC4, 0.5f}, {0xD68759, 0x962D00, 0.5f}, {0xFEECDD, 0xE2A981, 0.75f},
         {0xFFEFE3, 0xE4AD87, 0.5f}, {0xF6DDCB, 0xDCA179, 0.5f}, {0xFFEFE3, 0xE7B593, 0.5f}},
        {{0x82C0AF, 0x447A63, 0.5f}, {0xA7D9D9, 0xE4F1F2, 0.5f}, {0x6F8E78, 0x435B49, 0.5f}, {0xDEF7F4, 0x91C6B7, 0.3f},
         {0xEDFFFF, 0x92C7B8, 0.3f}, {0xD1E6E6, 0x78B4A4, 0.3f}, {0xD5F0EC, 0x9FCEC2, 0.5f}},
        {{0xBFA7A8, 0x916F70, 0.5f}, {0xE5D7D7, 0xF7F3F3, 0.5f}, {0xBFA7A8, 0x977677, 0.5f}, {0xFFF9F9, 0xB79B9C, 0.75f},
         {0xFFF9F9, 0xB99D9F, 0.75f}, {0xE2D7D7, 0x9E7E80, 0.75f}, {0xF1E7E9, 0xCDB9BA, 0.5f}},
    };
    static const COLORREF kSchemeColor54[3] = {0x962D00, 0x588060, 0x947C7C};
    for (int slot = 0; slot < 7; ++slot) {
      const SchemeGradient& g = kSchemes[theme - 1][slot];
      m_gradients[slot].SetStandardValue(g.start, g.end, g.factor);
    }
    // Overwrites the value RefreshColors derived from index 16, which is why the gradients have to
    // be refreshed after that assignment.
    m_standardColors[54] = kSchemeColor54[theme - 1];
  } else {
    m_gradients[KTGradientCaption].SetStandardValue(c(16), c(16), 0.5f);
    // The third argument follows BlendColors: 215 mixes 21.5 % of index 15 with 78.5 % of index 5,
    // while 93 further down means 93 %.
    m_gradients[KTGradientBarBackground].SetStandardValue(c(15), blend(15, 5, 215), 0.5f);
    m_gradients[KTGradientDarkBand].SetStandardValue(c(15), c(16), 0.5f);
    m_gradients[KTGradientLightBand].SetStandardValue(blend(15, 5, 205), c(15), 0.5f);
    m_gradients[KTGradientPaleBand].SetStandardValue(blend(15, 5, 145), blend(15, 5, 93), 0.5f);
    m_gradients[KTGradientMidBand].SetStandardValue(blend(15, 5, 40), blend(15, 16, 95), 0.5f);
    m_gradients[KTGradientPaleToMid].SetStandardValue(blend(15, 5, 165), blend(15, 5, 42), 0.5f);
  }
  // Comes last so that these two gradients end up flat whichever branch filled them.
  if (bLowColor) {
    m_gradients[KTGradientBarBackground].SetStandardColor(c(15));
    m_gradients[KTGradientLightBand].SetStandardColor(c(15));
  }
}

void CKTColorManager::RefreshColors() {
  // This local name does not disturb std::min or std::max below, since lookup of a name before ::
  // ignores variables.
  COLORREF* std = m_standardColors;
  auto c = [this](int n) { return GetColor(n); };

  CKTWinThemeWrapper wrapper(TRUE);
  BOOL bLowColor = IsLowColor(nullptr);
  // Has to precede RefreshLunaColors and RefreshGradients, which reach the result through
  // GetCurrentSystemTheme.
  m_nDetectedTheme = DetectTheme(wrapper, bLowColor);

  std[0] = 0;
  for (int i = 1; i <= 29; ++i) std[i] = Sys(i);

  // Resets 30 to 60 to plain base colours on each pass, so the adjustments below start afresh
  // instead of piling up over repeated refreshes.
  std[30] = c(15);
  std[31] = c(5);
  std[32] = c(13);
  std[33] = c(13);
  std[34] = c(16);
  std[35] = c(17);
  std[36] = c(5);
  std[37] = c(13);
  std[38] = std[39] = std[40] = c(16);
  std[41] = c(5);
  std[42] = std[43] = c(16);
  std[44] = c(8);
  std[45] = c(7);
  std[46] = c(18);
  std[47] = c(14);
  std[48] = c(16);
  std[49] = c(14);
  std[50] = c(13);
  std[51] = c(15);
  std[52] = c(16);
  std[53] = c(15);
  std[54] = c(16);
  std[55] = std[56] = c(15);
  std[57] = c(16);
  std[58] = c(17);
  std[59] = 0;
  std[60] = c(16);

  RefreshLunaColors();

  // With at most 8 bits per pixel the blends and contrast corrections are skipped and the plain
  // assignments above stand.
  if (bLowColor) {
    RefreshGradients(TRUE);
    return;
  }

  // High contrast is recognised by a pure black face with pure white text, or the reverse. Custom
  // colours for 15 or 18 influence the test too.
  BOOL bHighContrast = (c(15) == 0 && c(18) == 0xFFFFFF) || (c(15) == 0xFFFFFF && c(18) == 0);
  if (bHighContrast) {
    std[31] = c(13);
    std[36] = c(13);
    std[45] = c(14);
    std[32] = c(18);
    std[37] = c(18);
    std[50] = c(13);
    std[43] = c(18);
    std[38] = c(18);
  } else {
    // Rows are target, first colour, second colour, ratio. With index 5 white and a face channel
    // of 240, the first row gives (255 * 165 + 240 * 835 + 500) / 1000 = 242.
    static const int kBlends[][4] = {
        {30, 5, 15, 165}, {31, 13, 5, 30}, {33, 13, 5, 50}, {41, 15, 5, 143}, {35, 17, 5, 70}, {38, 16, 5, 75},
        {39, 16, 5, 70},  {43, 46, 16, 20}, {61, 46, 16, 15}, {40, 16, 5, 90},  {42, 15, 16, 90},
    };
    for (const auto& row : kBlends) std[row[0]] = BlendColors(c(row[1]), c(row[2]), row[3]);
  }

  // Settles index 30 before the table below, where many rows measure against it.
  if (IsColorDistanceAbove(c(15), c(30), TRUE, 35)) std[30] = LimitColorDistance(c(15), c(30), 35);

  // Rows are target, reference, candidate, least distance; a target is rewritten only if its
  // candidate is too close to the reference. Order counts: the row for 45 reads 31, and those for
  // 37 and 47 read 33, after their own corrections.
  static const int kContrast[][4] = {
      {31, 30, 31, 50},  {32, 30, 13, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},  {37, 33, 37, 100},
      {38, 30, 38, 85},  {39, 30, 39, 50},  {43, 41, 43, 100}, {61, 30, 61, 100}, {40, 30, 40, 80},
      {44, 41, 44, 180}, {45, 31, 45, 180}, {46, 30, 46, 180}, {47, 33, 47, 180},
  };
  for (const auto& row : kContrast) {
    if (!IsColorDistanceAbove(c(row[1]), c(row[2]), TRUE, (float)row[3]))
      std[row[0]] = EnsureColorDistance(c(row[1]), c(row[2]), (float)row[3]);
  }

  // Caps the distance from 41, whereas the table's row for 35 set a lower bound of 80 before
  // scaling.
  if (IsColorDistanceAbove(c(41), c(35), TRUE, 145)) std[35] = LimitColorDistance(c(41), c(35), 145);

  if (!bHighContrast) {
    // Each share is truncated separately, so three channels of 255 give 127 + 102 + 25 = 254.
    auto mix = [&](int ch30, int ch5, int ch13) { return ch30 * 50 / 100 + ch5 * 40 / 100 + ch13 * 10 / 100; };
    COLORREF a = c(30), b = c(5), d = c(13);
    std[36] = RGB(mix(GetRValue(a), GetRValue(b), GetRValue(d)), mix(GetGValue(a), GetGValue(b), GetGValue(d)),
                  mix(GetBValue(a), GetBValue(b), GetBValue(d)));
  }

  {
    COLORREF face = c(15);
    int r = GetRValue(face), g = GetGValue(face), b = GetBValue(face);
    int m = std::max({r, g, b});
    // Black has no channel ratios to keep and would divide by zero, so it gets the same step of 35
    // as a fixed grey.
    if (m == 0) {
      std[48] = 0x232323;
    } else {
      // Raises the strongest channel by up to 35 and scales the others with it to keep the hue:
      // 200 becomes 235, and a channel of 100 beside it becomes 117.
      int x = m + std::min(35, 255 - m);
      std[48] = RGB(x * r / m, x * g / m, x * b / m);
    }
  }
  {
    COLORREF shadow = c(16);
    int r = GetRValue(shadow), g = GetGValue(shadow), b = GetBValue(shadow);
    int m = std::max({r, g, b});
    if (c(15) == 0) {
      std[49] = 0x7F7F7F;
    } else if (m == 0) {
      std[49] = 0;
    } else {
      // The counterpart for index 16, lowering the strongest channel by 43 but not below zero: 160
      // becomes 117.
      int y = std::max(m - 43, 0);
      std[49] = RGB(y * r / m, y * g / m, y * b / m);
    }
  }

  // Reads the standard entry directly, so a custom colour for 31 does not alter 34, which is three
  // quarters of it per channel.
  COLORREF c31 = std[31];
  std[34] = RGB((int)(GetRValue(c31) * 0.75), (int)(GetGValue(c31) * 0.75), (int)(GetBValue(c31) * 0.75));
  COLORREF face = c(15);
  std[22] = RGB(std::min(GetRValue(face) + 15, 255), std::min(GetGValue(face) + 15, 255),
                std::min(GetBValue(face) + 15, 255));
  // Copied again because 30 and 40 have changed since the first assignments.
  std[53] = c(30);
  std[58] = c(40);
  std[60] = std[40];

  RefreshGradients(FALSE);

  wrapper.OpenThemeData(nullptr, u"TREEVIEW");
  if (wrapper.IsAppThemed()) {
    COLORREF clr = 0;
    // Replaces the index 16 colour assigned earlier only when the theme supplies one.
    if (SUCCEEDED(wrapper.GetThemeColor(0, 0, 3801, &clr))) std[57] = clr;
  }
  wrapper.CloseThemeData();
}

CKTColorManager* GetColorManager() {
  // The manager is never deleted here, so the pointer also stays valid for code running in static
  // destructors. The first call does a full refresh through the constructor.
  static CKTColorManager* manager = new CKTColorManager;
  return manager;
}

void RefreshToolkitColors() { GetColorManager()->RefreshColors(); }
