// The Office 2003 theme's colours: construction, RefreshMetrics with the
// neutral set and the blue, olive and silver sets, and the bubble image
// behind the expand row's chevrons.
//
// RefreshMetrics, in order: the paint manager's refresh; the "STATUS"
// visual style on the main window; the neutral set from the palette (plain
// button face for the big gradients on a low-colour screen); the scheme's
// set over it, if any; the icon column as a copy of the toolbar gradient;
// the expand-glyph image.
#include "toolkit/themes/office2003_theme.h"

#include <cstring>

#include "toolkit/commandbars/command_bar.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/shadow_manager.h"
#include "toolkit/themes/paint_manager_internal.h"

IMPLEMENT_DYNAMIC(CKTOffice2003Theme, CKTOfficeTheme)

namespace {

// One colour set of a scheme. Gradients are {start, end, factor}.
struct Gradient {
  COLORREF start;
  COLORREF end;
  float factor;
};

// The three sets below fill this struct by position, and nearly all members are plain colours, so
// moving or inserting a member without changing every set compiles and silently shifts colours.
// The numbers beside the members are the palette entries that ApplyScheme writes.
struct SchemeColors {
  Gradient dockBar, toolBar, popped, expandButton, expandedColumn, expandGlyph, disabledIcons;
  COLORREF toolBarShadow, floatingCaption, paneBorder, shadow, tearOff;
  // The palette entries a scheme sets, as standard values.
  COLORREF appWorkspace;  // 12
  COLORREF barFace;       // 30
  COLORREF hotFill;       // 31
  COLORREF frames;        // 32, 37 and 50
  COLORREF pushedFill;    // 33
  COLORREF checkedFill;   // 36
  COLORREF gripper;       // 38
  COLORREF separator;     // 39
  COLORREF disabledGlyph; // 40
  COLORREF popupFace;     // 41
  COLORREF popupFrame;    // 43
  COLORREF pushedText;    // 47
  COLORREF mixedFill;     // 51
  COLORREF markFrame;     // 52
  COLORREF fieldFrame;    // 53
  COLORREF labelFace;     // 56
};

// Seven gradients come first, then the five colours kept outside the palette, then the sixteen
// palette colours, all in the struct's order. ApplyScheme also uses this set for two further
// schemes.
const SchemeColors kBlue = {
    {RGB(158, 190, 245), RGB(196, 218, 250), 0.5f},  {RGB(221, 236, 254), RGB(129, 169, 226), 0.75f},
    {RGB(227, 239, 255), RGB(147, 181, 231), 0.5f},  {RGB(117, 166, 241), RGB(0, 53, 145), 0.75f},
    {RGB(203, 221, 246), RGB(121, 161, 220), 0.5f},  {RGB(227, 239, 254), RGB(129, 169, 226), 0.5f},
    {RGB(233, 236, 242), RGB(97, 122, 172), 0.5f},
    RGB(59, 97, 156), RGB(42, 102, 201), RGB(211, 211, 211), RGB(22, 30, 54), RGB(169, 199, 240),
    RGB(144, 153, 174), RGB(196, 219, 249), RGB(255, 238, 194), RGB(0, 0, 128), RGB(254, 128, 62),
    RGB(255, 192, 111), RGB(39, 65, 118), RGB(106, 140, 203), RGB(109, 150, 208), RGB(246, 246, 246),
    RGB(0, 45, 150), RGB(0, 0, 0), RGB(216, 231, 252), RGB(158, 190, 245), RGB(203, 225, 252),
    RGB(189, 211, 247),
};

// The hot, pushed and checked fills are the same in all three sets, so highlights look alike under
// every scheme; the frames around them differ, RGB(63, 93, 56) here against RGB(0, 0, 128) in the
// blue set.
const SchemeColors kOlive = {
    {RGB(217, 217, 167), RGB(242, 241, 228), 0.5f},  {RGB(244, 247, 222), RGB(183, 198, 145), 0.3f},
    {RGB(236, 240, 213), RGB(194, 206, 159), 0.5f},  {RGB(176, 194, 140), RGB(96, 119, 107), 0.3f},
    {RGB(230, 230, 209), RGB(164, 180, 120), 0.3f},  {RGB(236, 240, 213), RGB(184, 198, 147), 0.5f},
    {RGB(243, 244, 240), RGB(131, 144, 113), 0.5f},
    RGB(96, 128, 88), RGB(116, 134, 94), RGB(211, 211, 211), RGB(31, 34, 25), RGB(197, 212, 159),
    RGB(151, 160, 123), RGB(209, 222, 173), RGB(255, 238, 194), RGB(63, 93, 56), RGB(254, 128, 62),
    RGB(255, 192, 111), RGB(81, 94, 51), RGB(96, 128, 88), RGB(159, 174, 122), RGB(244, 244, 238),
    RGB(117, 141, 94), RGB(0, 0, 0), RGB(226, 231, 191), RGB(171, 192, 138), RGB(216, 227, 182),
    RGB(222, 227, 189),
};

const SchemeColors kSilver = {
    {RGB(215, 215, 229), RGB(243, 243, 247), 0.5f},  {RGB(249, 249, 255), RGB(156, 155, 183), 0.75f},
    {RGB(233, 231, 241), RGB(186, 185, 205), 0.5f},  {RGB(179, 178, 200), RGB(118, 116, 146), 0.75f},
    {RGB(215, 215, 226), RGB(133, 131, 162), 0.5f},  {RGB(232, 232, 241), RGB(176, 174, 197), 0.5f},
    {RGB(247, 245, 249), RGB(122, 121, 153), 0.5f},
    RGB(124, 124, 148), RGB(122, 121, 153), RGB(236, 234, 218), RGB(36, 32, 41), RGB(192, 192, 211),
    RGB(155, 154, 179), RGB(219, 218, 228), RGB(255, 238, 194), RGB(75, 75, 111), RGB(254, 128, 62),
    RGB(255, 192, 111), RGB(84, 84, 117), RGB(110, 109, 143), RGB(168, 167, 190), RGB(253, 250, 255),
    RGB(124, 124, 148), RGB(0, 0, 0), RGB(223, 223, 234), RGB(177, 176, 195), RGB(214, 211, 231),
    RGB(214, 215, 231),
};

// Disabled text and frames under a scheme.
constexpr COLORREF kSchemeGrayText = RGB(141, 141, 141);

// The highlight gradients every set shares.
constexpr Gradient kCheckedGradient = {RGB(255, 213, 140), RGB(255, 173, 85), 0.5f};
constexpr Gradient kPushedGradient = {RGB(254, 142, 75), RGB(255, 207, 139), 0.5f};
constexpr Gradient kHotGradient = {RGB(255, 242, 200), RGB(255, 212, 151), 0.5f};

// The expand row's bubble: intensities from light (0) to the gradient's
// start (254), 255 transparent. Each line is one column, top to bottom.
constexpr int kGlyphSize = 16;
constexpr BYTE kGlyphTransparent = 255;
// The image list makes every pixel of exactly this colour transparent, so a blended glyph pixel
// must not come out as pure green.
constexpr COLORREF kGlyphMask = RGB(0, 255, 0);
constexpr BYTE kExpandGlyph[kGlyphSize * kGlyphSize] = {
    255, 255, 255, 255, 216, 216, 198, 180, 180, 180, 162, 162, 255, 255, 255, 255,  // x = 0
    255, 255, 255, 216, 216, 198, 198, 198, 180, 162, 162, 144, 144, 255, 255, 255,  // x = 1
    255, 255, 216, 216, 198, 198, 180, 198, 162, 162, 144, 144, 126, 126, 255, 255,  // x = 2
    255, 216, 216, 198, 198, 180, 180, 198, 162, 144, 144, 126, 126, 126, 108, 255,  // x = 3
    234, 216, 198, 198, 180, 180, 162, 198, 144, 144, 126, 126, 126, 108, 108, 90,   // x = 4
    234, 198, 198, 180, 180, 162, 162, 198, 144, 126, 126, 126, 108, 108, 90,  90,   // x = 5
    234, 198, 180, 180, 162, 162, 144, 180, 126, 126, 126, 108, 108, 90,  90,  72,   // x = 6
    198, 180, 180, 162, 162, 144, 144, 180, 126, 126, 108, 108, 90,  90,  72,  72,   // x = 7
    198, 180, 162, 162, 144, 144, 126, 144, 126, 108, 108, 90,  90,  72,  72,  54,   // x = 8
    198, 162, 162, 144, 144, 126, 126, 126, 108, 108, 90,  90,  72,  72,  54,  54,   // x = 9
    198, 162, 144, 144, 126, 126, 126, 126, 108, 90,  90,  72,  72,  54,  54,  36,   // x = 10
    252, 144, 144, 126, 126, 126, 108, 108, 90,  90,  72,  72,  54,  54,  36,  36,   // x = 11
    255, 144, 126, 126, 126, 108, 108, 90,  90,  72,  72,  54,  54,  36,  36,  255,  // x = 12
    255, 255, 126, 126, 108, 108, 90,  72,  72,  72,  54,  54,  36,  36,  255, 255,  // x = 13
    255, 255, 255, 108, 108, 90,  90,  72,  72,  54,  54,  36,  36,  255, 255, 255,  // x = 14
    255, 255, 255, 255, 90,  90,  72,  72,  54,  54,  36,  36,  255, 255, 255, 255,  // x = 15
};

void Set(CKTPaintManagerColorGradient& target, const Gradient& g) { target.SetStandardValue(g.start, g.end, g.factor); }

COLORREF Blend(COLORREF a, COLORREF b, int nRatio) { return CKTColorManager::BlendColors(a, b, nRatio); }

}  // namespace

