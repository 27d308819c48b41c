// Compiled alone: file-local names it shares with another file of its folder.
// The Office docking themes: Office 2003 with its luna tables, the Outlook
// looks, Office 2007 from the resource images and the Word look.
#include "toolkit/docking/docking_internal.h"
#include "toolkit/docking/docking_themes.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/tabs/tab_paint_manager.h"

namespace {

// Colour-table entries the Office looks read and set.
constexpr int kColorWindow = COLOR_WINDOW;
constexpr int kColorWindowFrame = COLOR_WINDOWFRAME;
constexpr int kColorFace = COLOR_BTNFACE;
constexpr int kColorShadow = COLOR_BTNSHADOW;
constexpr int kColorButtonText = COLOR_BTNTEXT;
constexpr int kColorHighlight = COLOR_BTNHIGHLIGHT;
// From here on the entries are plain numbers, but they index the same m_clr table as the system
// indexes above, so one SetColors call or m_clr write can mix both kinds.
constexpr int kColorPaneFace = 30;
constexpr int kColorHotFace = 31;
constexpr int kColorHotBorder = 32;
constexpr int kColorPressedFace = 33;
constexpr int kColorActiveFace = 36;
constexpr int kColorCheckedBorder = 37;
constexpr int kColorGripper = 38;
constexpr int kColorShadowLine = 39;
constexpr int kColorSeparator = 40;
constexpr int kColorPopupFace = 41;
constexpr int kColorFrameBorder = 43;
constexpr int kColorHotGlyph = 45;
constexpr int kColorPressedGlyph = 47;
constexpr int kColorPressedBorder = 50;
constexpr int kColorPaneCorner = 51;
constexpr int kColorPaneFrame = 54;

constexpr int kBlendRatio = 205;
constexpr int kOfficeButtonSize = 16;
constexpr int kButtonEndInset = 4;
// Pixels the dotted gripper takes from the start of a caption. The dots themselves cover pixels 2
// to 4, and the title starts a further kTitleInsetAlong in, at pixel 14.
constexpr int kGripperDepth = 8;
// The gripper needs more room than this, so at least 8 pixels. Taking kGripperDepth off then
// leaves a rectangle of zero length at worst, not an inverted one.
constexpr int kGripperMinRoom = 7;
constexpr int kGripDotSpacing = 4;
constexpr int kTitleInsetAlong = 6;
constexpr int kTitleInsetAcross = 1;
constexpr int kCaptionBandExtra = 3;
constexpr int kSidePanelStripExtra = 2;
constexpr int kGripperRectWidth = 10;
constexpr int kOutlookFontHeight = 20;
constexpr int kWordFrameInset = 3;

// The entries the luna tables set, in the order of each row below.
constexpr int kLunaEntries[] = {kColorGripper,   kColorShadowLine, kColorSeparator,    kColorPopupFace,
                                kColorFrameBorder, kColorHotFace,  kColorHotBorder,    kColorCheckedBorder,
                                kColorPressedBorder, kColorPressedFace, kColorActiveFace, kColorPaneFace,
                                kColorPressedGlyph};

// The colours are COLORREFs, so the hex digits read blue, green, red: 0xFEECDD is RGB(0xDD, 0xEC,
// 0xFE). The entries follow kLunaEntries by position. A new index there needs a value in each row
// at the same place, because a row with too few values still compiles and fills the rest with 0,
// which is black.
struct LunaScheme {
  COLORREF inactiveStart, inactiveEnd;
  COLORREF splitter;
  COLORREF entries[std::size(kLunaEntries)];
};

// Blue, olive and silver.
constexpr LunaScheme kLunaSchemes[] = {
    {0xFEECDD, 0xE2A981, 0xFCE7D8,
     {0x764127, 0xCB8C6A, 0xD0966D, 0xF6F6F6, 0x962D00, 0xC2EEFF, 0x800000, 0x800000, 0x800000, 0x3E80FE, 0x6FC0FF,
      0xF5BE9E, 0x000000}},
    {0xDEF7F4, 0x91C6B7, 0xBFE7E2,
     {0x335E51, 0x588060, 0x7AAE9F, 0xEEF4F4, 0x5E8D75, 0xC2EEFF, 0x385D3F, 0x385D3F, 0x385D3F, 0x3E80FE, 0x6FC0FF,
      0xA7D9D9, 0x000000}},
    {0xFFF9F9, 0xB79B9C, 0xEADFDF,
     {0x755454, 0x8F6D6E, 0xBEA7A8, 0xFFFAFD, 0x947C7C, 0xC2EEFF, 0x6F4B4B, 0x6F4B4B, 0x6F4B4B, 0x3E80FE, 0x6FC0FF,
      0xE5D7D7, 0x000000}},
};

// Office 2007 without resource images.
constexpr COLORREF kOffice2007InactiveStart = 0xFFEFE3, kOffice2007InactiveEnd = 0xFFD2AF;
constexpr COLORREF kOffice2007ActiveStart = 0xA2E7FF, kOffice2007ActiveEnd = 0x4CA6FF;
constexpr COLORREF kOffice2007PaneFrame = 0xCF9365, kOffice2007PaneFace = 0xFFDBBF;
constexpr COLORREF kOffice2007SplitterStart = 0xFEDABE, kOffice2007SplitterEnd = 0xCB8F64;
constexpr COLORREF kOffice2007CaptionText = 0x723708;
constexpr COLORREF kLunaActiveStart = 0x8CD5FF, kLunaActiveEnd = 0x4CA6FF;

// Schemes 1 to 5 count as luna, but there are three rows: 4 and 5 have none of their own and get
// the blue one.
constexpr int kLunaBlue = 1, kLunaOlive = 2, kLunaSilver = 3, kLastLunaScheme = 5;

// The two colours of a gradient from a section's light and dark keys.
void ReadGradient(CKTResourceImages* pImages, LPCTSTR lpszSection, const char* pszKey, COLORREF& clrStart,
                  COLORREF& clrEnd) {
  // The key is a stem: "Splitter" reads "SplitterLight" and "SplitterDark". The colours go in as
  // well as out, since their present values are passed along with the keys, so callers must have
  // set both before the call.
  CString strLight = CString(pszKey) + "Light", strDark = CString(pszKey) + "Dark";
  clrStart = pImages->GetImageColor(lpszSection, strLight, clrStart);
  clrEnd = pImages->GetImageColor(lpszSection, strDark, clrEnd);
}

// Excludes the four corner pixels of rc from the DC's clipping.
void ExcludeCorners(CDC* pDC, CRect rc) {
  // Each rectangle is a single pixel, as the right and bottom edges do not belong to it. The
  // exclusion stays on the DC, so callers wrap it in SaveDC and RestoreDC.
  pDC->ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.top + 1);
  pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
  pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
  pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
}

}  // namespace

