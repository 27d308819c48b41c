// The image frame painter: metrics from the package's [Window] section, the
// window region with rounded corners, borders, the caption from the
// "FRAMETOP..." images, caption buttons, caption text, the bottom strips
// beside a status bar, the bottom corners, and the window's icons.
//
// All frame coordinates are relative to the window rectangle moved to 0,0.
#include "toolkit/themes/frame_paint_manager.h"

#include <algorithm>
#include <vector>

#include "toolkit/commandbars/controls.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/foundation/draw_helpers.h"
#include "toolkit/foundation/resource_image.h"
#include "toolkit/foundation/resource_images.h"
#include "toolkit/foundation/resource_manager.h"
#include "toolkit/foundation/version_helpers.h"
#include "toolkit/themes/office2007_frame_hook.h"

namespace {

// A lower limit for the system's caption height, applied both on construction and on every
// refresh.
constexpr int kMinCaptionHeight = 17;
// Pixels of this colour in the button and bottom corner images are left out, so what was painted
// beneath them stays visible.
constexpr COLORREF kColorKey = RGB(255, 0, 255);
// The size of the ANSI NONCLIENTMETRICS without its last member, iPaddedBorderWidth, which Windows
// versions before Vista also accept.
constexpr UINT kNonClientMetricsSize = 340;
// Caption font heights from -10 to -1 become this.
constexpr LONG kSmallestCaptionFont = -11;
// Only negative heights are compared with this: -8 becomes -11, while -12, zero and positive
// heights stay as they are.
constexpr LONG kSmallCaptionFontLimit = -10;
// The caption images: frame 0 active, 1 inactive, of 2, with these margins.
constexpr int kFrameImageStates = 2;
const CRect kCaptionMargins(0, 5, 0, 3);
// The caption text starts here, and after an icon SM_CXSMICON + this.
constexpr int kTextLeft = 7;
// With a 16-pixel icon the icon covers 7 to 23 and the text starts at 28, which leaves 5 pixels
// between them.
constexpr int kTextAfterIcon = 12;
constexpr int kIconLeft = 7;
constexpr int kTextBottomInset = 3;
// Caption buttons: glyph sizes by button width, face margins, glyph frames.
constexpr int kLargeGlyphWidth = 27;
// Buttons at least 27 wide take the glyph of size 23, those from 15 to 26 size 17, and narrower
// ones size 13.
constexpr int kMiddleGlyphWidth = 15;
// The number of frames the glyph image is divided into. DrawFrameCaptionButton picks among frames
// 0 to 3, but the count must still match the image or the source rectangles would be cut wrongly.
constexpr int kGlyphStates = 5;
constexpr int kFaceStates = 2;
const CRect kFaceMargins(3, 3, 3, 3);
constexpr UINT kCaptionTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// The title is drawn when this much room is left after the document part.
constexpr int kTitleMinRoom = 5;
constexpr int kTitleGap = 2;
// Bounds the wait for a window that does not answer, since the question is asked while the caption
// is being painted.
constexpr UINT kDragIconTimeout = 100;  // milliseconds

// The window's region rows: the rounded top, and the rounded bottom.
struct RowInset {
  // The inset applies to the left and the right side alike; the bottom row is exclusive.
  int nInset;
  int nTop;
  int nBottom;
};
// In a window 100 wide the first row covers 4 to 96, the second 2 to 98, and the next two 1 to 99.
constexpr RowInset kTopRows[] = {{4, 0, 1}, {2, 1, 2}, {1, 2, 3}, {1, 3, 4}};
// Must equal the number of rows the table above covers, because the full-width middle rectangle
// begins at this row.
constexpr int kRoundedRows = 4;

// The result becomes part of an image name, so the spelling has to match the package. Any other
// command, SC_RESTORE included, gives "RESTORE".
const char* ButtonName(int nId) {
  switch (nId) {
    case SC_CLOSE:
      return "CLOSE";
    case SC_MINIMIZE:
      return "MINIMIZE";
    case SC_MAXIMIZE:
      return "MAXIMIZE";
    default:
      return "RESTORE";
  }
}

// Ignores empty and negative sizes, so callers can pass differences such as a border width minus 3
// without checking them first.
void Fill(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr) {
  if (cx > 0 && cy > 0) pDC->FillSolidRect(x, y, cx, cy, clr);
}

}  // namespace

