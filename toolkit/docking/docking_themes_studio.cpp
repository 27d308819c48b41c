// Compiled alone: file-local names it shares with another file of its folder.
// The Visual Studio 2005 to 2010 docking themes and their tab colour sets.
#include "platform/gdi/color_contrast.h"
#include "platform/kernel/sysinfo.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_themes.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/tabs/tab_appearance_set.h"
#include "toolkit/tabs/tab_manager.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// LunaScheme() results are compared with these, and the range tests from kLunaBlue to kLunaSilver
// need the three to stay consecutive. Every value outside 1 to 3 gets the plain system colours.
constexpr int kLunaBlue = 1, kLunaOlive = 2, kLunaSilver = 3;
constexpr int kBlendRatio = 205;
// The middle of a caption gradient, and a point three quarters along it.
constexpr int kHalfBlend = 128, kQuarterBlend = 64;
constexpr int kSelectedTintRatio = 2;
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

// The tab headers' gradients by scheme.
constexpr COLORREF kHeaderBlueStart = 0xD7E5E5, kHeaderBlueEnd = 0xE7F1F4;
// A COLORREF in hex holds blue in the high byte and red in the low one: 0xE5D7D7 is RGB(215, 215,
// 229), a faintly bluish grey. Swap the outer bytes when copying a web colour here.
constexpr COLORREF kHeaderSilverStart = 0xE5D7D7, kHeaderSilverEnd = 0xF7F3F3;
constexpr COLORREF kSilverTabFace = 0xF7F2F2, kSilverTabBorder = 0x9C9B91, kSilverSelectedFace = 0xD8BEBE;
constexpr COLORREF kStudio2003TabFrame = 0x646F71;

// Visual Studio 2005 Beta 1 captions by scheme.
constexpr COLORREF kBeta1InactiveBlueStart = 0xC6D7D8, kBeta1InactiveBlueEnd = 0xE5EFEE;
constexpr COLORREF kBeta1InactiveSilverStart = 0xEBE0E0, kBeta1InactiveSilverEnd = 0xF6F2F2;
constexpr COLORREF kBeta1ActiveSilverStart = 0xBA9EA0, kBeta1ActiveSilverEnd = 0xEBE1E0;

// Beta 2: the solid inactive caption and the active gradient by scheme.
struct Beta2Scheme {
  // The inactive caption is flat, so its one colour goes to both ends of the gradient; only the
  // active one has two.
  COLORREF inactive, activeStart, activeEnd;
};
// Indexed by scheme number less one, so the rows must keep the order of kLunaBlue, kLunaOlive and
// kLunaSilver.
constexpr Beta2Scheme kBeta2Schemes[] = {
    {0xBAC7CC, 0xED803B, 0xC56A31},  // blue
    {0xBAC7CC, 0x92C3B6, 0x75A091},  // olive
    {0xF5F0F0, 0xDDD4D3, 0xBFA5A6},  // silver
};
constexpr COLORREF kBeta2SilverBorder = 0x9C9B91;

// Visual Studio 2010.
constexpr COLORREF kStudio2010InactiveStart = 0x82604D, kStudio2010InactiveEnd = 0x77523D;
constexpr COLORREF kStudio2010ActiveStart = 0xF2FCFF, kStudio2010ActiveEnd = 0xA6E8FF;
constexpr COLORREF kStudio2010InactiveSolid = 0x84614A, kStudio2010ActiveSolid = 0xCEF3FF;
constexpr COLORREF kStudio2010Frame = 0x553929;
constexpr COLORREF kStudio2010HotFace = 0xF7FFFF, kStudio2010HotBorder = 0x63C3E7, kStudio2010PressedFace = 0xA5EBFF;
constexpr COLORREF kStudio2010ActiveGlyph = 0x396173, kStudio2010InactiveGlyph = 0xDED7CE;
constexpr int kStudio2010CornerBlend = 60;  // 0.235 of 255
constexpr int kStudio2010NextBlend = 120;   // 0.471 of 255
constexpr int kStudio2010ButtonSize = 15;
constexpr int kStudio2010Spacing = 6;
constexpr int kVistaMajorVersion = 6;

