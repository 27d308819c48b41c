// The system-colour frame painter: borders in the system caption colours,
// the caption background and the caption buttons rendered from markup that
// names the system colours. The caption's text and glyphs take the system's
// caption text colours where those read on the caption face as it is
// rendered; on a face too light for them they turn dark.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "toolkit/foundation/bitmap_utils.h"
#include "toolkit/foundation/color_manager.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/markup/markup_api.h"
#include "toolkit/themes/frame_paint_manager.h"
#include "toolkit/themes/office2007_frame_hook.h"

namespace {

// The 11-pixel glyph set from buttons this wide, else the 9-pixel one.
constexpr int kLargeGlyphButton = 21;
// The glyph canvases are drawn in units of these boxes: the large close cross runs from 0 to 11,
// and the large maximize glyph is 10 high under a top margin of 1. A changed size needs the
// matching markup changed too.
constexpr int kLargeGlyph = 11;
constexpr int kSmallGlyph = 9;

// The caption ink of the markup, replaced by the colour chosen to read.
constexpr char kCaptionInk[] = "{x:Static SystemColors.ActiveCaptionTextBrush}";
// Dark caption text where the face is light: the active title black, the
// inactive one a dark grey.
constexpr COLORREF kDarkActiveText = RGB(0, 0, 0);
constexpr COLORREF kDarkInactiveText = RGB(0x44, 0x44, 0x44);
constexpr COLORREF kLightText = RGB(255, 255, 255);
// The rendered face is sampled this wide, every few pixels of its middle
// half.
constexpr int kSampleWidth = 64;
// With a width of 64 the sampled columns are 4, 8 and so on to 56, 14 in a row, clear of the
// outline at both ends.
constexpr int kSampleStep = 4;

// Two borders lie on top of each other in the grid: the first fills the face with the gradient,
// the second adds only the rounded outline. The last stop lies past the bottom edge at 1.5, so the
// face ends part of the way back to the gradient colour, about 0.8 / 1.3 or 62 percent.
const char kActiveCaption[] =
    "<Grid><Border BorderThickness='0,0,0,1'> <Border.Background><LinearGradientBrush StartPoint='0,0' "
    "EndPoint='0,1'>    <GradientStop Offset='0' Color='{x:Static SystemColors.GradientActiveCaptionColor}'/>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.ActiveCaptionColor}'/>    <GradientStop "
    "Offset='1.5' Color='{x:Static SystemColors.GradientActiveCaptionColor}'/></LinearGradientBrush>"
    "</Border.Background></Border><Border BorderThickness='1' CornerRadius='5, 5, 0, 0' "
    "BorderBrush='{x:Static SystemColors.ActiveCaptionBrush}' /></Grid>";

const char kInactiveCaption[] =
    "<Grid><Border BorderThickness='0,0,0,1'> <Border.Background><LinearGradientBrush StartPoint='0,0' "
    "EndPoint='0,1'>    <GradientStop Offset='0' Color='{x:Static SystemColors.GradientInactiveCaptionColor}'/>    "
    "<GradientStop Offset='0.2' Color='{x:Static SystemColors.InactiveCaptionColor}'/>    <GradientStop "
    "Offset='1.5' Color='{x:Static SystemColors.GradientInactiveCaptionColor}'/></LinearGradientBrush>"
    "</Border.Background></Border><Border BorderThickness='1' CornerRadius='5, 5, 0, 0' "
    "BorderBrush='{x:Static SystemColors.InactiveCaptionBrush}' /></Grid>";

// The fill is transparent from offset 0.8 on, so the caption behind shows through at the lower
// right. The frame's brush is spelled exactly as kCaptionInk, which lets InkedMarkup recolour it.
const char kHotFace[] =
    "<Grid><Border Margin='1' BorderThickness='1' CornerRadius ='2' BorderBrush='{x:Static "
    "SystemColors.ActiveCaptionTextBrush}'> <Border.Background><LinearGradientBrush StartPoint='0,0' "
    "EndPoint='1,1'>    <GradientStop Offset='-0.5' Color='{x:Static SystemColors.ControlLightLightColor}'/>    "
    "<GradientStop Offset='0.8' Color='Transparent'/>    <GradientStop Offset='1' "
    "Color='Transparent'/></LinearGradientBrush></Border.Background></Border></Grid>";

// Only the frame takes the chosen ink; the fill keeps the system's active caption colour, even in
// an inactive window. With stops at -0.5 and 2.0 it runs from about 20 to 60 percent black, corner
// to corner.
const char kPressedFace[] =
    "<Grid><Border Margin='1' BorderThickness='1' CornerRadius ='2' BorderBrush='{x:Static "
    "SystemColors.ActiveCaptionTextBrush}'> <Border.Background><LinearGradientBrush StartPoint='0,0' "
    "EndPoint='1,1'><GradientStop Offset='-0.5' Color='{x:Static SystemColors.ActiveCaptionColor}'/>    "
    "<GradientStop Offset='2.0' Color='Black'/></LinearGradientBrush></Border.Background></Border></Grid>";

// A macro, so that it joins the neighbouring string literals. The brush must match kCaptionInk
// character for character: a different spacing would go unnoticed by InkedMarkup and leave that
// stroke in the system colour.
#define KT_CAPTION_STROKE "Stroke='{x:Static SystemColors.ActiveCaptionTextBrush}'"

// Coordinates left out count as 0, so the strokes run from 0,0 to 11,11 and from 11,0 to 0,11.
const char kClose11[] = "<Canvas><Line X2='11' Y2='11' StrokeThickness='2' " KT_CAPTION_STROKE
                        "/><Line X1='11' Y2='11' StrokeThickness='2' " KT_CAPTION_STROKE "/></Canvas>";
const char kClose9[] = "<Canvas><Line X2='9' Y2='9' StrokeThickness='2' " KT_CAPTION_STROKE
                       "/><Line X1='9' Y2='9' StrokeThickness='2' " KT_CAPTION_STROKE "/></Canvas>";
const char kMinimize11[] =
    "<Canvas><Line X1 ='0' X2='8' Y1='9' Y2='9' StrokeThickness='3' " KT_CAPTION_STROKE "/></Canvas>";
const char kMinimize9[] =
    "<Canvas><Line X1 ='0' X2='7' Y1='8' Y2='8' StrokeThickness='2' " KT_CAPTION_STROKE "/></Canvas>";
const char kMaximize11[] = "<Canvas Margin='0, 1, 0, 0'><Line X1 ='0' X2='11'  StrokeThickness='3' " KT_CAPTION_STROKE
                           "/><Rectangle Width='11' Height='10'  StrokeThickness='1' " KT_CAPTION_STROKE
                           "/></Canvas>";
const char kMaximize9[] = "<Canvas Margin='0, 1, 0, 0'><Line X1 ='0' X2='9'  StrokeThickness='2' " KT_CAPTION_STROKE
                          "/><Rectangle Width='9' Height='8'  StrokeThickness='1' " KT_CAPTION_STROKE "/></Canvas>";
// The window behind is three lines, its top, right side and a short stub at the bottom, because
// the front rectangle hides the rest. The front one starts at 4 and is 6 high, which with the
// margin of 1 fills the box of 11.
const char kRestore11[] = "<Canvas Margin='0, 1, 0, 0'><Line X1 ='3' X2='9' Y1='1' Y2='1' StrokeThickness='2' " KT_CAPTION_STROKE
                          "/><Line X1 ='9' X2='9' Y1='0' Y2 = '6' StrokeThickness='1' " KT_CAPTION_STROKE
                          "/><Line X1 ='8' X2='9' Y1='6' Y2 = '6' StrokeThickness='1' " KT_CAPTION_STROKE
                          "/><Line X1 ='0' Y1='4' X2='7' Y2='4'  StrokeThickness='2' " KT_CAPTION_STROKE
                          "/><Rectangle Canvas.Top='4' Width='7' Height='6'  StrokeThickness='1' " KT_CAPTION_STROKE
                          "/></Canvas>";
const char kRestore9[] = "<Canvas Margin='0, 1, 0, 0'><Line X1 ='2' X2='8' Y1='1' Y2='1' StrokeThickness='2' " KT_CAPTION_STROKE
                         "/><Line X1 ='8' X2='8' Y1='0' Y2 = '5' StrokeThickness='1' " KT_CAPTION_STROKE
                         "/><Line X1 ='7' X2='8' Y1='5' Y2 = '5' StrokeThickness='1' " KT_CAPTION_STROKE
                         "/><Line X1 ='0' Y1='4' X2='7' Y2='4'  StrokeThickness='2' " KT_CAPTION_STROKE
                         "/><Rectangle Canvas.Top='4' Width='7' Height='5'  StrokeThickness='1' " KT_CAPTION_STROKE
                         "/></Canvas>";

#undef KT_CAPTION_STROKE

}  // namespace

