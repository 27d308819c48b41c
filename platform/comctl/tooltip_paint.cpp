// The tooltip's size and look: the text (wrapped at the maximum width), the
// bold title with its icon, the classic rectangle or the balloon with its
// stem, and the cursor's visible height the tip keeps clear of.
#include <algorithm>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/comctl/tooltip_internal.h"

namespace platform::tooltip {

namespace {

// Measures the tip, shapes its window and draws it. WindowSizeFor adds Insets to what
// MeasureContent finds, and Paint places title and text with the same two, so size and drawing
// agree only while they share them. BalloonRegion gives one outline both to ApplyShape, for the
// window, and to Paint, for filling and framing. It reads stemBelow and stemAt from the Tip, which
// must be set before the shape is applied. CursorDrop stands apart and reads the cursor's mask.
constexpr int kBalloonPadX = 8;
constexpr int kBalloonPadY = 5;
constexpr int kStem = 14;
constexpr int kRound = 16;
constexpr int kIcon = 16;
constexpr int kTitleGap = 4;

// Without TTS_NOPREFIX the text ends at a tab and ampersands mark nothing:
// "&&" shows one, a single one none.
std::u16string Shown(Tip* t, const std::u16string& text) {
  if (t->Style() & TTS_NOPREFIX) return text;
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\t') break;
    if (c == u'&') {
      // For example, a&&b&c followed by a tab and more text comes out as a&bc.
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      }
      continue;
    }
    out += c;
  }
  return out;
}

UINT TextFlags(Tip* t) {
  // Shown has already dealt with the ampersands; without DT_NOPREFIX, DrawTextW would drop the one
  // that a&&b leaves. Measuring and drawing share these flags so that lines break at the same
  // places.
  UINT f = DT_NOPREFIX | DT_LEFT | DT_TOP;
  if (t->maxWidth > 0) {
    f |= DT_WORDBREAK | DT_EXPANDTABS;
  } else {
    f |= DT_SINGLELINE;
  }
  if (t->Style() & TTS_NOPREFIX) f |= DT_EXPANDTABS;
  return f;
}

bool Balloon(Tip* t) { return (t->Style() & TTS_BALLOON) != 0; }

// Space between the window's edge and the content, each side.
RECT Insets(Tip* t) {
  RECT in;
  if (Balloon(t)) {
    in = RECT{kBalloonPadX, kBalloonPadY, kBalloonPadX, kBalloonPadY};
    // The stem is part of the inset on its side: with the stem above and no margin, the top is 5 +
    // 14 = 19.
    if (t->stemBelow) {
      in.bottom += kStem;
    } else {
      in.top += kStem;
    }
  } else {
    in = RECT{1 + 2, 1 + 1, 1 + 2, 1 + 1};
  }
  in.left += t->margin.left;
  in.top += t->margin.top;
  in.right += t->margin.right;
  in.bottom += t->margin.bottom;
  return in;
}

HICON TitleIcon(Tip* t) {
  switch (t->titleIcon) {
    case TTI_NONE:
      return nullptr;
    case TTI_INFO:
    case TTI_INFO_LARGE:
      return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_INFORMATION));
    case TTI_WARNING:
    case TTI_WARNING_LARGE:
      return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING));
    case TTI_ERROR:
    case TTI_ERROR_LARGE:
      return LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR));
    default:
      return reinterpret_cast<HICON>(t->titleIcon);  // a caller's own icon
  }
}

struct Measure {
  SIZE text{};
  SIZE title{};  // the whole title line, icon included
  int titleHeight = 0;  // with the gap below it
};