// Slots in the theme's m_clr array that the 2010 theme overwrites in RefreshMetrics().
constexpr int kColorHotFace = 31, kColorHotBorder = 32, kColorPressedFace = 33, kColorHotGlyph = 45,
              kColorPressedGlyph = 47, kColorPressedBorder = 50, kColorPaneCorner = 51;
// Added to m_nCaptionHeight for the band at the top of a floating frame.
constexpr int kCaptionBandExtra = 3;
constexpr DWORD kPinLyingBit = 0x04;

COLORREF Sys(int nIndex) { return ::GetSysColor(nIndex); }

// LineTo leaves out the end pixel, so a line from x - 3 to x + 4 covers x - 3 up to x + 3. The
// glyph coordinates below count on that.
void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

// Draws an open line through the points, without joining the last to the first. The list must hold
// at least one point, as the first is read unchecked.
void Outline(CDC* pDC, std::initializer_list<CPoint> points) {
  auto it = points.begin();
  pDC->MoveTo(*it);
  for (++it; it != points.end(); ++it) pDC->LineTo(*it);
}

}  // namespace

// ---- The tab colour sets ----

void CKTDockingPaneVisualStudio2005Beta1Theme::CColorSetVisualStudio2005::RefreshMetrics() {
  // The base fills in every colour first, and the lines below replace some of them. Running it
  // later would undo the scheme's colours.
  CColorSetDefault::RefreshMetrics();
  m_clrFrameBorder.SetStandardValue(Sys(COLOR_3DDKSHADOW));
  // Auto-hide strips get a text-coloured border and a tinted selected tab. The other tabs keep the
  // selected face that the base set, unless the silver scheme replaces it below.
  if (m_bAutoHide) {
    m_clrTabBorder.SetStandardValue(Sys(COLOR_WINDOWTEXT));
    m_clrSelectedFace.SetStandardValue(
        CKTColorManager::BlendColors(Sys(COLOR_HIGHLIGHT), Sys(COLOR_WINDOW), kSelectedTintRatio));
  } else {
    m_clrTabBorder.SetStandardValue(Sys(COLOR_3DDKSHADOW));
  }
  m_clrHeaderFace.SetStandardValue(Sys(COLOR_BTNFACE),
                                   BlendDockingColors(Sys(COLOR_BTNFACE), Sys(COLOR_WINDOW), kBlendRatio), 0.5f);
  // Both flags are cleared on each refresh, so that leaving a Luna scheme also leaves its way of
  // colouring items.
  m_bLunaTheme = FALSE;
  m_bGradientItems = FALSE;
  const int nScheme = LunaScheme();
  // Blue and olive share one header gradient and keep the borders set above. Silver alone also
  // replaces the tab faces and borders, for auto-hide strips as well.
  if (nScheme == kLunaBlue || nScheme == kLunaOlive) {
    m_clrHeaderFace.SetStandardValue(kHeaderBlueStart, kHeaderBlueEnd);
  } else if (nScheme == kLunaSilver) {
    m_clrHeaderFace.SetStandardValue(kHeaderSilverStart, kHeaderSilverEnd);
    m_clrNormalFace.SetStandardValue(kSilverTabFace);
    m_clrFrameBorder.SetStandardValue(kSilverTabBorder);
    m_clrTabBorder.SetStandardValue(kSilverTabBorder);
    m_clrSelectedFace.SetStandardValue(kSilverSelectedFace);
  }
  if (nScheme >= kLunaBlue && nScheme <= kLunaSilver) {
    m_bLunaTheme = TRUE;
    m_clrClientFace.SetStandardValue(kWhite);
  }
  // Copied last, once the scheme has had its say, or the second header face would keep the system
  // gradient.
  m_clrHeaderFace2.CopyFrom(m_clrHeaderFace);
}