// ---- Office 2003 ----

CKTDockingPaneOffice2003Theme::CKTDockingPaneOffice2003Theme() {
  // The looks derived from this one run this constructor first and then replace the bold, spacing
  // and tab settings that differ.
  m_bBoldCaptions = TRUE;
  m_nCaptionSpacing = 7;
  m_nCaptionButtonStyle = 2;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearancePropertyPageFlat);
    pTabs->SetColor(ktTabColorOffice2003);
    pTabs->m_bHotTracking = TRUE;
  }
}

void CKTDockingPaneOffice2003Theme::SetLunaColors(int nScheme) {
  // Olive takes row 1, silver row 2 and every other number row 0, so an unexpected scheme gives
  // blue rather than an index outside the table.
  const LunaScheme& s = kLunaSchemes[nScheme == kLunaOlive ? 1 : nScheme == kLunaSilver ? 2 : 0];
  // The inactive caption pair is overwritten here. A caller with its own pair must save it first
  // or set it afterwards, as the Office 2007 look does.
  m_clrInactiveCaption = s.inactiveStart;
  m_clrInactiveCaptionLight = s.inactiveEnd;
  m_clrSplitter = s.splitter;
  SetColors(static_cast<int>(std::size(kLunaEntries)), kLunaEntries, s.entries);
  // Read after SetColors, because the border takes the gripper colour of the row just set.
  m_clrBorder = GetColor(kColorGripper);
  m_bLunaColors = TRUE;
}

// The colours are laid down in layers, later ones winning: the base's, then those from the system
// colours, then the low-colour ones, then a luna scheme's. Derived looks call this first and put
// their own on top, so moving a layer changes what they start from.
void CKTDockingPaneOffice2003Theme::RefreshMetrics() {
  CKTDockingPaneVisualStudio2003Theme::RefreshMetrics();
  m_clrInactiveCaption = BlendDockingColors(GetColor(kColorFace), GetColor(kColorWindow), kBlendRatio);
  m_clrInactiveCaptionLight = GetColor(kColorFace);
  m_clrInactiveCaptionText = GetColor(kColorButtonText);
  // Both ends are equal, so without a luna scheme the active caption is a solid colour.
  m_clrActiveCaption = m_clrActiveCaptionLight = GetColor(kColorActiveFace);
  m_clrActiveCaptionText = GetColor(kColorButtonText);
  m_bLunaColors = FALSE;
  // With few colours a gradient would come out coarse, so both ends of each pair are made equal
  // and the captions are filled solid.
  if (CKTColorManager::IsLowColor()) {
    m_clrInactiveCaption = m_clrInactiveCaptionLight = GetColor(kColorFace);
    m_clrActiveCaption = m_clrActiveCaptionLight = GetColor(COLOR_HIGHLIGHT);
    m_clrActiveCaptionText = GetColor(COLOR_HIGHLIGHTTEXT);
  }
  const int nScheme = GetCurrentSystemTheme();
  if (nScheme >= kLunaBlue && nScheme <= kLastLunaScheme) SetLunaColors(nScheme);
  // SetLunaColors gives the inactive pair but no active one, so the active colours come from
  // constants shared by the three schemes, and the splitter gradient from the colour manager's bar
  // background.
  if (m_bLunaColors) {
    m_clrActiveCaption = kLunaActiveStart;
    m_clrActiveCaptionLight = kLunaActiveEnd;
    const CKTPaintManagerColorGradient& bar = GetColorManager()->Gradient(KTGradientBarBackground);
    m_clrSplitterGradientStart = bar.clrStart;
    m_clrSplitterGradientEnd = bar.clrEnd;
  }
}