// Until RefreshMetrics has run the border colours are unset, marked by -1, while the caption
// height is usable at once.
CKTFramePaintManager::CKTFramePaintManager(CKTPaintManager* pOwner) : m_pOwner(pOwner) {
  std::fill(std::begin(m_clrActiveBorder), std::end(m_clrActiveBorder), (COLORREF)-1);
  std::fill(std::begin(m_clrInactiveBorder), std::end(m_clrInactiveBorder), (COLORREF)-1);
  m_nCaptionHeight = std::max(::GetSystemMetrics(SM_CYCAPTION), kMinCaptionHeight);
}

CKTFramePaintManager::~CKTFramePaintManager() = default;

CKTResourceImages* CKTFramePaintManager::GetImages() { return GetResourceImages(); }

// The result can be null, so the drawing code tests each image and leaves out the part that has
// none.
CKTResourceImage* CKTFramePaintManager::GetImage(LPCTSTR lpszName) {
  CKTResourceImages* pImages = GetImages();
  return pImages ? pImages->LoadImage(lpszName) : nullptr;
}

// ---- RefreshMetrics

void CKTFramePaintManager::RefreshMetrics() {
  m_nCaptionHeight = std::max(::GetSystemMetrics(SM_CYCAPTION), kMinCaptionHeight);

  CKTResourceImages* pImages = GetImages();
  static const char* const kActive[] = {"BorderActive0", "BorderActive1", "BorderActive2", "BorderActive3"};
  static const char* const kInactive[] = {"BorderInactive0", "BorderInactive1", "BorderInactive2",
                                          "BorderInactive3"};
  // Index 0 is the outermost line of the border and 3 the innermost; DrawBorders relies on this
  // order.
  for (int i = 0; i < 4; ++i) {
    m_clrActiveBorder[i] = pImages->GetImageColor("Window", kActive[i], (COLORREF)-1);
    m_clrInactiveBorder[i] = pImages->GetImageColor("Window", kInactive[i], (COLORREF)-1);
  }
  m_clrActiveTitle = pImages->GetImageColor("Window", "CaptionTextActiveTitle", (COLORREF)-1);
  m_clrInactiveCaptionText = pImages->GetImageColor("Window", "CaptionTextInActive", (COLORREF)-1);
  m_clrActiveCaptionText = pImages->GetImageColor("Window", "CaptionTextActive", (COLORREF)-1);
  m_nFlatFrame = pImages->GetImageInt("Window", "FlatFrame", 0);

  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  ::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  LOGFONT lf = metrics.lfCaptionFont;
  // The caption is drawn in normal weight even if the system's caption font is bold.
  lf.lfWeight = FW_NORMAL;
  // Windows supports this quality from XP on, hence the version test beside the theme's own
  // switch.
  if (m_pOwner && m_pOwner->m_bClearTypeText && GetSystemVersion()->IsWinXPOrLater()) lf.lfQuality = CLEARTYPE_QUALITY;
  // The preferred face is used only if it is installed; otherwise the face of the system's caption
  // font stays.
  if (m_pOwner && m_pOwner->IsPreferredFaceInUse() && FontExists(m_pOwner->GetPreferredFace()))
    lstrcpynA(lf.lfFaceName, m_pOwner->GetPreferredFace(), LF_FACESIZE);
  if (lf.lfHeight >= kSmallCaptionFontLimit && lf.lfHeight < 0) lf.lfHeight = kSmallestCaptionFont;
  lf.lfCharSet = GetResourceManager()->GetCharSet();
  m_fontCaption.SetStandardFont(&lf);
}