void CKTDockingPaneVisualStudio2005Beta1Theme::CColorSetVisualStudio2005::FillHeader(CDC* pDC, CRect rc,
                                                                                   CKTTabManager*) {
  // Like the splitters' gradient: laid over the tab window's parent, so
  // that the header joins the bars beside it. A DC of no window (a
  // buffer) gets the gradient over the header alone.
  CRect rcParent = rc;
  // WindowFromDC gives null for a memory DC, and hParent is then null too, so rcParent stays equal
  // to the header.
  const HWND hWnd = ::WindowFromDC(pDC->GetSafeHdc());
  const HWND hParent = hWnd ? ::GetParent(hWnd) : nullptr;
  if (hParent) {
    ::GetClientRect(hParent, &rcParent);
    ::MapWindowPoints(hParent, hWnd, reinterpret_cast<LPPOINT>(&rcParent), 2);
    // The gradient spans at least half the full-screen width. With a 1920 pixel screen, a parent
    // 300 wide gets a gradient 960 wide and shows only its first part, so narrow windows look
    // alike in tone.
    rcParent.right = rcParent.left + std::max(rcParent.Width(), ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
  }
  GetDrawHelpers()->GradientFillRegion(pDC, rcParent, m_clrHeaderFace.clrStart, m_clrHeaderFace.clrEnd, TRUE, rc);
}

// Follows the flag that RefreshMetrics() leaves behind, so the answer is only right after a
// refresh.
COLORREF CKTDockingPaneVisualStudio2005Beta1Theme::CColorSetVisualStudio2005::GetItemColor(CKTTabManagerItem* pItem) {
  return m_bLunaTheme ? CColorSetOffice2003::GetItemColor(pItem) : CColorSetDefault::GetItemColor(pItem);
}

// Keeps the 2005 header gradient and white client face under Luna but clears m_bLunaTheme again.
// The inherited GetItemColor() therefore takes its CColorSetDefault branch for this set.
void CKTDockingPaneVisualStudio2005Beta1Theme::CColorSetVisualStudio2003::RefreshMetrics() {
  CColorSetVisualStudio2005::RefreshMetrics();
  m_bLunaTheme = FALSE;
  m_bGradientItems = FALSE;
  const int nScheme = LunaScheme();
  if (nScheme >= kLunaBlue && nScheme <= kLunaSilver) {
    m_clrFrameBorder.SetStandardValue(kStudio2003TabFrame);
    // With m_bKeepTabBorder set, the tab border stays as the 2005 set chose it, while the frame
    // border changes regardless.
    if (!m_bKeepTabBorder) m_clrTabBorder.SetStandardValue(kStudio2003TabFrame);
  }
}

COLORREF CKTDockingPaneVisualStudio2005Beta1Theme::CColorSetVisualStudio2003::GetItemColor(CKTTabManagerItem* pItem) {
  // Only the selected tab of an auto-hide strip has a colour of its own. All others, and a null
  // item, get 0xFFFFFFFF, which is no RGB value and so stands for no colour.
  if (m_bAutoHide && pItem && pItem->GetTabManager() && pItem->GetTabManager()->GetSelectedItem() == pItem)
    return CColorSetVisualStudio2005::GetItemColor(pItem);
  return static_cast<COLORREF>(-1);
}

// ---- Visual Studio 2005 Beta 1 ----

int CKTDockingPaneVisualStudio2005Beta1Theme::LunaScheme() {
  // Disabling the Luna colours in the colour manager makes every theme and colour set that asks
  // here fall back to the system colours, whatever the system theme is.
  CKTColorManager* pColors = GetColorManager();
  return pColors->IsLunaColorsDisabled() ? CKTColorManager::ThemeNone : pColors->GetCurrentSystemTheme();
}

CKTDockingPaneVisualStudio2005Beta1Theme::CKTDockingPaneVisualStudio2005Beta1Theme() {
  m_bGradientCaptions = TRUE;
  m_bBoldCaptions = FALSE;
  SetSplitterStyle(0x04);
  m_nSystemTheme = 0;
  m_rcCaptionMargin.SetRect(0, 0, 0, 0);
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    // The cast guards against SetAppearance() returning another kind of set; the corners are then
    // left alone.
    auto* pSet = dynamic_cast<CKTTabPaintManager::CAppearanceSetPropertyPageFlat*>(
        pTabs->SetAppearance(ktTabAppearancePropertyPageFlat));
    if (pSet) pSet->m_bSmoothCorners = FALSE;
    // Each manager gets its own colour set, as the flag passed in differs: true for the panel
    // tabs, false for the auto-hide strips.
    pTabs->SetColorSet(new CColorSetVisualStudio2005(pTabs == m_pPanelTabs));
    pTabs->m_bHotTracking = FALSE;
  }
  m_pPanelTabs->m_nClientFrame = ktTabClientFrameNone;
  m_pAutoHideTabs->SetLayout(0);
}