Measure MeasureContent(Tip* t, const std::u16string& raw) {
  Measure m;
  std::u16string text = Shown(t, raw);
  HDC dc = GetDC(t->hwnd);
  HGDIOBJ old = SelectObject(dc, t->Font());
  RECT rc{0, 0, 0, 0};
  if (t->maxWidth > 0) {
    RECT in = Insets(t);
    // The maximum width is for the whole window: 200 without a balloon or margins leaves 200 - 3 -
    // 3 = 194 for the text. At least 1 remains when the insets use up everything.
    rc.right = std::max(1, static_cast<int>(t->maxWidth - in.left - in.right));
  }
  if (!text.empty()) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, TextFlags(t) | DT_CALCRECT);
    m.text = SIZE{rc.right - rc.left, rc.bottom - rc.top};
  }
  if (!t->title.empty()) {
    SelectObject(dc, t->TitleFont());
    RECT tr{0, 0, 0, 0};
    DrawTextW(dc, t->title.c_str(), static_cast<int>(t->title.size()), &tr, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    int iconW = TitleIcon(t) ? kIcon + kTitleGap : 0;
    // The title ignores the maximum width. With an icon, a title of 60 by 13 takes 60 + 16 + 4 =
    // 80 by 16, and 4 more in height if text follows.
    m.title = SIZE{tr.right + iconW, std::max(static_cast<int>(tr.bottom), TitleIcon(t) ? kIcon : 0)};
    m.titleHeight = m.title.cy + (text.empty() ? 0 : kTitleGap);
  }
  SelectObject(dc, old);
  ReleaseDC(t->hwnd, dc);
  return m;
}

// The body of a balloon (without its stem) for a window of cx by cy.
RECT BalloonBody(Tip* t, int cx, int cy) {
  return t->stemBelow ? RECT{0, 0, cx, cy - kStem} : RECT{0, kStem, cx, cy};
}

HRGN BalloonRegion(Tip* t, int cx, int cy) {
  RECT body = BalloonBody(t, cx, cy);
  HRGN rgn = CreateRoundRectRgn(body.left, body.top, body.right + 1, body.bottom + 1, kRound, kRound);
  // Keeps the stem clear of the round corners; the inner max stops the upper bound from falling
  // under the lower, which std::clamp forbids. At cx 46 the range is 16 to 30, so 100 becomes 30
  // and the foot starts at 23.
  int x = std::clamp(static_cast<int>(t->stemAt.x), kRound, std::max(kRound, cx - kRound));
  int base = x - kStem / 2 < kRound / 2 ? x : x - kStem / 2;
  // A flat tip two pixels wide, so that its end row is part of the shape.
  POINT tri[4];
  if (t->stemBelow) {
    // The foot starts one row inside the body, so the joined shape has no gap.
    tri[0] = POINT{base, body.bottom - 1};
    tri[1] = POINT{base + kStem, body.bottom - 1};
    tri[2] = POINT{x + 2, cy};
    tri[3] = POINT{x, cy};
  } else {
    tri[0] = POINT{base, body.top + 1};
    tri[1] = POINT{base + kStem, body.top + 1};
    tri[2] = POINT{x + 2, 0};
    tri[3] = POINT{x, 0};
  }
  HRGN stem = CreatePolygonRgn(tri, 4, WINDING);
  CombineRgn(rgn, rgn, stem, RGN_OR);
  DeleteObject(stem);
  return rgn;
}

}  // namespace

SIZE WindowSizeFor(Tip* t, const std::u16string& text) {
  Measure m = MeasureContent(t, text);
  RECT in = Insets(t);
  int w = std::max(m.text.cx, m.title.cx);
  int h = m.titleHeight + m.text.cy;
  SIZE sz{w + in.left + in.right, h + in.top + in.bottom};
  // Room for both corners and the stem: 2 * 16 + 14 = 46.
  if (Balloon(t)) sz.cx = std::max(static_cast<int>(sz.cx), 2 * kRound + kStem);
  return sz;
}

void AdjustRect(Tip* t, bool larger, RECT* rc) {
  RECT in = Insets(t);
  if (larger) {
    rc->left -= in.left;
    rc->top -= in.top;
    rc->right += in.right;
    rc->bottom += in.bottom;
  } else {
    rc->left += in.left;
    rc->top += in.top;
    rc->right -= in.right;
    rc->bottom -= in.bottom;
  }
}

void ApplyShape(Tip* t, int cx, int cy) {
  if (!Balloon(t)) {
    // A null region removes the shape left from a balloon style.
    SetWindowRgn(t->hwnd, nullptr, FALSE);
    return;
  }
  SetWindowRgn(t->hwnd, BalloonRegion(t, cx, cy), FALSE);  // the window owns it now
}