// ---- The region

std::vector<RECT> CKTFramePaintManager::GetRegionRects(int cx, int cy, BOOL bRoundBottom) {
  // The rectangles run from top to bottom without overlap. With a rounded bottom, a window of 200
  // by 100 gets a middle part from row 4 to 96, then rows 96 to 98 inset by 1, row 98 by 2 and row
  // 99 by 4.
  std::vector<RECT> rects;
  for (const RowInset& row : kTopRows) rects.push_back({row.nInset, row.nTop, cx - row.nInset, row.nBottom});
  if (bRoundBottom) {
    rects.push_back({0, kRoundedRows, cx, cy - kRoundedRows});
    rects.push_back({1, cy - 4, cx - 1, cy - 2});
    rects.push_back({2, cy - 2, cx - 2, cy - 1});
    rects.push_back({4, cy - 1, cx - 4, cy});
  } else {
    rects.push_back({0, kRoundedRows, cx, cy - kRoundedRows});
    // A square bottom reaches the full width down to the last row.
    rects.push_back({0, cy - 4, cx, cy});
  }
  return rects;
}

// Null means that no region applies: there is no hook, or the window is maximized and its corners
// stay square. Otherwise the caller receives a new region handle and is responsible for it.
HRGN CKTFramePaintManager::CalcFrameRegion(CKTOffice2007FrameHook* pHook, int cx, int cy) {
  if (!pHook) return nullptr;
  if (::GetWindowLong(pHook->GetFrameWindow(), GWL_STYLE) & WS_MAXIMIZE) return nullptr;
  // Rounding the bottom needs a border wider than 3 pixels, in addition to a status bar or the
  // setting that forces it.
  const BOOL bRoundBottom = (m_bAlwaysRoundBottom || pHook->HasStatusBar()) && pHook->GetBorderWidth() > 3;
  const std::vector<RECT> rects = GetRegionRects(cx, cy, bRoundBottom);
  // One block holds the header with the rectangles directly behind it, the layout ExtCreateRegion
  // expects; the byte count passed to it must cover both.
  std::vector<BYTE> buffer(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATA* pData = reinterpret_cast<RGNDATA*>(buffer.data());
  pData->rdh.dwSize = sizeof(RGNDATAHEADER);
  pData->rdh.iType = RDH_RECTANGLES;
  pData->rdh.nCount = static_cast<DWORD>(rects.size());
  pData->rdh.nRgnSize = 0;
  pData->rdh.rcBound = {0, 0, cx, cy};
  memcpy(pData->Buffer, rects.data(), rects.size() * sizeof(RECT));
  return ::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), pData);
}

// ---- The frame

CKTFramePaintManager::FrameLayout CKTFramePaintManager::GetLayout(CKTOffice2007FrameHook* pHook) const {
  FrameLayout l{};
  HWND hWnd = pHook->GetFrameWindow();
  CRect rcWindow;
  ::GetWindowRect(hWnd, &rcWindow);
  CRect rcClient;
  ::GetClientRect(hWnd, &rcClient);
  // The client origin in screen coordinates gives the real border: with the window at 100 and the
  // client at 108, there are 8 border columns.
  POINT ptClient = {0, 0};
  ::ClientToScreen(hWnd, &ptClient);
  l.rcWindow = CRect(0, 0, rcWindow.Width(), rcWindow.Height());
  l.nBorderCols = ptClient.x - rcWindow.left;
  // What remains below the client area: a window bottom of 700, a client top of 130 and a client
  // height of 562 leave 8 rows.
  l.nBottom = rcWindow.bottom - (ptClient.y + rcClient.Height());
  l.nBorder = pHook->GetBorderWidth();
  l.nCaption = pHook->GetCaptionHeight();
  int nStatusBar = 0;
  // Zero stands for no status bar, and the drawing code tests for that value.
  l.nStatusBar = pHook->HasStatusBar(&nStatusBar) ? nStatusBar : 0;
  // Points into this object's own arrays, so the layout is meant for a single painting and must
  // not outlive the painter.
  l.pColors = pHook->IsActive() ? m_clrActiveBorder : m_clrInactiveBorder;
  return l;
}