void CKTDockingPaneOffice2003Theme::FillCaptionGradient(CDC* pDC, CRect rc, BOOL bActive, BOOL bVertical) {
  // The plain member is the gradient's first colour and the Light member its second, whatever the
  // names suggest: in the blue scheme the inactive caption runs from 0xFEECDD to the darker
  // 0xE2A981.
  GetDrawHelpers()->GradientFill(pDC, rc, bActive ? m_clrActiveCaption : m_clrInactiveCaption,
                                 bActive ? m_clrActiveCaptionLight : m_clrInactiveCaptionLight, bVertical);
}

CRect CKTDockingPaneOffice2003Theme::GetCaptionBand(CKTDockingPaneTabbedContainer* pContainer, CRect rc) const {
  // A vertical caption stands along the left edge, so its width is fixed and its height stays that
  // of rc; a horizontal one is the reverse. With a caption height of 17 the band is 20 pixels
  // deep, even where rc itself is smaller.
  if (pContainer->IsCaptionVertical())
    rc.right = rc.left + m_nCaptionHeight + kCaptionBandExtra;
  else
    rc.bottom = rc.top + m_nCaptionHeight + kCaptionBandExtra;
  return rc;
}

CRect CKTDockingPaneOffice2003Theme::GetSidePanelCaptionRect(CRect rc, int nSide) const {
  // Keeps the strip inside the one-pixel frame that DrawSidePanel draws. For a left panel of 200
  // by 300 and a caption height of 17, the strip is 19 wide and runs from x 1 to 20 and y 1 to
  // 299. A side other than the four gives the whole inner rectangle.
  rc.DeflateRect(1, 1);
  const int nStrip = m_nCaptionHeight + kSidePanelStripExtra;
  switch (nSide) {
    case KTDockLeft:
      rc.right = rc.left + nStrip;
      break;
    case KTDockRight:
      rc.left = rc.right - nStrip;
      break;
    case KTDockTop:
      rc.bottom = rc.top + nStrip;
      break;
    case KTDockBottom:
      rc.top = rc.bottom - nStrip;
      break;
  }
  return rc;
}

void CKTDockingPaneOffice2003Theme::DrawSidePanel(CDC* pDC, CKTDockingPaneBase* pPanel, int nSide,
                                                  const CString& strTitle, BOOL bActive, CRect rc) {
  // The active look needs both the theme's highlight setting and an active panel. The combined
  // value then picks the body colour, the gradient and the text alike.
  bActive = m_bHighlightActive && bActive;
  // The body gets the second colour of the caption's gradient. The frame and the strip are painted
  // over it, so this fill has to come first.
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaptionLight : m_clrInactiveCaptionLight);
  pDC->Draw3dRect(rc, GetColor(kColorWindowFrame), GetColor(kColorWindowFrame));
  const BOOL bVertical = nSide == KTDockLeft || nSide == KTDockRight;
  const CRect rcCaption = GetSidePanelCaptionRect(rc, nSide);
  FillCaptionGradient(pDC, rcCaption, bActive, bVertical);
  DrawCaptionPart(pDC, pPanel, rcCaption, strTitle, bActive, bVertical);
}

CRect CKTDockingPaneOffice2003Theme::GetCaptionGripperRect(const CKTDockingPaneTabbedContainer*) const {
  return CRect(0, 0, kGripperRectWidth, m_nCaptionHeight);
}