CKTOffice2003Theme::CKTOffice2003Theme() {
  // These three gradients are set once, here. Neither the neutral set nor a scheme writes them, so
  // they do not change when the system's scheme does.
  Set(m_checkedGradient, kCheckedGradient);
  Set(m_pushedGradient, kPushedGradient);
  Set(m_hotGradient, kHotGradient);
  m_icons.bUseFadedIcons = FALSE;
  m_icons.bIconsWithShadow = FALSE;
  m_bStatusBarVisualStyles = TRUE;
  m_bSingleLineSeparators = FALSE;
  m_bPlainGrippers = FALSE;
  m_nSeparatorInset = 4;
}

CKTOffice2003Theme::~CKTOffice2003Theme() { m_expandGlyphImages.DeleteImageList(); }

// True for a bar that is not flat and may dock on at least one side. Flags of 0x1 pass; flags of
// 0x10 alone have none of the four low bits and fail. A null bar gives FALSE.
BOOL CKTOffice2003Theme::IsDockableBarWithBody(CKTCommandBar* pBar) {
  constexpr DWORD kDockAnySide = 0xF;  // the bar's four docking permissions
  return pBar && !IsFlatToolBar(pBar) && (pBar->GetFlags() & kDockAnySide) != 0;
}

// ---- RefreshMetrics