// Works from the outside inwards and starts below the caption, which DrawFrame paints separately.
void CKTFramePaintManager::DrawBorders(CDC* pDC, CKTOffice2007FrameHook* pHook, const FrameLayout& l,
                                       BOOL bFlat) const {
  const int L = l.rcWindow.left, R = l.rcWindow.right, B = l.rcWindow.bottom;
  const int w = l.nBorderCols, hB = l.nBottom;
  const int y0 = l.rcWindow.top + l.nCaption;
  const int H1 = B - y0;
  // The inner columns stop one row above the status bar's height, while the outermost column runs
  // to the bottom. With a bottom of 600, a caption of 30 and a status bar of 22, the inner height
  // is 547 and the outer 570.
  const int H2 = l.nStatusBar ? B - l.nStatusBar - y0 - 1 : B - y0;
  const COLORREF* c = l.pColors;

  if (w > 0) {
    Fill(pDC, L, y0, 1, H1, c[0]);
    Fill(pDC, R - 1, y0, 1, H1, c[0]);
  }
  if (w > 1) {
    Fill(pDC, L + 1, y0, 1, H2, c[1]);
    Fill(pDC, R - 2, y0, 1, H2, c[1]);
  }
  // For a border of 8 columns, colours 0, 1 and 2 take one column each and colour 3 the remaining
  // five, next to the client area.
  if (!bFlat) {
    if (w > 2) {
      Fill(pDC, L + 2, y0, 1, H2, c[2]);
      Fill(pDC, R - 3, y0, 1, H2, c[2]);
    }
    if (w > 3) {
      Fill(pDC, L + 3, y0, w - 3, H2, c[3]);
      Fill(pDC, R - w, y0, w - 3, H2, c[3]);
    }
  } else if (w > 2) {
    // The flat frame turns the inner part round: of 8 columns, colour 2 fills the five from 2 to
    // 6, and colour 3 is a single line at column 7 beside the client area.
    Fill(pDC, L + 2, y0, w - 3, H2, c[2]);
    Fill(pDC, R - w + 1, y0, w - 3, H2, c[2]);
    Fill(pDC, L + w - 1, y0, 1, H2, c[3]);
    Fill(pDC, R - w, y0, 1, H2, c[3]);
  }

  const BOOL bMaximized = (::GetWindowLong(pHook->GetFrameWindow(), GWL_STYLE) & WS_MAXIMIZE) != 0;
  // Drawn after the columns, so it covers their lower ends. An active maximized window uses the
  // innermost colour here instead of the outline colour.
  Fill(pDC, L, B - 1, R - L, 1, pHook->IsActive() && bMaximized ? c[3] : c[0]);

  // The last row is already done and is left out. With 8 bottom rows the flat frame has a line in
  // the first and fills the next six; the other frame fills all seven in one colour.
  if (hB > 1) {
    if (bFlat) {
      Fill(pDC, L + w, B - hB, R - L - 2 * w, 1, c[3]);
      Fill(pDC, L + 1, B - hB + 1, R - L - 2, hB - 2, c[2]);
    } else {
      Fill(pDC, L + 1, B - hB, R - L - 2, hB - 1, c[3]);
    }
  }
}