// Draws a container's caption in one of two ways. Framed, the band is filled with the splitter
// colour and the gradient laid over it with its corner pixels left out, which makes it look
// rounded. Unframed, the gradient fills the whole band and thin lines edge three of its sides.
// Buttons, gripper and title come last, from the virtual DrawCaptionPart.
void CKTDockingPaneOffice2003Theme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bVertical = pContainer->IsCaptionVertical();
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  const CRect rcBand = GetCaptionBand(pContainer, rc);
  // Saved because ExcludeCorners narrows the clipping; without the restore at the end, later
  // drawing on this DC would miss those pixels too.
  const int nSaved = pDC->SaveDC();
  CRect rcArea = rcBand;
  if (m_bFramedCaptions) {
    // This fill must come before the corners are excluded: it is what shows through at the four
    // pixels the gradient then skips.
    pDC->FillSolidRect(rcBand, m_clrSplitter);
    if (bVertical)
      rcArea.top += 1;
    else
      rcArea.left += 1;
    ExcludeCorners(pDC, rcArea);
  }
  FillCaptionGradient(pDC, rcArea, bActive, bVertical);
  if (!m_bFramedCaptions) {
    // The side towards the pane's content stays open: the bottom of a horizontal caption, the
    // right of a vertical one. The lines go over the gradient, so they must follow it.
    const COLORREF clr = GetColor(kColorPaneFrame);
    pDC->FillSolidRect(rcBand.left, rcBand.top, rcBand.Width(), 1, clr);
    if (bVertical) {
      pDC->FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.Height(), clr);
      pDC->FillSolidRect(rcBand.left, rcBand.bottom - 1, rcBand.Width(), 1, clr);
    } else {
      pDC->FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.Height(), clr);
      pDC->FillSolidRect(rcBand.right - 1, rcBand.top, 1, rcBand.Height(), clr);
    }
  }
  DrawCaptionPart(pDC, pContainer, rcBand, pContainer->GetCaptionText(), bActive, bVertical);
  pDC->RestoreDC(nSaved);
}

// Works inwards on its own copy of rc: 4 pixels off the end, then the buttons, then 8 off the
// start for the gripper if there is one, and the rest for the title. The result is whatever
// DrawCaptionTitle returns. Containers, side panels and floating frames all come through here, so
// a change shows in each of them.
int CKTDockingPaneOffice2003Theme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                   const CString& strTitle, BOOL bActive, BOOL bVertical) {
  if (bVertical)
    rc.bottom -= kButtonEndInset;
  else
    rc.right -= kButtonEndInset;
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText,
                     kOfficeButtonSize, 0, bVertical);
  const int nRoom = bVertical ? rc.Height() : rc.Width();
  if (m_bGripper && nRoom > kGripperMinRoom) {
    // A column (or row) of dots across the start of the caption.
    const COLORREF clrLight = GetColor(kColorWindow), clrDark = GetColor(kColorGripper);
    // The dots run across the caption's depth. In a horizontal band from y 0 to 20 the start is 3
    // and the end 17, which gives dots at 3, 7, 11 and 15; the last just fits, as 15 + 2 is 17.
    const int nAcrossStart = (bVertical ? rc.left : rc.top) + kGripDotSpacing - 1;
    const int nAcrossEnd = (bVertical ? rc.right : rc.bottom) - kGripDotSpacing + 1;
    for (int n = nAcrossStart; n + 2 <= nAcrossEnd; n += kGripDotSpacing) {
      const int x = bVertical ? n : rc.left + kGripDotSpacing - 1;
      const int y = bVertical ? rc.top + kGripDotSpacing - 1 : n;
      pDC->FillSolidRect(x, y, 2, 2, clrLight);
      // The dark square sits one pixel up and to the left and overlaps the light one by a pixel.
      // Drawn second, it stays whole and leaves the light one as an edge at the lower right.
      pDC->FillSolidRect(x - 1, y - 1, 2, 2, clrDark);
    }
    if (bVertical)
      rc.top += kGripperDepth;
    else
      rc.left += kGripperDepth;
  }
  // DrawCaptionTitle is handed no colour, so the text colour has to be set before it is called.
  SetCaptionTextColor(pDC, pNode, bActive);
  if (bVertical)
    rc.DeflateRect(kTitleInsetAcross, kTitleInsetAlong, 0, 0);
  else
    rc.DeflateRect(kTitleInsetAlong, kTitleInsetAcross, 0, 0);
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}

