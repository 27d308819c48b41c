// The schema's share of skinned frames: how wide the borders of a window
// are, and the painting of its non-client area from the WINDOW class: the
// left, right and bottom frame pieces, the caption with icon, caption
// buttons and title, or plain borders and edges for windows without a
// caption. The region cut from the frame images is in
// skin_schema_region.cpp.
#include <algorithm>
#include <vector>

#include "platform/gdi/color_contrast.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/mathapi.h"
#include "platform/user/user.h"
#include "toolkit/foundation/dc_wrappers.h"
#include "toolkit/skin/skin_api_hook.h"
#include "toolkit/skin/skin_class.h"
#include "toolkit/skin/skin_metrics.h"
#include "toolkit/skin/skin_object_frame.h"
#include "toolkit/skin/skin_schema.h"
#include "toolkit/skin/skin_vocabulary.h"

namespace {

// Caption-button states: normal, hot, pushed, disabled; +4 inactive.
constexpr int kButtonNormal = 1, kButtonHot = 2, kButtonPushed = 3, kButtonDisabled = 4, kInactiveOffset = 4;
// Frame states.
constexpr int kFrameActive = 1, kFrameInactive = 2;
// Gaps around the caption buttons and the icon.
constexpr int kButtonGap = 2;
// Used only on the icon's left; the title's rectangle starts right at the icon's far edge.
constexpr int kIconGap = 2;
// Room the buttons leave inside the caption, with and without a client
// edge.
constexpr int kButtonInset = 5;
// 7 is kButtonInset plus the 2 pixels of the client edge, which the top border also counts.
constexpr int kButtonInsetClientEdge = 7;
// Matches the two nested one-pixel rings that DrawClientEdge paints.
constexpr int kClientEdgeWidth = 2;

// Returns the function to call, hence the double parentheses at the call. The unpatched entry is
// preferred, and the export is looked up by name only when there is none.
BOOL (*PlatformAdjustWindowRectEx())(LPRECT, DWORD, BOOL, DWORD) {
  using Fn = BOOL (*)(LPRECT, DWORD, BOOL, DWORD);
  Fn fn = KTSkinUnpatched<Fn>(ktApiAdjustWindowRectEx);
  return fn ? fn : KTSkinOriginal<Fn>("USER32.DLL", "AdjustWindowRectEx");
}

bool IsTool(DWORD exStyle) { return (exStyle & WS_EX_TOOLWINDOW) != 0; }

}  // namespace

// ---- Borders ----

int CKTSkinManagerSchema::CalcBorderCount(DWORD style, DWORD exStyle) const {
  // Counts units from the outside in: 2 for a window edge or else 1 for a static edge, 1 for a
  // border or dialog frame, and the multiplier for a sizing frame. A captioned sizing window with
  // WS_EX_WINDOWEDGE and multiplier 1 has 2 + 1 + 1 = 4. The client edge is not counted; callers
  // add it themselves.
  int n = (exStyle & WS_EX_WINDOWEDGE) ? 2 : (exStyle & WS_EX_STATICEDGE) ? 1 : 0;
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) ++n;
  if (style & WS_THICKFRAME) n += m_pMetrics ? m_pMetrics->m_nBorderMultiplier : 1;
  return n;
}

RECT CKTSkinManagerSchema::CalcFrameBorders(DWORD style, DWORD exStyle) {
  CKTSkinManagerMetrics* m = m_pMetrics.get();
  const int caption = IsTool(exStyle) ? m->m_cySmallCaption : m->m_cyCaption;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be there; a plain non-zero
  // test would take a bordered window for a captioned one.
  const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  if (captioned && (style & WS_MAXIMIZE) && !(style & WS_CHILD)) {
    RECT rc = {0, 0, 100, 100};
    PlatformAdjustWindowRectEx()(&rc, style, FALSE, exStyle);
    // The rectangle starts at left 0, so the platform's answer of, say, -8 means a border of 8,
    // which is used on all four sides. The client edge is already in it, since exStyle was passed,
    // and this branch must not add it again.
    const int b = -rc.left;
    return RECT{b, caption + b, b, b};
  }
  RECT b = {0, captioned ? caption : 0, 0, 0};
  // With a caption of 22, 4 units of 1 pixel and a client edge of 2, the sides and bottom come to
  // 6 and the top to 22 + 4 + 2 = 28.
  const int n = CalcBorderCount(style, exStyle);
  b.left += n * m->m_cxBorder;
  b.right += n * m->m_cxBorder;
  b.top += n * m->m_cyBorder;
  b.bottom += n * m->m_cyBorder;
  if (exStyle & WS_EX_CLIENTEDGE) {
    b.left += m->m_cxEdge;
    b.right += m->m_cxEdge;
    b.top += m->m_cyEdge;
    b.bottom += m->m_cyEdge;
  }
  return b;
}

