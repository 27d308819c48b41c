// The toolbar's images from bitmaps: bitmaps of the caller's resources, and
// the library's own standard, view and history pictures, drawn here in the
// classic 16-colour palette on a 16-unit grid scaled to the size asked for.
#include <algorithm>
#include <functional>

#include "platform/comctl/toolbar_internal.h"

namespace platform::toolbar {

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);  // the transparent colour while drawing
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kDark = RGB(128, 128, 128);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kOlive = RGB(128, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kTeal = RGB(0, 128, 128);

// Draws on a 16-unit grid at (x, y), scaled by size / 16.
class Pen16 {
 public:
  Pen16(HDC dc, int x, int y, int size) : dc_(dc), x_(x), y_(y), s_(size) {}
  int X(int u) const { return x_ + u * s_ / 16; }
  int Y(int u) const { return y_ + u * s_ / 16; }
  // A filled box with a frame, from unit (l, t) to (r, b) inclusive.
  void Box(int l, int t, int r, int b, COLORREF fill, COLORREF frame) const {
    RECT rc{X(l), Y(t), X(r + 1), Y(b + 1)};
    HBRUSH br = CreateSolidBrush(fill);
    FillRect(dc_, &rc, br);
    DeleteObject(br);
    if (frame != fill) {
      HBRUSH fr = CreateSolidBrush(frame);
      FrameRect(dc_, &rc, fr);
      DeleteObject(fr);
    }
  }
  void Fill(int l, int t, int r, int b, COLORREF c) const { Box(l, t, r, b, c, c); }
  void Line(int x1, int y1, int x2, int y2, COLORREF c, int width = 1) const {
    HPEN pen = CreatePen(PS_SOLID, std::max(1, width * s_ / 16), c);
    HGDIOBJ old = SelectObject(dc_, pen);
    MoveToEx(dc_, X(x1), Y(y1), nullptr);
    LineTo(dc_, X(x2), Y(y2));
    SetPixel(dc_, X(x2), Y(y2), c);
    SelectObject(dc_, old);
    DeleteObject(pen);
  }
  void Poly(std::initializer_list<POINT> units, COLORREF fill, COLORREF frame) const {
    std::vector<POINT> pts;
    for (POINT p : units) pts.push_back(POINT{X(p.x), Y(p.y)});
    HBRUSH br = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, frame);
    HGDIOBJ ob = SelectObject(dc_, br), op = SelectObject(dc_, pen);
    Polygon(dc_, pts.data(), static_cast<int>(pts.size()));
    SelectObject(dc_, ob);
    SelectObject(dc_, op);
    DeleteObject(br);
    DeleteObject(pen);
  }
  void Ring(int l, int t, int r, int b, COLORREF fill, COLORREF frame) const {
    HBRUSH br = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, std::max(1, s_ / 16), frame);
    HGDIOBJ ob = SelectObject(dc_, br), op = SelectObject(dc_, pen);
    Ellipse(dc_, X(l), Y(t), X(r + 1), Y(b + 1));
    SelectObject(dc_, ob);
    SelectObject(dc_, op);
    DeleteObject(br);
    DeleteObject(pen);
  }
  // A page with a folded corner and a few text lines.
  void Page(int l, int t, int r, int b, bool lines = true) const {
    Poly({{l, t}, {r - 3, t}, {r, t + 3}, {r, b}, {l, b}}, kWhite, kBlack);
    Line(r - 3, t, r - 3, t + 3, kBlack);
    Line(r - 3, t + 3, r, t + 3, kBlack);
    if (lines)
      for (int yy = t + 5; yy < b - 1; yy += 2) Line(l + 2, yy, r - 2, yy, kDark);
  }
  void Folder(int l, int t, int r, int b, bool open) const {
    Poly({{l, t + 1}, {l + 4, t + 1}, {l + 5, t + 2}, {r - 1, t + 2}, {r - 1, b}, {l, b}}, kOlive, kBlack);
    if (open) {
      Poly({{l + 2, t + 5}, {r + 1, t + 5}, {r - 1, b}, {l, b}}, kYellow, kBlack);
    } else {
      Fill(l + 1, t + 4, r - 2, b - 1, kYellow);
    }
  }
  void ArrowLeft(int cx, int cy, COLORREF c) const {
    Poly({{cx - 6, cy}, {cx - 1, cy - 5}, {cx - 1, cy - 2}, {cx + 6, cy - 2}, {cx + 6, cy + 2}, {cx - 1, cy + 2},
          {cx - 1, cy + 5}},
         c, kBlack);
  }
  void ArrowRight(int cx, int cy, COLORREF c) const {
    Poly({{cx + 6, cy}, {cx + 1, cy - 5}, {cx + 1, cy - 2}, {cx - 6, cy - 2}, {cx - 6, cy + 2}, {cx + 1, cy + 2},
          {cx + 1, cy + 5}},
         c, kBlack);
  }
  void Star(int cx, int cy, COLORREF c) const {
    Poly({{cx, cy - 6}, {cx + 2, cy - 2}, {cx + 6, cy - 2}, {cx + 3, cy + 1}, {cx + 4, cy + 6}, {cx, cy + 3},
          {cx - 4, cy + 6}, {cx - 3, cy + 1}, {cx - 6, cy - 2}, {cx - 2, cy - 2}},
         c, kBlack);
  }
  void Glyph(const char16_t* text, int l, int t, int r, int b, COLORREF c, bool bold) const {
    LOGFONTW lf{};
    lf.lfHeight = -(b - t + 1) * s_ / 16;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT f = CreateFontIndirectW(&lf);
    HGDIOBJ of = SelectObject(dc_, f);
    int mode = SetBkMode(dc_, TRANSPARENT);
    COLORREF oc = SetTextColor(dc_, c);
    RECT rc{X(l), Y(t), X(r + 1), Y(b + 1)};
    DrawTextW(dc_, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc_, oc);
    SetBkMode(dc_, mode);
    SelectObject(dc_, of);
    DeleteObject(f);
  }

 private:
  HDC dc_;
  int x_, y_, s_;
};