// Works from the outside in: three nested one-pixel frames in the border colour, a fourth in the
// inactive gradient's second colour without its corners, then the caption band. For a frame
// starting at 0 the borders lie at pixels 0 to 3 and the band starts at 4.
void CKTDockingPaneOffice2003Theme::DrawFloatingFrame(CDC* pDC, CKTDockingPaneMiniWnd* pFrame, CRect rc) {
  const COLORREF clrFrame = GetColor(kColorFrameBorder);
  for (int i = 0; i < 3; ++i) {
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
    rc.DeflateRect(1, 1);
  }
  const int nSaved = pDC->SaveDC();
  ExcludeCorners(pDC, rc);
  // Taken from the inactive pair whether or not the frame is active, so this inner line does not
  // change on activation.
  const COLORREF clrDark = m_clrInactiveCaptionLight;
  pDC->Draw3dRect(rc, clrDark, clrDark);
  rc.DeflateRect(1, 1);
  const BOOL bActive = m_bHighlightActive && pFrame->IsActive();
  CRect rcBand(rc.left, rc.top, rc.right, rc.top + m_nCaptionHeight + kCaptionBandExtra);
  FillCaptionGradient(pDC, rcBand, bActive, FALSE);
  // The bottom of the band is the first row below it, so these two pixels fall in the upper
  // corners of the area under the caption and round it off.
  pDC->SetPixel(rcBand.left, rcBand.bottom, clrDark);
  pDC->SetPixel(rcBand.right - 1, rcBand.bottom, clrDark);
  rcBand.DeflateRect(1, 0);
  // A floating frame's caption lies along the top, so it is drawn as horizontal whatever the panes
  // inside it do.
  DrawCaptionPart(pDC, pFrame, rcBand, pFrame->GetTitle(), bActive, FALSE);
  pDC->RestoreDC(nSaved);
}

// ---- Office 2003, Outlook ----

CKTDockingPaneOffice2003OutlookTheme::CKTDockingPaneOffice2003OutlookTheme() {
  // These two flags steer the base's DrawCaption and DrawCaptionPart, so this look needs no
  // drawing code of its own.
  m_bGripper = FALSE;
  m_bFramedCaptions = FALSE;
  m_nCaptionSpacing = 3;
}

namespace {

// The caption font of the Outlook looks: 20 pixels, bold, in the face.
void SetOutlookCaptionFont(CKTDockingPanePaintManager* pTheme, const char* pszFace) {
  // Starts from the present caption font, so that character set, quality and the other fields
  // carry over. m_fntCaption must therefore already hold a font, which is why both callers run
  // their base's RefreshMetrics first.
  LOGFONT lf{};
  pTheme->m_fntCaption.GetLogFont(&lf);
  strncpy(lf.lfFaceName, pszFace, LF_FACESIZE - 1);
  // strncpy adds no terminator when the name fills the count, so the last character is set by
  // hand.
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  // A positive height is that of the character cell, including the internal leading; a negative
  // one would measure the characters alone and give larger text.
  lf.lfHeight = kOutlookFontHeight;
  lf.lfWeight = FW_BOLD;
  pTheme->SetCaptionFont(&lf, TRUE);
}

}  // namespace

void CKTDockingPaneOffice2003OutlookTheme::RefreshMetrics() {
  CKTDockingPaneOffice2003Theme::RefreshMetrics();
  // A caption font set by the application is left as it is; the Outlook face replaces the system's
  // choice.
  if (m_bUseSystemCaptionFont) SetOutlookCaptionFont(this, "Arial");
  // The flag was set or cleared by the base's RefreshMetrics just above, so it reflects the
  // present scheme. The active caption colours are not touched in either branch and stay the
  // base's.
  if (m_bLunaColors) {
    const CKTPaintManagerColorGradient& caption = GetColorManager()->Gradient(KTGradientCaption);
    m_clrInactiveCaption = caption.clrStart;
    m_clrInactiveCaptionLight = caption.clrEnd;
    m_clrInactiveCaptionText = RGB(255, 255, 255);
  } else {
    m_clrInactiveCaption = BlendDockingColors(GetColor(kColorShadow), GetColor(kColorWindow), kBlendRatio);
    m_clrInactiveCaptionLight = GetColor(kColorShadow);
  }
}

// ---- Office 2007 ----

CKTDockingPaneOffice2007Theme::CKTDockingPaneOffice2007Theme() {
  m_bGripper = FALSE;
  m_bFramedCaptions = FALSE;
  m_bBoldCaptions = FALSE;
  SetSplitterStyle(0x08);
  m_nCaptionSpacing = 5;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearancePropertyPage2007);
    pTabs->m_bHotTracking = TRUE;
    pTabs->m_rcControlMargin = CRect(2, 1, 2, 1);
  }
}