RECT CKTSkinManagerSchema::CalcWindowBorders(HWND hwnd) {
  return CalcFrameBorders((DWORD)GetWindowLongA(hwnd, GWL_STYLE), (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE));
}

// ---- Bands and edges ----

void CKTSkinManagerSchema::FillFrameBands(CDC* pDC, const RECT& rc, int width, COLORREF color) {
  // The bands run round like a pinwheel, each leaving one corner to its neighbour, so no pixel is
  // filled twice. In a 10 by 10 square with width 2, the top band covers columns 0 to 7 and the
  // right band takes columns 8 and 9 from row 0 to row 7.
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  pDC->FillSolidRect(rc.left, rc.top, w - width, width, color);
  pDC->FillSolidRect(rc.left, rc.top + width, width, h - width, color);
  pDC->FillSolidRect(rc.right - width, rc.top, width, h - width, color);
  pDC->FillSolidRect(rc.left + width, rc.bottom - width, w - width, width, color);
}

void CKTSkinManagerSchema::FillFrameBandsBrush(CDC* pDC, const RECT& rc, int width, HBRUSH brush) {
  // The same pinwheel as FillFrameBands, given as edges because FillRect takes a rectangle rather
  // than sizes. The brush stays the caller's.
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  const RECT bands[] = {{rc.left, rc.top, rc.left + w - width, rc.top + width},
                        {rc.left, rc.top + width, rc.left + width, rc.top + h},
                        {rc.right - width, rc.top, rc.right, rc.top + h - width},
                        {rc.left + width, rc.bottom - width, rc.right, rc.bottom}};
  for (const RECT& band : bands) ::FillRect(pDC->GetSafeHdc(), &band, brush);
}

void CKTSkinManagerSchema::DrawClientEdge(CDC* pDC, const RECT& rc, HWND hwnd, CKTSkinObjectFrame* frame) {
  // The window's own class name picks the edge: where the scheme has a class of that name with a
  // border fill, its colours are used. Names too long for the buffer are cut and then simply find
  // no such class unless the cut name is one.
  char className[64] = {};
  GetClassNameA(hwnd, className, sizeof className - 1);
  CKTSkinManagerClass* own = GetSkinClass(className);
  if (own && own->GetThemeEnumValue(0, 0, TMT_BGTYPE, ktSkinBackgroundImage) == ktSkinBackgroundBorderFill) {
    // A border-fill class without a border colour draws its edge in the
    // window-frame colour.
    pDC->Draw3dRect(&rc, own->GetThemeColor(0, 0, TMT_BORDERCOLOR, GetMetricsColor(COLOR_WINDOWFRAME)),
                    own->GetThemeColor(0, 0, TMT_BORDERCOLOR, GetMetricsColor(COLOR_WINDOWFRAME)));
    // The inner ring takes the client's background, so the edge looks one pixel wide yet still
    // fills the two pixels set aside for it.
    RECT inner = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    FillFrameBandsBrush(pDC, inner, 1, frame ? frame->GetClientBrush(pDC) : m_pMetrics->GetBrush(COLOR_WINDOW));
    return;
  }
  CKTSkinManagerMetrics* m = m_pMetrics.get();
  // Draw3dRect takes the top-left colour first; dark above and light below makes the edge look
  // sunken.
  pDC->Draw3dRect(&rc, m->m_clrShadow, m->m_clrHighlight);
  RECT inner = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  pDC->Draw3dRect(&inner, m->m_clrDarkShadow, m->m_clrLight);
}