// The system colours are not read here. A RefreshMetrics call made from the base constructor would
// not reach the override below, so the finished object needs its own call before it draws.
CKTRibbonSystemFrameTheme::CKTRibbonSystemFrameTheme(CKTPaintManager* pOwner)
    : CKTFramePaintManager(pOwner), m_pMarkupContext(KTMarkupCreateContext(nullptr)) {}

CKTRibbonSystemFrameTheme::~CKTRibbonSystemFrameTheme() { KTMarkupReleaseContext(&m_pMarkupContext); }

// The base goes first: it sets the caption height that SampleCaptionFace renders at, and colours
// that the lines below replace. Run last, it would undo them.
void CKTRibbonSystemFrameTheme::RefreshMetrics() {
  CKTFramePaintManager::RefreshMetrics();
  CKTColorManager* pColors = GetColorManager();
  m_clrActiveBorder[0] = pColors->GetColor(COLOR_ACTIVECAPTION);
  m_clrInactiveBorder[0] = pColors->GetColor(COLOR_INACTIVECAPTION);
  for (int i = 1; i < 4; ++i) {
    m_clrActiveBorder[i] = pColors->GetColor(COLOR_GRADIENTACTIVECAPTION);
    m_clrInactiveBorder[i] = pColors->GetColor(COLOR_GRADIENTINACTIVECAPTION);
  }
  // Both faces are sampled before any text colour is chosen, since the choice depends on the
  // colours the markup really gives and not on the system colour names.
  const std::vector<COLORREF> active = SampleCaptionFace(TRUE), inactive = SampleCaptionFace(FALSE);
  m_clrActiveCaptionText = platform::ReadableColor(
      {pColors->GetColor(COLOR_CAPTIONTEXT), kDarkActiveText, kLightText}, active.data(),
      static_cast<int>(active.size()));
  m_clrActiveTitle = m_clrActiveCaptionText;
  // The dark grey stands before black here, so that an inactive caption can stay weaker than an
  // active one.
  m_clrInactiveCaptionText = platform::ReadableColor(
      {pColors->GetColor(COLOR_INACTIVECAPTIONTEXT), kDarkInactiveText, kDarkActiveText, kLightText},
      inactive.data(), static_cast<int>(inactive.size()));
  m_nFlatFrame = 0;
}