// Takes one of two paths after the base's colours are in place. Without valid resource images it
// sets the fixed blue look and returns; with them it reads each colour by section and key, passing
// the value the base left there. Both paths leave m_bLunaColors set, even when no luna scheme is
// in use.
void CKTDockingPaneOffice2007Theme::RefreshMetrics() {
  CKTDockingPaneOffice2003Theme::RefreshMetrics();
  CKTResourceImages* pImages = GetResourceImages();
  if (!pImages->IsValid()) {
    m_clrInactiveCaption = kOffice2007InactiveStart;
    m_clrInactiveCaptionLight = kOffice2007InactiveEnd;
    const int nIndexes[] = {kColorPaneFrame, kColorPaneCorner, kColorHighlight};
    const COLORREF clrValues[] = {kOffice2007PaneFrame, kOffice2007PaneFace, RGB(255, 255, 255)};
    // The count must match both arrays. These three entries are not among kLunaEntries, so the
    // SetLunaColors call below leaves them alone.
    SetColors(3, nIndexes, clrValues);
    // SetLunaColors is called for its splitter, border and table entries, but it also overwrites
    // the inactive caption pair, so the pair is kept here and put back after it.
    const COLORREF clrInactiveStart = m_clrInactiveCaption, clrInactiveEnd = m_clrInactiveCaptionLight;
    SetLunaColors(kLunaBlue);
    m_clrInactiveCaption = clrInactiveStart;
    m_clrInactiveCaptionLight = clrInactiveEnd;
    m_clrSplitterGradientStart = kOffice2007SplitterStart;
    m_clrSplitterGradientEnd = kOffice2007SplitterEnd;
    m_clrActiveCaption = kOffice2007ActiveStart;
    m_clrActiveCaptionLight = kOffice2007ActiveEnd;
    m_clrActiveCaptionText = m_clrInactiveCaptionText = kOffice2007CaptionText;
    m_bLunaColors = TRUE;
    return;
  }
  auto read = [&](int nIndex, LPCTSTR lpszSection, LPCTSTR lpszKey) {
    m_clr[nIndex] = pImages->GetImageColor(lpszSection, lpszKey, m_clr[nIndex]);
  };
  read(kColorPaneFrame, "Window", "WindowFrame");
  read(kColorPaneCorner, "Window", "ButtonFace");
  read(kColorHighlight, "Window", "EdgeHighLightColor");
  m_clrSplitter = pImages->GetImageColor("DockingPane", "Splitter", m_clrSplitter);
  // Must follow the read of the pane frame entry above, or the border would keep the frame colour
  // from before the images were applied.
  m_clrBorder = GetColor(kColorPaneFrame);
  read(kColorGripper, "Toolbar", "ToolbarGripper");
  read(kColorFrameBorder, "Toolbar", "MenuPopupBorder");
  // The same stem serves twice: the plain "Splitter" key above gives the solid colour, its Light
  // and Dark forms the gradient.
  ReadGradient(pImages, "DockingPane", "Splitter", m_clrSplitterGradientStart, m_clrSplitterGradientEnd);
  ReadGradient(pImages, "DockingPane", "NormalCaption", m_clrInactiveCaption, m_clrInactiveCaptionLight);
  m_clrInactiveCaptionText = pImages->GetImageColor("DockingPane", "NormalCaptionText", m_clrInactiveCaptionText);
  ReadGradient(pImages, "DockingPane", "ActiveCaption", m_clrActiveCaption, m_clrActiveCaptionLight);
  m_clrActiveCaptionText = pImages->GetImageColor("DockingPane", "ActiveCaptionText", m_clrActiveCaptionText);
  m_bLunaColors = TRUE;
}

// Replaces the base's version to leave out the three edge lines it would draw with
// m_bFramedCaptions off. Nothing here changes the clipping, so the DC is not saved.
void CKTDockingPaneOffice2007Theme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bVertical = pContainer->IsCaptionVertical();
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  const CRect rcBand = GetCaptionBand(pContainer, rc);
  FillCaptionGradient(pDC, rcBand, bActive, bVertical);
  DrawCaptionPart(pDC, pContainer, rcBand, pContainer->GetCaptionText(), bActive, bVertical);
}

// ---- Office 2007, Outlook ----

CKTDockingPaneOffice2007OutlookTheme::CKTDockingPaneOffice2007OutlookTheme() { m_nCaptionSpacing = 3; }

void CKTDockingPaneOffice2007OutlookTheme::RefreshMetrics() {
  CKTDockingPaneOffice2007Theme::RefreshMetrics();
  if (!m_bUseSystemCaptionFont) return;
  // Segoe UI where the system has it, else Arial.
  LOGFONT lf{};
  strncpy(lf.lfFaceName, "Segoe UI", LF_FACESIZE - 1);
  CFont probe;
  // Creating the font succeeds even where the face is missing, because the system substitutes
  // another. What tells is the face name the DC reports once the font is selected.
  probe.CreateFontIndirect(&lf);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* pOld = dc.SelectObject(&probe);
  char szFace[LF_FACESIZE] = {};
  dc.GetTextFace(LF_FACESIZE, szFace);
  // A font should not be deleted while it is selected in a DC, so the old one goes back before the
  // probe is destroyed.
  dc.SelectObject(pOld);
  SetOutlookCaptionFont(this, strcmp(szFace, "Segoe UI") == 0 ? "Segoe UI" : "Arial");
}