void DrawStd(const Pen16& p, int index) {
  switch (index) {
    case STD_CUT:
      p.Line(5, 1, 10, 10, kDark);
      p.Line(10, 1, 5, 10, kDark);
      p.Ring(1, 9, 6, 14, kWhite, kNavy);
      p.Ring(9, 9, 14, 14, kWhite, kNavy);
      break;
    case STD_COPY:
      p.Page(1, 1, 9, 11);
      p.Page(6, 4, 14, 14);
      break;
    case STD_PASTE:
      p.Box(1, 2, 11, 14, kOlive, kBlack);
      p.Box(4, 1, 8, 3, kGrey, kBlack);
      p.Page(6, 6, 14, 15);
      break;
    case STD_UNDO:
      p.Line(12, 12, 12, 7, kNavy, 2);
      p.Line(12, 7, 10, 5, kNavy, 2);
      p.Line(10, 5, 5, 5, kNavy, 2);
      p.Poly({{1, 5}, {5, 1}, {5, 9}}, kNavy, kNavy);
      break;
    case STD_REDOW:
      p.Line(3, 12, 3, 7, kNavy, 2);
      p.Line(3, 7, 5, 5, kNavy, 2);
      p.Line(5, 5, 10, 5, kNavy, 2);
      p.Poly({{14, 5}, {10, 1}, {10, 9}}, kNavy, kNavy);
      break;
    case STD_DELETE:
      p.Line(3, 3, 12, 12, kRed, 3);
      p.Line(12, 3, 3, 12, kRed, 3);
      break;
    case STD_FILENEW:
      p.Page(3, 1, 12, 14, false);
      break;
    case STD_FILEOPEN:
      p.Folder(1, 3, 14, 13, true);
      p.Line(9, 1, 13, 1, kBlack);
      p.Line(13, 1, 13, 3, kBlack);
      break;
    case STD_FILESAVE:
      p.Box(1, 1, 14, 14, kNavy, kBlack);
      p.Box(3, 1, 12, 7, kWhite, kBlack);
      p.Box(4, 10, 11, 14, kGrey, kBlack);
      p.Fill(8, 11, 9, 13, kNavy);
      break;
    case STD_PRINTPRE:
      p.Page(1, 1, 10, 14);
      p.Ring(7, 6, 13, 12, kTeal, kBlack);
      p.Line(12, 11, 15, 14, kBlack, 2);
      break;
    case STD_PROPERTIES:
      p.Box(1, 2, 14, 13, kWhite, kBlack);
      p.Fill(2, 3, 13, 4, kNavy);
      p.Line(3, 7, 11, 7, kDark);
      p.Line(3, 9, 11, 9, kDark);
      p.Line(3, 11, 8, 11, kDark);
      break;
    case STD_HELP:
      p.Poly({{1, 1}, {1, 11}, {3, 9}, {5, 13}, {7, 12}, {5, 8}, {8, 8}}, kWhite, kBlack);
      p.Glyph(u"?", 8, 2, 15, 14, kNavy, true);
      break;
    case STD_FIND:
      p.Ring(1, 6, 7, 12, kDark, kBlack);
      p.Ring(8, 6, 14, 12, kDark, kBlack);
      p.Box(3, 2, 5, 7, kBlack, kBlack);
      p.Box(10, 2, 12, 7, kBlack, kBlack);
      p.Fill(6, 7, 9, 9, kBlack);
      break;
    case STD_REPLACE:
      p.Page(1, 1, 9, 11);
      p.Ring(8, 8, 12, 12, kDark, kBlack);
      p.Ring(12, 8, 15, 12, kDark, kBlack);
      break;
    case STD_PRINT:
      p.Page(4, 1, 11, 7, false);
      p.Box(1, 6, 14, 12, kGrey, kBlack);
      p.Fill(11, 8, 12, 8, kGreen);
      p.Box(3, 11, 12, 14, kWhite, kBlack);
      break;
    default:
      break;
  }
}