void CKTDockingPaneVisualStudio2005Beta1Theme::RefreshMetrics() {
  CKTDockingPaneVisualStudio2003Theme::RefreshMetrics();
  // Only a default: the Luna branches below set black instead, since their inactive captions are
  // light.
  m_clrInactiveCaptionText = GetColor(COLOR_INACTIVECAPTIONTEXT);
  const int nScheme = LunaScheme();
  // Blue and olive leave the active caption as the base theme computed it. Silver replaces both
  // ends of it.
  if (nScheme == kLunaBlue || nScheme == kLunaOlive) {
    m_clrSplitterGradientStart = kHeaderBlueStart;
    m_clrSplitterGradientEnd = kHeaderBlueEnd;
    m_clrInactiveCaption = kBeta1InactiveBlueStart;
    m_clrInactiveCaptionLight = kBeta1InactiveBlueEnd;
    m_clrInactiveCaptionText = kBlack;
  } else if (nScheme == kLunaSilver) {
    m_clrSplitterGradientStart = kHeaderSilverStart;
    m_clrSplitterGradientEnd = kHeaderSilverEnd;
    m_clrInactiveCaption = kBeta1InactiveSilverStart;
    m_clrInactiveCaptionLight = kBeta1InactiveSilverEnd;
    m_clrActiveCaption = kBeta1ActiveSilverStart;
    m_clrActiveCaptionLight = kBeta1ActiveSilverEnd;
    m_clrInactiveCaptionText = kBlack;
  }
  // Clears glyph colours left by an earlier refresh; MakeCaptionsReadable() then fills them in if
  // it runs.
  m_clrActiveCaptionGlyph = m_clrInactiveCaptionGlyph = (COLORREF)-1;
  // Must follow all the caption colours above, as it tests the text against them. A derived theme
  // that changes the captions after this call has to turn the flag off and do its own check, as
  // Beta 2 does.
  if (m_bReadableCaptions) MakeCaptionsReadable();
}

// Picks text and glyph colours separately, because they sit on different parts of the gradient:
// the text on the first half, the glyphs on the last quarter. Each choice is among the theme's own
// colour, black and white. For the silver active caption, whose blue runs from 186 to 235, the
// text is tested at 186 and about 210, the glyphs at about 223 and 235.
void CKTDockingPaneVisualStudio2005Beta1Theme::MakeCaptionsReadable() {
  auto readable = [](COLORREF clrOwn, COLORREF clrFace1, COLORREF clrFace2) {
    const COLORREF faces[] = {clrFace1, clrFace2};
    return platform::ReadableColor({clrOwn, kBlack, kWhite}, faces, 2);
  };
  auto along = [](COLORREF clrStart, COLORREF clrEnd, int nStartShare) {
    return BlendDockingColors(clrStart, clrEnd, nStartShare);
  };
  const COLORREF clrActive = m_clrActiveCaption, clrActiveEnd = m_clrActiveCaptionLight;
  const COLORREF clrInactive = m_clrInactiveCaption, clrInactiveEnd = m_clrInactiveCaptionLight;
  // Saved before the text colours are overwritten, so that the glyph choice starts from the
  // theme's own colour and not from the one just picked for the text.
  const COLORREF clrActiveText = m_clrActiveCaptionText, clrInactiveText = m_clrInactiveCaptionText;
  m_clrActiveCaptionText = readable(clrActiveText, clrActive, along(clrActive, clrActiveEnd, kHalfBlend));
  m_clrInactiveCaptionText =
      readable(clrInactiveText, clrInactive, along(clrInactive, clrInactiveEnd, kHalfBlend));
  m_clrActiveCaptionGlyph =
      readable(clrActiveText, along(clrActive, clrActiveEnd, kQuarterBlend), clrActiveEnd);
  m_clrInactiveCaptionGlyph =
      readable(clrInactiveText, along(clrInactive, clrInactiveEnd, kQuarterBlend), clrInactiveEnd);
}

