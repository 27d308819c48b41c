// The status bar's window procedure: parts and their texts and icons, the
// simple mode, its place at the parent's edge, the size grip, and
// DrawStatusText / CreateStatusWindow.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/comctl/headerctl_notify.h"
#include "platform/kernel/modules.h"
#include "platform/user/winclass.h"

namespace platform::statusbar {

namespace {

// Keeps one Status per window, made at WM_NCCREATE, found through the window's first extra slot
// and deleted at WM_NCDESTROY. Messages change its parts and invalidate, and Paint later draws
// from that state; PartRect gives the geometry that painting, hit testing and SB_GETRECT share.
// Layout keeps the bar at its parent's edge and runs on creation, resizing and style changes. A
// simple mode shows one separate part in place of the numbered ones, which keep their contents
// meanwhile. DrawFrameAndText serves both the window and the free-standing DrawStatusText
// functions.
constexpr int kBorderH = 0, kBorderV = 2, kGap = 2;
constexpr int kMaxParts = 256;

// What one part shows. When type has SBT_OWNERDRAW, data holds the caller's value and text is
// empty; otherwise text is drawn. The icon is a borrowed handle that the bar does not destroy.
struct Part {
  std::u16string text;
  UINT type = 0;  // SBT_ flags
  LPARAM data = 0;
  HICON icon = nullptr;
  std::u16string tip;
};

// One status bar.
struct Status : cc::CommonState {
  HWND hwnd = nullptr;
  // Right edges in client pixels, where a negative value means the bar's right side. SB_SETPARTS
  // keeps this list and parts at the same length, and Paint relies on that when it indexes parts
  // by edge number.
  std::vector<int> edges{-1};
  std::vector<Part> parts{Part{}};
  // Held apart from parts, so switching the simple mode on and off loses neither text.
  Part simplePart;
  bool simple = false;
  int minHeight = 0;
  COLORREF bkColor = CLR_DEFAULT;
  // Set while Layout moves the window. SetWindowPos sends WM_SIZE before it returns, and that
  // message calls Layout again.
  bool laying = false;

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  // A font 13 high with no minimum gives 15, plus 4 for the two vertical borders and 2 more: 21.
  // The minimum applies to the inner height, before the borders are added.
  int Height() const { return std::max(cc::FontHeight(font) + 2, minHeight) + 2 * kBorderV + 2; }
};

Status* FromHwnd(HWND hwnd) { return reinterpret_cast<Status*>(GetWindowLongPtrW(hwnd, 0)); }

// A maximised top-level window cannot be dragged larger, so the grip disappears then, even with
// the style set. Painting and hit testing both ask here and so agree.
bool GripShown(const Status* s) {
  if (!(s->Style() & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(s->hwnd, GA_ROOT);
  return !(top && IsZoomed(top));
}

// The grip takes the full height and the width of a vertical scroll bar, cut to the client area
// when the bar is narrower than that.
RECT GripRect(const Status* s) {
  RECT rc;
  GetClientRect(s->hwnd, &rc);
  rc.left = std::max(rc.left, rc.right - GetSystemMetrics(SM_CXVSCROLL));
  return rc;
}

int PartCount(const Status* s) { return s->simple ? 1 : static_cast<int>(s->edges.size()); }

// Computes the rectangle of part i, or returns false and leaves out alone when there is no such
// part. A part starts kGap after the edge before it: edges 100, 200, -1 in a bar 300 wide give 0
// to 100, 102 to 200 and 202 to 300. In simple mode index 0 and SB_SIMPLEID both mean the whole
// bar.
bool PartRect(const Status* s, int i, RECT* out) {
  RECT rc;
  GetClientRect(s->hwnd, &rc);
  if (s->simple) {
    if (i != 0 && i != SB_SIMPLEID) return false;
    *out = RECT{rc.left + kBorderH, rc.top + kBorderV, rc.right, rc.bottom};
    return true;
  }
  if (i < 0 || i >= static_cast<int>(s->edges.size())) return false;
  int left = kBorderH;
  // Each turn overwrites left, so only the edge just before part i counts in the end.
  for (int k = 0; k < i; ++k) {
    int e = s->edges[static_cast<size_t>(k)];
    left = (e < 0 ? rc.right : e) + kGap;
  }
  int e = s->edges[static_cast<size_t>(i)];
  int right = e < 0 ? rc.right : e;
  *out = RECT{left, rc.top + kBorderV, std::max(left, right), rc.bottom};
  return true;
}

// Looks at x only, so a point in the border above a part still counts as that part. The gaps
// between parts belong to none and give -1.
int PartAt(const Status* s, POINT pt) {
  for (int i = 0; i < PartCount(s); ++i) {
    RECT r;
    if (PartRect(s, i, &r) && pt.x >= r.left && pt.x < r.right) return s->simple ? SB_SIMPLEID : i;
  }
  return -1;
}

// SB_SIMPLEID reaches the simple text in either mode, so a program can prepare it before
// switching. Other indexes outside the list give null, which callers must test.
Part* PartOf(Status* s, int index) {
  if (index == SB_SIMPLEID) return &s->simplePart;
  if (index < 0 || index >= static_cast<int>(s->parts.size())) return nullptr;
  return &s->parts[static_cast<size_t>(index)];
}

// Moves the bar to its parent's edge at its own height, as the styles allow.
void Layout(Status* s) {
  if (s->laying) return;
  HWND parent = GetParent(s->hwnd);
  if (!parent) return;
  DWORD style = s->Style();
  RECT pr, me;
  GetClientRect(parent, &pr);
  GetWindowRect(s->hwnd, &me);
  // Turns the screen rectangle into the parent's coordinates, treating the RECT as its two corner
  // points, because SetWindowPos places a child in those coordinates.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&me), 2);
  int width = pr.right - pr.left, height = s->Height();
  if (style & CCS_NORESIZE) {
    width = me.right - me.left;
    height = me.bottom - me.top;
  }
  int x = 0;
  // Any alignment but CCS_TOP puts the bar at the bottom: a parent 300 high and a bar 21 high give
  // y 279.
  int y = (style & CCS_BOTTOM) == CCS_TOP ? 0 : pr.bottom - height;
  // Applied after the edge was chosen, so this style wins over top or bottom and leaves the
  // position as it is. The size is still set unless CCS_NORESIZE is present too.
  if (style & CCS_NOPARENTALIGN) {
    x = me.left;
    y = me.top;
  }
  s->laying = true;
  SetWindowPos(s->hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  s->laying = false;
}

// The text of a part, split at tabs into left, centred and right pieces.
void DrawPartText(HDC dc, const RECT& rc, const std::u16string& text, UINT type) {
  RECT r = rc;
  r.left += 2;
  r.right -= 2;
  UINT base = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | ((type & SBT_RTLREADING) ? DT_RTLREADING : 0);
  if (type & SBT_NOTABPARSING) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, base | DT_LEFT);
    return;
  }
  // For "a\tb\tc" t1 is 1 and t2 is 3, which gives the pieces "a", "b" and "c". Tabs after the
  // second stay in the right piece. With no tab, t1 is npos and the left piece is the whole text.
  size_t t1 = text.find(u'\t');
  size_t t2 = t1 == std::u16string::npos ? std::u16string::npos : text.find(u'\t', t1 + 1);
  std::u16string left = text.substr(0, t1);
  // The pieces share one rectangle and differ only in alignment, so long ones can overlap.
  DrawTextW(dc, left.c_str(), static_cast<int>(left.size()), &r, base | DT_LEFT);
  if (t1 == std::u16string::npos) return;
  std::u16string centre = text.substr(t1 + 1, t2 == std::u16string::npos ? std::u16string::npos : t2 - t1 - 1);
  DrawTextW(dc, centre.c_str(), static_cast<int>(centre.size()), &r, base | DT_CENTER);
  if (t2 == std::u16string::npos) return;
  std::u16string right = text.substr(t2 + 1);
  DrawTextW(dc, right.c_str(), static_cast<int>(right.size()), &r, base | DT_RIGHT);
}

// Takes rc by value because it shrinks as it goes: BF_ADJUST moves it inside the border, then the
// icon takes its width from the left, and the text gets what remains.
void DrawFrameAndText(HDC dc, RECT rc, const std::u16string& text, UINT type, HICON icon) {
  if (!(type & SBT_NOBORDERS))
    DrawEdge(dc, &rc, (type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (icon) {
    // The icon is capped by the height left inside the border, so it does not spill out of a low
    // bar.
    int size = std::min(GetSystemMetrics(SM_CXSMICON), static_cast<int>(rc.bottom - rc.top));
    DrawIconEx(dc, rc.left + 1, (rc.top + rc.bottom - size) / 2, icon, size, size, 0, nullptr, DI_NORMAL);
    rc.left += size + 2;
  }
  int oldMode = SetBkMode(dc, TRANSPARENT);
  DrawPartText(dc, rc, text, type);
  SetBkMode(dc, oldMode);
}

// Fills the whole client area first, which is why WM_ERASEBKGND can do nothing. The grip comes
// last, over the parts. The font and text colour are put back, since the DC may belong to a
// caller.
void Paint(Status* s, HDC dc) {
  RECT rc;
  GetClientRect(s->hwnd, &rc);
  if (s->bkColor == CLR_DEFAULT) {
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    HBRUSH b = CreateSolidBrush(s->bkColor);
    FillRect(dc, &rc, b);
    DeleteObject(b);
  }
  HGDIOBJ oldFont = SelectObject(dc, s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(DEFAULT_GUI_FONT));
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  bool grip = GripShown(s);
  RECT gr = GripRect(s);
  for (int i = 0; i < PartCount(s); ++i) {
    RECT pr;
    PartRect(s, i, &pr);
    if (pr.right <= pr.left) continue;
    const Part& p = s->simple ? s->simplePart : s->parts[static_cast<size_t>(i)];
    if (p.type & SBT_OWNERDRAW) {
      // The border is drawn here and the parent receives only the rectangle inside it. A part
      // without borders hands over its full rectangle.
      RECT inner = pr;
      if (!(p.type & SBT_NOBORDERS)) DrawEdge(dc, &inner, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                                             BF_RECT | BF_ADJUST);
      DRAWITEMSTRUCT dis{};
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(s->hwnd));
      dis.itemID = static_cast<UINT>(s->simple ? SB_SIMPLEID : i);
      dis.hwndItem = s->hwnd;
      dis.hDC = dc;
      dis.rcItem = inner;
      dis.itemData = static_cast<ULONG_PTR>(p.data);
      if (s->notify) SendMessageW(s->notify, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    // The clip for the grip must hold for this part only, so the DC state is saved and restored
    // around it.
    int saved = SaveDC(dc);
    // Text of a part that reaches under the grip is cut at the grip's left side.
    if (grip && pr.right > gr.left) IntersectClipRect(dc, rc.left, rc.top, gr.left, rc.bottom);
    DrawFrameAndText(dc, pr, p.text, p.type, p.icon);
    RestoreDC(dc, saved);
  }
  if (grip) {
    RECT g = gr;
    DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  }
  SetTextColor(dc, oldText);
  SelectObject(dc, oldFont);
}

// The low byte of wParam is the part and the high byte its drawing type: 0x1002 makes part 2
// owner-drawn, with lParam kept as its data instead of being read as a string.
LRESULT SetText(Status* s, WPARAM wp, LPARAM lp, bool ansi) {
  int index = static_cast<int>(wp & 0xFF);
  UINT type = static_cast<UINT>(wp & 0xFF00);
  Part* p = PartOf(s, index);
  if (!p) return FALSE;
  p->type = type;
  if (type & SBT_OWNERDRAW) {
    p->data = lp;
    p->text.clear();
  } else {
    p->text = ansi ? cc::FromA(reinterpret_cast<LPCSTR>(lp)) : cc::FromW(reinterpret_cast<LPCWSTR>(lp));
  }
  RECT r;
  // Repaints only if the changed part belongs to the mode now showing. Text for the hidden mode is
  // stored and appears after the next SB_SIMPLE.
  if (PartRect(s, s->simple ? SB_SIMPLEID : index, &r) && ((index == SB_SIMPLEID) == s->simple))
    InvalidateRect(s->hwnd, &r, TRUE);
  return TRUE;
}

// The ANSI length counts GBK bytes, the other UTF-16 units, so two Chinese characters give 4 and
// 2.
size_t LengthIn(const std::u16string& t, bool ansi) { return ansi ? Utf16ToGbk(t).size() : t.size(); }

LRESULT GetText(Status* s, WPARAM wp, LPARAM lp, bool ansi, bool lengthOnly) {
  Part* p = PartOf(s, static_cast<int>(wp & 0xFF));
  if (!p) return 0;
  // An owner-drawn part has no text: the get message returns the caller's own value and the length
  // message reports 0 with the type.
  if (p->type & SBT_OWNERDRAW) return lengthOnly ? MAKELRESULT(0, p->type) : p->data;
  size_t len = LengthIn(p->text, ansi);
  if (!lengthOnly && lp) {
    // The caller's buffer is assumed large enough, as with the platform.
    if (ansi) cc::CopyOutA(p->text, reinterpret_cast<LPSTR>(lp), static_cast<int>(len + 1));
    else cc::CopyOutW(p->text, reinterpret_cast<LPWSTR>(lp), static_cast<int>(len + 1));
  }
  // Length in the low word, type in the high word: five characters in an SBT_POPOUT part give
  // 0x02000005.
  return MAKELRESULT(len, p->type);
}

void MouseNotify(Status* s, UINT code, LPARAM lp) {
  NMMOUSE nm{};
  // The casts to short keep the sign, as coordinates are negative when the mouse is left of or
  // above the bar.
  nm.pt = POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  int part = PartAt(s, nm.pt);
  // Off every part this is -1 widened to pointer size; in simple mode it is SB_SIMPLEID.
  nm.dwItemSpec = static_cast<DWORD_PTR>(static_cast<LONG_PTR>(part));
  Part* p = PartOf(s, part);
  nm.dwItemData = p ? static_cast<DWORD_PTR>(p->data) : 0;
  nm.dwHitInfo = 0;
  cc::SendNotify(s->hwnd, s->notify, code, &nm.hdr);
}

LRESULT CALLBACK StatusProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Status* s = FromHwnd(hwnd);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
  // default handling.
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new Status;
      s->hwnd = hwnd;
      s->notify = reinterpret_cast<CREATESTRUCTW*>(lp)->hwndParent;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE: {
      s->unicodeParent = cc::AskParentUnicode(hwnd, s->notify);
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      // The window name becomes the first part's text. A name that is really a resource number
      // must not be read as a string pointer.
      if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->parts[0].text = cs->lpszName;
      Layout(s);
      return 0;
    }
    case WM_NCDESTROY:
      // The slot is cleared before the delete, so a later message cannot pick up the freed state.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete s;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SIZE:
      // The parent passes its own WM_SIZE on: take the new place at its edge.
      Layout(s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_STYLECHANGED:
      Layout(s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      return cc::StoreFont(hwnd, *s, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      // A DC passed in wParam is the caller's, so it is painted on without BeginPaint and
      // EndPaint.
      if (wp) {
        Paint(s, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(s, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(s, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_SETTEXT:
      // The default handling stores the window text for later queries. The same text then goes to
      // part 0 with type 0, which also ends any owner drawing there; in simple mode the visible
      // text does not change.
      DefWindowProcW(hwnd, msg, wp, lp);
      return SetText(s, 0, lp, false);
    case WM_NCHITTEST: {
      if (GripShown(s)) {
        POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ScreenToClient(hwnd, &pt);
        RECT g = GripRect(s);
        // Reporting a sizing corner gives the sizing cursor and makes a press arrive as
        // WM_NCLBUTTONDOWN with this code.
        if (PtInRect(&g, pt)) return HTBOTTOMRIGHT;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    case WM_NCLBUTTONDOWN:
      if (wp == HTBOTTOMRIGHT) {
        HWND top = GetAncestor(hwnd, GA_ROOT);
        // The drag has to size the top-level window and not the bar, so the sizing command goes
        // there with the bottom right corner as its direction.
        if (top && top != hwnd) SendMessageW(top, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, lp);
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_LBUTTONUP:
      MouseNotify(s, NM_CLICK, lp);
      return 0;
    case WM_LBUTTONDBLCLK:
      MouseNotify(s, NM_DBLCLK, lp);
      return 0;
    case WM_RBUTTONUP:
      MouseNotify(s, NM_RCLICK, lp);
      return 0;
    case WM_RBUTTONDBLCLK:
      MouseNotify(s, NM_RDBLCLK, lp);
      return 0;

    case SB_SETTEXTA:
    case SB_SETTEXTW:
      return SetText(s, wp, lp, msg == SB_SETTEXTA);
    case SB_GETTEXTA:
    case SB_GETTEXTW:
      return GetText(s, wp, lp, msg == SB_GETTEXTA, false);
    case SB_GETTEXTLENGTHA:
    case SB_GETTEXTLENGTHW:
      return GetText(s, wp, lp, msg == SB_GETTEXTLENGTHA, true);
    case SB_SETPARTS: {
      int n = static_cast<int>(wp);
      auto* edges = reinterpret_cast<const int*>(lp);
      if (n <= 0 || n > kMaxParts || !edges) return FALSE;
      s->edges.assign(edges, edges + n);
      // Parts that remain keep their text, type and icon; new ones start empty and those beyond n
      // are dropped.
      s->parts.resize(static_cast<size_t>(n));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETPARTS: {
      int n = static_cast<int>(s->edges.size());
      if (auto* out = reinterpret_cast<int*>(lp))
        for (int i = 0; i < std::min(n, static_cast<int>(wp)); ++i) out[i] = s->edges[static_cast<size_t>(i)];
      // Returns the full count even if fewer edges fitted, so a call with a null lParam is a way
      // to ask for the count.
      return n;
    }
    case SB_GETBORDERS: {
      auto* out = reinterpret_cast<int*>(lp);
      if (!out) return FALSE;
      out[0] = kBorderH;
      out[1] = kBorderV;
      out[2] = kGap;
      return TRUE;
    }
    case SB_SETMINHEIGHT:
      // Moves nothing by itself: the new height counts from the next Layout, which a WM_SIZE to
      // the bar brings about.
      s->minHeight = static_cast<int>(wp);
      return 0;
    case SB_SIMPLE: {
      bool want = wp != 0;
      if (want != s->simple) {
        // Changed before the notification, so a handler that asks SB_ISSIMPLE sees the new mode.
        // Setting the mode it already has sends nothing.
        s->simple = want;
        NMHDR nm{};
        cc::SendNotify(hwnd, s->notify, SBN_SIMPLEMODECHANGE, &nm);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case SB_ISSIMPLE:
      return s->simple;
    case SB_GETRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      RECT r;
      if (!out || !PartRect(s, static_cast<int>(wp), &r)) return FALSE;
      *out = r;
      return TRUE;
    }
    case SB_SETICON: {
      int index = static_cast<int>(static_cast<INT_PTR>(wp));
      // Both -1 and SB_SIMPLEID name the simple part here. The icon replaced is not destroyed and
      // stays the caller's to free.
      Part* p = index == -1 ? &s->simplePart : PartOf(s, index);
      if (!p) return FALSE;
      p->icon = reinterpret_cast<HICON>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case SB_GETICON: {
      int index = static_cast<int>(static_cast<INT_PTR>(wp));
      Part* p = index == -1 ? &s->simplePart : PartOf(s, index);
      return p ? reinterpret_cast<LRESULT>(p->icon) : 0;
    }
    case SB_SETTIPTEXTA:
    case SB_SETTIPTEXTW: {
      Part* p = PartOf(s, static_cast<int>(wp));
      if (p)
        p->tip = msg == SB_SETTIPTEXTA ? cc::FromA(reinterpret_cast<LPCSTR>(lp)) : cc::FromW(reinterpret_cast<LPCWSTR>(lp));
      return 0;
    }
    case SB_GETTIPTEXTA:
    case SB_GETTIPTEXTW: {
      // The low word is the part and the high word the buffer's size in characters. An unknown
      // part is answered with an empty text.
      Part* p = PartOf(s, LOWORD(wp));
      int max = HIWORD(wp);
      if (!lp) return 0;
      std::u16string t = p ? p->tip : std::u16string();
      if (msg == SB_GETTIPTEXTA) cc::CopyOutA(t, reinterpret_cast<LPSTR>(lp), max);
      else cc::CopyOutW(t, reinterpret_cast<LPWSTR>(lp), max);
      return 0;
    }
    case SB_SETBKCOLOR: {
      COLORREF old = s->bkColor;
      // CLR_DEFAULT brings back the system's button face colour, which Paint looks up afresh each
      // time.
      s->bkColor = static_cast<COLORREF>(lp);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    default:
      if (LRESULT r; cc::HandleCommonMessage(hwnd, msg, wp, lp, *s, &r)) return r;
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

// Draws one part without a window. The font and text colour are those already selected in the DC,
// unlike in Paint, which selects its own.
void DrawStatus(HDC dc, const RECT& rc, const std::u16string& text, UINT flags) {
  RECT r = rc;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawFrameAndText(dc, r, text, flags, nullptr);
}

}  // namespace platform::statusbar

namespace platform {

void RegisterStatusClass() {
  // The static makes registration happen once, however often this is called. CS_DBLCLKS is needed
  // for the double-click messages that become NM_DBLCLK and NM_RDBLCLK.
  static const bool done = cc::RegisterControlClass(STATUSCLASSNAMEW, &statusbar::StatusProc, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  (void)done;
}

namespace {
// Runs during static initialisation and ties the registration to ICC_BAR_CLASSES; the comma
// expression only gives the call a value to store.
const bool kStatusInit = (AddCommonControlsInit(ICC_BAR_CLASSES, &RegisterStatusClass), true);
}  // namespace

}  // namespace platform

void DrawStatusTextA(HDC hDC, LPCRECT lprc, LPCSTR pszText, UINT uFlags) {
  if (!hDC || !lprc) return;
  platform::statusbar::DrawStatus(hDC, *lprc, platform::cc::FromA(pszText), uFlags);
}

void DrawStatusTextW(HDC hDC, LPCRECT lprc, LPCWSTR pszText, UINT uFlags) {
  if (!hDC || !lprc) return;
  platform::statusbar::DrawStatus(hDC, *lprc, platform::cc::FromW(pszText), uFlags);
}

HWND CreateStatusWindowW(LONG style, LPCWSTR lpszText, HWND hwndParent, UINT wID) {
  // Registers here too, so the bar can be made without the common controls being initialised
  // first.
  platform::RegisterStatusClass();
  // Position and size are placeholders: Layout, called in WM_CREATE, moves the bar to its parent's
  // edge unless the styles forbid it.
  return CreateWindowExW(0, STATUSCLASSNAMEW, lpszText, static_cast<DWORD>(style), -100, -100, 10, 10, hwndParent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
}

HWND CreateStatusWindowA(LONG style, LPCSTR lpszText, HWND hwndParent, UINT wID) {
  std::u16string text = platform::cc::FromA(lpszText);
  // A null text stays null instead of turning into an empty string. The converted copy lives until
  // the creation returns.
  return CreateStatusWindowW(style, lpszText ? text.c_str() : nullptr, hwndParent, wID);
}

PLATFORM_EXPORT("COMCTL32.dll", "DrawStatusTextA", &DrawStatusTextA);
PLATFORM_EXPORT("COMCTL32.dll", "DrawStatusTextW", &DrawStatusTextW);
PLATFORM_EXPORT("COMCTL32.dll", "CreateStatusWindowA", &CreateStatusWindowA);
PLATFORM_EXPORT("COMCTL32.dll", "CreateStatusWindowW", &CreateStatusWindowW);