// Works inwards on its own copy of rc, each step painting a ring and shrinking the rectangle for
// the next. The order and widths have to follow CalcBorderCount, or the painting and the space
// reserved for it would drift apart.
void CKTSkinManagerSchema::DrawFrameBorders(CDC* pDC, RECT rc, HWND hwnd) {
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE), ex = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
  // BF_ADJUST shrinks rc by what was drawn: 2 pixels for the raised edge, 1 for the sunken outer
  // one, the same numbers CalcBorderCount uses.
  if (ex & WS_EX_WINDOWEDGE)
    ::DrawEdge(pDC->GetSafeHdc(), &rc, EDGE_RAISED, BF_RECT | BF_ADJUST);
  else if (ex & WS_EX_STATICEDGE)
    ::DrawEdge(pDC->GetSafeHdc(), &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (ex & WS_EX_DLGMODALFRAME)) {
    // Only a plain WS_BORDER window without any edge style gets the window-frame colour; the
    // others blend into the face colour.
    const bool face = (ex & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) ||
                      (style & WS_DLGFRAME);
    const COLORREF c = GetMetricsColor(face ? COLOR_3DFACE : COLOR_WINDOWFRAME);
    pDC->Draw3dRect(&rc, c, c);
    InflateRect(&rc, -1, -1);
  }
  if (style & WS_THICKFRAME) {
    const int width = m_pMetrics->m_nBorderMultiplier;
    FillFrameBands(pDC, rc, width, GetMetricsColor(COLOR_3DFACE));
    InflateRect(&rc, -width, -width);
  }
  if (ex & WS_EX_CLIENTEDGE) {
    CKTSkinManager* manager = m_pManager;
    // The frame object supplies the client brush. A window without one passes null, and
    // DrawClientEdge falls back to the system window brush.
    CKTSkinObject* object = manager ? manager->Lookup(hwnd) : nullptr;
    DrawClientEdge(pDC, rc, hwnd, object ? object->AsFrame() : nullptr);
  }
}

// ---- The icon ----

HICON CKTSkinManagerSchema::GetWindowIcon(HWND hwnd, BOOL small) {
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE), ex = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
  // A caption shows no icon on tool windows or on windows without a system menu; with small FALSE
  // this test is skipped and the search goes on.
  if (small && (IsTool(ex) || !(style & WS_SYSMENU))) return nullptr;
  // The window's small icon is asked for first, then its large one, then its class's small one.
  // The handle is only borrowed, so callers must not destroy it.
  HICON icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
  if (icon) return icon;
  // Dialog-style windows without an icon of their own show none, instead of going on to the
  // default below.
  if (((style & WS_DLGFRAME) && !(style & WS_BORDER)) || (ex & WS_EX_DLGMODALFRAME)) return nullptr;
  DWORD_PTR answer = 0;
  // The wait is limited to 100 milliseconds, so a window slow to answer this message delays the
  // painting no longer than that before the stock icon is used.
  if (SendMessageTimeoutA(hwnd, WM_QUERYDRAGICON, 0, 0, SMTO_NORMAL, 100, &answer) && answer)
    return reinterpret_cast<HICON>(answer);
  return LoadIconA(nullptr, IDI_WINLOGO);
}

// ---- Caption buttons ----

CSize CKTSkinManagerSchema::GetCaptionButtonSize(CKTSkinObjectFrame* frame, int h) {
  // The close button in its normal state is the measure for all the buttons. Whenever it has no
  // usable image, the buttons are squares of side h.
  CKTSkinManagerClass* window = m_pManager ? m_pManager->GetSkinClass(frame, "WINDOW") : GetSkinClass("WINDOW");
  if (!window || window->GetThemeEnumValue(WP_CLOSEBUTTON, 1, TMT_BGTYPE, ktSkinBackgroundImage) !=
                     ktSkinBackgroundImage)
    return CSize(h, h);
  const CString file = window->GetBackgroundImageFile(WP_CLOSEBUTTON, 1);
  CKTSkinImage* image = file.IsEmpty() ? nullptr : window->GetImage(file);
  if (!image) return CSize(h, h);
  const CSize f = window->GetFrameSize(image, WP_CLOSEBUTTON, 1);
  // The height is the divisor below.
  if (f.cy <= 0) return CSize(h, h);
  // Scales the image frame to height h and stretches wide ones a little more. A 32 by 20 frame at
  // h 15 gives 24 + 2 = 26; a square frame gets no extra and stays h wide.
  return CSize(MulDiv(f.cx, h, f.cy) + MulDiv(f.cx - f.cy, 4, f.cy), h);
}

