// The progress bar's window procedure and painting.
#include <algorithm>

#include "platform/comctl/ccwindow.h"
#include "platform/comctl/commctrl.h"
#include "platform/user/winclass.h"

namespace platform::progress {

namespace {

// Implements the control with one heap-allocated Bar per window, kept in the window's extra bytes.
// ProgressProc creates it on WM_NCCREATE, updates it for the PBM_ messages and deletes it on
// WM_NCDESTROY. Handlers change the fields and invalidate; Paint later turns the state into
// pixels. In marquee mode a timer calls StepMarquee, whose geometry has to agree with Paint's. A
// static initializer at the end hands the class registration to the common-controls init.
constexpr UINT_PTR kMarqueeTimer = 0x5042;
constexpr int kMarqueeBlocks = 5;

// One progress bar.
struct Bar {
  HWND hwnd = nullptr;
  int low = 0, high = 100;
  int pos = 0;
  int step = 10;
  COLORREF barColor = CLR_DEFAULT;
  COLORREF bkColor = CLR_DEFAULT;
  bool marquee = false;
  UINT marqueeMs = 30;
  int marqueePos = 0;  // in blocks from the start

  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
  // std::clamp needs ordered bounds, so the ends are sorted first; a range of 100 to 0 clamps to
  // 0..100.
  void Clamp() { pos = std::clamp(pos, std::min(low, high), std::max(low, high)); }
  void Redraw() { InvalidateRect(hwnd, nullptr, TRUE); }
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
Bar* FromHwnd(HWND hwnd) { return reinterpret_cast<Bar*>(GetWindowLongPtrW(hwnd, 0)); }

// Two thirds of the bar's thickness, rounded down: 15 gives 10. The floor of 2 keeps Paint's loop
// moving forward when the inner rectangle has no thickness or a negative one.
int BlockSize(const RECT& inner, bool vertical) {
  int across = vertical ? inner.right - inner.left : inner.bottom - inner.top;
  return std::max(2, across * 2 / 3);
}

void FillColor(HDC dc, const RECT& rc, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &rc, b);
  DeleteObject(b);
}

void Paint(Bar* p, HDC dc) {
  RECT rc;
  GetClientRect(p->hwnd, &rc);
  DWORD style = p->Style();
  bool vertical = (style & PBS_VERTICAL) != 0;
  // BF_ADJUST shrinks rc to the inside of the edge, so the background fill leaves the edge
  // visible.
  DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  COLORREF bk = p->bkColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : p->bkColor;
  COLORREF bar = p->barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p->barColor;
  FillColor(dc, rc, bk);
  RECT inner = rc;
  InflateRect(&inner, -1, -1);
  int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
  if (length <= 0) return;
  bool smooth = (style & PBS_SMOOTH) != 0;
  int block = BlockSize(inner, vertical);
  int gap = smooth ? 0 : 2;
  // The filled run, in pixels from the start (bottom or left).
  int from = 0, to = 0;
  // With the marquee style set but the marquee not running, from and to both stay 0 and just the
  // background shows.
  if ((style & PBS_MARQUEE) && p->marquee) {
    from = p->marqueePos * (block + gap);
    to = from + kMarqueeBlocks * (block + gap);
  } else if (!(style & PBS_MARQUEE)) {
    int span = p->high - p->low;
    // The product is 64-bit because distance times length can exceed int. Range 0 to 200, position
    // 50, length 100: 50 * 100 / 200 = 25 pixels. An empty or reversed range fills nothing.
    long long filled = span > 0 ? static_cast<long long>(p->pos - p->low) * length / span : 0;
    to = static_cast<int>(std::clamp<long long>(filled, 0, length));
  }
  to = std::min(to, length);
  if (to <= from) return;
  auto part = [&](int a, int b) {
    RECT r = inner;
    // Vertical bars grow upwards, so offsets are taken from the bottom.
    if (vertical) {
      r.bottom = inner.bottom - a;
      r.top = inner.bottom - b;
    } else {
      r.left = inner.left + a;
      r.right = inner.left + b;
    }
    FillColor(dc, r, bar);
  };
  if (smooth) {
    part(from, to);
    return;
  }
  // The last block is cut at the end of the run: block 10, gap 2 and to 25 give 0-10, 12-22 and
  // 24-25.
  for (int x = from; x < to; x += block + gap) part(x, std::min(x + block, to));
}

void StepMarquee(Bar* p) {
  RECT rc;
  GetClientRect(p->hwnd, &rc);
  // Matches the two pixels per side that Paint takes off, one for the edge and one for the margin;
  // otherwise the wrap would miss the point where the run leaves.
  InflateRect(&rc, -2, -2);
  bool vertical = (p->Style() & PBS_VERTICAL) != 0;
  int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
  int block = BlockSize(rc, vertical) + ((p->Style() & PBS_SMOOTH) ? 0 : 2);
  // With block 12 and length 100, position 9 starts at 108, past the end, and becomes -4. The run
  // then covers -48 to 12, so one block shows.
  ++p->marqueePos;
  // The run slides in from the start once it has left at the far end.
  if (p->marqueePos * block >= length) p->marqueePos = -kMarqueeBlocks + 1;
  p->Redraw();
}

void SetMarquee(Bar* p, bool on, UINT ms) {
  p->marquee = on;
  // Zero keeps the previous interval.
  if (ms) p->marqueeMs = ms;
  if (on) {
    p->marqueePos = 0;
    SetTimer(p->hwnd, kMarqueeTimer, p->marqueeMs, nullptr);
  } else {
    KillTimer(p->hwnd, kMarqueeTimer);
  }
  p->Redraw();
}

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Bar* p = FromHwnd(hwnd);
  if (!p) {
    if (msg == WM_NCCREATE) {
      p = new Bar;
      p->hwnd = hwnd;
      SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(p));
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY:
      KillTimer(hwnd, kMarqueeTimer);
      // Cleared before the delete, so a later message finds no state and takes the default path.
      SetWindowLongPtrW(hwnd, 0, 0);
      delete p;
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so erasing first would only cause flicker.
      return 1;
    case WM_PAINT: {
      if (wp) {
        Paint(p, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(p, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(p, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_TIMER:
      if (wp == kMarqueeTimer) {
        StepMarquee(p);
        return 0;
      }
      break;
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) {
        auto* ss = reinterpret_cast<STYLESTRUCT*>(lp);
        // Losing the style stops the timer; gaining it starts nothing until PBM_SETMARQUEE
        // arrives.
        if ((ss->styleOld & PBS_MARQUEE) && !(ss->styleNew & PBS_MARQUEE) && p->marquee) SetMarquee(p, false, 0);
      }
      p->Redraw();
      return 0;
    case WM_GETDLGCODE:
      return 0;

    case PBM_SETRANGE: {
      LRESULT old = MAKELRESULT(p->low, p->high);
      p->low = LOWORD(lp);
      p->high = HIWORD(lp);
      p->Clamp();
      p->Redraw();
      return old;
    }
    case PBM_SETRANGE32: {
      // Only the low 16 bits of each old limit fit in this answer; PBM_GETRANGE reports them in
      // full.
      LRESULT old = MAKELRESULT(p->low, p->high);
      p->low = static_cast<int>(wp);
      p->high = static_cast<int>(lp);
      p->Clamp();
      p->Redraw();
      return old;
    }
    case PBM_GETRANGE:
      if (lp) {
        auto* r = reinterpret_cast<PBRANGE*>(lp);
        r->iLow = p->low;
        r->iHigh = p->high;
      }
      return wp ? p->low : p->high;
    case PBM_SETPOS: {
      int old = p->pos;
      p->pos = static_cast<int>(wp);
      p->Clamp();
      if (p->pos != old) p->Redraw();
      return old;
    }
    case PBM_DELTAPOS: {
      int old = p->pos;
      p->pos = old + static_cast<int>(wp);
      p->Clamp();
      if (p->pos != old) p->Redraw();
      return old;
    }
    case PBM_GETPOS:
      return p->pos;
    case PBM_SETSTEP: {
      int old = p->step;
      p->step = static_cast<int>(wp);
      return old;
    }
    case PBM_STEPIT: {
      int old = p->pos;
      int lo = std::min(p->low, p->high), hi = std::max(p->low, p->high);
      int span = hi - lo;
      // In 0..100, 95 plus 10 gives 105 and wraps to 5, while exactly 100 stays. Going down, 5
      // minus 10 gives -5 and wraps to 95; the added span makes the negative remainder positive.
      long long next = static_cast<long long>(old) + p->step;
      // Past either end the bar starts over from the other one.
      if (span > 0 && (next > hi || next < lo)) next = lo + (((next - lo) % span) + span) % span;
      p->pos = static_cast<int>(std::clamp<long long>(next, lo, hi));
      p->Redraw();
      return old;
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = p->barColor;
      p->barColor = static_cast<COLORREF>(lp);
      p->Redraw();
      return old;
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = p->bkColor;
      p->bkColor = static_cast<COLORREF>(lp);
      p->Redraw();
      return old;
    }
    case PBM_SETMARQUEE:
      SetMarquee(p, wp != 0, static_cast<UINT>(lp));
      return TRUE;
    case CCM_SETVERSION:
    case CCM_GETVERSION:
      return 6;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

}  // namespace platform::progress

namespace platform {

void RegisterProgressClass() {
  // The static local makes registration run once, however often this is called.
  static const bool done = cc::RegisterControlClass(PROGRESS_CLASSW, &progress::ProgressProc, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
  (void)done;
}

namespace {
const bool kProgressInit = (AddCommonControlsInit(ICC_PROGRESS_CLASS, &RegisterProgressClass), true);
}  // namespace

}  // namespace platform