// Renders the caption background off screen and collects the colours found there. The gradient
// runs straight down, so a strip of 64 pixels stands for a caption of any width, while the height
// has to be the real one. At a height of 17 the rows read are 4 to 11.
std::vector<COLORREF> CKTRibbonSystemFrameTheme::SampleCaptionFace(BOOL bActive) {
  std::vector<COLORREF> colours;
  // The floor of 4 keeps rows to sample: it gives rows 1 and 2, while a height of 1 would give
  // none.
  const int nHeight = std::max(m_nCaptionHeight, 4);
  LPBYTE pBits = nullptr;
  HBITMAP hBitmap = CreateBitmap32(nullptr, kSampleWidth, nHeight, &pBits);
  // The list is then empty, and RefreshMetrics hands ReadableColor a count of 0.
  if (!hBitmap) return colours;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // The old bitmap is kept to be selected again at the end, because GDI does not delete a bitmap
  // that is still selected into a DC.
  HGDIOBJ hOld = ::SelectObject(dc.m_hDC, hBitmap);
  RenderMarkup(&dc, CRect(0, 0, kSampleWidth, nHeight), GetCaptionMarkup(bActive));
  for (int y = nHeight / 4; y < nHeight * 3 / 4; ++y)
    for (int x = kSampleStep; x < kSampleWidth - kSampleStep; x += kSampleStep) {
      const COLORREF clr = dc.GetPixel(x, y) & 0xFFFFFF;
      if (std::find(colours.begin(), colours.end(), clr) == colours.end()) colours.push_back(clr);
    }
  ::SelectObject(dc.m_hDC, hOld);
  ::DeleteObject(hBitmap);
  return colours;
}

// Replaces each caption ink token by a literal colour, so RGB(0x44, 0x44, 0x44) puts #444444 into
// the markup. Null markup gives an empty string.
CString CKTRibbonSystemFrameTheme::InkedMarkup(LPCSTR lpszMarkup, COLORREF clrInk) {
  if (!lpszMarkup) return CString();
  // Room for the hash sign, six hex digits and the terminating null. The channels are taken one by
  // one because a COLORREF holds red in its lowest byte, while the markup wants red first.
  char szInk[8];
  snprintf(szInk, sizeof(szInk), "#%02X%02X%02X", GetRValue(clrInk), GetGValue(clrInk), GetBValue(clrInk));
  std::string text = lpszMarkup;
  const std::string token = kCaptionInk;
  // The search goes on 7 characters further, just behind the colour that was put in.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + 7))
    text.replace(at, token.size(), szInk);
  return CString(text.c_str());
}

// These texts hold no caption ink token, so they are rendered without passing through InkedMarkup.
LPCSTR CKTRibbonSystemFrameTheme::GetCaptionMarkup(BOOL bActive) { return bActive ? kActiveCaption : kInactiveCaption; }

LPCSTR CKTRibbonSystemFrameTheme::GetFaceMarkup(BOOL bPressedAndSelected) {
  return bPressedAndSelected ? kPressedFace : kHotFace;
}