void Paint(Tip* t, HDC dc) {
  RECT client;
  GetClientRect(t->hwnd, &client);
  HBRUSH bk = CreateSolidBrush(t->BkColor());
  HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
  if (Balloon(t)) {
    HRGN rgn = BalloonRegion(t, client.right, client.bottom);
    FillRgn(dc, rgn, bk);
    FrameRgn(dc, rgn, frame, 1, 1);
    DeleteObject(rgn);
  } else {
    FillRect(dc, &client, bk);
    FrameRect(dc, &client, frame);
  }
  DeleteObject(bk);

  RECT in = Insets(t);
  RECT content{client.left + in.left, client.top + in.top, client.right - in.right, client.bottom - in.bottom};
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, t->TextColor());
  HGDIOBJ oldFont = SelectObject(dc, t->Font());
  if (!t->title.empty()) {
    // Measured as in WindowSizeFor, so title and text land where the size allowed for them.
    Measure m = MeasureContent(t, t->shownText);
    int x = content.left;
    if (HICON icon = TitleIcon(t)) {
      DrawIconEx(dc, x, content.top + (m.title.cy - kIcon) / 2, icon, kIcon, kIcon, 0, nullptr, DI_NORMAL);
      x += kIcon + kTitleGap;
    }
    SelectObject(dc, t->TitleFont());
    RECT tr{x, content.top, content.right, content.top + m.title.cy};
    DrawTextW(dc, t->title.c_str(), static_cast<int>(t->title.size()), &tr,
              DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, t->Font());
    content.top += m.titleHeight;
  }
  std::u16string text = Shown(t, t->shownText);
  if (!text.empty()) DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &content, TextFlags(t));
  // The device context may be a caller's, so its state is put back.
  SelectObject(dc, oldFont);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

int CursorDrop() {
  HCURSOR cursor = GetCursor();
  if (!cursor) cursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  thread_local HCURSOR cached = nullptr;
  thread_local int cachedDrop = 20;
  // Reading the mask takes several GDI calls, so the result is kept per thread until the cursor
  // changes.
  if (cursor == cached) return cachedDrop;
  ICONINFO ii{};
  int drop = 20;
  if (cursor && GetIconInfo(cursor, &ii) && ii.hbmMask) {
    BITMAP bm{};
    GetObjectW(ii.hbmMask, sizeof(bm), &bm);
    int w = bm.bmWidth;
    int h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;  // monochrome: AND over XOR
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, so row y starts at y * w.
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> px(static_cast<size_t>(w) * static_cast<size_t>(std::max(0, static_cast<int>(bm.bmHeight))));
    HDC dc = GetDC(nullptr);
    int got = (w > 0 && bm.bmHeight > 0)
                  ? GetDIBits(dc, ii.hbmMask, 0, static_cast<UINT>(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS)
                  : 0;
    ReleaseDC(nullptr, dc);
    if (got > 0) {
      int last = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // A clear AND bit is a pixel the cursor covers. In a monochrome cursor a set XOR bit
          // also makes a pixel visible, and that half begins h rows further down.
          bool andClear = (px[static_cast<size_t>(y * w + x)] & 0xFFFFFF) == 0;
          bool xorSet = !ii.hbmColor && (px[static_cast<size_t>((y + h) * w + x)] & 0xFFFFFF) != 0;
          if (andClear || xorSet) last = y;
        }
      }
      // Counted from the hot spot: last row 18 with the hot spot at row 4 gives 15.
      if (last >= 0) drop = last + 1 - static_cast<int>(ii.yHotspot);
    }
  }
  // GetIconInfo hands out copies of the bitmaps, which the caller must delete.
  if (ii.hbmMask) DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  cached = cursor;
  // The fallback of 20 is cached too, and the result is at least 1 even when the hot spot lies
  // below the drawing.
  cachedDrop = std::max(1, drop);
  return cachedDrop;
}

}  // namespace platform::tooltip