void CKTOffice2003Theme::RefreshMetrics() {
  // This has to come first, because the neutral set below is computed from the refreshed palette.
  CKTPaintManager::RefreshMetrics();
  // Closing before the window is looked up means that a refresh without a main window leaves the
  // style closed instead of keeping a handle from the earlier look.
  m_statusStyle.CloseThemeData();
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pMainWnd && pMainWnd->GetSafeHwnd()) m_statusStyle.OpenThemeData(pMainWnd->GetSafeHwnd(), u"STATUS");
  // The neutral set is always written in full before a scheme is tried, so a change from a scheme
  // back to none replaces the gradients that the scheme had set.
  RefreshNeutralColors();
  ApplyScheme(GetCurrentSystemTheme());
  // This is a copy of values, so it must follow ApplyScheme; taken earlier, it would hold the
  // neutral gradient under a coloured scheme. Code that changes the toolbar gradient later has to
  // update this one too.
  m_iconColumnGradient.SetStandardValue(m_toolBarGradient.clrStart, m_toolBarGradient.clrEnd,
                                        m_toolBarGradient.fFactor);
  // The glyph's pixels are blended from the final expand-glyph gradient, so the image is rebuilt
  // last.
  RebuildExpandGlyph();
}

void CKTOffice2003Theme::RefreshNeutralColors() {
  auto p = [this](int nIndex) { return GetPaletteColor(static_cast<UINT>(nIndex)); };
  const COLORREF clrFace = p(ktPaletteButtonFace), clrWindow = p(ktPaletteWindow);
  const COLORREF clrColumn = p(ktOfficeExpandedColumn);
  m_expandedColumnGradient.SetStandardValue(Blend(clrWindow, clrColumn, 550), clrColumn);
  // The toolbar runs from the blend to the button face and the dock bar from the face to the same
  // blend, so the two gradients are mirror images and a bar stands out from the dock behind it.
  m_toolBarGradient.SetStandardValue(Blend(clrFace, clrWindow, 205), clrFace);
  m_dockBarGradient.SetStandardValue(clrFace, Blend(clrFace, clrWindow, 205));
  m_tearOffColor.SetStandardValue(p(ktOfficeBarFace));
  m_toolBarShadowColor.SetStandardValue(p(ktOfficeBarFace));
  // This is a palette index, not a colour. GetPaletteColor resolves it when it is read, whereas a
  // scheme stores a real colour in the same member.
  m_clrFloatingCaption.SetStandardValue(ktPaletteButtonShadow);
  m_poppedGradient.SetStandardValue(p(ktOfficePopupFace), Blend(clrWindow, clrFace, 550));
  m_expandButtonGradient.SetStandardValue(Blend(p(ktOfficeMixedFill), p(ktPaletteButtonShadow), 51),
                                          p(ktPaletteButtonShadow));
  m_expandGlyphGradient.SetStandardValue(p(ktOfficePopupFace), Blend(clrWindow, clrFace, 550));
  m_paneBorderColor.SetStandardValue(Blend(clrFace, clrWindow, 70));
  m_palette[ktOfficeToolBarGradientEnd].SetStandardValue(
      GetColorManager()->Gradient(KTGradientBarBackground).clrEnd);
  // Cleared on each refresh and set again only at the end of ApplyScheme, so the flag is TRUE
  // exactly when one of the three sets is in force.
  m_bLunaColors = FALSE;
  // Blended steps do not show well with few colours, so these four gradients become plain button
  // face. The expanded column and the expand glyph keep their gradients. A scheme applied
  // afterwards still overwrites all four.
  if (CKTColorManager::IsLowColor()) {
    for (CKTPaintManagerColorGradient* pGradient :
         {&m_toolBarGradient, &m_dockBarGradient, &m_poppedGradient, &m_expandButtonGradient})
      pGradient->SetStandardColor(clrFace);
  }
}