void CKTDockingPaneOffice2007OutlookTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer,
                                                       CRect rc) {
  const BOOL bVertical = pContainer->IsCaptionVertical();
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  const CRect rcBand = GetCaptionBand(pContainer, rc);
  FillCaptionGradient(pDC, rcBand, bActive, bVertical);
  const COLORREF clrFrame = GetColor(kColorPaneFrame), clrLight = GetColor(kColorHighlight);
  pDC->FillSolidRect(rcBand.left, rcBand.top, rcBand.Width(), 1, clrFrame);
  pDC->FillSolidRect(rcBand.left, rcBand.top, 1, rcBand.Height(), clrFrame);
  // The closing line lies at the caption's far end, the bottom for a vertical caption and the
  // right for a horizontal one. The side next to the content gets no line.
  if (bVertical)
    pDC->FillSolidRect(rcBand.left, rcBand.bottom - 1, rcBand.Width(), 1, clrFrame);
  else
    pDC->FillSolidRect(rcBand.right - 1, rcBand.top, 1, rcBand.Height(), clrFrame);
  // The highlight runs one pixel inside the frame along the top and left. In a band 100 wide
  // starting at 0 it covers x 1 to 98, so it does not paint over the frame lines.
  pDC->FillSolidRect(rcBand.left + 1, rcBand.top + 1, rcBand.Width() - 2, 1, clrLight);
  pDC->FillSolidRect(rcBand.left + 1, rcBand.top + 1, 1, rcBand.Height() - 2, clrLight);
  DrawCaptionPart(pDC, pContainer, rcBand, pContainer->GetCaptionText(), bActive, bVertical);
}

// ---- Office 2007, Word ----

CKTDockingPaneOffice2007WordTheme::CKTDockingPaneOffice2007WordTheme() {
  m_bGripper = FALSE;
  m_bFramedCaptions = FALSE;
  m_bBoldCaptions = FALSE;
  SetSplitterStyle(0);
  // Starting values: RefreshMetrics sets the splitter size and overlap again according to the
  // style it finds.
  m_nSplitterSize = 0;
  m_nCaptionSpacing = 2;
  m_nSplitterOverlap = 2;
  for (CKTTabPaintManager* pTabs : {m_pPanelTabs, m_pAutoHideTabs}) {
    pTabs->SetAppearance(ktTabAppearancePropertyPageAccess2007);
    pTabs->m_bHotTracking = TRUE;
  }
}

void CKTDockingPaneOffice2007WordTheme::RefreshMetrics() {
  CKTDockingPaneOffice2003Theme::RefreshMetrics();
  CKTResourceImages* pImages = GetResourceImages();
  // The images are asked for the style once they are known to be valid; without them, or without
  // the key, the style is off.
  m_bOffice2010Style = pImages->IsValid() && pImages->GetImageInt("DockingPane", "Office2010Style", 0) != 0;
  if (pImages->IsValid()) {
    auto read = [&](int nIndex, LPCTSTR lpszSection, LPCTSTR lpszKey) {
      m_clr[nIndex] = pImages->GetImageColor(lpszSection, lpszKey, m_clr[nIndex]);
    };
    read(kColorPaneFrame, "DockingPane", "WordSplitter");
    read(kColorPaneCorner, "DockingPane", "WordPaneBackground");
    read(kColorGripper, "DockingPane", "WordPaneBorder");
    read(kColorFrameBorder, "DockingPane", "WordSplitter");
    read(kColorHighlight, "Window", "EdgeHighLightColor");
    read(kColorHotBorder, "Window", "HighlightSelectedBorder");
    read(kColorHotFace, "Window", "HighlightSelected");
    read(kColorPressedBorder, "Window", "HighlightPressedBorder");
    read(kColorPressedFace, "Window", "HighlightPressed");
    ReadGradient(pImages, "DockingPane", "WordSplitter", m_clrSplitterGradientStart, m_clrSplitterGradientEnd);
    ReadGradient(pImages, "DockingPane", "WordNormalCaption", m_clrInactiveCaption, m_clrInactiveCaptionLight);
    ReadGradient(pImages, "DockingPane", "WordActiveCaption", m_clrActiveCaption, m_clrActiveCaptionLight);
    // One key serves both states, so a Word caption's text does not change colour on activation.
    m_clrInactiveCaptionText = m_clrActiveCaptionText =
        pImages->GetImageColor("DockingPane", "WordCaptionText", m_clrInactiveCaptionText);
  }
  m_clr[kColorHotGlyph] = m_clr[kColorPressedGlyph] = 0;
  // Cleared even where the base found a luna scheme. The table entries that scheme set remain,
  // unless the images have replaced them.
  m_bLunaColors = FALSE;
  // This and the border colour are copies of values read above, so they have to follow the reads.
  m_clrSplitter = m_clrSplitterGradientStart;
  m_clrBorder = m_clrInactiveCaptionText;
  // Each branch sets both the size and the overlap, because a later refresh can find other images
  // and must undo the previous style. In the 2010 style the popup frame also takes the pane border
  // colour, replacing the splitter colour read above.
  if (m_bOffice2010Style) {
    m_nSplitterSize = 4;
    m_nSplitterOverlap = 0;
    m_clr[kColorFrameBorder] = m_clr[kColorGripper];
  } else {
    m_nSplitterSize = 0;
    m_nSplitterOverlap = 2;
  }
}

