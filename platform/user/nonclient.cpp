// The default non-client area in the classic look: the frame widths behind
// AdjustWindowRectEx and WM_NCCALCSIZE, hit-testing with every HT code, and
// the painting of borders, the caption with its icon and buttons, the menu
// bar's strip, the client edge and the window scroll bars.
#include "platform/base/codepage.h"
#include "platform/gdi/color_contrast.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/replaceable.h"
#include "platform/user/core.h"
#include "platform/user/menubar.h"
#include "platform/user/nonclient.h"
#include "platform/user/scroll_internal.h"

namespace platform::user {
namespace {

// WS_DLGFRAME without WS_BORDER overrides the sizing frame. With both bits (a caption) or neither,
// WS_THICKFRAME decides.
bool HasThickFrame(DWORD style, DWORD) {
  return (style & WS_THICKFRAME) && (style & (WS_DLGFRAME | WS_BORDER)) != WS_DLGFRAME;
}

// The width of the outer frame, the same on every side.
int OuterFrame(DWORD style, DWORD exStyle) {
  // If SM_CXFRAME is 4 and SM_CXDLGFRAME is 3, a captioned sizable window gets 2 + 1 + 1 = 4, and
  // a plain WS_BORDER window gets 1.
  int adjust = 0;
  if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    adjust = 1;
  else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
    adjust = 2;
  if (style & WS_THICKFRAME) adjust += Metric(SM_CXFRAME) - Metric(SM_CXDLGFRAME);
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) adjust++;
  return adjust;
}

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Either one alone is only a frame and gives
// height 0.
int CaptionHeight(DWORD style, DWORD exStyle) {
  if ((style & WS_CAPTION) != WS_CAPTION) return 0;
  return (exStyle & WS_EX_TOOLWINDOW) ? Metric(SM_CYSMCAPTION) : Metric(SM_CYCAPTION);
}

}  // namespace

bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Works inwards from the window's outer edge, in coordinates relative to its top left corner.
// Parts the styles don't ask for keep an all-zero rectangle, which painting and hit-testing read
// as absent. Without menuWnd, the menu bar is taken to be one SM_CYMENU high.
NcLayout ComputeNcLayout(DWORD style, DWORD exStyle, int width, int height, bool hasMenu, HWND menuWnd) {
  NcLayout l{};
  int b = OuterFrame(style, exStyle);
  l.border = b;
  int top = b;
  int cap = CaptionHeight(style, exStyle);
  if (cap) {
    // The rectangle is one row shorter than the caption height, and that row holds the line under
    // the caption. With b = 4 and cap = 19, the caption covers rows 4 to 21, the line is row 22
    // and the next part starts at 23.
    l.caption = RECT{b, b, width - b, b + cap - 1};
    top += cap;
    bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
    int bw = (tool ? Metric(SM_CXSMSIZE) : Metric(SM_CXSIZE)) - 2;
    int bh = (tool ? Metric(SM_CYSMSIZE) : Metric(SM_CYSIZE)) - 4;
    int y = l.caption.top + 2;
    // x is the right edge of the next free place, and the buttons are laid out from right to left.
    // With bw = 16 and x = 194, close spans 178 to 194, max 160 to 176 and min 144 to 160, which
    // leaves x = 142 as the end of the text.
    int x = l.caption.right - 2;
    if (style & WS_SYSMENU) {
      l.close = RECT{x - bw, y, x, y + bh};
      x -= bw + 2;
      // Either box style reserves room for both buttons, and the one without its style is painted
      // inactive. The help button gets a place only when this pair is not shown.
      if (!tool && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
        l.max = RECT{x - bw, y, x, y + bh};
        x -= bw;
        l.min = RECT{x - bw, y, x, y + bh};
        x -= bw + 2;
      } else if (exStyle & WS_EX_CONTEXTHELP) {
        l.help = RECT{x - bw, y, x, y + bh};
        x -= bw + 2;
      }
      if (!tool) l.icon = RECT{l.caption.left + 2, l.caption.top + 1, l.caption.left + 2 + Metric(SM_CXSMICON),
                                l.caption.top + 1 + Metric(SM_CYSMICON)};
    }
    // A zero icon.right means no icon was placed, so the text starts at the caption's left edge.
    l.text = RECT{l.icon.right ? l.icon.right + 2 : l.caption.left + 2, l.caption.top, x, l.caption.bottom};
  }
  if (hasMenu && !(style & WS_CHILD)) {
    int menuHeight = menuWnd ? MenuBarHeight(menuWnd, b, top, width - 2 * b) : Metric(SM_CYMENU);
    l.menu = RECT{b, top, width - b, top + menuHeight - 1};
    top += menuHeight;
  }
  RECT c{b, top, width - b, height - b};
  if (exStyle & WS_EX_CLIENTEDGE) {
    // Stored before the inset, because the edge is drawn inside the outer bounds of this area.
    l.clientEdge = c;
    InflateRect(&c, -Metric(SM_CXEDGE), -Metric(SM_CYEDGE));
  }
  if (style & WS_VSCROLL) {
    // The vertical bar takes its strip first, so the horizontal bar spans only the remaining
    // width. With an area of 200 by 100 and 16-pixel bars, the horizontal bar is 184 wide, the
    // vertical one is cut to 84 high, and the 16 by 16 corner becomes the size box.
    l.vscroll = RECT{c.right - Metric(SM_CXVSCROLL), c.top, c.right, c.bottom};
    c.right -= Metric(SM_CXVSCROLL);
  }
  if (style & WS_HSCROLL) {
    l.hscroll = RECT{c.left, c.bottom - Metric(SM_CYHSCROLL), c.right, c.bottom};
    c.bottom -= Metric(SM_CYHSCROLL);
    if (style & WS_VSCROLL) {
      l.vscroll.bottom = c.bottom;
      l.sizeBox = RECT{c.right, c.bottom, c.right + Metric(SM_CXVSCROLL), c.bottom + Metric(SM_CYHSCROLL)};
    }
  }
  // A window too small for its frame gets an empty client area instead of one with a negative
  // size.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  l.client = c;
  return l;
}