// Runs after RefreshNeutralColors and relies on it: an unlisted scheme returns early and leaves
// those colours and the cleared flag as they are.
void CKTOffice2003Theme::ApplyScheme(int nScheme) {
  const SchemeColors* pSet = nullptr;
  switch (nScheme) {
    // Three schemes share the blue set, so a change to kBlue shows in all of them.
    case CKTColorManager::ThemeLunaBlue:
    case CKTColorManager::ThemeRoyale:
    case CKTColorManager::ThemeAero:
      pSet = &kBlue;
      break;
    case CKTColorManager::ThemeLunaOlive:
      pSet = &kOlive;
      break;
    case CKTColorManager::ThemeLunaSilver:
      pSet = &kSilver;
      break;
    default:
      return;  // the neutral set holds
  }
  const SchemeColors& s = *pSet;
  Set(m_dockBarGradient, s.dockBar);
  Set(m_toolBarGradient, s.toolBar);
  Set(m_poppedGradient, s.popped);
  Set(m_expandButtonGradient, s.expandButton);
  Set(m_expandedColumnGradient, s.expandedColumn);
  Set(m_expandGlyphGradient, s.expandGlyph);
  Set(m_clrDisabledIconPair, s.disabledIcons);
  m_toolBarShadowColor.SetStandardValue(s.toolBarShadow);
  m_clrFloatingCaption.SetStandardValue(s.floatingCaption);
  m_paneBorderColor.SetStandardValue(s.paneBorder);
  // The shadow manager may be absent; the scheme's shadow colour is then simply not applied.
  if (m_pShadowManager) m_pShadowManager->SetShadowColor(s.shadow);
  m_tearOffColor.SetStandardValue(s.tearOff);
  // One scheme colour can feed several entries: frames goes to the hot, checked and pushed frames,
  // and the grey constant to three more. A new palette colour needs a struct member, a value in
  // each of the three sets and a row here.
  const struct {
    int nIndex;
    COLORREF clr;
  } entries[] = {
      {ktPaletteAppWorkspace, s.appWorkspace}, {ktOfficeBarFace, s.barFace},
      {ktOfficeHotFill, s.hotFill},            {ktOfficeHotFrame, s.frames},
      {ktOfficeCheckedFrame, s.frames},        {ktOfficePushedFrame, s.frames},
      {ktOfficePushedFill, s.pushedFill},      {ktOfficeCheckedFill, s.checkedFill},
      {ktOfficeGripper, s.gripper},            {ktOfficeSeparator, s.separator},
      {ktOfficeDisabledGlyph, s.disabledGlyph}, {ktOfficePopupFace, s.popupFace},
      {ktOfficePopupFrame, s.popupFrame},      {ktOfficePushedText, s.pushedText},
      {ktOfficeMixedFill, s.mixedFill},        {ktOfficeMarkFrame, s.markFrame},
      {ktOfficePopupFieldFrame, s.fieldFrame}, {ktOfficeLabelFace, s.labelFace},
      {ktOfficePopupGrayText, kSchemeGrayText}, {ktOfficeDisabledCheckedFrame, kSchemeGrayText},
      {ktOfficeGrayText, kSchemeGrayText},
  };
  for (const auto& entry : entries) m_palette[entry.nIndex].SetStandardValue(entry.clr);
  m_bLunaColors = TRUE;
  // The floating frame takes the caption's colour, so this must come after m_clrFloatingCaption
  // was given the scheme's value above; earlier it would pick up the button shadow of the neutral
  // set.
  m_palette[ktOfficeFloatingFrame].SetStandardValue(GetPaletteColor(m_clrFloatingCaption));
}