// ---- Visual Studio 2005 Beta 2 ----

CKTDockingPaneVisualStudio2005Beta2Theme::CKTDockingPaneVisualStudio2005Beta2Theme() {
  // The Beta 1 refresh would test the text against captions that this theme replaces right
  // afterwards.
  m_bReadableCaptions = FALSE;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearanceVisualStudio2005);
    pTabs->SetColorSet(new CColorSetVisualStudio2005(pTabs == m_pPanelTabs));
  }
}

void CKTDockingPaneVisualStudio2005Beta2Theme::RefreshMetrics() {
  CKTDockingPaneVisualStudio2005Beta1Theme::RefreshMetrics();
  // Equal start and end colours make both captions flat unless a Luna scheme supplies a gradient
  // below.
  m_clrInactiveCaption = m_clrInactiveCaptionLight = GetColor(COLOR_INACTIVECAPTION);
  m_clrActiveCaption = m_clrActiveCaptionLight = GetColor(COLOR_ACTIVECAPTION);
  m_clrBorder = GetColor(COLOR_BTNSHADOW);
  const int nScheme = LunaScheme();
  if (nScheme >= kLunaBlue && nScheme <= kLunaSilver) {
    // The range test above keeps the index within the table: olive is 2 and reads row 1.
    const Beta2Scheme& s = kBeta2Schemes[nScheme - 1];
    m_clrInactiveCaption = m_clrInactiveCaptionLight = s.inactive;
    m_clrActiveCaption = s.activeStart;
    m_clrActiveCaptionLight = s.activeEnd;
    if (nScheme == kLunaSilver) m_clrBorder = kBeta2SilverBorder;
    m_clrInactiveCaptionText = kBlack;
  }
  // Comes last because it needs the final caption colours.
  MakeCaptionTextReadable();
}

COLORREF CKTDockingPaneVisualStudio2005Beta2Theme::DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                                         BOOL bActive, BOOL bVertical) {
  GetDrawHelpers()->GradientFill(pDC, rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption,
                                 bActive ? m_clrActiveCaptionLight : m_clrInactiveCaptionLight, !bVertical);
  // A horizontal caption gets left, top and right edges and none at the bottom; a vertical one
  // gets left, right and bottom edges and none at the top. Side panels get no edges here.
  if (pNode->GetType() != KTNodeSidePanel) {
    // Open towards the end the buttons sit at.
    const COLORREF clr = m_clrBorder;
    if (bVertical) {
      pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
      pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
      pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    } else {
      pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
      pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
      pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
    }
  }
  return bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
}

// ---- Visual Studio 2005 ----

CKTDockingPaneVisualStudio2005Theme::CKTDockingPaneVisualStudio2005Theme() {
  // Replaces the appearance and colour sets that the Beta 2 constructor has just installed, so it
  // relies on running after it.
  m_pAutoHideTabs->SetAppearanceSet(new CKTTabPaintManager::CAppearanceSetFlat);
  m_pAutoHideTabs->SetColorSet(new CColorSetVisualStudio2003(FALSE));
  m_pAutoHideTabs->m_bHotTracking = TRUE;
  m_pPanelTabs->SetAppearanceSet(new CKTTabPaintManager::CAppearanceSetFlat);
  m_pPanelTabs->SetColorSet(new CColorSetVisualStudio2003(TRUE));
  m_pPanelTabs->SetLayout(1);
}