void CKTFramePaintManager::DrawCaptionParts(CDC* pDC, CKTOffice2007FrameHook* pHook, const FrameLayout& l,
                                            CRect rcCaption) {
  // FromHandle may return a temporary object, so the pointer is used within this painting and not
  // stored.
  CWnd* pSite = CWnd::FromHandle(pHook->GetFrameWindow());
  CRect rcText(kTextLeft, rcCaption.top + l.nBorder, rcCaption.right, rcCaption.top + l.nCaption - kTextBottomInset);

  if (HICON hIcon = GetFrameSmallIcon(pSite)) {
    const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    // Centres the icon in the part of the caption below the border: a caption of 30, a border of 8
    // and an icon of 16 give (30 - 7 - 16 - 1) / 2 + 7 = 10.
    const int y = (l.nCaption - (l.nBorder - 1) - cy - 1) / 2 + l.nBorder - 1;
    const BOOL bRtl = IsDCRightToLeft(pDC);
    // In a mirrored DC the icon would be drawn reversed, so bitmap orientation is preserved for
    // this one call and the old layout put back at once.
    const DWORD dwLayout = bRtl ? ::GetLayout(pDC->GetSafeHdc()) : 0;
    if (bRtl) ::SetLayout(pDC->GetSafeHdc(), dwLayout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    ::DrawIconEx(pDC->GetSafeHdc(), kIconLeft, y, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
    if (bRtl) ::SetLayout(pDC->GetSafeHdc(), dwLayout);
    rcText.left = cx + kTextAfterIcon;
  }

  CKTControls* pButtons = pHook->GetCaptionButtons();
  const BOOL bActive = pHook->IsActive();
  for (int i = 0; pButtons && i < pButtons->GetCount(); ++i) {
    CKTControl* pButton = pButtons->GetAt(i);
    if (!pButton->IsVisible(0)) continue;
    const CRect rc = pButton->GetRect();
    // Passing "enabled and active" as one flag gives a disabled button the same look as the
    // buttons of an inactive window.
    DrawFrameCaptionButton(pDC, rc, pButton->GetID(), pButton->GetSelected(), pButton->GetPressed(),
                           pButton->GetEnabled() && bActive);
    // Taking the minimum ends the text at the leftmost visible button, whatever the order of the
    // buttons.
    rcText.right = std::min(rcText.right, rc.left);
  }
  rcText.right -= l.nBorderCols;
  DrawCaptionText(pDC, rcText, pSite, bActive);
}

// The order matters: borders first, then the caption, the strips beside the status bar, and last
// the bottom corners, which lie over the borders already painted.
void CKTFramePaintManager::DrawFrame(CDC* pDC, CKTOffice2007FrameHook* pHook) {
  if (!pDC || !pHook || !pHook->GetFrameWindow()) return;
  const FrameLayout l = GetLayout(pHook);
  const BOOL bFlat = m_nFlatFrame != 0;
  DrawBorders(pDC, pHook, l, bFlat);

  const int L = l.rcWindow.left, T = l.rcWindow.top, R = l.rcWindow.right, B = l.rcWindow.bottom;
  const int w = l.nBorderCols, hB = l.nBottom, capH = l.nCaption;
  const COLORREF* c = l.pColors;
  // Selects the frame in the caption and corner images, where the active look comes first.
  const int nState = pHook->IsActive() ? 0 : 1;
  const CRect rcCaption(L, T, R, T + capH);
  CKTResourceImage* pLeft = GetImage("FRAMETOPLEFT");
  CKTResourceImage* pRight = GetImage("FRAMETOPRIGHT");
  CKTResourceImage* pCenter = GetImage("FRAMETOPCENTER");

  if (pHook->IsFrameDrawingCaption()) {
    // Caption images, icon, buttons and text all go to this buffer DC rather than to pDC.
    CKTBufferDC dc(pDC->GetSafeHdc(), rcCaption);
    // A missing side image counts as zero wide, so the centre image extends into its place.
    const int nLeftWidth = pLeft ? pLeft->GetWidth() : 0;
    const int nRightWidth = pRight ? pRight->GetWidth() : 0;
    if (pLeft)
      pLeft->DrawImage(&dc, CRect(L, T, L + nLeftWidth, T + capH), pLeft->GetSource(nState, kFrameImageStates),
                       kCaptionMargins);
    if (pRight)
      pRight->DrawImage(&dc, CRect(R - nRightWidth, T, R, T + capH), pRight->GetSource(nState, kFrameImageStates),
                        kCaptionMargins);
    if (pCenter)
      pCenter->DrawImage(&dc, CRect(L + nLeftWidth, T, R - nRightWidth, T + capH),
                         pCenter->GetSource(nState, kFrameImageStates), kCaptionMargins);
    DrawCaptionParts(&dc, pHook, l, rcCaption);
    // Comes after the caption parts so that the line on the last caption row stays on top, between
    // the two side borders.
    if (bFlat) Fill(&dc, L + w, T + capH - 1, R - L - 2 * w, 1, c[3]);
  } else {
    // When the frame does not draw the caption itself, just its rim is painted: a strip as wide as
    // the border from the outer edge of each side image, and the top border rows of the centre
    // image. DrawRibbonCaption follows.
    if (pLeft) {
      CRect rcSrc = pLeft->GetSource(nState, kFrameImageStates);
      rcSrc.right = rcSrc.left + w;
      pLeft->DrawImage(pDC, CRect(L, T, L + w, T + capH), rcSrc, kCaptionMargins);
    }
    if (pRight) {
      CRect rcSrc = pRight->GetSource(nState, kFrameImageStates);
      rcSrc.left = rcSrc.right - w;
      pRight->DrawImage(pDC, CRect(R - w, T, R, T + capH), rcSrc, kCaptionMargins);
    }
    if (pCenter) {
      CRect rcSrc = pCenter->GetSource(nState, kFrameImageStates);
      // The source is cut to the border height too, so these rows keep their original scale
      // vertically.
      rcSrc.bottom = rcSrc.top + l.nBorder;
      pCenter->DrawImage(pDC, CRect(L + w, T, R - w, T + l.nBorder), rcSrc, CRect(0, 0, 0, 0));
    }
    pHook->DrawRibbonCaption(pDC);
  }

  const int sh = l.nStatusBar;
  if (sh > 0) {
    if (!bFlat) {
      CKTResourceImage* pLight = GetImage("STATUSBARLIGHT");
      CKTResourceImage* pDark = GetImage("STATUSBARDARK");
      // The strips begin one pixel inside the window edge to keep the outline column. Source and
      // target are both w - 1 wide, so the image is not stretched sideways.
      if (pLight)
        pLight->DrawImage(pDC, CRect(L + 1, B - sh - hB, L + w, B - hB), CRect(0, 0, w - 1, pLight->GetHeight()),
                          CRect(0, 0, 0, 0));
      if (pDark)
        pDark->DrawImage(pDC, CRect(R - w, B - sh - hB, R - 1, B - hB), CRect(0, 0, w - 1, pDark->GetHeight()),
                         CRect(0, 0, 0, 0));
    } else {
      // Fills down to one row below the strip's lower edge; the inner line is then drawn over the
      // fill and therefore has to follow it.
      pDC->FillSolidRect(CRect(L + 1, B - sh - hB, L + w, B - hB + 1), c[2]);
      pDC->FillSolidRect(CRect(R - w, B - sh - hB, R - 1, B - hB + 1), c[2]);
      if (hB > 1) {
        Fill(pDC, L + w - 1, B - sh - hB, 1, sh, c[3]);
        Fill(pDC, R - w, B - sh - hB, 1, sh, c[3]);
      }
    }
  }

  // The corner images belong to the rounded bottom that CalcFrameRegion cuts out, but the width
  // tested here is the measured border, not the one the hook reports.
  if ((sh > 0 || m_bAlwaysRoundBottom) && w > 3) {
    if (CKTResourceImage* pCorner = GetImage("FRAMEBOTTOMLEFT")) {
      // Each corner is drawn in its own size against the window's bottom edge, and the key colour
      // lets the borders show through.
      const CRect rcSrc = pCorner->GetSource(nState, kFrameImageStates);
      pCorner->DrawImageTransparentBlt(pDC, CRect(L, B - rcSrc.Height(), L + rcSrc.Width(), B), rcSrc,
                                       CRect(0, 0, 0, 0), kColorKey);
    }
    if (CKTResourceImage* pCorner = GetImage("FRAMEBOTTOMRIGHT")) {
      const CRect rcSrc = pCorner->GetSource(nState, kFrameImageStates);
      pCorner->DrawImageTransparentBlt(pDC, CRect(R - rcSrc.Width(), B - rcSrc.Height(), R, B), rcSrc,
                                       CRect(0, 0, 0, 0), kColorKey);
    }
  }
}

// ---- Caption buttons

void CKTFramePaintManager::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                  BOOL bActive) {
  // Glyph frames: 0 idle, 1 hot, 2 pressed, 3 inactive. A button that is held down while the mouse
  // is elsewhere falls back to frame 1.
  int nState = 0;
  if (!bActive)
    nState = 3;
  else if (bPressed)
    nState = bSelected ? 2 : 1;
  else
    nState = bSelected ? 1 : 0;
  // The size becomes part of the image name: a close button 30 wide looks for
  // "FRAMECAPTIONCLOSE23".
  const int nGlyphSize = rc.Width() >= kLargeGlyphWidth ? 23 : rc.Width() >= kMiddleGlyphWidth ? 17 : 13;
  const char* pszName = ButtonName(nId);

  // An idle button has no face, just its glyph on the caption. The second face frame needs both
  // states, as for the pressed glyph.
  if (bSelected || bPressed) {
    CString strFace;
    strFace.Format("FRAMECAPTION%sBUTTON", pszName);
    CKTResourceImage* pFace = GetImage(strFace);
    // A package may have a face of its own for a button; if not, the shared one serves.
    if (!pFace) pFace = GetImage("FRAMECAPTIONBUTTON");
    if (pFace)
      pFace->DrawImageTransparentBlt(pDC, rc, pFace->GetSource(bPressed && bSelected ? 1 : 0, kFaceStates),
                                     kFaceMargins, kColorKey);
  }

  CString strGlyph;
  strGlyph.Format("FRAMECAPTION%s%i", pszName, nGlyphSize);
  if (CKTResourceImage* pGlyph = GetImage(strGlyph)) {
    const CRect rcSrc = pGlyph->GetSource(nState, kGlyphStates);
    // The glyph is centred and keeps its own size.
    const CPoint pt((rc.left + rc.right - rcSrc.Width()) / 2, (rc.top + rc.bottom - rcSrc.Height()) / 2);
    pGlyph->DrawImageTransparentBlt(pDC, CRect(pt, rcSrc.Size()), rcSrc, CRect(0, 0, 0, 0), kColorKey);
  }
}

// ---- Caption text

void CKTFramePaintManager::DrawCaptionText(CDC* pDC, CRect rc, CWnd* pSite, BOOL bActive) {
  if (!pDC || !pSite) return;
  CString strText;
  GetWindowTextString(pSite->GetSafeHwnd(), strText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* pOldFont = pDC->SelectObject(&m_fontCaption);
  const COLORREF clrOldText = pDC->SetTextColor(bActive ? m_clrActiveCaptionText : m_clrInactiveCaptionText);

  BOOL bDrawn = FALSE;
  // Frames with this style show the document name before the application's title, which allows the
  // two parts to have different colours.
  if (pSite->GetStyle() & FWS_PREFIXTITLE) {
    CString strTitle;
    // The cast is valid only after IsFrameWnd has confirmed the type; for other windows the title
    // stays empty and the text is drawn in one piece.
    if (pSite->IsFrameWnd()) strTitle = static_cast<CFrameWnd*>(pSite)->GetTitle();
    const int nTitle = strTitle.GetLength(), nText = strText.GetLength();
    // The split depends on the text really ending in the title: "Notes - Editor" with the title
    // "Editor" gives the prefix "Notes - ". Text that was set differently is drawn whole.
    const BOOL bEndsWithTitle = nTitle > 0 && nText >= nTitle && strText.Right(nTitle) == strTitle;
    // Right-to-left windows are left out because the title's position is found by moving the left
    // edge past the prefix.
    if (bEndsWithTitle && !(pSite->GetExStyle() & WS_EX_LAYOUTRTL)) {
      const CString strPrefix = strText.Left(nText - nTitle);
      pDC->DrawText(strPrefix, rc, kCaptionTextFormat);
      SIZE sz = {0, 0};
      ::GetTextExtentPoint32A(pDC->GetSafeHdc(), strPrefix, strPrefix.GetLength(), &sz);
      // The full prefix width counts even if it was shortened with an ellipsis, so a long prefix
      // pushes the title out. With the left edge now at 150, a right edge of 160 still shows the
      // title and 155 does not.
      rc.left += sz.cx + kTitleGap;
      if (rc.left < rc.right - kTitleMinRoom) {
        // An inactive caption keeps a single colour for both parts.
        if (bActive) pDC->SetTextColor(m_clrActiveTitle);
        pDC->DrawText(strTitle, rc, kCaptionTextFormat);
      }
      // Set even if the title found no room, as the prefix is already on the caption and must not
      // be drawn over.
      bDrawn = TRUE;
    }
  }
  if (!bDrawn) pDC->DrawText(strText, rc, kCaptionTextFormat);

  // The font must be deselected before RefreshMetrics can replace it, and the caller gets its DC
  // back as it was.
  pDC->SetTextColor(clrOldText);
  pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldMode);
}

// ---- Icons

HICON CKTFramePaintManager::GetFrameSmallIcon(CWnd* pWnd) {
  // Asks the window first, then its class, then for a drag icon, and finally takes a system icon.
  // The handles belong to the window, the class or the system, so the caller must not destroy
  // them.
  if (!pWnd || !pWnd->GetSafeHwnd()) return nullptr;
  HWND hWnd = pWnd->GetSafeHwnd();
  const DWORD dwStyle = ::GetWindowLong(hWnd, GWL_STYLE);
  const DWORD dwExStyle = ::GetWindowLong(hWnd, GWL_EXSTYLE);
  // Tool windows and windows without a system menu show no icon, even if they have one set.
  if ((dwExStyle & WS_EX_TOOLWINDOW) || !(dwStyle & WS_SYSMENU)) return nullptr;
  if (HICON hIcon = reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_SMALL, 0))) return hIcon;
  if (HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCL_HICONSM))) return hIcon;
  // A dialog-like window without an icon of its own shows none instead of the default below.
  // WS_CAPTION includes WS_BORDER, so equality with WS_DLGFRAME means a dialog frame without that
  // border.
  if ((dwStyle & WS_CAPTION) == WS_DLGFRAME || (dwExStyle & WS_EX_DLGMODALFRAME)) return nullptr;
  DWORD_PTR dwResult = 0;
  // A timeout and an answer of zero are treated alike and lead to the system icon.
  if (::SendMessageTimeout(hWnd, WM_QUERYDRAGICON, 0, 0, SMTO_NORMAL, kDragIconTimeout, &dwResult) && dwResult)
    return reinterpret_cast<HICON>(dwResult);
  return ::LoadIcon(nullptr, IDI_WINLOGO);
}

// Unlike the small icon there is no style test and no default, so null is a normal result when
// neither the window nor its class has a large icon.
HICON CKTFramePaintManager::GetFrameLargeIcon(CWnd* pWnd) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return nullptr;
  HWND hWnd = pWnd->GetSafeHwnd();
  if (HICON hIcon = reinterpret_cast<HICON>(::SendMessage(hWnd, WM_GETICON, ICON_BIG, 0))) return hIcon;
  return reinterpret_cast<HICON>(::GetClassLongPtr(hWnd, GCL_HICON));
}