// The texts are static constants; callers must not free them.
LPCSTR CKTRibbonSystemFrameTheme::GetGlyphMarkup(int nId, BOOL bLarge) {
  switch (nId) {
    case SC_CLOSE:
      return bLarge ? kClose11 : kClose9;
    case SC_MINIMIZE:
      return bLarge ? kMinimize11 : kMinimize9;
    case SC_MAXIMIZE:
      return bLarge ? kMaximize11 : kMaximize9;
    case SC_RESTORE:
      return bLarge ? kRestore11 : kRestore9;
    default:
      return nullptr;
  }
}

// The element lives only for this call. Without a DC, a text or a context, or when the text does
// not parse, nothing is drawn and the caller is not told.
void CKTRibbonSystemFrameTheme::RenderMarkup(CDC* pDC, CRect rc, LPCSTR lpszText) {
  if (!pDC || !lpszText || !m_pMarkupContext) return;
  CKTMarkupUIElement* pElement = KTMarkupParseText(m_pMarkupContext, lpszText);
  if (!pElement) return;
  KTMarkupRenderElement(pElement, pDC->GetSafeHdc(), rc);
  KTMarkupReleaseElement(&pElement);
}

void CKTRibbonSystemFrameTheme::DrawFrame(CDC* pDC, CKTOffice2007FrameHook* pHook) {
  if (!pDC || !pHook || !pHook->GetFrameWindow()) return;
  const FrameLayout l = GetLayout(pHook);
  DrawBorders(pDC, pHook, l, FALSE);
  const CRect rcCaption(l.rcWindow.left, l.rcWindow.top, l.rcWindow.right, l.rcWindow.top + l.nCaption);
  LPCSTR lpszCaption = GetCaptionMarkup(pHook->IsActive());

  // Here the caption belongs wholly to the frame, so background, icon, buttons and text go through
  // one buffer, the background first because it covers the whole rectangle.
  if (pHook->IsFrameDrawingCaption()) {
    CKTBufferDC dc(pDC->GetSafeHdc(), rcCaption);
    RenderMarkup(&dc, rcCaption, lpszCaption);
    DrawCaptionParts(&dc, pHook, l, rcCaption);
  } else {
    CRect rcWindow, rcClient;
    HWND hWnd = pHook->GetFrameWindow();
    ::GetWindowRect(hWnd, &rcWindow);
    POINT ptClient = {0, 0};
    ::ClientToScreen(hWnd, &ptClient);
    // The height of the non-client band above the client area, in the window DC's coordinates,
    // where the window starts at 0,0.
    const int nClientTop = ptClient.y - rcWindow.top;
    // The clip change below must not outlast this call, as the DC belongs to the caller.
    const int nSaved = pDC->SaveDC();
    // Keeps the background off the part of the caption that lies over the client area. With a
    // caption of 30 and a client top of 4, rows 4 to 29 between the side borders are left out; the
    // top 4 rows and the border columns are still painted.
    pDC->ExcludeClipRect(l.rcWindow.left + l.nBorderCols, l.rcWindow.top + nClientTop,
                         l.rcWindow.right - l.nBorderCols, l.rcWindow.top + l.nCaption);
    RenderMarkup(pDC, rcCaption, lpszCaption);
    pDC->RestoreDC(nSaved);
  }
}

void CKTRibbonSystemFrameTheme::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                       BOOL bPressed, BOOL bActive) {
  // Glyphs and the faces' frames in the caption text's colour.
  const COLORREF clrInk = bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText;
  // Pressed and selected together give the pressed face, one of them alone the hot face, and
  // neither leaves the bare caption. The face comes before the glyph, which would otherwise be
  // covered.
  if (bPressed && bSelected)
    RenderMarkup(pDC, rc, InkedMarkup(GetFaceMarkup(TRUE), clrInk));
  else if (bPressed || bSelected)
    RenderMarkup(pDC, rc, InkedMarkup(GetFaceMarkup(FALSE), clrInk));

  const BOOL bLarge = rc.Width() >= kLargeGlyphButton;
  const int nSize = bLarge ? kLargeGlyph : kSmallGlyph;
  // Centres the glyph box. A button from 100 to 121 takes the 11-pixel glyph at 105, with 5 pixels
  // on either side; one from 100 to 120 takes the 9-pixel glyph, also at 105, and the odd pixel
  // falls on the right.
  const CPoint pt((rc.left + rc.right - nSize) / 2, (rc.top + rc.bottom - nSize) / 2);
  // Ids other than the four system commands have no glyph, so such a button shows at most its
  // face.
  if (LPCSTR lpszGlyph = GetGlyphMarkup(nId, bLarge))
    RenderMarkup(pDC, CRect(pt, CSize(nSize, nSize)), InkedMarkup(lpszGlyph, clrInk));
}