// ---- Visual Studio 2008 ----

void CKTDockingPaneVisualStudio2008Theme::RefreshMetrics() {
  CKTDockingPaneVisualStudio2005Theme::RefreshMetrics();
  // Reopened on every refresh, since a theme handle goes stale when the user changes the visual
  // style.
  m_themeRebar.OpenThemeData(nullptr, u"REBAR");
  // With visual styles off the tabs keep the appearance they already have.
  if (!m_themeRebar.HasTheme()) return;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearancePropertyPage);
    pTabs->SetColor(ktTabColorWinNative);
    pTabs->m_bHotTracking = TRUE;
  }
}

// ---- Visual Studio 2010 ----

CKTDockingPaneVisualStudio2010Theme::CKTDockingPaneVisualStudio2010Theme() {
  m_nCaptionSpacing = kStudio2010Spacing;
  m_nCaptionButtonSize = kStudio2010ButtonSize;
  m_bSelectInAutoHideStrips = FALSE;
  m_nCaptionButtonStyle = 2;
  auto* pFlat = new CKTTabPaintManager::CAppearanceSetPropertyPageFlat;
  pFlat->m_rcHeaderMargin.SetRect(-1, 2, 4, 0);
  pFlat->m_bSeparatorMode = TRUE;
  m_pPanelTabs->SetAppearanceSet(pFlat);
  m_pPanelTabs->SetColorSet(new CKTTabPaintManager::CColorSetVisualStudio2010);
  m_pPanelTabs->SetLayout(1);
  m_pAutoHideTabs->SetColor(ktTabColorVisualStudio2010);
  m_pPanelTabs->m_bHotTracking = m_pAutoHideTabs->m_bHotTracking = TRUE;
}

void CKTDockingPaneVisualStudio2010Theme::RefreshMetrics() {
  CKTDockingPaneVisualStudio2008Theme::RefreshMetrics();
  OSVERSIONINFOA osvi{};
  // GetVersionExA fails unless the size is set. The structure starts zeroed, so a failed call
  // reads as version 0 and ends in the solid colours.
  osvi.dwOSVersionInfoSize = sizeof(osvi);
  ::GetVersionExA(&osvi);
  // Newer Windows versions may report 6.2 to a program without a matching manifest, which still
  // passes this test.
  if (osvi.dwMajorVersion >= kVistaMajorVersion) {
    m_clrInactiveCaption = kStudio2010InactiveStart;
    m_clrInactiveCaptionLight = kStudio2010InactiveEnd;
    m_clrActiveCaption = kStudio2010ActiveStart;
    m_clrActiveCaptionLight = kStudio2010ActiveEnd;
  } else {
    m_clrInactiveCaption = m_clrInactiveCaptionLight = kStudio2010InactiveSolid;
    m_clrActiveCaption = m_clrActiveCaptionLight = kStudio2010ActiveSolid;
  }
  // Both gradient ends are the same, so the splitters come out flat and merge with the borders.
  m_clrBorder = m_clrSplitter = m_clrSplitterGradientStart = m_clrSplitterGradientEnd = kStudio2010Frame;
  m_clr[kColorPaneCorner] = kStudio2010Frame;
  // Fixed colours replace whatever the base refresh picked, as the captions it tested are gone:
  // white for the dark inactive caption, black for the light active one.
  m_clrInactiveCaptionText = kWhite;
  m_clrActiveCaptionText = kBlack;
  m_clr[kColorHotFace] = kStudio2010HotFace;
  m_clr[kColorHotBorder] = m_clr[kColorPressedBorder] = kStudio2010HotBorder;
  m_clr[kColorPressedFace] = kStudio2010PressedFace;
  m_clr[kColorHotGlyph] = m_clr[kColorPressedGlyph] = kBlack;
}