// ---- The expand-glyph image

void CKTOffice2003Theme::RebuildExpandGlyph() {
  // The old image goes first, so if the bitmap cannot be made the list stays empty and does not
  // show the previous scheme's colours.
  m_expandGlyphImages.DeleteImageList();
  const COLORREF s = m_expandGlyphGradient.clrStart, e = m_expandGlyphGradient.clrEnd;
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kGlyphSize, kGlyphSize, &pBits);
  // Both the handle and the pixel pointer are needed. A bitmap that came without its pixels is
  // deleted here, since nothing owns it yet.
  if (!hBitmap || !pBits) {
    if (hBitmap) ::DeleteObject(hBitmap);
    return;
  }
  // Bottom-up rows of blue, green, red and a spare byte.
  auto channel = [](int nEnd, int nStart, int v) { return static_cast<BYTE>(nEnd - (nEnd - nStart) * v / 255); };
  for (int i = 0; i < kGlyphSize * kGlyphSize; ++i) {
    // The table is stored by columns, so the quotient is x and the remainder is y: i = 18 is x =
    // 1, y = 2.
    const int x = i / kGlyphSize, y = i % kGlyphSize, v = kExpandGlyph[i];
    // An intensity of 0 gives the gradient's end, and higher values move towards its start. With a
    // red end of 129, a red start of 227 and v = 180 the result is 129 + 98 * 180 / 255 = 198. The
    // signed arithmetic works whichever end is lighter.
    const COLORREF clr = v == kGlyphTransparent
                             ? kGlyphMask
                             : RGB(channel(GetRValue(e), GetRValue(s), v), channel(GetGValue(e), GetGValue(s), v),
                                   channel(GetBValue(e), GetBValue(s), v));
    // The bitmap's last row comes first in memory, so y is turned over. For x = 1, y = 2 the pixel
    // is number 13 * 16 + 1 = 209, at byte 836.
    LPBYTE pPixel = pBits + ((kGlyphSize - 1 - y) * kGlyphSize + x) * 4;
    pPixel[0] = GetBValue(clr);
    pPixel[1] = GetGValue(clr);
    pPixel[2] = GetRValue(clr);
    pPixel[3] = 0;
  }
  CBitmap bitmap;
  // From here the CBitmap owns the handle and deletes it on leaving the function, also when the
  // image list cannot be created. Add copies the pixels, so the list does not depend on the bitmap
  // afterwards.
  bitmap.Attach(hBitmap);
  if (m_expandGlyphImages.Create(kGlyphSize, kGlyphSize, ILC_COLOR24 | ILC_MASK, 0, 1))
    m_expandGlyphImages.Add(&bitmap, kGlyphMask);
}