void CKTDockingPaneOffice2007WordTheme::AdjustClientRect(CKTDockingPaneTabbedContainer* pContainer, CRect& rect,
                                                         BOOL bApply) const {
  // The same inset DrawPane applies to a pane with a caption, so layout and painting agree: 0, 0,
  // 200, 300 becomes 3, 3, 197, 297. Changing one without the other would shift the content
  // against its frame.
  if (pContainer->HasCaption()) rect.DeflateRect(kWordFrameInset, kWordFrameInset);
  CKTDockingPaneOffice2003Theme::AdjustClientRect(pContainer, rect, bApply);
}

// Paints the Word frame and then hands the smaller rectangle to the general drawing. The 2010
// style fills and frames every pane; the older one does so for panes with a caption and leaves the
// others to the general drawing at full size.
void CKTDockingPaneOffice2007WordTheme::DrawPane(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  if (m_bOffice2010Style) {
    pDC->FillSolidRect(rc, GetColor(kColorPaneCorner));
    pDC->Draw3dRect(rc, GetColor(kColorGripper), GetColor(kColorGripper));
    rc.DeflateRect(kWordFrameInset, kWordFrameInset);
  } else if (pContainer->HasCaption()) {
    pDC->FillSolidRect(rc, GetColor(kColorPaneFrame));
    CRect rcFrame(rc.left + 2, rc.top + 2, rc.right - 3, rc.bottom - 3);
    const COLORREF clr = GetColor(kColorGripper);
    // The lines start one pixel in and are two shorter than the frame, so its corner pixels keep
    // the fill colour and the outline looks rounded. For a pane of 200 by 100 the frame is 2, 2,
    // 197, 97 and this line covers x 3 to 195.
    pDC->FillSolidRect(rcFrame.left + 1, rcFrame.top, rcFrame.Width() - 2, 1, clr);
    pDC->FillSolidRect(rcFrame.left + 1, rcFrame.bottom - 1, rcFrame.Width() - 2, 1, clr);
    pDC->FillSolidRect(rcFrame.left, rcFrame.top + 1, 1, rcFrame.Height() - 2, clr);
    pDC->FillSolidRect(rcFrame.right - 1, rcFrame.top + 1, 1, rcFrame.Height() - 2, clr);
    rc.DeflateRect(kWordFrameInset, kWordFrameInset);
  }
  // Names the root class directly, so a DrawPane of a class in between is passed over.
  CKTDockingPanePaintManager::DrawPane(pDC, pContainer, rc);
}

// The same steps as the Office 2007 look, repeated because this class derives from the Office 2003
// one, whose version would add edge lines here.
void CKTDockingPaneOffice2007WordTheme::DrawCaption(CDC* pDC, CKTDockingPaneTabbedContainer* pContainer, CRect rc) {
  const BOOL bVertical = pContainer->IsCaptionVertical();
  const BOOL bActive = m_bHighlightActive && pContainer->IsActive();
  const CRect rcBand = GetCaptionBand(pContainer, rc);
  FillCaptionGradient(pDC, rcBand, bActive, bVertical);
  DrawCaptionPart(pDC, pContainer, rcBand, pContainer->GetCaptionText(), bActive, bVertical);
}

// Unlike the base's version it keeps no inset at the end and draws no gripper whatever m_bGripper
// says. The title starts 2 pixels along the caption instead of 6.
int CKTDockingPaneOffice2007WordTheme::DrawCaptionPart(CDC* pDC, CKTDockingPaneBase* pNode, CRect rc,
                                                       const CString& strTitle, BOOL bActive, BOOL bVertical) {
  DrawCaptionButtons(pDC, pNode->GetCaptionButtons(), rc, bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText,
                     kOfficeButtonSize, 0, bVertical);
  SetCaptionTextColor(pDC, pNode, bActive);
  if (bVertical)
    rc.DeflateRect(1, 2, 0, 0);
  else
    rc.DeflateRect(2, 1, 0, 0);
  return DrawCaptionTitle(pDC, pNode, rc, strTitle, bVertical);
}