void CKTSkinManagerSchema::DrawCaptionButton(CDC* pDC, CKTSkinObjectFrame* frame, CKTSkinManagerClass* window,
                                             int index) {
  // The index must lie within the frame's button list; it is not checked here.
  CKTSkinObjectFrame::CCaptionButton* button = frame->GetCaptionButtons()[(size_t)index].get();
  int state = kButtonNormal;
  // Disabled wins over everything. A button looks pushed only while the pointer is still on it, so
  // dragging off shows it as normal, and while one button is held no other lights up as hot.
  if (!button->m_bEnabled)
    state = kButtonDisabled;
  else if (frame->GetPressedButton() == button && frame->GetHotButton() == button)
    state = kButtonPushed;
  else if (frame->GetHotButton() == button && !frame->GetPressedButton())
    state = kButtonHot;
  // The inactive states follow the four active ones in the same order, so a pushed button in an
  // inactive window is 3 + 4 = 7.
  if (!frame->IsActive()) state += kInactiveOffset;
  // Drawn by the schema the class belongs to, as the manager chose the class for this frame.
  window->GetSchema()->DrawThemeBackground(pDC, window, button->m_nPart, state, &button->m_rc);
}

// Places the buttons from right to left in window coordinates, the first in the list outermost,
// and stores each rectangle in its button. With a null pDC it only lays them out and returns the
// limit.
int CKTSkinManagerSchema::LayoutCaptionButtons(CDC* pDC, CKTSkinObjectFrame* frame) {
  const HWND hwnd = frame->m_hWnd;
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE), ex = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
  CRect wr;
  GetWindowRect(hwnd, &wr);
  const int W = wr.Width();
  const CRect& B = frame->GetBorders();
  const int n = CalcBorderCount(style, ex);
  CKTSkinManagerMetrics* m = m_pMetrics.get();
  int pad = (ex & (WS_EX_WINDOWEDGE | WS_EX_STATICEDGE)) ? 1 : 0;
  if (style & WS_THICKFRAME) pad += (m->m_nBorderMultiplier + 1) / 2;
  // With a top border of 26, 4 units of 1 pixel and square buttons, h is 26 - 4 - 5 = 17. A window
  // edge and multiplier 1 give pad 2, so the button runs from (26 - 17) / 2 + 2 = 6 to 23.
  int h = B.top - n * m->m_cxBorder - kButtonInset;
  if (ex & WS_EX_CLIENTEDGE) {
    h = B.top - n * m->m_cxBorder - kButtonInsetClientEdge;
    // The client edge makes the top border 2 higher, so centring alone would move the button down
    // by 1. With 28, h is again 17 and the top is 5 + 1 = 6, the same place as without the edge.
    --pad;
  }
  const CSize size = IsTool(ex) ? CSize(h, h) : GetCaptionButtonSize(frame, h);
  CRect rc;
  rc.top = (B.top - size.cy) / 2 + pad;
  rc.bottom = rc.top + size.cy;
  rc.right = W - n * m->m_cxBorder - kButtonGap;
  rc.left = rc.right - size.cx;
  // The answer for a frame without buttons: the title may run up to the border.
  int limit = W - n * m->m_cxBorder;
  CKTSkinManagerClass* window = m_pManager ? m_pManager->GetSkinClass(frame, "WINDOW") : GetSkinClass("WINDOW");
  const auto& buttons = frame->GetCaptionButtons();
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttons[i]->m_rc = rc;
    if (pDC && window) DrawCaptionButton(pDC, frame, window, (int)i);
    limit = rc.left;
    // One button width plus the gap. In a window 300 wide with 17-pixel buttons the left edges are
    // 277, 258 and 239, and the limit returned is 239.
    rc.OffsetRect(-(size.cx + kButtonGap), 0);
  }
  return limit;
}

// ---- The title's colour ----