// Has no window to measure, so a menu bar counts as a single row here.
RECT DefaultClientRect(DWORD style, DWORD exStyle, const RECT& window, bool hasMenu) {
  return DefaultClientRectFor(nullptr, style, exStyle, window, hasMenu);
}

// The result is in the same coordinates as the window rectangle passed in. A minimized window has
// an empty client area at its top left corner.
RECT DefaultClientRectFor(HWND hwnd, DWORD style, DWORD exStyle, const RECT& window, bool hasMenu) {
  if (style & WS_MINIMIZE) return RECT{window.left, window.top, window.left, window.top};
  NcLayout l = ComputeNcLayout(style, exStyle, window.right - window.left, window.bottom - window.top, hasMenu, hwnd);
  RECT c = l.client;
  OffsetRect(&c, window.left, window.top);
  return c;
}

// The right and bottom edges lie outside, so adjoining rectangles never both claim a pixel.
static bool In(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Takes a screen point and tests it against the same layout that painting uses, so a change in
// ComputeNcLayout moves both together. The order of the tests matters: client area first, then the
// outer frame, then the parts inside it.
LRESULT NcHitTest(HWND hwnd, POINT pt) {
  DWORD style, exStyle;
  RECT wr;
  bool hasMenu;
  {
    // The fields are copied under the lock and the window pointer is not used after it. The layout
    // is computed with the lock released.
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return HTNOWHERE;
    style = w->style;
    exStyle = w->exStyle;
    wr = ScreenWindowRect(w);
    // For a window that is not a child, a nonzero id means it has a menu.
    hasMenu = !w->IsChild() && w->id != 0;
  }
  if (!In(wr, pt.x, pt.y)) return HTNOWHERE;
  // The whole of a minimized window acts as its caption.
  if (style & WS_MINIMIZE) return HTCAPTION;
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  int x = pt.x - wr.left, y = pt.y - wr.top;
  NcLayout l = ComputeNcLayout(style, exStyle, W, H, hasMenu, hwnd);
  if (In(l.client, x, y)) return HTCLIENT;
  int b = l.border;
  if (x < b || y < b || x >= W - b || y >= H - b) {
    // Without a sizing frame, or when maximized, the edges offer no sizing direction.
    if (!HasThickFrame(style, exStyle) || (style & WS_MAXIMIZE)) return HTBORDER;
    // The corners reach along the edges beyond the frame's own width. With cx = 18 + 4 = 22, a
    // point on the top edge less than 22 pixels from the left is HTTOPLEFT.
    int cx = Metric(SM_CXSIZE) + Metric(SM_CXFRAME), cy = Metric(SM_CYSIZE) + Metric(SM_CYFRAME);
    bool left = x < b, right = x >= W - b, top = y < b, bottom = y >= H - b;
    if (top) return x < cx ? HTTOPLEFT : x >= W - cx ? HTTOPRIGHT : HTTOP;
    if (bottom) return x < cx ? HTBOTTOMLEFT : x >= W - cx ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return y < cy ? HTTOPLEFT : y >= H - cy ? HTBOTTOMLEFT : HTLEFT;
    if (right) return y < cy ? HTTOPRIGHT : y >= H - cy ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // The second test also takes in the row at caption.bottom, which In leaves out, so the line
  // under the caption still counts as caption. A zero bottom means there is no caption.
  if (In(l.caption, x, y) || (l.caption.bottom && y >= l.caption.top && y <= l.caption.bottom && x >= l.caption.left &&
                              x < l.caption.right)) {
    if (In(l.close, x, y)) return HTCLOSE;
    if (In(l.max, x, y)) return HTMAXBUTTON;
    if (In(l.min, x, y)) return HTMINBUTTON;
    if (In(l.help, x, y)) return HTHELP;
    // Covers the icon and the margin around it, up to where the text starts.
    if ((style & WS_SYSMENU) && x < l.text.left) return HTSYSMENU;
    return HTCAPTION;
  }
  if (In(l.menu, x, y)) return HTMENU;
  if (In(l.vscroll, x, y)) return HTVSCROLL;
  if (In(l.hscroll, x, y)) return HTHSCROLL;
  if (In(l.sizeBox, x, y)) {
    if (HasThickFrame(style, exStyle) && !(style & WS_CHILD)) return HTBOTTOMRIGHT;
    return HTGROWBOX;
  }
  // Reached by what no part claims, such as the client edge or the last row of the menu bar's
  // height.
  return HTBORDER;
}

namespace {

// Asks the window first, then falls back to the class's small icon and its large one. The result
// may be null, and the caller then draws no icon.
HICON SmallIcon(HWND hwnd) {
  HICON ic = reinterpret_cast<HICON>(SendW(hwnd, WM_GETICON, ICON_SMALL2, 0));
  if (!ic) ic = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
  if (!ic) ic = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
  return ic;
}

// Text readable on both ends of a caption's gradient: the system's caption
// text colour where it reads well enough there, else black or white, which
// ever reads better on the weaker end.
COLORREF ReadableCaptionText(COLORREF text, COLORREF from, COLORREF to) {
  const COLORREF ends[] = {from, to};
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  // The colour is kept only if its contrast at the weaker end reaches the limit, so a good
  // contrast at one end cannot hide a poor one at the other.
  if (LeastContrast(text, ends, 2) >= kReadableContrast) return text;
  return LeastContrast(black, ends, 2) >= LeastContrast(white, ends, 2) ? black : white;
}

}  // namespace

// Draws in window coordinates, so dc must have its origin at the window's top left corner. It does
// not clip out the client area itself; NcPaint does that before calling it. The active flag
// selects the border and caption colours.
void NcPaintWith(HWND hwnd, HDC dc, bool active) {
  DWORD style, exStyle;
  RECT wr;
  bool hasMenu, maximized;
  std::u16string text;
  {
    UserGuard g(UserLock());
    Wnd* w = PeekWnd(hwnd);
    if (!w) return;
    style = w->style;
    exStyle = w->exStyle;
    wr = ScreenWindowRect(w);
    hasMenu = !w->IsChild() && w->id != 0;
    text = w->text;
    maximized = (style & WS_MAXIMIZE) != 0;
  }
  int W = wr.right - wr.left, H = wr.bottom - wr.top;
  NcLayout l = ComputeNcLayout(style, exStyle, W, H, hasMenu, hwnd);
  RECT r{0, 0, W, H};
  // Borders.
  if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE) {
    // BF_ADJUST shrinks r to the inside of the edge, so whatever is drawn next starts there.
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  } else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME))) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has used two pixels of the border, and the rest is filled with rings one
    // pixel wide.
    int rest = l.border - 2;
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
      // The inner ring is the face colour; the sizing ring between takes the border colour.
      int sizing = (style & WS_THICKFRAME) ? Metric(SM_CXFRAME) - Metric(SM_CXDLGFRAME) : 0;
      // The outer rings are the sizing ones. With border 4, SM_CXFRAME 4 and SM_CXDLGFRAME 3, rest
      // is 2 and sizing is 1: ring 0 takes the border colour and ring 1 the face colour.
      for (int i = 0; i < rest; ++i) {
        HBRUSH b = GetSysColorBrush(i < sizing ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_BTNFACE);
        FrameRect(dc, &r, b);
        InflateRect(&r, -1, -1);
      }
    } else {
      for (int i = 0; i < rest; ++i) {
        FrameRect(dc, &r, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        InflateRect(&r, -1, -1);
      }
    }
  } else if (style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  // Caption.
  if (l.caption.bottom > l.caption.top) {
    RECT c = l.caption;
    TRIVERTEX v[2] = {};
    COLORREF a = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF b = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    v[0].x = c.left;
    v[0].y = c.top;
    // TRIVERTEX channels have 16 bits, so the 8-bit value goes into the high byte: 0xFF becomes
    // 0xFF00.
    v[0].Red = static_cast<COLOR16>(GetRValue(a) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(a) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(a) << 8);
    v[1].x = c.right;
    v[1].y = c.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(b) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(b) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(b) << 8);
    // Indices into v: the two vertices are opposite corners of the rectangle, and the colour runs
    // from left to right.
    GRADIENT_RECT gr{0, 1};
    GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
    // The line under the caption.
    RECT line{c.left, c.bottom, c.right, c.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    if (l.icon.right > l.icon.left) {
      HICON ic = SmallIcon(hwnd);
      if (ic)
        DrawIconEx(dc, l.icon.left, l.icon.top, ic, Metric(SM_CXSMICON), Metric(SM_CYSMICON), 0, nullptr, DI_NORMAL);
    }
    if (!text.empty()) {
      NONCLIENTMETRICSW ncm{};
      ncm.cbSize = sizeof(ncm);
      SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
      HFONT f = CreateFontIndirectW((exStyle & WS_EX_TOOLWINDOW) ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont);
      HGDIOBJ old = SelectObject(dc, f);
      SetBkMode(dc, TRANSPARENT);
      COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
      // A tool window's caption (a floating palette, mostly seen while its
      // owner is the active window) is read in its inactive colours too.
      if (exStyle & WS_EX_TOOLWINDOW) ink = ReadableCaptionText(ink, a, b);
      SetTextColor(dc, ink);
      RECT tr = l.text;
      // DT_NOPREFIX shows an ampersand as it is, and DT_END_ELLIPSIS shortens a title that would
      // run into the buttons.
      DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &tr,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
      // The old font goes back before the delete, since a font must not be deleted while it is
      // selected into a device context.
      SelectObject(dc, old);
      DeleteObject(f);
    }
    UINT inactive = 0;
    if (l.close.right > l.close.left) {
      RECT b2 = l.close;
      DrawFrameControl(dc, &b2, DFC_CAPTION, DFCS_CAPTIONCLOSE | inactive);
    }
    if (l.max.right > l.max.left) {
      RECT b2 = l.max;
      // The button's place exists if either box style is set, so a missing WS_MAXIMIZEBOX shows
      // here as a greyed button.
      DrawFrameControl(dc, &b2, DFC_CAPTION,
                       (maximized ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) | ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
    }
    if (l.min.right > l.min.left) {
      RECT b2 = l.min;
      DrawFrameControl(dc, &b2, DFC_CAPTION,
                       ((style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) |
                           ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
    }
    if (l.help.right > l.help.left) {
      RECT b2 = l.help;
      DrawFrameControl(dc, &b2, DFC_CAPTION, DFCS_CAPTIONHELP);
    }
  }
  if (l.menu.bottom > l.menu.top) PaintMenuBar(hwnd, dc, l.menu);
  if (l.clientEdge.right > l.clientEdge.left) {
    RECT e = l.clientEdge;
    DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
  }
  PaintWindowScrollBars(hwnd, dc);
  if (l.sizeBox.right > l.sizeBox.left) {
    RECT s = l.sizeBox;
    FillRect(dc, &s, GetSysColorBrush(COLOR_BTNFACE));
    // The corner is always filled, but the grip appears only where dragging it could size the
    // window: not on a child, a maximized window or one without a sizing frame.
    if (HasThickFrame(style, exStyle) && !(style & WS_CHILD) && !maximized)
      DrawFrameControl(dc, &s, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
}

// Ignores the region it is given and repaints the whole non-client area.
void NcPaint(HWND hwnd, HRGN) {
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE);
  if (!dc) return;
  // The client area stays out of reach.
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  POINT o{0, 0};
  ClientToScreen(hwnd, &o);
  // Turns the client area from screen into window coordinates. With the window at (100, 100) and
  // the client origin at (104, 123), the excluded area starts at (4, 23).
  ExcludeClipRect(dc, o.x - wr.left, o.y - wr.top, o.x - wr.left + cr.right, o.y - wr.top + cr.bottom);
  NcPaintWith(hwnd, dc, WindowIsActive(hwnd) || NcActiveFlag(hwnd));
  ReleaseDC(hwnd, dc);
}

}  // namespace platform::user

namespace platform::original {

// Goes the opposite way to ComputeNcLayout, from a client rectangle out to the window, and must
// use the same widths. With a border of 4 and a caption of 19, (0, 0, 200, 100) becomes (-4, -23,
// 204, 104). Scroll bars are not added, and a menu counts as one row.
BOOL AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rc) return FALSE;
  using namespace platform;
using namespace platform::user;
  int b = OuterFrame(style, exStyle);
  InflateRect(rc, b, b);
  rc->top -= CaptionHeight(style, exStyle);
  if (menu) rc->top -= Metric(SM_CYMENU);
  if (exStyle & WS_EX_CLIENTEDGE) InflateRect(rc, Metric(SM_CXEDGE), Metric(SM_CYEDGE));
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu) { return platform::original::AdjustWindowRectEx(rc, style, menu, 0); }

}  // namespace platform::original

PLATFORM_REPLACEABLE("user32.dll", BOOL, AdjustWindowRectEx, (LPRECT rc, DWORD style, BOOL menu, DWORD exStyle),
                     (rc, style, menu, exStyle))
PLATFORM_REPLACEABLE("user32.dll", BOOL, AdjustWindowRect, (LPRECT rc, DWORD style, BOOL menu), (rc, style, menu))

BOOL GetTitleBarInfo(HWND hwnd, TITLEBARINFO* info) {
  using namespace platform::user;
  if (!info) return FALSE;
  DWORD style, exStyle;
  RECT wr;
  {
    UserGuard g(UserLock());
    // An unknown window returns before anything is written to info.
    Wnd* w = FindWnd(hwnd);
    if (!w) return FALSE;
    style = w->style;
    exStyle = w->exStyle;
    wr = ScreenWindowRect(w);
  }
  // The menu lies below the caption and cannot change its rectangle, so it is left out.
  NcLayout l = ComputeNcLayout(style, exStyle, wr.right - wr.left, wr.bottom - wr.top, false);
  info->rcTitleBar = l.caption;
  // Moves the rectangle to screen coordinates. Without a caption it is all zero, and becomes an
  // empty rectangle at the window's top left corner.
  OffsetRect(&info->rcTitleBar, wr.left, wr.top);
  // Clearing all entries first leaves element 1, which is not set below, at zero.
  for (DWORD& s : info->rgstate) s = 0;
  if (!HasCaption(style)) info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
  info->rgstate[2] = (style & WS_MINIMIZEBOX) ? 0 : STATE_SYSTEM_INVISIBLE;
  info->rgstate[3] = (style & WS_MAXIMIZEBOX) ? 0 : STATE_SYSTEM_INVISIBLE;
  info->rgstate[4] = STATE_SYSTEM_INVISIBLE;
  info->rgstate[5] = (style & WS_SYSMENU) ? 0 : STATE_SYSTEM_INVISIBLE;
  return TRUE;
}

PLATFORM_EXPORT("USER32.dll", "AdjustWindowRect", &AdjustWindowRect);
PLATFORM_EXPORT("USER32.dll", "AdjustWindowRectEx", &AdjustWindowRectEx);
PLATFORM_EXPORT("USER32.dll", "GetTitleBarInfo", &GetTitleBarInfo);