void DrawView(const Pen16& p, int index) {
  switch (index) {
    case VIEW_LARGEICONS:
      p.Box(1, 1, 6, 6, kTeal, kBlack);
      p.Box(9, 1, 14, 6, kTeal, kBlack);
      p.Box(1, 9, 6, 14, kTeal, kBlack);
      p.Box(9, 9, 14, 14, kTeal, kBlack);
      break;
    case VIEW_SMALLICONS:
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
          p.Box(1 + c * 8, 2 + r * 5, 3 + c * 8, 4 + r * 5, kTeal, kBlack);
          p.Line(5 + c * 8, 3 + r * 5, 7 + c * 8, 3 + r * 5, kBlack);
        }
      break;
    case VIEW_LIST:
      for (int r = 0; r < 4; ++r) {
        p.Box(1, 1 + r * 4, 3, 3 + r * 4, kTeal, kBlack);
        p.Line(5, 2 + r * 4, 13, 2 + r * 4, kBlack);
      }
      break;
    case VIEW_DETAILS:
      for (int r = 0; r < 4; ++r) {
        p.Box(1, 1 + r * 4, 3, 3 + r * 4, kTeal, kBlack);
        p.Line(5, 2 + r * 4, 8, 2 + r * 4, kBlack);
        p.Line(10, 2 + r * 4, 14, 2 + r * 4, kDark);
      }
      break;
    case VIEW_SORTNAME:
    case VIEW_SORTSIZE:
    case VIEW_SORTDATE:
    case VIEW_SORTTYPE: {
      static const char16_t* const kLabels[] = {u"A", u"#", u"D", u"T"};
      p.Glyph(kLabels[index - VIEW_SORTNAME], 1, 1, 9, 14, kBlack, true);
      p.Line(12, 2, 12, 13, kNavy);
      p.Poly({{10, 10}, {14, 10}, {12, 14}}, kNavy, kNavy);
      break;
    }
    case VIEW_PARENTFOLDER:
      p.Folder(1, 3, 14, 14, false);
      p.Poly({{7, 4}, {11, 8}, {9, 8}, {9, 12}, {5, 12}, {5, 8}, {3, 8}}, kYellow, kBlack);
      break;
    case VIEW_NETCONNECT:
    case VIEW_NETDISCONNECT:
      p.Box(3, 1, 12, 8, kGrey, kBlack);
      p.Fill(4, 2, 11, 7, kTeal);
      p.Line(7, 9, 7, 12, kBlack);
      p.Line(2, 12, 13, 12, kBlack);
      if (index == VIEW_NETDISCONNECT) p.Line(2, 14, 13, 9, kRed, 2);
      break;
    case VIEW_NEWFOLDER:
      p.Folder(1, 4, 13, 14, false);
      p.Star(12, 4, kYellow);
      break;
    case VIEW_VIEWMENU:
      p.Box(1, 1, 5, 5, kTeal, kBlack);
      p.Box(7, 1, 11, 5, kTeal, kBlack);
      p.Box(1, 7, 5, 11, kTeal, kBlack);
      p.Box(7, 7, 11, 11, kTeal, kBlack);
      p.Poly({{10, 12}, {15, 12}, {12, 15}}, kBlack, kBlack);
      break;
    default:
      break;
  }
}