COLORREF CKTDockingPaneVisualStudio2010Theme::DrawCaptionBackground(CDC* pDC, CKTDockingPaneBase*, CRect rc,
                                                                    BOOL bActive, BOOL bVertical) {
  GetDrawHelpers()->GradientFill(pDC, rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption,
                                 bActive ? m_clrActiveCaptionLight : m_clrInactiveCaptionLight, !bVertical);
  // An active caption keeps square corners.
  if (!bActive) {
    // The two top corners softened towards the border colour.
    auto soften = [&](int x, int y, int nRatio) {
      // Reads back the pixel just painted, so the gradient must be filled before this runs.
      pDC->SetPixel(x, y, BlendDockingColors(m_clrBorder, pDC->GetPixel(x, y), nRatio));
    };
    // Six pixels in all: each corner, its neighbour along the top and the one below it.
    for (int x : {rc.left, rc.right - 1}) soften(x, rc.top, kStudio2010CornerBlend);
    soften(rc.left + 1, rc.top, kStudio2010NextBlend);
    soften(rc.left, rc.top + 1, kStudio2010NextBlend);
    soften(rc.right - 2, rc.top, kStudio2010NextBlend);
    soften(rc.right - 1, rc.top + 1, kStudio2010NextBlend);
  }
  // Returns the glyph colour, which differs here from the caption text colour; the Beta 2 version
  // returns the text colour.
  return bActive ? kStudio2010ActiveGlyph : kStudio2010InactiveGlyph;
}

void CKTDockingPaneVisualStudio2010Theme::DrawCaptionButtonGlyph(CDC* pDC, CKTDockingPaneCaptionButton* pButton,
                                                                 CPoint pt, COLORREF clr) {
  if (pButton->GetId() != KTCaptionButtonPin) {
    CKTDockingPaneVisualStudio2008Theme::DrawCaptionButtonGlyph(pDC, pButton, pt, clr);
    return;
  }
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  const int x = pt.x, y = pt.y;
  // Lying pin: the needle points left from an upright plate, and the body lies to its right, with
  // its lower edge two pixels thick.
  if (pButton->m_dwState & kPinLyingBit) {
    Line(pDC, x - 5, y - 1, x - 1, y - 1);
    Line(pDC, x - 1, y - 4, x - 1, y + 3);
    Outline(pDC, {{x - 1, y + 1}, {x + 5, y + 1}, {x + 5, y - 3}, {x - 1, y - 3}});
    Line(pDC, x - 1, y, x + 5, y);
  } else {
    // Upright pin: the needle points down from a level plate, and the body stands above it, with a
    // second line beside its right edge.
    Line(pDC, x - 3, y + 1, x + 4, y + 1);
    Line(pDC, x, y + 1, x, y + 6);
    Outline(pDC, {{x - 2, y + 1}, {x - 2, y - 5}, {x + 2, y - 5}, {x + 2, y + 1}});
    Line(pDC, x + 1, y + 1, x + 1, y - 5);
  }
  // The pen must leave the DC before its destructor runs, as GDI does not delete a selected pen.
  pDC->SelectObject(pOld);
}

void CKTDockingPaneVisualStudio2010Theme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  // Three nested one-pixel rectangles make the frame. They also shrink rc by 3 on each side, and
  // the band below is measured from that inner rectangle.
  for (int i = 0; i < 3; ++i) {
    pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
    rc.DeflateRect(1, 1);
  }
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + kCaptionBandExtra);
  pDC->FillSolidRect(rcBand, m_clrBorder);
  // With a caption height of 20 the band is 23 high. Taking 2 off its top leaves 21 for the
  // caption, with a pixel of frame colour on either side.
  rcBand.DeflateRect(1, 2, 1, 0);
  DrawCaptionPart(pDC, pFrame, rcBand, pFrame->GetTitle(), m_bHighlightActive && pFrame->IsActive(), FALSE);
}