COLORREF CKTSkinManagerSchema::ReadableCaptionTextColor(CDC* pDC, CKTSkinManagerClass* windowClass, int part,
                                                        BOOL active, const RECT& text) {
  const int state = active ? kFrameActive : kFrameInactive;
  const COLORREF own = windowClass->GetThemeColor(
      part, state, TMT_TEXTCOLOR, GetMetricsColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  // A light scheme's inactive caption is often paler than its title: the
  // scheme's other text colours are asked in turn.
  const COLORREF other = GetMetricsColor(active ? COLOR_INACTIVECAPTIONTEXT : COLOR_CAPTIONTEXT);
  const COLORREF windowText = GetMetricsColor(COLOR_WINDOWTEXT), buttonText = GetMetricsColor(COLOR_BTNTEXT);

  // The faces under the title's line, down its first, middle and last
  // columns: the caption's gradient runs down, its corners across.
  TEXTMETRIC tm{};
  // The metrics are those of the font selected in pDC, so the title's font has to be selected
  // before the call, and the caption already painted.
  pDC->GetTextMetrics(&tm);
  // Repeats the vertical centring of DT_VCENTER: in a text rectangle from 4 to 26 a 16-pixel font
  // covers rows 7 to 22. A font taller than the rectangle is cut to it, so nothing outside is
  // sampled.
  const int top = std::max<int>(text.top, text.top + (text.bottom - text.top - tm.tmHeight) / 2);
  const int bottom = std::min<int>(text.bottom, top + tm.tmHeight);
  std::vector<COLORREF> faces;
  // The buttons can leave the title no room; then there are no columns to sample.
  if (text.right > text.left) {
    for (int x : {(int)text.left, (int)(text.left + text.right) / 2, (int)text.right - 1})
      for (int y = top; y < bottom; ++y) {
        const COLORREF face = pDC->GetPixel(x, y);
        // GetPixel gives CLR_INVALID outside the clipping region. Each colour is kept once, which
        // keeps the list short on flat captions.
        if (face != CLR_INVALID && std::find(faces.begin(), faces.end(), face) == faces.end())
          faces.push_back(face);
      }
  }
  // With nothing to compare against, the scheme's own colour stands.
  if (faces.empty()) return own;
  return platform::ReadableColor({own, other, windowText, buttonText}, faces.data(), (int)faces.size());
}

// ---- The whole frame ----

void CKTSkinManagerSchema::DrawThemeFrame(CDC* pDC, CKTSkinObjectFrame* frame) {
  const HWND hwnd = frame->m_hWnd;
  const DWORD style = (DWORD)GetWindowLongA(hwnd, GWL_STYLE), ex = (DWORD)GetWindowLongA(hwnd, GWL_EXSTYLE);
  CRect wr;
  GetWindowRect(hwnd, &wr);
  const int W = wr.Width(), H = wr.Height();
  // Windows without a full caption get plain borders and edges, and no image pieces, icon or
  // title.
  if ((style & WS_CAPTION) != WS_CAPTION) {
    DrawFrameBorders(pDC, RECT{0, 0, W, H}, hwnd);
    return;
  }
  CRect B = frame->GetBorders();
  // The stored borders include the client edge. It is painted first and then taken off B, so the
  // frame pieces end where it begins: with a left border of 6 the piece covers columns 0 to 3 and
  // the edge columns 4 and 5.
  if (ex & WS_EX_CLIENTEDGE) {
    DrawClientEdge(pDC, RECT{B.left - kClientEdgeWidth, B.top - kClientEdgeWidth, W - B.right + kClientEdgeWidth,
                             H - B.bottom + kClientEdgeWidth},
                   hwnd, frame);
    B.left -= kClientEdgeWidth;
    B.top -= kClientEdgeWidth;
    B.right -= kClientEdgeWidth;
    B.bottom -= kClientEdgeWidth;
  }
  CKTSkinManagerClass* window = m_pManager ? m_pManager->GetSkinClass(frame, "WINDOW") : GetSkinClass("WINDOW");
  if (!window) return;
  const bool tool = IsTool(ex);
  const int state = frame->IsActive() ? kFrameActive : kFrameInactive;
  // The side pieces run between the caption and the bottom piece, which takes the full width and
  // with it both lower corners.
  const RECT left = {0, B.top, B.left, H - B.bottom};
  const RECT right = {W - B.right, B.top, W, H - B.bottom};
  const RECT bottom = {0, H - B.bottom, W, H};
  DrawThemeBackground(pDC, window, tool ? WP_SMALLFRAMELEFT : WP_FRAMELEFT, state, &left);
  DrawThemeBackground(pDC, window, tool ? WP_SMALLFRAMERIGHT : WP_FRAMERIGHT, state, &right);
  DrawThemeBackground(pDC, window, tool ? WP_SMALLFRAMEBOTTOM : WP_FRAMEBOTTOM, state, &bottom);

  // Held until the function returns. std::mutex is not recursive, so nothing called from here on
  // may take this lock again on the same thread.
  std::lock_guard<std::mutex> lock(m_frameLock);
  const CRect caption(0, 0, W, B.top);
  // The caption is put together off screen, and ReadableCaptionTextColor reads its pixels back
  // from this buffer. Declared after the lock, the buffer is destroyed before the lock is let go.
  CKTBufferDC buffer(pDC->GetSafeHdc(), caption);
  // The tool window's small caption wins over the maximised one, and that over the minimised one.
  const int part = tool ? WP_SMALLCAPTION : (style & WS_MAXIMIZE) ? WP_MAXCAPTION
                                          : (style & WS_MINIMIZE) ? WP_MINCAPTION
                                                                  : WP_CAPTION;
  DrawThemeBackground(&buffer, window, part, state, &caption);

  CKTSkinManagerMetrics* m = m_pMetrics.get();
  // The rows above the area in which icon and title are centred. With 4 units of 1 pixel c is 3,
  // and a 16-pixel icon under a top border of 26 starts at (26 - 3 - 16) / 2 + 3 = 6.
  const int c = CalcBorderCount(style, ex) - m->m_cyBorder;
  int titleLeft = B.left;
  if (HICON icon = GetWindowIcon(hwnd, TRUE)) {
    const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
    const DWORD layout = GetLayout(buffer.GetSafeHdc());
    // In a right-to-left window the device context is mirrored and would flip the icon's picture
    // too. The flag keeps its orientation, and the old layout is put back so the buttons and title
    // are drawn as usual.
    if (layout & LAYOUT_RTL) SetLayout(buffer.GetSafeHdc(), layout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    DrawIconEx(buffer.GetSafeHdc(), B.left + kIconGap, (B.top - c - cy) / 2 + c, icon, cx, cy, 0, nullptr, DI_NORMAL);
    if (layout & LAYOUT_RTL) SetLayout(buffer.GetSafeHdc(), layout);
    titleLeft = B.left + kIconGap + cx;
  }
  // The buttons come before the title, since their left end is where the text has to stop.
  const int titleRight = LayoutCaptionButtons(&buffer, frame);

  const int length = GetWindowTextLengthA(hwnd);
  CString title;
  if (length > 0) {
    GetWindowTextA(hwnd, title.GetBuffer(length + 1), length + 1);
    // The reported length may be more than the text really has, so the string is measured again up
    // to its terminator.
    title.ReleaseBuffer();
  }
  CFont* font = tool ? &m->m_fntSmallCaption : &m->m_fntCaption;
  // If the metrics have no font yet, the buffer's current one is used and there is nothing to
  // restore at the end.
  CFont* oldFont = font->GetSafeHandle() ? buffer.SelectObject(font) : nullptr;
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (ex & WS_EX_RIGHT) format |= DT_RIGHT;
  if (ex & WS_EX_RTLREADING) format |= DT_RTLREADING;
  const RECT text = {titleLeft, c + 1, titleRight, B.top};
  // Maximised and minimised windows take their text settings from the normal caption, although
  // their background came from a part of its own.
  const int textPart = tool ? WP_SMALLCAPTION : WP_CAPTION;
  window->DrawThemeText(&buffer, textPart, state, title, format, &text,
                        ReadableCaptionTextColor(&buffer, window, textPart, frame->IsActive(), text));
  // The font belongs to the metrics; it must not stay selected in the buffer when that goes away.
  if (oldFont) buffer.SelectObject(oldFont);
}