void DrawHist(const Pen16& p, int index) {
  switch (index) {
    case HIST_BACK:
      p.ArrowLeft(8, 8, kGreen);
      break;
    case HIST_FORWARD:
      p.ArrowRight(8, 8, kGreen);
      break;
    case HIST_FAVORITES:
      p.Star(8, 8, kYellow);
      break;
    case HIST_ADDTOFAVORITES:
      p.Star(7, 8, kYellow);
      p.Line(12, 10, 12, 15, kMaroon, 2);
      p.Line(10, 12, 15, 12, kMaroon, 2);
      break;
    case HIST_VIEWTREE:
      p.Box(1, 1, 4, 4, kYellow, kBlack);
      p.Line(2, 5, 2, 12, kDark);
      p.Line(2, 8, 6, 8, kDark);
      p.Line(2, 12, 6, 12, kDark);
      p.Box(7, 7, 10, 10, kYellow, kBlack);
      p.Box(7, 11, 10, 14, kYellow, kBlack);
      p.Line(12, 2, 14, 2, kBlue);
      break;
    default:
      break;
  }
}

HIMAGELIST EnsureList(Toolbar* tb, int cx, int cy) {
  if (HIMAGELIST list = tb->List(ImageKind::Normal)) return list;
  tb->ownList = ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 16, 16);
  tb->lists[static_cast<int>(ImageKind::Normal)] = tb->ownList;
  tb->bitmap = SIZE{cx, cy};
  return tb->ownList;
}

}  // namespace

int StandardImageCount(int which) {
  switch (which) {
    case IDB_STD_SMALL_COLOR:
    case IDB_STD_LARGE_COLOR:
      return STD_PRINT + 1;
    case IDB_VIEW_SMALL_COLOR:
    case IDB_VIEW_LARGE_COLOR:
      return VIEW_VIEWMENU + 1;
    case IDB_HIST_SMALL_COLOR:
    case IDB_HIST_LARGE_COLOR:
      return HIST_VIEWTREE + 1;
    default:
      return 0;
  }
}

void DrawStandardImage(HDC dc, int which, int index, int x, int y, int size) {
  Pen16 p(dc, x, y, size);
  switch (which) {
    case IDB_STD_SMALL_COLOR:
    case IDB_STD_LARGE_COLOR:
      DrawStd(p, index);
      break;
    case IDB_VIEW_SMALL_COLOR:
    case IDB_VIEW_LARGE_COLOR:
      DrawView(p, index);
      break;
    case IDB_HIST_SMALL_COLOR:
    case IDB_HIST_LARGE_COLOR:
      DrawHist(p, index);
      break;
    default:
      break;
  }
}

int AddBitmap(Toolbar* tb, int count, const TBADDBITMAP* ab) {
  if (!ab) return -1;
  for (const AddedBitmap& a : tb->added)
    if (a.inst == ab->hInst && a.id == ab->nID) return a.first;
  int first = -1, added = 0;
  if (ab->hInst == HINST_COMMCTRL) {
    int which = static_cast<int>(ab->nID);
    int n = StandardImageCount(which);
    if (n == 0) return -1;
    int size = (which & 1) ? 24 : 16;
    if (!tb->List(ImageKind::Normal) && tb->ownList == nullptr) tb->bitmap = SIZE{size, size};
    HIMAGELIST list = EnsureList(tb, tb->bitmap.cx, tb->bitmap.cy);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx * n;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, cx * n, cy};
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(mem, &all, key);
    DeleteObject(key);
    for (int i = 0; i < n; ++i) DrawStandardImage(mem, which, i, i * cx, 0, std::min(cx, cy));
    SelectObject(mem, old);
    DeleteDC(mem);
    first = ImageList_AddMasked(list, bmp, kKey);
    DeleteObject(bmp);
    added = n;
  } else {
    HBITMAP bmp = ab->hInst ? LoadBitmapW(ab->hInst, reinterpret_cast<LPCWSTR>(ab->nID))
                            : reinterpret_cast<HBITMAP>(ab->nID);
    if (!bmp) return -1;
    HIMAGELIST list = EnsureList(tb, tb->bitmap.cx, tb->bitmap.cy);
    int before = ImageList_GetImageCount(list);
    // The classic light grey of toolbar bitmaps shows the bar through.
    first = ImageList_AddMasked(list, bmp, RGB(192, 192, 192));
    added = ImageList_GetImageCount(list) - before;
    if (ab->hInst) DeleteObject(bmp);
  }
  if (first < 0) return -1;
  (void)count;
  tb->added.push_back(AddedBitmap{ab->hInst, ab->nID, first, added});
  return first;
}

}  // namespace platform::toolbar
